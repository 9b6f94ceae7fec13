/*
 * Reads the allotment rows the combined subject entry screen lists, and decides each move between
 * its two grids. Every list comes from one query shape built by selectSubjectRows: the shared
 * select list and FROM clause, a WHERE piece with bound values, and a fixed order, each result row
 * read into a SubjectRow by subjectRowOf. chooseClassDivision builds on ungroupedAllotments.
 * admitCandidate, takeOutMember and editRefusal ask the database whether allotments still exist or
 * have placed periods. They return a refusal message or an accepting outcome and hold no state
 * between calls.
 */
#include "combined/rules/CombinedSubjectLists.h"

#include "data/Database.h"

#include <algorithm>
#include <set>

namespace combined {

// Column positions follow kSubjectRowColumns: the teacher, class, division and subject codes fill
// the Allotment in that order. Then come the periods (0 when NULL, through the COALESCE), the
// combined teacher group and the four names.
SubjectRow subjectRowOf(const data::Row& r) {
    SubjectRow row;
    row.codes = {r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)};
    row.periods = r.toInt(4);
    row.ctGroupNo = r.toInt(5);
    row.teacherName = r.toText(6);
    row.className = r.toText(7);
    row.divisionName = r.toText(8);
    row.subjectName = r.toText(9);
    return row;
}

namespace {

// Fewest periods first; rows alike in that keep the order they were allotted in.
const QString kRowOrder =
    QStringLiteral(" ORDER BY a.NoOfSectionPeriods, a.ClassCode, a.DivisionCode, a.rowid");

// The pieces join as SELECT, columns, FROM clause, where, order: kNamedAllotments ends in a space
// and kRowOrder starts with one, so where must begin with its own keyword. The params bind to the
// ? marks of where in order.
std::vector<SubjectRow> selectSubjectRows(data::Database& db, const QString& where,
                                          const data::Params& params) {
    std::vector<SubjectRow> out;
    for (const data::Row& r : db.select(QStringLiteral("SELECT ") + kSubjectRowColumns + QLatin1Char(' ') +
                                            kNamedAllotments + where + kRowOrder,
                                        params))
        out.push_back(subjectRowOf(r));
    return out;
}

// Matches on all four codes at once, so the same teacher and subject in another class-division
// counts as not listed.
bool listedIn(const std::vector<SubjectRow>& rows, const Allotment& codes) {
    return std::any_of(rows.begin(), rows.end(), [&](const SubjectRow& r) { return r.codes == codes; });
}

// Teacher and subject are ignored here: any row of the class-division counts.
bool classDivisionIn(const std::vector<SubjectRow>& rows, int classCode, int divisionCode) {
    return std::any_of(rows.begin(), rows.end(), [&](const SubjectRow& r) {
        return r.codes.classCode == classCode && r.codes.division == divisionCode;
    });
}

// The teachers of a combined teacher group other than the given one (the pairs' teachers, seen from the
// main row, or the main row's teacher, seen from a pair).
std::set<int> otherTeachers(data::Database& db, int ctGroupNo, int teacher) {
    std::set<int> out;
    // A group number of 0 or less means no combined teacher group: no query runs and the set is
    // empty.
    if (ctGroupNo <= 0)
        return out;
    for (const data::Row& r :
         db.select(QStringLiteral(
                       "SELECT TeacherCode FROM WorkAllotmentEntry WHERE CTGroupNo=? AND TeacherCode<>?"),
                   {ctGroupNo, teacher}))
        out.insert(r.toInt(0));
    return out;
}

// The name is trimmed, as the names taken from SubjectRow are before they go into a message.
QString teacherName(data::Database& db, int teacher) {
    return db.scalar(QStringLiteral("SELECT TeacherName FROM TeacherMaster WHERE TeacherCode=?"), {teacher})
        .toString()
        .trimmed();
}

// The \r splits the message into its two sentences, as in the other two-line texts.
QString combinedTeacherConflict(const QString& teacher, const QString& subject) {
    return QStringLiteral("The Teacher %1 Has A Combined Teacher Entry For The Subject %2\r"
                          "Hence You Cannot Have This Teacher In Combined Subject Entry")
        .arg(teacher, subject);
}

GridMove moveRefused(const QString& message, bool reset = false) { return {false, message, reset}; }

}   // namespace

// Only rows whose CPGroupNo equals 0 match. CCSystem and CTSystem count as empty when NULL, so a
// row is left out when either of them holds text.
std::vector<SubjectRow> ungroupedAllotments(data::Database& db, int classCode, int divisionCode) {
    return selectSubjectRows(db,
                             QStringLiteral("WHERE a.CPGroupNo=0 AND a.ClassCode=? AND a.DivisionCode=? AND "
                                            "COALESCE(a.CCSystem,'')='' AND COALESCE(a.CTSystem,'')=''"),
                             {classCode, divisionCode});
}

// A number of 0 or less lists nothing and runs no query. Otherwise every row carrying the number
// is listed, system rows included, since the where clause does not look at them.
std::vector<SubjectRow> subjectGroupRows(data::Database& db, int number) {
    if (number <= 0)
        return {};
    return selectSubjectRows(db, QStringLiteral("WHERE a.CPGroupNo=?"), {number});
}

DivisionChoice chooseClassDivision(data::Database& db, int classCode, int divisionCode, bool editing,
                                   const std::vector<SubjectRow>& candidates,
                                   const std::vector<SubjectRow>& members) {
    DivisionChoice choice;
    // A class or division not chosen (0 or less) gives neither rows nor a message, so the screen
    // changes nothing.
    if (classCode <= 0 || divisionCode <= 0)
        return choice;
    const std::vector<SubjectRow> found = ungroupedAllotments(db, classCode, divisionCode);
    // Example while editing: the grids hold (T1,C2,D1,S3), and the query finds that row and
    // (T4,C2,D1,S5). Only the second is appended, and the loaded check below is skipped.
    if (editing) {
        // A class-division already shown may still hold allotments the grids do not list yet.
        for (const SubjectRow& r : found)
            if (!listedIn(candidates, r.codes) && !listedIn(members, r.codes))
                choice.append.push_back(r);
        if (!choice.append.empty())
            return choice;
    }
    // Reached when not editing, or when editing found nothing new. A class-division with any row
    // in either grid is refused. Otherwise every ungrouped row is appended, none when the query
    // found nothing, still with no message.
    if (classDivisionIn(candidates, classCode, divisionCode) ||
        classDivisionIn(members, classCode, divisionCode)) {
        choice.message = texts::kClassDivisionLoaded;
        return choice;
    }
    choice.append = found;
    return choice;
}

GridMove admitCandidate(data::Database& db, const SubjectRow& candidate,
                        const std::vector<SubjectRow>& members, bool editing) {
    // Each rule runs against every member before the next one starts.
    if (!allotmentExists(db, candidate.codes))
        return moveRefused(texts::kMasterDeleted);
    if (hasPlacedPeriods(db, candidate.codes))
        return moveRefused(texts::kCandidatePlaced);
    // Only while editing does a placed member refuse, with a reset, since the saved group can no
    // longer change.
    if (editing)
        for (const SubjectRow& m : members)
            if (hasPlacedPeriods(db, m.codes))
                return moveRefused(texts::kGroupPlaced, true);
    // A teacher of a combined teacher group teaches in the same slot as its main row: joining such a
    // group to this one must not put any teacher into two class-divisions at once, whichever of the two
    // rows carries the combined teacher group.
    const std::set<int> candidateOthers = otherTeachers(db, candidate.ctGroupNo, candidate.codes.teacher);
    // Example: member teacher 5 is in combined teacher group 3 with teacher 9, so memberOthers is
    // {9}. A candidate whose teacher is 9 is refused by the first test, naming the candidate's
    // teacher and the member's subject. The third test refuses when both groups share a further
    // teacher, whose name comes from TeacherMaster.
    for (const SubjectRow& m : members) {
        const std::set<int> memberOthers = otherTeachers(db, m.ctGroupNo, m.codes.teacher);
        if (memberOthers.count(candidate.codes.teacher))
            return moveRefused(
                combinedTeacherConflict(candidate.teacherName.trimmed(), m.subjectName.trimmed()));
        if (candidateOthers.count(m.codes.teacher))
            return moveRefused(
                combinedTeacherConflict(m.teacherName.trimmed(), candidate.subjectName.trimmed()));
        for (int t : memberOthers)
            if (candidateOthers.count(t))
                return moveRefused(combinedTeacherConflict(teacherName(db, t), m.subjectName.trimmed()));
    }
    // With no members, all the loops pass and the candidate is admitted.
    for (const SubjectRow& m : members)
        if (m.periods != candidate.periods)
            return moveRefused(texts::kSamePeriods);
    for (const SubjectRow& m : members)
        if (m.codes.teacher == candidate.codes.teacher)
            return moveRefused(texts::kSameTeacher);
    for (const SubjectRow& m : members)
        if (m.codes.classCode == candidate.codes.classCode && m.codes.division == candidate.codes.division)
            return moveRefused(texts::kSameClassDivision);
    return {true, QString(), false};
}

// Only placed periods while editing block the removal; outside editing any member may leave.
GridMove takeOutMember(data::Database& db, const SubjectRow& member, bool editing) {
    if (editing && hasPlacedPeriods(db, member.codes))
        return moveRefused(texts::kGroupPlaced, true);
    return {true, QString(), false};
}

// The opened-from allotment counts only when all four of its codes are set. With any code 0, the
// answer rests on the group's rows alone.
QString editRefusal(data::Database& db, int number, const Allotment& openedFrom) {
    const bool fromPlaced = openedFrom.teacher > 0 && openedFrom.classCode > 0 && openedFrom.division > 0 &&
                            openedFrom.subject > 0 && hasPlacedPeriods(db, openedFrom);
    if (fromPlaced || groupHasPlacedPeriods(db, Kind::Subject, number))
        return texts::kCannotEdit;
    return {};
}

}   // namespace combined
