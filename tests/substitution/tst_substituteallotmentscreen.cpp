// The substitute allotment screen driven with the keyboard: the weekday and periods of a date (a day
// off too, and under another desktop language), an absence entered and a substitute allotted and taken
// back (by Space or Return on the grids' cells), the two refusals of a leave type, a candidate on leave, a
// covered period that lost its class, a date waiting in its box read first by whichever control is used,
// what is stored shown after a removal (one that finds nothing too), and Cancel.

#include "substitution/SubstitutionFixture.h"
#include "support/FreshSchool.h"

#include "shell/screens/BackgroundArea.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"
#include "substitution/rules/SubstitutionRules.h"
#include "substitution/screens/frmSubstituteAllotment.h"
#include "support/RowText.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;
using namespace substfixture;

namespace {

QStringList rowTexts(const shell::WeekGrid& g, int row) {
    QStringList l;
    for (int c = 0; c < g.columnCount(); ++c)
        l << g.text(row, c);
    return l;
}

class Screen : public testing::ScreenDriver {
public:
    Screen() : ScreenDriver(QStringLiteral("frmSubstituteAllotment")) {}

    substitution::frmSubstituteAllotment* s() const {
        return qobject_cast<substitution::frmSubstituteAllotment*>(screen());
    }
    QComboBox* combo(const QString& name) const { return child<QComboBox>(name); }
    QString text(const QString& name) const { return combo(name)->currentText(); }
    shell::WeekGridView* grid(const QString& name) const { return child<shell::WeekGridView>(name); }
    const shell::WeekGrid& periods() const { return grid("msgPeriods")->grid(); }
    const shell::WeekGrid& teachers() const { return grid("msgTeachers")->grid(); }
    // The first two rows of the candidates, their cells joined by blanks.
    QStringList firstCandidates() const {
        return {rowTexts(teachers(), 1).join(' '), rowTexts(teachers(), 2).join(' ')};
    }
    void enter() const { key(Qt::Key_Return); }

    // The date as the picker leaves it, then Enter: the date box is left for the teacher list.
    void date(const QDate& d) const {
        child<shell::DateBox>("dtpLeave")->setFocus();
        child<shell::DateBox>("dtpLeave")->setDate(d);
        enter();
    }
    // Picks the entry by typing its text up to a space (which would open the list) into the list that
    // has the focus, which must be `box`.
    bool choose(const QString& box, const QString& entry) {
        return ScreenDriver::choose(box, entry, entry.section(' ', 0, 0));
    }
    // From the date on: the teacher, Enter, the leave type, Enter (the day list is passed by).
    bool absence(const QDate& d, const QString& teacher, const QString& leave) {
        date(d);
        if (!choose("cboTeacher", teacher))
            return false;
        enter();
        if (!choose("cboLeave", leave))
            return false;
        enter();
        return true;
    }
    // Opens the list's popup and picks the entry there with Enter, as a user does (also the entry the list
    // shows already).
    void pick(const QString& box, const QString& entry) const {
        QComboBox* list = combo(box);
        list->showPopup();
        list->view()->setCurrentIndex(list->model()->index(list->findText(entry), 0));
        QTest::keyClick(list->view(), Qt::Key_Return);
    }
    // The Allot cell of the grid row, reached with the keyboard and pressed with Space.
    void pressAllot(int row) const {
        auto* g = grid("msgTeachers");
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, substitution::AllotColumn));
        key(Qt::Key_Space);
    }
    // Asha absent all day, her P4 (no lesson of hers) covered by Bina, a coloured column without a class
    // in the strip, and Chandra allotted for her P2: the candidates of P2 are Bina (NO), then Chandra (YES).
    bool chandraCoversAshasP2(Messages::Script& script) {
        cover(gcnnVaviDizer, kWednesday, Asha, kWednesdayCode, 0, 4, 1, 1, 1, Bina);
        if (!absence(kWednesday, "Asha", "Full Day") || !choose("cboPeriod", "P2"))
            return false;
        script.answer(Answer::Yes);
        pressAllot(2);
        return teachers().text(2, substitution::AllotColumn) == QLatin1String("YES");
    }
};

// The program's main window, so that the screens open as its child windows, one in front of another.
struct MainWindow {
    QMainWindow window;
    MainWindow() {
        window.setCentralWidget(new shell::BackgroundArea);
        window.resize(1000, 700);
        window.show();
        modVaviDizer::SetMainWindow(&window);
    }
    ~MainWindow() { modVaviDizer::SetMainWindow(nullptr); }
};

// Ctrl+Tab, as a user presses it: to the next screen.
void ctrlTab() {
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
}

// What is done on a control, beside its keys.
constexpr int kClick = 0, kWheel = -1, kDoubleClick = -2;

// A double click as the window system delivers it: a press, a release, a press and a double click, and a
// release, within the double-click interval.
void doubleClick(QWidget* target, const QPoint& at) {
    const struct {
        QEvent::Type type;
        Qt::MouseButtons buttons;
    } steps[] = {{QEvent::MouseButtonPress, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, Qt::NoButton},
                 {QEvent::MouseButtonPress, Qt::LeftButton},
                 {QEvent::MouseButtonDblClick, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, Qt::NoButton}};
    for (const auto& step : steps) {
        QMouseEvent e(step.type, at, target->mapToGlobal(at), Qt::LeftButton, step.buttons, Qt::NoModifier);
        e.setTimestamp(ulong(QTest::lastMouseTimestamp += 1));
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(target, &e);
    }
    // A click after it is a click of its own.
    QTest::lastMouseTimestamp += QApplication::doubleClickInterval();
}

// On the control (on the grid's cell): a click, a double click, a turn of the wheel down, or the key,
// which goes to the control that has the keyboard.
void act(QWidget* control, int key, int row, int column) {
    auto* grid = qobject_cast<QAbstractItemView*>(control);
    if (key > 0) {
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key(key));
    } else if (key == kWheel) {
        QVERIFY(testing::ScreenDriver::turnWheel(control, -1));
    } else if (key == kDoubleClick) {
        if (grid)
            doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
        else
            doubleClick(control, control->rect().center());
    } else if (grid) {
        testing::ScreenDriver::clickCell(grid, row, column);
    } else {
        QTest::mouseClick(control, Qt::LeftButton);
    }
}

int rows(const QString& where = "1 = 1") {
    return gcnnVaviDizer.scalar("SELECT count(*) FROM SubstituteAllotment WHERE " + where).toInt();
}

}   // namespace

class tst_SubstituteAllotmentScreen : public testing::FreshSchool {
    Q_OBJECT

public:
    tst_SubstituteAllotmentScreen() : FreshSchool(&buildSchoolForScreens) {}

private Q_SLOTS:
    void periodListHoldsOneBlankEntry_data();
    void periodListHoldsOneBlankEntry();
    void dayAndPeriods_data();
    void dayAndPeriods();
    void absenceEnteredAndSubstituteAllottedByKeyboard();
    void periodListTakesDown_data();
    void periodListTakesDown();
    void leaveTypeRefusals_data();
    void leaveTypeRefusals();
    void arrowsStepPastARefusedLeaveType_data();
    void arrowsStepPastARefusedLeaveType();
    void candidateOnLeaveAndMissingChoices();
    void coveredPeriodThatLostItsClass();
    void currentCellStaysOnTheChangedRow();
    void keysActOnTheCurrentCell_data();
    void keysActOnTheCurrentCell();
    void cancel();
    void tabLeavesTheDate();
    void dateWaitingIsReadFirst_data();
    void dateWaitingIsReadFirst();
    void removalOfNothingIsTold_data();
    void removalOfNothingIsTold();
    void removalShowsWhatIsStored_data();
    void removalShowsWhatIsStored();
    void typedDateShowsItsWeekday_data();
    void typedDateShowsItsWeekday();
    void halfKeptWhenTheDayIsLoadedAgain();
    void repeatedChoiceRunsAgain_data();
    void repeatedChoiceRunsAgain();
    void allotStaysInViewBesideLongNames_data();
    void allotStaysInViewBesideLongNames();
};

void tst_SubstituteAllotmentScreen::dayAndPeriods_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("german");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("headers");
    QTest::addColumn<int>("periodsOfDay");
    QTest::addColumn<QStringList>("periodList");
    QTest::newRow("Wednesday") << kWednesday << false << "Wednesday"
                               << "P1 P2 P3 P4 P5 P6 P7 P8" << 8 << QStringList{" ", "P2", "P3", "P5", "P7"};
    QTest::newRow("Wednesday, German desktop")
        << kWednesday << true << "Wednesday"
        << "P1 P2 P3 P4 P5 P6 P7 P8" << 8 << QStringList{" ", "P2", "P3", "P5", "P7"};
    QTest::newRow("Friday, the short day") << kFriday << false << "Friday"
                                           << "P1 P2 P3 P4 P5 P6" << 6 << QStringList{" "};
    QTest::newRow("Saturday, off") << kSaturday << false << "Saturday"
                                   << " " << 0 << QStringList{};
}

void tst_SubstituteAllotmentScreen::dayAndPeriods() {
    QFETCH(QDate, date);
    QFETCH(bool, german);
    QFETCH(QString, day);
    QFETCH(QString, headers);
    QFETCH(int, periodsOfDay);
    QFETCH(QStringList, periodList);
    const QLocale before;
    if (german)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Screen w;
    Messages::Script script;
    w.date(date);
    QCOMPARE(w.text("cboDay"), day);
    QVERIFY(w.choose("cboTeacher", "Asha"));
    w.enter();
    QCOMPARE(w.focusedName(), QString("cboLeave"));
    QCOMPARE(rowTexts(w.periods(), 0).join(' '), headers);
    QCOMPARE(w.s()->PeriodsOfDay(), periodsOfDay);
    // No leave type yet: no period list at all, though the grid shows the day.
    QCOMPARE(w.items(w.combo("cboPeriod")), QStringList());
    QVERIFY(w.choose("cboLeave", "Full Day"));
    QCOMPARE(w.items(w.combo("cboPeriod")), periodList);
    QLocale::setDefault(before);
    QCOMPARE(script.shown.size(), 0);
}

void tst_SubstituteAllotmentScreen::absenceEnteredAndSubstituteAllottedByKeyboard() {
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QCOMPARE(w.focusedName(), QString("cboPeriod"));
    QVERIFY(w.choose("cboPeriod", "P2"));
    QCOMPARE(rowTexts(w.teachers(), 1), QStringList({"1", "Bina", "6", "0", "6", "NO"}));
    QCOMPARE(rowTexts(w.teachers(), 2), QStringList({"2", "Chandra", "4", "2", "2", "NO"}));
    QCOMPARE(w.teachers().rowCount(), 4);

    script.answer(Answer::Yes);   // "Do You Want To Allot This Teacher As A Substitute ?"
    w.pressAllot(2);
    QCOMPARE(script.last(), QString("Do You Want To Allot This Teacher As A Substitute ?"));
    QCOMPARE(rows("TeacherCode = 1 AND PeriodCode = 2 AND AssignedTeacherCode = 3 AND SubstituteScope = 'S'"
                  " AND LeaveDate = '2024-01-17' AND DayCode = 3 AND LeaveCode = 0 AND ClassCode = 1"
                  " AND DivisionCode = 1 AND SubjectCode = 1"),
             1);
    QCOMPARE(rowTexts(w.teachers(), 2), QStringList({"2", "Chandra", "4", "3", "1", "YES"}));
    QCOMPARE(w.teachers().cell(2, substitution::AllotColumn).shade, shell::Shade::LightGreen);
    QCOMPARE(w.periods().cell(1, 1).shade, shell::Shade::LightGreen);
    QCOMPARE(w.periods().cell(1, 2).shade, shell::Shade::White);

    // Under All Classes Esha is listed, on leave for the first half: she cannot take P2.
    w.child<QRadioButton>("optAllClasses")->setFocus();
    w.key(Qt::Key_Space);
    QCOMPARE(w.teachers().rowCount(), 6);
    script.ok();
    w.pressAllot(4);
    QCOMPARE(script.last(), shown::kOnLeaveText);
    QCOMPARE(rows(), 5);

    // Bina in Chandra's place, then taken back.
    script.answer(Answer::Yes);
    w.pressAllot(1);
    QCOMPARE(rows("TeacherCode = 1 AND PeriodCode = 2"), 1);
    QCOMPARE(rows("TeacherCode = 1 AND AssignedTeacherCode = 2 AND SubstituteScope = 'A'"), 1);
    QCOMPARE(w.teachers().text(2, substitution::AllotColumn), QString("NO"));
    script.answer(Answer::No);   // "Do You Want To Remove This Substitution ?"
    w.pressAllot(1);
    QCOMPARE(rows("TeacherCode = 1"), 1);
    script.answer(Answer::Yes);
    w.pressAllot(1);
    QCOMPARE(script.last(), QString("Do You Want To Remove This Substitution ?"));
    QCOMPARE(rows("TeacherCode = 1"), 0);
    QCOMPARE(w.periods().cell(1, 1).shade, shell::Shade::White);
    // A grey YES (Deepa covers Hema then) and the empty last row do nothing.
    w.pressAllot(3);
    w.pressAllot(5);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(rows(), 4);
}

// Down on the period list, as on every other list, chooses its first period from the loading of the day
// on (not the blank entry first), and the free teachers of that period are listed.
void tst_SubstituteAllotmentScreen::periodListTakesDown_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("period");
    QTest::newRow("full day") << "Full Day"
                              << "P2";
    QTest::newRow("second half") << "Second Half"
                                 << "P5";
}

void tst_SubstituteAllotmentScreen::periodListTakesDown() {
    QFETCH(QString, leave);
    QFETCH(QString, period);
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", leave));
    QCOMPARE(w.focusedName(), QString("cboPeriod"));
    w.key(Qt::Key_Down);
    QCOMPARE(w.text("cboPeriod"), period);
    QVERIFY(w.teachers().rowCount() > 2);
    QCOMPARE(script.pending(), 0);
}

void tst_SubstituteAllotmentScreen::leaveTypeRefusals_data() {
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("message");
    QTest::newRow("covers a full-day leave") << "Deepa"
                                             << "Second Half" << shown::kAssignedAsSubstituteText;
    QTest::newRow("covered periods outside the half") << "Hema"
                                                      << "First Half" << shown::kCoverOutsideHalfText;
    QTest::newRow("accepted") << "Hema"
                              << "Full Day" << QString();
}

void tst_SubstituteAllotmentScreen::leaveTypeRefusals() {
    QFETCH(QString, teacher);
    QFETCH(QString, leave);
    QFETCH(QString, message);
    Screen w;
    Messages::Script script;
    w.date(kWednesday);
    QVERIFY(w.choose("cboTeacher", teacher));
    w.enter();
    if (!message.isEmpty())
        script.ok();
    // Picked from the list's popup: typing would pass through other entries on the way.
    w.pick("cboLeave", leave);
    QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w.text("cboLeave").trimmed(), message.isEmpty() ? leave : QString());
    QCOMPARE(w.items(w.combo("cboPeriod")).isEmpty(), !message.isEmpty());
    QCOMPARE(w.focusedName(), QString("cboLeave"));
    // The periods grid still shows the day, with Hema's covered periods green.
    if (teacher == "Hema")
        QCOMPARE(w.periods().cell(1, 4).shade, shell::Shade::LightGreen);
    QCOMPARE(rows(), 4);
}

// The arrows walk the closed leave list: a refused entry shows its message once and leaves the list on
// the entry it stood on before, with its period list, and the next arrow goes on past the refused entry,
// until a period is chosen: then every entry is offered again.
void tst_SubstituteAllotmentScreen::arrowsStepPastARefusedLeaveType_data() {
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("keys");   // D: Down on the leave list; P: Tab, the first period, Shift+Tab
    QTest::addColumn<QStringList>("shownAfterEachDown");   // the entry and the period list
    QTest::addColumn<QStringList>("messages");
    const QString outside = shown::kCoverOutsideHalfText, substitute = shown::kAssignedAsSubstituteText;
    QTest::newRow("first half taken, second refused, on to the full day")
        << "Esha"
        << "DDD" << QStringList{"First Half: |P1", "First Half: |P1", "Full Day: |P1|P8"}
        << QStringList{outside};
    QTest::newRow("both halves refused, on to the full day")
        << "Hema"
        << "DDD" << QStringList{" :", " :", "Full Day: |P2|P5|P7"} << QStringList{outside, outside};
    QTest::newRow("every entry refused, each asked once")
        << "Deepa"
        << "DDDD" << QStringList{" :", " :", " :", " :"} << QStringList{substitute, substitute, substitute};
    QTest::newRow("refused entry offered again once a period is chosen")
        << "Esha"
        << "DDPD" << QStringList{"First Half: |P1", "First Half: |P1", "First Half: |P1"}
        << QStringList{outside, outside};
}

void tst_SubstituteAllotmentScreen::arrowsStepPastARefusedLeaveType() {
    QFETCH(QString, teacher);
    QFETCH(QString, keys);
    QFETCH(QStringList, shownAfterEachDown);
    QFETCH(QStringList, messages);
    Screen w;
    Messages::Script script;
    w.date(kWednesday);
    QVERIFY(w.choose("cboTeacher", teacher));
    w.enter();
    QCOMPARE(w.focusedName(), QString("cboLeave"));
    for (int i = 0; i < int(messages.size()); ++i)
        script.ok();
    QStringList shownAfter;
    for (const QChar k : keys) {
        if (k == 'P') {
            w.key(Qt::Key_Tab);
            w.key(Qt::Key_Down);
            QCOMPARE(w.text("cboPeriod"), QString("P1"));
            w.key(Qt::Key_Tab, Qt::ShiftModifier);
            continue;
        }
        w.key(Qt::Key_Down);
        shownAfter << w.text("cboLeave") + ":" + w.items(w.combo("cboPeriod")).join('|');
    }
    QCOMPARE(shownAfter, shownAfterEachDown);
    QCOMPARE(script.texts(), messages);
    QCOMPARE(w.focusedName(), QString("cboLeave"));
    QCOMPARE(rows(), 4);
}

void tst_SubstituteAllotmentScreen::candidateOnLeaveAndMissingChoices() {
    Screen w;
    Messages::Script script;
    // Leaving the leave list with no absent teacher.
    w.date(kWednesday);
    w.enter();
    QCOMPARE(w.focusedName(), QString("cboLeave"));
    script.ok();
    w.enter();
    QCOMPARE(script.last(), QString("Select Teacher"));
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    // All Classes with no period chosen.
    script.ok();
    w.child<QRadioButton>("optAllClasses")->click();
    QCOMPARE(script.last(), QString("Select Period"));
    QCOMPARE(w.focusedName(), QString("cboPeriod"));
    QCOMPARE(w.teachers().rowCount(), 2);
    QCOMPARE(script.pending(), 0);
}

void tst_SubstituteAllotmentScreen::coveredPeriodThatLostItsClass() {
    cover(gcnnVaviDizer, kWednesday, Asha, kWednesdayCode, 0, 4, 1, 1, 1, Bina);
    cover(gcnnVaviDizer, kWednesday, Asha, kWednesdayCode, 0, 3, 1, 1, 1, Bina);
    Screen w;
    Messages::Script script;
    w.date(kWednesday);
    QVERIFY(w.choose("cboTeacher", "Asha"));
    w.enter();
    QCOMPARE(w.periods().cell(2, 3).shade, shell::Shade::LightGreen);
    QCOMPARE(w.periods().text(1, 3), QString());
    // A green cell with a class, and a white one, do nothing.
    testing::ScreenDriver::clickCell(w.grid("msgPeriods"), 1, 2);
    testing::ScreenDriver::clickCell(w.grid("msgPeriods"), 1, 0);
    QCOMPARE(script.shown.size(), 0);
    script.answer(Answer::No);
    testing::ScreenDriver::clickCell(w.grid("msgPeriods"), 2, 3);
    QCOMPARE(rows("TeacherCode = 1"), 2);
    script.answers({Answer::Yes, Answer::Ok});
    testing::ScreenDriver::clickCell(w.grid("msgPeriods"), 2, 3);
    QCOMPARE(script.texts().mid(1), QStringList({"Do You Want To Delete This Substitute Allotment ?",
                                                 "Substitute Allotment Deleted"}));
    QCOMPARE(rows("TeacherCode = 1"), 1);
    QCOMPARE(w.periods().cell(2, 3).shade, shell::Shade::White);
    QCOMPARE(w.periods().cell(2, 2).shade, shell::Shade::LightGreen);
}

// After an allotment or a removal the grid keeps its current cell on the row just changed: Space acts on
// it again at once, and the arrows move on from there.
void tst_SubstituteAllotmentScreen::currentCellStaysOnTheChangedRow() {
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QVERIFY(w.choose("cboPeriod", "P2"));
    auto* grid = w.grid("msgTeachers");
    script.answer(Answer::Yes);
    w.pressAllot(2);   // Chandra
    QCOMPARE(rows("TeacherCode = 1 AND AssignedTeacherCode = 3"), 1);
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(grid->currentIndex().column(), int(substitution::AllotColumn));
    script.answer(Answer::Yes);
    w.key(Qt::Key_Space);
    QCOMPARE(script.last(), QString("Do You Want To Remove This Substitution ?"));
    QCOMPARE(rows("TeacherCode = 1"), 0);
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(grid->currentIndex().column(), int(substitution::AllotColumn));
    w.key(Qt::Key_Up);
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(grid->currentIndex().column(), int(substitution::AllotColumn));
    script.answer(Answer::Yes);
    w.key(Qt::Key_Space);   // Bina, on the row the arrow reached
    QCOMPARE(rows("TeacherCode = 1 AND AssignedTeacherCode = 2"), 1);
    QCOMPARE(script.pending(), 0);
}

// Return (of either kind), as Space, does on a grid's current cell what a click does, in the candidates
// and in the periods strip, and leaves the keyboard on that cell.
void tst_SubstituteAllotmentScreen::keysActOnTheCurrentCell_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void tst_SubstituteAllotmentScreen::keysActOnTheCurrentCell() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Asha's P4, no lesson of hers, covered: a coloured column without a class in the strip.
    cover(gcnnVaviDizer, kWednesday, Asha, kWednesdayCode, 0, 4, 1, 1, 1, Bina);
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QVERIFY(w.choose("cboPeriod", "P2"));
    const auto press = [&](const QString& name, int row, int column) {
        auto* g = w.grid(name);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, column));
        w.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.focusedName(), name);
    };
    script.answer(Answer::Yes);
    press("msgTeachers", 2, substitution::AllotColumn);   // Chandra
    QCOMPARE(script.texts(), QStringList{"Do You Want To Allot This Teacher As A Substitute ?"});
    QCOMPARE(rows("TeacherCode = 1 AND PeriodCode = 2 AND AssignedTeacherCode = 3"), 1);
    script.answers({Answer::Yes, Answer::Ok});
    press("msgPeriods", 2, 3);
    QCOMPARE(script.texts().mid(1), QStringList({"Do You Want To Delete This Substitute Allotment ?",
                                                 "Substitute Allotment Deleted"}));
    QCOMPARE(rows("TeacherCode = 1 AND PeriodCode = 4"), 0);
    QCOMPARE(rows("TeacherCode = 1"), 1);
}

void tst_SubstituteAllotmentScreen::cancel() {
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QVERIFY(w.choose("cboPeriod", "P2"));
    w.child<QRadioButton>("optAllClasses")->click();
    w.key(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(w.focusedName(), QString("dtpLeave"));   // back to the first thing to choose
    QCOMPARE(w.child<shell::DateBox>("dtpLeave")->date(), QDate::currentDate());
    QCOMPARE(w.text("cboDay"), substitution::weekdayName(QDate::currentDate()));
    QCOMPARE(w.text("cboTeacher").trimmed(), QString());
    QCOMPARE(w.text("cboLeave").trimmed(), QString());
    QCOMPARE(w.periods().columnCount(), 2);
    QCOMPARE(w.teachers().rowCount(), 2);
    QVERIFY(w.child<QRadioButton>("optSameClass")->isChecked());
    QCOMPARE(script.shown.size(), 0);
}

// Tab and Shift+Tab leave the date box as they leave the lists (the arrows move between its day, month
// and year), and the date is taken as leaving it by Enter takes it.
void tst_SubstituteAllotmentScreen::tabLeavesTheDate() {
    Screen w;
    auto* date = w.child<shell::DateBox>("dtpLeave");
    date->setFocus();
    date->setDate(kWednesday);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QCOMPARE(w.text("cboDay"), QString("Wednesday"));
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("dtpLeave"));
    // Entered backwards, the date box has its whole text selected, as entered forwards: Up changes the day.
    QCOMPARE(date->selectedText(), date->text());
    w.key(Qt::Key_Up);
    QCOMPARE(date->date(), kWednesday.addDays(1));
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("cmdDetails"));
    QCOMPARE(date->date(), kWednesday);
}

// A leave date typed over the day shown and left waiting while another screen was in front, this one
// brought back by the click itself (which gives the keyboard straight to the control clicked, never
// through the date box), or dropped on the box from another program while another control had the
// keyboard (the other screen in front and this one back by Ctrl+Tab): the first press, turn of the wheel or
// key on any control that shows something for the date reads the date first and does what leaving the box
// does, and nothing more. The screen shows the new date (its weekday, no teacher, no periods, no candidates);
// what was clicked, listed under the old date, is neither chosen, written nor removed, nor asked about; no
// list opens, no option changes, Details tells nothing. The second click of a double click is a click of
// its own, on what the new date shows: it opens the teacher list, or chooses All Classes, which asks for a
// period. A date that is no date is told, the keyboard goes back to the box, and the screen stays as it
// was.
void tst_SubstituteAllotmentScreen::dateWaitingIsReadFirst_data() {
    QTest::addColumn<QString>("typed");   // typed, or dropped
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QString>("control");   // the control acted on
    QTest::addColumn<int>("key");           // the key on it, or kClick, kDoubleClick, kWheel
    QTest::addColumn<int>("row");           // a grid's cell clicked or current
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("allClasses");   // All Classes chosen before
    QTest::addColumn<QString>("told");      // the refusal; or
    QTest::addColumn<QString>("day");       // the weekday shown then
    const int allot = substitution::AllotColumn, click = kClick, wheel = kWheel;
    const QString thursday = "18/01/2024";
    const auto row = [&](const char* name, bool dropped, const char* control, int key,
                         bool allClasses = false, int cellRow = -1, int cellColumn = -1) {
        QTest::newRow(name) << thursday << dropped << control << key << cellRow << cellColumn << allClasses
                            << QString() << "Thursday";
    };
    row("the teacher list, clicked", false, "cboTeacher", click);
    row("the teacher list, double-clicked, the list opened by the second click", false, "cboTeacher",
        kDoubleClick);
    row("the teacher list, Down", true, "cboTeacher", Qt::Key_Down);
    row("the teacher list, Tab", true, "cboTeacher", Qt::Key_Tab);
    row("the teacher list, Enter", true, "cboTeacher", Qt::Key_Return);
    row("the teacher list, the wheel", true, "cboTeacher", wheel);
    row("the leave list, clicked", false, "cboLeave", click);
    row("the leave list, Down", true, "cboLeave", Qt::Key_Down);
    row("the leave list, the wheel", true, "cboLeave", wheel);
    row("the period list, clicked", false, "cboPeriod", click);
    row("the period list, Down", true, "cboPeriod", Qt::Key_Down);
    row("Same Class, clicked", false, "optSameClass", click, true);
    row("Same Class, Space", true, "optSameClass", Qt::Key_Space, true);
    row("All Classes, clicked", false, "optAllClasses", click);
    row("All Classes, double-clicked, chosen by the second click", false, "optAllClasses", kDoubleClick);
    row("All Classes, Space", true, "optAllClasses", Qt::Key_Space);
    row("Details, clicked", false, "cmdDetails", click);
    row("Details, Space", true, "cmdDetails", Qt::Key_Space);
    row("the candidate's YES, Space", true, "msgTeachers", Qt::Key_Space, false, 2, allot);
    row("the covered period, Return", true, "msgPeriods", Qt::Key_Return, false, 2, 3);
    const auto cell = [&](const char* name, const char* typed, bool dropped, const char* grid, int cellRow,
                          int cellColumn, const char* day) {
        QTest::newRow(name) << typed << dropped << grid << click << cellRow << cellColumn << false
                            << QString() << day;
    };
    cell("a Wednesday a week on, typed, a candidate's NO", "24/01/2024", false, "msgTeachers", 1, allot,
         "Wednesday");
    cell("a Thursday, typed, the candidate's YES", "18/01/2024", false, "msgTeachers", 2, allot, "Thursday");
    cell("a Thursday, typed, the covered period", "18/01/2024", false, "msgPeriods", 2, 3, "Thursday");
    cell("a Thursday, dropped, the candidate's YES", "18/01/2024", true, "msgTeachers", 2, allot, "Thursday");
    cell("a Thursday, dropped, the covered period", "18/01/2024", true, "msgPeriods", 2, 3, "Thursday");
    QTest::newRow("a date that is no date, typed, a candidate's NO")
        << "45/01/2024" << false << "msgTeachers" << click << 1 << allot << false << "45 Is Not A Day"
        << "Wednesday";
    QTest::newRow("a date that is no date, typed, the teacher list clicked")
        << "45/01/2024" << false << "cboTeacher" << click << -1 << -1 << false << "45 Is Not A Day"
        << "Wednesday";
    QTest::newRow("a date that is no date, dropped, Same Class by Space")
        << "45/01/2024" << true << "optSameClass" << int(Qt::Key_Space) << -1 << -1 << true
        << "45 Is Not A Day"
        << "Wednesday";
}

void tst_SubstituteAllotmentScreen::dateWaitingIsReadFirst() {
    QFETCH(QString, typed);
    QFETCH(bool, dropped);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, allClasses);
    QFETCH(QString, told);
    QFETCH(QString, day);
    MainWindow main;
    Screen w;
    Messages::Script script;
    QVERIFY(w.chandraCoversAshasP2(script));
    QCOMPARE(rowTexts(w.teachers(), 1).join(' '), QString("1 Bina 6 1 5 NO"));
    QCOMPARE(rowTexts(w.teachers(), 2).join(' '), QString("2 Chandra 4 3 1 YES"));
    if (allClasses)
        w.child<QRadioButton>("optAllClasses")->click();
    const QStringList candidates = testing::gridLines(w.teachers());
    QCOMPARE(w.periods().cell(2, 3).shade, shell::Shade::LightGreen);
    QCOMPARE(w.periods().text(1, 3), QString());
    script.clear();
    const QStringList stored = testing::tableRows(gcnnVaviDizer, "SubstituteAllotment");
    auto* date = w.child<shell::DateBox>("dtpLeave");
    auto* acted = w.child<QWidget>(control);
    auto* grid = qobject_cast<shell::WeekGridView*>(acted);
    // The second click of a double click, on what the new date shows.
    const bool listOpens = key == kDoubleClick && control == "cboTeacher";
    const bool allClassesChosen = key == kDoubleClick && control == "optAllClasses";
    // Had the act been asked about, it would have been answered Yes (and a Details told with Ok).
    if (allClassesChosen)
        script.ok();
    else if (told.isEmpty())
        script.answers({Answer::Yes, Answer::Ok});
    else
        script.ok();
    if (dropped) {
        // The keyboard on the control acted on by a key or the wheel (on the candidates otherwise, where
        // the allotment left it), its cell current.
        if (key != kClick) {
            acted->setFocus();
            if (grid)
                grid->setCurrentIndex(grid->model()->index(row, column));
        }
        const QString before = w.focusedName();
        // Dropped from another program while the window was not active: no click gave the box the
        // keyboard, which is where it was when the window comes back.
        QApplication::setActiveWindow(nullptr);
        QMimeData dragged;
        dragged.setText(typed);
        const QPoint point = date->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(date, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(date, &drop);
        QCOMPARE(date->text(), typed);
        QApplication::setActiveWindow(&main.window);
        QCOMPARE(w.focusedName(), before);
        {
            testing::ScreenDriver other("frmrptSubstituteList");
            QVERIFY(other.screen()->isAncestorOf(QApplication::focusWidget()));
            ctrlTab();
            QCOMPARE(main.window.findChild<QMdiArea*>()->activeSubWindow(), w.screen()->subWindow());
            QCOMPARE(w.focusedName(), before);
            QCOMPARE(date->text(), typed);
            QCOMPARE(script.shown.size(), 0);
            act(acted, key, row, column);
        }
    } else {
        QTest::mouseClick(date, Qt::LeftButton);
        QCOMPARE(w.focusedName(), QString("dtpLeave"));
        QCOMPARE(date->selectedText(), date->text());
        w.keys(typed);
        testing::ScreenDriver other("frmrptSubstituteList");
        QVERIFY(other.screen()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(date->text(), typed);
        QCOMPARE(date->date(), kWednesday);
        QCOMPARE(script.shown.size(), 0);
        act(acted, key, row, column);
        QCOMPARE(main.window.findChild<QMdiArea*>()->activeSubWindow(), w.screen()->subWindow());
    }
    // Nothing opened, chosen or allotted, whatever the old date listed.
    const bool listOpened = QApplication::activePopupWidget();
    if (listOpened)
        QApplication::activePopupWidget()->close();
    QCOMPARE(listOpened, listOpens);
    QCOMPARE(w.child<QRadioButton>("optAllClasses")->isChecked(), allClasses || allClassesChosen);
    QCOMPARE(testing::tableRows(gcnnVaviDizer, "SubstituteAllotment"), stored);
    QCOMPARE(w.text("cboDay"), day);
    if (told.isEmpty()) {
        QCOMPARE(script.texts(), allClassesChosen ? QStringList{"Select Period"} : QStringList());
        const QDate read = QDate::fromString(typed, "dd/MM/yyyy");
        QCOMPARE(date->date(), read);
        QCOMPARE(date->text(), QLocale::c().toString(read, "dd/MMM/yyyy"));
        QCOMPARE(w.text("cboTeacher").trimmed(), QString());
        QCOMPARE(w.text("cboLeave").trimmed(), QString());
        QCOMPARE(w.items(w.combo("cboPeriod")), QStringList{" "});   // no period, one blank entry
        QCOMPARE(w.periods().columnCount(), 2);
        QCOMPARE(w.teachers().rowCount(), 2);
    } else {
        QCOMPARE(script.texts(), QStringList{told});
        QCOMPARE(w.focusedName(), QString("dtpLeave"));
        QCOMPARE(date->text(), typed);
        QCOMPARE(date->selectedText(), typed);
        QCOMPARE(date->date(), kWednesday);
        QCOMPARE(w.text("cboTeacher"), QString("Asha"));
        QCOMPARE(w.text("cboLeave"), QString("Full Day"));
        QCOMPARE(w.text("cboPeriod"), QString("P2"));
        QCOMPARE(testing::gridLines(w.teachers()), candidates);
    }
}

// A substitution another workstation took back while the screen still shows it: a click on its YES, or
// on its covered period, asks as before, then tells that there is nothing to remove (never that it was
// removed) and shows what is stored, the candidates' counts of substitutions too.
void tst_SubstituteAllotmentScreen::removalOfNothingIsTold_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("candidates");
    QTest::newRow("the candidate's YES") << "msgTeachers" << 2 << int(substitution::AllotColumn) << 2
                                         << "Do You Want To Remove This Substitution ?"
                                         << QStringList{"1 Bina 6 1 5 NO", "2 Chandra 4 2 2 NO"};
    QTest::newRow("the covered period")
        << "msgPeriods" << 2 << 3 << 4 << "Do You Want To Delete This Substitute Allotment ?"
        << QStringList{"1 Bina 6 0 6 NO", "2 Chandra 4 3 1 YES"};
}

void tst_SubstituteAllotmentScreen::removalOfNothingIsTold() {
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, period);
    QFETCH(QString, question);
    QFETCH(QStringList, candidates);
    Screen w;
    Messages::Script script;
    QVERIFY(w.chandraCoversAshasP2(script));
    QCOMPARE(w.periods().cell(2, period - 1).shade, shell::Shade::LightGreen);
    script.clear();
    gcnnVaviDizer.execute("DELETE FROM SubstituteAllotment WHERE TeacherCode = 1 AND PeriodCode = ?",
                          {period});
    const QStringList stored = testing::tableRows(gcnnVaviDizer, "SubstituteAllotment");
    script.answers({Answer::Yes, Answer::Ok});
    testing::ScreenDriver::clickCell(w.grid(grid), row, column);
    QCOMPARE(script.texts(), QStringList({question, "This Substitute Allotment No Longer Exists"}));
    QCOMPARE(testing::tableRows(gcnnVaviDizer, "SubstituteAllotment"), stored);
    QCOMPARE(w.periods().cell(2, period - 1).shade, shell::Shade::White);
    QCOMPARE(w.firstCandidates(), candidates);
}

// A substitution taken back on the screen, by a click or a key: by its covered period's cell, by the
// candidate's YES, or by another candidate allotted in its place. The list of the period's candidates then
// shows what is stored, their counts of substitutions with it (the substitute's own going down), as the
// periods' colours do.
void tst_SubstituteAllotmentScreen::removalShowsWhatIsStored_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("key");   // 0: a click
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("covered");   // the periods covered then, by whom
    const int allot = substitution::AllotColumn;
    const QStringList deleted{"Do You Want To Delete This Substitute Allotment ?",
                              "Substitute Allotment Deleted"};
    const QStringList removed{"Do You Want To Remove This Substitution ?"};
    const QStringList allotted{"Do You Want To Allot This Teacher As A Substitute ?"};
    QTest::newRow("the covered period's cell, clicked")
        << "msgPeriods" << 2 << 3 << 0 << deleted << QStringList{"1 Bina 6 0 6 NO", "2 Chandra 4 3 1 YES"}
        << "P2 Chandra";
    QTest::newRow("the covered period's cell, Space")
        << "msgPeriods" << 2 << 3 << int(Qt::Key_Space) << deleted
        << QStringList{"1 Bina 6 0 6 NO", "2 Chandra 4 3 1 YES"} << "P2 Chandra";
    QTest::newRow("the candidate's YES, clicked")
        << "msgTeachers" << 2 << allot << 0 << removed << QStringList{"1 Bina 6 1 5 NO", "2 Chandra 4 2 2 NO"}
        << "P4 Bina";
    QTest::newRow("the candidate's YES, Space")
        << "msgTeachers" << 2 << allot << int(Qt::Key_Space) << removed
        << QStringList{"1 Bina 6 1 5 NO", "2 Chandra 4 2 2 NO"} << "P4 Bina";
    QTest::newRow("another candidate allotted in its place")
        << "msgTeachers" << 1 << allot << 0 << allotted
        << QStringList{"1 Bina 6 2 4 YES", "2 Chandra 4 2 2 NO"} << "P2 Bina, P4 Bina";
}

void tst_SubstituteAllotmentScreen::removalShowsWhatIsStored() {
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, key);
    QFETCH(QStringList, told);
    QFETCH(QStringList, candidates);
    QFETCH(QString, covered);
    Screen w;
    Messages::Script script;
    QVERIFY(w.chandraCoversAshasP2(script));
    QCOMPARE(rowTexts(w.teachers(), 1).join(' '), QString("1 Bina 6 1 5 NO"));
    script.clear();
    script.answers({Answer::Yes, Answer::Ok});
    auto* view = w.grid(grid);
    if (key == 0) {
        testing::ScreenDriver::clickCell(view, row, column);
    } else {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        w.key(Qt::Key(key));
    }
    QCOMPARE(script.texts(), told);
    QStringList stored;
    for (const data::Row& r :
         gcnnVaviDizer.select("SELECT s.PeriodCode, t.TeacherName FROM SubstituteAllotment s"
                              " JOIN TeacherMaster t ON t.TeacherCode = s.AssignedTeacherCode"
                              " WHERE s.TeacherCode = 1 ORDER BY s.PeriodCode"))
        stored << "P" + r.toText(0) + " " + r.toText(1);
    QCOMPARE(stored.join(", "), covered);
    QCOMPARE(w.firstCandidates(), candidates);
    QCOMPARE(w.periods().cell(2, 3).shade,
             covered.contains("P4") ? shell::Shade::LightGreen : shell::Shade::White);
}

// The leave date typed as the box shows it, day first, from the focus the screen opens with: Enter takes
// that date and the day list shows its weekday.
void tst_SubstituteAllotmentScreen::typedDateShowsItsWeekday_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("day");
    QTest::newRow("month by name") << "05/Jan/2027" << QDate(2027, 1, 5) << "Tuesday";
    QTest::newRow("month by number, a school day") << "17/01/2024" << kWednesday << "Wednesday";
}

void tst_SubstituteAllotmentScreen::typedDateShowsItsWeekday() {
    QFETCH(QString, keys);
    QFETCH(QDate, date);
    QFETCH(QString, day);
    Screen w;
    Messages::Script script;
    QCOMPARE(w.focusedName(), QString("dtpLeave"));
    QCOMPARE(w.child<shell::DateBox>("dtpLeave")->selectedText(),
             w.child<shell::DateBox>("dtpLeave")->text());
    w.keys(keys);
    w.enter();
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QCOMPARE(w.child<shell::DateBox>("dtpLeave")->date(), date);
    QCOMPARE(w.child<shell::DateBox>("dtpLeave")->text(),
             QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy")));
    QCOMPARE(w.text("cboDay"), day);
    QCOMPARE(script.shown.size(), 0);
}

// With a half chosen, going back to the teacher list and on again without choosing loads the day again:
// the period list still offers that half alone, so no period of the other half can be allotted under it.
void tst_SubstituteAllotmentScreen::periodListHoldsOneBlankEntry_data() {
    QTest::addColumn<QString>("step");
    QTest::newRow("the date read") << "date";
    QTest::newRow("the date read again") << "date twice";
    QTest::newRow("Cancel") << "cancel";
}

// Whatever resets the periods, the list offers one blank entry, chosen, before any period: never one
// more for each reset.
void tst_SubstituteAllotmentScreen::periodListHoldsOneBlankEntry() {
    QFETCH(QString, step);
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QVERIFY(w.items(w.combo("cboPeriod")).size() > 1);
    if (step == "cancel") {
        QTest::mouseClick(w.child<QPushButton>("cmdCancel"), Qt::LeftButton);
    } else {
        w.date(kWednesday);
        if (step == "date twice")
            w.date(kWednesday.addDays(7));
    }
    QCOMPARE(w.items(w.combo("cboPeriod")), QStringList{" "});
    QCOMPARE(w.combo("cboPeriod")->currentIndex(), 0);
    QCOMPARE(script.shown.size(), 0);
}

void tst_SubstituteAllotmentScreen::halfKeptWhenTheDayIsLoadedAgain() {
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "First Half"));
    QCOMPARE(w.focusedName(), QString("cboPeriod"));
    QCOMPARE(w.items(w.combo("cboPeriod")), QStringList({" ", "P2", "P3"}));
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("cboLeave"));
    QCOMPARE(w.text("cboLeave"), QString("First Half"));
    QCOMPARE(w.items(w.combo("cboPeriod")), QStringList({" ", "P2", "P3"}));
    // The same after the second half is chosen.
    w.pick("cboLeave", "Second Half");
    w.key(Qt::Key_Tab, Qt::ShiftModifier);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.items(w.combo("cboPeriod")), QStringList({" ", "P5", "P7"}));
    QCOMPARE(script.shown.size(), 0);
}

// Choosing the entry a list shows already runs its step again, as in every other list: the teacher's
// puts the leave type and the periods back to blank, the leave type's loads the day again (a period
// placed meanwhile comes in), the period's lists the candidates again (a substitution written meanwhile
// counts).
void tst_SubstituteAllotmentScreen::repeatedChoiceRunsAgain_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("teacher") << "cboTeacher"
                             << "Asha"
                             << "Full Day/P2"
                             << "/ ";
    QTest::newRow("leave type") << "cboLeave"
                                << "Full Day"
                                << "Full Day/ |P2|P3|P5|P7"
                                << "Full Day/ |P2|P3|P5|P7|P8";
    QTest::newRow("period") << "cboPeriod"
                            << "P2"
                            << "1 Bina 6 0 6 NO"
                            << "1 Bina 6 1 5 NO";
}

void tst_SubstituteAllotmentScreen::repeatedChoiceRunsAgain() {
    QFETCH(QString, box);
    QFETCH(QString, entry);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QVERIFY(w.choose("cboPeriod", "P2"));
    const auto state = [&] {
        if (box == "cboPeriod")
            return rowTexts(w.teachers(), 1).join(' ');
        const QString list =
            box == "cboLeave" ? w.items(w.combo("cboPeriod")).join('|') : w.text("cboPeriod");
        return w.text("cboLeave").trimmed() + "/" + list;
    };
    QCOMPARE(state(), before);
    // Another workstation places a period of Asha's and makes Bina a substitute meanwhile.
    place(gcnnVaviDizer, 2, 1, kWednesdayCode, 8, 1, Asha);
    cover(gcnnVaviDizer, kWednesday, Farid, kWednesdayCode, 0, 6, 1, 2, 2, Bina);
    w.child<QWidget>(box)->setFocus();
    w.pick(box, entry);
    QCOMPARE(state(), after);
    QCOMPARE(script.shown.size(), 0);
}

void tst_SubstituteAllotmentScreen::allotStaysInViewBesideLongNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    QTest::newRow("usual name") << "Bina" << true;
    QTest::newRow("name of 100 letters") << "Bina Venkataramanan Subramaniam Krishnamurthy Iyengar "
                                            "Chidambaranathan Padmanabhan Raghavendra Swami"
                                         << false;
}

// A candidate's name too long for what is left beside the other columns is cut short on one line, the
// whole of it in the cell's tooltip; the figures and the Allot column stay whole and in view, and Space
// on Allot still allots.
void tst_SubstituteAllotmentScreen::allotStaysInViewBesideLongNames() {
    QFETCH(QString, name);
    QFETCH(bool, whole);
    QCOMPARE(name.size(), whole ? 4 : 100);
    db().execute("UPDATE TeacherMaster SET TeacherName = ? WHERE TeacherCode = 2", {name});
    Screen w;
    Messages::Script script;
    QVERIFY(w.absence(kWednesday, "Asha", "Full Day"));
    QVERIFY(w.choose("cboPeriod", "P2"));
    auto* grid = w.grid("msgTeachers");
    QCOMPARE(grid->model()->index(1, substitution::Name).data().toString(), name);
    const QFontMetrics fm = grid->fontMetrics();
    for (int c = substitution::Free; c <= substitution::AllotColumn; ++c) {
        const int end = grid->columnViewportPosition(c) + grid->columnWidth(c);
        QVERIFY2(
            grid->columnViewportPosition(c) >= 0 && end <= grid->viewport()->width(),
            qPrintable(QString("column %1 ends at %2 of %3").arg(c).arg(end).arg(grid->viewport()->width())));
    }
    QVERIFY(grid->columnWidth(substitution::AllotColumn) > fm.horizontalAdvance("Allot"));
    QCOMPARE(grid->columnWidth(substitution::Name) > fm.horizontalAdvance(name), whole);
    QCOMPARE(grid->model()->index(1, substitution::Name).data(Qt::ToolTipRole).toString(),
             whole ? QString() : name);
    QCOMPARE(grid->rowHeight(1), grid->rowHeight(2));

    script.answer(Answer::Yes);
    w.pressAllot(1);
    QCOMPARE(rows("TeacherCode = 1 AND PeriodCode = 2 AND AssignedTeacherCode = 2"), 1);
}

VD_TEST_MAIN(tst_SubstituteAllotmentScreen)
#include "tst_substituteallotmentscreen.moc"
