-- The class-wise working days, one row per class. Files were given this table by the main window at its
-- start, outside any step and any transaction; a file that has it already keeps it and its rows.
CREATE TABLE IF NOT EXISTS ClasswiseNoOfWorkingDays (ClassCode INTEGER PRIMARY KEY, NoOfWorkingDays INTEGER);
