#pragma once
// How a screen offers coded rows (users, states, teachers...) in a combo box: each entry carries its code
// as item data; a box whose text is empty after trimming means that nothing is chosen, and a screen clears
// such a box by setting its text to " " (the blank entry, code 0, where the list has one).
//
// The boxes are not editable. Listen to QComboBox::currentTextChanged for "the box's text changed":
// setComboEntries emits it only when a refill really changed the text.

#include "shell/rules/ComboEntry.h"

#include <QString>
#include <vector>

class QComboBox;

namespace shell {

// Replaces the list. The text chosen before stays chosen when it is still listed; otherwise the blank
// entry is chosen when there is one, else nothing.
void setComboEntries(QComboBox* box, const std::vector<ComboEntry>& entries);

// The code of the entry whose name is the box's text; 0 when nothing (or the blank entry) is chosen.
int comboCode(const QComboBox* box);
bool comboIsBlank(const QComboBox* box);
// Chooses the entry of that name; a name that is not listed leaves nothing chosen.
void setComboText(QComboBox* box, const QString& name);
void clearCombo(QComboBox* box);   // the text " ": the blank entry where there is one
// Chooses the entry with that code; false (and nothing chosen) when no entry has it.
bool setComboCode(QComboBox* box, int code);

}   // namespace shell
