#include "allotment/rules/WorkAllotmentRules.h"
#include "allotment/rules/WorkAllotmentLists.h"

#include "data/Database.h"

#include <sqlcipher/sqlite3.h>

namespace allotment {

namespace {

const QString kPlacedDeleteText = QStringLiteral(
    "Already Vavidizer Entries Exist For The Selected Teacher\r\nSo You Cannot Delete This Teacher's "
    "WorkAllotment Entry\r\nAfter Removing Vavidizer Entries Of This Teacher, You Can Delete This "
    "WorkAllotment "
    "Entry");
const QString kClassTeacherDeleteText = QStringLiteral(
    "Already 'Class Teacher Entry' Exists For The Selected Teacher\r\nSo You Cannot Delete This Teacher's "
    "WorkAllotment Entry\r\nAfter Removing His/Her 'Class Teacher Entry', You Can Delete This WorkAllotment "
    "Entry");
const QString kCombinedDeleteText = QStringLiteral(
    "Already Combined Entry Exists For The Selected Teacher\r\nSo You Cannot Delete This Teacher's "
    "WorkAllotment Entry\r\nAfter Removing Combined Entry Of This Teacher, You Can Delete This WorkAllotment "
    "Entry");

// The teacher's ordinary rows: no group, no system flag, not his class-teacher allotment.
const QString kOrdinaryRows = QStringLiteral(
    "TeacherCode = ? AND CPGroupNo = 0 AND CCGroupNo = 0 AND CTGroupNo = 0 AND "
    "COALESCE(CCSystem, '') = '' AND COALESCE(CTSystem, '') = '' AND NOT EXISTS (SELECT 1 FROM TeacherMaster "
    "t "
    "WHERE t.TeacherCode = WorkAllotmentEntry.TeacherCode AND t.ClassCode = WorkAllotmentEntry.ClassCode AND "
    "t.DivisionCode = WorkAllotmentEntry.DivisionCode AND t.SubjectCode = WorkAllotmentEntry.SubjectCode)");

bool used(const AllotmentLine& l) { return !l.className.trimmed().isEmpty(); }

// A line the save writes: a used, complete line that is no system row, no member of a combined group and
// not the class-teacher allotment (those stay in the table as they are).
bool written(data::Database& db, int teacher, const AllotmentLine& l) {
    return used(l) && !l.divisionName.trimmed().isEmpty() && !l.isSystemRow() &&
           !rowCombinedEntry(db, teacher, l.codes).found && !rowHasClassTeacherEntry(db, teacher, l.codes);
}

[[noreturn]] void vanished(const QString& what) { throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY, what); }

}   // namespace

SaveResult saveWorkAllotment(data::Database& db, int teacher, bool editMode,
                             const std::vector<AllotmentLine>& lines) {
    data::Transaction tx(db);
    SaveResult r;
    const std::optional<TeacherInfo> info = readTeacher(db, teacher);
    if (!info)
        vanished(QStringLiteral("The teacher was deleted by another workstation."));
    r.noOfPeriods = info->noOfPeriods;
    r.allotted = allottedPeriods(lines);
    auto refuse = [&r](const QString& message, int row = -1, CellEditor editor = CellEditor::None) {
        r.refusal = {message, editor};
        r.row = row;
        return r;
    };
    if (r.noOfPeriods < r.allotted)
        return refuse(kOverLoadText);

    const bool firstEmpty =
        lines.empty() ||
        (lines[0].className.trimmed().isEmpty() && lines[0].divisionName.trimmed().isEmpty() &&
         lines[0].subjectName.trimmed().isEmpty() && lines[0].periods <= 0);
    if (firstEmpty)
        return refuse(kNoDetailsText, 0, CellEditor::Class);

    // A code of 0 names the masters' "none" row, whatever name the line shows beside it: no choice made.
    for (int i = 0; i < int(lines.size()); ++i) {
        const AllotmentLine& l = lines[size_t(i)];
        if (used(l) && (l.divisionName.trimmed().isEmpty() || l.subjectName.trimmed().isEmpty() ||
                        l.periods <= 0 || !l.codes.complete()))
            return refuse(kIncompleteText, i, l.codes.complete() ? CellEditor::Periods : CellEditor::Class);
    }

    // Every row that will be written, not only the one the user stands on: a duplicate typed earlier or
    // saved for another teacher meanwhile must not reach the table.
    for (int i = 0; i < int(lines.size()); ++i) {
        const AllotmentLine& l = lines[size_t(i)];
        // A new allotment inserts without deleting first: a row of the teacher's own saved meanwhile
        // (from another workstation) would be written twice.
        const bool savedAlready =
            !editMode &&
            db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE TeacherCode = ? AND "
                                     "ClassCode = ? AND DivisionCode = ? AND SubjectCode = ?"),
                      {teacher, l.codes.classCode, l.codes.divisionCode, l.codes.subjectCode});
        if (written(db, teacher, l) && (savedAlready || isDuplicateAllotment(db, teacher, lines, i))) {
            r.duplicate = true;
            return refuse(kDuplicateText, i, CellEditor::Class);
        }
    }

    const QString status = statusRefusal(loadStatus(db, teacher, lines));
    if (!status.isEmpty()) {
        r.resetScreen = true;
        return refuse(status);
    }

    if (editMode)
        db.execute(QStringLiteral("DELETE FROM WorkAllotmentEntry WHERE ") + kOrdinaryRows, {teacher});
    for (const AllotmentLine& l : lines) {
        if (!written(db, teacher, l))
            continue;
        if (!db.exists(
                QStringLiteral("SELECT 1 FROM ClassDivisionDetails d JOIN ClassDivisionMaster c ON "
                               "c.ClassCode = d.ClassCode WHERE d.ClassCode = ? AND d.DivisionCode = ?"),
                {l.codes.classCode, l.codes.divisionCode}))
            vanished(QStringLiteral("The class or division was deleted by another workstation."));
        db.execute(QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                                  "SubjectCode, NoOfSectionPeriods) VALUES (?, ?, ?, ?, ?)"),
                   {teacher, l.codes.classCode, l.codes.divisionCode, l.codes.subjectCode, l.periods});
    }
    tx.commit();
    r.saved = true;
    r.message = editMode ? kUpdatedText : kSavedText;
    return r;
}

std::optional<shell::Refused<CellEditor>> deleteRefusal(data::Database& db, int teacher,
                                                        const std::vector<AllotmentLine>& lines) {
    auto refused = [](const QString& text) { return shell::Refused<CellEditor>{text, CellEditor::None}; };
    if (db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE TeacherCode = ?"), {teacher}))
        return refused(kPlacedDeleteText);
    for (const AllotmentLine& l : lines)
        if (rowHasClassTeacherEntry(db, teacher, l.codes))
            return refused(kClassTeacherDeleteText);
    // The grid may be older than the table: the stored rows are what the delete would take.
    if (db.exists(
            QStringLiteral("SELECT 1 FROM WorkAllotmentEntry w JOIN TeacherMaster t ON t.TeacherCode = "
                           "w.TeacherCode AND t.ClassCode = w.ClassCode AND t.DivisionCode = w.DivisionCode "
                           "AND t.SubjectCode = w.SubjectCode WHERE w.TeacherCode = ? AND w.ClassCode > 0"),
            {teacher}))
        return refused(kClassTeacherDeleteText);
    if (teacherHasCombinedEntry(db, teacher))
        return refused(kCombinedDeleteText);
    return std::nullopt;
}

shell::Deletion<CellEditor> deleteWorkAllotment(data::Database& db, int teacher,
                                                const std::vector<AllotmentLine>& lines) {
    data::Transaction tx(db);
    if (auto refusal = deleteRefusal(db, teacher, lines))
        return shell::Deletion<CellEditor>::refused(*refusal);
    db.execute(QStringLiteral("DELETE FROM WorkAllotmentEntry WHERE ") + kOrdinaryRows, {teacher});
    tx.commit();
    return {};
}

}   // namespace allotment
