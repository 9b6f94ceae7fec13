/*
 * Holds the session's global state and the school's week, and wraps rule calls so they use the
 * shared connection gcnnVaviDizer. The school week is cached in gSchoolWeek by LoadSchoolTimings
 * and read by SchoolWeek and the two period checks.
 */
#include "shell/screens/modVaviDizer.h"

#include <optional>

namespace modVaviDizer {

namespace {
shell::Week gSchoolWeek;
}   // namespace

void ConnectDatabase() { OpenMainDatabase(gcnnVaviDizer); }

// Clears the session and login globals, and through ForgetSchool also the cached school week and
// details.
void ResetState() {
    gintUserCode = 0;
    gstrUserName.clear();
    gstrLoginID.clear();
    ForgetSchool();
    gstrPrivilegeMsg.clear();
    gblnPrivilege = false;
    gblnConfirmExit = false;
    gblnSchoolSetupOpen = false;
    glngHelpScreenNo = 0;
    gstrPendingListSource.clear();
    gstrTempPath.clear();
}

void ForgetSchool() {
    gSchoolWeek = shell::Week{};
    gblnSchoolSetupDone = false;
    gstrSchoolName.clear();
    gstrSchoolAddress.clear();
    gstrSchoolCity.clear();
}

// A failed read (nullopt) marks the set-up as not done but leaves the earlier gSchoolWeek in
// place.
void LoadSchoolTimings() {
    std::optional<shell::Week> week = shell::readSchoolWeek(gcnnVaviDizer);
    gblnSchoolSetupDone = week.has_value();
    if (week)
        gSchoolWeek = std::move(*week);
}

const shell::Week& SchoolWeek() { return gSchoolWeek; }

void LoadSchoolDetails() {
    const SchoolDetails d = ReadSchoolDetails(gcnnVaviDizer);
    // When nothing is found, the earlier school name, address and city stay as they were.
    if (!d.found)
        return;
    gstrSchoolName = d.name;
    gstrSchoolAddress = d.address;
    gstrSchoolCity = d.city;
}

bool CheckPrivilege(const QString& formName, const QString& buttonName) {
    const PrivilegeCheck check = CheckPrivilegeOf(gcnnVaviDizer, gintUserCode, formName, buttonName);
    // The message is replaced only on a refusal that carries text; a grant leaves any earlier
    // message in gstrPrivilegeMsg.
    if (!check.granted && !check.refusalText.isEmpty())
        gstrPrivilegeMsg = check.refusalText;
    return check.granted;
}

std::vector<ClassDivisionLoad> AllottedClassDivisionLoads() {
    return AllottedClassDivisionLoads(gcnnVaviDizer);
}

// Uses the cached week, so LoadSchoolTimings must run first; otherwise a default Week supplies the
// periods per week.
bool IsPeriodsShort() { return IsPeriodsShort(gcnnVaviDizer, gSchoolWeek.periodsPerWeek()); }

bool IsPeriodsExceeded() { return IsPeriodsExceeded(gcnnVaviDizer, gSchoolWeek.periodsPerWeek()); }

}   // namespace modVaviDizer
