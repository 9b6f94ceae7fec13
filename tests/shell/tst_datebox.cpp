// The program's date box: what is typed or pasted stays as it is until the box is left, and is then the
// date its own parts name (the day, the month by its name, a start of it or its number, the year of four
// digits or two), whatever date the box held before, or it is refused naming the part at fault, the text
// kept as typed and selected whole. However the box is entered its whole text is selected, so that a date
// typed replaces it; a part alone is replaced only when chosen inside the box.

#include "shell/screens/BackgroundArea.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <random>

namespace {

// The day the suite counts two-digit years from, whatever day it runs: 26 is 2026, 45 is 2045 and 46 is 1946.
const QDate kToday(2026, 12, 13);

// Where a click lands in a box's text: before its character `index` (its end when past it).
QPoint atCharacter(const QLineEdit* box, qsizetype index) {
    const int left = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2 + box->textMargins().left();
    const QString text = box->text();
    if (index >= text.size())
        return {left + box->fontMetrics().horizontalAdvance(text) + 6, box->height() / 2};
    return {left + box->fontMetrics().horizontalAdvance(text.left(index)) +
                box->fontMetrics().horizontalAdvance(text.at(index)) / 2,
            box->height() / 2};
}

// A click on the month of the date shown (dd/MMM/yyyy), or at the end of the text.
void clickMonth(shell::DateBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, atCharacter(box, 4)); }
void clickEnd(shell::DateBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, atCharacter(box, 99)); }

// A window with a box before the date box and one after it, the date box holding `held`.
struct Window {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    QLabel* label = new QLabel(QStringLiteral("&Date :"), &window);
    shell::DateBox* box = new shell::DateBox(QStringLiteral("dtpDate"), &window);
    QLineEdit* after = new QLineEdit(&window);

    explicit Window(const QDate& held) {
        auto* layout = new QVBoxLayout(&window);
        label->setBuddy(box);
        layout->addWidget(before);
        layout->addWidget(label);
        layout->addWidget(box);
        layout->addWidget(after);
        window.show();
        box->setDate(held);
    }
    // Entered as a screen enters it, by Tab: the whole text selected.
    bool enter() { return enterBy(QStringLiteral("Tab")); }
    // Entered by Tab, by Shift+Tab from the control after it, by a click at the end of its text or on
    // its month, by its label's access key: the whole text selected, whichever way.
    bool enterBy(const QString& way) {
        if (way == u"Shift+Tab") {
            after->setFocus();
            QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        } else {
            before->setFocus();
            if (way == u"Tab")
                QTest::keyClick(before, Qt::Key_Tab);
            else if (way == u"a click at the end")
                clickEnd(box);
            else if (way == u"a click on the month")
                clickMonth(box);
            else if (way == u"the label's access key")
                QTest::keyClick(before, Qt::Key_D, Qt::AltModifier);
            else
                return false;
        }
        return QApplication::focusWidget() == box && box->selectedText() == box->text();
    }
};

// Types `keys` into whatever has the focus, key by key; "{Tab}", "{Backtab}", "{Up}", "{Down}", "{Left}",
// "{Right}", "{Home}", "{PageDown}", "{Backspace}", "{Paste}" (Ctrl+V) and "{Alt+P}" are those keys;
// "{ClickMonth}" and "{ClickEnd}" click the date box that has the focus on its month or at the end of its
// text; "{WheelUp}" and "{WheelDown}" turn the wheel one notch over it.
void type(const QString& keys) {
    static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> named{
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Backtab", {Qt::Key_Tab, Qt::ShiftModifier}},
        {"Up", {Qt::Key_Up, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},
        {"PageDown", {Qt::Key_PageDown, Qt::NoModifier}},
        {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Paste", {Qt::Key_V, Qt::ControlModifier}},
        {"Alt+P", {Qt::Key_P, Qt::AltModifier}}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        if (keys[i] == u'{') {
            const qsizetype end = keys.indexOf(u'}', i);
            const QString name = keys.mid(i + 1, end - i - 1);
            i = end;
            if (name.startsWith(u"Click")) {
                auto* box = qobject_cast<shell::DateBox*>(target);
                QVERIFY(box);
                name == u"ClickMonth" ? clickMonth(box) : clickEnd(box);
                continue;
            }
            if (name.startsWith(u"Wheel")) {
                const QPoint at = target->rect().center();
                QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(),
                                  QPoint(0, name == u"WheelUp" ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &wheel);
                continue;
            }
            QVERIFY2(named.contains(name), qPrintable(name));
            QTest::keyClick(target, named[name].first, named[name].second);
        } else {
            QTest::keyClicks(target, QString(keys[i]));
        }
    }
}

// The text selected in a date box.
QString selectedIn(const shell::DateBox* box) { return box->selectedText(); }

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
    void typedTextIsTheDateItsPartsName_data();
    void typedTextIsTheDateItsPartsName();
    void pastedTextIsReadAsTyped_data();
    void pastedTextIsReadAsTyped();
    void wholeDateTypedHoweverTheBoxIsEntered_data();
    void wholeDateTypedHoweverTheBoxIsEntered();
    void contextMenuPasteIsTyping_data();
    void contextMenuPasteIsTyping();
    void middleClickPasteIsTyping_data();
    void middleClickPasteIsTyping();
    void dropReplacesTheWholeText_data();
    void dropReplacesTheWholeText();
    void tabLeavesTheBoxWhicheverPartIsChosen_data();
    void tabLeavesTheBoxWhicheverPartIsChosen();
    void calendarClosedWithoutAPickKeepsTheText_data();
    void calendarClosedWithoutAPickKeepsTheText();
    void dayPickedInTheCalendarIsTypedOver();
    void arrowsReadAWaitingTextFirst_data();
    void arrowsReadAWaitingTextFirst();
    void wheelStepsOnlyTheBoxThatHasTheKeyboard_data();
    void wheelStepsOnlyTheBoxThatHasTheKeyboard();
    void monthNamesAreEnglishUnderAnotherLanguage();
    void otherScreenLeavesTheTextAsTyped_data();
    void otherScreenLeavesTheTextAsTyped();
    void clickThatBringsTheWindowBackSelectsTheWholeText_data();
    void clickThatBringsTheWindowBackSelectsTheWholeText();
    void clickFromAnotherScreenSelectsTheWholeText_data();
    void clickFromAnotherScreenSelectsTheWholeText();
    void generatedTextsAreTheDatesTheirPartsName_data();
    void generatedTextsAreTheDatesTheirPartsName();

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
    // Where the box's year would give another century than this year's window.
    QTest::newRow("two-digit year on a box of 2010, past the box's window")
        << QDate(2010, 3, 2) << "15/08/35" << QDate(2035, 8, 15);
    QTest::newRow("two-digit year on a box of 1950") << QDate(1950, 6, 1) << "15/08/45" << QDate(2045, 8, 15);
    QTest::newRow("two-digit year, the window's first: 80 years back")
        << december << "01/01/46" << QDate(1946, 1, 1);
    QTest::newRow("two-digit year, the window's last: 19 years on")
        << december << "31/12/45" << QDate(2045, 12, 31);
    QTest::newRow("29 February of a leap year") << december << "29/02/2000" << QDate(2000, 2, 29);
    QTest::newRow("31st with no year over a November date") << november << "31/3" << QDate(2026, 3, 31);
    QTest::newRow("one-digit day, no separators") << december << "5Aug1980" << QDate(1980, 8, 5);
    QTest::newRow("a day typed again after leaving and coming back")
        << december << "1{Backtab}{Tab}5" << QDate(2026, 12, 5);
    // The arrows step a part.
    QTest::newRow("the day stepped up by the arrow") << december << "{Up}" << QDate(2026, 12, 13);
    QTest::newRow("the year stepped down by the arrow after choosing it")
        << december << "{Right}{Right}{Down}" << QDate(2025, 12, 12);
    // What is typed is plain text until the box is left.
    QTest::newRow("a wrong key taken back by Backspace")
        << december << "15/09{Backspace}8/1980" << QDate(1980, 8, 15);
    QTest::newRow("a part mended after going back to it by the arrows")
        << december << "15/07/1980{Left}{Left}{Left}{Left}{Left}{Backspace}8" << QDate(1980, 8, 15);
    QTest::newRow("blanks before and after") << december << "  15/08/1980 " << QDate(1980, 8, 15);
    QTest::newRow("blanks around the separators") << december << "15 - 08 - 1980" << QDate(1980, 8, 15);
    QTest::newRow("an access key that presses nothing types nothing")
        << december << "15/08/1980{Alt+P}" << QDate(1980, 8, 15);
    // A part chosen inside the box, by the arrows or a click, is typed over alone.
    QTest::newRow("the month typed over after choosing it by Right")
        << december << "{Right}Aug" << QDate(2026, 8, 12);
    QTest::newRow("the year typed over after choosing it by Right twice")
        << december << "{Right}{Right}1980" << QDate(1980, 12, 12);
    QTest::newRow("the day typed over after going back to it by Left")
        << december << "{Right}{Left}5" << QDate(2026, 12, 5);
    QTest::newRow("the month typed over after a click on it")
        << december << "{ClickMonth}Aug" << QDate(2026, 8, 12);
    QTest::newRow("the year typed over after a click at the end")
        << december << "{ClickEnd}1980" << QDate(1980, 12, 12);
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
// keeps the keyboard, selected whole: what is typed next replaces it.
void tst_DateBox::dateThatIsNoDateIsRefused_data() {
    QTest::addColumn<QDate>("held");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("leave");   // Return, Tab or click
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("mend");   // typed there next, and Return
    QTest::addColumn<QDate>("date");
    const QDate december(2026, 12, 13), november(2026, 11, 12);
    QTest::newRow("29 February of a common year, by Return") << december << "29/Feb/2001"
                                                             << "Return"
                                                             << "29 Is Not A Day Of February 2001"
                                                             << "28/Feb/2001" << QDate(2001, 2, 28);
    QTest::newRow("31 April, by Tab") << december << "31/Apr/2020"
                                      << "Tab"
                                      << "31 Is Not A Day Of April 2020"
                                      << "30/Apr/2020" << QDate(2020, 4, 30);
    QTest::newRow("31 November by numbers, by a click") << december << "31/11/2020"
                                                        << "click"
                                                        << "31 Is Not A Day Of November 2020"
                                                        << "1/11/2020" << QDate(2020, 11, 1);
    QTest::newRow("31st alone over November, a day alone next") << november << "31"
                                                                << "Return"
                                                                << "31 Is Not A Day Of November 2026"
                                                                << "30" << QDate(2026, 11, 30);
    QTest::newRow("29 February of a two-digit common year") << december << "29/02/01"
                                                            << "Return"
                                                            << "29 Is Not A Day Of February 2001"
                                                            << "1/2/01" << QDate(2001, 2, 1);
    QTest::newRow("a year of three digits") << december << "15/Aug/198"
                                            << "Tab"
                                            << "198 Is Not A Year"
                                            << "15/Aug/1980" << QDate(1980, 8, 15);
    QTest::newRow("a month that fits two, by a click") << december << "15/Ma/1980"
                                                       << "click"
                                                       << "Ma Is Not A Month"
                                                       << "15 May 1980" << QDate(1980, 5, 15);
    QTest::newRow("a day above 31, then the whole date again") << december << "32/12/2026"
                                                               << "Tab"
                                                               << "32 Is Not A Day"
                                                               << "15/12/2026" << QDate(2026, 12, 15);
}

void tst_DateBox::dateThatIsNoDateIsRefused() {
    QFETCH(QDate, held);
    QFETCH(QString, keys);
    QFETCH(QString, leave);
    QFETCH(QString, told);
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
    QCOMPARE(selectedIn(w.box), typed);
    QCOMPARE(w.box->date(), held);

    type(mend);
    QTest::keyClick(w.box, Qt::Key_Return);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(w.box->date(), date);
    QCOMPARE(w.box->text(), shown(date));
}

// Typed and left by Tab over a box holding 13/Dec/2026: the date the text's parts name, or a refusal that
// names the part as typed, the text kept as typed and selected whole and the box's date unchanged.
void tst_DateBox::typedTextIsTheDateItsPartsName_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");     // taken; or
    QTest::addColumn<QString>("told");   // refused
    const auto taken = [](const char* row, const char* keys, const QDate& date) {
        QTest::newRow(row) << QString(keys) << date << QString();
    };
    const auto refused = [](const char* row, const char* keys, const char* told) {
        QTest::newRow(row) << QString(keys) << QDate() << QString(told);
    };
    refused("a day above 31", "32/1/2020", "32 Is Not A Day");
    refused("a month above 12", "15/13/2020", "13 Is Not A Month");
    refused("a month above 12 with a two-digit year", "15/13/27", "13 Is Not A Month");
    refused("a day above 31 in a birth date", "45/08/1980", "45 Is Not A Day");
    refused("month first, two digits", "08/13/1980", "13 Is Not A Month");
    refused("month first, one digit", "3/15/1980", "15 Is Not A Month");
    refused("month first with dashes", "4-31-2020", "31 Is Not A Month");
    refused("day 0", "0/5/2020", "0 Is Not A Day");
    refused("day 00", "00/08/1980", "00 Is Not A Day");
    refused("month 0", "15/0/1980", "0 Is Not A Month");
    refused("letters", "abc", "abc Is Not A Day");
    taken("a blank first", " 15/08/1980", QDate(1980, 8, 15));
    refused("a separator twice", "15//08/1980", "/08 Is Not A Month");
    refused("Ma fits March and May", "15/Ma/1980", "Ma Is Not A Month");
    refused("J fits three months", "15/J/1980", "J Is Not A Month");
    refused("no month's name", "15/Jly/1980", "Jly Is Not A Month");
    refused("a year of five digits", "15/08/19800", "19800 Is Not A Year");
    refused("a year before 0100", "15/08/0050", "0050 Is Not A Year");
    taken("a year before the widget's own first day", "15/08/1700", QDate(1700, 8, 15));
    taken("the first day the box takes", "01/Jan/0100", QDate(100, 1, 1));
    taken("month first that is also day first", "03/04/2020", QDate(2020, 4, 3));
    taken("a month's start that fits one month", "15/S/1980", QDate(1980, 9, 15));
    taken("a month's four-letter start", "15/Sept/1980", QDate(1980, 9, 15));
    taken("a month's full name", "15 august 1980", QDate(1980, 8, 15));
    refused("Ju fits June and July", "15/Ju/1980", "Ju Is Not A Month");
    taken("digits alone, ddmm", "1508", QDate(2026, 8, 15));
    taken("digits alone, ddmmyy", "150880", QDate(1980, 8, 15));
    taken("digits alone, ddmmyyyy", "15081980", QDate(1980, 8, 15));
    refused("digits alone, seven", "1508198", "198 Is Not A Year");
    refused("digits alone, three", "155", "155 Is Not A Day");
    taken("a month's name between digits", "15aug1980", QDate(1980, 8, 15));
    refused("a day the month does not have", "31/4/2020", "31 Is Not A Day Of April 2020");
    refused("something after the year", "15/08/1980/", "1980/ Is Not A Year");
    taken("blanks around the separators", "15 - 08 - 1980", QDate(1980, 8, 15));
    refused("29 February 1900", "29/02/1900", "29 Is Not A Day Of February 1900");
    refused("29 February 2100", "29/02/2100", "29 Is Not A Day Of February 2100");
    taken("29 February 2000", "29/02/2000", QDate(2000, 2, 29));
}

void tst_DateBox::typedTextIsTheDateItsPartsName() {
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    const QDate held(2026, 12, 13);
    Window w(held);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    if (!told.isEmpty())
        script.ok();
    QTest::keyClicks(w.box, keys);
    QCOMPARE(w.box->text(), keys);   // shown as typed while typing
    QTest::keyClick(w.box, Qt::Key_Tab);
    if (told.isEmpty()) {
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(w.box->date(), date);
        QCOMPARE(w.box->text(), shown(date));
        QCOMPARE(QApplication::focusWidget(), w.after);
    } else {
        QCOMPARE(script.texts(), QStringList{told});
        QCOMPARE(w.box->date(), held);
        QCOMPARE(w.box->text(), keys);
        QCOMPARE(selectedIn(w.box), keys);
        QCOMPARE(QApplication::focusWidget(), w.box);
    }
}

// Ctrl+V pastes the text into the box as it is, read as if typed (blanks and a line break around it are
// no part of the date).
void tst_DateBox::pastedTextIsReadAsTyped_data() {
    QTest::addColumn<QString>("keys");   // "{Paste}" where the clipboard's text goes
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");   // the box's text after the paste
    QTest::addColumn<QDate>("date");     // taken; or
    QTest::addColumn<QString>("told");   // refused
    QTest::newRow("a date pasted") << "{Paste}"
                                   << "15/08/1980"
                                   << "15/08/1980" << QDate(1980, 8, 15) << QString();
    QTest::newRow("a date pasted with a line break after it") << "{Paste}"
                                                              << " 15-Aug-1980\n"
                                                              << " 15-Aug-1980\n"
                                                              << QDate(1980, 8, 15) << QString();
    QTest::newRow("the rest pasted after the day typed") << "15/{Paste}"
                                                         << "08/1980"
                                                         << "15/08/1980" << QDate(1980, 8, 15) << QString();
    QTest::newRow("a date that is no date pasted")
        << "{Paste}"
        << "31/04/2020"
        << "31/04/2020" << QDate() << "31 Is Not A Day Of April 2020";
    // A control character shows as a mark of its own, never as a blank: the part it stands in is no part.
    const QString nel = QStringLiteral("1\u00855");
    QTest::newRow("a next-line control between a day and a month")
        << "{Paste}" << nel << nel << QDate() << nel + " Is Not A Day";
    const QString tabbed = QStringLiteral("15/08\t1980");
    QTest::newRow("a tab between a month and a year")
        << "{Paste}" << tabbed << tabbed << QDate() << "08\t1980 Is Not A Month";
    QTest::newRow("line breaks between the parts") << "{Paste}"
                                                   << "15\n08\r\n1980"
                                                   << "15\n08\r\n1980" << QDate(1980, 8, 15) << QString();
}

void tst_DateBox::pastedTextIsReadAsTyped() {
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    const QDate held(2026, 12, 13);
    Window w(held);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    QGuiApplication::clipboard()->setText(clipboard);
    Messages::Script script;
    if (!told.isEmpty())
        script.ok();
    type(keys);
    QCOMPARE(w.box->text(), text);
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(w.box->date(), told.isEmpty() ? date : held);
    QCOMPARE(w.box->text(), told.isEmpty() ? shown(date) : text);
}

// However the box is entered, its whole text is selected: a whole date typed replaces it, a day alone or
// digits alone take the rest from the box, and a date that is no date is refused naming its part, the text
// then selected whole, so that the whole date typed next replaces it.
void tst_DateBox::wholeDateTypedHoweverTheBoxIsEntered_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");     // taken; or
    QTest::addColumn<QString>("told");   // refused
    const struct {
        const char* name;
        const char* keys;
        QDate date;
        const char* told;
    } typings[] = {{"a whole date", "15/08/1980", QDate(1980, 8, 15), ""},
                   {"a day alone", "15", QDate(2026, 12, 15), ""},
                   {"ddmm", "1508", QDate(2026, 8, 15), ""},
                   {"a day that is none", "45/08/1980", QDate(), "45 Is Not A Day"}};
    for (const char* way :
         {"Tab", "Shift+Tab", "a click at the end", "a click on the month", "the label's access key"})
        for (const auto& t : typings)
            QTest::addRow("%s, %s", way, t.name)
                << QString(way) << QString(t.keys) << t.date << QString(t.told);
}

void tst_DateBox::wholeDateTypedHoweverTheBoxIsEntered() {
    QFETCH(QString, way);
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    const QDate held(2026, 12, 14);
    Window w(held);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enterBy(way));
    Messages::Script script;
    if (!told.isEmpty())
        script.ok();
    QTest::keyClicks(w.box, keys);
    QCOMPARE(w.box->text(), keys);
    QTest::keyClick(w.box, Qt::Key_Tab);
    if (told.isEmpty()) {
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(w.box->date(), date);
        QCOMPARE(w.box->text(), shown(date));
        QCOMPARE(QApplication::focusWidget(), w.after);
        return;
    }
    QCOMPARE(script.texts(), QStringList{told});
    QCOMPARE(QApplication::focusWidget(), w.box);
    QCOMPARE(w.box->text(), keys);
    QCOMPARE(selectedIn(w.box), keys);
    QCOMPARE(w.box->date(), held);
    QTest::keyClicks(w.box, "15/08/1980");
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(w.box->date(), QDate(1980, 8, 15));
    QCOMPARE(QApplication::focusWidget(), w.after);
}

// The context menu's Paste is typing: the date pasted over the date shown is read when the box is left.
void tst_DateBox::contextMenuPasteIsTyping_data() {
    QTest::addColumn<bool>("rightClick");   // the menu opened by a right click that brings the keyboard
    QTest::newRow("the box has the keyboard") << false;
    QTest::newRow("a right click brings the keyboard") << true;
}

void tst_DateBox::contextMenuPasteIsTyping() {
    QFETCH(bool, rightClick);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    if (rightClick) {
        w.before->setFocus();
        QTest::mouseClick(w.box, Qt::RightButton, {}, atCharacter(w.box, 4));
        QCOMPARE(QApplication::focusWidget(), w.box);
    } else {
        QVERIFY(w.enter());
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("15/08/1980"));
    Messages::Script script;
    const QPoint at = atCharacter(w.box, 4);
    QContextMenuEvent ask(QContextMenuEvent::Mouse, at, w.box->mapToGlobal(at));
    QCoreApplication::sendEvent(w.box, &ask);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QStringLiteral("&Paste")))
            paste = action;
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    paste->trigger();
    menu->close();
    QCOMPARE(w.box->text(), QString("15/08/1980"));
    QTRY_COMPARE(QApplication::focusWidget(), w.box);
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), QDate(1980, 8, 15));
    QCOMPARE(QApplication::focusWidget(), w.after);
}

// A middle click pastes the selection of the desktop: over the date shown it replaces it, into a text
// waiting it goes where the click put the cursor; read when the box is left. The desktop's selection is
// stood in for, so that the route runs wherever the suite runs.
void tst_DateBox::middleClickPasteIsTyping_data() {
    QTest::addColumn<QString>("keys");        // typed first, the box entered by Tab
    QTest::addColumn<QString>("selection");   // the desktop's selection
    QTest::addColumn<int>("at");              // where the middle click lands in the text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("over the date shown, on its month")
        << ""
        << "15/08/1980" << 4 << "15/08/1980" << QDate(1980, 8, 15);
    QTest::newRow("over the date shown, the box entered by the click")
        << "{Backtab}"
        << "15/08/1980" << 8 << "15/08/1980" << QDate(1980, 8, 15);
    QTest::newRow("at the end of a day typed") << "15/"
                                               << "08/1980" << 99 << "15/08/1980" << QDate(1980, 8, 15);
}

void tst_DateBox::middleClickPasteIsTyping() {
    QFETCH(QString, keys);
    QFETCH(QString, selection);
    QFETCH(int, at);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    type(keys);
    const shell::ScopedOverride desktop = shell::DateBox::OverrideSelection(selection);
    Messages::Script script;
    QTest::mouseClick(w.box, Qt::MiddleButton, {}, atCharacter(w.box, at));
    QCOMPARE(QApplication::focusWidget(), w.box);
    QCOMPARE(w.box->text(), text);
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), date);
    QCOMPARE(QApplication::focusWidget(), w.after);
}

// A text dropped on the box replaces its whole text, whatever part the drop lands on, and is read when the
// box is left.
void tst_DateBox::dropReplacesTheWholeText_data() {
    QTest::addColumn<QString>("keys");   // typed first, the box entered by Tab
    QTest::addColumn<int>("at");         // where the drop lands in the text
    QTest::newRow("on the year of the date shown") << "" << 8;
    QTest::newRow("at the end of the date shown") << "" << 99;
    QTest::newRow("into a day typed") << "15" << 1;
}

void tst_DateBox::dropReplacesTheWholeText() {
    QFETCH(QString, keys);
    QFETCH(int, at);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    type(keys);
    Messages::Script script;
    QMimeData dragged;
    dragged.setText(QStringLiteral("21/10/1982"));
    const QPoint point = atCharacter(w.box, at);
    QDragEnterEvent enter(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.box, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.box, &move);
    QDropEvent drop(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.box, &drop);
    QCOMPARE(w.box->text(), QString("21/10/1982"));
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), QDate(1982, 10, 21));
}

// Tab and Shift+Tab leave the box as they leave any box, whatever part of the date shown is chosen (Left
// and Right choose the parts); the date stays.
void tst_DateBox::tabLeavesTheBoxWhicheverPartIsChosen_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("the whole date, Tab") << "" << false;
    QTest::newRow("the month, Tab") << "{Right}" << false;
    QTest::newRow("the year, Tab") << "{Right}{Right}" << false;
    QTest::newRow("the month, Shift+Tab") << "{Right}" << true;
    QTest::newRow("the year, Shift+Tab") << "{Right}{Right}" << true;
}

void tst_DateBox::tabLeavesTheBoxWhicheverPartIsChosen() {
    QFETCH(QString, keys);
    QFETCH(bool, backwards);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    type(keys);
    type(backwards ? "{Backtab}" : "{Tab}");
    QCOMPARE(QApplication::focusWidget(), backwards ? w.before : w.after);
    QCOMPARE(w.box->date(), QDate(2026, 12, 14));
    QCOMPARE(script.texts(), QStringList());
}

// The calendar opened over a typed text and closed without a pick leaves the text waiting, the keyboard in
// the box; leaving the box then takes it. A day picked replaces the text.
void tst_DateBox::calendarClosedWithoutAPickKeepsTheText_data() {
    QTest::addColumn<QString>("open");    // F4, Alt+Down or the button
    QTest::addColumn<QString>("close");   // Esc, a click outside it, or Right and Enter (the next day)
    QTest::addColumn<QDate>("date");
    QTest::newRow("F4, Esc") << "F4"
                             << "Esc" << QDate(1980, 8, 15);
    QTest::newRow("the button, Esc") << "button"
                                     << "Esc" << QDate(1980, 8, 15);
    QTest::newRow("Alt+Down, a click outside it") << "Alt+Down"
                                                  << "click" << QDate(1980, 8, 15);
    QTest::newRow("F4, the next day picked by Enter") << "F4"
                                                      << "Enter" << QDate(1980, 8, 16);
}

void tst_DateBox::calendarClosedWithoutAPickKeepsTheText() {
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(QDate, date);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    QTest::keyClicks(w.box, "15/08/1980");
    QCalendarWidget* calendar = w.box->calendarWidget();
    if (open == u"F4")
        QTest::keyClick(w.box, Qt::Key_F4);
    else if (open == u"Alt+Down")
        QTest::keyClick(w.box, Qt::Key_Down, Qt::AltModifier);
    else
        QTest::mouseClick(w.box->findChild<QToolButton*>(), Qt::LeftButton);
    QTRY_VERIFY(calendar->isVisible());
    // It shows the date typed.
    QCOMPARE(calendar->selectedDate(), QDate(1980, 8, 15));
    if (close == u"Esc") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (close == u"click") {
        // Through the window, as the desktop sends it: the popup (below the box) sees a click outside it.
        QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {},
                          w.before->mapTo(&w.window, w.before->rect().center()));
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QTRY_VERIFY(!calendar->isVisible());
    if (close == u"Enter") {
        QCOMPARE(w.box->text(), shown(date));
        QCOMPARE(w.box->date(), date);
    } else {
        QCOMPARE(w.box->text(), QString("15/08/1980"));
    }
    QTRY_COMPARE(QApplication::focusWidget(), w.box);
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), date);
    QCOMPARE(w.box->text(), shown(date));
}

// A day picked in the calendar is the box's date, selected whole with the keyboard in the box: a date typed
// next replaces it.
void tst_DateBox::dayPickedInTheCalendarIsTypedOver() {
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    QTest::keyClick(w.box, Qt::Key_F4);
    QCalendarWidget* calendar = w.box->calendarWidget();
    QTRY_VERIFY(calendar->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!calendar->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), w.box);
    QCOMPARE(w.box->date(), QDate(2026, 12, 15));
    QCOMPARE(selectedIn(w.box), w.box->text());
    QTest::keyClicks(w.box, "15/08/1980");
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), QDate(1980, 8, 15));
}

// Up, Down and Page Down read a waiting text first: a date is taken and then stepped in the part the cursor
// is in, a date that is no date is told as on leaving and nothing is stepped. On the date shown they step
// the part chosen, the day when the whole text is selected.
void tst_DateBox::arrowsReadAWaitingTextFirst_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("told");
    QTest::newRow("a whole date, the cursor in its year, Up")
        << "15/08/1980{Up}" << QDate(1981, 8, 15) << QString();
    QTest::newRow("a whole date, the cursor on its day, Up")
        << "15/08/1980{Home}{Up}" << QDate(1980, 8, 16) << QString();
    QTest::newRow("a day alone, Down") << "15{Down}" << QDate(2026, 12, 14) << QString();
    QTest::newRow("a day that is none, Up") << "45/08/1980{Up}" << QDate(2026, 12, 14) << "45 Is Not A Day";
    QTest::newRow("a month that is none, Page Down")
        << "15/13/1980{PageDown}" << QDate(2026, 12, 14) << "13 Is Not A Month";
    QTest::newRow("the date shown, Up") << "{Up}" << QDate(2026, 12, 15) << QString();
    QTest::newRow("the month chosen, Up") << "{Right}{Up}" << QDate(2027, 1, 14) << QString();
    QTest::newRow("the year chosen, Page Down")
        << "{Right}{Right}{PageDown}" << QDate(2016, 12, 14) << QString();
    // The wheel steps as the arrows do.
    QTest::newRow("a whole date, the cursor in its year, the wheel up")
        << "15/08/1980{WheelUp}" << QDate(1981, 8, 15) << QString();
    QTest::newRow("a day alone, the wheel down") << "15{WheelDown}" << QDate(2026, 12, 14) << QString();
    QTest::newRow("a day that is none, the wheel down")
        << "45/08/1980{WheelDown}" << QDate(2026, 12, 14) << "45 Is Not A Day";
}

void tst_DateBox::arrowsReadAWaitingTextFirst() {
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    if (!told.isEmpty())
        script.ok();
    type(keys);
    QCOMPARE(script.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(QApplication::focusWidget(), w.box);
    QCOMPARE(w.box->date(), date);
    if (told.isEmpty()) {
        QCOMPARE(w.box->text(), shown(date));
    } else {
        const QString typed = keys.left(keys.indexOf(u'{'));
        QCOMPARE(w.box->text(), typed);
        QCOMPARE(selectedIn(w.box), typed);
    }
}

// The wheel steps a box only while it has the keyboard. A turn over it takes the keyboard from the date
// box beside, which reads what was typed there first: a date is taken and the turn steps the box turned
// over; a date that is no date is told once, keeps the keyboard and the turn steps nothing. A turn that
// brings no keyboard (sent by the program, not the window system) steps nothing either.
void tst_DateBox::wheelStepsOnlyTheBoxThatHasTheKeyboard_data() {
    QTest::addColumn<QString>("typed");        // into the date box beside, which has the keyboard
    QTest::addColumn<bool>("fromTheWindow");   // the turn as the window system delivers it
    QTest::addColumn<QString>("told");
    QTest::addColumn<QDate>("stepped");   // the box turned over afterwards
    const QDate held(2026, 12, 14);
    QTest::newRow("a date typed beside") << "15/08/1980" << true << QString() << held.addDays(-1);
    QTest::newRow("a day that is none typed beside") << "45/08/1980" << true << "45 Is Not A Day" << held;
    QTest::newRow("a turn that brings no keyboard") << "15/08/1980" << false << QString() << held;
}

void tst_DateBox::wheelStepsOnlyTheBoxThatHasTheKeyboard() {
    QFETCH(QString, typed);
    QFETCH(bool, fromTheWindow);
    QFETCH(QString, told);
    QFETCH(QDate, stepped);
    Window w(QDate(2026, 12, 14));
    auto* beside = new shell::DateBox(QStringLiteral("dtpBeside"), &w.window);
    w.window.layout()->addWidget(beside);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    beside->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(beside, typed);
    Messages::Script script;
    if (!told.isEmpty())
        script.ok();
    if (fromTheWindow) {
        QVERIFY(testing::ScreenDriver::turnWheel(w.box, -1));
    } else {
        QWheelEvent wheel(w.box->rect().center(), w.box->mapToGlobal(w.box->rect().center()), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.box, &wheel);
    }
    QCOMPARE(script.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(w.box->date(), stepped);
    QCOMPARE(w.box->text(), shown(stepped));
    if (told.isEmpty() && fromTheWindow) {
        QCOMPARE(QApplication::focusWidget(), w.box);
        QCOMPARE(beside->text(), shown(QDate(1980, 8, 15)));
    } else {
        QCOMPARE(QApplication::focusWidget(), beside);
        QCOMPARE(beside->text(), typed);
    }
}

// The names of the months are English whatever the desktop's language.
void tst_DateBox::monthNamesAreEnglishUnderAnotherLanguage() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const shell::ScopedOverride restore([before] { QLocale::setDefault(before); });
    Window w(QDate(2026, 3, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QCOMPARE(w.box->text(), QString("14/Mar/2026"));
    QVERIFY(w.enter());
    Messages::Script script;
    QTest::keyClicks(w.box, "15/Dec/2026");
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), QDate(2026, 12, 15));
    QCOMPARE(w.box->text(), QString("15/Dec/2026"));
}

namespace {

// A main window with a menu bar and two screens side by side, each a date box and a box after it; the
// first is in front with the keyboard in its date box, its whole text selected. The menu's one item
// brings the second screen in front.
struct TwoScreens {
    QMainWindow main;
    shell::BackgroundArea* area = new shell::BackgroundArea;
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("&Time Table"));
    QAction* item = menu->addAction(QStringLiteral("&Other Screen"));
    shell::ChildScreen* one = screen(QStringLiteral("frmDateOne"));
    shell::ChildScreen* two = screen(QStringLiteral("frmDateTwo"));
    shell::DateBox* box = one->findChild<shell::DateBox*>(QStringLiteral("dtpDate"));

    explicit TwoScreens(const QDate& held) {
        QObject::connect(item, &QAction::triggered, two, [this] { modVaviDizer::ShowForm(two); });
        main.setCentralWidget(area);
        main.resize(900, 700);
        main.show();
        modVaviDizer::SetMainWindow(&main);
        modVaviDizer::ShowForm(two);
        modVaviDizer::ShowForm(one);
        // Side by side: a click lands on the screen behind.
        two->subWindow()->move(0, 0);
        one->subWindow()->move(two->subWindow()->width() + 20, 0);
        box->setDate(held);
        box->setFocus(Qt::TabFocusReason);
    }
    ~TwoScreens() {
        for (shell::ChildScreen* s : modVaviDizer::LoadedForms())
            s->unloadScreen();
        modVaviDizer::SetMainWindow(nullptr);
    }
    static shell::ChildScreen* screen(const QString& name) {
        auto* s = new shell::ChildScreen(name, name, -1);
        s->setFixedSize(320, 160);
        auto* layout = new QVBoxLayout(s);
        layout->addWidget(new shell::DateBox(QStringLiteral("dtpDate"), s));
        auto* after = new QLineEdit(s);
        after->setObjectName(QStringLiteral("txtAfter"));
        layout->addWidget(after);
        return s;
    }
    static void ctrlTab() {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
    }
    // A click on the control, through the main window as the desktop sends it (an open menu sees it first).
    void click(QWidget* control) {
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                          control->mapTo(&main, control->rect().center()));
    }
    void clickMenuTitle() {
        QTest::mouseClick(
            main.windowHandle(), Qt::LeftButton, {},
            main.menuBar()->mapTo(&main, main.menuBar()->actionGeometry(menu->menuAction()).center()));
    }
    // The menu opened by its access key, or by a click on its title.
    bool openMenu(bool byKey) {
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        else
            clickMenuTitle();
        if (QApplication::activePopupWidget() != menu)
            return false;
        // A platform that activates the popup's own window does it while the popup is open.
        QCoreApplication::processEvents();
        return QApplication::activePopupWidget() == menu;
    }
    // The other screen brought in front, another program given the keyboard, or the menu opened (left
    // open), the way named.
    bool away(const QString& way) {
        if (way == u"Ctrl+Tab")
            ctrlTab();
        else if (way == u"Ctrl+F6")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        else if (way == u"the other screen's menu")
            modVaviDizer::ShowForm(two);
        else if (way == u"another program")
            QApplication::setActiveWindow(nullptr);
        else if (way == u"the menu by its key, Esc, Esc")
            return openMenu(true);
        else if (way.startsWith(u"the menu by a click"))
            return openMenu(false);
        else if (way == u"the menu item by its keys, Ctrl+Tab") {
            if (!openMenu(true))
                return false;
            QTest::keyClick(menu, Qt::Key_Return);
        } else if (way == u"the menu item clicked, Ctrl+Tab") {
            if (!openMenu(false))
                return false;
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(item).center());
        } else if (way == u"a click on the other screen, Ctrl+Tab")
            click(two->findChild<QLineEdit*>(QStringLiteral("txtAfter")));
        else
            return false;
        if (way == u"another program")
            return QApplication::focusWidget() == nullptr;
        return area->activeSubWindow() == two->subWindow() && two->isAncestorOf(QApplication::focusWidget());
    }
    // This screen brought back the same way (the menu closed).
    bool back(const QString& way) {
        if (way == u"Ctrl+Tab" || way.endsWith(u"Ctrl+Tab")) {
            ctrlTab();
        } else if (way == u"Ctrl+F6") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ControlModifier);
        } else if (way == u"the other screen's menu") {
            modVaviDizer::ShowForm(one);
        } else if (way.endsWith(u"Esc, Esc")) {
            QTest::keyClick(menu, Qt::Key_Escape);
            if (QApplication::activePopupWidget() || QApplication::focusWidget() != main.menuBar())
                return false;
            QTest::keyClick(main.menuBar(), Qt::Key_Escape);
        } else if (way == u"the menu by a click, closed by a click") {
            clickMenuTitle();
            if (QApplication::activePopupWidget())
                return false;
        } else {
            QApplication::setActiveWindow(&main);
        }
        return area->activeSubWindow() == one->subWindow();
    }
};

}   // namespace

// Another screen brought in front (Ctrl+Tab, Ctrl+F6, its menu by its keys or the mouse, a click on it),
// another program, or a menu of the main window opened and closed (by its key or the mouse) is no leaving
// of the box: a text typed waits as typed, the date unchanged and nothing told; back on its screen the box
// has it as it was, the cursor and the selection where they were, and reads it when it is left there.
void tst_DateBox::otherScreenLeavesTheTextAsTyped_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("before");   // typed before going away (the whole date selected first)
    QTest::addColumn<QString>("after");    // typed back on the screen, then Tab
    QTest::addColumn<QDate>("date");       // taken; or
    QTest::addColumn<QString>("told");     // refused
    for (const char* way : {"Ctrl+Tab", "Ctrl+F6", "the other screen's menu", "another program",
                            "the menu by its key, Esc, Esc", "the menu by a click, Esc, Esc",
                            "the menu by a click, closed by a click", "the menu item by its keys, Ctrl+Tab",
                            "the menu item clicked, Ctrl+Tab", "a click on the other screen, Ctrl+Tab"}) {
        QTest::addRow("a day, %s, another digit", way) << way << "1"
                                                       << "5" << QDate(2026, 12, 15) << QString();
        QTest::addRow("a day and a month, %s, the year", way) << way << "15/08"
                                                              << "/1980" << QDate(1980, 8, 15) << QString();
        QTest::addRow("the date shown, %s, a whole date", way)
            << way << ""
            << "15/08/1980" << QDate(1980, 8, 15) << QString();
    }
    QTest::newRow("the month chosen, Ctrl+Tab, a month") << "Ctrl+Tab"
                                                         << "{Right}"
                                                         << "Aug" << QDate(2026, 8, 14) << QString();
    QTest::newRow("a day that is none, Ctrl+Tab, nothing") << "Ctrl+Tab"
                                                           << "45"
                                                           << "" << QDate() << "45 Is Not A Day";
}

void tst_DateBox::otherScreenLeavesTheTextAsTyped() {
    QFETCH(QString, way);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QDate, date);
    QFETCH(QString, told);
    const QDate held(2026, 12, 14);
    TwoScreens s(held);
    QVERIFY(QTest::qWaitForWindowActive(&s.main));
    QCOMPARE(QApplication::focusWidget(), s.box);
    QCOMPARE(selectedIn(s.box), s.box->text());
    Messages::Script script;
    type(before);
    const QString typed = s.box->text();
    const int cursor = s.box->cursorPosition();
    const QString selected = selectedIn(s.box);

    QVERIFY(s.away(way));
    QCOMPARE(s.box->text(), typed);
    QCOMPARE(s.box->date(), held);
    QCOMPARE(script.texts(), QStringList());

    QVERIFY(s.back(way));
    QTRY_COMPARE(QApplication::focusWidget(), s.box);
    QCOMPARE(s.box->text(), typed);
    QCOMPARE(s.box->cursorPosition(), cursor);
    QCOMPARE(selectedIn(s.box), selected);
    QCOMPARE(script.texts(), QStringList());

    if (!told.isEmpty())
        script.ok();
    type(after);
    QTest::keyClick(s.box, Qt::Key_Tab);
    if (told.isEmpty()) {
        QCOMPARE(script.texts(), QStringList());
        QCOMPARE(s.box->date(), date);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtAfter"));
    } else {
        QCOMPARE(script.texts(), QStringList{told});
        QCOMPARE(s.box->date(), held);
        QCOMPARE(QApplication::focusWidget(), s.box);
        QCOMPARE(selectedIn(s.box), typed);
    }
}

// A click on the box that brings its window back from another program is a way into the box: the whole
// text is selected, so that a date typed replaces it, whether the press comes after the window is active
// again (the pointer resting where it lands) or reaches it before. Back by the keyboard, a click on the
// box that has it chooses the part clicked.
void tst_DateBox::clickThatBringsTheWindowBackSelectsTheWholeText_data() {
    QTest::addColumn<QString>("keys");    // typed first, the box entered by Tab
    QTest::addColumn<QString>("back");    // by the click, by its press before the window is active, or by
                                          // the keyboard first
    QTest::addColumn<int>("at");          // where the click lands in the text
    QTest::addColumn<QString>("typed");   // after the click, then Tab
    QTest::addColumn<QDate>("date");
    QTest::newRow("the date shown, a click on its year") << ""
                                                         << "click" << 8 << "1508" << QDate(2026, 8, 15);
    QTest::newRow("the date shown, a click on its month") << ""
                                                          << "click" << 4 << "1508" << QDate(2026, 8, 15);
    QTest::newRow("a text waiting, a click on its start") << "15/08"
                                                          << "click" << 0 << "1508" << QDate(2026, 8, 15);
    QTest::newRow("a text waiting, the press before the window is active, on its start")
        << "15/08"
        << "press first" << 0 << "1508" << QDate(2026, 8, 15);
    QTest::newRow("a text waiting, the press before the window is active, on its end")
        << "15/08"
        << "press first" << 99 << "1508" << QDate(2026, 8, 15);
    QTest::newRow("back by the keyboard, then a click on the month")
        << ""
        << "keyboard" << 4 << "Aug" << QDate(2026, 8, 14);
}

void tst_DateBox::clickThatBringsTheWindowBackSelectsTheWholeText() {
    QFETCH(QString, keys);
    QFETCH(QString, back);
    QFETCH(int, at);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    Window w(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.enter());
    Messages::Script script;
    type(keys);
    const QPoint point = atCharacter(w.box, at);
    // The pointer rests where the click lands; back by the keyboard, it is moved there afterwards.
    QCursor::setPos(back != u"keyboard" ? w.box->mapToGlobal(point)
                                        : w.before->mapToGlobal(w.before->rect().center()));
    QApplication::setActiveWindow(nullptr);
    QCOMPARE(QApplication::focusWidget(), nullptr);
    if (back == u"press first") {
        // The desktop hands the press over before it makes the window active.
        QTest::mousePress(w.box, Qt::LeftButton, {}, point);
        QApplication::setActiveWindow(&w.window);
        QTest::mouseRelease(w.box, Qt::LeftButton, {}, point);
    } else {
        QApplication::setActiveWindow(&w.window);
        QCOMPARE(QApplication::focusWidget(), w.box);
        if (back == u"keyboard")
            QCursor::setPos(w.box->mapToGlobal(point));
        QTest::mouseClick(w.box, Qt::LeftButton, {}, point);
    }
    QCOMPARE(QApplication::focusWidget(), w.box);
    if (back != u"keyboard")
        QCOMPARE(selectedIn(w.box), w.box->text());
    QTest::keyClicks(w.box, typed);
    QTest::keyClick(w.box, Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.box->date(), date);
}

// A click on the box from another screen of the main window, brought in front by a click on it or by
// Ctrl+Tab, is a way into the box: the whole text is selected, a text waiting too, so that a date typed
// replaces it.
void tst_DateBox::clickFromAnotherScreenSelectsTheWholeText_data() {
    QTest::addColumn<QString>("keys");   // typed first
    QTest::addColumn<QString>("way");    // to the other screen
    QTest::addColumn<int>("at");         // where the click back lands in the text
    QTest::newRow("a day waiting, a click on the other screen, a click at its end")
        << "1"
        << "a click on the other screen, Ctrl+Tab" << 99;
    QTest::newRow("a day and a month waiting, a click on the other screen, a click on its start")
        << "15/08"
        << "a click on the other screen, Ctrl+Tab" << 0;
    QTest::newRow("a day and a month waiting, Ctrl+Tab, a click on its start") << "15/08"
                                                                               << "Ctrl+Tab" << 0;
    QTest::newRow("the date shown, a click on the other screen, a click on its month")
        << ""
        << "a click on the other screen, Ctrl+Tab" << 4;
    QTest::newRow("the month chosen, Ctrl+F6, a click on the year") << "{Right}"
                                                                    << "Ctrl+F6" << 8;
}

void tst_DateBox::clickFromAnotherScreenSelectsTheWholeText() {
    QFETCH(QString, keys);
    QFETCH(QString, way);
    QFETCH(int, at);
    TwoScreens s(QDate(2026, 12, 14));
    QVERIFY(QTest::qWaitForWindowActive(&s.main));
    QCOMPARE(QApplication::focusWidget(), s.box);
    Messages::Script script;
    type(keys);
    QVERIFY(s.away(way));
    QCOMPARE(script.texts(), QStringList());
    QTest::mouseClick(s.main.windowHandle(), Qt::LeftButton, {},
                      s.box->mapTo(&s.main, atCharacter(s.box, at)));
    QCOMPARE(s.area->activeSubWindow(), s.one->subWindow());
    QCOMPARE(QApplication::focusWidget(), s.box);
    QCOMPARE(selectedIn(s.box), s.box->text());
    type("15/08/1980{Tab}");
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(s.box->date(), QDate(1980, 8, 15));
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtAfter"));
}

// ---- generated texts

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// A part as typed, and what it names: 0 when it is no such part.
struct Token {
    QString text;
    int value = 0;
};

// The year ending in two digits within the box's window, counted here from the test's today.
int windowYear(int digits) {
    for (int year = kToday.year() - 80; year <= kToday.year() + 19; ++year)
        if (year % 100 == digits)
            return year;
    return 0;
}

// Date-like texts from a fixed seed, each with the date its parts name or the refusal it earns.
class TextMaker {
public:
    struct Made {
        QString text;
        QDate date;     // when it is a date, else
        QString told;   // the refusal
    };

    Made make(const QDate& held) {
        Token day, month, year;
        bool hasMonth = true, hasYear = true;
        QString text;
        switch (pick(6)) {
        case 0:   // a day alone
            day = dayToken();
            hasMonth = hasYear = false;
            text = day.text;
            break;
        case 1:   // a day and a month
            day = dayToken();
            month = monthToken();
            hasYear = false;
            text = day.text + separator() + month.text;
            break;
        case 2:
        case 3:   // the whole date, any separators
            day = dayToken();
            month = monthToken();
            year = yearToken();
            text = day.text + separator() + month.text + separator() + year.text;
            break;
        case 4: {   // digits alone: ddmm, ddmmyy, ddmmyyyy
            day = twoDigits(31, {"00", "32", "45", "99"});
            month = twoDigits(12, {"00", "13", "20", "99"});
            const int form = pick(4);
            hasYear = form > 0;
            year = form == 1 ? twoDigitYear() : form == 2 ? fourDigitYear() : badYear();
            text = day.text + month.text + (hasYear ? year.text : QString());
            break;
        }
        default:   // a month's name between the digits, no separators
            day = dayToken();
            month = monthName();
            hasYear = pick(3) > 0;
            if (hasYear)
                year = yearToken();
            text = day.text + month.text + (hasYear ? year.text : QString());
            break;
        }
        Made made;
        made.text = QString(pick(3), u' ') + text + QString(pick(3), u' ');
        if (!day.value)
            return refused(made, day.text + " Is Not A Day");
        if (hasMonth && !month.value)
            return refused(made, month.text + " Is Not A Month");
        if (hasYear && !year.value)
            return refused(made, year.text + " Is Not A Year");
        const int m = hasMonth ? month.value : held.month();
        const int y = hasYear ? year.value : held.year();
        if (!QDate::isValid(y, m, day.value))
            return refused(made, QString("%1 Is Not A Day Of %2 %3")
                                     .arg(day.value)
                                     .arg(kMonths[m - 1])
                                     .arg(y, 4, 10, QLatin1Char('0')));
        made.date = QDate(y, m, day.value);
        return made;
    }

private:
    static Made refused(Made made, const QString& told) {
        made.told = told;
        return made;
    }
    int pick(int n) { return int(m_random() % unsigned(n)); }
    QString separator() { return QString(QLatin1String("/-. ").at(pick(4))); }
    Token oneOf(const QList<Token>& tokens) { return tokens[pick(int(tokens.size()))]; }

    // One or two digits from 1 to `largest`, now and then one of `bad`.
    Token number(int largest, const QStringList& bad) {
        if (pick(4) == 0)
            return {bad[pick(int(bad.size()))], 0};
        const int n = 1 + pick(largest);
        return {pick(2) ? QString::number(n) : QString("%1").arg(n, 2, 10, QLatin1Char('0')), n};
    }
    Token twoDigits(int largest, const QStringList& bad) {
        if (pick(4) == 0)
            return {bad[pick(int(bad.size()))], 0};
        const int n = 1 + pick(largest);
        return {QString("%1").arg(n, 2, 10, QLatin1Char('0')), n};
    }
    Token dayToken() { return number(31, {"0", "00", "32", "45", "99", "123", "007"}); }
    Token monthToken() { return pick(2) ? number(12, {"0", "00", "13", "31", "012"}) : monthName(); }

    // A month's name or a start of it in any case: a month when it fits that one only.
    Token monthName() {
        if (pick(8) == 0)
            return oneOf({{"Jly", 0}, {"Augustus", 0}, {"Sepx", 0}, {"Dcember", 0}});
        const QString name = kMonths[pick(12)];
        QString start = name.left(1 + pick(int(name.size())));
        start = pick(3) == 0 ? start.toLower() : pick(2) ? start : start.toUpper();
        int fits = 0, month = 0;
        for (int m = 0; m < 12; ++m)
            if (QString(kMonths[m]).startsWith(start, Qt::CaseInsensitive))
                ++fits, month = m + 1;
        return {start, fits == 1 ? month : 0};
    }

    Token twoDigitYear() {
        const int digits = pick(100);
        return {QString("%1").arg(digits, 2, 10, QLatin1Char('0')), windowYear(digits)};
    }
    Token fourDigitYear() {
        if (pick(5) == 0)
            return oneOf({{"0100", 100}, {"1700", 1700}, {"1752", 1752}, {"9999", 9999}});
        const int year = 100 + pick(9900);
        return {QString("%1").arg(year, 4, 10, QLatin1Char('0')), year};
    }
    Token badYear() {
        return oneOf(
            {{"0050", 0}, {"0099", 0}, {"0000", 0}, {"5", 0}, {"198", 0}, {"19800", 0}, {"123456", 0}});
    }
    Token yearToken() {
        const int kind = pick(4);
        return kind == 0 ? twoDigitYear() : kind == 1 ? badYear() : fourDigitYear();
    }

    std::mt19937 m_random{20261213};
};

}   // namespace

// A few hundred date-like texts typed into a box entered by Tab, or by Shift+Tab, and left by Tab: each is
// the date its own parts name, or refused naming the part at fault with the box's date unchanged.
void tst_DateBox::generatedTextsAreTheDatesTheirPartsName_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("entered by Tab") << "Tab";
    QTest::newRow("entered by Shift+Tab") << "Shift+Tab";
}

void tst_DateBox::generatedTextsAreTheDatesTheirPartsName() {
    QFETCH(QString, way);
    const QList<QDate> helds{QDate(2026, 12, 13), QDate(2026, 11, 12), QDate(2025, 2, 12),
                             QDate(2024, 1, 31)};
    Window w(helds.front());
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    TextMaker maker;
    QStringList wrong;
    int refusals = 0;
    for (int i = 0; i < 400; ++i) {
        const QDate held = helds[i % helds.size()];
        const TextMaker::Made made = maker.make(held);
        w.box->setDate(held);
        QVERIFY(w.enterBy(way));
        Messages::Script script;
        script.ok();
        QTest::keyClicks(w.box, made.text);
        QTest::keyClick(w.box, Qt::Key_Tab);
        const QString got = script.shown.isEmpty()
                                ? shown(w.box->date()) + (QApplication::focusWidget() == w.box ? " kept" : "")
                                : script.last() + " [" + selectedIn(w.box) + "] " + w.box->text() + " " +
                                      shown(w.box->date());
        const QString wanted = made.told.isEmpty()
                                   ? shown(made.date)
                                   : made.told + " [" + made.text + "] " + made.text + " " + shown(held);
        if (got != wanted)
            wrong << QString("'%1' over %2: %3, wanted %4").arg(made.text, shown(held), got, wanted);
        refusals += !made.told.isEmpty();
    }
    // Both kinds of text in good number, or the table says little.
    QVERIFY2(refusals > 100 && refusals < 300, qPrintable(QString::number(refusals)));
    QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1 of 400 wrong:\n").arg(wrong.size()) +
                                         wrong.mid(0, 25).join(QLatin1Char('\n'))));
}

VD_TEST_MAIN(tst_DateBox)
#include "tst_datebox.moc"
