-- The main database. Columns stand in their stored order: several readers go by position.
-- Text compares without regard to case, as the program has always compared names, ids and flags.

CREATE TABLE StateMaster (
  StateCode INTEGER PRIMARY KEY,
  StateName TEXT COLLATE NOCASE NOT NULL UNIQUE
);

CREATE TABLE CityMaster (
  CityCode INTEGER PRIMARY KEY,
  StateCode INTEGER NOT NULL REFERENCES StateMaster(StateCode),
  CityName TEXT COLLATE NOCASE NOT NULL,
  UNIQUE (StateCode, CityName)
);

CREATE TABLE BloodGroupMaster (
  BloodGroupCode INTEGER PRIMARY KEY,
  BloodGroupName TEXT COLLATE NOCASE NOT NULL UNIQUE
);

CREATE TABLE SalutationMaster (
  SalutationCode INTEGER PRIMARY KEY,
  SalutationName TEXT COLLATE NOCASE NOT NULL UNIQUE
);

CREATE TABLE SubjectMaster (
  SubjectCode INTEGER PRIMARY KEY,
  SubjectName TEXT COLLATE NOCASE NOT NULL UNIQUE,
  SubjectShortName TEXT COLLATE NOCASE NOT NULL UNIQUE
);

CREATE TABLE SchoolSetup (
  SchoolName TEXT COLLATE NOCASE,
  Address1 TEXT COLLATE NOCASE,
  Address2 TEXT COLLATE NOCASE,
  CityCode INTEGER REFERENCES CityMaster(CityCode),
  Pincode TEXT COLLATE NOCASE,
  NoOfWorkingDays INTEGER,
  PeriodsPerDay INTEGER,
  PeriodsOnLastWorkingDay INTEGER,
  PeriodsInMorningSession INTEGER,
  DayCode INTEGER
);

CREATE TABLE DayMaster (
  OriginalDayCode INTEGER PRIMARY KEY,
  DayName TEXT COLLATE NOCASE NOT NULL,
  DayCode INTEGER NOT NULL
);

CREATE TABLE PeriodDuration (
  PeriodCode INTEGER PRIMARY KEY,
  PeriodName TEXT COLLATE NOCASE,
  Minutes INTEGER
);

-- Class names are told apart with case ("XI" and "xi" are two classes), unlike the other names.
CREATE TABLE ClassDivisionMaster (
  ClassCode INTEGER PRIMARY KEY,
  ClassName TEXT NOT NULL UNIQUE,
  NoOfDivisions INTEGER,
  ClassOrder INTEGER
);

CREATE TABLE ClassDivisionDetails (
  ClassCode INTEGER NOT NULL,
  DivisionName TEXT COLLATE NOCASE,
  DivisionCode INTEGER NOT NULL,
  PRIMARY KEY (ClassCode, DivisionCode)
);

CREATE TABLE TeacherMaster (
  TeacherCode INTEGER PRIMARY KEY,
  SalutationCode INTEGER NOT NULL REFERENCES SalutationMaster(SalutationCode),
  TeacherName TEXT COLLATE NOCASE NOT NULL UNIQUE,
  TeacherShortName TEXT COLLATE NOCASE NOT NULL UNIQUE,
  DOB TEXT,
  MaritalStatus TEXT COLLATE NOCASE,
  WeddingDate TEXT,
  JoiningDate TEXT,
  FHName TEXT COLLATE NOCASE,
  Address1 TEXT COLLATE NOCASE,
  Address2 TEXT COLLATE NOCASE,
  CityCode INTEGER NOT NULL DEFAULT 0 REFERENCES CityMaster(CityCode),
  Pincode TEXT COLLATE NOCASE,
  Telephone TEXT COLLATE NOCASE,
  BloodGroupCode INTEGER NOT NULL DEFAULT 0 REFERENCES BloodGroupMaster(BloodGroupCode),
  Qualification TEXT COLLATE NOCASE,
  NoOfPeriods INTEGER,
  SeniorityNo INTEGER,
  ClassCode INTEGER NOT NULL DEFAULT 0,
  DivisionCode INTEGER NOT NULL DEFAULT 0,
  SubjectCode INTEGER NOT NULL DEFAULT 0 REFERENCES SubjectMaster(SubjectCode),
  PeriodCode INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE WorkAllotmentEntry (
  TeacherCode INTEGER NOT NULL,
  ClassCode INTEGER NOT NULL,
  DivisionCode INTEGER NOT NULL,
  SubjectCode INTEGER NOT NULL REFERENCES SubjectMaster(SubjectCode),
  NoOfSectionPeriods INTEGER,
  CP TEXT COLLATE NOCASE,
  CC TEXT COLLATE NOCASE,
  CT TEXT COLLATE NOCASE,
  CPGroupNo INTEGER NOT NULL DEFAULT 0,
  CCGroupNo INTEGER NOT NULL DEFAULT 0,
  CTGroupNo INTEGER NOT NULL DEFAULT 0,
  CCSystem TEXT COLLATE NOCASE,
  CTSystem TEXT COLLATE NOCASE
);
CREATE INDEX WorkAllotmentEntryTeacher ON WorkAllotmentEntry (TeacherCode);
CREATE INDEX WorkAllotmentEntryClass ON WorkAllotmentEntry (ClassCode, DivisionCode);
CREATE INDEX WorkAllotmentEntrySubject ON WorkAllotmentEntry (SubjectCode);
CREATE INDEX WorkAllotmentEntryCPGroup ON WorkAllotmentEntry (CPGroupNo);
CREATE INDEX WorkAllotmentEntryCCGroup ON WorkAllotmentEntry (CCGroupNo);
CREATE INDEX WorkAllotmentEntryCTGroup ON WorkAllotmentEntry (CTGroupNo);

CREATE TABLE VaviDizer (
  ClassCode INTEGER NOT NULL,
  DivisionCode INTEGER NOT NULL,
  DayCode INTEGER NOT NULL,
  PeriodCode INTEGER NOT NULL,
  SubjectCode INTEGER NOT NULL REFERENCES SubjectMaster(SubjectCode),
  TeacherCode INTEGER NOT NULL,
  Manual TEXT COLLATE NOCASE,
  Spare TEXT,
  CC TEXT COLLATE NOCASE,
  CT TEXT COLLATE NOCASE
);
CREATE INDEX VaviDizerClassSlot ON VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode);
CREATE INDEX VaviDizerTeacherSlot ON VaviDizer (TeacherCode, DayCode, PeriodCode);
CREATE INDEX VaviDizerSubject ON VaviDizer (SubjectCode);
CREATE INDEX VaviDizerManual ON VaviDizer (Manual);

CREATE TABLE SubstituteAllotment (
  SACode INTEGER PRIMARY KEY,
  LeaveDate TEXT NOT NULL,
  TeacherCode INTEGER NOT NULL,
  DayCode INTEGER,
  LeaveCode INTEGER,
  PeriodCode INTEGER,
  ClassCode INTEGER,
  DivisionCode INTEGER,
  SubjectCode INTEGER NOT NULL REFERENCES SubjectMaster(SubjectCode),
  SubstituteScope TEXT COLLATE NOCASE,
  AssignedTeacherCode INTEGER
);
CREATE INDEX SubstituteAllotmentDate ON SubstituteAllotment (LeaveDate, TeacherCode);
CREATE INDEX SubstituteAllotmentSubject ON SubstituteAllotment (SubjectCode);

CREATE TABLE UserMaster (
  UserCode INTEGER PRIMARY KEY,
  UserName TEXT COLLATE NOCASE NOT NULL UNIQUE,
  CreatedBy INTEGER
);

-- Password holds a one-way hash, never the password itself.
CREATE TABLE UserPrivilegeMaster (
  UserCode INTEGER NOT NULL UNIQUE REFERENCES UserMaster(UserCode),
  LoginId TEXT COLLATE NOCASE NOT NULL UNIQUE,
  Password TEXT NOT NULL,
  Block TEXT COLLATE NOCASE,
  CreatedBy INTEGER
);

CREATE TABLE UserPrivilegeDetails (
  FormName TEXT NOT NULL,
  ButtonName TEXT NOT NULL,
  UserCode INTEGER NOT NULL REFERENCES UserMaster(UserCode)
);
CREATE INDEX UserPrivilegeDetailsUser ON UserPrivilegeDetails (UserCode, FormName, ButtonName);

CREATE TABLE Options (
  ExitPrompt TEXT COLLATE NOCASE
);

CREATE TABLE AccessedDate (
  AccessDate TEXT
);

CREATE TABLE ControlFileMaster (
  ID TEXT COLLATE NOCASE PRIMARY KEY,
  NextNo INTEGER NOT NULL
);

CREATE TABLE TTCODE (
  Code INTEGER
);

-- Work tables of the two generation phases.
CREATE TABLE AGP1Master (
  UniformPeriod TEXT COLLATE NOCASE
);

CREATE TABLE AGP1SubjectTeacherDetails (
  SubjectName TEXT COLLATE NOCASE,
  TeacherName TEXT COLLATE NOCASE,
  NoOfPeriods INTEGER
);

CREATE TABLE AutoGenPhase1 (
  GroupNo INTEGER,
  ID INTEGER,
  ClassCode INTEGER,
  DivisionCode INTEGER,
  TeacherCode INTEGER,
  SubjectCode INTEGER,
  PeriodCode INTEGER,
  P1Insert INTEGER,
  P2Insert INTEGER,
  P1Status INTEGER,
  P2Status INTEGER,
  CCSystem TEXT COLLATE NOCASE,
  CTSystem TEXT COLLATE NOCASE,
  Inserted TEXT
);

CREATE TABLE AutoGenPhase2 (
  GroupNo INTEGER,
  ClassCode INTEGER,
  DivisionCode INTEGER,
  TeacherCode INTEGER,
  SubjectCode INTEGER,
  PeriodCode INTEGER,
  P1Insert INTEGER,
  P2Insert INTEGER,
  P1Status INTEGER,
  P2Status INTEGER,
  CCSystem TEXT COLLATE NOCASE,
  CTSystem TEXT COLLATE NOCASE,
  Inserted TEXT
);

CREATE TABLE FreePeriodDetails (
  TeacherCode INTEGER,
  FreeType INTEGER,
  WeekFreePeriods INTEGER,
  FirstHalfFreePeriods INTEGER,
  SecondHalfFreePeriods INTEGER,
  DayFreePeriods INTEGER,
  TeacherSetting TEXT COLLATE NOCASE
);
