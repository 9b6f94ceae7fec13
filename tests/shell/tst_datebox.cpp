// The program's date box typed into as it shows its date, day first: the day, the month by its name or
// its number, the year of four digits or two, with or without the separators, whatever date the box held
// before. A date that is no date is refused when the box is left, and stays as typed.

#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "support/ScreenTest.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The day the suite counts two-digit years from, whatever day it runs: 26 is 2026, 45 is 2045 and 46 is 1946.
const QDate kToday(2026, 12, 13);

// A window with a box before the date box and one after it, the date box holding `held`.
struct Window {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    shell::DateBox* box = new shell::DateBox(QStringLiteral("dtpDate"), &window);
    QLineEdit* after = new QLineEdit(&window);

    explicit Window(const QDate& held) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        window.show();
        box->setDate(held);
    }
    // Entered as a screen enters it, by Tab: the day selected.
    bool enter() {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        return QApplication::focusWidget() == box && box->currentSection() == QDateTimeEdit::DaySection;
    }
};

// Types `keys` into whatever has the focus, key by key; "{Tab}" and "{Backtab}" are those keys.
void type(const QString& keys) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (keys[i] == u'{') {
            const qsizetype end = keys.indexOf(u'}', i);
            const QString name = keys.mid(i + 1, end - i - 1);
            QVERIFY2(name == u"Tab" || name == u"Backtab", qPrintable(name));
            QTest::keyClick(target, Qt::Key_Tab, name == u"Tab" ? Qt::NoModifier : Qt::ShiftModifier);
            i = end;
        } else {
            QTest::keyClicks(target, QString(keys[i]));
        }
    }
}

QString shown(const QDate& date) { return QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")); }

}   // namespace

class tst_DateBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_today.emplace(shell::DateBox::OverrideToday(kToday)); }
    void cleanupTestCase() { m_today.reset(); }
    void typedDateIsReadBack_data();
    void typedDateIsReadBack();
    void dateThatIsNoDateIsRefused_data();
    void dateThatIsNoDateIsRefused();

private:
    std::optional<shell::ScopedOverride> m_today;
};

void tst_DateBox::typedDateIsReadBack_data() {
    QTest::addColumn<QDate>("held");   // the date in the box before the typing
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");
    const QDate december(2026, 12, 12), november(2026, 11, 12), february(2026, 2, 12);
    QTest::newRow("two-digit day, month by name") << december << "15/Aug/1980" << QDate(1980, 8, 15);
    QTest::newRow("leading zero day, month by name") << december << "02/Mar/1975" << QDate(1975, 3, 2);
    QTest::newRow("one-digit day, month by name") << december << "2/Mar/1975" << QDate(1975, 3, 2);
    QTest::newRow("no separators") << december << "15Aug1980" << QDate(1980, 8, 15);
    QTest::newRow("month by two digits") << december << "02/03/1975" << QDate(1975, 3, 2);
    QTest::newRow("last day of the year by numbers") << december << "31/12/1999" << QDate(1999, 12, 31);
    QTest::newRow("month by name in small letters") << december << "15/aug/1980" << QDate(1980, 8, 15);
    QTest::newRow("month by one digit") << december << "15/8/1980" << QDate(1980, 8, 15);
    QTest::newRow("month by two digits, leading zero") << december << "15/08/1980" << QDate(1980, 8, 15);
    QTest::newRow("month one by one digit") << december << "5/1/2027" << QDate(2027, 1, 5);
    QTest::newRow("month eleven by two digits") << december << "15/11/1980" << QDate(1980, 11, 15);
    QTest::newRow("month by its one-letter beginning") << december << "15/Feb/1980" << QDate(1980, 2, 15);
    QTest::newRow("leave date") << december << "05/Jan/2027" << QDate(2027, 1, 5);
    QTest::newRow("31st while the box shows a month of 30 days")
        << november << "31/12/1999" << QDate(1999, 12, 31);
    QTest::newRow("31st while the box shows February") << february << "31/Dec/1999" << QDate(1999, 12, 31);
    QTest::newRow("29 February of a leap year while the box shows a common year")
        << february << "29/02/1980" << QDate(1980, 2, 29);
    QTest::newRow("day alone keeps the month and year") << december << "15" << QDate(2026, 12, 15);
    // The separators, all alike.
    QTest::newRow("dashes") << QDate(2026, 12, 13) << "15-08-1980" << QDate(1980, 8, 15);
    QTest::newRow("dashes after a one-digit day and month") << december << "1-8-1980" << QDate(1980, 8, 1);
    QTest::newRow("dots") << december << "15.08.1980" << QDate(1980, 8, 15);
    QTest::newRow("blanks, month by name") << december << "15 Aug 1980" << QDate(1980, 8, 15);
    QTest::newRow("dots after a one-digit day and month") << december << "1.8.1980" << QDate(1980, 8, 1);
    QTest::newRow("blanks after a one-digit day and month") << december << "1 8 1980" << QDate(1980, 8, 1);
    // Two-digit years, counted from this year (2026), not from the year the box shows.
    QTest::newRow("two-digit year on a box of the next year")
        << QDate(2027, 3, 4) << "6/Jan/26" << QDate(2026, 1, 6);
    QTest::newRow("two-digit year in a birth date") << QDate(2010, 3, 2) << "15/Aug/80" << QDate(1980, 8, 15);
    QTest::newRow("two-digit year by numbers") << QDate(2010, 3, 2) << "06/01/26" << QDate(2026, 1, 6);
    QTest::newRow("two-digit year, the window's first: 80 years back")
        << december << "01/01/46" << QDate(1946, 1, 1);
    QTest::newRow("two-digit year, the window's last: 19 years on")
        << december << "31/12/45" << QDate(2045, 12, 31);
    QTest::newRow("29 February of a leap year") << december << "29/02/2000" << QDate(2000, 2, 29);
    QTest::newRow("31st with no year over a November date") << november << "31/3" << QDate(2026, 3, 31);
    QTest::newRow("one-digit day, no separators") << december << "5Aug1980" << QDate(1980, 8, 5);
    QTest::newRow("a day typed again after leaving and coming back")
        << december << "1{Backtab}{Tab}5" << QDate(2026, 12, 5);
}

void tst_DateBox::typedDateIsReadBack() {
    QFETCH(QDate, held);
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    Window w(held);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;   // no message
    type(keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.box->date(), date);
    QCOMPARE(w.box->text(), shown(date));
}

// Left by Return, by Tab or by a click on another box, a date that is no date is told, stays as typed and
// keeps the keyboard, on the part at fault; what is typed next there replaces it.
void tst_DateBox::dateThatIsNoDateIsRefused_data() {
    QTest::addColumn<QDate>("held");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("leave");   // Return, Tab or click
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("section");    // where the keyboard is then
    QTest::addColumn<QString>("mend");   // typed there next, and Return
    QTest::addColumn<QDate>("date");
    const QDate december(2026, 12, 13), november(2026, 11, 12);
    const int day = QDateTimeEdit::DaySection, year = QDateTimeEdit::YearSection;
    QTest::newRow("29 February of a common year, by Return")
        << december << "29/Feb/2001"
        << "Return"
        << "29 Is Not A Day Of February 2001" << day << "28" << QDate(2001, 2, 28);
    QTest::newRow("31 April, by Tab") << december << "31/Apr/2020"
                                      << "Tab"
                                      << "31 Is Not A Day Of April 2020" << day << "30" << QDate(2020, 4, 30);
    QTest::newRow("31 November by numbers, by a click")
        << december << "31/11/2020"
        << "click"
        << "31 Is Not A Day Of November 2020" << day << "1" << QDate(2020, 11, 1);
    QTest::newRow("31st alone over November")
        << november << "31"
        << "Return"
        << "31 Is Not A Day Of November 2026" << day << "30" << QDate(2026, 11, 30);
    QTest::newRow("29 February of a two-digit common year")
        << december << "29/02/01"
        << "Return"
        << "29 Is Not A Day Of February 2001" << day << "1" << QDate(2001, 2, 1);
    QTest::newRow("a year of three digits") << december << "15/Aug/198"
                                            << "Tab"
                                            << "198 Is Not A Year" << year << "1980" << QDate(1980, 8, 15);
}

void tst_DateBox::dateThatIsNoDateIsRefused() {
    QFETCH(QDate, held);
    QFETCH(QString, keys);
    QFETCH(QString, leave);
    QFETCH(QString, told);
    QFETCH(int, section);
    QFETCH(QString, mend);
    QFETCH(QDate, date);
    Window w(held);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    type(keys);
    const QString typed = w.box->text();
    script.ok();
    if (leave == u"Return")
        QTest::keyClick(w.box, Qt::Key_Return);
    else if (leave == u"Tab")
        QTest::keyClick(w.box, Qt::Key_Tab);
    else
        w.after->setFocus(Qt::MouseFocusReason);   // what a click on it does first
    QCOMPARE(script.texts(), QStringList{told});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(QApplication::focusWidget(), w.box);
    QCOMPARE(w.box->text(), typed);
    QCOMPARE(int(w.box->currentSection()), section);
    QCOMPARE(w.box->date(), held);

    type(mend);
    QTest::keyClick(w.box, Qt::Key_Return);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(w.box->date(), date);
    QCOMPARE(w.box->text(), shown(date));
}

VD_TEST_MAIN(tst_DateBox)
#include "tst_datebox.moc"
