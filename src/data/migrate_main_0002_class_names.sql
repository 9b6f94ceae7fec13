-- Class names are unique per save, not statement by statement: one save may swap the names of two
-- classes, or remove a class and add a new one of the same name. The classes' save checks the names once
-- all its writes are done, inside its transaction. A column's UNIQUE cannot be dropped, so the table is
-- made again without it.
CREATE TABLE ClassDivisionMaster_new (
  ClassCode INTEGER PRIMARY KEY,
  ClassName TEXT NOT NULL,
  NoOfDivisions INTEGER,
  ClassOrder INTEGER
);
INSERT INTO ClassDivisionMaster_new (ClassCode, ClassName, NoOfDivisions, ClassOrder)
  SELECT ClassCode, ClassName, NoOfDivisions, ClassOrder FROM ClassDivisionMaster;
DROP TABLE ClassDivisionMaster;
ALTER TABLE ClassDivisionMaster_new RENAME TO ClassDivisionMaster;
CREATE INDEX ClassDivisionMasterName ON ClassDivisionMaster (ClassName);

-- A division's name is unique within its class, told apart with case ("a" and "A" are two divisions),
-- as the classes screen compares them.
CREATE UNIQUE INDEX ClassDivisionDetailsName ON ClassDivisionDetails (ClassCode, DivisionName COLLATE BINARY);
