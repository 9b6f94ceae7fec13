// The in-memory week of a generation run: on seeded random schools every slot question gets the answer
// the table itself gives, before and after the run writes rows through its prepared insert; and the
// rules' own edge cases.

#include "data/RuntimeTables.h"
#include "generation/rules/PlacedRowWriter.h"
#include "generation/rules/WeekModel.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <random>

using namespace generation;

// Each `_data` slot adds rows and columns that QtTest feeds, one row per run, to the slot of the
// same name. The slots without one run once.
class tst_WeekModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersAsTheTableDoes_data();
    void answersAsTheTableDoes();
    void dayLengthsAndCodes_data();
    void dayLengthsAndCodes();
    void perDayFlags_data();
    void perDayFlags();
    void freeTypeRule_data();
    void freeTypeRule();
    void perDayRule_data();
    void perDayRule();
    void writerNeedsTheRunsTransaction();
    void flushEndsAsDeleteAndInsert_data();
    void flushEndsAsDeleteAndInsert();
    void rollBackAsIfNothingHappened_data();
    void rollBackAsIfNothingHappened();
    void tooManyPeriodsAreRefused();
};

namespace {

// These sizes bound both the random school and every loop in compareEverySlot, so any row written
// outside them would never be checked.
constexpr int kTeachers = 12;
constexpr int kClasses = 4;
constexpr int kDivisions = 2;
constexpr int kSubjects = 6;

// A random school: its week, VaviDizer rows of every marker (double bookings included), free-period
// types (some teachers without one, some with two rows, some with a type no rule knows) and settings
// tables with "No" here and there.
struct RandomWeek {
    // Week is filled at the top of build before SchoolBuilder gets it, and the model is later
    // loaded with the same value, so both sides see one week shape.
    Week week;
    // Each (code, period) pair is added in step with the "No" written into a settings table, so
    // the model is handed exactly the facts the tables hold.
    NoPeriods noPeriods;
    // Maps a teacher code to the type on that teacher's first FreePeriodDetails row by rowid.
    // Teachers with no row are absent, and sqlFreeEnough treats them as never free enough.
    QHash<int, int> freeTypes;
    // Every random choice of a test, the school and the later rows alike, comes from this one
    // generator, so a seed replays the whole test.
    std::mt19937 rng;

    explicit RandomWeek(std::uint32_t seed) : rng(seed) {}
    // Both bounds are inclusive. Callers keep hi at least lo, since uniform_int_distribution gives
    // no defined result otherwise.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void build(data::Database& db) {
        week.workingDays = pick(5, 7);
        week.periodsPerDay = pick(5, 9);
        // Half the time the last day is full; otherwise it is cut to between 2 and one short of a
        // full day, e.g. 2..6 when periodsPerDay is 7. periodsPerDay is at least 5, so hi is at
        // least 4.
        week.periodsOnLastDay = pick(0, 1) ? week.periodsPerDay : pick(2, week.periodsPerDay - 1);
        // Zero gives a day with no morning and periodsPerDay a day with no afternoon, the two ends
        // of the rule that splits a day in halves.
        week.morningPeriods = pick(0, week.periodsPerDay);
        // With the first day code 1 the day codes are 1..workingDays, which is what the loops over
        // d in compareEverySlot count through.
        week.firstDayCode = 1;
        testing::SchoolBuilder(db)
            .week(week.workingDays, week.periodsPerDay, week.periodsOnLastDay, week.morningPeriods)
            .subjects(kSubjects)
            .teachers(kTeachers)
            .classes(kClasses, kDivisions)
            .build();

        // The random rows and both settings tables are committed together at the end of build,
        // before any model is loaded.
        data::Transaction tx(db);
        const int rows = pick(40, 160);
        for (int i = 0; i < rows; ++i) {
            // The day is picked first because the period range depends on it: the last day may be
            // shorter than the others.
            const int day = pick(1, week.workingDays);
            // Nothing checks whether a slot is taken, so two rows can land on one class or teacher
            // slot, and rows of any marker are mixed.
            static const char* markers[] = {"M", "1", "2"};
            db.execute(QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                                      "SubjectCode, TeacherCode, Manual, Spare, CC, CT) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, '', '', '')"),
                       {pick(1, kClasses), pick(1, kDivisions), day, pick(1, week.periodsOnDay(day)),
                        pick(1, 3), pick(1, kTeachers), QString::fromLatin1(markers[pick(0, 2)])});
        }
        for (int t = 1; t <= kTeachers; ++t) {
            // Each teacher gets 0, 1 or 2 rows with a type from 1 to 4. Type 4 falls to the
            // default case of sqlFreeEnough and is never free enough.
            for (int n = pick(0, 2); n > 0; --n)
                db.execute(
                    QStringLiteral("INSERT INTO FreePeriodDetails (TeacherCode, FreeType) VALUES (?, ?)"),
                    {t, pick(1, 4)});
        }
        // The free types as the settings service hands them on: each teacher's first row.
        for (const data::Row& r :
             db.select(QStringLiteral("SELECT TeacherCode, FreeType FROM FreePeriodDetails "
                                      "ORDER BY rowid")))
            if (!freeTypes.contains(r.toInt(0)))
                freeTypes.insert(r.toInt(0), r.toInt(1));

        // There is one settings column per period of a full day, named P1, P2 and so on, so a
        // shorter last day still has a column for each of its periods.
        QStringList names;
        for (int p = 1; p <= week.periodsPerDay; ++p)
            names << QStringLiteral("P%1").arg(p);
        data::createTeacherSettingsTable(db, names);
        data::createSubjectSettingsTable(db, names);
        // Only odd teacher and subject codes get a settings row, so even codes have no row to hold
        // a "No". The teacher key is written as text and the subject key as a number, and
        // compareEverySlot queries each the same way.
        for (int t = 1; t <= kTeachers; t += 2)
            addSettingsRow(db, QStringLiteral("AGP1TeacherDetails"), QStringLiteral("TeacherCode"),
                           QString::number(t), names, noPeriods.teacherPeriods, t);
        for (int s = 1; s <= kSubjects; s += 2)
            addSettingsRow(db, QStringLiteral("AGP1SubjectDetails"), QStringLiteral("SubjectCode"), s, names,
                           noPeriods.subjectPeriods, s);
        tx.commit();
    }

    // Builds one INSERT with the key column followed by every period column and a placeholder for
    // each value. About one value in four is "No" (pick(0, 3) == 0), and each "No" is recorded in
    // noSet under the 1-based position of its column.
    void addSettingsRow(data::Database& db, const QString& table, const QString& keyColumn,
                        const QVariant& key, const QStringList& names, QSet<QPair<int, int>>& noSet,
                        int code) {
        QString columns = keyColumn, marks = QStringLiteral("?");
        data::Params values{key};
        for (int p = 1; p <= names.size(); ++p) {
            const QString value = pick(0, 3) == 0 ? QStringLiteral("No") : QStringLiteral("Yes");
            // Period names go into the SQL as quoted identifiers. Only the values are bound as
            // parameters.
            columns += ',' + data::quotedIdentifier(names[p - 1]);
            marks += QStringLiteral(",?");
            values.push_back(value);
            if (value == QLatin1String("No"))
                noSet.insert({code, p});
        }
        db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks), values);
    }
};

// Takes the first column of the first row as an int. Callers only use it where a row exists:
// either a COUNT, or a first period after a nonzero count.
int sqlInt(data::Database& db, const QString& sql, const data::Params& params) {
    return db.scalar(sql, params).toInt();
}

// The slot questions answered by queries on the tables, one by one, as the placement rules put them.
bool sqlClassSlotFree(data::Database& db, int c, int v, int d, int p) {
    // The slot is busy when any row holds that class, division, day and period, whatever its
    // marker. A double booking is still a single busy slot.
    return !db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE ClassCode = ? AND DivisionCode = ? AND "
                                     "DayCode = ? AND PeriodCode = ?"),
                      {c, v, d, p});
}

// A teacher's slot is busy if any class has the teacher there, so rows from every class-division
// are counted.
bool sqlTeacherSlotFree(data::Database& db, int t, int d, int p) {
    return !db.exists(
        QStringLiteral("SELECT 1 FROM VaviDizer WHERE TeacherCode = ? AND DayCode = ? AND PeriodCode = ?"),
        {t, d, p});
}

// Every matching row is counted, so the same subject and teacher booked twice in one slot counts
// as 2.
int sqlCount(data::Database& db, int c, int v, int s, int t, int d) {
    return sqlInt(
        db,
        QStringLiteral("SELECT COUNT(*) FROM VaviDizer WHERE ClassCode = ? AND DivisionCode = ? AND "
                       "SubjectCode = ? AND TeacherCode = ? AND DayCode = ?"),
        {c, v, s, t, d});
}

// Returns the period of the earliest inserted row by rowid, not the smallest period. The model has
// to keep its rows in that same order to agree.
int sqlFirstPeriod(data::Database& db, int c, int v, int s, int t, int d) {
    return sqlInt(
        db,
        QStringLiteral("SELECT PeriodCode FROM VaviDizer WHERE ClassCode = ? AND DivisionCode = ? AND "
                       "SubjectCode = ? AND TeacherCode = ? AND DayCode = ? ORDER BY rowid LIMIT 1"),
        {c, v, s, t, d});
}

bool sqlFreeEnough(data::Database& db, int morning, int t, int d, int L, int p) {
    // The type comes from the teacher's first row by rowid, the same choice build makes for
    // freeTypes.
    const QVariant type = db.scalar(
        QStringLiteral("SELECT FreeType FROM FreePeriodDetails WHERE TeacherCode = ? ORDER BY rowid LIMIT 1"),
        {t});
    if (type.isNull())
        return false;
    // By default the window is the whole day of L periods, and at least two of its slots must be
    // free.
    int first = 1, last = L, least = 2;
    switch (type.toInt()) {
    case 1:
        break;
    // Type 2 narrows the window to the half of the day holding p. With morning 4 and L 8, p 3
    // looks at 1..4 and p 8 at 5..8. With morning 0 no p is in the morning, so the window becomes
    // 1..L.
    case 2:
        if (p <= morning)
            last = morning;
        else
            first = morning + 1;
        break;
    case 3:
        // Type 3 asks for one free slot. Since p is in the window, a free candidate slot alone is
        // enough.
        least = 1;
        break;
    default:
        return false;
    }
    int free = 0;
    // The candidate period counts as free too. In the case "type 1, only the candidate", periods
    // 1-6 and 8 are busy, giving 1 free slot, which is below 2.
    for (int i = first; i <= last; ++i)
        free += sqlTeacherSlotFree(db, t, d, i) ? 1 : 0;
    return free >= least;
}

bool sqlSettingFree(data::Database& db, const QString& table, const QString& keyColumn, int p,
                    const QVariant& key) {
    // A period with no PeriodDuration row, such as periodsPerDay + 1, has no name and gives false.
    const QVariant name =
        db.scalar(QStringLiteral("SELECT PeriodName FROM PeriodDuration WHERE PeriodCode = ?"), {p});
    if (name.isNull())
        return false;
    // True exactly when a row for the key holds "No" in the column named after period p. The
    // model's isTeacherSettingFree and isSubjectSettingFree must give this same answer.
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = 'No' AND %3 = ?")
                         .arg(table, data::quotedIdentifier(name.toString()), keyColumn),
                     {key});
}

bool sqlPerDayAllows(data::Database& db, int morning, int c, int v, int s, int t, int d, int p,
                     PerDayFlags f) {
    // k counts only this class, division, subject and teacher on day d.
    const int k = sqlCount(db, c, v, s, t, d);
    if (k == 0)
        return true;
    // With two or more rows placed, twoPerDay alone decides and the halves of the day are not
    // looked at. For example, rows at 2 and 6 still allow 3.
    if (k >= 2)
        return f.twoPerDay;
    // With exactly one row, a second needs at least one flag.
    if (!f.onePerDay && !f.twoPerDay)
        return false;
    const int q = sqlFirstPeriod(db, c, v, s, t, d);
    // The second must fall in the other half from the first. With morning 4 and the first at 2,
    // candidate 5 is allowed but 3 is not. With morning 0 both are always in the afternoon, so it
    // is refused.
    return !((q <= morning && p <= morning) || (q > morning && p > morning));
}

// Every slot question of the week (and a day and period beyond it), the model against the tables.
// rowidOrderKept: the table lists the rows in the order the model took them. After a flush it need not
// (a row taking over another's keeps that one's rowid); the first period of a subject's day then counts
// only where it is the day's one period, the only case in which the per-day rule reads it.
void compareEverySlot(data::Database& db, const WeekModel& model, const Week& week,
                      bool rowidOrderKept = true) {
    // The period after a full day and every day code up to 7 are asked too, whatever workingDays
    // is, so slots outside the week must also agree.
    const int lastPeriod = week.periodsPerDay + 1;
    for (int d = 1; d <= 7; ++d) {
        for (int p = 1; p <= lastPeriod; ++p) {
            for (int c = 1; c <= kClasses; ++c)
                for (int v = 1; v <= kDivisions; ++v)
                    QVERIFY2(model.isClassSlotFree(c, v, d, p) == sqlClassSlotFree(db, c, v, d, p),
                             qPrintable(
                                 QStringLiteral("class %1/%2 day %3 period %4").arg(c).arg(v).arg(d).arg(p)));
            for (int t = 1; t <= kTeachers; ++t)
                QVERIFY(model.isTeacherSlotFree(t, d, p) == sqlTeacherSlotFree(db, t, d, p));
        }
    }
    for (int t = 1; t <= kTeachers; ++t)
        for (int d = 1; d <= week.workingDays; ++d)
            for (int L : {week.periodsOnDay(d), week.periodsOnLastDay})
                for (int p = 1; p <= L; ++p)
                    QVERIFY2(
                        model.isTeacherFreeEnough(t, d, L, p) ==
                            sqlFreeEnough(db, week.morningPeriods, t, d, L, p),
                        qPrintable(
                            QStringLiteral("teacher %1 day %2 L %3 period %4").arg(t).arg(d).arg(L).arg(p)));
    for (int p = 1; p <= lastPeriod; ++p) {
        for (int t = 1; t <= kTeachers; ++t)
            QVERIFY(model.isTeacherSettingFree(p, t) ==
                    sqlSettingFree(db, QStringLiteral("AGP1TeacherDetails"), QStringLiteral("TeacherCode"), p,
                                   QString::number(t)));
        for (int s = 1; s <= kSubjects; ++s)
            QVERIFY(model.isSubjectSettingFree(p, s) == sqlSettingFree(db,
                                                                       QStringLiteral("AGP1SubjectDetails"),
                                                                       QStringLiteral("SubjectCode"), p, s));
    }
    // Three flag sets are used: no flags, one a day only, and both.
    const PerDayFlags flagSets[] = {{false, false}, {true, false}, {true, true}};
    for (int c = 1; c <= kClasses; ++c)
        for (int v = 1; v <= kDivisions; ++v)
            for (int s = 1; s <= 3; ++s)
                for (int t = 1; t <= kTeachers; ++t)
                    for (int d = 1; d <= week.workingDays; ++d) {
                        // The count is checked before it is used as the branch condition below, so
                        // the branches rest on a value already shown to match the table.
                        QCOMPARE(model.countSubjectPeriodsOnDay(c, v, s, t, d), sqlCount(db, c, v, s, t, d));
                        if (model.countSubjectPeriodsOnDay(c, v, s, t, d) == 0) {
                            QVERIFY(model.strictPerDayRuleAllows(c, v, s, t, d));
                            continue;
                        }
                        // The strict rule refuses as soon as one period of the subject is on that
                        // day.
                        QVERIFY(!model.strictPerDayRuleAllows(c, v, s, t, d));
                        if (rowidOrderKept || model.countSubjectPeriodsOnDay(c, v, s, t, d) == 1)
                            QCOMPARE(model.firstSubjectPeriodOnDay(c, v, s, t, d),
                                     sqlFirstPeriod(db, c, v, s, t, d));
                        for (const PerDayFlags& f : flagSets)
                            for (int p = 1; p <= week.periodsOnDay(d); ++p)
                                QVERIFY(model.perDayRuleAllows(c, v, s, t, d, p, f) ==
                                        sqlPerDayAllows(db, week.morningPeriods, c, v, s, t, d, p, f));
                    }
}

}   // namespace

void tst_WeekModel::answersAsTheTableDoes_data() {
    QTest::addColumn<int>("seed");
    // Seeds 1 to 5 become five rows of the data table, each building a different school.
    for (int seed : {1, 2, 3, 4, 5})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void tst_WeekModel::answersAsTheTableDoes() {
    QFETCH(int, seed);
    testing::TestDatabase t;
    // Each test multiplies the seed by a different constant, so seed 1 builds a different school
    // in each test.
    RandomWeek fixture(std::uint32_t(seed) * 7919u);
    fixture.build(t.db());

    WeekModel model = WeekModel::load(t.db(), fixture.week, fixture.noPeriods, fixture.freeTypes);
    // placedCount has to match the raw row count, double bookings and every marker included.
    QCOMPARE(model.placedCount(), sqlInt(t.db(), QStringLiteral("SELECT COUNT(*) FROM VaviDizer"), {}));
    compareEverySlot(t.db(), model, fixture.week);
    // QVERIFY inside compareEverySlot returns only from that helper, so the test itself must stop
    // here after a failure.
    if (QTest::currentTestFailed())
        return;

    // A run writes rows inside its transaction and tells the model; reads on the connection see them.
    const int before = model.placedCount();
    // The writer has to be created inside an open transaction. writerNeedsTheRunsTransaction shows
    // that without one the constructor throws DbError.
    data::Transaction run(t.db());
    PlacedRowWriter writer(t.db(), QStringLiteral("1"));
    for (int i = 0; i < 60; ++i) {
        const int day = fixture.pick(1, fixture.week.workingDays);
        const PlacedRow row{fixture.pick(1, kClasses),
                            fixture.pick(1, kDivisions),
                            day,
                            fixture.pick(1, fixture.week.periodsOnDay(day)),
                            fixture.pick(1, 3),
                            fixture.pick(1, kTeachers),
                            QStringLiteral("Y"),
                            QString()};
        // In the default mode write puts the row in the table at once and returns the number of
        // rows this writer has written so far: 1 for the first.
        QCOMPARE(writer.write(row), i + 1);
        // The model is told after each write, so the comparison at the next check sees the same
        // rows the uncommitted table holds on this connection.
        model.place(row);
    }
    compareEverySlot(t.db(), model, fixture.week);
    QCOMPARE(model.placedCount(), sqlInt(t.db(), QStringLiteral("SELECT COUNT(*) FROM VaviDizer"), {}));
    // The 60 new rows have rowids above the earlier count. Each must carry the writer's marker "1"
    // as Manual, an empty Spare, the row's "Y" as CC, and an empty CT where the row had a null
    // QString.
    QCOMPARE(sqlInt(t.db(),
                    QStringLiteral("SELECT COUNT(*) FROM VaviDizer WHERE rowid > ? AND Manual = '1' AND "
                                   "Spare = '' AND CC = 'Y' AND CT = ''"),
                    {before}),
             60);
    run.commit();
}

namespace {

const QString kRowColumns = QStringLiteral(
    "ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, TeacherCode, Manual, Spare, CC, CT");

QString rowText(const data::Row& r) {
    QStringList values;
    for (int i = 0; i < r.size(); ++i)
        values << (r.isNull(i) ? QStringLiteral("null") : r.toText(i));
    return values.join('/');
}

QString rowText(const PlacedRow& r, const QString& marker) {
    // This follows the same layout with the marker as Manual and an empty Spare (the "//"), so it
    // matches a stored row only when that row could have been written by the writer.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7//%8/%9")
        .arg(r.classCode)
        .arg(r.divisionCode)
        .arg(r.dayCode)
        .arg(r.periodCode)
        .arg(r.subjectCode)
        .arg(r.teacherCode)
        .arg(marker, r.cc, r.ct);
}

// Every row of VaviDizer as text, sorted: the time table whatever order its rows stand in; or in rowid
// order, with the rowid.
QStringList tableRows(data::Database& db, bool byRowid = false) {
    QStringList rows;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT %1%2 FROM VaviDizer ORDER BY rowid")
                       .arg(byRowid ? QStringLiteral("rowid, ") : QString(), kRowColumns)))
        rows << rowText(r);
    // Sorting makes the list depend only on the rows present, not on the order of their rowids.
    if (!byRowid)
        rows.sort();
    return rows;
}

}   // namespace

void tst_WeekModel::flushEndsAsDeleteAndInsert_data() {
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("sameRowsBack");   // every class-division gets back exactly the rows it lost
    for (int seed : {1, 2, 3, 4})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false;
    QTest::newRow("the same rows back") << 5 << true;
}

// A run that takes a class-division's rows away and places others writes only the difference at the
// end; the table must hold what deleting every row that left and inserting every row that came gives,
// and the model must still answer as the table does.
void tst_WeekModel::flushEndsAsDeleteAndInsert() {
    QFETCH(int, seed);
    QFETCH(bool, sameRowsBack);
    testing::TestDatabase t;
    data::Database& db = t.db();
    RandomWeek fixture(std::uint32_t(seed) * 104729u);
    fixture.build(db);
    // Rows of the marker with texts the generation never writes: they may be taken over, never kept.
    db.execute(QStringLiteral("UPDATE VaviDizer SET CC = NULL WHERE Manual = '2' AND rowid % 5 = 0"));
    db.execute(QStringLiteral("UPDATE VaviDizer SET Spare = 'x' WHERE Manual = '2' AND rowid % 7 = 0"));
    const QString marker = QStringLiteral("2");
    // This snapshot keeps rowids, so the same-rows case can show that untouched rows kept theirs.
    const QStringList before = tableRows(db, true);

    WeekModel model = WeekModel::load(db, fixture.week, fixture.noPeriods, fixture.freeTypes);
    data::Transaction run(db);
    // In AtFlush mode the leaving rows still stand in the table until flush, which is why forget
    // can look them up by rowid while the run goes on.
    PlacedRowWriter writer(db, marker, PlacedRowWriter::Mode::AtFlush);
    QStringList expected = tableRows(db);
    std::vector<LeavingRow> leaving;
    // Drops the class-division's marker-2 rows from the model. A row placed in this run comes back
    // with rowid 0 and is struck from expected by its placed text. A stored row is read back and
    // struck by its stored text.
    const auto forget = [&](int c, int v, std::vector<LeavingRow>& forgotten) {
        model.removeRows(c, v, marker, &forgotten);
        for (const LeavingRow& l : forgotten) {
            if (l.rowid == 0) {
                QVERIFY(expected.removeOne(rowText(l.row, marker)));
                continue;
            }
            const data::Rows stored = db.select(
                QStringLiteral("SELECT %1 FROM VaviDizer WHERE rowid = ?").arg(kRowColumns), {l.rowid});
            QCOMPARE(stored.size(), size_t(1));
            // asWritten must be true exactly when the stored Spare is empty but not null and CC
            // and CT are not null, that is, when the stored row has the shape the writer writes.
            QCOMPARE(l.asWritten, stored[0].toText(7).isEmpty() && !stored[0].isNull(7) &&
                                      !stored[0].isNull(8) && !stored[0].isNull(9));
            QVERIFY(expected.removeOne(rowText(stored[0])));
        }
        // Every forgotten row, from all class-divisions, is gathered for the single flush at the
        // end.
        leaving.insert(leaving.end(), forgotten.begin(), forgotten.end());
    };
    // Writer, model and expected are kept in step for every placed row.
    const auto place = [&](const PlacedRow& row) {
        writer.write(row);
        model.place(row, marker);
        expected << rowText(row, marker);
    };
    for (int c = 1; c <= kClasses; ++c) {
        // One division per class is picked at random, so the other division keeps its rows.
        const int v = fixture.pick(1, kDivisions);
        std::vector<LeavingRow> forgotten;
        forget(c, v, forgotten);
        if (QTest::currentTestFailed())
            return;
        if (sameRowsBack) {
            // The forgotten rows are placed again with their stored content, so a row that was
            // asWritten returns unchanged.
            for (const LeavingRow& l : forgotten)
                place(l.row);
            continue;
        }
        // Zero to twelve new rows are placed, with CC either "Y" or a null QString.
        for (int n = fixture.pick(0, 12); n > 0; --n) {
            const int day = fixture.pick(1, fixture.week.workingDays);
            place({c, v, day, fixture.pick(1, fixture.week.periodsOnDay(day)), fixture.pick(1, 3),
                   fixture.pick(1, kTeachers), fixture.pick(0, 1) ? QStringLiteral("Y") : QString(),
                   QString()});
        }
    }
    if (!sameRowsBack) {
        // Rows placed and taken away again before the flush never reach the table.
        place({1, 1, 1, 1, 1, 1, QString(), QString()});
        std::vector<LeavingRow> forgotten;
        // The row placed at 425 is forgotten with rowid 0, so forget takes it back out of
        // expected.
        forget(1, 1, forgotten);
    }
    writer.flush(leaving);
    expected.sort();
    // The table as a whole must equal what deleting every leaving row and inserting every placed
    // row gives.
    QCOMPARE(tableRows(db), expected);
    compareEverySlot(db, model, fixture.week, false);
    if (sameRowsBack) {
        // The rows that came back equal to the ones that left were never touched.
        const QStringList now = tableRows(db, true);
        for (const LeavingRow& l : leaving)
            if (l.asWritten) {
                // The slash keeps rowid 1 from matching rows 12 or 105.
                const QString rowid = QString::number(l.rowid) + '/';
                const auto stands = [&rowid](const QString& r) { return r.startsWith(rowid); };
                // Exactly one row has the rowid, and its text, rowid included, is the one it had
                // before the run.
                QCOMPARE(std::count_if(now.begin(), now.end(), stands), 1);
                QCOMPARE(*std::find_if(now.begin(), now.end(), stands),
                         *std::find_if(before.begin(), before.end(), stands));
            }
    }
    run.commit();
}

void tst_WeekModel::rollBackAsIfNothingHappened_data() {
    QTest::addColumn<int>("seed");
    for (int seed : {1, 2, 3, 4})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// A step that forgets rows (whole class-divisions' and single ones), places rows and forgets some of
// those again, then goes back to where it began: the model answers every question as the table, which
// the step never touched, does; and placing on from there keeps it doing so.
void tst_WeekModel::rollBackAsIfNothingHappened() {
    QFETCH(int, seed);
    testing::TestDatabase t;
    data::Database& db = t.db();
    RandomWeek fixture(std::uint32_t(seed) * 15485863u);
    fixture.build(db);
    WeekModel model = WeekModel::load(db, fixture.week, fixture.noPeriods, fixture.freeTypes);
    data::Transaction run(db);
    // This writer uses the default mode, so its rows reach the table at once under the run's
    // transaction.
    PlacedRowWriter writer(db, QStringLiteral("2"));
    const auto randomRow = [&](int classCode, int division) {
        const int day = fixture.pick(1, fixture.week.workingDays);
        return PlacedRow{classCode,
                         division,
                         day,
                         fixture.pick(1, fixture.week.periodsOnDay(day)),
                         fixture.pick(1, 3),
                         fixture.pick(1, kTeachers),
                         QString(),
                         QString()};
    };
    const auto placeWritten = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const PlacedRow row = randomRow(fixture.pick(1, kClasses), fixture.pick(1, kDivisions));
            writer.write(row);
            model.place(row, QStringLiteral("2"));
        }
    };
    placeWritten(20);
    // The per class-division counts are taken after the first 20 rows, which is the state the
    // rollback must bring back.
    const data::Rows counts =
        db.select(QStringLiteral("SELECT ClassCode, DivisionCode, COUNT(*) FROM VaviDizer GROUP BY 1, 2"));

    // Everything after the checkpoint changes only the model, so the table stays the reference for
    // the state to return to.
    const WeekModel::Checkpoint point = model.checkpoint();
    for (int step = 0; step < 3; ++step) {
        const int c = fixture.pick(1, kClasses), v = fixture.pick(1, kDivisions);
        // Step 1 removes marker "1" rows and the other steps marker "2", so removal covers both
        // loaded rows and rows this run placed.
        model.removeRows(c, v, step == 1 ? QStringLiteral("1") : QStringLiteral("2"));
        for (int i = 0; i < 8; ++i)
            model.place(randomRow(c, v), QStringLiteral("2"));
        // The newest row in the table is removed from the model by its full key, which is a
        // single-row removal rather than a whole class-division.
        const data::Rows one = db.select(QStringLiteral("SELECT ClassCode, DivisionCode, TeacherCode, "
                                                        "SubjectCode, DayCode, PeriodCode, Manual FROM "
                                                        "VaviDizer ORDER BY rowid DESC LIMIT 1"));
        model.removeRowsAt(one[0].toInt(0), one[0].toInt(1), one[0].toInt(2), one[0].toInt(3),
                           one[0].toInt(4), one[0].toInt(5), one[0].toText(6));
    }
    // One more whole class-division removal comes after the loop, and it must be undone as well.
    model.removeRows(1, 1, QStringLiteral("2"));
    model.rollBack(point);
    QCOMPARE(model.placedCount(), sqlInt(db, QStringLiteral("SELECT COUNT(*) FROM VaviDizer"), {}));
    for (const data::Row& r : counts)
        QCOMPARE(model.placedCount(r.toInt(0), r.toInt(1)), r.toInt(2));
    compareEverySlot(db, model, fixture.week);
    if (QTest::currentTestFailed())
        return;
    // Placing on after the rollback writes to the table again, so the model's state after the
    // rollback must accept new rows and keep agreeing.
    placeWritten(20);
    compareEverySlot(db, model, fixture.week);
    run.commit();
}

void tst_WeekModel::dayLengthsAndCodes_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("lastDayPeriods");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("7 days, short last")
        << 7 << 1 << 5 << QList<int>{1, 2, 3, 4, 5, 6, 7} << QList<int>{8, 8, 8, 8, 8, 8, 5};
    QTest::newRow("6 days, full last")
        << 6 << 1 << 8 << QList<int>{1, 2, 3, 4, 5, 6} << QList<int>{8, 8, 8, 8, 8, 8};
    // Codes start at firstDay and wrap after 7 to 1. The last day's code here is 1, and it gets
    // the short length 4.
    QTest::newRow("starting on day 6") << 3 << 6 << 4 << QList<int>{6, 7, 1} << QList<int>{8, 8, 4};
}

void tst_WeekModel::dayLengthsAndCodes() {
    QFETCH(int, days);
    QFETCH(int, firstDay);
    QFETCH(int, lastDayPeriods);
    QFETCH(QList<int>, codes);
    QFETCH(QList<int>, lengths);
    // Eight periods a day and a morning of 4. Only the number of days, the first code and the last
    // day's length vary between rows.
    const Week week{days, 8, lastDayPeriods, firstDay, {}, 4};
    for (int i = 0; i < days; ++i) {
        QCOMPARE(week.dayCode(i), codes[i]);
        // periodsOnDay takes a day code, not the position in the week. In the third row, code 1 is
        // the last day.
        QCOMPARE(week.periodsOnDay(codes[i]), lengths[i]);
    }
}

void tst_WeekModel::perDayFlags_data() {
    QTest::addColumn<int>("lastDayPeriods");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("one");
    QTest::addColumn<bool>("two");
    // In a six-day week, 5 periods give neither flag. From 6 up one a day is set, and 12 adds two
    // a day. With a last day of 4 periods, 11 already gives two a day.
    QTest::newRow("fewer than the days") << 8 << 5 << false << false;
    QTest::newRow("one a day") << 8 << 6 << true << false;
    QTest::newRow("just short of two a day") << 8 << 11 << true << false;
    QTest::newRow("two a day") << 8 << 12 << true << true;
    QTest::newRow("two a day, short last day") << 4 << 11 << true << true;
}

void tst_WeekModel::perDayFlags() {
    QFETCH(int, lastDayPeriods);
    QFETCH(int, n);
    QFETCH(bool, one);
    QFETCH(bool, two);
    const PerDayFlags f = PerDayFlags::forPeriods(n, Week{6, 8, lastDayPeriods, 1, {}, 4});
    QCOMPARE(f.onePerDay, one);
    QCOMPARE(f.twoPerDay, two);
}

namespace {
// Teacher 1 busy on day 1 in the given periods (each in a class-division of its own).
WeekModel teacherBusyIn(testing::TestDatabase& t, const QList<int>& periods, int freeType, int morning) {
    // Eight classes with one division each let the single teacher be busy in up to eight periods
    // of day 1 without two rows sharing a class slot.
    testing::SchoolBuilder(t.db()).week(6, 8, 8, morning).subjects(1).teachers(1).classes(8, 1).build();
    int c = 0;
    for (int p : periods)
        t.db().execute(QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                                      "SubjectCode, TeacherCode, Manual) VALUES (?, 1, 1, ?, 1, 1, 'M')"),
                       {++c, p});
    QHash<int, int> types;
    // A freeType of 0 leaves the teacher out of the map, the "no free type" case.
    if (freeType > 0)
        types.insert(1, freeType);
    return WeekModel::load(t.db(), Week{6, 8, 8, 1, {}, morning}, {}, types);
}
}   // namespace

void tst_WeekModel::freeTypeRule_data() {
    QTest::addColumn<int>("freeType");
    QTest::addColumn<int>("morning");
    QTest::addColumn<QList<int>>("busy");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("freeEnough");
    QTest::newRow("type 1, two free") << 1 << 4 << QList<int>{1, 2, 3, 4, 5, 6} << 7 << true;
    QTest::newRow("type 1, only the candidate") << 1 << 4 << QList<int>{1, 2, 3, 4, 5, 6, 8} << 7 << false;
    QTest::newRow("type 2, morning with 3 and 4 free") << 2 << 4 << QList<int>{1, 2} << 3 << true;
    QTest::newRow("type 2, morning with only 3 free") << 2 << 4 << QList<int>{1, 2, 4} << 3 << false;
    // With morning 4 and candidate 8, only 5..8 count. Periods 5, 6 and 7 are busy, so a fully
    // free morning does not help.
    QTest::newRow("type 2, afternoon counted alone") << 2 << 4 << QList<int>{5, 6, 7} << 8 << false;
    QTest::newRow("type 3, the candidate suffices") << 3 << 4 << QList<int>{1, 2, 3, 4, 5, 6, 8} << 7 << true;
    QTest::newRow("no free type") << 0 << 4 << QList<int>{} << 1 << false;
    QTest::newRow("unknown free type") << 4 << 4 << QList<int>{} << 1 << false;
}

void tst_WeekModel::freeTypeRule() {
    QFETCH(int, freeType);
    QFETCH(int, morning);
    QFETCH(QList<int>, busy);
    QFETCH(int, period);
    QFETCH(bool, freeEnough);
    testing::TestDatabase t;
    const WeekModel model = teacherBusyIn(t, busy, freeType, morning);
    // L is 8, the full length of day 1 in this week.
    QCOMPARE(model.isTeacherFreeEnough(1, 1, 8, period), freeEnough);
}

void tst_WeekModel::perDayRule_data() {
    QTest::addColumn<int>("morning");
    QTest::addColumn<QList<int>>("placed");
    QTest::addColumn<int>("candidate");
    QTest::addColumn<bool>("onePerDay");
    QTest::addColumn<bool>("twoPerDay");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("none yet") << 4 << QList<int>{} << 3 << false << false << true;
    QTest::newRow("second without the flags") << 4 << QList<int>{2} << 6 << false << false << false;
    QTest::newRow("second in the same morning") << 4 << QList<int>{2} << 3 << true << false << false;
    QTest::newRow("second in the afternoon") << 4 << QList<int>{2} << 5 << true << false << true;
    QTest::newRow("second in the same afternoon") << 4 << QList<int>{6} << 7 << true << false << false;
    QTest::newRow("second in the morning") << 4 << QList<int>{6} << 1 << true << false << true;
    QTest::newRow("no morning: every period one session") << 0 << QList<int>{6} << 1 << true << true << false;
    QTest::newRow("third without two a day") << 4 << QList<int>{2, 6} << 7 << true << false << false;
    QTest::newRow("third with two a day") << 4 << QList<int>{2, 6} << 3 << true << true << true;
}

void tst_WeekModel::perDayRule() {
    QFETCH(int, morning);
    QFETCH(QList<int>, placed);
    QFETCH(int, candidate);
    QFETCH(bool, onePerDay);
    QFETCH(bool, twoPerDay);
    QFETCH(bool, allowed);
    testing::TestDatabase t;
    testing::SchoolBuilder(t.db()).week(6, 8, 8, morning).subjects(1).teachers(1).classes(1, 1).build();
    // The model starts from an empty table, and rows are placed only in the model, all on day 2.
    WeekModel model = WeekModel::load(t.db(), Week{6, 8, 8, 1, {}, morning}, {}, {});
    for (int p : placed)
        model.place(PlacedRow{1, 1, 2, p, 1, 1, {}, {}});
    QCOMPARE(model.perDayRuleAllows(1, 1, 1, 1, 2, candidate, PerDayFlags{onePerDay, twoPerDay}), allowed);
    // The strict rule must allow only while nothing is placed for this subject and teacher that
    // day.
    QCOMPARE(model.strictPerDayRuleAllows(1, 1, 1, 1, 2), placed.isEmpty());
    // Another day, teacher or subject is not counted.
    QVERIFY(model.perDayRuleAllows(1, 1, 1, 1, 3, candidate, PerDayFlags{}));
    QVERIFY(model.perDayRuleAllows(1, 1, 1, 2, 2, candidate, PerDayFlags{}));
}

void tst_WeekModel::writerNeedsTheRunsTransaction() {
    testing::TestDatabase t;
    // No transaction is open on the connection, and the constructor is expected to throw DbError.
    QVERIFY_THROWS_EXCEPTION(data::DbError, PlacedRowWriter(t.db(), QStringLiteral("1")));
}

void tst_WeekModel::tooManyPeriodsAreRefused() {
    testing::TestDatabase t;
    // A week of 64 periods a day is refused at load with DbError before any row is read.
    QVERIFY_THROWS_EXCEPTION(data::DbError, WeekModel::load(t.db(), Week{6, 64, 64, 1, {}, 0}, {}, {}));
}

// QTEST_GUILESS_MAIN builds a main that runs every private slot without a GUI application object.
QTEST_GUILESS_MAIN(tst_WeekModel)
#include "tst_weekmodel.moc"
