#pragma once
// The lists of master rows that screens offer in combo boxes, lists and trees, each read by one query
// here: a state, blood group or salutation list is a blank entry (code 0, the name " ") first and then
// every row above code 0 by name; the city, teacher, class and division lists have no blank entry
// (withBlankEntry puts one first).

#include <QString>
#include <vector>

#include "data/Database.h"
#include "shell/rules/ComboEntry.h"

namespace masters {

enum class MasterList { State, BloodGroup, Salutation };

// The fixed table, code column and name column of a list (the only identifiers the queries use).
struct MasterTable {
    QString table;
    QString codeColumn;
    QString nameColumn;
};
const MasterTable& masterTable(MasterList list);

using shell::ComboEntry;

// The (code, name) rows of a query whose first two columns are a code and a name, in its order.
std::vector<ComboEntry> comboEntries(data::Database& db, const QString& sql, const data::Params& params = {});

// The blank entry and then every row above code 0 by name. A table without any row gives no entry at
// all, the blank one included.
std::vector<ComboEntry> masterComboEntries(data::Database& db, MasterList list);
// The cities above code 0 of one state, by name.
std::vector<ComboEntry> cityComboEntries(data::Database& db, int stateCode);
// The teachers above code 0 by name, without regard to case.
std::vector<ComboEntry> teacherComboEntries(data::Database& db);
// The classes above code 0 in their class order.
std::vector<ComboEntry> classComboEntries(data::Database& db);
// The divisions above code 0 of one class (above code 0) by name, without regard to case.
std::vector<ComboEntry> divisionComboEntries(data::Database& db, int classCode);

// The blank entry (code 0, the name " ") and then the entries.
std::vector<ComboEntry> withBlankEntry(const std::vector<ComboEntry>& entries);

// A city's state, which schools and teachers do not store but take from their city (0 when unknown).
int stateOfCity(data::Database& db, int cityCode);

}   // namespace masters
