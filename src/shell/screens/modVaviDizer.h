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

// Whether the database holds a school, as LoadSchoolTimings last found it. The school's week itself is
// held once, behind SchoolWeek().
inline bool gblnSchoolSetupDone = false;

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

// Screens' entry points: read on gcnnVaviDizer into the shared state (a missing row leaves the week,
// or the heading lines, as they were; gblnSchoolSetupDone follows the row).
void LoadSchoolTimings();
void LoadSchoolDetails();
// Forgets the school's week and heading, for a database that replaced the one they were read from.
void ForgetSchool();

// The school's week, with its day names, as LoadSchoolTimings last read it: the one copy every screen
// takes its days, periods, morning session and periods per week from. Only LoadSchoolTimings and
// ForgetSchool change it, always as a whole, so that it never describes two weeks at once.
const shell::Week& SchoolWeek();

// Screens' entry point: the logged-in user on gcnnVaviDizer; a refusal leaves its text in
// gstrPrivilegeMsg.
bool CheckPrivilege(const QString& formName, const QString& buttonName);

// Screens' entry points: gcnnVaviDizer and the periods of SchoolWeek().
std::vector<ClassDivisionLoad> AllottedClassDivisionLoads();
bool IsPeriodsShort();
bool IsPeriodsExceeded();

// The program's one random sequence, shared by every generation run of this start.
inline RandomSequence gRandom;

}   // namespace modVaviDizer
