// How long the registers and lists take on a school of 60 class-divisions (20 classes of 3), 120 teachers
// and a week of 6 days of 8 periods, allotted to 95% and with every period placed (a class teacher for
// each class-division, a third of the allotment in combined groups): reading each
// register's grid from the database, and laying out every page of its printout (the preview's work),
// or writing its workbook. Prints one line per register: the best and the median of several runs, in
// milliseconds.

#include "BenchFigures.h"
#include "FullSchool.h"
#include "masters/rules/MasterLists.h"
#include "output/AllotmentLayouts.h"
#include "output/DesktopOpen.h"
#include "output/EntryFormatSheet.h"
#include "output/Export.h"
#include "output/ListLayouts.h"
#include "output/Report.h"
#include "reports/rules/AllotmentRegisters.h"
#include "reports/rules/Lists.h"
#include "reports/rules/ReportLists.h"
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

// What the lists show beyond the allotment: a class teacher for every class-division, every teacher's
// dates and address, and a third of the allotment rows in combined subject and combined teacher groups.
void fillListDetails(data::Database& db) {
    data::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO StateMaster (StateCode, StateName) VALUES (900, 'Bench State')"));
    db.execute(QStringLiteral(
        "INSERT INTO CityMaster (CityCode, StateCode, CityName) VALUES (900, 900, 'Bench City')"));
    for (int i = 0; i < kClasses * kDivisions; ++i)
        db.execute(QStringLiteral("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = ?, SubjectCode = ?,"
                                  " PeriodCode = ? WHERE TeacherCode = ?"),
                   {i / kDivisions + 1, i % kDivisions + 1, i % kSubjects + 1, i % 2, i + 1});
    db.execute(QStringLiteral("UPDATE TeacherMaster SET DOB = '1980-01-31', JoiningDate = '2005-06-01',"
                              " Address1 = 'Street', Address2 = 'Area', CityCode = 900, Pincode = '400001'"
                              " WHERE TeacherCode > 0"));
    db.execute(
        QStringLiteral("UPDATE WorkAllotmentEntry SET CPGroupNo = rowid % 40 + 1 WHERE rowid % 3 = 0"));
    db.execute(
        QStringLiteral("UPDATE WorkAllotmentEntry SET CTGroupNo = rowid % 40 + 1 WHERE rowid % 3 = 1"));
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
    bench::placeEveryPeriod(db, kClasses, kDivisions, kTeachers, kSubjects, kDays, kPeriods);
    fillListDetails(db);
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
        for (const shell::ComboEntry& d : c.divisions)
            divisions.push_back({c.code, d.code, c.name, d.name});
    const std::vector<shell::ComboEntry> teachers = masters::teacherComboEntries(db);
    std::vector<int> teacherCodes;
    for (const shell::ComboEntry& c : teachers)
        teacherCodes.push_back(c.code);
    using reports::GroupKind;

    const std::vector<Register> all = {
        {"non tallied classes",
         [&] { return reports::nonTalliedGrid(reports::nonTalliedClassDivisions(db, week + 1)).rowCount(); },
         [&] {
             layOut(
                 output::drWorkAllotmentNonTalliedClasses(reports::nonTalliedClassDivisions(db, week + 1)));
         }},
        {"allotment details, classwise",
         [&] {
             return reports::classAllotmentBlocks(db, divisions, shell::storedWeek(db).periodsPerWeek())
                 .rowCount();
         },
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
        {"subject list", [&] { return reports::subjectListGrid(reports::subjectList(db)).rowCount(); },
         [&] { layOut(output::drSubjectList(reports::subjectList(db))); }},
        {"teachers list", [&] { return reports::teacherListGrid(reports::teacherList(db)).rowCount(); },
         [&] { layOut(output::drTeachersList(reports::teacherList(db))); }},
        {"class teachers list",
         [&] { return reports::classTeacherGrid(reports::classTeacherRows(db)).rowCount(); },
         [&] { layOut(output::drClassTeacherList(reports::classTeacherRows(db))); }},
        // No grid: the rows Print reads stand in its place.
        {"teacher details, date of birth",
         [&] { return int(reports::teacherDateRows(db, teacherCodes, reports::TeacherDate::Birth).size()); },
         [&] {
             output::Report r = output::drTeachersDetails(
                 reports::teacherDateRows(db, teacherCodes, reports::TeacherDate::Birth));
             r.control(QStringLiteral("Section2"), QStringLiteral("Label3")).text = QStringLiteral("DOB");
             r.control(QStringLiteral("Section1"), QStringLiteral("Text3")).text = QStringLiteral("DOB");
             layOut(r);
         }},
        {"teacher details, addresses",
         [&] { return int(reports::teacherAddressRows(db, teacherCodes).size()); },
         [&] { layOut(output::drTeachersAddress(reports::teacherAddressRows(db, teacherCodes))); }},
        {"conditional periods, subjects",
         [&] {
             return reports::conditionalPeriodGrid(reports::conditionalPeriodRows(db, GroupKind::CP),
                                                   GroupKind::CP)
                 .rowCount();
         },
         [&] {
             layOut(output::drConditionalPeriodDisplay(reports::conditionalPeriodRows(db, GroupKind::CP),
                                                       reports::groupColumn(GroupKind::CP)));
         }},
        {"conditional periods, teachers",
         [&] {
             return reports::conditionalPeriodGrid(reports::conditionalPeriodRows(db, GroupKind::CT),
                                                   GroupKind::CT)
                 .rowCount();
         },
         [&] {
             layOut(output::drConditionalPeriodDisplay(reports::conditionalPeriodRows(db, GroupKind::CT),
                                                       reports::groupColumn(GroupKind::CT)));
         }},
        {"working hours, all teachers",
         [&] { return reports::workingHourGrid(reports::workingHourRows(db)).rowCount(); },
         [&] { layOut(output::drTeacherwiseWorkingHours(reports::workingHourRows(db))); }},
        {"free teachers",
         [&] { return reports::freeTeacherGrid(reports::freeTeacherRows(db, 1, 1)).rowCount(); },
         [&] { layOut(output::drFreePeriodTeacherList(reports::freeTeacherRows(db, 1, 1))); }},
        {"free teachers, with a subject",
         [&] { return reports::freeTeacherGrid(reports::freeTeacherRows(db, 1, 1, 1)).rowCount(); },
         [&] { layOut(output::drFreePeriodTeacherList(reports::freeTeacherRows(db, 1, 1, 1))); }},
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
