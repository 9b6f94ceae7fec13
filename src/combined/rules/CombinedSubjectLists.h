#pragma once
// What the combined subject entry screen reads and decides before a save: its lists, the ungrouped
// allotments it offers as candidates class-division by class-division, the rows of a saved group, and the
// rules that admit a candidate into the group or take a member out again, in the order the screen runs
// them. The save and the delete themselves are CombinedGroups'.

#include "combined/rules/CombinedGroups.h"
#include "masters/rules/MasterLists.h"

#include <QString>
#include <vector>

namespace data {
class Database;
class Row;
}   // namespace data

namespace combined {

// One allotment as the screen's two grids show it.
struct SubjectRow {
    Allotment codes;
    int periods = 0;
    int ctGroupNo = 0;   // the allotment's combined teacher group, 0 for none
    QString teacherName;
    QString className;
    QString divisionName;
    QString subjectName;
};

// The allotment table a with its class-division b, class c, subject d and teacher e, all inner joins: an
// allotment whose master row is gone is never listed. A FROM clause for the screens' queries.
inline constexpr QLatin1StringView kNamedAllotments{
    "FROM WorkAllotmentEntry a JOIN ClassDivisionDetails b ON a.ClassCode=b.ClassCode AND "
    "a.DivisionCode=b.DivisionCode JOIN ClassDivisionMaster c ON b.ClassCode=c.ClassCode "
    "JOIN SubjectMaster d ON a.SubjectCode=d.SubjectCode JOIN TeacherMaster e ON "
    "a.TeacherCode=e.TeacherCode "};

// The columns a SubjectRow is read from (a select list over kNamedAllotments), and the reading of the
// row's first columns.
inline constexpr QLatin1StringView kSubjectRowColumns{
    "a.TeacherCode, a.ClassCode, a.DivisionCode, a.SubjectCode, COALESCE(a.NoOfSectionPeriods,0), "
    "a.CTGroupNo, e.TeacherName, c.ClassName, b.DivisionName, d.SubjectName"};
SubjectRow subjectRowOf(const data::Row& r);

// The allotments of one class-division in no combined subject group and no system row of another
// group, each with its names (an allotment whose class-division, subject or teacher row is missing is
// left out), fewest periods a week first.
std::vector<SubjectRow> ungroupedAllotments(data::Database& db, int classCode, int divisionCode);
// Every row of a combined subject group, system rows too, in the same order.
std::vector<SubjectRow> subjectGroupRows(data::Database& db, int number);

// What choosing a class-division gives: rows to append to the candidates, or the refusal.
struct DivisionChoice {
    std::vector<SubjectRow> append;
    QString message;
};
// `candidates` and `members` are the grids' rows now. While editing, the class-division's ungrouped
// allotments not listed in either grid are appended first; otherwise a class-division already in either
// grid is refused ("Already This Class-Division Has Been Loaded").
DivisionChoice chooseClassDivision(data::Database& db, int classCode, int divisionCode, bool editing,
                                   const std::vector<SubjectRow>& candidates,
                                   const std::vector<SubjectRow>& members);

// The outcome of a click in either grid: whether the row moves, and the refusal with whether the screen
// goes back to its idle state.
struct GridMove {
    bool moves = false;
    QString message;
    bool resetScreen = false;
};
// A candidate clicked: still allotted, not placed, (editing) no member placed, no teacher who would stand
// in two places at once through a member's or the candidate's combined teacher group, the same periods,
// another teacher and another class-division than every member.
GridMove admitCandidate(data::Database& db, const SubjectRow& candidate,
                        const std::vector<SubjectRow>& members, bool editing);
// A member clicked: while editing, a member with a placed period may not leave the group.
GridMove takeOutMember(data::Database& db, const SubjectRow& member, bool editing);

// Whether a saved group may be opened for editing: refused (with the message) while any of its rows, or
// the allotment it was opened from, has a placed period.
QString editRefusal(data::Database& db, int number, const Allotment& openedFrom);

namespace texts {
inline constexpr QLatin1StringView kClassDivisionLoaded{"Already This Class-Division Has Been Loaded"};
inline constexpr QLatin1StringView kCandidatePlaced{"Already VaviDizer Entry Exists. So You Cannot Combine"};
inline constexpr QLatin1StringView kSameTeacher{
    "Already Selected Teacher Exists In This Group\rTeachers Should Be Different For Combined Subject Entry"};
inline constexpr QLatin1StringView kDeleteQuestion{"Do You Want To Delete This Combined Subject Entry ?"};
}   // namespace texts

}   // namespace combined
