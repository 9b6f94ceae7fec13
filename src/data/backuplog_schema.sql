-- The log of completed backups and restores.
CREATE TABLE BackupDatabase (
  BackupCode INTEGER PRIMARY KEY,
  BackupPath TEXT,
  BackupDate TEXT
);

CREATE TABLE RestoreDatabase (
  RestoreCode INTEGER PRIMARY KEY,
  RestorePath TEXT,
  RestoreDate TEXT
);
