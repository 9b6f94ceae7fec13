#include "shell/rules/SharedRoutines.h"

#include "data/FolderFiles.h"
#include "data/HeldFolder.h"
#include "data/Workstations.h"
#include "shell/rules/FirstStart.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <sodium.h>

namespace modVaviDizer {

namespace {
QString gApplicationFolder;
std::optional<data::Settings> gSettings;
}   // namespace

QString ApplicationFolder() {
    if (gApplicationFolder.isEmpty())
        SetApplicationFolder({});
    return gApplicationFolder;
}

void SetApplicationFolder(const QString& folder) {
    gApplicationFolder = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    gSettings.reset();
    data::holdProgramFolder(gApplicationFolder);
}

const data::Settings& Settings() {
    if (!gSettings)
        gSettings = data::loadSettings(ApplicationFolder());
    return *gSettings;
}

QString NewDatabaseKey() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (sodium_init() < 0)
        throw data::DbError(0, QStringLiteral("The system's random source cannot be used."));
    QString key;
    for (int i = 0; i < 20; ++i)
        key += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return key;
}

namespace {
// Refuses a first start in a folder where a database exists while the settings hold no key: a new key
// would not open it.
void RefuseDatabasesWithoutKey(const QString& folder) {
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog}) {
        const QString path = data::databasePath(kind, folder);
        // Whatever else stands at the name (a link, another name of a file elsewhere) is told as such.
        data::refuseDatabaseNotAtItsName(path);
        if (data::standsAt(path))
            throw data::DbError(0, QStringLiteral("The settings file %1 holds no database password, but the "
                                                  "database %2 exists. Put that database's password into "
                                                  "the settings file.")
                                       .arg(QDir::toNativeSeparators(data::settingsPath(folder)),
                                            QDir::toNativeSeparators(path)));
    }
}

// The key, and what `make` makes with it, in one step under the folder's setup lock, so that
// workstations starting together on a new shared folder make one key and one file, and the one that
// waited reads the other's. A first start (no database yet, no key) makes a new key, which goes into the
// settings only once `make` has made its file, just before the file takes its name: a start refused
// before then leaves the settings file as it was, and no database is ever found without its key.
// `deadline`: how long a start waits for another that holds the lock (milliseconds since the epoch).
QString UnderSetupLock(const QString& folder, const MakeWithKey& make, qint64 deadline) {
    const data::FolderSetupLock lock(folder, deadline);
    gSettings.reset();
    if (!Settings().databaseKey.isEmpty()) {
        const QString key = Settings().databaseKey;
        make(key, [] {});
        return key;
    }
    RefuseDatabasesWithoutKey(folder);
    data::refuseKeyWriteOfOthersFile(folder);
    const QString key = NewDatabaseKey();
    bool stored = false;
    const auto store = [&] {
        if (!stored)
            data::storeDatabaseKey(folder, key, deadline);
        stored = true;
    };
    make(key, store);
    store();
    gSettings.reset();
    return Settings().databaseKey;
}

// The key, with the database of the kind made first where the folder lacks it or the key; another start
// setting the folder up is waited for until the deadline of the step on db, or for a lock's usual wait.
QString PrepareDatabase(const QString& folder, data::DatabaseKind kind, const data::Database& db) {
    if (!Settings().databaseKey.isEmpty() && data::standsAt(data::databasePath(kind, folder)))
        return Settings().databaseKey;
    return UnderSetupLock(
        folder,
        [&](const QString& key, const std::function<void()>& storeKey) {
            data::ensureDatabase(kind, folder, key, storeKey);
        },
        db.waitDeadline() > 0 ? db.waitDeadline()
                              : QDateTime::currentMSecsSinceEpoch() + data::kFolderLockWaitMs);
}
}   // namespace

QString PrepareApplicationFolder(const MakeWithKey& make) {
    return UnderSetupLock(ApplicationFolder(), make,
                          QDateTime::currentMSecsSinceEpoch() + data::kFolderLockWaitMs);
}

void OpenMainDatabase(data::Database& db) {
    const QString folder = ApplicationFolder();
    // Counted among the workstations before the file is opened: a restore or compaction elsewhere is
    // waited for (as long as the start's step waits, where it says), and none starts while this program
    // has the file open.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    data::Workstations::here().join(folder, db.waitDeadline() > 0
                                                ? int(std::max<qint64>(0, db.waitDeadline() - now))
                                                : data::kFolderLockWaitMs);
    // Copies of the settings, with the key in them, that a write killed half-way left in the folder.
    data::removeLeftSettingsCopies(folder);
    // The main file is checked before anything else is made, so a wrong file leaves the folder as it was.
    const QString key = PrepareDatabase(folder, data::DatabaseKind::Main, db);
    data::openDatabase(db, data::DatabaseKind::Main, folder, key);
    PrepareDatabase(folder, data::DatabaseKind::Help, db);
    PrepareDatabase(folder, data::DatabaseKind::BackupLog, db);
}

void OpenSideDatabase(data::Database& db, data::DatabaseKind kind) {
    const QString folder = ApplicationFolder();
    data::openDatabase(db, kind, folder, PrepareDatabase(folder, kind, db));
}

int GenerateCode(data::Database& db, const QString& tableName, const QString& columnName) {
    const QVariant max =
        db.scalar(QStringLiteral("SELECT max(%1) FROM %2")
                      .arg(data::quotedIdentifier(columnName), data::quotedIdentifier(tableName)));
    return max.isNull() ? 1 : max.toInt() + 1;
}

int GetNextNo(data::Database& db, const QString& id) {
    const QVariant next = db.scalar(QStringLiteral("SELECT NextNo FROM ControlFileMaster WHERE ID=?"), {id});
    if (next.isNull())
        throw data::DbError(0, QStringLiteral("The group counter %1 is missing from the database.").arg(id));
    db.execute(QStringLiteral("UPDATE ControlFileMaster SET NextNo=? WHERE ID=?"), {next.toInt() + 1, id});
    return next.toInt();
}

SchoolDetails ReadSchoolDetails(data::Database& db) {
    const data::Rows rows =
        db.select(QStringLiteral("SELECT a.SchoolName, a.Address1, a.Address2, b.CityName, c.StateName, "
                                 "a.Pincode FROM SchoolSetup a, CityMaster b, StateMaster c "
                                 "WHERE a.CityCode=b.CityCode AND b.StateCode=c.StateCode"));
    SchoolDetails d;
    if (rows.empty())
        return d;
    const data::Row& r = rows.front();
    d.found = true;
    d.name = r.toText(0);
    d.address = r.toText(1) + QLatin1Char(',') + r.toText(2);
    d.city = r.toText(3) + QLatin1Char(',') + r.toText(4) + QLatin1Char('-') + r.toText(5);
    return d;
}

PrivilegeCheck CheckPrivilegeOf(data::Database& db, int userCode, const QString& formName,
                                const QString& buttonName) {
    PrivilegeCheck check;
    if (!db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster")))
        return check;
    if (db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeDetails "
                                 "WHERE FormName=? AND ButtonName=? AND UserCode=?"),
                  {formName, buttonName, userCode}))
        return check;
    check.granted = false;
    if (buttonName == QLatin1String("N"))
        check.refusalText = QStringLiteral("You Have No Privilege To Create New Entry");
    else if (buttonName == QLatin1String("E"))
        check.refusalText = QStringLiteral("You Have No Privilege To Modify This Entry");
    else if (buttonName == QLatin1String("X"))
        check.refusalText = QStringLiteral("You Have No Privilege To Delete");
    return check;
}

std::vector<ClassDivisionLoad> AllottedClassDivisionLoads(data::Database& db) {
    const data::Rows rows = db.select(QStringLiteral(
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
        loads.push_back({r.toInt(0), r.toInt(1), r.toText(2), r.toText(3), r.at(4).toLongLong()});
    return loads;
}

bool IsPeriodsShort(data::Database& db, int periodsPerWeek) {
    for (const ClassDivisionLoad& l : AllottedClassDivisionLoads(db))
        if (l.total < periodsPerWeek)
            return true;
    return false;
}

bool IsPeriodsExceeded(data::Database& db, int periodsPerWeek) {
    for (const ClassDivisionLoad& l : AllottedClassDivisionLoads(db))
        if (l.total > periodsPerWeek)
            return true;
    return false;
}

double RandomSequence::next() { return double(m_engine()) / 4294967296.0; }

int RandomSequence::draw(int m) {
    if (m < 1)
        return 0;
    const int v = 1 + int(std::floor(double(m) * next()));
    return v > m ? m : v;
}

void RandomSequence::restart() { m_engine.seed(kSeed); }

}   // namespace modVaviDizer
