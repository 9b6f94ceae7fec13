#pragma once
// How a screen offers a master's rows in a combo box (shell/screens/ComboBoxes.h). A state, blood group or
// salutation box lists a blank entry (code 0, the name " ") first and then every row above code 0 by name;
// a city box lists the cities above code 0 of one state by name, without a blank entry, and is emptied and
// refilled at every change of its state box.

#include "masters/rules/MasterLists.h"
#include "shell/screens/ComboBoxes.h"

#include <QString>
#include <vector>

class QComboBox;
class QPushButton;

namespace data {
class Database;
}

namespace masters {

// The helpers every coded combo box shares.
using shell::clearCombo;
using shell::comboCode;
using shell::comboIsBlank;
using shell::setComboCode;
using shell::setComboEntries;
using shell::setComboText;

void fillMasterCombo(QComboBox* box, data::Database& db, MasterList list);
// Empties the city box, then lists the cities of the state; no city is chosen afterwards.
void fillCityCombo(QComboBox* box, data::Database& db, int stateCode);

// Ties a city box to its state box: every change of the state box's text refills the city box with the
// cities of the newly chosen state.
void linkCityCombo(QComboBox* stateBox, QComboBox* cityBox, data::Database& db);
// Shows a stored city: chooses its state in the state box (which refills the city box) and then the city.
void showCity(QComboBox* stateBox, QComboBox* cityBox, data::Database& db, int cityCode);

// The add button beside a state, blood group or salutation box (shell/screens/AddButton.h): it opens the
// list's master, and back from it the list is read again and the row added there last is chosen; without
// a new row the choice stays.
void addButtonFor(QPushButton* button, QComboBox* box, data::Database& db, MasterList list);
// The same beside a city box: a city added is chosen together with its state.
void cityAddButton(QPushButton* button, QComboBox* stateBox, QComboBox* cityBox, data::Database& db);

}   // namespace masters
