-- Content every main database holds from the start; the program never inserts it.

INSERT INTO DayMaster (OriginalDayCode, DayName, DayCode) VALUES
  (1, 'Monday', 1), (2, 'Tuesday', 2), (3, 'Wednesday', 3), (4, 'Thursday', 4),
  (5, 'Friday', 5), (6, 'Saturday', 6), (7, 'Sunday', 7);

INSERT INTO ControlFileMaster (ID, NextNo) VALUES ('CP', 1), ('CC', 1), ('CT', 1);

INSERT INTO TTCODE (Code) VALUES (1);

-- The rows with code 0 stand for "none": every code-0 reference resolves to them, and no list shows them.
INSERT INTO StateMaster (StateCode, StateName) VALUES (0, '');
INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (0, 0, '');
INSERT INTO BloodGroupMaster (BloodGroupCode, BloodGroupName) VALUES (0, '');
INSERT INTO SalutationMaster (SalutationCode, SalutationName) VALUES (0, '');
INSERT INTO SubjectMaster (SubjectCode, SubjectName, SubjectShortName) VALUES (0, '', '');
INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, DOB, MaritalStatus,
  WeddingDate, JoiningDate, FHName, Address1, Address2, CityCode, Pincode, Telephone, BloodGroupCode,
  Qualification, NoOfPeriods, SeniorityNo, ClassCode, DivisionCode, SubjectCode, PeriodCode)
  VALUES (0, 0, '', '', NULL, '', NULL, NULL, '', '', '', 0, '', '', 0, '', 0, 0, 0, 0, 0, 0);
INSERT INTO ClassDivisionMaster (ClassCode, ClassName, NoOfDivisions, ClassOrder) VALUES (0, '', 0, 0);
INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, DivisionCode) VALUES (0, '', 0);
INSERT INTO PeriodDuration (PeriodCode, PeriodName, Minutes) VALUES (0, '', 0);
INSERT INTO UserMaster (UserCode, UserName, CreatedBy) VALUES (0, '', 0);
