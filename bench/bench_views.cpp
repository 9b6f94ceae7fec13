// How long the time-table views take on a fully placed school of 60 class-divisions (20 classes of 3),
// 120 teachers and a week of 6 days of 8 periods: filling each view's grid from the database, and writing
// it as a workbook. Prints one line per view: the best and the median of several runs, in milliseconds.

#include "BenchFigures.h"
#include "output/DesktopOpen.h"
#include "output/Export.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"
#include "views/rules/TimeTables.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kClasses = 20, kDivisions = 3, kTeachers = 120, kSubjects = 12, kDays = 6, kPeriods = 8;
constexpr int kRuns = 15;

// Every period of every class-division placed, each slot's teachers all different (the class-division
// i takes teacher i + 7s of slot s, counted round the 120 teachers).
int placeEveryPeriod(data::Database& db) {
    data::Transaction t(db);
    data::Statement insert(
        db, QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode,"
                           " SubjectCode, TeacherCode, Manual, Spare, CC, CT)"
                           " VALUES (?, ?, ?, ?, ?, ?, '1', '', '', '')"));
    int rows = 0;
    for (int c = 1; c <= kClasses; ++c)
        for (int d = 1; d <= kDivisions; ++d)
            for (int day = 1; day <= kDays; ++day)
                for (int p = 1; p <= kPeriods; ++p) {
                    const int i = (c - 1) * kDivisions + (d - 1);
                    const int slot = (day - 1) * kPeriods + (p - 1);
                    insert.bindAll(
                        {c, d, day, p, (i + slot) % kSubjects + 1, (i + 7 * slot) % kTeachers + 1});
                    insert.next();
                    insert.reset();
                    ++rows;
                }
    t.commit();
    return rows;
}

}   // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);   // the export measures text; no window is shown
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder(db)
        .week(kDays, kPeriods, kPeriods)
        .subjects(kSubjects)
        .teachers(kTeachers)
        .classes(kClasses, kDivisions)
        .build();
    const int placed = placeEveryPeriod(db);
    QTemporaryDir exports;
    output::setExportsFolder(exports.path());
    output::DesktopRecorder desktop;   // the workbooks are written, never opened

    using namespace views;
    const shell::Week week = shell::storedWeek(db);
    struct View {
        const char* name;
        std::function<FilledGrid()> fill;
    };
    const std::vector<View> all = {
        {"class", [&] { return classTimeTable(db, week, 10, 2); }},
        {"class-teacher", [&] { return classTeacherTimeTable(db, week, 10, 2); }},
        {"teacher", [&] { return teacherTimeTable(db, week, 60); }},
        {"all classes", [&] { return weekTimeTable(db, week, WeekView::AllClasses); }},
        {"all teachers by seniority",
         [&] { return weekTimeTable(db, week, WeekView::AllTeachers, TeacherOrder::SeniorityNo); }},
        {"all teachers by name",
         [&] { return weekTimeTable(db, week, WeekView::AllTeachers, TeacherOrder::TeacherName); }},
        {"free teachers", [&] { return weekTimeTable(db, week, WeekView::FreeTeachers); }},
        {"all classes, blank", [&] { return FilledGrid{blankWeekGrid(db, week, WeekView::AllClasses)}; }},
    };
    std::printf("%d class-divisions, %d teachers, %d x %d week, %d placed periods; %d runs each\n",
                kClasses * kDivisions, kTeachers, kDays, kPeriods, placed, kRuns);
    std::printf("%-28s %8s %8s   %8s %8s   %s\n", "view", "fill", "median", "export", "median", "grid");
    for (const View& v : all) {
        FilledGrid filled{shell::WeekGrid::list({})};
        const bench::Figures fill = bench::timed(kRuns, [&] { filled = v.fill(); });
        const bench::Figures save = bench::timed(kRuns, [&] {
            output::ExportFlexGridToExcel(filled.grid, {"School", "Address", "City"}, "BENCH", v.name);
        });
        std::printf("%-28s %8.2f %8.2f   %8.2f %8.2f   %d x %d, %d placed\n", v.name, fill.best, fill.median,
                    save.best, save.median, filled.grid.rowCount(), filled.grid.columnCount(), filled.placed);
    }
    return 0;
}
