// How long the registers and lists take on a school of 60 class-divisions (20 classes of 3), 120 teachers
// and a week of 6 days of 8 periods, allotted to 95% and with every period placed: reading each
// register's grid from the database, and laying out every page of its printout (the preview's work),
// or writing its workbook. Prints one line per register: the best and the median of several runs, in
// milliseconds.

#include "BenchFigures.h"
#include "output/AllotmentLayouts.h"
#include "output/DesktopOpen.h"
#include "output/EntryFormatSheet.h"
#include "output/Export.h"
#include "output/Report.h"
#include "reports/rules/AllotmentRegisters.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kClasses = 20, kDivisions = 3, kTeachers = 120, kSubjects = 12, kDays = 6, kPeriods = 8;
constexpr int kRuns = 9;

// Every period of every class-division placed, each slot's teachers all different.
void placeEveryPeriod(data::Database& db) {
    data::Transaction t(db);
    data::Statement insert(
        db, QStringLiteral("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode,"
                           " SubjectCode, TeacherCode, Manual, Spare, CC, CT)"
                           " VALUES (?, ?, ?, ?, ?, ?, '1', '', '', '')"));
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
                }
    t.commit();
}

// One register: its grid read from the database, and its printout (rows read, every page laid out)
// or its workbook written.
struct Register {
    const char* name;
    std::function<int()> grid;     // gives the grid's rows
    std::function<void()> print;   // reads the rows and lays out every page, or writes the workbook
};

}   // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);   // the layouts measure text; no window is shown
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder school(db);
    school.week(kDays, kPeriods, kPeriods)
        .subjects(kSubjects)
        .teachers(kTeachers)
        .classes(kClasses, kDivisions)
        .allotRandomly(0.95, 1)
        .build();
    placeEveryPeriod(db);
    const int week = school.periodsPerWeek();
    QTemporaryDir out;
    output::setExportsFolder(out.path());
    output::DesktopRecorder desktop;   // the workbooks are written, never opened
    const QString pdf = out.filePath(QStringLiteral("register.pdf"));
    const output::SchoolHeading heading{QStringLiteral("School"), QStringLiteral("Address"),
                                        QStringLiteral("City")};
    const auto layOut = [&](output::Report r) {
        output::SetReportHeading(r, heading, QStringLiteral("HEADING"), QStringLiteral("Sub-heading"));
        output::renderToPdf(r, pdf);
    };

    std::vector<reports::ClassDivisionChoice> divisions;
    for (const reports::ClassChoice& c : reports::classChoices(db))
        for (const reports::Choice& d : c.divisions)
            divisions.push_back({c.code, d.code, c.name, d.name});
    const std::vector<reports::Choice> teachers = reports::teacherChoices(db);

    const std::vector<Register> all = {
        {"non tallied classes",
         [&] { return reports::nonTalliedGrid(reports::nonTalliedClassDivisions(db, week + 1)).rowCount(); },
         [&] {
             layOut(
                 output::drWorkAllotmentNonTalliedClasses(reports::nonTalliedClassDivisions(db, week + 1)));
         }},
        {"allotment details, classwise",
         [&] { return reports::classAllotmentBlocks(db, divisions, reports::weekPeriods(db)).rowCount(); },
         [&] {
             layOut(
                 output::drWorkAllotmentDetails(reports::classwiseAllotmentRows(db, divisions, week), week));
         }},
        {"allotment details, teacherwise",
         [&] { return reports::teacherAllotmentBlocks(db, teachers, week).rowCount(); },
         [&] {
             layOut(output::drWorkAllotmentDetails1(reports::teacherwiseAllotmentRows(db, teachers), week));
         }},
        {"entry format sheet", [&] { return reports::entryFormatGrid(db, true, week).rowCount(); },
         [&] {
             const shell::WeekGrid g = reports::entryFormatGrid(db, true, week);
             output::ExportFlexGridToExcel1(g, g.rowCount() - 2, g.columnCount() - 1, heading,
                                            QStringLiteral("User"), QDateTime::currentDateTime(),
                                            QStringLiteral("Work Allotment Entry Format"), QString());
         }},
    };
    std::printf("%d class-divisions, %d teachers, %d x %d week, every period placed; %d runs each\n",
                kClasses * kDivisions, kTeachers, kDays, kPeriods, kRuns);
    std::printf("%-34s %8s %8s   %8s %8s   %s\n", "register", "grid", "median", "print", "median", "rows");
    for (const Register& r : all) {
        int rows = 0;
        const bench::Figures grid = bench::timed(kRuns, [&] { rows = r.grid(); });
        const bench::Figures print = bench::timed(kRuns, r.print);
        std::printf("%-34s %8.2f %8.2f   %8.2f %8.2f   %d\n", r.name, grid.best, grid.median, print.best,
                    print.median, rows);
    }
    return 0;
}
