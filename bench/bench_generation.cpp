// Generation on a school of a chosen size, without a display. The databases it works on are keyed with
// the key of the VaviDizer.ini beside it, like the program's own.
//
//     bench_generation init FILE        a new, empty database, its key made as the program's first
//                                       start makes it
//     bench_generation synthetic FILE --classes N --teachers N --days N --periods N --share F --seed N
//                                       a school written into a database made by init, with class
//                                       teachers keeping a uniform period, set teachers and subjects,
//                                       and combined groups (up to 1000 class-divisions), through the
//                                       program's own saves; a save refused stops it with its text
//     bench_generation run FILE         phase I (again while it leaves periods pending, 20 runs at
//                                       most), phase II and Fix (pressed again while any of the last
//                                       three presses placed something) on that school, as a user runs
//                                       them, then the tests' time-table checker on what they wrote
//
// The last line printed is the result; failures go to the error output with exit code 1.

#include "allotment/rules/ClassTeacherRules.h"
#include "combined/rules/CombinedGroups.h"
#include "data/DatabaseFiles.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/PendingAllotments.h"
#include "generation/rules/PendingPeriods.h"
#include "generation/rules/PhaseOnePreparation.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/PhaseTwoRun.h"
#include "maintenance/rules/DeleteUtilities.h"
#include "shell/rules/FirstStart.h"
#include "shell/rules/SharedRoutines.h"
#include "support/SchoolBuilder.h"
#include "support/TimeTableChecker.h"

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

QString keyBesideProgram() {
    const QString key = data::loadSettings(QCoreApplication::applicationDirPath()).databaseKey;
    if (key.isEmpty())
        throw Failure{
            QStringLiteral("VaviDizer.ini beside the program holds no database key; run init first.")};
    return key;
}

// A new database at file, made as the program's first start makes its own: under the program folder's
// setup lock, the file made from the program's own schema in a folder beside it, the key written into
// the settings where they hold none, then the file moved into place.
int init(const QString& file) {
    if (QFileInfo::exists(file))
        throw Failure{QStringLiteral("%1 exists already.").arg(file)};
    modVaviDizer::PrepareApplicationFolder([&file](const QString& key,
                                                   const std::function<void()>& storeKey) {
        QTemporaryDir scratch(QFileInfo(file).absolutePath() + QStringLiteral("/bench_generation-XXXXXX"));
        if (!scratch.isValid())
            throw Failure{QStringLiteral("No folder can be made beside %1.").arg(file)};
        data::ensureDatabase(data::DatabaseKind::Main, scratch.path(), key, storeKey);
        if (!QFile::rename(data::databasePath(data::DatabaseKind::Main, scratch.path()), file))
            throw Failure{QStringLiteral("%1 cannot be written.").arg(file)};
    });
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
    db.open(file, keyBesideProgram());
}

struct PhaseOneWork {
    int classTeachers = 0;
    int combinedGroups = 0;
    int setTeachers = 0;
    int setSubjects = 0;
};

// A save the synthetic school asked for and the program's rules refused: the school would not be the
// one it claims to be, so the benchmark stops with the refusal's text.
[[noreturn]] void refused(const QString& save, const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    throw Failure{QStringLiteral("The %1 save was refused: %2").arg(save, lines)};
}

struct AllottedRow {
    combined::Allotment codes;
    int periods = 0;
};

// Work for every group of phase I on a freshly allotted school, made as a user would make it on the
// screens: each class-division's first allotment row gets a class teacher with a uniform period, pairs of
// other rows of equal periods in different class-divisions become combined subject groups, every twelfth
// class-division shares one row with the next one as a combined class, and teachers and subjects get a
// free period each, with the option "YES". A free period the phase I screen would refuse (a class
// teacher's uniform period, a period a teacher's load needs) is never chosen: a school no screen can make
// is no measure of the engine.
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
        const allotment::ClassTeacherChoice choice{a.classCode, a.division, a.teacher, a.subject,
                                                   pick(1, periodsPerDay)};
        const allotment::ClassTeacherSaveResult saved = allotment::saveClassTeacher(db, choice, false);
        if (saved.outcome == allotment::ClassTeacherSave::TeacherTaken)
            refused(QStringLiteral("class teacher"), allotment::alreadyClassTeacherQuestion());
        if (saved.outcome != allotment::ClassTeacherSave::Saved)
            refused(QStringLiteral("class teacher"), saved.refusal.text);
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
            const combined::SaveResult saved = combined::saveSubjectGroup(db, save);
            if (!saved.saved)
                refused(QStringLiteral("combined subject"), saved.refusal.text);
            taken.insert(i);
            taken.insert(j);
            ++work.combinedGroups;
            break;
        }
    }
    // Combined classes: the row's teacher takes the next class-division along in the same periods, where
    // there is one and it does not learn that subject yet (the combined class entry refuses a subject the
    // class-division has).
    const auto joinable = [&db](const combined::Allotment& next) {
        return db.exists(QStringLiteral("SELECT 1 FROM ClassDivisionDetails WHERE ClassCode = ? AND "
                                        "DivisionCode = ?"),
                         {next.classCode, next.division}) &&
               !db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode = ? AND "
                                         "DivisionCode = ? AND SubjectCode = ?"),
                          {next.classCode, next.division, next.subject});
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& a = rows[i].codes;
        if (taken.count(i) || classTeachers.count(a.teacher) || a.classCode % 12 != 0 ||
            !joinable({a.teacher, a.classCode + 1, a.division, a.subject}))
            continue;
        combined::MainGroupSave save;
        save.kind = combined::Kind::Class;
        save.main = a;
        save.periods = rows[i].periods;
        save.added = {{a.teacher, a.subject, a.classCode + 1, a.division}};
        const combined::SaveResult saved = combined::saveMainGroup(db, save);
        if (!saved.saved)
            refused(QStringLiteral("combined class"), saved.refusal.text);
        taken.insert(i);
        ++work.combinedGroups;
    }

    // Up to seven teachers and three subjects kept free in one period each, from the highest codes down,
    // each in the first period of a random order that the phase I screen lets the user mark.
    const shell::Week week = shell::storedWeek(db);
    const QStringList periods = generation::periodNames(db);
    const generation::Validity validity = generation::checkClassTeacherClashes(db, week);
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = QStringLiteral("YES");
    auto markOnePeriod = [&](generation::FreeRow& row, const auto& refusal) {
        row.free.assign(size_t(periods.size()), false);
        std::vector<int> order;
        for (int p = 1; p <= int(periods.size()); ++p)
            order.insert(order.begin() + pick(0, int(order.size())), p);
        for (int p : order)
            if (!refusal(row, p)) {
                row.free[size_t(p - 1)] = true;
                return true;
            }
        return false;
    };
    const int teachers = db.scalar(QStringLiteral("SELECT MAX(TeacherCode) FROM TeacherMaster")).toInt();
    for (int code = teachers; code > 0 && int(settings.teachers.size()) < generation::kMaxFreeTeachers;
         --code) {
        // A teacher kept free gives up a period a day, so his weekly periods come down to his load, as
        // the teacher master lets them, where the week leaves room for that.
        const int load = db.scalar(QStringLiteral("SELECT COALESCE(SUM(NoOfSectionPeriods), 0) FROM "
                                                  "WorkAllotmentEntry WHERE TeacherCode = ? AND "
                                                  "COALESCE(CCSystem, '') = ''"),
                                   {code})
                             .toInt();
        generation::FreeRow row;
        row.code = code;
        row.name =
            db.scalar(QStringLiteral("SELECT TeacherName FROM TeacherMaster WHERE TeacherCode = ?"), {code})
                .toString();
        row.noOfPeriods = QString::number(std::max(load, 1));
        const bool marked = markOnePeriod(row, [&](const generation::FreeRow& r, int p) {
            return generation::teacherMarkRefusal(db, week, true, &validity, r, p).has_value();
        });
        if (!marked)
            continue;
        db.execute(QStringLiteral("UPDATE TeacherMaster SET NoOfPeriods = ? WHERE TeacherCode = ?"),
                   {row.noOfPeriods.toInt(), code});
        settings.teachers.push_back(row);
    }
    const int subjects = db.scalar(QStringLiteral("SELECT MAX(SubjectCode) FROM SubjectMaster")).toInt();
    for (int code = subjects; code > 0 && int(settings.subjects.size()) < generation::kMaxFreeSubjects;
         --code) {
        generation::FreeRow row;
        row.code = code;
        row.name =
            db.scalar(QStringLiteral("SELECT SubjectName FROM SubjectMaster WHERE SubjectCode = ?"), {code})
                .toString();
        const auto teachersOfSubject = generation::subjectTeachers(db, code, row.name);
        const bool marked = markOnePeriod(row, [&](const generation::FreeRow& r, int p) {
            return generation::subjectMarkRefusal(db, week, true, {}, r, p, teachersOfSubject).has_value();
        });
        if (!marked)
            continue;
        settings.subjects.push_back(row);
        settings.subjectTeachers.insert(settings.subjectTeachers.end(), teachersOfSubject.begin(),
                                        teachersOfSubject.end());
    }
    generation::saveSettings(db, settings, periods, week);
    work.setTeachers = int(settings.teachers.size());
    work.setSubjects = int(settings.subjects.size());
    const int perWeek = week.periodsPerWeek();
    const QString refused = generation::buildFreePeriodDetails(db, perWeek, days);
    if (!refused.isEmpty())
        throw Failure{refused};
    tx.commit();
    return work;
}

// The builder's names are longer than the screens take (class names of 4 characters, teachers' short
// names of 3), and its teachers have no salutation, which the teacher master requires.
void fitNamesToTheScreens(data::Database& db) {
    data::Transaction tx(db);
    // "C1" to "C999", and the class 1000 by its number alone, in the four characters the screen takes.
    db.execute(QStringLiteral("UPDATE ClassDivisionMaster SET ClassName = CASE WHEN ClassCode < 1000 THEN "
                              "'C' || ClassCode ELSE CAST(ClassCode AS TEXT) END WHERE ClassCode > 0"));
    db.execute(
        QStringLiteral("INSERT INTO SalutationMaster (SalutationCode, SalutationName) VALUES (1, 'Mr.')"));
    db.execute(QStringLiteral("UPDATE TeacherMaster SET SalutationCode = 1 WHERE TeacherCode > 0"));
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT TeacherCode FROM TeacherMaster WHERE TeacherCode > 0"))) {
        const int code = r.toInt(0);
        db.execute(QStringLiteral("UPDATE TeacherMaster SET TeacherShortName = ? WHERE TeacherCode = ?"),
                   {QString::number(code, 36).toUpper().rightJustified(3, QLatin1Char('0')), code});
    }
    tx.commit();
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
    fitNamesToTheScreens(db);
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

// The periods that stand in the time table, one per class-division, day and period, and the periods
// the class-divisions' loads ask for (a combined teacher's own rows aside).
std::pair<int, int> classDivisionPeriods(data::Database& db) {
    const int placed =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ClassCode, DivisionCode, DayCode, "
                                 "PeriodCode FROM VaviDizer)"))
            .toInt();
    const int allotted = db.scalar(QStringLiteral("SELECT TOTAL(NoOfSectionPeriods) FROM WorkAllotmentEntry "
                                                  "WHERE ") +
                                   combined::kCountsForClassDivision)
                             .toInt();
    return {placed, allotted};
}

// How often phase I runs at most before the benchmark gives up on reaching phase II.
constexpr int kPhaseOneRuns = 20;
// How many Fix presses in a row may leave as many periods pending before the user stops pressing.
constexpr int kFixPressesWithoutGain = 3;

// The generation as a user runs it, following the program's messages. Phase I: its screen rebuilds the
// free-period details when it opens, the settings are saved (the option "NO" and nobody set, where none
// are), the class-wise working days are in step with the school, then Process; while it leaves periods
// pending, its message sends the user to delete its records in the utility and to run it again, with
// the random sequence going on. Phase II: its screen opens (the first phase's work list brought up to
// date) and refuses Process while phase I left anything pending, so the benchmark stops there too;
// else Process, then Fix while any of the last three presses left fewer periods pending than before it.
int run(const QString& file) {
    data::Database db;
    openExisting(db, file);
    const shell::Week week = shell::storedWeek(db);
    if (week.workingDays < 1)
        throw Failure{QStringLiteral("%1 holds no school set-up.").arg(file)};
    if (generation::phaseOnePeriodsExist(db) || generation::phaseTwoPeriodsExist(db))
        throw Failure{QStringLiteral("%1 holds generated periods already.").arg(file)};
    using clock = std::chrono::steady_clock;
    modVaviDizer::RandomSequence random;   // as the program draws from its start
    const generation::Draw draw = generation::drawsFrom(random);

    const auto phaseOneStart = clock::now();
    const QString refused = generation::buildFreePeriodDetails(db, week.periodsPerWeek(), week.workingDays);
    if (!refused.isEmpty())
        throw Failure{refused};
    generation::ensureSettings(db, week);
    generation::syncClasswiseWorkingDays(db, week.workingDays);
    generation::RunResult first;
    int runs = 0;
    for (;;) {
        Stopwatch watch;
        const auto runStart = clock::now();
        first = generation::runPhaseOne(db, &watch, draw);
        const double ms = millisecondsSince(runStart);
        ++runs;
        if (first.stoppedByUniformCondition())
            throw Failure{generation::uniformConditionMessage(first.uniformFailures)};
        const double placement =
            std::chrono::duration<double, std::milli>(watch.placed - watch.placing).count();
        std::printf("phase I: placed %d of %lld periods; build %.1f ms; placement %.1f ms\n", first.placed,
                    static_cast<long long>(first.maximum), ms - placement, placement);
        if (first.pending <= 0 || runs == kPhaseOneRuns)
            break;
        const maintenance::DeleteRefusal deleted =
            maintenance::ApplyDeleteUtility(db, maintenance::DeleteUtility::PhaseOne);
        if (deleted.refused())
            throw Failure{deleted.text};
    }
    const double phaseOne = millisecondsSince(phaseOneStart);
    std::printf("phase I ran %d times\n", runs);

    // The phase II screen opens, and its Process looks at what phase I left pending.
    const auto phaseTwoStart = clock::now();
    for (const generation::Preparation& p :
         {generation::prepareFirstPhase(db), generation::refreshFirstPhaseWorkList(db)})
        if (!p.failures.isEmpty())
            throw Failure{p.failures.join(QLatin1Char('\n'))};
    const generation::PendingPeriods phaseOnePending =
        generation::readPendingPeriods(db, generation::PendingSource::PhaseOne);
    double phaseTwo = 0, fix = 0;
    int second = 0, fixed = 0, filled = 0;
    qint64 pending = 0;
    if (!phaseOnePending.rows.empty()) {
        std::printf("phase I left %lld periods pending after %d runs; phase II does not start, as its screen "
                    "refuses to\n",
                    static_cast<long long>(phaseOnePending.total), runs);
        pending = generation::pendingPeriods(generation::loadPendingAllotments(db));
    } else {
        const generation::PhaseTwoResult result = generation::runPhaseTwo(db, nullptr, draw);
        second = result.placed;
        pending = result.pending;
        phaseTwo = millisecondsSince(phaseTwoStart);
        std::printf("phase II: placed %d; pending %lld\n", second, static_cast<long long>(pending));

        const auto fixStart = clock::now();
        int presses = 0;
        // A press that leaves as many periods pending may be followed by one that places some: the
        // user presses again while any of the last presses placed something.
        for (int sincePlaced = 0; pending > 0 && sincePlaced < kFixPressesWithoutGain; ++presses) {
            if (generation::pendingPeriods(generation::loadPendingAllotments(db)) <= 0)
                break;
            const generation::PhaseTwoResult pressed = generation::fixBalancePeriods(db, nullptr, draw);
            fixed += pressed.placed;
            filled += pressed.filled;
            sincePlaced = pressed.pending < pending ? 0 : sincePlaced + 1;
            pending = pressed.pending;
            std::printf("Fix press %d: placed %d of which fill %d, took away %d; pending %lld\n", presses + 1,
                        pressed.placed, pressed.filled, pressed.removed, static_cast<long long>(pending));
        }
        fix = millisecondsSince(fixStart);
        std::printf("Fix pressed %d times\n", presses);
    }

    std::printf("phase I placed %d; phase II placed %d; fix placed %d of which fill %d; pending %lld\n",
                first.placed, second, fixed, filled, static_cast<long long>(pending));
    // The tests' own checker, which knows nothing of the engine, judges what the runs wrote.
    const auto checkStart = clock::now();
    testing::TimeTableChecker checker(db);
    const QStringList problems = checker.problems();
    std::printf("checker: %.1f ms\n", millisecondsSince(checkStart));
    for (const QString& problem : problems)
        std::printf("  %s\n", qPrintable(problem));
    if (problems.isEmpty())
        std::printf("checker: the time table is sound\n");
    else
        std::printf("checker: %lld problems in the time table\n", qlonglong(problems.size()));
    const auto [placed, allotted] = classDivisionPeriods(db);
    std::printf("placed %d of %d periods; phase I %.1f ms; phase II %.1f ms; fix %.1f ms\n", placed, allotted,
                phaseOne, phaseTwo, fix);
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
