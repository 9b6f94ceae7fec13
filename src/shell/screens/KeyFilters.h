#pragma once
// Puts one of the key filters, and a box's length limit, on a box as its validator, so that typed keys and
// pasted text are filtered and limited alike.

#include "shell/rules/KeyFilter.h"

class QWidget;

namespace modVaviDizer {

// Puts the filter on a QLineEdit or an editable QComboBox (other widgets are left alone).
void SetKeyFilter(QWidget* box, KeyFilter filter);

// Limits a QLineEdit to `length` characters, as its own limit would, but cut between two letters as a
// reader sees them: a letter that does not fit whole is not taken, nor are its vowel signs and other
// marks (the box's own limit would keep "आठवीं" as "आठवी", another word).
void SetMaxLength(QWidget* box, int length);
// The limit SetMaxLength put on the box, else the box's own.
int MaxLength(const QWidget* box);

}   // namespace modVaviDizer
