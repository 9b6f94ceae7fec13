/*
 * Builds each test its own application folder. It writes a settings file from the shipped template
 * with the test key, and copies the main, help and backup-log databases from a template folder
 * made once per program. It then closes the shared connection, resets the module state and
 * connects it to the new folder. The add helpers write single rows through that shared connection
 * and return the code passed in. The destructor closes the connection and clears the folder again,
 * so each test starts from the start values.
 */
#include "support/TestDatabase.h"

#include "app/ScreenTable.h"
#include "support/SchoolBuilder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace testing {

using modVaviDizer::gcnnVaviDizer;

namespace {
// New databases are made once per test program and copied: keying and seeding a file is the slow part.
const QTemporaryDir& templateFolder() {
    // Static, so the seeded files last until the program exits and every TestDatabase copies from
    // the same folder.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog})
            data::ensureDatabase(kind, dir.path(), kTestKey);
        // Set only after all three kinds were made, so if ensureDatabase throws, the next call
        // tries again.
        made = true;
    }
    return dir;
}
}   // namespace

TestDatabase::TestDatabase() {
    app::RegisterScreens();
    // The member folder is created before the body runs; it is invalid when that creation failed.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QFile ini(QDir(m_dir.path()).filePath(QStringLiteral("VaviDizer.ini")));
    QFile tmpl(QStringLiteral(VD_SETTINGS_TEMPLATE));
    if (!tmpl.open(QIODevice::ReadOnly) || !ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the settings file");
    // The shipped template (which holds no key) with the test's own key, so the utility password hash is
    // the shipped one.
    QString text = QString::fromUtf8(tmpl.readAll());
    // (?m) makes ^ and $ match at each line, so every whole line starting with Password= becomes
    // Password="test-key-0123456789ab"; a template without such a line is written unchanged.
    text.replace(QRegularExpression(QStringLiteral("(?m)^Password=.*$")),
                 QStringLiteral("Password=\"%1\"").arg(kTestKey));
    ini.write(text.toUtf8());
    ini.close();

    // The first call to templateFolder() here seeds the template folder; later tests only copy.
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog})
        QFile::copy(data::databasePath(kind, templateFolder().path()),
                    data::databasePath(kind, m_dir.path()));

    // The connection may still be open from an earlier test, so it is closed before the state is
    // reset and the folder changed.
    gcnnVaviDizer.close();
    modVaviDizer::ResetState();
    modVaviDizer::SetApplicationFolder(m_dir.path());
    modVaviDizer::ConnectDatabase();
}

TestDatabase::~TestDatabase() {
    gcnnVaviDizer.close();
    modVaviDizer::ResetState();
    modVaviDizer::SetApplicationFolder(QString());
}

QString TestDatabase::path(data::DatabaseKind kind) const { return data::databasePath(kind, m_dir.path()); }

int TestDatabase::addState(int code, const QString& name) {
    rows::insertState(gcnnVaviDizer, code, name);
    return code;
}

int TestDatabase::addCity(int code, int stateCode, const QString& name) {
    rows::insertCity(gcnnVaviDizer, code, stateCode, name);
    return code;
}

int TestDatabase::addSubject(int code, const QString& name, const QString& shortName) {
    rows::insertSubject(gcnnVaviDizer, code, name, shortName);
    return code;
}

int TestDatabase::addSalutation(int code, const QString& name) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO SalutationMaster (SalutationCode, SalutationName) VALUES (?, ?)"),
        {code, name});
    return code;
}

int TestDatabase::addBloodGroup(int code, const QString& name) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO BloodGroupMaster (BloodGroupCode, BloodGroupName) VALUES (?, ?)"),
        {code, name});
    return code;
}

int TestDatabase::addTeacher(int code, const QString& name, const QString& shortName, int periods) {
    rows::insertTeacher(gcnnVaviDizer, code, name, shortName, periods);
    return code;
}

int TestDatabase::addClass(int code, const QString& name, int divisions, int order) {
    // An order of 0 takes the code, so addClass(5, "V", 2) stores order 5.
    rows::insertClass(gcnnVaviDizer, code, name, divisions, order ? order : code);
    return code;
}

int TestDatabase::addUser(int code, const QString& name) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO UserMaster (UserCode, UserName, CreatedBy) VALUES (?, ?, 0)"),
        {code, name});
    return code;
}

void TestDatabase::addAllotment(int teacher, int classCode, int division, int subject, int periods) {
    rows::insertAllotment(gcnnVaviDizer, {teacher, classCode, division, subject, periods});
}

void TestDatabase::setSchool(int days, int periodsPerDay, int lastDay, int morning, int cityCode) {
    rows::insertSchool(gcnnVaviDizer, days, periodsPerDay, lastDay, morning, cityCode);
    // Reloaded so the shared timings match the row just written.
    modVaviDizer::LoadSchoolTimings();
}

}   // namespace testing
