/*
 * Checks and writes combined groups into WorkAllotmentEntry, where a group is a shared number in
 * CPGroupNo, CCGroupNo or CTGroupNo, with the flag column CP, CC or CT set to its own name.
 * Teacher and class groups also insert system rows, marked 'Y' in CTSystem or CCSystem, next to a
 * main row. combinedGroups links rows into closures with union-find, groupMembers picks one
 * closure, and doubleBooked scans it for clashes. Each save runs checks, clears the old number,
 * draws or keeps a number, writes, checks for double booking and only then commits, all inside one
 * transaction; every refusal returns before tx.commit().
 */
#include "combined/rules/CombinedGroups.h"

#include "data/Database.h"
#include "shell/rules/SharedRoutines.h"

#include <array>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <utility>

namespace combined {

namespace texts {

// The Class case, and any value the switch does not list, both fall through to the class-division
// text after the switch.
QString toBeCombined(Kind kind) {
    switch (kind) {
    case Kind::Subject:
        return QStringLiteral("Select Class-Division-Subject-Teacher To Be Combined");
    case Kind::Teacher:
        return QStringLiteral("Select Teacher-Subject To Be Combined");
    case Kind::Class:
        break;
    }
    return QStringLiteral("Select Class-Division To Be Combined");
}

// "Combined Subject Entry", "Combined Teacher Entry", "Combined Class Entry".
QString entryName(Kind kind) {
    // Any kind other than Subject or Teacher gives "Class", which matches how columnsOf treats it.
    const char* name = kind == Kind::Subject ? "Subject" : kind == Kind::Teacher ? "Teacher" : "Class";
    return QStringLiteral("Combined %1 Entry").arg(QLatin1String(name));
}

QString alreadyExistsForSelection(Kind kind) {
    return QStringLiteral("%1 Already Exists For This Selection").arg(entryName(kind));
}
}   // namespace texts

namespace {

// The number and system columns of a kind; fixed names, never from input.
struct KindColumns {
    // Used both as a column name in SQL and, through kindId, as the text written into that column;
    // for example, the Teacher kind sets column CT to 'CT'.
    const char* flag;
    const char* number;
    const char* system;   // empty for the combined subject kind
};

// Class, and any unlisted value, get the CC set.
KindColumns columnsOf(Kind kind) {
    switch (kind) {
    case Kind::Subject:
        return {"CP", "CPGroupNo", ""};
    case Kind::Teacher:
        return {"CT", "CTGroupNo", "CTSystem"};
    case Kind::Class:
        break;
    }
    return {"CC", "CCGroupNo", "CCSystem"};
}

// The order of these columns fixes the indexes selectGroupRows reads: 0 to 3 are the four codes, 4
// is the periods with NULL read as 0, 5 to 7 are the three group numbers, and 8 and 9 are the
// system flags with NULL read as ''.
const QString kRowColumns = QStringLiteral(
    "TeacherCode, ClassCode, DivisionCode, SubjectCode, COALESCE(NoOfSectionPeriods,0), CPGroupNo, "
    "CCGroupNo, CTGroupNo, COALESCE(CCSystem,''), COALESCE(CTSystem,'')");

// The where text is spliced into the SQL while its values are bound, so callers pass only fixed
// condition text. ORDER BY rowid keeps insertion order, which decides which row combinedGroups
// treats as first for each tie.
std::vector<GroupRow> selectGroupRows(data::Database& db, const QString& where, const data::Params& params) {
    // Typed columns: generation reads the whole table several times a run.
    std::vector<GroupRow> out;
    data::Statement rows(
        db,
        QStringLiteral("SELECT %1 FROM WorkAllotmentEntry WHERE %2 ORDER BY rowid").arg(kRowColumns, where));
    rows.bindAll(params);
    const auto number = [&rows](int i) { return int(rows.columnInt(i)); };
    // Only the exact byte "Y" counts as a system row; '' and any other text read as false.
    const auto yes = [&rows](int i) { return rows.columnBytes(i) == QByteArrayView("Y"); };
    while (rows.next()) {
        GroupRow g;
        g.codes = {number(0), number(1), number(2), number(3)};
        g.periods = number(4);
        g.cpGroupNo = number(5);
        g.ccGroupNo = number(6);
        g.ctGroupNo = number(7);
        g.ccSystem = yes(8);
        g.ctSystem = yes(9);
        out.push_back(g);
    }
    return out;
}

const QString kFourCodes =
    QStringLiteral("TeacherCode=? AND ClassCode=? AND DivisionCode=? AND SubjectCode=?");
// The order matches the placeholders of kFourCodes: teacher, class, division, subject.
data::Params fourCodes(const Allotment& a) { return {a.teacher, a.classCode, a.division, a.subject}; }

// The table and column names are spliced into the SQL text, so only the fixed literals of this
// file are passed.
QString nameOf(data::Database& db, const char* table, const char* codeColumn, const char* nameColumn,
               int code) {
    return db
        .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?")
                    .arg(QLatin1String(nameColumn), QLatin1String(table), QLatin1String(codeColumn)),
                {code})
        .toString()
        .trimmed();
}

// The 16-bit ceiling the group numbers have always had; a counter past it ends the save as an error.
constexpr int kLastGroupNumber = 32767;

int drawNumber(data::Database& db, Kind kind) {
    const int n = modVaviDizer::GetNextNo(db, kindId(kind));
    if (n > kLastGroupNumber || n < 1)
        throw data::DbError(0, QStringLiteral("Overflow"));
    return n;
}

// Two lessons at once for one teacher or one class-division: two rows of the group (the whole closure,
// whatever kinds tie it) that both count in that teacher's or that class-division's load. The system
// rows are the group's own way of putting one teacher or one class-division twice into a slot, which is
// why only counted rows clash. The refusal names whom and the subject of the second row.
std::optional<QString> doubleBooked(data::Database& db, Kind kind, const Allotment& start) {
    // The second member of insert() is false for a repeat. For example, teacher 5 on two counted
    // rows is refused at the second of them, naming teacher 5 and that row's subject.
    std::set<int> teachers;
    std::set<std::pair<int, int>> classDivisions;
    for (const GroupRow& row : groupMembers(db, start)) {
        // The subject name is looked up only once a clash is found.
        auto subject = [&] {
            return nameOf(db, "SubjectMaster", "SubjectCode", "SubjectName", row.codes.subject);
        };
        if (row.countsForTeacher() && !teachers.insert(row.codes.teacher).second) {
            const QString teacher =
                nameOf(db, "TeacherMaster", "TeacherCode", "TeacherName", row.codes.teacher);
            return QStringLiteral(
                       "The Teacher %1 Would Teach Twice At Once In This Group, Also For The Subject %2\r"
                       "Hence You Cannot Have This Teacher In %3")
                .arg(teacher, subject(), texts::entryName(kind));
        }
        if (row.countsForClassDivision() &&
            !classDivisions.insert({row.codes.classCode, row.codes.division}).second) {
            const QString classDivision =
                db.scalar(QStringLiteral("SELECT c.ClassName || '-' || d.DivisionName FROM "
                                         "ClassDivisionMaster c JOIN ClassDivisionDetails d ON "
                                         "d.ClassCode=c.ClassCode WHERE d.ClassCode=? AND d.DivisionCode=?"),
                          {row.codes.classCode, row.codes.division})
                    .toString()
                    .trimmed();
            return QStringLiteral("The Class-Division %1 Would Have Two Periods At Once In This Group, Also "
                                  "For The Subject %2\rHence You Cannot Have This Class-Division In %3")
                .arg(classDivision, subject(), texts::entryName(kind));
        }
    }
    return std::nullopt;
}

// Every code of the row names a master row: its teacher, its subject, its class and the class's division.
// Code 0 names the "none" row of each master, which is no teacher, subject or class-division either.
bool namesMasterRows(data::Database& db, const Allotment& a) {
    // A zero or negative code fails without a query.
    if (a.teacher <= 0 || a.subject <= 0 || a.classCode <= 0 || a.division <= 0)
        return false;
    // The tables are crossed, so a row comes back only when all four master rows exist at once.
    return db.exists(
        QStringLiteral("SELECT 1 FROM TeacherMaster t, SubjectMaster s, ClassDivisionMaster c JOIN "
                       "ClassDivisionDetails d ON d.ClassCode=c.ClassCode WHERE t.TeacherCode=? AND "
                       "s.SubjectCode=? AND c.ClassCode=? AND d.DivisionCode=?"),
        {a.teacher, a.subject, a.classCode, a.division});
}

// reset asks the screen to reset and focus names the field to return to; by default there is
// neither.
SaveResult refusal(const QString& message, bool reset = false, Field focus = Field::None) {
    SaveResult r;
    r.refusal = {message, focus};
    r.resetScreen = reset;
    return r;
}

// A successful save always resets the screen; editing picks the "updated" text over the "saved"
// one.
SaveResult saved(int number, bool editing) {
    SaveResult r;
    r.saved = true;
    r.number = number;
    r.message = editing ? texts::kUpdated : texts::kSaved;
    r.resetScreen = true;
    return r;
}

}   // namespace

// Gives "CP", "CT" or "CC".
QString kindId(Kind kind) { return QLatin1String(columnsOf(kind).flag); }

// kCountsForTeacher is SQL condition text spliced in. The sum of its rows' periods is returned, 0
// when the teacher has none.
qint64 teacherLoad(data::Database& db, int teacherCode) {
    return db
        .scalar(QStringLiteral("SELECT COALESCE(SUM(NoOfSectionPeriods),0) FROM WorkAllotmentEntry "
                               "WHERE TeacherCode=? AND %1")
                    .arg(kCountsForTeacher),
                {teacherCode})
        .toLongLong();
}

std::vector<GroupRow> rowsOfGroup(data::Database& db, Kind kind, int number) {
    // Group number 0 or below marks rows outside every group of the kind, so nothing is queried.
    if (number <= 0)
        return {};
    return selectGroupRows(db, QStringLiteral("%1=?").arg(QLatin1String(columnsOf(kind).number)), {number});
}

std::vector<GroupRow> allGroupRows(data::Database& db) {
    // WHERE 1 keeps every row.
    return selectGroupRows(db, QStringLiteral("1"), {});
}

// Two rows join when they have the same four codes, or the same positive number in a group column
// whose bit is set in links. Example: row 0 has CP 4, row 1 has CP 4 and CT 9, and row 2 has CT 9;
// all three end up in one group even though rows 0 and 2 share no number directly.
Groups combinedGroups(const std::vector<GroupRow>& rows, int links) {
    const int n = int(rows.size());
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&parent](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    // Hangs a's root under b's root; joining two rows already in one set changes nothing.
    auto join = [&](int a, int b) { parent[size_t(root(a))] = root(b); };
    // The first row carrying each tie; a later row carrying it joins that row's group.
    std::map<std::array<int, 4>, int> firstOfCodes;
    // The link is part of the key, so CP number 4 and CT number 4 are separate ties.
    std::map<std::pair<int, int>, int> firstOfNumber;   // (link, group number)
    auto tie = [&](int link, int number, int row) {
        // Columns left out of the mask, and numbers of 0 or below, tie nothing.
        if (!(links & link) || number <= 0)
            return;
        const auto [it, fresh] = firstOfNumber.emplace(std::pair{link, number}, row);
        if (!fresh)
            join(row, it->second);
    };
    for (int i = 0; i < n; ++i) {
        const GroupRow& r = rows[size_t(i)];
        const auto [it, fresh] = firstOfCodes.emplace(
            std::array<int, 4>{r.codes.teacher, r.codes.classCode, r.codes.division, r.codes.subject}, i);
        if (!fresh)
            join(i, it->second);
        tie(kLinkSubject, r.cpGroupNo, i);
        tie(kLinkClass, r.ccGroupNo, i);
        tie(kLinkTeacher, r.ctGroupNo, i);
    }
    Groups groups;
    groups.groupOf.assign(size_t(n), -1);
    std::map<int, int> groupOfRoot;
    for (int i = 0; i < n; ++i) {
        // Group indexes are given in the order each root first shows up, so group 0 holds row 0
        // and each member list keeps row order.
        const auto [it, fresh] = groupOfRoot.emplace(root(i), int(groups.members.size()));
        if (fresh)
            groups.members.emplace_back();
        groups.groupOf[size_t(i)] = it->second;
        groups.members[size_t(it->second)].push_back(i);
    }
    return groups;
}

// Reads the whole table on each call. The result is empty when no row has start's codes. Otherwise
// rows with exactly start's codes come first, then the rest of the closure in row order.
std::vector<GroupRow> groupMembers(data::Database& db, const Allotment& start) {
    const std::vector<GroupRow> rows = allGroupRows(db);
    const Groups groups = combinedGroups(rows);
    std::vector<GroupRow> members;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].codes == start) {
            for (int m : groups.members[size_t(groups.groupOf[i])])
                if (rows[size_t(m)].codes == start)
                    members.push_back(rows[size_t(m)]);
            for (int m : groups.members[size_t(groups.groupOf[i])])
                if (!(rows[size_t(m)].codes == start))
                    members.push_back(rows[size_t(m)]);
            // Every row with start's codes is already joined into one group, so the first match is
            // enough.
            break;
        }
    return members;
}

bool hasPlacedPeriods(data::Database& db, const Allotment& a) {
    return db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE %1").arg(kFourCodes), fourCodes(a));
}

bool groupHasPlacedPeriods(data::Database& db, Kind kind, int number) {
    if (number <= 0)
        return false;
    // True when any row carrying the number in the kind's column has a VaviDizer row with the same
    // four codes.
    return db.exists(
        QStringLiteral("SELECT 1 FROM WorkAllotmentEntry w JOIN VaviDizer v ON "
                       "v.TeacherCode=w.TeacherCode AND v.ClassCode=w.ClassCode AND "
                       "v.DivisionCode=w.DivisionCode AND v.SubjectCode=w.SubjectCode WHERE w.%1=?")
            .arg(QLatin1String(columnsOf(kind).number)),
        {number});
}

bool allotmentExists(data::Database& db, const Allotment& a) {
    // A class, division or subject of 0 or below finds nothing. A teacher of 0 or below matches
    // the class-division-subject under any teacher, which is how saveMainGroup asks about {0,
    // ...}.
    if (a.classCode <= 0 || a.division <= 0 || a.subject <= 0)
        return false;
    if (a.teacher <= 0)
        return db.exists(
            QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode=? AND DivisionCode=? "
                           "AND SubjectCode=?"),
            {a.classCode, a.division, a.subject});
    return db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE %1").arg(kFourCodes),
                     fourCodes(a));
}

// Class and division are required only for a new group. The checks that follow reject fewer than
// two members, missing or placed members, a vanished or placed group being edited, unequal
// periods, a repeated class-division, and a member of another subject group.
SaveResult saveSubjectGroup(data::Database& db, const SubjectGroupSave& save) {
    if (!save.editing && save.classCode <= 0)
        return refusal(QStringLiteral("Select Class"), false, Field::Class);
    if (!save.editing && save.divisionCode <= 0)
        return refusal(QStringLiteral("Select Division"), false, Field::Division);
    if (save.members.size() < 2)
        return refusal(texts::toBeCombined(Kind::Subject));

    // From here on, checks and writes share one transaction; every early return skips the commit.
    data::Transaction tx(db);
    for (const Allotment& m : save.members)
        if (!allotmentExists(db, m))
            return refusal(texts::kMasterDeleted, true);
    for (const Allotment& m : save.members)
        if (hasPlacedPeriods(db, m))
            return refusal(QStringLiteral("Time Table Entry Already Exists For The Selected Combination"),
                           true);
    if (save.editing) {
        // Deleted meanwhile on another workstation: writing its number again would reuse it.
        if (rowsOfGroup(db, Kind::Subject, save.number).empty())
            return refusal(texts::kMasterDeleted, true);
        if (groupHasPlacedPeriods(db, Kind::Subject, save.number))
            return refusal(texts::kGroupPlaced, true);
    }
    std::optional<int> periods;
    std::set<std::pair<int, int>> classDivisions;
    for (const Allotment& m : save.members) {
        // The first row with the member's four codes supplies its periods and its current CP
        // number.
        const GroupRow row = selectGroupRows(db, kFourCodes, fourCodes(m)).front();
        // All members must have the same periods: with 4, 4 and 5, the third member is refused.
        if (periods && *periods != row.periods)
            return refusal(texts::kSamePeriods);
        periods = row.periods;
        // Two members in one class-division are refused.
        if (!classDivisions.insert({m.classCode, m.division}).second)
            return refusal(texts::kSameClassDivision);
        // A member grouped elsewhere meanwhile would be moved out of that group silently.
        if (row.cpGroupNo > 0 && !(save.editing && row.cpGroupNo == save.number))
            return refusal(texts::alreadyExistsForSelection(Kind::Subject));
    }

    // An edit frees every row of the old number before writing it again, so members dropped from
    // the edit leave the group.
    if (save.editing)
        db.execute(QStringLiteral("UPDATE WorkAllotmentEntry SET CP='', CPGroupNo=0 WHERE CPGroupNo=?"),
                   {save.number});
    const int n = save.editing ? save.number : drawNumber(db, Kind::Subject);
    for (const Allotment& m : save.members)
        db.execute(
            QStringLiteral("UPDATE WorkAllotmentEntry SET CP='CP', CPGroupNo=? WHERE %1").arg(kFourCodes),
            {n, m.teacher, m.classCode, m.division, m.subject});
    // Checked after the writes, so the closure already includes the new ties; a clash returns
    // without committing.
    if (const auto twice = doubleBooked(db, Kind::Subject, save.members.front()))
        return refusal(*twice);
    tx.commit();

    return saved(n, save.editing);
}

// A teacher group adds teacher-subject pairs inside the main row's class-division, and a class
// group adds class-divisions with the main row's teacher and subject; each added pair becomes an
// inserted system row.
SaveResult saveMainGroup(data::Database& db, const MainGroupSave& save) {
    const bool teacherKind = save.kind == Kind::Teacher;
    const KindColumns col = columnsOf(save.kind);
    const Allotment& main = save.main;
    if (main.classCode <= 0)
        return refusal(QStringLiteral("Select Class"), false, Field::Class);
    if (main.division <= 0)
        return refusal(QStringLiteral("Select Division"), false, Field::Division);
    if (main.subject <= 0)
        return refusal(QStringLiteral("Select Subject"), false, Field::Subject);
    // blankField is set only for the class kind.
    if (save.periods <= 0 || main.teacher <= 0) {
        SaveResult r = refusal(QStringLiteral("Reselect The Subject"), false, Field::Subject);
        r.blankField = !teacherKind;
        return r;
    }
    if (save.added.empty())
        return refusal(texts::toBeCombined(save.kind));

    // The system row each added row stands for.
    std::vector<Allotment> systemRows;
    for (const AddedRow& a : save.added)
        systemRows.push_back(teacherKind ? Allotment{a.teacher, main.classCode, main.division, a.subject}
                                         : Allotment{main.teacher, a.classCode, a.division, main.subject});

    data::Transaction tx(db);
    if (!allotmentExists(db, main)) {
        // A missing main row sends the teacher kind back to Class with the field blanked; the
        // class kind resets the whole screen.
        SaveResult r = refusal(texts::kMasterDeleted, !teacherKind, teacherKind ? Field::Class : Field::None);
        r.blankField = teacherKind;
        return r;
    }
    // An added teacher, subject or class-division deleted meanwhile on another workstation would be
    // written as a system row that no master row stands behind.
    for (const Allotment& s : systemRows)
        if (!namesMasterRows(db, s))
            return refusal(texts::kMasterDeleted, true);
    // An added row must not duplicate an allotment already there (the group's own rows aside when editing).
    for (const Allotment& s : systemRows) {
        // When editing, rows that already carry this group's number in the kind's column do not
        // count, so the group's own system rows do not block it. A new group is blocked by any
        // teacher in that class-division-subject.
        const bool taken =
            save.editing
                ? db.exists(
                      QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE ClassCode=? AND DivisionCode=? "
                                     "AND SubjectCode=? AND %1<>?")
                          .arg(QLatin1String(col.number)),
                      {s.classCode, s.division, s.subject, save.number})
                : allotmentExists(db, {0, s.classCode, s.division, s.subject});
        if (taken) {
            SaveResult r = refusal(
                teacherKind ? QStringLiteral(
                                  "Already 'Work Allotment Entry' Exists For The Combined Teacher-Subject\r\n"
                                  "Reselect The Combination")
                            : QStringLiteral(
                                  "Already 'Work Allotment Entry' Exists For The Combined Class-Division\r\n"
                                  "Reselect The Combination"),
                false, Field::AddList);
            r.blankField = true;
            r.clearAdded = true;
            return r;
        }
    }
    if (hasPlacedPeriods(db, main))
        return refusal(
            teacherKind
                ? QStringLiteral(
                      "Time Table Entry Already Exists For The Main Class-Division-Subject-Teacher")
                : QStringLiteral("Time Table Entry Already Exists For The Main Class-Division-Subject"),
            true);
    for (const Allotment& s : systemRows)
        if (hasPlacedPeriods(db, s))
            return refusal(
                teacherKind
                    ? QStringLiteral("Already 'Work Allotment Entry' Exists For The Combined "
                                     "Class-Division-Subject-Teacher")
                    : QStringLiteral(
                          "Already 'Work Allotment Entry' Exists For The Combined Class-Division-Subject"),
                true);
    if (save.editing) {
        // The group being edited must still have a non-system row with its number, which is its
        // main row.
        if (!db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE %1=? AND COALESCE(%2,'')<>'Y'")
                           .arg(QLatin1String(col.number), QLatin1String(col.system)),
                       {save.number}))
            return refusal(texts::kMasterDeleted, true);
        if (groupHasPlacedPeriods(db, save.kind, save.number))
            return refusal(texts::kGroupPlaced, true);
    }
    // Taking over a row that heads another group of this kind would leave that group's system rows
    // without a main row.
    const int mainNumber =
        db.scalar(QStringLiteral("SELECT MAX(%1) FROM WorkAllotmentEntry WHERE %2 AND COALESCE(%3,'')<>'Y'")
                      .arg(QLatin1String(col.number), kFourCodes, QLatin1String(col.system)),
                  fourCodes(main))
            .toInt();
    if (mainNumber > 0 && !(save.editing && mainNumber == save.number))
        return refusal(texts::alreadyExistsForSelection(save.kind), false, Field::Subject);

    // The old system rows go here, and the current ones are inserted again below.
    if (save.editing)
        db.execute(QStringLiteral("DELETE FROM WorkAllotmentEntry WHERE %1=? AND %2='Y'")
                       .arg(QLatin1String(col.number), QLatin1String(col.system)),
                   {save.number});
    const int n = save.editing ? save.number : drawNumber(db, save.kind);
    // The former main row (an edit may move the group to another) loses the number.
    db.execute(QStringLiteral("UPDATE WorkAllotmentEntry SET %1='', %2=0 WHERE %2=? AND COALESCE(%3,'')<>'Y'")
                   .arg(QLatin1String(col.flag), QLatin1String(col.number), QLatin1String(col.system)),
               {n});
    // Only the main row's non-system rows get the flag and the number.
    db.execute(
        QStringLiteral("UPDATE WorkAllotmentEntry SET %1=?, %2=? WHERE %3 AND COALESCE(%4,'')<>'Y'")
            .arg(QLatin1String(col.flag), QLatin1String(col.number), kFourCodes, QLatin1String(col.system)),
        {kindId(save.kind), n, main.teacher, main.classCode, main.division, main.subject});
    const QString insert = data::insertStatement(
        QStringLiteral("WorkAllotmentEntry"),
        {QStringLiteral("TeacherCode"), QStringLiteral("ClassCode"), QStringLiteral("DivisionCode"),
         QStringLiteral("SubjectCode"), QStringLiteral("NoOfSectionPeriods"), QStringLiteral("CP"),
         QStringLiteral("CC"), QStringLiteral("CT"), QStringLiteral("CPGroupNo"), QStringLiteral("CCGroupNo"),
         QStringLiteral("CTGroupNo"), QStringLiteral("CCSystem"), QStringLiteral("CTSystem")});
    // For a teacher row, CT is 'CT', CTGroupNo is n and CTSystem is 'Y'; for a class row, CC is
    // 'CC', CCGroupNo is n and CCSystem is 'Y'. The other numbers are 0, and the periods are the
    // main row's.
    for (const Allotment& s : systemRows) {
        if (teacherKind)
            db.execute(insert,
                       {s.teacher, s.classCode, s.division, s.subject, save.periods, QString(""), QString(""),
                        QStringLiteral("CT"), 0, 0, n, QString(""), QStringLiteral("Y")});
        else
            db.execute(insert,
                       {s.teacher, s.classCode, s.division, s.subject, save.periods, QString(""),
                        QStringLiteral("CC"), QString(""), 0, n, 0, QStringLiteral("Y"), QString("")});
    }
    if (const auto twice = doubleBooked(db, save.kind, main))
        return refusal(*twice);
    tx.commit();

    return saved(n, save.editing);
}

// The members stay as ordinary allotments with CP and CPGroupNo cleared; an empty Deletion means
// nothing was refused.
shell::Deletion<Field> deleteSubjectGroup(data::Database& db, int number) {
    // No lock against placed periods: they stay as ordinary periods of each former member.
    data::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE WorkAllotmentEntry SET CP='', CPGroupNo=0 WHERE CPGroupNo=?"),
               {number});
    tx.commit();
    return {};
}

// Refused while any member has placed periods.
shell::Deletion<Field> deleteMainGroup(data::Database& db, Kind kind, int number) {
    const KindColumns col = columnsOf(kind);
    data::Transaction tx(db);
    if (groupHasPlacedPeriods(db, kind, number))
        return shell::Deletion<Field>::refused(
            {QStringLiteral("Already Time Table Entry Exists For This Group\r\nSo You Cannot Delete This "
                            "Group\r\n(If You Want To Delete, You Have To Delete The Corresponding "
                            "VaviDizer Entries)"),
             Field::None});
    // System rows are deleted before the numbers are cleared; in the other order they would lose
    // the number this delete finds them by and would stay behind.
    db.execute(QStringLiteral("DELETE FROM WorkAllotmentEntry WHERE %1=? AND %2='Y'")
                   .arg(QLatin1String(col.number), QLatin1String(col.system)),
               {number});
    // What is left with the number, which is the main row, loses its flag and number.
    db.execute(QStringLiteral("UPDATE WorkAllotmentEntry SET %1='', %2=0 WHERE %2=?")
                   .arg(QLatin1String(col.flag), QLatin1String(col.number)),
               {number});
    tx.commit();
    return {};
}

}   // namespace combined
