// The manual periods screen driven as a user drives it: its week rows, the grids and counts of a chosen
// allotment with their colours, the cascades of the three lists, a class-division's week filled from the
// keyboard alone (arrows move, Space or Enter acts) that the time-table views then show the same, the
// panels laid over the screen keeping the keys from what they cover, and a failing write that is shown
// and leaves the grids as the database holds them.

#include "PlacementFixture.h"
#include "support/FreshSchool.h"

#include "placement/rules/ManualPlacement.h"
#include "placement/rules/PlacementAids.h"
#include "shell/rules/SchoolWeek.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/mdiVaviDizer.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "views/rules/TimeTables.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <tuple>

using namespace placementfixture;
using Messages::Answer;
using shell::Shade;

namespace {

QString sp(int n) { return QString(n, QLatin1Char(' ')); }

class Manual : public testing::ScreenDriver {
public:
    Manual() : ScreenDriver(QStringLiteral("frmManualPeriodsEntry")) {}
    shell::WeekGridView* grid(const char* name) const {
        return child<shell::WeekGridView>(QLatin1String(name));
    }
    QComboBox* list(const char* name) const { return child<QComboBox>(QLatin1String(name)); }
    QString label(const char* name) const { return child<QLabel>(QLatin1String(name))->text(); }
    bool shown(const char* name) const { return child<QWidget>(QLatin1String(name))->isVisible(); }
    QString text(const char* gridName, int row, int column) const {
        return grid(gridName)->grid().text(row, column);
    }
    Shade shade(const char* gridName, int row, int column) const {
        return grid(gridName)->grid().cell(row, column).shade;
    }
    QStringList entries(const char* name) const {
        QStringList l;
        for (int i = 0; i < list(name)->count(); ++i)
            l << list(name)->itemText(i);
        return l;
    }
    // Tab (or Shift+Tab) until the control has the focus. Leaving the class or division list on the way
    // would run its handler, as it does for the user: the tests go round them.
    void tabTo(const QString& name, bool back = false) const {
        for (int i = 0; i < 30 && focusedName() != name; ++i)
            key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(focusedName(), name);
    }
    // Picks the entry of a list from the keyboard: the list takes the focus by Tab, Down steps to the entry.
    // A subject of a combined group puts the focus on its popup's Close; Shift+Tab leads back to the list.
    void pick(const char* name, const QString& text) const {
        tabTo(QLatin1String(name));
        const int target = list(name)->findText(text);
        QVERIFY2(target >= 0, qPrintable(text));
        for (int i = 0; i < 40 && list(name)->currentIndex() != target; ++i) {
            if (focusedName() != QLatin1String(name))
                tabTo(QLatin1String(name), true);
            key(list(name)->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        QCOMPARE(list(name)->currentText(), text);
    }
    // The class, division and subject, each left with Enter as the user goes on to the next.
    void choose(const QString& cls, const QString& division, const QString& subject) const {
        pick("cboClass", cls);
        key(Qt::Key_Return);
        pick("cboDivision", division);
        key(Qt::Key_Return);
        pick("cboSubject", subject);
    }
    // Keys as written in a test's table: a letter, or Return, Tab, Backtab (Shift+Tab) or Space, split by
    // blanks.
    void press(const QString& keys) const {
        static const QHash<QString, Qt::Key> named{
            {"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab}, {"Space", Qt::Key_Space}};
        for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (k == QLatin1String("Backtab"))
                key(Qt::Key_Backtab, Qt::ShiftModifier);
            else if (named.contains(k))
                key(named.value(k));
            else
                this->keys(k);
    }
    // What the lists, the counts and the teacher's first period show.
    QStringList choices() const {
        return {list("cboClass")->currentText(),   list("cboDivision")->currentText(),
                list("cboSubject")->currentText(), label("lblAllotedPeriods"),
                label("lblTeacherName"),           text("msgTeacher", 1, 1)};
    }
    // Closes the aids shown over the grid as the user does, by Return on their Close.
    void uncover(const char* gridName) const {
        const bool classGrid = QLatin1String(gridName) == QLatin1String("msgClass");
        const std::pair<const char*, const char*> over[] = {
            {classGrid ? "fraCombined" : "fraCombinedTeacher",
             classGrid ? "cmdCombinedSubjectClose" : "cmdCombinedTeacherClose"},
            {classGrid ? "fraCombinedClass" : "fraPeriodsToBeFilled",
             classGrid ? "cmdCombinedClassClose" : "cmdPeriodsToBeFilledClose"}};
        // The Close buttons lie after the lists and the aid buttons in tab order, before the grids.
        static const QStringList beforeThem{"cboClass", "cboDivision", "cboSubject", "cmdPeriodsToBeFilled",
                                            "cmdCS",    "cmdCC",       "cmdCT"};
        for (const auto& [frame, close] : over)
            if (shown(frame)) {
                tabTo(QLatin1String(close), !beforeThem.contains(focusedName()));
                key(Qt::Key_Return);
                QVERIFY(!shown(frame));
            }
    }
    // Moves the grid's current cell by arrows to the row and column, then acts with the key.
    void actOn(const char* gridName, int row, int column, Qt::Key act = Qt::Key_Space) const {
        uncover(gridName);
        // The class grid lies just before the teacher grid.
        tabTo(QLatin1String(gridName), focusedName() == QLatin1String("msgTeacher"));
        shell::WeekGridView* g = grid(gridName);
        if (!g->currentIndex().isValid())
            key(Qt::Key_Right);   // the first key only puts the current cell on the first period
        while (g->currentIndex().row() != row)
            key(g->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
        while (g->currentIndex().column() != column)
            key(g->currentIndex().column() < column ? Qt::Key_Right : Qt::Key_Left);
        key(act);
    }
};

}   // namespace

class tst_ManualScreen : public testing::FreshSchool {
    Q_OBJECT

public:
    tst_ManualScreen() : FreshSchool(&addSchool) {}

private Q_SLOTS:
    void weekRowsAndHeaders_data();
    void weekRowsAndHeaders();
    void chosenAllotment_data();
    void chosenAllotment();
    void listsCascade();
    void listsTakeDown();
    void listOpenedByKeysAndClosed_data();
    void listOpenedByKeysAndClosed();
    void choicesKeptWhileAnotherScreenIsInFront_data();
    void choicesKeptWhileAnotherScreenIsInFront();
    void weekFilledByKeyboard();
    void keysPassOverWhatAPanelCovers_data();
    void keysPassOverWhatAPanelCovers();
    void keysKeepTheChoiceBesideANarrowFinder_data();
    void keysKeepTheChoiceBesideANarrowFinder();
    void refusedModifyKeepsTheOccupant_data();
    void refusedModifyKeepsTheOccupant();
    void failedWriteIsShownAndGridsRebuilt();
};

void tst_ManualScreen::weekRowsAndHeaders_data() {
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("from Monday") << 1 << 5
                                 << QStringList{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
    QTest::newRow("from Wednesday, six days")
        << 3 << 6 << QStringList{"Wednesday", "Thursday", "Friday", "Saturday", "Sunday", "Monday"};
}

void tst_ManualScreen::weekRowsAndHeaders() {
    QFETCH(int, firstDay);
    QFETCH(int, days);
    QFETCH(QStringList, names);
    db().execute(QStringLiteral("UPDATE SchoolSetup SET DayCode=?, NoOfWorkingDays=?"), {firstDay, days});
    Manual w;
    shell::WeekGridView* g = w.grid("msgClass");
    QCOMPARE(testing::ScreenDriver::column(g, 0).mid(1), names);
    QCOMPARE(w.text("msgClass", 0, 0), QStringLiteral("Day") + sp(16));
    QCOMPARE(w.text("msgTeacher", 0, 2), QStringLiteral("P2") + sp(13));
    QCOMPARE(g->grid().columnCount(), 7);
    QVERIFY(!w.button("cmdTeachersFree")->isEnabled() && !w.button("cmdTeachersClassesFree")->isEnabled());
    QCOMPARE(w.entries("cboClass"), (QStringList{" ", "Six", "Seven", "Eight"}));
    QCOMPARE(w.focusedName(), QStringLiteral("cboClass"));
}

void tst_ManualScreen::chosenAllotment_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("allotted");
    QTest::addColumn<QString>("occupied");
    QTest::addColumn<QStringList>("classCells");     // Monday's periods 1 to 3, "text shade"
    QTest::addColumn<QStringList>("teacherCells");   // the same in the teacher grid
    QTest::addColumn<QStringList>("popups");         // shown
    QTest::addColumn<bool>("finders");
    QTest::addColumn<QString>("focus");
    const QString green = QString::number(quint32(Shade::LightGreen), 16);
    const QString lilac = QString::number(quint32(Shade::Lilac), 16);
    const QString blue = QString::number(quint32(Shade::LightBlue), 16);
    const QString none = QString::number(quint32(Shade::Default), 16);
    // Monday 1: the chain (Science in Six/B, Seven/B with the added History, Eight/B); Monday 2: the Maths
    // group of three; Monday 3: Chitra's English in Seven/B.
    QTest::newRow("the main row of a chain, its shared cells")
        << "Seven"
        << "B"
        << "Science"
        << "Esha"
        << "3"
        << "1" << QStringList{"SCI " + green, " " + none, "ENG " + lilac}
        << QStringList{"Seven/B " + green, " " + none, " " + none}
        << QStringList{"fraCombined", "fraCombinedClass", "fraCombinedTeacher"} << true
        << "cmdCombinedTeacherClose";
    QTest::newRow("the added teacher of the chain")
        << "Seven"
        << "B"
        << "History"
        << "Anna"
        << "3"
        << "1" << QStringList{"SCI " + lilac, " " + none, "ENG " + lilac}
        << QStringList{"Seven/B " + green, "Six/A " + blue, " " + none} << QStringList{"fraCombinedTeacher"}
        << false << "cmdCombinedTeacherClose";
    QTest::newRow("no group, nothing of it placed")
        << "Seven"
        << "B"
        << "English"
        << "Chitra"
        << "2"
        << "1" << QStringList{"SCI " + lilac, " " + none, "ENG " + green}
        << QStringList{" " + none, "Eight/A " + blue, "Seven/B " + green} << QStringList() << false
        << "cboSubject";
    QTest::newRow("the same subject in the other division is not counted")
        << "Seven"
        << "A"
        << "English"
        << "Chitra"
        << "2"
        << "" << QStringList{" " + none, "MAT " + lilac, " " + none}
        << QStringList{" " + none, "Eight/A " + blue, "Seven/B " + blue} << QStringList() << false
        << "cboSubject";
    QTest::newRow("occupied stays empty, not 0")
        << "Six"
        << "A"
        << "English"
        << "Devi"
        << "2"
        << "" << QStringList{" " + none, "MAT " + lilac, " " + none}
        << QStringList{"Six/B " + blue, " " + none, " " + none} << QStringList() << false << "cboSubject";
}

void tst_ManualScreen::chosenAllotment() {
    QFETCH(QString, cls);
    QFETCH(QString, division);
    QFETCH(QString, subject);
    QFETCH(QString, teacher);
    QFETCH(QString, allotted);
    QFETCH(QString, occupied);
    QFETCH(QStringList, classCells);
    QFETCH(QStringList, teacherCells);
    QFETCH(QStringList, popups);
    QFETCH(bool, finders);
    QFETCH(QString, focus);
    placement::Chosen c;
    c.teacher = Devi;
    c.classCode = Six;
    c.division = B;
    c.subject = Science;
    QVERIFY(placement::placeGroup(db(), c, Monday, 1).placed);
    c.teacher = Anna;
    c.division = A;
    c.subject = Maths;
    QVERIFY(placement::placeGroup(db(), c, Monday, 2).placed);
    place(db(), Chitra, Seven, B, English, Monday, 3, "2");

    Manual w;
    w.choose(cls, division, subject);
    QCOMPARE(w.label("lblTeacherName"), teacher);
    QCOMPARE(w.label("lblAllotedPeriods"), allotted);
    QCOMPARE(w.label("lblOccupiedPeriods"), occupied);
    for (int p = 1; p <= 3; ++p) {
        QCOMPARE(w.text("msgClass", 1, p) + ' ' + QString::number(quint32(w.shade("msgClass", 1, p)), 16),
                 classCells[p - 1]);
        QCOMPARE(w.text("msgTeacher", 1, p) + ' ' + QString::number(quint32(w.shade("msgTeacher", 1, p)), 16),
                 teacherCells[p - 1]);
    }
    for (const char* frame : {"fraCombined", "fraCombinedClass", "fraCombinedTeacher"})
        QCOMPARE(w.shown(frame), popups.contains(QLatin1String(frame)));
    // Each group panel shows its columns whole, without scrolling sideways.
    for (const char* panel : {"msgCombined", "msgCombinedClass", "msgCombinedTeacher"})
        if (w.grid(panel)->isVisible())
            QTRY_COMPARE(w.grid(panel)->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(w.button("cmdTeachersFree")->isEnabled(), finders);
    QCOMPARE(w.focusedName(), focus);
}

// Leaving a list runs its handler again; a class choice leaves the group popups and the finders as they
// were; Cancel hides them but not the periods still to be filled.
void tst_ManualScreen::listsCascade() {
    Manual w;
    w.choose("Six", "A", "Maths");
    QVERIFY(w.shown("fraCombined"));
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("4"));
    w.click(QStringLiteral("cmdPeriodsToBeFilled"));
    QVERIFY(w.shown("fraPeriodsToBeFilled"));
    w.click(QStringLiteral("cmdTeachersFree"));
    QVERIFY(w.shown("fraTeachersFree"));
    QVERIFY(w.label("lblTeachersFree").startsWith(QStringLiteral("  MON    P1, P2")));
    // Teachers Free lies over the lists, which the keyboard reaches once it is closed; the other finder
    // lies over the grids.
    w.key(Qt::Key_Return);
    QVERIFY(!w.shown("fraTeachersFree"));
    QCOMPARE(w.focusedName(), QStringLiteral("cmdTeachersFree"));
    w.click(QStringLiteral("cmdTeachersClassesFree"));
    QVERIFY(w.shown("fraTeachersClassesFree"));

    // While a finder is up the keyboard passes over the class and division lists; the mouse still chooses
    // in them. The blank class and then the same class again.
    testing::ScreenDriver::pickEntry(w.list("cboClass"), QStringLiteral(" "));
    testing::ScreenDriver::pickEntry(w.list("cboClass"), QStringLiteral("Six"));
    QCOMPARE(w.entries("cboDivision"), (QStringList{" ", "A", "B"}));
    QCOMPARE(w.list("cboDivision")->currentText(), QString(" "));   // nothing chosen
    QCOMPARE(w.entries("cboSubject"), QStringList());
    QCOMPARE(w.label("lblAllotedPeriods"), QString());
    QCOMPARE(w.label("lblTeacherName"), QString());
    QVERIFY(w.shown("fraCombined"));                     // the class choice leaves the popups
    QVERIFY(w.shown("fraTeachersClassesFree"));          // the finder
    QVERIFY(w.button("cmdTeachersFree")->isEnabled());   // and the finder buttons

    // A division choice resets the group popups.
    testing::ScreenDriver::pickEntry(w.list("cboDivision"), QStringLiteral("B"));
    QVERIFY(!w.shown("fraCombined"));
    QCOMPARE(w.entries("cboSubject"), (QStringList{" ", "Science"}));
    w.pick("cboSubject", "Science");
    w.click(QStringLiteral("cmdTeachersFree"));
    QVERIFY(w.shown("fraTeachersFree"));

    w.click(QStringLiteral("cmdCancel"));
    QVERIFY(!w.shown("fraTeachersFree"));
    QVERIFY(!w.shown("fraTeachersClassesFree"));
    QVERIFY(w.shown("fraPeriodsToBeFilled"));
    QVERIFY(!w.button("cmdTeachersFree")->isEnabled());
    QCOMPARE(w.entries("cboDivision"), QStringList());
    QCOMPARE(w.list("cboClass")->currentText(), QStringLiteral(" "));
    QCOMPARE(w.focusedName(), QStringLiteral("cboClass"));

    // With no finder up, into the class list and out again without a change.
    w.choose("Six", "A", "Maths");
    w.tabTo("cboClass", true);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.entries("cboDivision"), (QStringList{" ", "A", "B"}));
    QCOMPARE(w.list("cboDivision")->currentText(), QString(" "));
    QCOMPARE(w.entries("cboSubject"), QStringList());
    QCOMPARE(w.label("lblTeacherName"), QString());
}

// A list opened by its keys and closed again by Esc changes nothing: the choices and the counts stay as
// they were, and the keyboard stays on the list.
void tst_ManualScreen::listOpenedByKeysAndClosed_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("division list by F4") << "cboDivision" << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("class list by Alt+Down") << "cboClass" << int(Qt::Key_Down) << int(Qt::AltModifier);
}

void tst_ManualScreen::listOpenedByKeysAndClosed() {
    QFETCH(QString, list);
    QFETCH(int, openKey);
    QFETCH(int, modifiers);
    Manual w;
    w.choose("Six", "A", "English");
    w.tabTo(list, true);
    const QStringList before = w.choices();
    QComboBox* opened = w.list(qPrintable(list));
    w.key(Qt::Key(openKey), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(opened->view()->isVisible());
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(!opened->view()->isVisible());
    QCOMPARE(w.focusedName(), list);
    QCOMPARE(w.choices(), before);
}

// Another open screen brought in front by its keys or by a click into it, and this one brought back, is
// no leaving of the list that had the keyboard: the choices, the counts and the grids stay as they were.
void tst_ManualScreen::choicesKeptWhileAnotherScreenIsInFront_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("key");   // 0: the mouse, into the other screen's box and on this one's title
    QTest::newRow("from the division list by Ctrl+Tab") << "cboDivision" << int(Qt::Key_Tab);
    QTest::newRow("from the class list by Ctrl+F6") << "cboClass" << int(Qt::Key_F6);
    QTest::newRow("from the division list by a click") << "cboDivision" << 0;
    QTest::newRow("from the class list by a click") << "cboClass" << 0;
}

void tst_ManualScreen::choicesKeptWhileAnotherScreenIsInFront() {
    QFETCH(QString, list);
    QFETCH(int, key);
    auto* main = shell::mdiVaviDizer::Get();
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    {
        Manual w;
        w.choose("Six", "A", "English");
        w.tabTo(list, true);
        const QStringList before = w.choices();
        testing::ScreenDriver other(QStringLiteral("frmSubjectMaster"));
        QVERIFY(other.screen()->isAncestorOf(other.focused()));
        auto* const otherBox = other.child<QWidget>(QStringLiteral("txtSubjectNameSearch"));
        if (key == 0) {
            // This screen lower down than the other, as screens lie that opened centred in main windows of
            // other sizes: the user clicks on its title beside the other screen, or into the other screen's
            // search box above it.
            main->resize(800, 800);
            other.screen()->subWindow()->move(0, 0);
            w.screen()->subWindow()->move(0, otherBox->mapTo(other.screen()->subWindow(), QPoint()).y() +
                                                 otherBox->height() + 10);
        }
        const auto go = [&](bool back) {
            if (key == 0) {
                // Where the user sees it.
                QWidget* const at = back ? static_cast<QWidget*>(w.screen()->subWindow()) : otherBox;
                const QPoint point =
                    back ? QPoint(at->width() * 3 / 4, (at->height() - w.screen()->height()) / 2)
                         : at->rect().center();
                QCOMPARE(QApplication::widgetAt(at->mapToGlobal(point)), at);
                QTest::mouseClick(at, Qt::LeftButton, {}, point);
                return;
            }
            // As a user presses it: Ctrl goes down first and comes up last.
            QWidget* at = QApplication::focusWidget();
            QTest::keyPress(at, Qt::Key_Control, Qt::ControlModifier);
            QTest::keyClick(at, Qt::Key(key), Qt::ControlModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
        };
        go(true);
        QTRY_COMPARE(w.focusedName(), list);
        QCOMPARE(w.choices(), before);
        go(false);
        QTRY_VERIFY(other.screen()->isAncestorOf(other.focused()));
        QCOMPARE(w.choices(), before);
        go(true);
        QTRY_COMPARE(w.focusedName(), list);
        QCOMPARE(w.choices(), before);
    }
    delete shell::mdiVaviDizer::Current();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Six/A's whole week from the keyboard: each subject chosen, each period placed by arrows and Space or
// Enter in the teacher grid, one taken out again from the class grid. The class and the teacher views
// then show every period in the same day and period.
// Down on a closed list chooses its first entry from the opening on, as on every other list.
void tst_ManualScreen::listsTakeDown() {
    Manual w;
    QCOMPARE(w.focusedName(), QString("cboClass"));
    w.key(Qt::Key_Down);
    QCOMPARE(w.list("cboClass")->currentIndex(), 1);
    QVERIFY(w.entries("cboDivision").size() > 1);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("cboDivision"));
    w.key(Qt::Key_Down);
    QCOMPARE(w.list("cboDivision")->currentIndex(), 1);
    QVERIFY(w.entries("cboSubject").size() > 1);
}

void tst_ManualScreen::weekFilledByKeyboard() {
    Manual w;
    Messages::Script script;
    struct Placing {
        const char* subject;
        std::vector<std::pair<int, int>> cells;   // row (working day + 1), period
    };
    const Placing plan[] = {
        {"English", {{1, 1}, {1, 2}}}, {"History", {{2, 1}}}, {"Maths", {{2, 2}, {3, 1}, {3, 4}, {4, 6}}}};
    for (const Placing& p : plan) {
        w.choose("Six", "A", QLatin1String(p.subject));
        for (const auto& [row, period] : p.cells)
            w.actOn("msgTeacher", row, period, period % 2 ? Qt::Key_Space : Qt::Key_Return);
    }
    QCOMPARE(w.label("lblOccupiedPeriods"), QStringLiteral("4"));
    // One more Maths period is refused: all four are placed.
    script.ok();
    w.actOn("msgTeacher", 5, 1);
    QCOMPARE(script.last(), QStringLiteral("'Occupied Periods' Should Not Exceed 'Allotted Periods'"));
    // The class grid takes one out (its group with it) after the question, and it goes back in.
    script.answer(Answer::Yes);
    w.actOn("msgClass", 4, 6, Qt::Key_Return);
    QCOMPARE(script.last(),
             QStringLiteral("It Has A Combined Subject Entry\rDeleting This Will Delete All The "
                            "Corresponding Entries\rDo You Want To Delete It ? "));
    QCOMPARE(w.label("lblOccupiedPeriods"), QStringLiteral("3"));
    w.actOn("msgTeacher", 5, 3);
    QCOMPARE(script.pending(), 0);

    const shell::Week week = shell::storedWeek(db());
    const shell::WeekGrid classView = views::classTimeTable(db(), week, Six, A).grid;
    int filled = 0;
    for (int r = 1; r < classView.rowCount(); ++r)
        for (int c = 1; c < classView.columnCount(); ++c) {
            QCOMPARE(classView.text(r, c), w.text("msgClass", r, c));
            filled += !classView.text(r, c).isEmpty();
        }
    QCOMPARE(filled, 7);
    int inTeacherViews = 0;
    for (const int teacher : {Anna, Chitra, Devi}) {
        const shell::WeekGrid teacherView = views::teacherTimeTable(db(), week, teacher).grid;
        for (int r = 1; r < teacherView.rowCount(); ++r)
            for (int c = 1; c < teacherView.columnCount(); ++c) {
                if (!teacherView.text(r, c).contains(QLatin1String("SixA")))
                    continue;
                ++inTeacherViews;
                QVERIFY(teacherView.text(r, c).endsWith(classView.text(r, c)));
            }
    }
    QCOMPARE(inTeacherViews, 7);
    // The group's other members went in at the same slots.
    QCOMPARE(views::classTimeTable(db(), week, Eight, A).placed, 4);
}

// A panel keeps the keyboard from all it covers: Return on the panel's Close closes the panel, Tab and
// Shift+Tab pass over the lists, buttons and grids any part of which lies under a panel, so that no key
// acts on a cell out of sight and no letter changes a list unseen; a finder goes on showing the free
// periods of the chosen subject's group. Six/A's current class cell (Monday's first period, Devi's
// English) lies under the Maths popup; Teachers Free lies over the lists and the class grid, Teachers -
// Classes Free over both grids.
void tst_ManualScreen::keysPassOverWhatAPanelCovers_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("subject");      // chosen at the end, of Six/A
    QTest::addColumn<QString>("focus");        // where the keyboard is at the end
    QTest::addColumn<QStringList>("panels");   // still shown at the end
    QTest::newRow("the combined subject's popup, Return on its Close")
        << "s Return a Return m Return Return Return"
        << "Maths"
        << "cmdCS" << QStringList{};
    QTest::newRow("the combined subject's popup, Tab from its Close")
        << "s Return a Return m Tab"
        << "Maths"
        << "msgTeacher" << QStringList{"fraCombined"};
    QTest::newRow("the periods to be filled, Return on its Close")
        << "s Return a Return e Return Space Return Return Return"
        << "English"
        << "cmdCC" << QStringList{};
    QTest::newRow("the periods to be filled, Tab from its Close over the teacher grid")
        << "s Return a Return e Return Space Tab Tab Return"
        << "English"
        << "cmdExit" << QStringList{"fraPeriodsToBeFilled"};
    const QString teachersFree =
        QStringLiteral("s Return a Return m Return Tab Tab Tab Tab Tab Tab Tab Space ");
    QTest::newRow("Teachers Free, Tab on past its Close and a letter")
        << teachersFree + "Tab Tab Tab Tab Tab s"
        << "Maths"
        << "cmdCS" << QStringList{"fraTeachersFree"};
    QTest::newRow("Teachers Free, Shift+Tab back from its Close and a letter")
        << teachersFree + "Backtab Backtab Backtab Backtab Backtab Backtab Backtab Backtab Backtab s"
        << "Maths"
        << "cmdTeachersClassesFree" << QStringList{"fraTeachersFree"};
    // Periods To Be Filled hands the keyboard back to its button when closed; Teachers Free, opened
    // after it, lies over that button.
    QTest::newRow("Teachers Free over the button of Periods To Be Filled, that closed")
        << "s Return a Return m Return Tab Space Tab Tab Space Backtab Backtab Return"
        << "Maths"
        << "cmdCS" << QStringList{"fraTeachersFree"};
    QTest::newRow("Teachers - Classes Free, Tab on past its Close")
        << "s Return a Return m Return Tab Tab Tab Tab Tab Tab Tab Tab Space Tab Tab"
        << "Maths"
        << "cmdExit" << QStringList{"fraTeachersClassesFree"};
}

void tst_ManualScreen::keysPassOverWhatAPanelCovers() {
    QFETCH(QString, keys);
    QFETCH(QString, subject);
    QFETCH(QString, focus);
    QFETCH(QStringList, panels);
    place(db(), Devi, Six, A, English, Monday, 1);
    place(db(), Devi, Six, B, Science, Tuesday, 2);
    place(db(), Anna, Seven, B, History, Tuesday, 1);
    place(db(), Bala, Seven, A, English, Tuesday, 3);   // Maths' group is not free then
    const QStringList before = placed(db());

    Manual w;
    Messages::Script script;   // no box may be shown
    w.press(keys);
    QCOMPARE(placed(db()), before);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.choices().mid(0, 3), (QStringList{"Six", "A", subject}));
    const int group =
        placement::loadGroupNumbers(db(), Six, A, w.list("cboSubject")->currentData().toInt()).cp;
    const shell::Week week = shell::storedWeek(db());
    for (const auto& [frame, label, classesToo] :
         {std::tuple{"fraTeachersFree", "lblTeachersFree", false},
          std::tuple{"fraTeachersClassesFree", "lblTeachersClassesFree", true}})
        if (w.shown(frame))
            QCOMPARE(w.label(label),
                     Messages::displayText(placement::freeSlotText(db(), week, group, classesToo)));

    const char* const frames[] = {"fraCombined",          "fraCombinedClass", "fraCombinedTeacher",
                                  "fraPeriodsToBeFilled", "fraTeachersFree",  "fraTeachersClassesFree"};
    for (const char* frame : frames)
        QCOMPARE(w.shown(frame), panels.contains(QLatin1String(frame)));
    QCOMPARE(w.focusedName(), focus);

    // Round the screen both ways: the keyboard never stops on a control any part of which lies under a
    // panel shown.
    const auto underAPanel = [&](QWidget* control) {
        const QRect area(control->mapTo(w.screen(), QPoint(0, 0)), control->size());
        bool under = false;
        for (const char* name : frames) {
            const auto* frame = w.child<QWidget>(QLatin1String(name));
            if (frame->isAncestorOf(control))
                return false;
            under = under || (frame->isVisible() && frame->geometry().intersects(area));
        }
        return under;
    };
    for (const Qt::Key round : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QWidget* const start = w.focused();
        for (int k = 0; k < 40; ++k) {
            w.key(round, round == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* at = w.focused();
            QVERIFY(at);
            if (at == start)
                break;
            QVERIFY2(!underAPanel(at), qPrintable(w.focusedName()));
        }
        QCOMPARE(w.focused(), start);
    }
    QCOMPARE(placed(db()), before);
}

void tst_ManualScreen::keysKeepTheChoiceBesideANarrowFinder_data() {
    QTest::addColumn<QString>("open");    // the keys that open the finder
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("keys");    // then, the finder as narrow as the class list
    QTest::addColumn<QString>("focus");   // where the keyboard is at the end
    const QString choice = QStringLiteral("s Return a Return m Return ");
    const QString teachersFree = choice + "Tab Tab Tab Tab Tab Tab Tab Space";
    const QString classesFree = choice + "Tab Tab Tab Tab Tab Tab Tab Tab Space";
    QTest::newRow("Teachers Free, Tab on past its Close and a letter")
        << teachersFree << "fraTeachersFree"
        << "Tab Tab Tab Tab Tab s"
        << "cmdCS";
    QTest::newRow("Teachers Free, Shift+Tab back from its Close and a letter")
        << teachersFree << "fraTeachersFree"
        << "Backtab Backtab Backtab Backtab Backtab Backtab Backtab Backtab Backtab s"
        << "cmdTeachersClassesFree";
    QTest::newRow("Teachers - Classes Free, Tab on past its Close and a letter")
        << classesFree << "fraTeachersClassesFree"
        << "Tab Tab Tab Tab Tab Tab Tab Tab s"
        << "cmdTeachersFree";
}

// A finder whose text is short covers the class list and leaves the division list in sight. Tab and
// Shift+Tab still pass over both lists: leaving the division list would run its handler, emptying the
// subject whose free periods the finder shows.
void tst_ManualScreen::keysKeepTheChoiceBesideANarrowFinder() {
    QFETCH(QString, open);
    QFETCH(QString, frame);
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    place(db(), Bala, Seven, A, English, Tuesday, 3);   // Maths' group is not free then
    const QStringList before = placed(db());

    Manual w;
    Messages::Script script;   // no box may be shown
    w.press(open);
    auto* finder = w.child<QWidget>(frame);
    QVERIFY(finder->isVisible());
    // As the finder lays itself out for a short text: its Close in its middle.
    const QRect classList(w.list("cboClass")->mapTo(w.screen(), QPoint(0, 0)), w.list("cboClass")->size());
    const QRect division(w.list("cboDivision")->mapTo(w.screen(), QPoint(0, 0)),
                         w.list("cboDivision")->size());
    finder->resize(classList.right() + 2 - finder->x(), finder->height());
    auto* close = w.focused();
    QVERIFY(finder->isAncestorOf(close));
    close->move(finder->width() / 2 - close->width() / 2, close->y());
    if (frame == u"fraTeachersFree")   // the other finder lies lower, over the class grid
        QVERIFY(finder->geometry().intersects(classList));
    QVERIFY(!finder->geometry().intersects(division));

    w.press(keys);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.choices().mid(0, 3), (QStringList{"Six", "A", "Maths"}));
    QVERIFY(finder->isVisible());
    QCOMPARE(w.focusedName(), focus);
    for (const Qt::Key round : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QWidget* const start = w.focused();
        for (int k = 0; k < 40; ++k) {
            w.key(round, round == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(w.focused());
            if (w.focused() == start)
                break;
            QVERIFY2(w.focused() != w.list("cboClass") && w.focused() != w.list("cboDivision"),
                     qPrintable(w.focusedName()));
        }
        QCOMPARE(w.focused(), start);
    }
    QCOMPARE(w.choices().mid(0, 3), (QStringList{"Six", "A", "Maths"}));

    // Closed, the finder gives the lists the keyboard back.
    w.tabTo(close->objectName());
    w.key(Qt::Key_Return);
    QVERIFY(!finder->isVisible());
    w.tabTo(QStringLiteral("cboDivision"), true);
    QCOMPARE(placed(db()), before);
}

void tst_ManualScreen::refusedModifyKeepsTheOccupant_data() {
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>(
        "rows");   // "teacher,class,division,subject" placed at Monday's first period
    QTest::addColumn<QString>("occupant");   // the class cell's text
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("icon");   // Messages::Icon
    const int none = int(Messages::Icon::None), information = int(Messages::Icon::Information);
    QTest::newRow("a partner's class-division busy")
        << "Six"
        << "A"
        << "Maths" << QStringList{"4,1,1,2", "5,3,1,2"} << "ENG"
        << "One Of The Combined Subjects Period Is Not Free\rSo You Cannot Allot This Period\r" << none;
    QTest::newRow("a partner teacher busy")
        << "Six"
        << "A"
        << "Maths" << QStringList{"4,1,1,2", "3,2,2,2"} << "ENG" << shown::kTeacherNotFree << information;
    QTest::newRow("the added teacher of a combined teacher group busy")
        << "Seven"
        << "B"
        << "Science" << QStringList{"3,2,2,2", "1,3,1,1"} << "ENG" << shown::kTeacherNotFree << information;
}

// Yes to the question about the subject already at the slot, then a refusal of the chosen group: the
// occupant stays where it was, in the database and in the grids.
void tst_ManualScreen::refusedModifyKeepsTheOccupant() {
    QFETCH(QString, cls);
    QFETCH(QString, division);
    QFETCH(QString, subject);
    QFETCH(QStringList, rows);
    QFETCH(QString, occupant);
    QFETCH(QString, refusal);
    QFETCH(int, icon);
    for (const QString& r : rows) {
        const QStringList v = r.split(QLatin1Char(','));
        place(db(), v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt(), Monday, 1);
    }
    const QStringList whole = testing::tableRows(db(), QStringLiteral("VaviDizer"));

    Manual w;
    Messages::Script script;
    w.choose(cls, division, subject);
    QCOMPARE(w.text("msgClass", 1, 1).trimmed(), occupant);
    script.answer(Answer::Yes);
    script.ok();
    w.actOn("msgTeacher", 1, 1, Qt::Key_Return);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.shown.size(), 2);
    QVERIFY(script.shown[0].text.startsWith(
        QStringLiteral("Already Class %1/%2 Is Allotted With %3\r").arg(cls, division, occupant)));
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QCOMPARE(script.shown[1].text, refusal);
    QCOMPARE(script.shown[1].icon, Messages::Icon(icon));
    QCOMPARE(testing::tableRows(db(), QStringLiteral("VaviDizer")), whole);
    QCOMPARE(w.text("msgClass", 1, 1).trimmed(), occupant);
    QCOMPARE(w.text("msgTeacher", 1, 1).trimmed(), QString());
}

void tst_ManualScreen::failedWriteIsShownAndGridsRebuilt() {
    db().execScript(QStringLiteral("CREATE TEMP TRIGGER failSecond BEFORE INSERT ON VaviDizer "
                                   "WHEN NEW.ClassCode = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    Manual w;
    Messages::Script script;
    w.choose("Six", "A", "Maths");
    script.ok();
    w.actOn("msgTeacher", 1, 1);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    QVERIFY2(script.last().contains(QLatin1String("disk full")), qPrintable(script.last()));
    QCOMPARE(placed(db()), QStringList());
    QCOMPARE(w.text("msgTeacher", 1, 1), QString());
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("4"));
    QCOMPARE(w.grid("msgTeacher")->currentIndex().row(), 1);
}

VD_TEST_MAIN(tst_ManualScreen)
#include "tst_manualscreen.moc"
