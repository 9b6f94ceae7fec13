#pragma once
// Where a text box's cursor and selection are, taken and put back whole, so that a box the keyboard
// comes back to is as it was left: the cursor at the end the selection was drawn towards.

#include <QLineEdit>
#include <QString>

namespace shell {

struct TextPlace {
    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

inline TextPlace PlaceIn(const QLineEdit* box) {
    return {box->text(), box->cursorPosition(), box->selectionStart(), box->selectionLength()};
}

// Puts the cursor and the selection back; the caller has seen that the box holds the same text.
inline void PutBack(QLineEdit* box, const TextPlace& place) {
    if (place.selectionLength <= 0)
        box->setCursorPosition(place.cursor);
    else if (place.cursor == place.selectionStart)
        box->setSelection(place.selectionStart + place.selectionLength, -place.selectionLength);
    else
        box->setSelection(place.selectionStart, place.selectionLength);
}

}   // namespace shell
