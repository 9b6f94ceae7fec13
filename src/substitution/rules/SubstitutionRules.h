#pragma once
// Substitution on a school day: which periods an absent teacher has on a date, which leave types his
// rows and his own substitutions allow, which teachers are free to take one of his periods, and the
// writing of SubstituteAllotment rows (one per covered period; there is no table of leaves: a teacher is
// absent on a date while a row names him as the absent teacher on it, and its LeaveCode is his leave).
//
// Dates are QDates here and ISO text in the table. A date's weekday is found by its English name among
// the day names (DayMaster), whatever the desktop's language.
//
// Every write runs in one transaction that begins IMMEDIATE, so that SACode, drawn as the largest code
// plus 1, is drawn under the write lock: two workstations allotting at once never draw the same code.
// The checks that guard a write run again inside its transaction, on the rows as they are then.

#include "shell/rules/WeekGrid.h"

#include <QDate>
#include <QString>
#include <set>
#include <vector>

namespace data {
class Database;
}

namespace substitution {

// SubstituteAllotment.LeaveCode.
enum class LeaveType { FullDay = 0, FirstHalf = 1, SecondHalf = 2 };
QString leaveText(int leaveCode);   // "Full Day", "First Half", "Second Half"; empty for another code
QString leaveDays(int leaveCode);   // "1" for a full day, "0.5" for a half

// The date's full weekday name in English ("Monday").
QString weekdayName(const QDate& date);
// The day code of the date's weekday (DayMaster's row of that name, code above 0); 0 when none.
int dayCodeOfDate(data::Database& db, const QDate& date);

// One period of the absent teacher's day; className is empty when he has no class then.
struct Lesson {
    int period = 0;
    int classCode = 0;
    int divisionCode = 0;
    int subjectCode = 0;
    QString className;
    QString divisionName;
    QString subjectShortName;
    bool hasClass() const { return !className.trimmed().isEmpty(); }
};

// The absent teacher's day: one entry per period 1..periods (the periods the week gives the day: those
// of the last working day on it, none on a day the school does not work), and which of
// those periods have substitute rows on the date. A placed period beyond the day is left out; where
// several placed rows share a period the one stored last stands.
struct TeacherDay {
    int periods = 0;
    std::vector<Lesson> lessons;   // lessons[p - 1] is period p
    std::vector<bool> covered;     // covered[p - 1]: a substitute row for period p
};
TeacherDay teacherDay(data::Database& db, const shell::Week& week, const QDate& date, int dayCode,
                      int teacherCode);
// Which of the day's periods have substitute rows for the teacher on the date (index p - 1).
std::vector<bool> coveredPeriods(data::Database& db, const QDate& date, int dayCode, int teacherCode,
                                 int periods);

// The periods the period list offers: those with a class, within the chosen half.
std::vector<int> periodsToCover(const TeacherDay& day, LeaveType leave, int morningPeriods);

// The periods grid: "P1".."Pn" over the class, division and subject short name of each period (the
// codes of the lesson in the data of the class cell); light green under a period with a substitute,
// white otherwise. On an off day (or before a day is loaded) two columns without headings.
shell::WeekGrid periodsGrid(const TeacherDay& day);
// The lesson codes the periods grid keeps in a period's class cell.
struct LessonCodes {
    int classCode = 0;
    int divisionCode = 0;
    int subjectCode = 0;
};
LessonCodes lessonCodesAt(const shell::WeekGrid& grid, int column);

// Why a leave type cannot be chosen for a teacher on a date.
enum class LeaveRefusal {
    None,
    // He covers a period on the date for a teacher absent in the same half, or for one absent all day
    // (and for "Full Day": he covers any period on the date).
    AssignedAsSubstitute,
    // He has substitute rows on the date in periods outside the chosen half.
    CoverOutsideHalf,
};
inline constexpr QLatin1StringView kAssignedAsSubstituteText{
    "This Teacher Has Been Alloted As Substitue To Another Teacher\r"
    "Remove That Substitution And Proceed With This Selection"};
inline constexpr QLatin1StringView kCoverOutsideHalfText{
    "Substitute Allotment Already Exists For Period(s) Which Does Not Come Under The Selected "
    "Leave Type\rRemove That Substitution And Proceed With This Selection"};
QString refusalText(LeaveRefusal refusal);

bool isAssignedAsSubstitute(data::Database& db, const QDate& date, int teacherCode, LeaveType leave);
bool hasCoverOutsideHalf(data::Database& db, const shell::Week& week, const QDate& date, int dayCode,
                         int teacherCode, LeaveType leave);

// Where the candidates come from: the teachers of the period's class-division, or every allotted teacher.
enum class Scope { SameClass, AllClasses };
QString scopeCode(Scope scope);   // "S", "A"

// A period of the absent teacher, chosen for a substitute.
struct PeriodChoice {
    QDate date;
    int dayCode = 0;
    int absentTeacher = 0;
    LeaveType leave = LeaveType::FullDay;
    int period = 0;
    int classCode = 0;
    int divisionCode = 0;
    int subjectCode = 0;
    int periodsOfDay = 0;     // the periods of the chosen day
    int morningPeriods = 0;   // the school's morning session
};

// A teacher's own leave on a date and day, from his rows as absent teacher.
enum class OwnLeave { None = 0, FirstHalf = 1, SecondHalf = 2, WholeDay = 3 };
OwnLeave ownLeaveOf(const std::set<int>& leaveCodes);
OwnLeave checkLeaveCode(data::Database& db, int teacherCode, const QDate& date, int dayCode);
// Whether his own leave covers the chosen period (he cannot substitute in it).
bool onLeaveInPeriod(const std::set<int>& leaveCodes, const PeriodChoice& choice);
bool isOnLeaveInPeriod(data::Database& db, int teacherCode, const PeriodChoice& choice);

// A listed candidate: free periods of the day (the day's periods less his lessons, those of combined
// class rows not counted), substitutions held that day, and whether he substitutes in the chosen period.
struct Candidate {
    enum class Allot { No, YesThis, YesOther };
    int teacherCode = 0;
    QString name;
    int free = 0;
    int assigned = 0;
    Allot allot = Allot::No;
    OwnLeave ownLeave = OwnLeave::None;
    int available() const { return free - assigned; }
    bool operator==(const Candidate&) const = default;
};
// The teachers who could take the period, by name: never the absent teacher, nor one who has a lesson in
// that period, nor one without a free period that day.
std::vector<Candidate> freeTeachers(data::Database& db, const PeriodChoice& choice, Scope scope);

// The candidate grid: "Sl.No.", "Teacher Name", "Free Periods", "Substitute Assigned", "Available Free
// Periods", "Allot"; one row per candidate (his teacher code in the data of his name cell) and one empty
// row after them. "YES" light green for this absent teacher's substitute, grey for another's; the name
// coloured by the teacher's own leave.
shell::WeekGrid candidatesGrid(const std::vector<Candidate>& candidates);
inline constexpr QLatin1StringView kCandidateHeaders[] = {QLatin1StringView("Sl.No."),
                                                          QLatin1StringView("Teacher Name"),
                                                          QLatin1StringView("Free Periods"),
                                                          QLatin1StringView("Substitute Assigned"),
                                                          QLatin1StringView("Available Free Periods"),
                                                          QLatin1StringView("Allot")};
enum CandidateColumn { SlNo = 0, Name, Free, Assigned, Available, AllotColumn };
int candidateCodeAt(const shell::WeekGrid& grid, int row);   // 0 for the empty row and the header

// Allots the teacher to the chosen period: the period's earlier substitute goes, every row of the absent
// teacher on the date takes the chosen leave type, and the new row is written. Nothing is written unless
// the outcome is Allotted.
enum class AllotOutcome {
    Allotted,
    OnLeave,        // the teacher's own leave covers the period
    NotFree,        // he teaches or substitutes in the period, or has no free period left
    LessonGone,     // the absent teacher no longer has that lesson in the period
    LeaveRefused,   // the absent teacher's leave type is refused (see leaveRefusal)
    // The choice is none the screen can make: no date, a date on another day than the chosen one, no leave
    // type, a period outside the chosen half, a substitute who is no teacher (see refusal).
    Refused,
};
struct AllotResult {
    AllotOutcome outcome = AllotOutcome::Allotted;
    LeaveRefusal leaveRefusal = LeaveRefusal::None;
    int saCode = 0;
    QString refusal{};   // Refused: what is wrong with the choice
};
inline constexpr QLatin1StringView kOnLeaveText{
    "Teacher Is On Leave. So You Cannot Make Him/Her As A Substitute"};
AllotResult allotSubstitute(data::Database& db, const shell::Week& week, const PeriodChoice& choice,
                            Scope scope, int substituteTeacher);

// Deletes the absent teacher's substitute rows of the period on the date and day (taking a substitute
// back, or a covered period that lost its class). Returns the rows deleted: none when the rows went
// meanwhile, or were never there for that date, day, period and teacher, which the screen tells.
inline constexpr QLatin1StringView kSubstitutionGoneText{"This Substitute Allotment No Longer Exists"};
int removePeriodSubstitutes(data::Database& db, const QDate& date, int dayCode, int period,
                            int absentTeacher);

}   // namespace substitution
