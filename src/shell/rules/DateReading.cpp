#include "shell/rules/DateReading.h"

#include <QLocale>

#include <algorithm>

namespace shell {

namespace {

enum Part { Day, Month, Year };

QString monthName(int month) { return QLocale::c().monthName(month, QLocale::LongFormat); }

// A blank or a line break; no other control character (a tab, a next line), which the box shows as a mark
// of its own.
bool isBlank(QChar c) {
    return c == u'\n' || c == u'\r' || (c.isSpace() && c.category() != QChar::Other_Control);
}

bool isSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.' || isBlank(c); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isDigits(QStringView text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit); }

// One or two digits from 1 to `largest`; 0 when the text is none.
int numberIn(QStringView text, int largest) {
    const int n = isDigits(text) && text.size() <= 2 ? text.toInt() : 0;
    return n <= largest ? n : 0;
}

bool isEnglishLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The month a number, an English name or a start of one that fits one month only stands for; 0 when none.
int monthIn(QStringView text) {
    if (isDigits(text))
        return numberIn(text, 12);
    if (!std::all_of(text.begin(), text.end(), isEnglishLetter))
        return 0;
    int found = 0;
    for (int m = 1; m <= 12; ++m)
        if (monthName(m).startsWith(text, Qt::CaseInsensitive)) {
            if (found)
                return 0;
            found = m;
        }
    return found;
}

// Four digits from 0100 on, or two: the year ending in them from 80 years before today's to 19 after it.
int yearIn(QStringView text, const QDate& today) {
    if (!isDigits(text))
        return 0;
    if (text.size() == 2) {
        const int first = today.year() - 80;
        return first + ((text.toInt() - first) % 100 + 100) % 100;
    }
    return text.size() == 4 && text.toInt() >= kFirstDateYear ? text.toInt() : 0;
}

// Past the separator that starts at `i`: blanks, at most one of `/ - .`, blanks.
qsizetype pastSeparator(QStringView text, qsizetype i, qsizetype to) {
    while (i < to && isBlank(text[i]))
        ++i;
    if (i < to && isSeparator(text[i]))
        ++i;
    while (i < to && isBlank(text[i]))
        ++i;
    return i;
}

}   // namespace

QList<DateSpan> DateParts(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    QList<DateSpan> parts;
    if (isDigits(text.mid(from, to - from))) {
        // Digits alone: a day (three digits are none), else ddmm, ddmmyy or ddmmyyyy, the year all that
        // follows.
        const qsizetype size = to - from;
        if (size <= 3)
            return {{from, size}};
        parts = {{from, 2}, {from + 2, 2}};
        if (size > 4)
            parts.append({from + 4, size - 4});
        return parts;
    }
    qsizetype i = from;
    while (i < to && parts.size() < 2) {
        const qsizetype start = i;
        // A separator where a part begins belongs to it: two in a row are no separator.
        for (++i; i < to && !isSeparator(text[i]); ++i) {
            // A month's name needs no separator from the digits beside it.
            const bool nameBegins = parts.isEmpty() && isDigit(text[i - 1]) && text[i].isLetter();
            const bool nameEnds = parts.size() == 1 && text[i - 1].isLetter() && isDigit(text[i]);
            if (nameBegins || nameEnds)
                break;
        }
        parts.append({start, i - start});
        if (i < to && isSeparator(text[i]))
            i = pastSeparator(text, i, to);
    }
    // The year is all the rest.
    if (i < to)
        parts.append({i, to - i});
    return parts;
}

DateReading ReadDate(QStringView text, const QDate& held, const QDate& today) {
    const QList<DateSpan> parts = DateParts(text);
    // Nothing typed (all of it rubbed out): the date stays.
    if (parts.isEmpty())
        return {held, QString()};
    const auto typed = [&](Part part) { return text.mid(parts[part].at, parts[part].size); };
    const auto refused = [&](Part part, const QString& what) {
        return DateReading{QDate(), typed(part).toString() + QStringLiteral(" Is Not A ") + what,
                           parts[part].at, parts[part].size};
    };
    const int day = numberIn(typed(Day), 31);
    if (!day)
        return refused(Day, QStringLiteral("Day"));
    // A part not typed is the box's.
    const int month = parts.size() > Month ? monthIn(typed(Month)) : held.month();
    if (!month)
        return refused(Month, QStringLiteral("Month"));
    const int year = parts.size() > Year ? yearIn(typed(Year), today) : held.year();
    if (!year)
        return refused(Year, QStringLiteral("Year"));
    if (!QDate::isValid(year, month, day))
        return refused(
            Day, QStringLiteral("Day Of %1 %2").arg(monthName(month)).arg(year, 4, 10, QLatin1Char('0')));
    return {QDate(year, month, day), QString()};
}

QString DateText(const QDate& date) { return QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")); }

}   // namespace shell
