/*
 * Supplies the work allotment screen's data: the subject and class lists with a blank first entry,
 * the teacher's short name and weekly periods, and his saved allotment rows. Each comes from one
 * direct query whose columns are copied into the result structs.
 */
#include "allotment/rules/WorkAllotmentLists.h"

#include "data/Database.h"

namespace allotment {

namespace {

// The blank entry, then the query's (code, name) rows.
std::vector<ComboEntry> entries(data::Database& db, const QString& sql) {
    // The blank entry comes first, so index 0 of every list is the no-choice code 0.
    return masters::withBlankEntry(masters::comboEntries(db, sql));
}

}   // namespace

std::vector<ComboEntry> subjectEntries(data::Database& db) {
    // NOCASE sorts without regard to letter case, so "biology" and "Biology" sort together.
    return entries(db,
                   QStringLiteral("SELECT SubjectCode, SubjectName FROM SubjectMaster WHERE SubjectCode > 0 "
                                  "ORDER BY SubjectName COLLATE NOCASE"));
}

std::vector<ComboEntry> classEntries(data::Database& db) {
    return entries(db,
                   QStringLiteral("SELECT ClassCode, ClassName FROM ClassDivisionMaster WHERE ClassCode > 0 "
                                  "ORDER BY ClassName COLLATE NOCASE"));
}

// Returns nothing when the code has no TeacherMaster row; saveWorkAllotment treats that as a
// teacher deleted meanwhile.
std::optional<TeacherInfo> readTeacher(data::Database& db, int teacher) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT TeacherShortName, NoOfPeriods FROM TeacherMaster WHERE TeacherCode = ?"),
        {teacher});
    if (rows.empty())
        return std::nullopt;
    return TeacherInfo{rows[0].toText(0), rows[0].toInt(1)};
}

std::vector<SavedAllotment> teacherAllotments(data::Database& db, int teacher) {
    // The inner joins drop any row whose class, division or subject master row is missing. The
    // CASE column is 1 only for the row that matches the teacher's own class-teacher columns.
    // Within a class-division, rowid keeps the rows in insertion order.
    const data::Rows rows = db.select(
        QStringLiteral(
            "SELECT c.ClassName, d.DivisionName, s.SubjectName, w.NoOfSectionPeriods, w.CPGroupNo, "
            "w.CCGroupNo, w.CTGroupNo, w.ClassCode, w.DivisionCode, w.SubjectCode, w.CCSystem, w.CTSystem, "
            "CASE WHEN t.ClassCode = w.ClassCode AND t.DivisionCode = w.DivisionCode AND "
            "t.SubjectCode = w.SubjectCode THEN 1 ELSE 0 END "
            "FROM WorkAllotmentEntry w "
            "JOIN TeacherMaster t ON t.TeacherCode = w.TeacherCode "
            "JOIN ClassDivisionMaster c ON c.ClassCode = w.ClassCode "
            "JOIN ClassDivisionDetails d ON d.ClassCode = w.ClassCode AND d.DivisionCode = w.DivisionCode "
            "JOIN SubjectMaster s ON s.SubjectCode = w.SubjectCode "
            "WHERE w.TeacherCode = ? ORDER BY w.ClassCode, w.DivisionCode, w.rowid"),
        {teacher});
    std::vector<SavedAllotment> list;
    for (const data::Row& r : rows) {
        SavedAllotment a;
        a.line.className = r.toText(0);
        a.line.divisionName = r.toText(1);
        a.line.subjectName = r.toText(2);
        a.line.periods = r.toInt(3);
        a.cpGroupNo = r.toInt(4);
        a.ccGroupNo = r.toInt(5);
        a.ctGroupNo = r.toInt(6);
        // Columns 7 to 9 hold the codes in class, division, subject order.
        a.line.codes = {r.toInt(7), r.toInt(8), r.toInt(9)};
        a.line.ccSystem = r.toText(10);
        a.line.ctSystem = r.toText(11);
        a.classTeacher = r.toInt(12) != 0;
        list.push_back(a);
    }
    return list;
}

}   // namespace allotment
