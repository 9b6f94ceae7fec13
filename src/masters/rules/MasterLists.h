#pragma once
// The lists of master rows that screens offer in combo boxes: a state, blood group or salutation list is
// a blank entry (code 0, the name " ") first and then every row above code 0 by name; a city list is the
// cities above code 0 of one state by name, without a blank entry.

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

// A city's state, which schools and teachers do not store but take from their city (0 when unknown).
int stateOfCity(data::Database& db, int cityCode);

}   // namespace masters
