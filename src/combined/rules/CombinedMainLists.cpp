/*
 * Serves the combined teacher and combined class screens before their save: it reads their pick
 * lists and grid rows from WorkAllotmentEntry joined to the masters, finds the main allotment, and
 * runs the add and remove checks. checkAdd sends a candidate to the kind's check, which tries its
 * refusals in a fixed order and returns the first as an AddCheck with the message, focus and
 * screen resets the screen applies. The placed-period locks look up VaviDizer through systemRowOf,
 * the allotment a grid row becomes beside the main one. Nothing here writes to the database.
 */
#include "combined/rules/CombinedMainLists.h"

#include "data/Database.h"

#include <algorithm>

namespace combined {

namespace texts {

QString removeQuestion(Kind kind) {
    return kind == Kind::Teacher
               ? QStringLiteral("Do You Want To Remove The Selected Teacher And Subject From The Group ?")
               : QStringLiteral("Do You Want To Remove The Selected Class-Division From The Group ?");
}

// entryName supplies the kind's screen name, so each kind asks about its own entry.
QString deleteQuestion(Kind kind) {
    return QStringLiteral("Do You Want To Delete This %1 ?").arg(entryName(kind));
}
}   // namespace texts

namespace {

// A single space, so the blank entry is non-empty text; isBlank trims it and treats it as blank.
const QString kBlank = QStringLiteral(" ");
// checkPair compares the refusal text with this value to tell the main-teacher case from the
// already-listed case, so the two must stay the same string.
const QString kMainTeacherPicked = QStringLiteral("You Cannot Select The Same Teacher");

// Takes the list by value and puts the blank entry, code 0, in front of the query's rows.
std::vector<ComboEntry> withBlank(std::vector<ComboEntry> entries) {
    entries.insert(entries.begin(), ComboEntry{0, kBlank});
    return entries;
}

std::vector<ComboEntry> listOf(data::Database& db, const QString& sql, const data::Params& params = {}) {
    return withBlank(masters::comboEntries(db, sql, params));
}

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// accepted stays false, withIcon true and resetScreen false, so callers change only the fields
// that differ.
AddCheck addRefused(const QString& message, AddFocus focus = AddFocus::None, bool blankFirst = false) {
    AddCheck c;
    c.message = message;
    c.focus = focus;
    c.blankFirstAddList = blankFirst;
    return c;
}

// Whether the class-division already has an allotment of the subject by any teacher; while a group is
// edited its own rows do not count, so that a row taken out of the grid can be put back.
bool subjectTaken(data::Database& db, Kind kind, int classCode, int divisionCode, int subjectCode,
                  const MainPick& pick) {
    // The kind picks the group column that leaves out the edited group's own rows. For example,
    // while teacher group 3 is edited, rows with CTGroupNo 3 are ignored, so a pair taken out of
    // the grid can be added again.
    QString sql = QStringLiteral(
        "SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode=? AND DivisionCode=? AND SubjectCode=?");
    data::Params params{classCode, divisionCode, subjectCode};
    if (pick.editing) {
        sql +=
            kind == Kind::Teacher ? QStringLiteral(" AND CTGroupNo<>?") : QStringLiteral(" AND CCGroupNo<>?");
        params.push_back(pick.number);
    }
    return db.exists(sql, params);
}

// The pair checks of the teacher screen, in their order.
AddCheck checkPair(data::Database& db, const MainPick& pick, const ListedRow& pair,
                   const std::vector<ListedRow>& listed) {
    const int teacher = pair.code1;
    const int subject = pair.code2;
    // The pick refusals come first, before the blank checks. A teacher picked with a blank name
    // never matches the main teacher, and code 0 skips the listed check.
    if (const QString r = teacherPickRefusal(pick, teacher, pair.name1, listed); !r.isEmpty()) {
        // The same teacher (by name) changes nothing else; a teacher listed already is picked afresh.
        const bool same = r == kMainTeacherPicked;
        // The main-teacher refusal leaves focus and lists alone. An already-listed teacher moves
        // focus to the teacher list and blanks it.
        return addRefused(r, same ? AddFocus::None : AddFocus::FirstAddList, !same);
    }
    if (isBlank(pair.name1) || teacher <= 0)
        return addRefused(QStringLiteral("Select Teacher"), AddFocus::FirstAddList);
    if (isBlank(pair.name2) || subject <= 0)
        return addRefused(QStringLiteral("Select Subject"), AddFocus::SecondAddList);
    // The pair's subject is looked up in the main class-division, taught by any teacher.
    if (subjectTaken(db, Kind::Teacher, pick.main.classCode, pick.main.division, subject, pick))
        return addRefused(QStringLiteral("'Work Allotment Entry' Already Exists For The Selected "
                                         "Class-Division-Subject-Teacher\rHence This Combination Cannot Be "
                                         "Added In A Combined Teacher Group"));
    // A teacher of the main allotment's combined subject group already stands in another class-division
    // in these periods.
    if (pick.cpGroupNo > 0 &&
        db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE TeacherCode=? AND CPGroupNo=?"),
                  {teacher, pick.cpGroupNo})) {
        AddCheck c = addRefused(
            QStringLiteral("The Teacher %1 Has A Combined Subject Entry With %2 For %3-%4-%5\r"
                           "Hence Combined Teacher Entry Is Not Possible For The Selected "
                           "Teacher %1")
                .arg(pair.name1, pick.teacherName, pick.className, pick.divisionName, pick.subjectName));
        // Only this refusal shows no icon.
        c.withIcon = false;
        return c;
    }
    // The teacher's week: his own periods less his load (combined class rows aside) less the main
    // allotment's, plus what his row in the edited group already counts (the save writes it again).
    const int periodsPerWeek =
        db.scalar(QStringLiteral("SELECT COALESCE(NoOfPeriods,0) FROM TeacherMaster WHERE TeacherCode=?"),
                  {teacher})
            .toInt();
    // teacherLoad leaves out combined class system rows but counts combined teacher system rows.
    // That is why `own` adds back the row this teacher already has in the edited group.
    const qint64 load = teacherLoad(db, teacher);
    const int own =
        pick.editing ? db.scalar(QStringLiteral(
                                     "SELECT COALESCE(NoOfSectionPeriods,0) FROM WorkAllotmentEntry WHERE "
                                     "CTSystem='Y' AND CTGroupNo=? AND TeacherCode=? ORDER BY rowid LIMIT 1"),
                                 {pick.number, teacher})
                           .toInt()
                     : 0;
    // Worked in qint64 because load is qint64. Example: 30 periods a week, load 26, main periods
    // 6, no own row gives spare -2, and the message says "Exceed By 2". When editing with his own
    // row of 6, spare is 4 and the pair is accepted.
    const qint64 spare = periodsPerWeek - load - pick.periods + own;
    if (spare < 0)
        return addRefused(
            QStringLiteral("No. Of Periods Alloted For Teacher %1 Is Only %2\rBut This Selection Will "
                           "Exceed By %3\rSo You Cannot Add This Teacher In This Combined Teacher "
                           "Group")
                .arg(pair.name1)
                .arg(periodsPerWeek)
                .arg(-spare));
    // Runs only once the main class and division are picked. It passes number 0, so only the
    // listed rows beside the main allotment are checked, not the saved group's other rows.
    if (pick.main.classCode > 0 && pick.main.division > 0 &&
        groupLocked(db, Kind::Teacher, pick.main, listed, 0))
        return addRefused(texts::kGroupPlaced, AddFocus::FirstAddList, true);
    AddCheck ok;
    ok.accepted = true;
    return ok;
}

// The class-division checks of the class screen, in their order.
AddCheck checkClassDivision(data::Database& db, const MainPick& pick, const ListedRow& row,
                            const std::vector<ListedRow>& listed) {
    // The class screen checks the candidate's class and division first, then the main subject.
    if (isBlank(row.name1) || row.code1 <= 0)
        return addRefused(QStringLiteral("Select Class"));
    if (isBlank(row.name2) || row.code2 <= 0)
        return addRefused(QStringLiteral("Select Division"));
    // With no main subject, focus goes to the first blank main list in the order class, division,
    // subject.
    if (isBlank(pick.subjectName) || pick.main.subject <= 0) {
        if (isBlank(pick.className))
            return addRefused(QStringLiteral("Select Class"), AddFocus::MainClass);
        if (isBlank(pick.divisionName))
            return addRefused(QStringLiteral("Select Division"), AddFocus::MainDivision);
        return addRefused(QStringLiteral("Select Subject"), AddFocus::MainSubject);
    }
    // The main class-division heads the group, so it cannot also be one of its added rows.
    if (row.code1 == pick.main.classCode && row.code2 == pick.main.division)
        return addRefused(
            QStringLiteral("The Selected Class Is The Main Class To Which Other Classes Will Be "
                           "Combined\rHence You Cannot Add This Class To The List"),
            AddFocus::SecondAddList);
    // Looks for the main subject in the candidate class-division. While editing, rows of this CC
    // group are left out.
    if (subjectTaken(db, Kind::Class, row.code1, row.code2, pick.main.subject, pick))
        return addRefused(
            QStringLiteral("'Work Allotment Entry' Already Exists For The Selected "
                           "Class-Division-Subject\rHence This Combination Cannot Be Added In A "
                           "Combined Class Group"),
            AddFocus::SecondAddList);
    // Catches rows already in the grid but not yet saved, which the database query cannot see.
    if (std::any_of(listed.begin(), listed.end(),
                    [&](const ListedRow& l) { return l.code1 == row.code1 && l.code2 == row.code2; }))
        return addRefused(
            QStringLiteral("Already This Class-Division Is Added In This Group\rYou Cannot Add It Again"),
            AddFocus::SecondAddList);
    // Unlike the teacher screen, this passes the edited group's number, so a placed period on any
    // saved row of the group also locks it. The refusal sends the screen back to idle.
    if (groupLocked(db, Kind::Class, pick.main, listed, pick.editing ? pick.number : 0)) {
        AddCheck c = addRefused(texts::kGroupPlaced);
        c.resetScreen = true;
        return c;
    }
    AddCheck ok;
    ok.accepted = true;
    return ok;
}

}   // namespace

// ClassOrder is selected so DISTINCT can order by it. ClassCode>0 keeps code-0 seed rows out of
// the list.
std::vector<ComboEntry> mainClassEntries(data::Database& db) {
    return listOf(
        db, QStringLiteral("SELECT DISTINCT a.ClassCode, b.ClassName, b.ClassOrder FROM WorkAllotmentEntry a "
                           "JOIN ClassDivisionMaster b ON a.ClassCode=b.ClassCode WHERE a.ClassCode>0 "
                           "ORDER BY b.ClassOrder, b.ClassName"));
}

// Joins on both codes because division names belong to a class.
std::vector<ComboEntry> mainDivisionEntries(data::Database& db, int classCode) {
    return listOf(db,
                  QStringLiteral("SELECT DISTINCT a.DivisionCode, b.DivisionName FROM WorkAllotmentEntry a "
                                 "JOIN ClassDivisionDetails b ON a.DivisionCode=b.DivisionCode AND "
                                 "a.ClassCode=b.ClassCode WHERE a.ClassCode=? AND a.DivisionCode>0 "
                                 "ORDER BY b.DivisionName COLLATE NOCASE"),
                  {classCode});
}

// For the teacher kind, %1 removes combined teacher system rows. For the class kind it is empty,
// so every allotted subject is listed.
std::vector<ComboEntry> mainSubjectEntries(data::Database& db, Kind kind, int classCode, int divisionCode) {
    return listOf(
        db,
        QStringLiteral("SELECT DISTINCT a.SubjectCode, b.SubjectName FROM WorkAllotmentEntry a "
                       "JOIN SubjectMaster b ON a.SubjectCode=b.SubjectCode WHERE a.ClassCode=? AND "
                       "a.DivisionCode=? AND a.SubjectCode>0 %1 ORDER BY b.SubjectName COLLATE NOCASE")
            .arg(kind == Kind::Teacher ? QStringLiteral("AND COALESCE(a.CTSystem,'')=''") : QString()),
        {classCode, divisionCode});
}

// The first user row by rowid that has neither system flag. The inner join drops a row whose
// teacher master is gone, and then the result is nullopt.
std::optional<MainAllotment> mainAllotment(data::Database& db, int classCode, int divisionCode,
                                           int subjectCode) {
    const data::Rows rows = db.select(
        QStringLiteral("SELECT a.TeacherCode, a.CPGroupNo, COALESCE(a.NoOfSectionPeriods,0), b.TeacherName "
                       "FROM WorkAllotmentEntry a JOIN TeacherMaster b ON a.TeacherCode=b.TeacherCode "
                       "WHERE a.ClassCode=? AND a.DivisionCode=? AND a.SubjectCode=? AND "
                       "COALESCE(a.CCSystem,'')='' AND COALESCE(a.CTSystem,'')='' "
                       "ORDER BY a.rowid LIMIT 1"),
        {classCode, divisionCode, subjectCode});
    if (rows.empty())
        return std::nullopt;
    // The select order (teacher, CP group, periods, name) differs from MainAllotment's field order
    // (teacher, periods, CP group, name), so the indexes are swapped on purpose.
    return MainAllotment{rows[0].toInt(0), rows[0].toInt(2), rows[0].toInt(1), rows[0].toText(3)};
}

// %1 is the kind's group column, %2 its flag column matched against kindId, and %3 its system
// column, which must be blank so only a main row qualifies. No matching row gives 0.
int groupHeadedBy(data::Database& db, Kind kind, const Allotment& main) {
    const bool ct = kind == Kind::Teacher;
    return db
        .scalar(QStringLiteral("SELECT %1 FROM WorkAllotmentEntry WHERE ClassCode=? AND DivisionCode=? AND "
                               "SubjectCode=? AND TeacherCode=? AND %2=? AND COALESCE(%3,'')='' AND %1>0 "
                               "ORDER BY rowid LIMIT 1")
                    .arg(ct ? QStringLiteral("CTGroupNo") : QStringLiteral("CCGroupNo"),
                         ct ? QStringLiteral("CT") : QStringLiteral("CC"),
                         ct ? QStringLiteral("CTSystem") : QStringLiteral("CCSystem")),
                {main.classCode, main.division, main.subject, main.teacher, kindId(kind)})
        .toInt();
}

std::vector<ListedRow> listedRowsOfGroup(data::Database& db, Kind kind, int number) {
    // Names come first and codes last, matching ListedRow's field order. The class query joins
    // SubjectMaster and TeacherMaster without reading them, only so rows whose subject or teacher
    // master is gone are dropped.
    const QString sql =
        kind == Kind::Teacher
            ? QStringLiteral("SELECT b.TeacherName, c.SubjectName, a.TeacherCode, a.SubjectCode "
                             "FROM WorkAllotmentEntry a JOIN TeacherMaster b ON a.TeacherCode=b.TeacherCode "
                             "JOIN SubjectMaster c ON a.SubjectCode=c.SubjectCode "
                             "WHERE a.CTGroupNo=? AND a.CTSystem='Y' ORDER BY a.rowid")
            : QStringLiteral(
                  "SELECT c.ClassName, b.DivisionName, a.ClassCode, a.DivisionCode "
                  "FROM WorkAllotmentEntry a JOIN ClassDivisionDetails b ON a.ClassCode=b.ClassCode "
                  "AND a.DivisionCode=b.DivisionCode JOIN ClassDivisionMaster c ON "
                  "b.ClassCode=c.ClassCode JOIN SubjectMaster d ON a.SubjectCode=d.SubjectCode "
                  "JOIN TeacherMaster e ON a.TeacherCode=e.TeacherCode "
                  "WHERE a.CCGroupNo=? AND a.CCSystem='Y' ORDER BY a.rowid");
    std::vector<ListedRow> rows;
    for (const data::Row& r : db.select(sql, {number}))
        rows.push_back({r.toText(0), r.toText(1), r.toInt(2), r.toInt(3)});
    return rows;
}

// code1/code2 become teacher/subject for a pair, and class/division for a class-division.
AddedRow addedRow(Kind kind, const ListedRow& row) {
    return kind == Kind::Teacher ? AddedRow{row.code1, row.code2, 0, 0}
                                 : AddedRow{0, 0, row.code1, row.code2};
}

std::vector<AddedRow> addedRows(Kind kind, const std::vector<ListedRow>& rows) {
    std::vector<AddedRow> out;
    for (const ListedRow& r : rows)
        out.push_back(addedRow(kind, r));
    return out;
}

// Allotment's order is teacher, class, division, subject. With main {5,2,1,7}, a pair (9,4) gives
// {9,2,1,4}, and a class-division (3,2) gives {5,3,2,7}.
Allotment systemRowOf(Kind kind, const Allotment& main, const ListedRow& row) {
    return kind == Kind::Teacher ? Allotment{row.code1, main.classCode, main.division, row.code2}
                                 : Allotment{main.teacher, row.code1, row.code2, main.subject};
}

bool groupLocked(data::Database& db, Kind kind, const Allotment& main, const std::vector<ListedRow>& listed,
                 int number) {
    // Listed rows are checked first, because they may not be saved yet. Number 0 skips the check
    // on the saved group.
    for (const ListedRow& row : listed)
        if (hasPlacedPeriods(db, systemRowOf(kind, main, row)))
            return true;
    return number > 0 && groupHasPlacedPeriods(db, kind, number);
}

QString teacherPickRefusal(const MainPick& pick, int teacher, const QString& teacherName,
                           const std::vector<ListedRow>& listed) {
    // Compares by trimmed name, not code. A blank main teacher name never refuses.
    if (!isBlank(pick.teacherName) && teacherName.trimmed() == pick.teacherName.trimmed())
        return kMainTeacherPicked;
    if (teacher > 0 && std::any_of(listed.begin(), listed.end(),
                                   [teacher](const ListedRow& l) { return l.code1 == teacher; }))
        return QStringLiteral("Already The Selected Teacher Is Added In This Group\rYou Cannot Add It Again");
    return {};
}

QString divisionPickRefusal(data::Database& db, const MainPick& pick, int classCode, int divisionCode) {
    // Stays silent until the class, division, main subject and main teacher are all known.
    if (classCode <= 0 || divisionCode <= 0 || pick.main.subject <= 0 || pick.main.teacher <= 0)
        return {};
    if (!hasPlacedPeriods(db, {pick.main.teacher, classCode, divisionCode, pick.main.subject}))
        return {};
    // Reuses the subject-taken text of checkClassDivision.
    return QStringLiteral(
        "'Work Allotment Entry' Already Exists For The Selected Class-Division-Subject\rHence "
        "This Combination Cannot Be Added In A Combined Class Group");
}

AddCheck checkAdd(data::Database& db, Kind kind, const MainPick& pick, const ListedRow& candidate,
                  const std::vector<ListedRow>& listed) {
    return kind == Kind::Teacher ? checkPair(db, pick, candidate, listed)
                                 : checkClassDivision(db, pick, candidate, listed);
}

// Looks only at the clicked row beside the main allotment picked now, not at the rest of the
// group.
bool removeLocked(data::Database& db, Kind kind, const Allotment& main, const ListedRow& row) {
    return hasPlacedPeriods(db, systemRowOf(kind, main, row));
}

}   // namespace combined
