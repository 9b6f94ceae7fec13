// A first-phase run on synthetic schools of several shapes and seeds, each with class teachers keeping
// a uniform period, teachers and subjects kept free in some periods, combined groups of all three kinds
// and periods placed by hand before, prepared as a user prepares Process; then the independent checker
// must find nothing wrong in what the run left, and the run's figures must match the database.

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/WorkList.h"
#include "support/SchoolBuilder.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"
#include "support/TimeTableChecker.h"

#include <QSet>
#include <QtTest>
#include <algorithm>
#include <random>

using namespace generation;

namespace {

struct Allotted {
    combined::Allotment codes;
    int periods = 0;
};

struct Shape {
    int days, perDay, lastDay, morning;
    int teachers, teacherPeriods, subjects, classes, divisions;
    double share;
};

// What the school holds besides its allotment, so that the hand placement keeps off it.
struct Prepared {
    QSet<QString> grouped;      // allotments in a combined group
    QSet<int> classTeachers;    // teachers with a class-teacher entry
    QSet<int> uniformPeriods;   // the periods class teachers keep
    std::vector<FreeRow> teachers;
    std::vector<FreeRow> subjects;
};

QString keyOf(const combined::Allotment& a) {
    return QString("%1/%2/%3/%4").arg(a.teacher).arg(a.classCode).arg(a.division).arg(a.subject);
}

std::vector<Allotted> allotments(data::Database& db) {
    std::vector<Allotted> rows;
    for (const data::Row& r :
         db.select("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, NoOfSectionPeriods "
                   "FROM WorkAllotmentEntry ORDER BY rowid"))
        rows.push_back({{r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)}, r.toInt(4)});
    return rows;
}

bool subjectTaught(data::Database& db, int classCode, int division, int subject) {
    return db.exists(
        "SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode = ? AND DivisionCode = ? AND SubjectCode = ?",
        {classCode, division, subject});
}

// One group of each kind, from allotments not grouped yet, saved as the combined entry screens save them.
void saveCombinedGroups(data::Database& db, const Shape& s, std::mt19937& random, Prepared& p) {
    std::vector<Allotted> rows = allotments(db);
    std::shuffle(rows.begin(), rows.end(), random);
    const auto free = [&](const Allotted& a) { return !p.grouped.contains(keyOf(a.codes)); };

    // Combined subject: two class-divisions, two teachers, the same periods.
    bool saved = false;
    for (size_t i = 0; i < rows.size() && !saved; ++i)
        for (size_t j = i + 1; j < rows.size() && !saved; ++j) {
            const Allotted &a = rows[i], &b = rows[j];
            if (a.periods != b.periods || a.codes.teacher == b.codes.teacher ||
                (a.codes.classCode == b.codes.classCode && a.codes.division == b.codes.division))
                continue;
            const combined::SaveResult r = combined::saveSubjectGroup(
                db, {false, 0, a.codes.classCode, a.codes.division, {a.codes, b.codes}});
            QVERIFY2(r.saved, qPrintable(r.refusal.text));
            p.grouped << keyOf(a.codes) << keyOf(b.codes);
            saved = true;
        }
    QVERIFY(saved);

    // Combined class: the main allotment's teacher takes another class-division without that subject.
    saved = false;
    for (const Allotted& m : rows) {
        if (!free(m) || saved)
            continue;
        for (int c = 1; c <= s.classes && !saved; ++c)
            for (int d = 1; d <= s.divisions && !saved; ++d) {
                if ((c == m.codes.classCode && d == m.codes.division) ||
                    subjectTaught(db, c, d, m.codes.subject))
                    continue;
                const combined::SaveResult r = combined::saveMainGroup(
                    db, {combined::Kind::Class, false, 0, m.codes, m.periods, {{0, 0, c, d}}});
                QVERIFY2(r.saved, qPrintable(r.refusal.text));
                p.grouped << keyOf(m.codes) << keyOf({m.codes.teacher, c, d, m.codes.subject});
                saved = true;
            }
    }
    QVERIFY(saved);

    // Combined teacher: another teacher joins the main allotment's class-division with a subject it lacks.
    saved = false;
    for (const Allotted& m : rows) {
        if (!free(m) || saved)
            continue;
        for (int subject = 1; subject <= s.subjects && !saved; ++subject) {
            if (subjectTaught(db, m.codes.classCode, m.codes.division, subject))
                continue;
            const int teacher = m.codes.teacher % s.teachers + 1;
            const combined::SaveResult r = combined::saveMainGroup(
                db, {combined::Kind::Teacher, false, 0, m.codes, m.periods, {{teacher, subject, 0, 0}}});
            QVERIFY2(r.saved, qPrintable(r.refusal.text));
            p.grouped << keyOf(m.codes) << keyOf({teacher, m.codes.classCode, m.codes.division, subject});
            saved = true;
        }
    }
    QVERIFY(saved);
}

// Class teachers of the first class-divisions, each in his own allotment outside any group, keeping
// period 1 or 2.
void setClassTeachers(data::Database& db, const Shape& s, Prepared& p) {
    int set = 0;
    for (const Allotted& a : allotments(db)) {
        if (set == std::min(3, s.classes * s.divisions) || p.grouped.contains(keyOf(a.codes)) ||
            p.classTeachers.contains(a.codes.teacher) ||
            db.exists(
                "SELECT 1 FROM TeacherMaster WHERE ClassCode = ? AND DivisionCode = ? AND PeriodCode > 0",
                {a.codes.classCode, a.codes.division}))
            continue;
        const int period = 1 + set % 2;
        db.execute(
            "UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = ?, SubjectCode = ?, PeriodCode = ? "
            "WHERE TeacherCode = ?",
            {a.codes.classCode, a.codes.division, a.codes.subject, period, a.codes.teacher});
        p.classTeachers << a.codes.teacher;
        p.uniformPeriods << period;
        ++set;
    }
    QVERIFY(set > 0);
}

// Two teachers (no class teachers) and two subjects kept free in one period each, never a uniform one.
void saveFreePeriods(data::Database& db, const Shape& s, std::mt19937& random, Prepared& p) {
    const QStringList periods = periodNames(db);
    const auto freeIn = [&](const QString& name, int code, const QString& noOfPeriods) {
        FreeRow r;
        r.name = name;
        r.code = code;
        r.noOfPeriods = noOfPeriods;
        r.free.assign(size_t(s.perDay), false);
        r.free[size_t(3 + random() % unsigned(s.perDay - 2) - 1)] = true;   // periods 3..perDay
        return r;
    };
    for (int t = s.teachers; t >= 1 && p.teachers.size() < 2; --t)
        if (!p.classTeachers.contains(t))
            p.teachers.push_back(freeIn(QString("Teacher %1").arg(t, 4, 10, QChar('0')), t,
                                        QString::number(s.teacherPeriods)));
    for (int subject = 1; subject <= 2; ++subject)
        p.subjects.push_back(freeIn(QString("Subject %1").arg(subject), subject, QString()));
    PhaseOneSettings settings;
    settings.uniformPeriod = "YES";
    settings.teachers = p.teachers;
    settings.subjects = p.subjects;
    for (const FreeRow& subject : p.subjects)
        for (const SubjectTeacher& st : subjectTeachers(db, subject.code, subject.name))
            settings.subjectTeachers.push_back(st);
    saveSettings(db, settings, periods, {s.days, s.perDay, s.lastDay});
}

bool keptFree(const std::vector<FreeRow>& rows, int code, int period) {
    for (const FreeRow& r : rows)
        if (r.code == code && r.free[size_t(period - 1)])
            return true;
    return false;
}

// One period by hand for a few allotments outside groups and class teachers, where the class-division and
// the teacher are free, outside the uniform periods and the periods kept free.
int placeByHand(data::Database& db, const Shape& s, std::mt19937& random, const Prepared& p) {
    QSet<QString> taken;
    int placed = 0;
    std::vector<Allotted> rows = allotments(db);
    std::shuffle(rows.begin(), rows.end(), random);
    for (const Allotted& a : rows) {
        if (placed == 5)
            break;
        if (p.grouped.contains(keyOf(a.codes)) || p.classTeachers.contains(a.codes.teacher) || a.periods < 1)
            continue;
        for (int tries = 0; tries < 50; ++tries) {
            const int day = 1 + int(random() % unsigned(s.days));
            const int dayPeriods = day == s.days ? s.lastDay : s.perDay;
            const int period = 1 + int(random() % unsigned(dayPeriods));
            const QString classSlot =
                QString("c%1/%2@%3/%4").arg(a.codes.classCode).arg(a.codes.division).arg(day).arg(period);
            const QString teacherSlot = QString("t%1@%2/%3").arg(a.codes.teacher).arg(day).arg(period);
            if (p.uniformPeriods.contains(period) || taken.contains(classSlot) ||
                taken.contains(teacherSlot) || keptFree(p.teachers, a.codes.teacher, period) ||
                keptFree(p.subjects, a.codes.subject, period))
                continue;
            db.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                       "TeacherCode, "
                       "Manual, Spare, CC, CT) VALUES (?, ?, ?, ?, ?, ?, 'M', '', '', '')",
                       {a.codes.classCode, a.codes.division, day, period, a.codes.subject, a.codes.teacher});
            taken << classSlot << teacherSlot;
            ++placed;
            break;
        }
    }
    return placed;
}

int placedRows(data::Database& db) { return db.scalar("SELECT COUNT(*) FROM VaviDizer").toInt(); }

}   // namespace

Q_DECLARE_METATYPE(Shape)

class tst_PhaseOneRunChecked : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runLeavesASoundTimeTable_data();
    void runLeavesASoundTimeTable();
    void badInputEndsCleanly_data();
    void badInputEndsCleanly();
    void weekOfNoDaysPlacesNothing();
};

void tst_PhaseOneRunChecked::runLeavesASoundTimeTable_data() {
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<quint32>("seed");
    //                                   days perDay last morning teachers periods subjects classes divisions
    //                                   share
    QTest::newRow("five full days") << Shape{5, 6, 6, 3, 10, 24, 8, 3, 2, 0.8} << 1u;
    QTest::newRow("six days, short last day") << Shape{6, 8, 4, 4, 16, 36, 10, 4, 2, 0.85} << 7u;
    QTest::newRow("seven days, short last day") << Shape{7, 5, 3, 3, 12, 28, 9, 3, 3, 0.75} << 11u;
    QTest::newRow("one division a class, nearly full") << Shape{5, 7, 5, 4, 8, 30, 10, 4, 1, 0.9} << 23u;
    QTest::newRow("five full days, other seed") << Shape{5, 6, 6, 3, 10, 24, 8, 3, 2, 0.8} << 5u;
}

// Builds the school of the shape and prepares it as a user prepares Process: groups, class teachers,
// free periods, periods placed by hand, free-period details, settings and class-wise working days.
void prepareSchool(data::Database& db, const Shape& shape, quint32 seed) {
    std::mt19937 random(seed);
    testing::SchoolBuilder school(db);
    school.week(shape.days, shape.perDay, shape.lastDay, shape.morning)
        .subjects(shape.subjects)
        .teachers(shape.teachers, shape.teacherPeriods)
        .classes(shape.classes, shape.divisions)
        .allotRandomly(shape.share, seed)
        .build();
    Prepared prepared;
    // The helpers check as they go; a failure there ends the case.
    saveCombinedGroups(db, shape, random, prepared);
    if (QTest::currentTestFailed())
        return;
    setClassTeachers(db, shape, prepared);
    if (QTest::currentTestFailed())
        return;
    saveFreePeriods(db, shape, random, prepared);
    QVERIFY(placeByHand(db, shape, random, prepared) > 0);

    // What a user does before Process: the phase I screen rebuilds the free periods as it opens, has
    // settings saved, and keeps the class-wise working days in step.
    QCOMPARE(buildFreePeriodDetails(db, school.periodsPerWeek(), shape.days), QString());
    ensureSettings(db, {shape.days, shape.perDay, shape.lastDay});
    syncClasswiseWorkingDays(db, shape.days);
}

void tst_PhaseOneRunChecked::runLeavesASoundTimeTable() {
    QFETCH(Shape, shape);
    QFETCH(quint32, seed);
    testing::TestDatabase t;
    data::Database& db = t.db();
    prepareSchool(db, shape, seed);
    if (QTest::currentTestFailed())
        return;

    testing::TimeTableChecker checker(db);
    checker.snapshot();
    QCOMPARE(checker.problems(), QStringList());   // the school as prepared is sound
    const int before = placedRows(db);

    const RunResult result = runPhaseOne(db, nullptr, drawsFrom(modVaviDizer::gRandom));

    QVERIFY(!result.stoppedByUniformCondition());
    QCOMPARE(placedRows(db) - before, result.placed);
    int pending = 0;
    for (const WorkRow& w : readWorkList(db))
        pending += std::max(0, w.p1Insert + w.p2Insert);
    QCOMPARE(result.pending, pending);
    // The list the run stored, worked out from its own week, is the one a build from the tables gives.
    const WorkList stored = readWorkList(db);
    const bool uniform = db.scalar("SELECT UniformPeriod FROM AGP1Master LIMIT 1").toString().trimmed() ==
                         QLatin1String("YES");
    QVERIFY(buildAutoGenPhase1(db, uniform) == stored);
    // Once the run places periods: a rebuilt list that asks for less than the first means periods were
    // placed. (While the list stays as it was, placing nothing is not wrong here.)
    if (result.pending < result.maximum)
        QVERIFY(result.placed > 0);
    QCOMPARE(checker.problems(), QStringList());
}

void tst_PhaseOneRunChecked::badInputEndsCleanly_data() {
    QTest::addColumn<QStringList>("spoil");
    QTest::addColumn<bool>("stops");   // the run must stop at the uniform-period check
    // A teacher with allotments loses his free-period type.
    QTest::newRow("teacher without a free-type row")
        << QStringList{"DELETE FROM FreePeriodDetails WHERE TeacherCode IN "
                       "(SELECT TeacherCode FROM WorkAllotmentEntry ORDER BY rowid LIMIT 3)"}
        << false;
    // The settings tables were made for other periods: no column matches a period of the day.
    QTest::newRow("settings columns match no period")
        << QStringList{"DROP TABLE IF EXISTS AGP1TeacherDetails",
                       "CREATE TABLE AGP1TeacherDetails (TeacherName TEXT, \"Old 1\" TEXT, \"Old 2\" TEXT, "
                       "TeacherCode TEXT, NoOfPeriods TEXT, Counts TEXT, POLWDC TEXT)",
                       "INSERT INTO AGP1TeacherDetails SELECT TeacherName, 'No', 'No', TeacherCode, "
                       "NoOfPeriods, '2', '0' FROM TeacherMaster WHERE TeacherCode > 0 LIMIT 4",
                       "DROP TABLE IF EXISTS AGP1SubjectDetails"}
        << false;
    // A uniform period the day does not have.
    QTest::newRow("class-division already full, its class teacher's uniform period refused")
        << QStringList{"UPDATE TeacherMaster SET PeriodCode = 2 WHERE ClassCode = 1 AND DivisionCode = 1 AND "
                       "TeacherCode = (SELECT MIN(TeacherCode) FROM TeacherMaster WHERE ClassCode = 1 AND "
                       "DivisionCode = 1)",
                       "DELETE FROM VaviDizer WHERE ClassCode = 1 AND DivisionCode = 1",
                       "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                       "TeacherCode, Manual, Spare, CC, CT) SELECT 1, 1, d.DayCode, p.PeriodCode, 0, 0, '0', "
                       "'', "
                       "'', '' FROM DayMaster d, PeriodDuration p WHERE d.DayCode BETWEEN 1 AND 5 AND "
                       "p.PeriodCode BETWEEN 1 AND 6",
                       "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                       "NoOfSectionPeriods) VALUES (0, 1, 1, 0, 30)"}
        << true;
    QTest::newRow("uniform period beyond the day")
        << QStringList{"UPDATE TeacherMaster SET PeriodCode = 40 WHERE TeacherCode = "
                       "(SELECT MIN(TeacherCode) FROM TeacherMaster WHERE PeriodCode > 0)"}
        << true;
    // Every slot of one class-division is taken already, by hand, by an allotment of its own. Its
    // class teacher keeps no uniform period, which the check would rightly refuse.
    QTest::newRow("class-division already full")
        << QStringList{"UPDATE TeacherMaster SET PeriodCode = 0 WHERE ClassCode = 1 AND DivisionCode = 1",
                       "DELETE FROM VaviDizer WHERE ClassCode = 1 AND DivisionCode = 1",
                       "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                       "TeacherCode, Manual, Spare, CC, CT) SELECT 1, 1, d.DayCode, p.PeriodCode, 0, 0, '0', "
                       "'', "
                       "'', '' FROM DayMaster d, PeriodDuration p WHERE d.DayCode BETWEEN 1 AND 5 AND "
                       "p.PeriodCode BETWEEN 1 AND 6",
                       "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                       "NoOfSectionPeriods) VALUES (0, 1, 1, 0, 30)"}
        << false;
}

// Bad input ends the run cleanly: no hang, no crash, nothing placed outside the week or twice in a
// slot; a run that stops or fails leaves the database as it was.
void tst_PhaseOneRunChecked::badInputEndsCleanly() {
    QFETCH(QStringList, spoil);
    QFETCH(bool, stops);
    testing::TestDatabase t;
    data::Database& db = t.db();
    prepareSchool(db, Shape{5, 6, 6, 3, 10, 24, 8, 3, 2, 0.8}, 1u);
    if (QTest::currentTestFailed())
        return;
    for (const QString& sql : spoil)
        db.execute(sql);
    testing::TimeTableChecker checker(db);
    checker.snapshot();
    const int before = placedRows(db);
    const WorkList listBefore = readWorkList(db);

    RunResult result;
    try {
        result = runPhaseOne(db, nullptr, drawsFrom(modVaviDizer::gRandom));
    } catch (const data::DbError&) {
        QCOMPARE(placedRows(db), before);   // rolled back whole
        QVERIFY(readWorkList(db) == listBefore);
        return;
    }
    QCOMPARE(result.stoppedByUniformCondition(), stops);
    if (stops) {
        QCOMPARE(placedRows(db), before);
        QVERIFY(readWorkList(db) == listBefore);
    }
    QCOMPARE(placedRows(db) - before, result.placed);
    QCOMPARE(checker.problems(), QStringList());
}

void tst_PhaseOneRunChecked::weekOfNoDaysPlacesNothing() {
    testing::TestDatabase t;
    data::Database& db = t.db();
    prepareSchool(db, Shape{5, 6, 6, 3, 10, 24, 8, 3, 2, 0.8}, 1u);
    if (QTest::currentTestFailed())
        return;
    db.execute("UPDATE SchoolSetup SET NoOfWorkingDays = 0");
    const int before = placedRows(db);
    try {
        const RunResult result = runPhaseOne(db, nullptr, drawsFrom(modVaviDizer::gRandom));
        QCOMPARE(result.placed, 0);
    } catch (const data::DbError&) {
    }
    QCOMPARE(placedRows(db), before);
}

VD_TEST_MAIN(tst_PhaseOneRunChecked)
#include "tst_phaseonerunchecked.moc"
