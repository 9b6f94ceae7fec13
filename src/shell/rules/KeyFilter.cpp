/*
 * Character filters for the boxes. Each Only function returns the code unchanged when it is in its
 * set and 0 to swallow it. FilterText runs a whole text through the same tests by way of apply, so
 * pasted text keeps what typing would let through.
 */
#include "shell/rules/KeyFilter.h"

namespace modVaviDizer {

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isControlKept(int c) { return c == kBackspace || c == kEnter; }

int apply(KeyFilter filter, int c) {
    switch (filter) {
    case KeyFilter::Numbers:
        return OnlyNumbers(c);
    case KeyFilter::Characters:
        return OnlyCharacters(c);
    case KeyFilter::AlphaNumeric:
        return OnlyAlphaNumeric(c);
    }
    // Reached only for a value outside the three enumerators, which is then swallowed like any
    // refused key.
    return 0;
}

}   // namespace

int OnlyNumbers(int keyAscii) { return isDigit(keyAscii) || isControlKept(keyAscii) ? keyAscii : 0; }

int OnlyCharacters(int keyAscii) {
    return isLetter(keyAscii) || keyAscii == ' ' || keyAscii == '.' || isControlKept(keyAscii) ? keyAscii : 0;
}

int OnlyAlphaNumeric(int keyAscii) {
    const bool sign = keyAscii == ' ' || keyAscii == '+' || keyAscii == ',' || keyAscii == '-' ||
                      keyAscii == '.' || keyAscii == '/';
    return isLetter(keyAscii) || isDigit(keyAscii) || sign || isControlKept(keyAscii) ? keyAscii : 0;
}

QString FilterText(KeyFilter filter, const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        const int c = ch.unicode();
        // Codes below 32 are dropped before the filter is asked. Backspace and Enter pass every
        // key filter but are not text, so a pasted line break is removed; codes above 127 fail
        // every set.
        if (c >= 32 && apply(filter, c) != 0)
            kept.append(ch);
    }
    return kept;
}

}   // namespace modVaviDizer
