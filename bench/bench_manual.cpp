// How long manual placement takes on a fully placed school of 60 class-divisions (20 classes of 3), 120
// teachers and a week of 6 days of 8 periods, with a combined subject group of three among its
// allotments:
//   - choosing an allotment: the lists' look-ups, both week grids and both counts read and drawn;
//   - removing the group of three from a cell and placing it back (the tests, the write, the redraw).
// Prints one line per step: the best and the median of several runs, in milliseconds.

#include "BenchFigures.h"
#include "placement/rules/ManualGrids.h"
#include "placement/rules/ManualPlacement.h"
#include "placement/rules/PlacementAids.h"
#include "shell/rules/SchoolWeek.h"
#include "shell/screens/WeekGridView.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"
#include "views/rules/TimeTables.h"

#include <QApplication>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kClasses = 20, kDivisions = 3, kTeachers = 120, kSubjects = 12, kDays = 6, kPeriods = 8;
constexpr int kRuns = 25;

struct Row {
    int teacher, classCode, division, subject, periods, cp;
};

// Turns the first three rows of equal periods in different class-divisions and teachers into combined
// subject group 1; gives the first of them.
Row makeGroupOfThree(data::Database& db) {
    std::vector<Row> rows;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                                  "NoOfSectionPeriods FROM WorkAllotmentEntry ORDER BY rowid")))
        rows.push_back({r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3), r.toInt(4), 0});
    std::vector<Row> group;
    for (const Row& r : rows) {
        bool fits = group.empty() || r.periods == group.front().periods;
        for (const Row& g : group)
            fits = fits && g.teacher != r.teacher && (g.classCode != r.classCode || g.division != r.division);
        if (fits)
            group.push_back(r);
        if (group.size() == 3)
            break;
    }
    for (const Row& g : group)
        db.execute(
            QStringLiteral("UPDATE WorkAllotmentEntry SET CP='CP', CPGroupNo=1 WHERE TeacherCode=? AND "
                           "ClassCode=? AND DivisionCode=? AND SubjectCode=?"),
            {g.teacher, g.classCode, g.division, g.subject});
    return group.front();
}

// Places every allotment's periods at the first slots where its class-division and teacher are free, the
// group of three first and together, in one transaction.
int placeEverything(data::Database& db) {
    std::vector<Row> rows;
    for (const data::Row& r : db.select(
             QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, NoOfSectionPeriods, "
                            "CPGroupNo FROM WorkAllotmentEntry ORDER BY CPGroupNo DESC, rowid")))
        rows.push_back({r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3), r.toInt(4), r.toInt(5)});
    QSet<qint64> busy;
    const auto key = [](int who, int kind, int slot) { return (qint64(who) << 20) | (kind << 10) | slot; };
    const auto classKey = [](const Row& r) { return r.classCode * 100 + r.division; };
    data::Transaction t(db);
    data::Statement insert(
        db, QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
                           "SubjectCode, TeacherCode, Manual, Spare, CC, CT) "
                           "VALUES (?, ?, ?, ?, ?, ?, '2', '', '', '')"));
    int placed = 0;
    const auto put = [&](const Row& r, int slot) {
        busy << key(r.teacher, 0, slot) << key(classKey(r), 1, slot);
        insert.bindAll(
            {r.classCode, r.division, slot / kPeriods + 1, slot % kPeriods + 1, r.subject, r.teacher});
        insert.next();
        insert.reset();
        ++placed;
    };
    std::vector<Row> group;
    for (const Row& r : rows)
        if (r.cp > 0)
            group.push_back(r);
    for (int n = 0, slot = 0; n < (group.empty() ? 0 : group.front().periods); ++slot) {
        bool free = true;
        for (const Row& g : group)
            free =
                free && !busy.contains(key(g.teacher, 0, slot)) && !busy.contains(key(classKey(g), 1, slot));
        if (free) {
            for (const Row& g : group)
                put(g, slot);
            ++n;
        }
    }
    for (const Row& r : rows) {
        if (r.cp > 0)
            continue;
        for (int n = 0, slot = 0; n < r.periods && slot < kDays * kPeriods; ++slot)
            if (!busy.contains(key(r.teacher, 0, slot)) && !busy.contains(key(classKey(r), 1, slot))) {
                put(r, slot);
                ++n;
            }
    }
    t.commit();
    return placed;
}

}   // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // the grids are drawn into widgets that are never shown
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder(db)
        .week(kDays, kPeriods, kPeriods)
        .subjects(kSubjects)
        .teachers(kTeachers)
        .classes(kClasses, kDivisions)
        .allotRandomly(0.95, 1)
        .build();
    const Row start = makeGroupOfThree(db);
    const int placed = placeEverything(db);
    const shell::Week week = shell::storedWeek(db);

    shell::WeekGridView classView, teacherView;
    placement::Chosen chosen;
    chosen.classCode = start.classCode;
    chosen.division = start.division;
    chosen.subject = start.subject;
    chosen.teacher = start.teacher;
    // What a subject choice reads and draws: the group numbers, the teacher, the allotted periods, the
    // group popups and both grids with the occupied count.
    const auto choose = [&] {
        placement::loadGroupNumbers(db, chosen.classCode, chosen.division, chosen.subject);
        placement::allotmentTeacher(db, chosen.classCode, chosen.division, chosen.subject);
        chosen.allotted =
            placement::allottedPeriods(db, chosen.teacher, chosen.classCode, chosen.division, chosen.subject)
                .value_or(0);
        for (combined::Kind kind : {combined::Kind::Subject, combined::Kind::Class, combined::Kind::Teacher})
            placement::groupPopupGrid(db, kind, kind == combined::Kind::Subject ? 1 : 0);
        const placement::GridChoice g{chosen.classCode, chosen.division, chosen.subject, chosen.teacher,
                                      true};
        classView.setGrid(placement::classWeekGrid(db, week, g));
        const placement::TeacherWeek tw = placement::teacherWeekGrid(db, week, g);
        teacherView.setGrid(tw.grid);
        chosen.occupied = tw.occupied;
    };
    const bench::Figures choosing = bench::timed(kRuns, choose);

    // The group's first period: remove it from its teacher cell (Yes to the question), then place it back.
    const data::Row first =
        db.select(QStringLiteral("SELECT DayCode, PeriodCode FROM VaviDizer WHERE TeacherCode=? "
                                 "AND ClassCode=? AND DivisionCode=? AND SubjectCode=? "
                                 "ORDER BY DayCode, PeriodCode LIMIT 1"),
                  {chosen.teacher, chosen.classCode, chosen.division, chosen.subject})
            .front();
    const int day = first.toInt(0), period = first.toInt(1);
    const shell::CellRef at = *classView.grid().slotCell(day, period);
    int refused = 0;
    const placement::Talk talk{[&](const QString&, bool) { ++refused; }, [](const QString&) { return true; }};
    const auto click = [&] {
        placement::Cell cell{day, period, false, teacherView.grid().text(at.row, at.column).trimmed(),
                             classView.grid().text(at.row, at.column).trimmed()};
        if (placement::teacherGridClick(db, week, chosen, cell, talk).redraw)
            choose();
    };
    // Each click alternates: removes the group, then places it back at the same cell.
    const auto rows = [&] { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer")).toInt(); };
    std::vector<double> removeMs, placeMs;
    for (int run = 0; run < kRuns; ++run) {
        for (int step = 0; step < 2; ++step) {
            const int before = rows();
            const auto start = std::chrono::steady_clock::now();
            click();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (rows() < before ? removeMs : placeMs).push_back(ms);
        }
    }
    const bench::Figures removing = bench::figuresOf(removeMs), placing = bench::figuresOf(placeMs);

    std::printf("school: %d class-divisions, %d teachers, %d x %d week; %d periods placed\n",
                kClasses * kDivisions, kTeachers, kDays, kPeriods, placed);
    std::printf("choose an allotment (both grids): best %.2f ms, median %.2f ms\n", choosing.best,
                choosing.median);
    std::printf(
        "remove a group of three (question, write, redraw): best %.2f ms, median %.2f ms (%zu runs)\n",
        removing.best, removing.median, removeMs.size());
    std::printf("place a group of three (tests, write, redraw): best %.2f ms, median %.2f ms (%zu runs)\n",
                placing.best, placing.median, placeMs.size());
    std::printf("refusals: %d\n", refused);
    return refused == 0 && !removeMs.empty() && !placeMs.empty() ? 0 : 1;
}
