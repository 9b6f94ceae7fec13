#pragma once
// How a screen offers a master's rows in a combo box. A state, blood group or salutation box lists a blank
// entry (code 0, the name " ") first and then every row above code 0 by name; a city box lists the cities
// above code 0 of one state by name, without a blank entry, and is emptied and refilled at every change of
// its state box. Each entry carries its code as item data. A box whose text is empty after trimming means
// that nothing is chosen; a screen clears such a box by setting its text to " ".
//
// The boxes are not editable. Listen to QComboBox::currentTextChanged for "the box's text changed": the
// fill routines below emit it only when a refill really changed the text.

#include "masters/rules/MasterLists.h"

#include <QString>
#include <vector>

class QComboBox;

namespace data {
class Database;
}

namespace masters {

// Replaces the list. The text chosen before stays chosen when it is still listed; otherwise the blank
// entry is chosen when there is one, else nothing.
void setComboEntries(QComboBox* box, const std::vector<ComboEntry>& entries);
void fillMasterCombo(QComboBox* box, data::Database& db, MasterList list);
// Empties the city box, then lists the cities of the state; no city is chosen afterwards.
void fillCityCombo(QComboBox* box, data::Database& db, int stateCode);

// The code of the entry whose name is the box's text; 0 when nothing (or the blank entry) is chosen.
int comboCode(const QComboBox* box);
bool comboIsBlank(const QComboBox* box);
// Chooses the entry of that name; a name that is not listed leaves nothing chosen.
void setComboText(QComboBox* box, const QString& name);
void clearCombo(QComboBox* box);   // the text " ": the blank entry where there is one
// Chooses the entry with that code; false (and nothing chosen) when no entry has it.
bool setComboCode(QComboBox* box, int code);

// Ties a city box to its state box: every change of the state box's text refills the city box with the
// cities of the newly chosen state.
void linkCityCombo(QComboBox* stateBox, QComboBox* cityBox, data::Database& db);
// Shows a stored city: chooses its state in the state box (which refills the city box) and then the city.
void showCity(QComboBox* stateBox, QComboBox* cityBox, data::Database& db, int cityCode);

}   // namespace masters
