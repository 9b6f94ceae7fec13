/*
 * Reads and writes the class-teacher assignment held in the four class-teacher columns of
 * TeacherMaster, and checks it against WorkAllotmentEntry. The list functions fill the screen's
 * boxes. classTeacherEntryOf and classTeacherPostOf look up an assignment from the
 * class-division's side and from the teacher's side, and missingChoice checks the choice before
 * anything is read. saveClassTeacher repeats the allotment and ownership checks inside one
 * transaction before it writes, and deleteClassTeacher zeroes the columns again.
 */
#include "allotment/rules/ClassTeacherRules.h"

#include "data/Database.h"

namespace allotment {

namespace {

using masters::comboEntries;

// The code itself when the period table holds it, else 0.
int existingPeriodCode(data::Database& db, int periodCode) {
    // Codes of 0 or below skip the query. A positive code with no PeriodDuration row also yields
    // 0, for example 7 after period 7 was deleted.
    if (periodCode <= 0)
        return 0;
    return db.exists(QStringLiteral("SELECT 1 FROM PeriodDuration WHERE PeriodCode=?"), {periodCode})
               ? periodCode
               : 0;
}

// Used both by the edit-mode clear in saveClassTeacher and by deleteClassTeacher, so both leave
// the same four zeroes that mean no class teacher.
const QString kClearColumns = QStringLiteral("ClassCode=0, DivisionCode=0, SubjectCode=0, PeriodCode=0");

}   // namespace

std::vector<ComboEntry> allottedTeacherEntries(data::Database& db) {
    // DISTINCT lists a teacher with several allotment rows only once; equal names fall back to
    // code order.
    return comboEntries(db,
                        QStringLiteral("SELECT DISTINCT t.TeacherCode, t.TeacherName FROM TeacherMaster t "
                                       "JOIN WorkAllotmentEntry w ON w.TeacherCode=t.TeacherCode "
                                       "ORDER BY t.TeacherName, t.TeacherCode"));
}

std::vector<ComboEntry> classDivisionTeacherEntries(data::Database& db, int classCode, int divisionCode) {
    // The IS NULL tests are what make a row ordinary: a flag holding any value, even an empty
    // string, excludes the row.
    return comboEntries(db,
                        QStringLiteral("SELECT DISTINCT t.TeacherCode, t.TeacherName FROM TeacherMaster t "
                                       "JOIN WorkAllotmentEntry w ON w.TeacherCode=t.TeacherCode "
                                       "WHERE w.ClassCode=? AND w.DivisionCode=? "
                                       "  AND w.CCSystem IS NULL AND w.CTSystem IS NULL "
                                       "ORDER BY t.TeacherName, t.TeacherCode"),
                        {classCode, divisionCode});
}

std::vector<ComboEntry> classDivisionSubjectEntries(data::Database& db, int classCode, int divisionCode,
                                                    int teacherCode) {
    if (teacherCode > 0)
        return comboEntries(
            db,
            QStringLiteral("SELECT DISTINCT s.SubjectCode, s.SubjectName FROM SubjectMaster s "
                           "JOIN WorkAllotmentEntry w ON w.SubjectCode=s.SubjectCode "
                           "WHERE w.ClassCode=? AND w.DivisionCode=? AND w.TeacherCode=? "
                           "  AND w.CCSystem IS NULL AND w.CTSystem IS NULL "
                           "ORDER BY s.SubjectName, s.SubjectCode"),
            {classCode, divisionCode, teacherCode});
    return comboEntries(db,
                        QStringLiteral("SELECT DISTINCT s.SubjectCode, s.SubjectName FROM SubjectMaster s "
                                       "JOIN WorkAllotmentEntry w ON w.SubjectCode=s.SubjectCode "
                                       "WHERE w.ClassCode=? AND w.DivisionCode=? "
                                       "ORDER BY s.SubjectName, s.SubjectCode"),
                        {classCode, divisionCode});
}

std::vector<ComboEntry> uniformPeriodEntries(data::Database& db) {
    // Text order on purpose: with the default names P10 comes before P2, as the users know the list.
    return comboEntries(db,
                        QStringLiteral("SELECT PeriodCode, PeriodName FROM PeriodDuration WHERE PeriodCode>0 "
                                       "ORDER BY PeriodName, PeriodCode"));
}

std::optional<ClassTeacherEntry> classTeacherEntryOf(data::Database& db, int classCode, int divisionCode) {
    // The LEFT JOIN keeps the entry when the period is 0 or absent from PeriodDuration, but the
    // inner join means a subject code with no SubjectMaster row gives no entry at all. LIMIT 1 by
    // teacher code takes the lowest code if several teacher rows name the class-division.
    const data::Rows rows = db.select(
        QStringLiteral("SELECT t.TeacherCode, t.TeacherName, s.SubjectCode, s.SubjectName, t.PeriodCode, "
                       "  p.PeriodName "
                       "FROM TeacherMaster t JOIN SubjectMaster s ON s.SubjectCode=t.SubjectCode "
                       "LEFT JOIN PeriodDuration p ON p.PeriodCode=t.PeriodCode AND t.PeriodCode>0 "
                       "WHERE t.ClassCode=? AND t.DivisionCode=? ORDER BY t.TeacherCode LIMIT 1"),
        {classCode, divisionCode});
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    ClassTeacherEntry e{r.toInt(0), r.toText(1), r.toInt(2), r.toText(3), 0, {}};
    // A null name, as when the join found no period, leaves the period at 0 and its name empty,
    // even if the stored code was 7.
    if (!r.isNull(5)) {
        e.periodCode = r.toInt(4);
        e.periodName = r.toText(5);
    }
    return e;
}

std::optional<ClassTeacherPost> classTeacherPostOf(data::Database& db, int teacherCode) {
    // All three codes must be above 0, and the class and division must exist in their master
    // tables, so a teacher whose division row was removed reads as holding no post.
    const data::Rows rows = db.select(
        QStringLiteral(
            "SELECT t.ClassCode, t.DivisionCode, c.ClassName, d.DivisionName FROM TeacherMaster t "
            "JOIN ClassDivisionMaster c ON c.ClassCode=t.ClassCode "
            "JOIN ClassDivisionDetails d ON d.ClassCode=t.ClassCode AND d.DivisionCode=t.DivisionCode "
            "WHERE t.TeacherCode=? AND t.ClassCode>0 AND t.DivisionCode>0 AND t.SubjectCode>0"),
        {teacherCode});
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    return ClassTeacherPost{r.toInt(0), r.toInt(1), r.toText(2), r.toText(3)};
}

bool isSubjectAllotted(data::Database& db, int classCode, int divisionCode, int teacherCode,
                       int subjectCode) {
    return db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode=? AND DivisionCode=? "
                                    "AND TeacherCode=? AND SubjectCode=?"),
                     {classCode, divisionCode, teacherCode, subjectCode});
}

std::optional<shell::Refused<ClassTeacherBox>> missingChoice(const ClassTeacherChoice& c,
                                                             bool uniformPeriodWanted) {
    using Missing = shell::Refused<ClassTeacherBox>;
    // Checked in box order, and the first gap wins: class 0 together with teacher 0 reports Class
    // only.
    if (c.classCode <= 0)
        return Missing{QStringLiteral("Select Class Name"), ClassTeacherBox::Class};
    if (c.divisionCode <= 0)
        return Missing{QStringLiteral("Select Division Name"), ClassTeacherBox::Division};
    if (c.teacherCode <= 0)
        return Missing{QStringLiteral("Select Teacher Name"), ClassTeacherBox::Teacher};
    if (c.subjectCode <= 0)
        return Missing{QStringLiteral("Select Subject Name"), ClassTeacherBox::Subject};
    if (uniformPeriodWanted && c.periodCode <= 0)
        return Missing{QStringLiteral("Select Uniform Period Name"), ClassTeacherBox::UniformPeriod};
    return std::nullopt;
}

ClassTeacherSaveResult saveClassTeacher(data::Database& db, const ClassTeacherChoice& c, bool editMode) {
    // Every refusal below returns before any write, so nothing has changed when the outcome is not
    // Saved.
    data::Transaction tx(db);
    // Checked inside the transaction, so that another workstation cannot remove the row in between.
    if (!isSubjectAllotted(db, c.classCode, c.divisionCode, c.teacherCode, c.subjectCode))
        return {ClassTeacherSave::AllotmentMissing, {data::kSaveRefusedText, ClassTeacherBox::Teacher}};
    // A post at the same class-division is this teacher's own present entry and passes. Only a
    // post elsewhere refuses, with an empty text so that the screen asks its own question.
    if (const auto post = classTeacherPostOf(db, c.teacherCode);
        post && (post->classCode != c.classCode || post->divisionCode != c.divisionCode))
        return {ClassTeacherSave::TeacherTaken, {QString(), ClassTeacherBox::Teacher}};
    // An edit skips this test, because it replaces the present holder below.
    if (!editMode) {
        if (const auto entry = classTeacherEntryOf(db, c.classCode, c.divisionCode);
            entry && entry->teacherCode != c.teacherCode)
            return {ClassTeacherSave::ClassDivisionTaken,
                    {classDivisionTakenText(), ClassTeacherBox::Division}};
    }
    // Clearing by class-division before the write moves the entry: editing class 3 division 1 from
    // teacher A to teacher B zeroes A's row, then the next update fills B's row.
    if (editMode)
        db.execute(QStringLiteral("UPDATE TeacherMaster SET ") + kClearColumns +
                       QStringLiteral(" WHERE ClassCode=? AND DivisionCode=?"),
                   {c.classCode, c.divisionCode});
    // Keyed by teacher code, so it overwrites any earlier assignment this teacher had.
    db.execute(
        QStringLiteral("UPDATE TeacherMaster SET ClassCode=?, DivisionCode=?, SubjectCode=?, PeriodCode=? "
                       "WHERE TeacherCode=?"),
        {c.classCode, c.divisionCode, c.subjectCode, existingPeriodCode(db, c.periodCode), c.teacherCode});
    tx.commit();
    return {};
}

bool deleteClassTeacher(data::Database& db, int teacherCode) {
    data::Transaction tx(db);
    // This clears the row whether or not it held a class-division, so the result is true for any
    // existing teacher row.
    const int cleared = db.execute(QStringLiteral("UPDATE TeacherMaster SET ") + kClearColumns +
                                       QStringLiteral(" WHERE TeacherCode=?"),
                                   {teacherCode});
    tx.commit();
    return cleared > 0;
}

QString classDivisionTakenText() {
    return QStringLiteral("This Class-Division Has Been Given A Class Teacher Meanwhile\rChoose It Again To "
                          "See The Entry");
}

QString alreadyClassTeacherQuestion() {
    return QStringLiteral(
        "This Teacher Has Already Been Assigned As A Class Teacher\rDo You Want To View The Details ?");
}

QString deleteClassTeacherQuestion() {
    return QStringLiteral("Do You Want To Delete This Class Teacher Entry ?");
}

}   // namespace allotment
