#pragma once
// The three key filters of name, number and code boxes. Each takes the character code of a typed key and
// gives it back when it belongs to the filter's set, else 0 (the key is swallowed). Screens put them on
// their boxes (shell/screens/KeyFilters.h); descriptions of screens name them.

#include <QString>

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

}   // namespace modVaviDizer
