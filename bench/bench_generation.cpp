// Generation on a school of a chosen size, without a display. The databases it works on are keyed with
// the key of the VaviDizer.ini beside it, like the program's own.
//
//     bench_generation init FILE        a new, empty database
//     bench_generation synthetic FILE --classes N --teachers N --days N --periods N --share F --seed N
//                                       a school written into a database made by init, with class
//                                       teachers keeping a uniform period, set teachers and subjects,
//                                       and combined groups
//     bench_generation run FILE         phase I on that school, as Process runs it
//
// The last line printed is the result; failures go to the error output with exit code 1.

#include "combined/rules/CombinedGroups.h"
#include "data/DatabaseFiles.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "shell/rules/modVaviDizer.h"
#include "support/SchoolBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>

namespace {

const char* kUsage = "usage: bench_generation init FILE\n"
                     "       bench_generation synthetic FILE --classes N --teachers N --days N --periods N "
                     "--share F --seed N\n"
                     "       bench_generation run FILE\n";

struct Failure {
    QString text;
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

QString keyBesideProgram(bool makeOne) {
    const QString folder = QCoreApplication::applicationDirPath();
    QString key = data::loadSettings(folder).databaseKey;
    if (key.isEmpty() && makeOne) {
        // As the program does on its first start: the settings get their key before any database.
        data::storeDatabaseKey(folder, modVaviDizer::NewDatabaseKey());
        key = data::loadSettings(folder).databaseKey;
    }
    if (key.isEmpty())
        throw Failure{
            QStringLiteral("VaviDizer.ini beside the program holds no database key; run init first.")};
    return key;
}

// A new database at file, made from the program's own schema in a folder beside it and moved into place.
int init(const QString& file) {
    if (QFileInfo::exists(file))
        throw Failure{QStringLiteral("%1 exists already.").arg(file)};
    const QString key = keyBesideProgram(true);
    QTemporaryDir scratch(QFileInfo(file).absolutePath() + QStringLiteral("/bench_generation-XXXXXX"));
    if (!scratch.isValid())
        throw Failure{QStringLiteral("No folder can be made beside %1.").arg(file)};
    data::ensureDatabase(data::DatabaseKind::Main, scratch.path(), key);
    if (!QFile::rename(data::databasePath(data::DatabaseKind::Main, scratch.path()), file))
        throw Failure{QStringLiteral("%1 cannot be written.").arg(file)};
    std::printf("created %s\n", qPrintable(QDir::toNativeSeparators(file)));
    return 0;
}

// --name value pairs; every one of the names must be given, and nothing else.
QHash<QString, QString> options(const QStringList& args, const QStringList& names) {
    QHash<QString, QString> values;
    for (int i = 0; i < args.size(); i += 2) {
        const QString name = args[i].startsWith(QLatin1String("--")) ? args[i].mid(2) : QString();
        if (!names.contains(name) || i + 1 >= args.size())
            throw Failure{QStringLiteral("Unknown or incomplete option %1.").arg(args[i])};
        values.insert(name, args[i + 1]);
    }
    for (const QString& name : names)
        if (!values.contains(name))
            throw Failure{QStringLiteral("--%1 is missing.").arg(name)};
    return values;
}

int number(const QHash<QString, QString>& values, const QString& name, int least, int most) {
    bool ok = false;
    const int n = values.value(name).toInt(&ok);
    if (!ok || n < least || n > most)
        throw Failure{
            QStringLiteral("--%1 takes a whole number from %2 to %3.").arg(name).arg(least).arg(most)};
    return n;
}

void openExisting(data::Database& db, const QString& file) {
    if (!QFileInfo::exists(file))
        throw Failure{QStringLiteral("%1 does not exist; make it with init.").arg(file)};
    db.open(file, keyBesideProgram(false));
}

struct PhaseOneWork {
    int classTeachers = 0;
    int combinedGroups = 0;
    int setTeachers = 0;
    int setSubjects = 0;
};

struct AllottedRow {
    combined::Allotment codes;
    int periods = 0;
};

// Work for every group of phase I on a freshly allotted school: each class-division's first allotment
// row gets a class teacher with a uniform period, pairs of other rows of equal periods in different
// class-divisions become combined subject groups, every twelfth class-division shares one row with the
// next one as a combined class, and teachers and subjects get free periods, with the option "YES".
PhaseOneWork addPhaseOneWork(data::Database& db, int days, int periodsPerDay, std::uint32_t seed) {
    std::mt19937 rng(seed ^ 0x5eedu);
    auto pick = [&rng](int lo, int hi) { return lo + int(rng() % std::uint32_t(hi - lo + 1)); };
    std::vector<AllottedRow> rows;
    for (const data::Row& r : db.select(
             QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, NoOfSectionPeriods "
                            "FROM WorkAllotmentEntry ORDER BY ClassCode, DivisionCode, rowid")))
        rows.push_back({{r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)}, r.toInt(4)});

    PhaseOneWork work;
    data::Transaction tx(db);
    std::set<int> classTeachers;
    std::set<std::pair<int, int>> classDivisionsWithTeacher;
    std::set<size_t> taken;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& a = rows[i].codes;
        if (classDivisionsWithTeacher.count({a.classCode, a.division}) || classTeachers.count(a.teacher))
            continue;
        db.execute(
            QStringLiteral("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = ?, SubjectCode = ?, "
                           "PeriodCode = ? WHERE TeacherCode = ?"),
            {a.classCode, a.division, a.subject, pick(1, periodsPerDay), a.teacher});
        classTeachers.insert(a.teacher);
        classDivisionsWithTeacher.insert({a.classCode, a.division});
        taken.insert(i);
        ++work.classTeachers;
    }
    // Combined subjects: a row and a later row of another class-division and teacher with its periods.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (taken.count(i) || classTeachers.count(rows[i].codes.teacher) || pick(0, 5) != 0)
            continue;
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const auto& a = rows[i].codes;
            const auto& b = rows[j].codes;
            if (taken.count(j) || classTeachers.count(b.teacher) || rows[j].periods != rows[i].periods ||
                b.teacher == a.teacher || (b.classCode == a.classCode && b.division == a.division))
                continue;
            combined::SubjectGroupSave save;
            save.classCode = a.classCode;
            save.divisionCode = a.division;
            save.members = {a, b};
            if (combined::saveSubjectGroup(db, save).saved) {
                taken.insert(i);
                taken.insert(j);
                ++work.combinedGroups;
            }
            break;
        }
    }
    // Combined classes: the row's teacher takes the next class-division along in the same periods.
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& a = rows[i].codes;
        if (taken.count(i) || classTeachers.count(a.teacher) || a.classCode % 12 != 0)
            continue;
        combined::MainGroupSave save;
        save.kind = combined::Kind::Class;
        save.main = a;
        save.periods = rows[i].periods;
        save.added = {{a.teacher, a.subject, a.classCode + 1, a.division}};
        if (combined::saveMainGroup(db, save).saved) {
            taken.insert(i);
            ++work.combinedGroups;
        }
    }

    // Up to seven teachers and three subjects kept free in one period each.
    const QStringList periods = generation::periodNames(db);
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = QStringLiteral("YES");
    const int teachers = db.scalar(QStringLiteral("SELECT MAX(TeacherCode) FROM TeacherMaster")).toInt();
    const int subjects = db.scalar(QStringLiteral("SELECT MAX(SubjectCode) FROM SubjectMaster")).toInt();
    // A row of the given master kept free in one period drawn at random.
    auto freeRow = [&](int code, const QString& nameQuery) {
        generation::FreeRow row;
        row.code = code;
        row.name = db.scalar(nameQuery, {code}).toString();
        row.free.assign(size_t(periods.size()), false);
        row.free[size_t(pick(0, int(periods.size()) - 1))] = true;
        return row;
    };
    for (int k = 0; k < std::min(generation::kMaxFreeTeachers, teachers); ++k) {
        generation::FreeRow row = freeRow(
            teachers - k, QStringLiteral("SELECT TeacherName FROM TeacherMaster WHERE TeacherCode = ?"));
        row.noOfPeriods =
            db.scalar(QStringLiteral("SELECT NoOfPeriods FROM TeacherMaster WHERE TeacherCode = ?"),
                      {row.code})
                .toString();
        settings.teachers.push_back(row);
    }
    for (int k = 0; k < std::min(generation::kMaxFreeSubjects, subjects); ++k)
        settings.subjects.push_back(freeRow(
            subjects - k, QStringLiteral("SELECT SubjectName FROM SubjectMaster WHERE SubjectCode = ?")));
    const int lastDay = db.scalar(QStringLiteral("SELECT PeriodsOnLastWorkingDay FROM SchoolSetup")).toInt();
    generation::saveSettings(db, settings, periods, shell::Week{days, periodsPerDay, lastDay});
    work.setTeachers = int(settings.teachers.size());
    work.setSubjects = int(settings.subjects.size());
    const int perWeek = shell::Week{days, periodsPerDay, lastDay}.periodsPerWeek();
    const QString refused = generation::buildFreePeriodDetails(db, perWeek, days);
    if (!refused.isEmpty())
        throw Failure{refused};
    tx.commit();
    return work;
}

// N classes of one division each, N teachers, a week of D days of P periods and allotments filling the
// share F of each class's week; the same seed gives the same school.
int synthetic(const QString& file, const QStringList& args) {
    const auto values =
        options(args, {QStringLiteral("classes"), QStringLiteral("teachers"), QStringLiteral("days"),
                       QStringLiteral("periods"), QStringLiteral("share"), QStringLiteral("seed")});
    const int classes = number(values, QStringLiteral("classes"), 1, 1000);
    const int teachers = number(values, QStringLiteral("teachers"), 1, 5000);
    const int days = number(values, QStringLiteral("days"), 1, 7);
    const int periods = number(values, QStringLiteral("periods"), 1, 20);
    const int seed = number(values, QStringLiteral("seed"), 0, 2147483647);
    bool ok = false;
    const double share = values.value(QStringLiteral("share")).toDouble(&ok);
    if (!ok || share <= 0 || share > 1)
        throw Failure{QStringLiteral("--share takes a number above 0 and at most 1.")};

    data::Database db;
    openExisting(db, file);
    if (db.exists(QStringLiteral("SELECT 1 FROM ClassDivisionMaster WHERE ClassCode > 0")))
        throw Failure{QStringLiteral("%1 holds a school already; make a new one with init.").arg(file)};
    const auto start = std::chrono::steady_clock::now();
    const int rows = testing::SchoolBuilder(db)
                         .week(days, periods, periods, periods / 2)
                         .subjects(16)
                         .teachers(teachers)
                         .classes(classes, 1)
                         .allotRandomly(share, std::uint32_t(seed))
                         .build();
    const PhaseOneWork work = addPhaseOneWork(db, days, periods, std::uint32_t(seed));
    const int allotted =
        db.scalar(QStringLiteral("SELECT TOTAL(NoOfSectionPeriods) FROM WorkAllotmentEntry")).toInt();
    std::printf("phase I work: %d class teachers, %d combined groups, %d set teachers, %d set subjects\n",
                work.classTeachers, work.combinedGroups, work.setTeachers, work.setSubjects);
    std::printf("school of %d classes, %d teachers, %d x %d: %d periods allotted; %d rows in %.1f ms\n",
                classes, teachers, days, periods, allotted, rows, millisecondsSince(start));
    return 0;
}

// Times the placement inside the run; the rest of the run is the checks and the two work lists.
class Stopwatch : public generation::RunProgress {
public:
    std::chrono::steady_clock::time_point placing, placed;
    void started(int) override { placing = std::chrono::steady_clock::now(); }
    void advanced(int, int, const QString&) override {}
    void placementFinished(int) override { placed = std::chrono::steady_clock::now(); }
};

// Phase I as a user runs it: the screen rebuilds the free-period details when it opens, the settings
// are saved (the option "NO" and nobody set, where none are), the class-wise working days are in step
// with the school, then Process.
int run(const QString& file) {
    data::Database db;
    openExisting(db, file);
    const shell::Week week = shell::storedWeek(db);
    if (week.workingDays < 1)
        throw Failure{QStringLiteral("%1 holds no school set-up.").arg(file)};
    if (generation::phaseOnePeriodsExist(db))
        throw Failure{QStringLiteral("%1 holds phase I periods already.").arg(file)};
    const QString refused = generation::buildFreePeriodDetails(db, week.periodsPerWeek(), week.workingDays);
    if (!refused.isEmpty())
        throw Failure{refused};
    generation::ensureSettings(db, week);
    generation::syncClasswiseWorkingDays(db, week.workingDays);

    Stopwatch watch;
    const auto start = std::chrono::steady_clock::now();
    const generation::RunResult result = generation::runPhaseOne(db, &watch);
    const auto end = std::chrono::steady_clock::now();
    if (result.stoppedByUniformCondition())
        throw Failure{generation::uniformConditionMessage(result.uniformFailures)};
    const double placement = std::chrono::duration<double, std::milli>(watch.placed - watch.placing).count();
    const double build = std::chrono::duration<double, std::milli>(end - start).count() - placement;
    std::printf("%d periods still pending\n", result.pending);
    std::printf("placed %d of %d periods; build %.1f ms; placement %.1f ms\n", result.placed, result.maximum,
                build, placement);
    return 0;
}

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("init"))
            return init(args[1]);
        if (args.size() >= 2 && args[0] == QLatin1String("synthetic"))
            return synthetic(args[1], args.mid(2));
        if (args.size() == 2 && args[0] == QLatin1String("run"))
            return run(args[1]);
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s\n", qPrintable(f.text));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
    }
    return 1;
}
