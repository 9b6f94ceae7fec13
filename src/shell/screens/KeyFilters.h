#pragma once
// Puts one of the key filters on a box as a validator, so that typed keys and pasted text are filtered alike.

#include "shell/rules/KeyFilter.h"

class QWidget;

namespace modVaviDizer {

// Puts the filter on a QLineEdit or an editable QComboBox (other widgets are left alone).
void SetKeyFilter(QWidget* box, KeyFilter filter);

}   // namespace modVaviDizer
