/*
 * Keeps the program's shared state: the application folder, its settings loaded once and cached,
 * the main connection gcnnVaviDizer and the global school and user values that the loaders here
 * fill. ConnectDatabase must run before the functions that query gcnnVaviDizer. LoadSchoolTimings
 * must run before IsPeriodsShort and IsPeriodsExceeded, which compare with gintPeriodsPerWeek.
 * SetApplicationFolder drops the cached settings so the next Settings call reads the new folder.
 * The rest are code counters on a given database, the weekly period count and a reseedable random
 * sequence.
 */
#include "shell/rules/modVaviDizer.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <optional>

namespace modVaviDizer {

namespace {
QString gApplicationFolder;
std::optional<data::Settings> gSettings;
}   // namespace

QString ApplicationFolder() {
    if (!gApplicationFolder.isEmpty())
        return gApplicationFolder;
    return QCoreApplication::applicationDirPath();
}

void SetApplicationFolder(const QString& folder) {
    gApplicationFolder = folder;
    // Without this reset Settings would keep returning the old folder's values.
    gSettings.reset();
}

const data::Settings& Settings() {
    if (!gSettings)
        gSettings = data::loadSettings(ApplicationFolder());
    return *gSettings;
}

void ConnectDatabase() {
    const QString folder = ApplicationFolder();
    const QString key = Settings().databaseKey;
    // The main file is checked before anything else is made, so a wrong file leaves the folder as it was.
    data::ensureDatabase(data::DatabaseKind::Main, folder, key);
    data::openDatabase(gcnnVaviDizer, data::DatabaseKind::Main, folder, key);
    // Only the main database is opened here; the help and backup log files are only ensured.
    data::ensureDatabase(data::DatabaseKind::Help, folder, key);
    data::ensureDatabase(data::DatabaseKind::BackupLog, folder, key);
}

void OpenSideDatabase(data::Database& db, data::DatabaseKind kind) {
    const QString folder = ApplicationFolder();
    const QString key = Settings().databaseKey;
    data::ensureDatabase(kind, folder, key);
    data::openDatabase(db, kind, folder, key);
}

void ResetState() {
    // The folder, the cached settings and the connection are left untouched.
    gintUserCode = 0;
    gstrUserName.clear();
    gstrLoginID.clear();
    gintNoOfWorkingDays = gintPeriodsPerDay = gintDayCode = 0;
    gintPeriodsOnLastWorkingDay = gintPeriodsInMorningSession = gintPeriodsPerWeek = 0;
    gblnSchoolSetupDone = false;
    gintNewPeriodsPerDay = 0;
    gstrSchoolName.clear();
    gstrSchoolAddress.clear();
    gstrSchoolCity.clear();
    gstrPrivilegeMsg.clear();
    gblnPrivilege = false;
    gblnConfirmExit = false;
    gblnSchoolSetupOpen = false;
    glngHelpScreenNo = 0;
    gstrPendingListSource.clear();
    gstrTempPath.clear();
}

int GenerateCode(data::Database& db, const QString& tableName, const QString& columnName) {
    const QVariant max =
        db.scalar(QStringLiteral("SELECT max(%1) FROM %2")
                      .arg(data::quotedIdentifier(columnName), data::quotedIdentifier(tableName)));
    // An empty table gives a null max and so code 1; a max of 41 gives 42.
    return max.isNull() ? 1 : max.toInt() + 1;
}

int GetNextNo(data::Database& db, const QString& id) {
    const QVariant next = db.scalar(QStringLiteral("SELECT NextNo FROM ControlFileMaster WHERE ID=?"), {id});
    if (next.isNull())
        throw data::DbError(0, QStringLiteral("The group counter %1 is missing from the database.").arg(id));
    // The stored counter moves one ahead and the value read is returned: NextNo 7 returns 7 and
    // leaves 8.
    db.execute(QStringLiteral("UPDATE ControlFileMaster SET NextNo=? WHERE ID=?"), {next.toInt() + 1, id});
    return next.toInt();
}

int PeriodsPerWeek(int workingDays, int periodsPerDay, int periodsOnLastDay) {
    // Example: 6 days of 8 periods with 4 on the last give 4 + 8 * 5 = 44; a last day of 8 or more
    // counts as full, 48.
    if (periodsOnLastDay < periodsPerDay)
        return periodsOnLastDay + periodsPerDay * (workingDays - 1);
    return periodsPerDay * workingDays;
}

void LoadSchoolTimings() {
    const data::Rows rows = gcnnVaviDizer.select(
        QStringLiteral("SELECT NoOfWorkingDays, PeriodsPerDay, DayCode, PeriodsInMorningSession, "
                       "PeriodsOnLastWorkingDay FROM SchoolSetup"));
    if (rows.empty()) {
        // With no setup row only the flag changes; the other timing globals keep their earlier
        // values.
        gblnSchoolSetupDone = false;
        return;
    }
    const data::Row& r = rows.front();
    gblnSchoolSetupDone = true;
    gintNoOfWorkingDays = r.toInt(0);
    gintPeriodsPerDay = r.toInt(1);
    gintDayCode = r.toInt(2);
    gintPeriodsInMorningSession = r.toInt(3);
    gintPeriodsOnLastWorkingDay = r.toInt(4);
    gintPeriodsPerWeek = PeriodsPerWeek(gintNoOfWorkingDays, gintPeriodsPerDay, gintPeriodsOnLastWorkingDay);
}

void LoadSchoolDetails() {
    const data::Rows rows = gcnnVaviDizer.select(
        QStringLiteral("SELECT a.SchoolName, a.Address1, a.Address2, b.CityName, c.StateName, a.Pincode "
                       "FROM SchoolSetup a, CityMaster b, StateMaster c "
                       "WHERE a.CityCode=b.CityCode AND b.StateCode=c.StateCode"));
    // No row, as when the city or state code matches nothing, leaves the school globals unchanged.
    if (rows.empty())
        return;
    const data::Row& r = rows.front();
    gstrSchoolName = r.toText(0);
    gstrSchoolAddress = r.toText(1) + QLatin1Char(',') + r.toText(2);
    // The address reads Address1,Address2 and the city line City,State-Pincode.
    gstrSchoolCity = r.toText(3) + QLatin1Char(',') + r.toText(4) + QLatin1Char('-') + r.toText(5);
}

bool CheckPrivilege(const QString& formName, const QString& buttonName) {
    // With no login rows at all, every action is allowed.
    if (!gcnnVaviDizer.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster")))
        return true;
    if (gcnnVaviDizer.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeDetails "
                                            "WHERE FormName=? AND ButtonName=? AND UserCode=?"),
                             {formName, buttonName, gintUserCode}))
        return true;
    // Other button names leave gstrPrivilegeMsg as it was.
    if (buttonName == QLatin1String("N"))
        gstrPrivilegeMsg = QStringLiteral("You Have No Privilege To Create New Entry");
    else if (buttonName == QLatin1String("E"))
        gstrPrivilegeMsg = QStringLiteral("You Have No Privilege To Modify This Entry");
    else if (buttonName == QLatin1String("X"))
        gstrPrivilegeMsg = QStringLiteral("You Have No Privilege To Delete");
    return false;
}

std::vector<ClassDivisionLoad> AllottedClassDivisionLoads() {
    // Only class-divisions with a blank or null CTSystem allotment whose teacher, subject, class
    // and division all exist are listed; Total sums NoOfSectionPeriods over every blank-CTSystem
    // allotment of the class-division, without those joins.
    const data::Rows rows = gcnnVaviDizer.select(QStringLiteral(
        "SELECT k.ClassCode, k.DivisionCode, k.ClassName, k.DivisionName, "
        "  (SELECT sum(w.NoOfSectionPeriods) FROM WorkAllotmentEntry w "
        "   WHERE w.ClassCode=k.ClassCode AND w.DivisionCode=k.DivisionCode "
        "     AND (w.CTSystem='' OR w.CTSystem IS NULL)) AS Total "
        "FROM (SELECT DISTINCT a.ClassCode, a.DivisionCode, d.ClassName, e.DivisionName, d.ClassOrder "
        "      FROM WorkAllotmentEntry a "
        "      JOIN TeacherMaster b ON a.TeacherCode=b.TeacherCode "
        "      JOIN SubjectMaster c ON a.SubjectCode=c.SubjectCode "
        "      JOIN ClassDivisionMaster d ON d.ClassCode=a.ClassCode "
        "      JOIN ClassDivisionDetails e ON e.ClassCode=a.ClassCode AND e.DivisionCode=a.DivisionCode "
        "      WHERE (a.CTSystem='' OR a.CTSystem IS NULL)) k "
        "ORDER BY k.ClassOrder, k.ClassCode, k.DivisionCode"));
    std::vector<ClassDivisionLoad> loads;
    loads.reserve(rows.size());
    for (const data::Row& r : rows)
        loads.push_back({r.toInt(0), r.toInt(1), r.toText(2), r.toText(3), r.toInt(4)});
    return loads;
}

bool IsPeriodsShort() {
    // Each call runs the query again.
    for (const ClassDivisionLoad& l : AllottedClassDivisionLoads())
        if (l.total < gintPeriodsPerWeek)
            return true;
    return false;
}

bool IsPeriodsExceeded() {
    for (const ClassDivisionLoad& l : AllottedClassDivisionLoads())
        if (l.total > gintPeriodsPerWeek)
            return true;
    return false;
}

// The engine value is divided by 2^32, so a value below 2^32 maps into [0, 1).
double RandomSequence::next() { return double(m_engine()) / 4294967296.0; }

int RandomSequence::draw(int m) {
    if (m < 1)
        return 0;
    // Example: m 6 and next 0.5 give 1 + 3 = 4; the check below keeps a draw of m + 1, reachable
    // only if next() gives 1, at m.
    const int v = 1 + int(std::floor(double(m) * next()));
    return v > m ? m : v;
}

// Reseeding with the fixed kSeed makes the draws repeat from their start.
void RandomSequence::restart() { m_engine.seed(kSeed); }

}   // namespace modVaviDizer
