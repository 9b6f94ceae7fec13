#pragma once
// The three key filters of name, number and code boxes. Each takes the character code of a typed key and
// gives it back when it belongs to the filter's set, else 0 (the key is swallowed). SetKeyFilter puts one
// on a box as a validator, so that typed keys and pasted text are filtered alike.

#include <QString>

class QWidget;

namespace modVaviDizer {

// "0" to "9", Backspace (8), Enter (13).
int OnlyNumbers(int keyAscii);
// "A" to "Z", "a" to "z", space, ".", Backspace, Enter.
int OnlyCharacters(int keyAscii);
// "A" to "Z", "a" to "z", "0" to "9", space, "+", ",", "-", ".", "/", Backspace, Enter.
int OnlyAlphaNumeric(int keyAscii);

enum class KeyFilter { Numbers, Characters, AlphaNumeric };

// The text with every character the filter would swallow taken out.
QString FilterText(KeyFilter filter, const QString& text);

// Puts the filter on a QLineEdit or an editable QComboBox (other widgets are left alone).
void SetKeyFilter(QWidget* box, KeyFilter filter);

} // namespace modVaviDizer
