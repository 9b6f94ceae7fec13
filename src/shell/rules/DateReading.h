#pragma once
// Reading a date box's text, whole: the date its own parts name, or what is wrong with it.
//
// The text is the day, the month and the year in that order, split by one of `/`, `-`, `.` or a blank
// (`15/Aug/1980`, `1-8-80`, `2.3.1975`); blanks around a separator belong to it (`15 - 08 - 1980`). A month's
// name needs no separator next to digits (`15aug1980`); digits alone are ddmm, ddmmyy or ddmmyyyy. The day
// is 1-31, the month 1-12 or its English name or a start of it that fits one month only (`S`, `Sep`,
// `Sept`), the year four digits from 0100, or two: the year ending in them from 80 years before today's
// year to 19 after it. A day alone, or a day and a month, takes the rest from the date the box holds.
// Blanks before and after count for nothing; a date typed month first is read day first. A line break is a
// blank; no other control character is (a tab, a next line): the box shows it as a mark of its own.

#include <QDate>
#include <QList>
#include <QString>

namespace shell {

// The first day a date box takes: a year before it is no year.
inline constexpr int kFirstDateYear = 100;

struct DateReading {
    QDate date;         // valid when the text is a date
    QString refusal;    // else what is wrong with it, naming the part as typed ("45 Is Not A Day")
    qsizetype at = 0;   // and where that part stands in the text
    qsizetype size = 0;
};

// `held` is the box's date (a text of blanks leaves it as it is); `today` counts the two-digit years.
DateReading ReadDate(QStringView text, const QDate& held, const QDate& today);

// Where a part of a date's text stands.
struct DateSpan {
    qsizetype at = 0;
    qsizetype size = 0;
};

// The day, the month and the year as they stand in the text (fewer when it stops early).
QList<DateSpan> DateParts(QStringView text);

// A date as a date box shows it: dd/MMM/yyyy, the month's name in English whatever the desktop's language.
QString DateText(const QDate& date);

}   // namespace shell
