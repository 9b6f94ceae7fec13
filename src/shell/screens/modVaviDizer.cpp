#include "shell/screens/modVaviDizer.h"

#include <optional>

namespace modVaviDizer {

void ConnectDatabase() { OpenMainDatabase(gcnnVaviDizer); }

void ResetState() {
    gintUserCode = 0;
    gstrUserName.clear();
    gstrLoginID.clear();
    ForgetSchool();
    gintNewPeriodsPerDay = 0;
    gstrPrivilegeMsg.clear();
    gblnPrivilege = false;
    gblnConfirmExit = false;
    gblnSchoolSetupOpen = false;
    glngHelpScreenNo = 0;
    gstrPendingListSource.clear();
    gstrTempPath.clear();
}

void ForgetSchool() {
    gintNoOfWorkingDays = gintPeriodsPerDay = gintDayCode = 0;
    gintPeriodsOnLastWorkingDay = gintPeriodsInMorningSession = gintPeriodsPerWeek = 0;
    gblnSchoolSetupDone = false;
    gstrSchoolName.clear();
    gstrSchoolAddress.clear();
    gstrSchoolCity.clear();
}

void LoadSchoolTimings() {
    const std::optional<shell::Week> week = shell::readSchoolWeek(gcnnVaviDizer);
    gblnSchoolSetupDone = week.has_value();
    if (!week)
        return;
    gintNoOfWorkingDays = week->workingDays;
    gintPeriodsPerDay = week->periodsPerDay;
    gintDayCode = week->firstDayCode;
    gintPeriodsInMorningSession = week->morningPeriods;
    gintPeriodsOnLastWorkingDay = week->periodsOnLastDay;
    gintPeriodsPerWeek = week->periodsPerWeek();
}

shell::Week SchoolWeek() {
    shell::Week week;
    week.workingDays = gintNoOfWorkingDays;
    week.periodsPerDay = gintPeriodsPerDay;
    week.periodsOnLastDay = gintPeriodsOnLastWorkingDay;
    week.firstDayCode = gintDayCode > 0 ? gintDayCode : 1;
    week.morningPeriods = gintPeriodsInMorningSession;
    week.dayNames = shell::dayNamesByCode(gcnnVaviDizer);
    return week;
}

void LoadSchoolDetails() {
    const SchoolDetails d = ReadSchoolDetails(gcnnVaviDizer);
    if (!d.found)
        return;
    gstrSchoolName = d.name;
    gstrSchoolAddress = d.address;
    gstrSchoolCity = d.city;
}

bool CheckPrivilege(const QString& formName, const QString& buttonName) {
    const PrivilegeCheck check = CheckPrivilegeOf(gcnnVaviDizer, gintUserCode, formName, buttonName);
    if (!check.granted && !check.refusalText.isEmpty())
        gstrPrivilegeMsg = check.refusalText;
    return check.granted;
}

std::vector<ClassDivisionLoad> AllottedClassDivisionLoads() {
    return AllottedClassDivisionLoads(gcnnVaviDizer);
}

bool IsPeriodsShort() { return IsPeriodsShort(gcnnVaviDizer, gintPeriodsPerWeek); }

bool IsPeriodsExceeded() { return IsPeriodsExceeded(gcnnVaviDizer, gintPeriodsPerWeek); }

}   // namespace modVaviDizer
