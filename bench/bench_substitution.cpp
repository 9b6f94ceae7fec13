// How long substitution takes on a fully placed school of 60 class-divisions (20 classes of 3), 120
// teachers and a week of 6 days of 8 periods, after a term of 100 absences whose periods were all
// covered through the allotment rules: the free teachers of a period (rows and grid, both scopes), an
// absent teacher's day, and each register of a month read and rendered as its preview renders it. Prints
// the best and the median of several runs, in milliseconds.

#include "BenchFigures.h"
#include "FullSchool.h"
#include "output/SubstitutionReports.h"
#include "substitution/rules/SubstitutionRegisters.h"
#include "substitution/rules/SubstitutionRules.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kClasses = 20, kDivisions = 3, kTeachers = 120, kSubjects = 12, kDays = 6, kPeriods = 8;
constexpr int kAbsences = 100;
constexpr int kRuns = 15;

using namespace substitution;

// The choice of the absent teacher's period p on the date, with the lesson the day shows in it.
PeriodChoice choiceOf(const TeacherDay& day, const shell::Week& week, const QDate& date, int dayCode,
                      int teacher, LeaveType leave, int period) {
    const Lesson& l = day.lessons[size_t(period - 1)];
    return {date,        dayCode,        teacher,       leave,       period,
            l.classCode, l.divisionCode, l.subjectCode, day.periods, week.morningPeriods};
}

// Two absences a school day from Monday 1 January 2024 (Monday to Saturday), each of its half covered
// by the first free candidate. Returns the covered periods.
int aTermOfAbsences(data::Database& db, const shell::Week& week) {
    int covered = 0;
    QDate date(2024, 1, 1);
    for (int k = 0; k < kAbsences; ++k) {
        if (k > 0 && k % 2 == 0)
            date = date.addDays(date.dayOfWeek() == 6 ? 2 : 1);
        const int dayCode = dayCodeOfDate(db, date);
        const int teacher = (k * 37) % kTeachers + 1;
        const LeaveType leave = LeaveType(k % 3);
        const TeacherDay day = teacherDay(db, week, date, dayCode, teacher);
        for (int p : periodsToCover(day, leave, week.morningPeriods)) {
            const PeriodChoice c = choiceOf(day, week, date, dayCode, teacher, leave, p);
            for (const Candidate& cand : freeTeachers(db, c, Scope::AllClasses))
                if (cand.available() > 0 && cand.allot == Candidate::Allot::No &&
                    !isOnLeaveInPeriod(db, cand.teacherCode, c) &&
                    allotSubstitute(db, week, c, Scope::AllClasses, cand.teacherCode).outcome ==
                        AllotOutcome::Allotted) {
                    ++covered;
                    break;
                }
        }
    }
    return covered;
}

}   // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);   // the reports measure text; no window is shown
    testing::TestDatabase t;
    data::Database& db = t.db();
    testing::SchoolBuilder(db)
        .week(kDays, kPeriods, kPeriods, 4)
        .subjects(kSubjects)
        .teachers(kTeachers)
        .classes(kClasses, kDivisions)
        .allotRandomly(0.95, 1)
        .build();
    const int placed =
        bench::placeEveryPeriod(db, kClasses, kDivisions, kTeachers, kSubjects, kDays, kPeriods);
    const shell::Week week = shell::storedWeek(db);
    const int covered = aTermOfAbsences(db, week);
    QTemporaryDir pdfs;

    // A period of an absence of the term: the first absent teacher of Wednesday 10 January.
    const QDate date(2024, 1, 10);
    const int dayCode = dayCodeOfDate(db, date);
    const int absent = absentTeachers(db, date).front().code;
    const TeacherDay day = teacherDay(db, week, date, dayCode, absent);
    const std::vector<int> periods = periodsToCover(day, LeaveType::FullDay, week.morningPeriods);
    const PeriodChoice choice =
        choiceOf(day, week, date, dayCode, absent, LeaveType::FullDay, periods.front());
    const QDate monthStart(2024, 1, 1), monthEnd(2024, 1, 31);

    struct Step {
        const char* name;
        std::function<int()> work;   // gives the lines it produced
    };
    const std::vector<Step> steps = {
        {"free teachers, all classes",
         [&] { return candidatesGrid(freeTeachers(db, choice, Scope::AllClasses)).rowCount(); }},
        {"free teachers, same class",
         [&] { return candidatesGrid(freeTeachers(db, choice, Scope::SameClass)).rowCount(); }},
        {"absent teacher's day",
         [&] { return periodsGrid(teacherDay(db, week, date, dayCode, absent)).columnCount(); }},
        {"leave register, a month",
         [&] {
             output::Report r = output::drLeaveList(leaveReportRows(db, monthStart, monthEnd));
             output::SetReportHeading(r, {"School", "Address", "City"}, "LEAVE LIST",
                                      leaveSubHeading(monthStart, monthEnd, QString()));
             output::renderToPdf(r, pdfs.filePath("leave.pdf"));
             return int(r.rows.size());
         }},
        {"substitute register, a day",
         [&] {
             output::Report r = output::drSubstituteList(substituteReportRows(db, date));
             output::SetReportHeading(r, {"School", "Address", "City"}, "SUBSTITUTE LIST",
                                      substituteSubHeading(date, QString()));
             output::renderToPdf(r, pdfs.filePath("substitutes.pdf"));
             return int(r.rows.size());
         }},
        {"substitute register, a month of days",
         [&] {
             int lines = 0;
             for (QDate d = monthStart; d <= monthEnd; d = d.addDays(1))
                 lines += int(substituteReportRows(db, d).size());
             return lines;
         }},
    };
    std::printf(
        "%d class-divisions, %d teachers, %d x %d week, %d placed periods, %d absences, %d covered periods;"
        " %d runs each\n",
        kClasses * kDivisions, kTeachers, kDays, kPeriods, placed, kAbsences, covered, kRuns);
    std::printf("%-40s %8s %8s   %s\n", "step", "best", "median", "lines");
    for (const Step& s : steps) {
        int lines = 0;
        const bench::Figures f = bench::timed(kRuns, [&] { lines = s.work(); });
        std::printf("%-40s %8.2f %8.2f   %d\n", s.name, f.best, f.median, lines);
    }
    return 0;
}
