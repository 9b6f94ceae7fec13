#pragma once
// Cutting a text to a length between two letters as a reader sees them (a letter with its vowel signs
// and other marks, a character of two halves), never inside one: a letter that does not fit whole is left
// out with its marks. The length counts what a box's limit counts, the text's UTF-16 units.

#include <QString>

namespace shell {

// The end of the longest start of `text` within `length` units that ends between two letters.
qsizetype WholeLettersEnd(const QString& text, qsizetype length);

// A box's text after a typing or a paste, cut back to `limit` units: what lies just before `cursor` (the
// end of what came in) goes, from the last place between two letters that leaves the rest within the
// limit, so that what came in is taken as far as it fits in whole letters. The cursor stays where the cut
// text ends. A text the cursor cannot account for (set as a whole) loses its end instead.
void KeepWithinLimit(QString& text, int& cursor, qsizetype limit);

}   // namespace shell
