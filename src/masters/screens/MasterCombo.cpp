/*
 * Connects combo boxes to the master lists: it fills them from MasterLists, ties a city box to its
 * state box, and puts add buttons beside them. An add button opens the list's master form and, on
 * return, reads the list again and chooses the added row.
 */
#include "masters/screens/MasterCombo.h"

#include "data/Database.h"
#include "masters/rules/MasterDescription.h"
#include "shell/screens/AddButton.h"

#include <QComboBox>
#include <QPushButton>

namespace masters {

void fillMasterCombo(QComboBox* box, data::Database& db, MasterList list) {
    setComboEntries(box, masterComboEntries(db, list));
}

// The current choice is cleared before the list is replaced.
void fillCityCombo(QComboBox* box, data::Database& db, int stateCode) {
    box->setCurrentIndex(-1);
    setComboEntries(box, cityComboEntries(db, stateCode));
}

void linkCityCombo(QComboBox* stateBox, QComboBox* cityBox, data::Database& db) {
    // db is captured by reference, so the database must outlive both boxes. The connection's
    // context is the city box.
    QObject::connect(stateBox, &QComboBox::currentTextChanged, cityBox,
                     [stateBox, cityBox, &db] { fillCityCombo(cityBox, db, comboCode(stateBox)); });
}

void showCity(QComboBox* stateBox, QComboBox* cityBox, data::Database& db, int cityCode) {
    const int stateCode = stateOfCity(db, cityCode);
    // Choosing the state changes its text, and in a linked pair that refills the city box.
    setComboCode(stateBox, stateCode);
    // When the state was already chosen, its text does not change, so no refill happens. A city
    // missing from the box, such as one just added, is then read explicitly.
    if (cityBox->findData(cityCode) < 0)
        fillCityCombo(cityBox, db, stateCode);
    setComboCode(cityBox, cityCode);
}

namespace {
// The add button receives only the master's form name, table and code column.
shell::AddedMaster added(const MasterDescription& d) { return {d.formName, d.table, d.codeColumn}; }

// As in masterTable, any value other than BloodGroup or Salutation gives the state master.
const MasterDescription& description(MasterList list) {
    switch (list) {
    case MasterList::BloodGroup:
        return bloodGroupMaster();
    case MasterList::Salutation:
        return salutationMaster();
    case MasterList::State:
        break;
    }
    return stateMaster();
}
}   // namespace

void addButtonFor(QPushButton* button, QComboBox* box, data::Database& db, MasterList list) {
    new shell::AddButton(button, added(description(list)), [box, &db, list](int code) {
        fillMasterCombo(box, db, list);
        if (code > 0)
            setComboCode(box, code);
    });
}

void cityAddButton(QPushButton* button, QComboBox* stateBox, QComboBox* cityBox, data::Database& db) {
    new shell::AddButton(button, added(cityMaster()), [stateBox, cityBox, &db](int code) {
        // The city master adds states too, through its own add button.
        fillMasterCombo(stateBox, db, MasterList::State);
        if (code > 0) {
            showCity(stateBox, cityBox, db, code);
            return;
        }
        // A city renamed or deleted in the master is shown as it is now.
        const int city = comboCode(cityBox);
        fillCityCombo(cityBox, db, comboCode(stateBox));
        setComboCode(cityBox, city);
    });
}

}   // namespace masters
