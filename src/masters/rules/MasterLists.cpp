/*
 * Supplies the (code, name) lists that fill master combo boxes, each read by one SQL query through
 * comboEntries, which turns the first two result columns into entries. The state, blood group and
 * salutation lists share one query shape that is filled in with the table and column names from
 * masterTable. The other lists have fixed queries, and withBlankEntry can put the blank entry
 * ahead of any list.
 */
#include "masters/rules/MasterLists.h"

#include "data/Database.h"

namespace masters {

namespace {

const QString kBlank = QStringLiteral(" ");

}   // namespace

// The tables are function-local statics, so the returned reference stays valid for the program's
// life. Any value other than BloodGroup or Salutation falls through to the state table.
const MasterTable& masterTable(MasterList list) {
    static const MasterTable state{QStringLiteral("StateMaster"), QStringLiteral("StateCode"),
                                   QStringLiteral("StateName")};
    static const MasterTable bloodGroup{QStringLiteral("BloodGroupMaster"), QStringLiteral("BloodGroupCode"),
                                        QStringLiteral("BloodGroupName")};
    static const MasterTable salutation{QStringLiteral("SalutationMaster"), QStringLiteral("SalutationCode"),
                                        QStringLiteral("SalutationName")};
    switch (list) {
    case MasterList::BloodGroup:
        return bloodGroup;
    case MasterList::Salutation:
        return salutation;
    case MasterList::State:
        break;
    }
    return state;
}

// The names are quoted as identifiers before they are spliced into the SQL, and only the blank
// text is bound as a parameter.
std::vector<ComboEntry> masterComboEntries(data::Database& db, MasterList list) {
    const MasterTable& m = masterTable(list);
    const QString table = data::quotedIdentifier(m.table);
    const QString code = data::quotedIdentifier(m.codeColumn);
    // UNION drops the duplicate blank rows, one per table row, leaving a single (0, " "). Ordering
    // the second column without regard to case puts " " ahead of names that start with a letter or
    // digit. For example, rows (2, "b"), (1, "A") give " ", "A", "b".
    const QString name = data::quotedIdentifier(m.nameColumn);
    // The blank entry is drawn from the table itself, so an empty table lists nothing at all.
    return comboEntries(db,
                        QStringLiteral("SELECT 0, ? FROM %1 UNION SELECT %2, %3 FROM %1 WHERE %2 > 0 "
                                       "ORDER BY 2 COLLATE NOCASE")
                            .arg(table, code, name),
                        {kBlank});
}

// The names sort with CityName's own collation, not NOCASE as in the teacher and division lists. A
// state with no city gives an empty list.
std::vector<ComboEntry> cityComboEntries(data::Database& db, int stateCode) {
    return comboEntries(db,
                        QStringLiteral("SELECT CityCode, CityName FROM CityMaster "
                                       "WHERE CityCode > 0 AND StateCode = ? ORDER BY CityName"),
                        {stateCode});
}

// Teachers whose names differ only in case are ordered by code.
std::vector<ComboEntry> teacherComboEntries(data::Database& db) {
    return comboEntries(
        db, QStringLiteral("SELECT TeacherCode, TeacherName FROM TeacherMaster WHERE TeacherCode > 0 "
                           "ORDER BY TeacherName COLLATE NOCASE, TeacherCode"));
}

// The classes follow ClassOrder, not their names, and code breaks ties.
std::vector<ComboEntry> classComboEntries(data::Database& db) {
    return comboEntries(
        db, QStringLiteral("SELECT ClassCode, ClassName FROM ClassDivisionMaster WHERE ClassCode > 0 "
                           "ORDER BY ClassOrder, ClassCode"));
}

// A class code of 0 or below matches no row, so it gives an empty list.
std::vector<ComboEntry> divisionComboEntries(data::Database& db, int classCode) {
    return comboEntries(db,
                        QStringLiteral("SELECT DivisionCode, DivisionName FROM ClassDivisionDetails "
                                       "WHERE ClassCode = ? AND ClassCode > 0 AND DivisionCode > 0 "
                                       "ORDER BY DivisionName COLLATE NOCASE, DivisionCode"),
                        {classCode});
}

// The result is a new vector, and the entries passed in are left unchanged.
std::vector<ComboEntry> withBlankEntry(const std::vector<ComboEntry>& entries) {
    std::vector<ComboEntry> list{{0, kBlank}};
    list.insert(list.end(), entries.begin(), entries.end());
    return list;
}

int stateOfCity(data::Database& db, int cityCode) {
    return db.scalar(QStringLiteral("SELECT StateCode FROM CityMaster WHERE CityCode = ?"), {cityCode})
        .toInt();
}

// Column 0 is read as the code and column 1 as the name; any further columns are ignored.
std::vector<ComboEntry> comboEntries(data::Database& db, const QString& sql, const data::Params& params) {
    std::vector<ComboEntry> list;
    for (const data::Row& r : db.select(sql, params))
        list.push_back({r.toInt(0), r.toText(1)});
    return list;
}

}   // namespace masters
