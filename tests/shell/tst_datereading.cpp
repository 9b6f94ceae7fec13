// Reading a date box's text, without a box: the date its own parts name, or a refusal naming the part as
// typed and where it stands in the text. Today is fixed, so that two-digit years read the same any day.

#include "shell/rules/DateReading.h"
#include "support/ScreenTest.h"

#include <QtTest>

namespace {

const QDate kToday(2026, 12, 13);
const QDate kHeld(2026, 12, 14);

}   // namespace

class tst_DateReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textIsTheDateItsPartsName_data();
    void textIsTheDateItsPartsName();
    void partsStandWhereTyped_data();
    void partsStandWhereTyped();
    void dateIsShownInEnglishWithFourDigitYears();
    void monthNamesAreReadInEnglish_data();
    void monthNamesAreReadInEnglish();
};

void tst_DateReading::textIsTheDateItsPartsName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("held");
    QTest::addColumn<QDate>("date");        // taken; or
    QTest::addColumn<QString>("refusal");   // refused, naming
    QTest::addColumn<QString>("part");      // the part as it stands in the text
    const auto taken = [](const char* row, const char* text, const QDate& date, const QDate& held = kHeld) {
        QTest::newRow(row) << QString(text) << held << date << QString() << QString();
    };
    const auto refused = [](const char* row, const char* text, const char* refusal, const char* part,
                            const QDate& held = kHeld) {
        QTest::newRow(row) << QString(text) << held << QDate() << QString(refusal) << QString(part);
    };
    taken("the box's own form", "15/Aug/1980", QDate(1980, 8, 15));
    taken("numbers", "15/08/1980", QDate(1980, 8, 15));
    taken("dashes", "15-08-1980", QDate(1980, 8, 15));
    taken("dots", "15.08.1980", QDate(1980, 8, 15));
    taken("blanks", "15 Aug 1980", QDate(1980, 8, 15));
    // Blanks around a separator belong to it.
    taken("blanks around dashes", "15 - 08 - 1980", QDate(1980, 8, 15));
    taken("blanks around slashes", "15 / Aug / 1980", QDate(1980, 8, 15));
    taken("blanks after dots", "15. 8. 1980", QDate(1980, 8, 15));
    taken("two blanks", "15  8  1980", QDate(1980, 8, 15));
    taken("blanks before and after", "  15/08/1980 ", QDate(1980, 8, 15));
    taken("a line break after it", "15/08/1980\n", QDate(1980, 8, 15));
    taken("line breaks between the parts", "15\n08\r\n1980", QDate(1980, 8, 15));
    taken("no-break blanks between the parts", "15\u00a008\u00a01980", QDate(1980, 8, 15));
    // A control character is no blank (a line break aside): the part it stands in is no part.
    refused("a next-line control between a day and a month", "1\u00855", "1\u00855 Is Not A Day", "1\u00855");
    refused("a tab between a month and a year", "15/08\t1980", "08\t1980 Is Not A Month", "08\t1980");
    refused("a tab before it", "\t15/08/1980", "\t15 Is Not A Day", "\t15");
    refused("a separator twice", "15//08/1980", "/08 Is Not A Month", "/08");
    refused("a separator twice with blanks between", "15 / / 08 / 1980", "/ Is Not A Month", "/");
    // Parts not typed are the box's.
    taken("a day alone", "15", QDate(2026, 12, 15));
    taken("a day and a month", "31/3", QDate(2026, 3, 31));
    taken("digits alone, ddmm", "1508", QDate(2026, 8, 15));
    taken("digits alone, ddmmyy", "150880", QDate(1980, 8, 15));
    taken("digits alone, ddmmyyyy", "15081980", QDate(1980, 8, 15));
    taken("nothing typed", "", kHeld);
    taken("blanks alone", "   ", kHeld);
    // The month by a start of its name that fits it alone.
    taken("a month's first letter that fits one", "15/S/1980", QDate(1980, 9, 15));
    taken("a month's four letters", "15/Sept/1980", QDate(1980, 9, 15));
    taken("a month's full name in small letters", "15 august 1980", QDate(1980, 8, 15));
    taken("a month's name between digits", "15aug1980", QDate(1980, 8, 15));
    refused("Ma fits two", "15/Ma/1980", "Ma Is Not A Month", "Ma");
    refused("J fits three", "15/J/1980", "J Is Not A Month", "J");
    refused("no month's name", "15/Jly/1980", "Jly Is Not A Month", "Jly");
    // Two-digit years from 80 years back to 19 on.
    taken("two-digit year, this year", "6/Jan/26", QDate(2026, 1, 6));
    taken("two-digit year, the window's first", "01/01/46", QDate(1946, 1, 1));
    taken("two-digit year, the window's last", "31/12/45", QDate(2045, 12, 31));
    taken("two-digit year on a box of another year", "15/8/80", QDate(1980, 8, 15), QDate(2010, 3, 2));
    taken("two-digit year on a box of another century", "15/8/45", QDate(2045, 8, 15), QDate(1950, 6, 1));
    taken("two-digit year past the window of the box's year", "15/8/35", QDate(2035, 8, 15),
          QDate(2010, 3, 2));
    // Four digits from 0100 on.
    taken("the first day taken", "01/Jan/0100", QDate(100, 1, 1));
    taken("a year before 1752", "15/08/1700", QDate(1700, 8, 15));
    refused("a year before 0100", "15/08/0050", "0050 Is Not A Year", "0050");
    refused("a year of three digits", "15/Aug/198", "198 Is Not A Year", "198");
    refused("a year of five digits", "15/08/19800", "19800 Is Not A Year", "19800");
    refused("a year of five digits that names a year", "15/08/01980", "01980 Is Not A Year", "01980");
    refused("something after the year", "15/08/1980/", "1980/ Is Not A Year", "1980/");
    refused("a date after a date", "15/12/2026/12/2026", "2026/12/2026 Is Not A Year", "2026/12/2026");
    // The day and the month as numbers.
    refused("day 0", "0/5/2020", "0 Is Not A Day", "0");
    refused("day 00", "00/08/1980", "00 Is Not A Day", "00");
    refused("a day above 31", "45/08/1980", "45 Is Not A Day", "45");
    refused("three digits alone", "155", "155 Is Not A Day", "155");
    refused("letters", "abc", "abc Is Not A Day", "abc");
    refused("month 0", "15/0/1980", "0 Is Not A Month", "0");
    refused("a month above 12", "15/13/2020", "13 Is Not A Month", "13");
    refused("month first", "08/13/1980", "13 Is Not A Month", "13");
    taken("month first that is also day first", "03/04/2020", QDate(2020, 4, 3));
    taken("a separator after the day", "15 - ", QDate(2026, 12, 15));
    // A day the month does not have is never moved to another day. Every fourth year is a leap year,
    // except the hundredth years that are not a four hundredth.
    refused("29 February 1900", "29/02/1900", "29 Is Not A Day Of February 1900", "29");
    refused("29 February 2100", "29/02/2100", "29 Is Not A Day Of February 2100", "29");
    taken("29 February 2000", "29/02/2000", QDate(2000, 2, 29));
    taken("29 February 1980", "29/Feb/1980", QDate(1980, 2, 29));
    refused("29 February 2001", "29/Feb/2001", "29 Is Not A Day Of February 2001", "29");
    refused("31 April", "31/4/2020", "31 Is Not A Day Of April 2020", "31");
    refused("31st alone over November", "31", "31 Is Not A Day Of November 2026", "31", QDate(2026, 11, 12));
    refused("29 February of a two-digit common year", "29/02/01", "29 Is Not A Day Of February 2001", "29");
}

void tst_DateReading::textIsTheDateItsPartsName() {
    QFETCH(QString, text);
    QFETCH(QDate, held);
    QFETCH(QDate, date);
    QFETCH(QString, refusal);
    QFETCH(QString, part);
    const shell::DateReading r = shell::ReadDate(text, held, kToday);
    QCOMPARE(r.date, date);
    QCOMPARE(r.refusal, refusal);
    if (!refusal.isEmpty())
        QCOMPARE(text.mid(r.at, r.size), part);
}

// The parts as they stand, for choosing one in the box: the day, the month and the year.
void tst_DateReading::partsStandWhereTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("the box's own form") << "14/Dec/2026" << QStringList{"14", "Dec", "2026"};
    QTest::newRow("blanks around separators") << " 15 - 08 - 1980 " << QStringList{"15", "08", "1980"};
    QTest::newRow("digits alone") << "150880" << QStringList{"15", "08", "80"};
    QTest::newRow("a name between digits") << "5aug1980" << QStringList{"5", "aug", "1980"};
    QTest::newRow("a day and a month") << "31/3" << QStringList{"31", "3"};
    QTest::newRow("nothing") << "" << QStringList{};
}

void tst_DateReading::partsStandWhereTyped() {
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QStringList found;
    for (const shell::DateSpan& s : shell::DateParts(text))
        found << text.mid(s.at, s.size);
    QCOMPARE(found, parts);
}

void tst_DateReading::dateIsShownInEnglishWithFourDigitYears() {
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(shell::DateText(QDate(2026, 3, 5)), QString("05/Mar/2026"));
    QCOMPARE(shell::DateText(QDate(100, 1, 1)), QString("01/Jan/0100"));
    QLocale::setDefault(QLocale::c());
}

// The months are read and named in English whatever the desktop's language.
void tst_DateReading::monthNamesAreReadInEnglish_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");        // taken; or
    QTest::addColumn<QString>("refusal");   // refused
    QTest::newRow("an English name's start") << "15/Dec/2026" << QDate(2026, 12, 15) << QString();
    QTest::newRow("an English name") << "15 march 2026" << QDate(2026, 3, 15) << QString();
    QTest::newRow("a German name's start") << "15/Dez/2026" << QDate() << "Dez Is Not A Month";
    QTest::newRow("a German name") << "15/Juni/2026" << QDate() << "Juni Is Not A Month";
    QTest::newRow("a month told by its English name")
        << "31/6/2026" << QDate() << "31 Is Not A Day Of June 2026";
}

void tst_DateReading::monthNamesAreReadInEnglish() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QString, refusal);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const shell::ScopedOverride restore([before] { QLocale::setDefault(before); });
    const shell::DateReading r = shell::ReadDate(text, kHeld, kToday);
    QCOMPARE(r.date, date);
    QCOMPARE(r.refusal, refusal);
}

VD_TEST_MAIN(tst_DateReading)
#include "tst_datereading.moc"
