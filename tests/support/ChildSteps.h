#pragma once
// Steps of the program that a test's child process (ChildSays.h) runs on a program folder as a user
// would, each saying what it came to, so that the test reads the step's outcome line by line.
//
//   if (testing::startToMainWindow(folder))
//       testing::setUtilityPassword(folder);   // says "asked" twice, then "password set"

#include "data/Database.h"
#include "maintenance/rules/DatabaseMaintenance.h"

#include <QString>

namespace testing {

// One save, as every save of the program is: a transaction of its own.
void saveOnce(data::Database& db);

// The program's start on the folder as far as its main window, as on a first run (any login is let in
// while none is stored): the splash makes Temp, the main window puts its picture there. Says "main
// window", "no main window", or "refused" where the splash refuses the folder; true at the main window.
bool startToMainWindow(const QString& folder);

// The password command on the folder, answering each prompt the same: says "asked" at each prompt, so
// that a refusal after one shows, then "password set" or "password: " and what it told.
void setUtilityPassword(const QString& folder);

// What a restore or a compaction came to: `what`, or `what` with the other workstations' text.
QString replaced(maintenance::Replacement done, const char* what);

// A register printed from its preview into the file of the folder named `Register.pdf`, as the print
// dialog's file sends it.
void printIntoTheFolder(const QString& folder);

}   // namespace testing
