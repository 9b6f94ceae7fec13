/*
 * Implements the work allotment checks as read-only queries on the given connection and plain
 * passes over the edited grid lines. Each row-level test (duplicate, other teacher, combined
 * group, class-teacher row, placed periods) runs at most one query. loadSavedAllotments reads the
 * teacher's saved allotments with their placed counts. loadStatus sets the marks on those rows
 * against the grid, and statusRefusal turns the marks into the first refusal text that applies, so
 * a save calls loadStatus before statusRefusal.
 */
#include "allotment/rules/WorkAllotmentStatus.h"
#include "allotment/rules/WorkAllotmentLists.h"

#include "data/Database.h"

#include <algorithm>

namespace allotment {

namespace {

// Parameters go in the order teacher, class, division, subject, which is the order of the
// placeholders in every query that uses this helper.
data::Params params(int teacher, const AllotmentCodes& c) {
    return {teacher, c.classCode, c.divisionCode, c.subjectCode};
}

// True when any grid line has exactly these three codes; an empty grid gives false.
bool holdsCodes(const std::vector<AllotmentLine>& lines, const AllotmentCodes& codes) {
    return std::any_of(lines.begin(), lines.end(), [&](const AllotmentLine& l) { return l.codes == codes; });
}

}   // namespace

// Lines whose CCSystem holds any non-blank text are skipped; e.g. lines of 5 and 3 periods plus a
// "Y" line of 4 give 8.
qint64 allottedPeriods(const std::vector<AllotmentLine>& lines) {
    qint64 sum = 0;
    for (const AllotmentLine& l : lines)
        if (l.ccSystem.trimmed().isEmpty())
            sum += l.periods;
    return sum;
}

// Only rows of a different TeacherCode count, so the teacher's own saved row of the same codes
// never makes this true.
bool isAllottedToOtherTeacher(data::Database& db, int teacher, const AllotmentCodes& codes) {
    return db.exists(
        QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode = ? AND DivisionCode = ? "
                       "AND SubjectCode = ? AND TeacherCode <> ?"),
        {codes.classCode, codes.divisionCode, codes.subjectCode, teacher});
}

bool isDuplicateAllotment(data::Database& db, int teacher, const std::vector<AllotmentLine>& lines,
                          int current) {
    // An index outside the grid, such as -1 for no current line, is never a duplicate and runs no
    // query.
    if (current < 0 || current >= int(lines.size()))
        return false;
    const AllotmentCodes& codes = lines[size_t(current)].codes;
    for (int i = 0; i < int(lines.size()); ++i)
        if (i != current && lines[size_t(i)].codes == codes)
            return true;
    return isAllottedToOtherTeacher(db, teacher, codes);
}

bool teacherHasCombinedEntry(data::Database& db, int teacher) {
    return db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE TeacherCode = ? AND "
                                    "(CCGroupNo > 0 OR CTGroupNo > 0 OR CPGroupNo > 0)"),
                     {teacher});
}

// Only the earliest matching row by rowid is read, so a teacher with several combined rows of the
// same codes gets that one row's groups.
CombinedEntry rowCombinedEntry(data::Database& db, int teacher, const AllotmentCodes& codes) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT CPGroupNo, CCGroupNo, CTGroupNo FROM WorkAllotmentEntry WHERE TeacherCode = ? "
                       "AND ClassCode = ? AND DivisionCode = ? AND SubjectCode = ? AND "
                       "(CPGroupNo > 0 OR CCGroupNo > 0 OR CTGroupNo > 0) ORDER BY rowid LIMIT 1"),
        params(teacher, codes));
    CombinedEntry e;
    if (rows.empty())
        return e;
    e.found = true;
    // A negative group number reads as 0.
    e.cpGroupNo = std::max(0, rows[0].toInt(0));
    e.ccGroupNo = std::max(0, rows[0].toInt(1));
    e.ctGroupNo = std::max(0, rows[0].toInt(2));
    // A CP group names the entry before a CT group, and a CT group before a CC group; e.g. CP 0,
    // CC 2, CT 1 gives "Combined Teacher Entry". The query needs one number above 0, so the last
    // branch is reached only when CC alone is set.
    e.name = e.cpGroupNo > 0   ? QStringLiteral("Combined Subject entry")
             : e.ctGroupNo > 0 ? QStringLiteral("Combined Teacher Entry")
                               : QStringLiteral("Combined Class Entry");
    return e;
}

bool rowHasClassTeacherEntry(data::Database& db, int teacher, const AllotmentCodes& codes) {
    // The && short-circuits, so incomplete codes never reach the query.
    return codes.complete() && loadClassTeacher(db, teacher, codes);
}

bool loadClassTeacher(data::Database& db, int teacher, const AllotmentCodes& codes) {
    return db.exists(QStringLiteral("SELECT 1 FROM TeacherMaster WHERE TeacherCode = ? AND ClassCode = ? AND "
                                    "DivisionCode = ? AND SubjectCode = ?"),
                     params(teacher, codes));
}

int placedPeriods(data::Database& db, int teacher, const AllotmentCodes& codes) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM VaviDizer WHERE TeacherCode = ? AND ClassCode = ? AND "
                               "DivisionCode = ? AND SubjectCode = ?"),
                params(teacher, codes))
        .toInt();
}

std::vector<StatusRow> loadSavedAllotments(data::Database& db, int teacher) {
    std::vector<StatusRow> status;
    for (const SavedAllotment& a : teacherAllotments(db, teacher)) {
        StatusRow s;
        // Serials run from 1 in the order teacherAllotments returns the allotments.
        s.serial = int(status.size()) + 1;
        s.className = a.line.className;
        s.divisionName = a.line.divisionName;
        s.subjectName = a.line.subjectName;
        s.codes = a.line.codes;
        // One COUNT query per saved allotment.
        s.placed = placedPeriods(db, teacher, a.line.codes);
        s.classTeacher = a.classTeacher;
        status.push_back(s);
    }
    return status;
}

std::vector<StatusRow> loadStatus(data::Database& db, int teacher, const std::vector<AllotmentLine>& lines) {
    std::vector<StatusRow> status = loadSavedAllotments(db, teacher);
    for (StatusRow& s : status) {
        // Only allotments that already have placed periods get the count and status marks; count
        // is set when a grid line of the same codes has fewer periods, e.g. 6 placed against 5
        // typed.
        if (s.placed > 0) {
            for (const AllotmentLine& l : lines)
                if (l.codes == s.codes && s.placed > l.periods)
                    s.count = true;
            s.status = holdsCodes(lines, s.codes);
        }
        // keptClassTeacher is read from TeacherMaster again, and only when the grid still holds
        // the codes; otherwise it stays false and statusRefusal refuses the save.
        if (s.classTeacher && holdsCodes(lines, s.codes))
            s.keptClassTeacher = loadClassTeacher(db, teacher, s.codes);
    }
    return status;
}

QString statusRefusal(const std::vector<StatusRow>& status) {
    // The tests run in a fixed order, so when several marks are set the count refusal wins over
    // the placed one, and that wins over the class-teacher one.
    auto any = [&](auto test) { return std::any_of(status.begin(), status.end(), test); };
    if (any([](const StatusRow& s) { return s.count; }))
        return kCountRefusedText;
    if (any([](const StatusRow& s) { return s.placed > 0 && !s.status; }))
        return kPlacedRefusedText;
    if (any([](const StatusRow& s) { return s.classTeacher && !s.keptClassTeacher; }))
        return kClassTeacherRefusedText;
    return {};
}

}   // namespace allotment
