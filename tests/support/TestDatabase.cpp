#include "support/TestDatabase.h"

#include "app/ScreenTable.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace testing {

using modVaviDizer::gcnnVaviDizer;

namespace {
// New databases are made once per test program and copied: keying and seeding a file is the slow part.
const QTemporaryDir& templateFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog})
            data::ensureDatabase(kind, dir.path(), kTestKey);
        made = true;
    }
    return dir;
}
}   // namespace

TestDatabase::TestDatabase() {
    app::RegisterScreens();
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QFile ini(QDir(m_dir.path()).filePath(QStringLiteral("VaviDizer.ini")));
    QFile tmpl(QStringLiteral(VD_SETTINGS_TEMPLATE));
    if (!tmpl.open(QIODevice::ReadOnly) || !ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the settings file");
    // The shipped template with the test's own key, so the utility password hash is the shipped one.
    QByteArray text = tmpl.readAll();
    const int start = int(text.indexOf("Password=\""));
    const int end = int(text.indexOf('"', start + 10));
    text.replace(start, end - start + 1, "Password=\"" + kTestKey.toUtf8() + "\"");
    ini.write(text);
    ini.close();

    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog})
        QFile::copy(data::databasePath(kind, templateFolder().path()),
                    data::databasePath(kind, m_dir.path()));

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
    gcnnVaviDizer.execute(QStringLiteral("INSERT INTO StateMaster (StateCode, StateName) VALUES (?, ?)"),
                          {code, name});
    return code;
}

int TestDatabase::addCity(int code, int stateCode, const QString& name) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (?, ?, ?)"),
        {code, stateCode, name});
    return code;
}

int TestDatabase::addSubject(int code, const QString& name, const QString& shortName) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO SubjectMaster (SubjectCode, SubjectName, SubjectShortName) "
                       "VALUES (?, ?, ?)"),
        {code, name, shortName});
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
    gcnnVaviDizer.execute(
        QStringLiteral(
            "INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, TeacherShortName, "
            "DOB, MaritalStatus, WeddingDate, JoiningDate, FHName, Address1, Address2, CityCode, "
            "Pincode, Telephone, BloodGroupCode, Qualification, NoOfPeriods, SeniorityNo, ClassCode, "
            "DivisionCode, SubjectCode, PeriodCode) VALUES (?, 0, ?, ?, NULL, 'S', NULL, NULL, '', '', "
            "'', 0, '', '', 0, '', ?, ?, 0, 0, 0, 0)"),
        {code, name, shortName, periods, code});
    return code;
}

int TestDatabase::addClass(int code, const QString& name, int divisions, int order) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO ClassDivisionMaster (ClassCode, ClassName, NoOfDivisions, "
                       "ClassOrder) VALUES (?, ?, ?, ?)"),
        {code, name, divisions, order ? order : code});
    for (int d = 1; d <= divisions; ++d)
        gcnnVaviDizer.execute(QStringLiteral("INSERT INTO ClassDivisionDetails (ClassCode, DivisionName, "
                                             "DivisionCode) VALUES (?, ?, ?)"),
                              {code, QString(QChar('A' + d - 1)), d});
    return code;
}

int TestDatabase::addUser(int code, const QString& name) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO UserMaster (UserCode, UserName, CreatedBy) VALUES (?, ?, 0)"),
        {code, name});
    return code;
}

void TestDatabase::addAllotment(int teacher, int classCode, int division, int subject, int periods) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                       "SubjectCode, NoOfSectionPeriods) VALUES (?, ?, ?, ?, ?)"),
        {teacher, classCode, division, subject, periods});
}

void TestDatabase::setSchool(int days, int periodsPerDay, int lastDay, int morning, int cityCode) {
    gcnnVaviDizer.execute(QStringLiteral("DELETE FROM SchoolSetup"));
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO SchoolSetup (SchoolName, Address1, Address2, CityCode, Pincode, "
                       "NoOfWorkingDays, PeriodsPerDay, PeriodsOnLastWorkingDay, "
                       "PeriodsInMorningSession, DayCode) VALUES ('Test School', 'Street 1', "
                       "'Area 2', ?, '400001', ?, ?, ?, ?, 1)"),
        {cityCode, days, periodsPerDay, lastDay, morning ? morning : periodsPerDay / 2});
    gcnnVaviDizer.execute(QStringLiteral("DELETE FROM PeriodDuration WHERE PeriodCode > 0"));
    for (int p = 1; p <= periodsPerDay; ++p)
        gcnnVaviDizer.execute(QStringLiteral("INSERT INTO PeriodDuration (PeriodCode, PeriodName, Minutes) "
                                             "VALUES (?, ?, 40)"),
                              {p, QStringLiteral("P%1").arg(p)});
    modVaviDizer::LoadSchoolTimings();
}

}   // namespace testing
