// How long the time-table views take on a fully placed school of 60 class-divisions (20 classes of 3),
// 120 teachers and a week of 6 days of 8 periods: filling each view's grid from the database, and writing
// it as a workbook. Prints one line per view: the best and the median of several runs, in milliseconds.

#include "BenchFigures.h"
#include "FullSchool.h"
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
    const int placed =
        bench::placeEveryPeriod(db, kClasses, kDivisions, kTeachers, kSubjects, kDays, kPeriods);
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
