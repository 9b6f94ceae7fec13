/*
 * Fills and reads combo boxes that list master rows as code/name pairs, with the code kept in the
 * item data. masterTable maps a MasterList to its table and columns, and the two entry queries
 * turn rows into ComboEntry lists. setComboEntries swaps in the items while keeping the selected
 * text, and emits currentTextChanged only when that text really changed. linkCityCombo relies on
 * that to refill cities once per state change, and showCity selects a city's state first and then
 * the city.
 */
#include "masters/MasterCombo.h"

#include "data/Database.h"

#include <QComboBox>

namespace masters {

namespace {

// The blank entry is one space rather than an empty string, so findText can locate it and
// comboIsBlank still treats it as blank once trimmed.
const QString kBlank = QStringLiteral(" ");

// Column 0 becomes the code and column 1 the name, in the order the query returns them.
std::vector<ComboEntry> entriesOf(const data::Rows& rows) {
    std::vector<ComboEntry> entries;
    entries.reserve(rows.size());
    for (const data::Row& r : rows)
        entries.push_back({r.toInt(0), r.toText(1)});
    return entries;
}

} // namespace

// Each table description is built once. Any value other than BloodGroup or Salutation, State
// included, falls through to the state table.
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

std::vector<ComboEntry> masterComboEntries(data::Database& db, MasterList list) {
    const MasterTable& m = masterTable(list);
    const QString table = data::quotedIdentifier(m.table);
    const QString code = data::quotedIdentifier(m.codeColumn);
    const QString name = data::quotedIdentifier(m.nameColumn);
    // The blank entry is drawn from the table itself, so an empty table lists nothing at all.
    return entriesOf(db.select(QStringLiteral("SELECT 0, ? FROM %1 UNION SELECT %2, %3 FROM %1 WHERE %2 > 0 "
                                              "ORDER BY 2 COLLATE NOCASE")
                                   .arg(table, code, name),
                               {kBlank}));
}

// City lists have no blank entry and contain only the chosen state's cities with a code above 0.
std::vector<ComboEntry> cityComboEntries(data::Database& db, int stateCode) {
    return entriesOf(db.select(QStringLiteral("SELECT CityCode, CityName FROM CityMaster "
                                              "WHERE CityCode > 0 AND StateCode = ? ORDER BY CityName"),
                               {stateCode}));
}

void setComboEntries(QComboBox* box, const std::vector<ComboEntry>& entries) {
    // The selection survives the refill by text. If "Delhi" was selected and is still listed, it
    // stays selected. Otherwise the blank is chosen, or nothing (index -1) when the list has no
    // blank.
    const QString before = box->currentText();
    {
        // The blocker stops clear and addItem from each emitting currentTextChanged; the single
        // emit below stands in for them.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const ComboEntry& e : entries)
            box->addItem(e.name, e.code);
        int index = box->findText(before);
        if (index < 0)
            index = box->findText(kBlank);
        box->setCurrentIndex(index);
    }
    if (box->currentText() != before)
        emit box->currentTextChanged(box->currentText());
}

void fillMasterCombo(QComboBox* box, data::Database& db, MasterList list) {
    setComboEntries(box, masterComboEntries(db, list));
}

void fillCityCombo(QComboBox* box, data::Database& db, int stateCode) {
    // Clearing first makes the captured text empty, so no city from the previous state is carried
    // over. The city box ends up with nothing selected.
    box->setCurrentIndex(-1);
    setComboEntries(box, cityComboEntries(db, stateCode));
}

// No selection reads as code 0, the same code the blank entry carries.
int comboCode(const QComboBox* box) {
    const int index = box->currentIndex();
    return index < 0 ? 0 : box->itemData(index).toInt();
}

bool comboIsBlank(const QComboBox* box) { return box->currentText().trimmed().isEmpty(); }

// A name that is not listed gives -1, which clears the selection.
void setComboText(QComboBox* box, const QString& name) { box->setCurrentIndex(box->findText(name)); }

// City combos have no blank, so this leaves them with no selection.
void clearCombo(QComboBox* box) { setComboText(box, kBlank); }

// An unknown code also clears the selection and returns false.
bool setComboCode(QComboBox* box, int code) {
    const int index = box->findData(code);
    box->setCurrentIndex(index);
    return index >= 0;
}

void linkCityCombo(QComboBox* stateBox, QComboBox* cityBox, data::Database& db) {
    // The city box is the context, so the connection ends when it is destroyed. db is captured by
    // reference and must outlive the city box.
    QObject::connect(stateBox, &QComboBox::currentTextChanged, cityBox,
                     [stateBox, cityBox, &db] { fillCityCombo(cityBox, db, comboCode(stateBox)); });
}

int stateOfCity(data::Database& db, int cityCode) {
    return db.scalar(QStringLiteral("SELECT StateCode FROM CityMaster WHERE CityCode = ?"), {cityCode}).toInt();
}

// Selecting the state fires the link, if one is set, and that refills the cities. The findData
// check refills only when the city is still missing, for example with no link or with the state
// already selected.
void showCity(QComboBox* stateBox, QComboBox* cityBox, data::Database& db, int cityCode) {
    const int stateCode = stateOfCity(db, cityCode);
    setComboCode(stateBox, stateCode);
    if (cityBox->findData(cityCode) < 0)
        fillCityCombo(cityBox, db, stateCode);
    setComboCode(cityBox, cityCode);
}

} // namespace masters
