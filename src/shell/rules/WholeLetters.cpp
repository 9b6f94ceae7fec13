/*
 * Cuts texts to a UTF-16 length at grapheme boundaries found by QTextBoundaryFinder;
 * KeepWithinLimit uses WholeLettersEnd to pick where its cut starts.
 */
#include "shell/rules/WholeLetters.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace shell {

qsizetype WholeLettersEnd(const QString& text, qsizetype length) {
    if (length >= text.size())
        return text.size();
    if (length <= 0)
        return 0;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
    letters.setPosition(length);
    if (letters.isAtBoundary())
        return length;
    // toPreviousBoundary gives -1 when none is found, hence the floor at 0.
    return std::max<qsizetype>(letters.toPreviousBoundary(), 0);
}

void KeepWithinLimit(QString& text, int& cursor, qsizetype limit) {
    const qsizetype excess = text.size() - limit;
    if (limit < 0 || excess <= 0)
        return;
    cursor = int(std::clamp<qsizetype>(cursor, 0, text.size()));
    if (cursor < excess) {
        text.truncate(WholeLettersEnd(text, limit));
        cursor = int(std::min<qsizetype>(cursor, text.size()));
        return;
    }
    // Example: limit 10, 13 units, cursor 8: excess 3, so units 5 (or an earlier boundary) up to 8
    // go.
    const qsizetype from = WholeLettersEnd(text, cursor - excess);
    text.remove(from, cursor - from);
    cursor = int(from);
}

}   // namespace shell
