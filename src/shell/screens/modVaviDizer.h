#pragma once
// The state every screen shares for the whole run, and the screens' entry points that read it: the
// connection, the logged-in user, the school's week and heading, the flags. Only screens read it; the
// rules take what they need as arguments (shell/rules/SharedRoutines.h). One user-interface thread
// reads and writes all of it, so nothing here is locked.

#include "shell/rules/SchoolWeek.h"
#include "shell/rules/SharedRoutines.h"

#include <QString>
#include <vector>

namespace modVaviDizer {

// The main connection; every query, statement and transaction of every screen runs on it.
inline data::Database gcnnVaviDizer;

// The logged-in user (0 and empty while no login exists).
inline int gintUserCode = 0;
inline QString gstrUserName;
inline QString gstrLoginID;

// The school's week, as LoadSchoolTimings last read it.
inline int gintNoOfWorkingDays = 0;
inline int gintPeriodsPerDay = 0;
inline int gintDayCode = 0;
inline int gintPeriodsOnLastWorkingDay = 0;
inline int gintPeriodsInMorningSession = 0;
inline int gintPeriodsPerWeek = 0;
inline bool gblnSchoolSetupDone = false;
inline int gintNewPeriodsPerDay = 0;

// The school's heading lines for reports and exports, as LoadSchoolDetails last read them.
inline QString gstrSchoolName;
inline QString gstrSchoolAddress;
inline QString gstrSchoolCity;

inline QString gstrPrivilegeMsg;
inline bool gblnPrivilege = false;
inline bool gblnConfirmExit = false;
inline bool gblnSchoolSetupOpen = false;
inline long glngHelpScreenNo = 0;
inline QString gstrPendingListSource;   // "AutoGenPhaseI" or "AutoGenPhaseII"
inline QString gstrTempPath;

// Opens the main database of the application folder on gcnnVaviDizer (OpenMainDatabase).
void ConnectDatabase();

// Puts every shared variable back to its start value (the connection excepted).
void ResetState();

// Screens' entry points: read on gcnnVaviDizer into the shared variables (a missing row leaves the
// timings, or the heading lines, as they were; gblnSchoolSetupDone follows the row).
void LoadSchoolTimings();
void LoadSchoolDetails();
// Forgets the school's week and heading, for a database that replaced the one they were read from.
void ForgetSchool();

// The school's week as the shared timings hold it, with the day names read on gcnnVaviDizer.
shell::Week SchoolWeek();

// Screens' entry point: the logged-in user on gcnnVaviDizer; a refusal leaves its text in
// gstrPrivilegeMsg.
bool CheckPrivilege(const QString& formName, const QString& buttonName);

// Screens' entry points: gcnnVaviDizer and gintPeriodsPerWeek.
std::vector<ClassDivisionLoad> AllottedClassDivisionLoads();
bool IsPeriodsShort();
bool IsPeriodsExceeded();

// The program's one random sequence, shared by every generation run of this start.
inline RandomSequence gRandom;

}   // namespace modVaviDizer
