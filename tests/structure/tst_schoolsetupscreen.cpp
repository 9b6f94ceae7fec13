// The school set-up driven through its widgets and the keyboard: forced open on a new database and saved
// as a person would, its refusal to open beside other screens, Exit without a school, the rules of the
// boxes as the user types and leaves them, the minutes editor and the save's refusals on screen.

#include "masters/screens/MasterCombo.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/mdiVaviDizer.h"
#include "structure/SchoolFixture.h"
#include "structure/screens/frmSchoolSetup.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using namespace schoolfixture;
using Messages::Answer;
using shell::mdiVaviDizer;
using structure::frmSchoolSetup;

namespace {

// Menu groups that the main window hides while the set-up is forced open on a new database. The
// tests check they are hidden then, visible again once the set-up closes, and left visible when
// the set-up is refused.
const char* const kHiddenGroups[] = {"mnuMasters", "mnuVaviDizerEntry", "mnuReports"};

// The open school set-up and the ways a user reaches its controls.
class Screen {
public:
    // Opens the set-up through ShowForm and keeps it as a frmSchoolSetup. If ShowForm returns no
    // form or another kind of screen, the cast gives null and s() is null.
    Screen() {
        m_s = qobject_cast<frmSchoolSetup*>(modVaviDizer::ShowForm(QStringLiteral("frmSchoolSetup")));
    }
    // Wraps a set-up that is already open, such as the one the main window opens by itself on a
    // new database, which the tests find with FindForm.
    explicit Screen(frmSchoolSetup* s) : m_s(s) {}

    frmSchoolSetup* s() const { return m_s; }
    // Looks the control up by object name anywhere under the form. A missing name gives null, and
    // the warning names the control so a failure at the later use can be traced.
    template <class W = QLineEdit> W* child(const char* name) const {
        W* w = m_s->findChild<W*>(QLatin1String(name));
        if (!w)
            qWarning() << "no control" << name;
        return w;
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    QTableWidget* grid() const { return child<QTableWidget>("msgPeriodDuration"); }
    QWidget* periodFrame() const { return child<QWidget>("fraPeriodDetails"); }
    QLineEdit* editor() const { return box("txtDurationInMinutes"); }
    // Asks the application for the focus widget, not the form. Focus can therefore sit in another
    // screen, such as a master opened from an add button, and the key helpers follow it there.
    QWidget* focus() const { return QApplication::focusWidget(); }

    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Puts the focus into the box as the user would, and types.
    void typeInto(const char* name, const QString& text) const {
        QLineEdit* b = box(name);
        // TabFocusReason makes the box see the focus as if Tab brought it. selectAll lets the
        // typed text replace the old value, and Backspace on that selection is how an empty text
        // clears the box.
        b->setFocus(Qt::TabFocusReason);
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Backspace);
        else
            QTest::keyClicks(b, text);
    }
    // Both keys go to whatever holds the focus, so each step follows the screen's own focus moves
    // rather than a chosen control.
    void enter() const { QTest::keyClick(focus(), Qt::Key_Return); }
    void tab() const { QTest::keyClick(focus(), Qt::Key_Tab); }
    // "number:name:minutes" of the grid's rows.
    QStringList rows() const {
        QStringList l;
        for (const structure::PeriodRow& r : m_s->periodRows())
            l << QStringLiteral("%1:%2:%3").arg(r.number).arg(r.name).arg(r.minutes);
        return l;
    }
    // The grid's current row counts from 0 and periods count from 1, so grid row 0 is reported as
    // period 1.
    int editorRow() const { return grid()->currentRow() + 1; }
    QString total() const { return child<QLabel>("lblTotal")->text(); }

private:
    // A QPointer becomes null when the form is deleted, as after Exit, so s() can be tested
    // instead of left dangling.
    QPointer<frmSchoolSetup> m_s;
};

// Expected rows as rows() formats them, each named "P" plus its number and all with the same
// minutes. For example, namedRows(2, 40) gives "1:P1:40" and "2:P2:40", and the default of 0
// stands for rows with no minutes yet.
QStringList namedRows(int count, int minutes = 0) {
    QStringList l;
    for (int p = 1; p <= count; ++p)
        l << QStringLiteral("%1:P%1:%2").arg(p).arg(minutes);
    return l;
}

}   // namespace

class tst_SchoolSetupScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Registered once for every test, the hook counts requests to end the program instead of
        // ending it. init() resets the count, and the Exit tests read it.
        shell::SetEndProgramHook([this] { ++m_ends; });
    }
    void init() {
        // Each test gets a fresh database with the states and cities added, so no school,
        // placement or substitution carries over.
        m_db = std::make_unique<testing::TestDatabase>();
        addPlaces(*m_db);
        m_ends = 0;
    }
    void cleanup() {
        // Unloads every open screen, then deletes the main window. It then delivers the queued
        // deferred deletes so those widgets are destroyed before the database they use is dropped.
        for (shell::ChildScreen* s : modVaviDizer::LoadedForms())
            s->unloadScreen();
        delete mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void layout();
    void forcedOnANewDatabaseAndSavedByKeyboard();
    void exitWithoutASchool_data();
    void exitWithoutASchool();
    void refusedWhileAnotherScreenIsOpen();
    void storedSchoolShownAndEdited();
    void workingDaysAboveSevenEmptiedWhileTyping();
    void gridFollowsThePeriodsPerDay();
    void minutesEditorKeepsTheDayTo1440();
    void saveOpensThePeriodFrameAtAMissingMinute();
    void refusalsOnLeavingTheBoxes();
    void morningLockedAfterGeneration();
    void firstDayLockedWhilePeriodsArePlaced_data();
    void firstDayLockedWhilePeriodsArePlaced();
    void substitutionQuestion_data();
    void substitutionQuestion();
    void refusedPrivilege();
    void addButtonsByKeyboardChooseTheNewEntry();
    void failedSave_data();
    void failedSave();

private:
    // Shows and activates the main window and waits until it is active so keyboard events reach
    // it. On a new database this alone brings up the set-up, which the tests then fetch with
    // FindForm. If activation fails it only warns and returns the window.
    mdiVaviDizer* window() {
        auto* w = mdiVaviDizer::Get();
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning() << "main window not active";
        return w;
    }
    // A stored school in Kochi: 6 days of 8 periods (all on the last day), 4 in the morning.
    void storedSchool() {
        // LoadSchoolTimings follows the insert so the shared timings match the stored school
        // before any screen opens.
        m_db->setSchool(6, 8, 8, 4, 1);
        modVaviDizer::LoadSchoolTimings();
    }
    // The set-up opened on a stored school in the editing state.
    Screen editScreen() {
        window();
        Screen w;
        w.click("cmdEdit");
        return w;
    }

    std::unique_ptr<testing::TestDatabase> m_db;
    int m_ends = 0;
};

// The fields with their labels and limits, the lists, the buttons and the period grid.
void tst_SchoolSetupScreen::layout() {
    storedSchool();
    Messages::Script script;
    Screen w;
    QCOMPARE(w.s()->windowTitle(), QStringLiteral("School Setup"));
    QCOMPARE(w.s()->helpNumber(), 4);
    QWidget* main = w.child<QWidget>("fraMain");
    const QList<std::tuple<const char*, int, QString>> boxes{
        {"txtSchoolName", 100, "School Name :"},
        {"txtAddress1", 100, "Address1 :"},
        {"txtAddress2", 100, "Address2 :"},
        {"txtPincode", 15, "PinCode :"},
        {"txtNoOfWorkingDays", 1, "No. Of Working Days :"},
        {"txtPeriodsPerDay", 2, "Periods Per Day :"},
        {"txtPeriodsOnLastWorkingDay", 2, "Periods On Last Working Day :"},
        {"txtPeriodsInMorningSession", 2, "Periods In Morning Session :"}};
    // Captions are keyed by each label's buddy, so every box is checked against the label that
    // names it, not against a position on the screen.
    QHash<QWidget*, QString> labels;
    QStringList stars;
    for (QLabel* l : w.s()->findChildren<QLabel*>()) {
        if (l->buddy())
            labels.insert(l->buddy(), l->text());
        if (l->text() == QLatin1String("*"))
            stars << l->text();
    }
    for (const auto& [name, maxLength, label] : boxes) {
        QLineEdit* b = w.box(name);
        QVERIFY(main->isAncestorOf(b));
        // The field limits are read through modVaviDizer::MaxLength, while the minutes editor
        // below is checked with QLineEdit::maxLength directly.
        QCOMPARE(modVaviDizer::MaxLength(b), maxLength);
        QCOMPARE(labels.value(b), label);
    }
    QCOMPARE(labels.value(w.combo("dbcStateName")), QStringLiteral("State Name :"));
    QCOMPARE(labels.value(w.combo("dbcCityName")), QStringLiteral("City Name :"));
    QCOMPARE(labels.value(w.combo("cboFirstDayOfTheWeek")), QStringLiteral("First Day Of The Week :"));
    QCOMPARE(stars.size(), 11);   // ten mandatory fields and the legend
    QCOMPARE(w.box("txtDurationInMinutes")->maxLength(), 3);

    QComboBox* days = w.combo("cboFirstDayOfTheWeek");
    QVERIFY(!days->isEditable());
    // Eight items: a blank entry at index 0, then the days. The item at index 3 is Wednesday with
    // data 3, so the data follows the index.
    QCOMPARE(days->count(), 8);
    QCOMPARE(days->itemText(0), QStringLiteral(" "));
    QCOMPARE(days->itemText(3), QStringLiteral("Wednesday"));
    QCOMPARE(days->itemData(3).toInt(), 3);
    for (const char* add : {"cmdAddState", "cmdAddCityName"})
        QVERIFY(!w.button(add)->icon().isNull());
    QCOMPARE(w.button("cmdPeriodDetails")->text(), QStringLiteral("Period Details"));

    const QList<QPair<const char*, QString>> captions{{"cmdNew", "&New"},
                                                      {"cmdEdit", "&Edit"},
                                                      {"cmdSave", "&Save"},
                                                      {"cmdCancel", "&Cancel"},
                                                      {"cmdExit", "E&xit"}};
    // Starting at -1, each button's x must exceed the one before it, which proves the buttons sit
    // left to right in the order of the captions.
    int left = -1;
    for (const auto& [name, caption] : captions) {
        QPushButton* b = w.button(name);
        QVERIFY(w.child<QWidget>("fraButtons")->isAncestorOf(b));
        QCOMPARE(b->text(), caption);
        QVERIFY(b->x() > left);
        left = b->x();
    }
    QCOMPARE(w.button("cmdExit")->toolTip(), QStringLiteral("Exit"));
    QCOMPARE(w.button("cmdClose")->text(), QStringLiteral("C&lose"));
    QStringList headers;
    for (int c = 0; c < w.grid()->columnCount(); ++c)
        headers << w.grid()->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"Sl.No.", "Period Name ", "Duration In Minutes "}));
    // The period frame stays hidden until a periods-per-day value is entered and the box is left.
    QVERIFY(!w.periodFrame()->isVisible());
}

// A new database: the main window opens the set-up by itself and hides three groups; the user types the
// whole school with the keyboard, saves, leaves, and the menus are back and usable.
void tst_SchoolSetupScreen::forcedOnANewDatabaseAndSavedByKeyboard() {
    Messages::Script script;
    // One OK is queued for the single message this test expects, "Record Saved".
    script.ok();
    mdiVaviDizer* main = window();
    // Only window() has run, so finding the set-up here shows the main window opened it by itself
    // on the empty database.
    Screen w(qobject_cast<frmSchoolSetup*>(modVaviDizer::FindForm("frmSchoolSetup")));
    QVERIFY(w.s());
    QVERIFY(modVaviDizer::gblnSchoolSetupOpen);
    for (const char* group : kHiddenGroups)
        QVERIFY(!main->menu(group)->isVisible());
    QCOMPARE(w.s()->windowTitle(), QStringLiteral("School Setup"));
    QVERIFY(!w.child<QWidget>("fraMain")->isEnabled());
    QVERIFY(w.button("cmdNew")->isEnabled());
    QVERIFY(!w.button("cmdEdit")->isEnabled());
    QVERIFY(!w.button("cmdSave")->isEnabled());
    QCOMPARE(w.combo("cboFirstDayOfTheWeek")->currentText(), QStringLiteral("Monday"));
    QCOMPARE(w.focus(), w.button("cmdNew"));   // the first thing to do, under the keyboard at once

    // Alt+N is the New button's mnemonic, taken from its "&New" caption.
    QTest::keyClick(w.focus(), Qt::Key_N, Qt::AltModifier);
    // QTRY waits, because the focus may reach the first box only after the event loop runs.
    QTRY_COMPARE(w.focus(), w.box("txtSchoolName"));   // the entry starts at its first box
    QTest::keyClicks(w.focus(), "Model School");
    w.enter();
    QCOMPARE(w.focus(), w.box("txtAddress1"));
    QTest::keyClicks(w.focus(), "Main Road");
    w.enter();
    w.enter();   // no second line
    QCOMPARE(w.focus(), w.combo("dbcStateName"));
    // Typing K picks Kerala in the state list, and later Kochi in the city list.
    QTest::keyClicks(w.focus(), "K");
    QCOMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Kerala"));
    w.enter();   // past the add button, the state kept
    QCOMPARE(w.focus(), w.combo("dbcCityName"));
    QCOMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Kerala"));
    QTest::keyClicks(w.focus(), "K");
    QCOMPARE(w.combo("dbcCityName")->currentText(), QStringLiteral("Kochi"));
    w.enter();   // past the city's add button
    QCOMPARE(w.focus(), w.box("txtPincode"));
    QTest::keyClicks(w.focus(), "682001");
    w.enter();
    // After the pincode, Enter lands in the working-days box, which receives 6 here.
    QTest::keyClicks(w.focus(), "6");
    w.enter();
    QCOMPARE(w.focus(), w.box("txtPeriodsPerDay"));
    QTest::keyClicks(w.focus(), "8");
    w.enter();   // leaving the box sizes the grid and opens the period frame
    QVERIFY(w.periodFrame()->isVisible());
    QVERIFY(!w.child<QWidget>("fraMain")->isEnabled());
    QVERIFY(!w.child<QWidget>("fraButtons")->isEnabled());
    QCOMPARE(w.rows(), namedRows(8));
    QCOMPARE(w.focus(), w.editor());
    // Each Enter stores the minutes and moves the editor down one row; period 4 gets 30. The total
    // is 7 × 45 + 30 = 345, and Enter on the last row sends the focus to Close.
    for (int p = 1; p <= 8; ++p) {
        QCOMPARE(w.editorRow(), p);
        QTest::keyClicks(w.editor(), p == 4 ? "30" : "45");
        w.enter();
    }
    QCOMPARE(w.total(), QStringLiteral("345"));
    QCOMPARE(w.focus(), w.button("cmdClose"));
    w.enter();   // presses Close
    QVERIFY(!w.periodFrame()->isVisible());
    // Closing the frame sends the focus to the box after periods per day, so the entry goes on
    // where it left off.
    QCOMPARE(w.focus(), w.box("txtPeriodsOnLastWorkingDay"));
    QTest::keyClicks(w.focus(), "5");
    w.enter();
    QTest::keyClicks(w.focus(), "4");
    w.enter();
    QCOMPARE(w.focus(), w.combo("cboFirstDayOfTheWeek"));
    QTest::keyClicks(w.focus(), "W");
    QCOMPARE(w.combo("cboFirstDayOfTheWeek")->currentText(), QStringLiteral("Wednesday"));
    // No message has been shown before Save, so no box was refused along the way.
    QVERIFY(script.shown.isEmpty());
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);

    // Stored, shown again, and loaded into the shared timings and heading.
    QCOMPARE(count("SchoolSetup"), 1);
    // Period 4 was stored with the 30 minutes typed for it, not the 45 given to the others.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT Minutes FROM PeriodDuration WHERE PeriodCode = 4").toInt(), 30);
    QCOMPARE(dayCodes().first(), QStringLiteral("Monday:6"));
    QVERIFY(modVaviDizer::gblnSchoolSetupDone);
    // 5 full days of 8 periods make 40, plus 5 on the last working day, for 45 periods a week.
    QCOMPARE(modVaviDizer::SchoolWeek().periodsPerWeek(), 45);
    QCOMPARE(modVaviDizer::SchoolWeek().morningPeriods, 4);
    QCOMPARE(modVaviDizer::gstrSchoolName, QStringLiteral("Model School"));
    // The city, state and pincode are joined as "city,state-pincode".
    QCOMPARE(modVaviDizer::gstrSchoolCity, QStringLiteral("Kochi,Kerala-682001"));
    QCOMPARE(w.combo("cboFirstDayOfTheWeek")->currentText(), QStringLiteral("Wednesday"));
    QCOMPARE(w.box("txtSchoolName")->text(), QStringLiteral("Model School"));
    QVERIFY(w.button("cmdEdit")->isEnabled());
    QVERIFY(!w.button("cmdNew")->isEnabled());
    QCOMPARE(w.s()->focusWidget(), w.button("cmdEdit"));

    // Esc is Exit; with a school stored it closes at once (the confirm option is off).
    QTest::keyClick(w.focus(), Qt::Key_Escape);
    QVERIFY(!modVaviDizer::FindForm("frmSchoolSetup"));
    QVERIFY(!modVaviDizer::gblnSchoolSetupOpen);
    for (const char* group : kHiddenGroups)
        QVERIFY(main->menu(group)->isVisible());
    // With the set-up gone, activating the main window does not bring it back, because a school is
    // now stored.
    main->Activate();
    QVERIFY(!modVaviDizer::FindForm("frmSchoolSetup"));
    // The test enables the menu item itself, so triggering it checks only that the master opens.
    main->menu("mnufrmStateMaster")->setEnabled(true);
    main->menu("mnufrmStateMaster")->trigger();
    QVERIFY(modVaviDizer::FindForm("frmStateMaster"));
    QCOMPARE(m_ends, 0);
}

void tst_SchoolSetupScreen::exitWithoutASchool_data() {
    QTest::addColumn<bool>("quit");
    QTest::newRow("No stays") << false;
    QTest::newRow("Yes ends the program") << true;
}

void tst_SchoolSetupScreen::exitWithoutASchool() {
    QFETCH(bool, quit);
    Messages::Script script;
    mdiVaviDizer* main = window();
    Screen w(qobject_cast<frmSchoolSetup*>(modVaviDizer::FindForm("frmSchoolSetup")));
    QVERIFY(w.s());
    // An OK for the warning, then the answer to the quit question. Yes must count one end of the
    // program, close the set-up and show the menus again; No keeps the set-up open with Masters
    // hidden.
    script.answers({Answer::Ok, quit ? Answer::Yes : Answer::No});
    w.click("cmdExit");
    QCOMPARE(script.texts(), (QStringList{"Without Entering School Setup, You Cannot Proceed Further",
                                          "Do You Want To Quit Plenor-VaviDizer"}));
    QCOMPARE(script.shown[1].buttons, Messages::Buttons::YesNo);
    QCOMPARE(m_ends, quit ? 1 : 0);
    QCOMPARE(modVaviDizer::FindForm("frmSchoolSetup") != nullptr, !quit);
    QCOMPARE(main->menu("mnuMasters")->isVisible(), quit);
}

// Opened beside another screen it goes again with its message, and the menus stay as they were.
void tst_SchoolSetupScreen::refusedWhileAnotherScreenIsOpen() {
    storedSchool();
    Messages::Script script;
    script.ok();
    mdiVaviDizer* main = window();
    modVaviDizer::ShowForm("frmStateMaster");
    modVaviDizer::ShowForm("frmSchoolSetup");
    // QTRY waits, because the refusal may be shown only after the event loop runs.
    QTRY_VERIFY(!script.shown.isEmpty());
    QCOMPARE(script.texts(),
             QStringList{"You Cannot Open 'School Setup' Form When Other Forms Are Opened. First "
                         "Close Other Forms"});
    QVERIFY(!modVaviDizer::FindForm("frmSchoolSetup"));
    QVERIFY(modVaviDizer::FindForm("frmStateMaster"));
    QVERIFY(!modVaviDizer::gblnSchoolSetupOpen);
    for (const char* group : kHiddenGroups)
        QVERIFY(main->menu(group)->isVisible());
}

// A stored school shows in the boxes; an address edit through the screen keeps the substitutions.
void tst_SchoolSetupScreen::storedSchoolShownAndEdited() {
    storedSchool();
    // A substitution stored before the edit; it must still be there after an edit that only
    // changes the address and the place.
    substitute(1, 3);
    Messages::Script script;
    script.ok();
    Screen w = editScreen();
    QCOMPARE(w.box("txtSchoolName")->text(), QStringLiteral("Test School"));
    QCOMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Kerala"));
    QCOMPARE(w.combo("dbcCityName")->currentText(), QStringLiteral("Kochi"));
    QCOMPARE(w.box("txtNoOfWorkingDays")->text(), QStringLiteral("6"));
    QCOMPARE(w.rows(), namedRows(8, 40));
    QVERIFY(w.s()->isEditMode());
    // After Edit, the focus starts on Save.
    QCOMPARE(w.s()->focusWidget(), w.button("cmdSave"));
    w.typeInto("txtAddress1", "New Road");
    // The state combo gets the focus first so the change of state behaves as it would for a user.
    w.combo("dbcStateName")->setFocus();
    masters::setComboText(w.combo("dbcStateName"), "Goa");
    QCOMPARE(w.combo("dbcCityName")->currentIndex(), -1);   // the city follows the state
    masters::setComboText(w.combo("dbcCityName"), "Panaji");
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    // The city code stored is Panaji's in the added places (2), not Kochi's.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT CityCode FROM SchoolSetup").toInt(), 2);
    QCOMPARE(count("SubstituteAllotment"), 1);
    // The shared address joins Address1 and Address2 with a comma, and shows the new first line.
    QCOMPARE(modVaviDizer::gstrSchoolAddress, QStringLiteral("New Road,Area 2"));
}

void tst_SchoolSetupScreen::workingDaysAboveSevenEmptiedWhileTyping() {
    Messages::Script script;
    script.ok();
    window();
    Screen w(qobject_cast<frmSchoolSetup*>(modVaviDizer::FindForm("frmSchoolSetup")));
    w.click("cmdNew");
    // Typing 8 is refused at once, without leaving the box, and the box is emptied.
    w.typeInto("txtNoOfWorkingDays", "8");
    QCOMPARE(script.texts(), QStringList{"'No. Of Working Days' Should Not Be Greater Than 7"});
    QCOMPARE(w.box("txtNoOfWorkingDays")->text(), QString());
    // The x is dropped as a non-digit and 7 is accepted, so no second message follows.
    w.typeInto("txtNoOfWorkingDays", "x7");   // digits only
    QCOMPARE(w.box("txtNoOfWorkingDays")->text(), QStringLiteral("7"));
    QCOMPARE(script.shown.size(), 1);
}

// 6 to 8 adds rows 7 and 8 named and without minutes; lowering to 5 drops them; a new school typing 6
// gets rows 1 to 6.
void tst_SchoolSetupScreen::gridFollowsThePeriodsPerDay() {
    storedSchool();
    // The stored school is cut down to 6 periods, each with its 40 minutes, before editing begins.
    gcnnVaviDizer.execute("DELETE FROM PeriodDuration WHERE PeriodCode > 6");
    gcnnVaviDizer.execute("UPDATE SchoolSetup SET PeriodsPerDay = 6, PeriodsOnLastWorkingDay = 6");
    Messages::Script script;
    Screen w = editScreen();
    w.typeInto("txtPeriodsPerDay", "8");
    w.tab();
    QVERIFY(w.periodFrame()->isVisible());
    QCOMPARE(w.rows(), namedRows(6, 40) << "7:P7:0"
                                        << "8:P8:0");
    // 6 × 40 = 240; the two new rows add nothing until their minutes are typed.
    QCOMPARE(w.total(), QStringLiteral("240"));
    w.click("cmdClose");
    w.typeInto("txtPeriodsPerDay", "5");
    w.tab();
    // Lowering to 5 drops rows 6 to 8 without a question, since nothing is placed or substituted.
    QCOMPARE(w.rows(), namedRows(5, 40));
    QVERIFY(w.periodFrame()->isVisible());
    QVERIFY(script.shown.isEmpty());
    w.click("cmdClose");

    // With the stored school deleted, Cancel then New begin an entry from nothing.
    gcnnVaviDizer.execute("DELETE FROM SchoolSetup");
    w.click("cmdCancel");
    w.click("cmdNew");
    QCOMPARE(w.grid()->rowCount(), 1);   // the reset grid: one blank row
    w.typeInto("txtPeriodsPerDay", "6");
    w.tab();
    QCOMPARE(w.rows(), namedRows(6));
    // The editor starts on the first row of a freshly sized grid.
    QCOMPARE(w.editorRow(), 1);
}

// Minutes adding up to exactly 1440 are accepted; one more is refused, taken out of the grid, and the total
// shows what remains.
void tst_SchoolSetupScreen::minutesEditorKeepsTheDayTo1440() {
    Messages::Script script;
    script.ok();
    window();
    Screen w(qobject_cast<frmSchoolSetup*>(modVaviDizer::FindForm("frmSchoolSetup")));
    w.click("cmdNew");
    w.typeInto("txtPeriodsPerDay", "8");
    w.tab();
    // 8 × 180 = 1440 exactly. The last value is left without Enter so the editor stays on row 8.
    for (int p = 1; p <= 8; ++p) {
        QTest::keyClicks(w.editor(), "180");
        if (p < 8)
            w.enter();
    }
    QCOMPARE(w.total(), QStringLiteral("1440"));
    QVERIFY(script.shown.isEmpty());
    QTest::keyClick(w.editor(), Qt::Key_Up);
    QCOMPARE(w.editorRow(), 7);
    QCOMPARE(w.editor()->text(), QStringLiteral("180"));
    QTest::keyClick(w.editor(), Qt::Key_Down);
    QCOMPARE(w.editorRow(), 8);
    w.editor()->selectAll();
    // 7 × 180 + 181 = 1441 is above 1440, and it is refused as soon as the third digit is typed.
    // Row 8 goes back to 0 minutes, and the total falls to 7 × 180 = 1260.
    QTest::keyClicks(w.editor(), "181");
    QCOMPARE(script.texts(), QStringList{"Total Duration Of Minutes Should Not Exceed 1440"});
    QCOMPARE(w.rows().last(), QStringLiteral("8:P8:0"));
    QCOMPARE(w.editor()->text(), QString());
    QCOMPARE(w.total(), QStringLiteral("1260"));
    QTest::keyClick(w.editor(), Qt::Key_Down);   // on the last row: to Close
    QCOMPARE(w.focus(), w.button("cmdClose"));
}

void tst_SchoolSetupScreen::saveOpensThePeriodFrameAtAMissingMinute() {
    storedSchool();
    // Period 3 is given 0 minutes, which Save treats as missing.
    gcnnVaviDizer.execute("UPDATE PeriodDuration SET Minutes = 0 WHERE PeriodCode = 3");
    Messages::Script script;
    // Two OKs: one for the missing-minutes message, one for "Record Updated".
    script.ok(2);
    Screen w = editScreen();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Enter Period Duration Details"});
    QVERIFY(w.periodFrame()->isVisible());
    // The frame opens with the editor on the first period whose minutes are missing.
    QCOMPARE(w.editorRow(), 3);
    QCOMPARE(w.focus(), w.editor());
    QVERIFY(!w.child<QWidget>("fraButtons")->isEnabled());
    QTest::keyClicks(w.editor(), "40");
    QTest::keyClick(w.editor(), Qt::Key_Return);
    QCOMPARE(w.editorRow(), 4);
    QTest::keyClick(w.editor(), Qt::Key_Escape);   // closes the minutes box over period 4
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.grid()));
    // While the frame is open the buttons frame is disabled, so Esc does not reach Exit and the
    // form stays.
    QTest::keyClick(w.grid(), Qt::Key_Escape);   // Exit is out of reach while the frame is open
    QVERIFY(modVaviDizer::FindForm("frmSchoolSetup"));
    w.click("cmdClose");
    w.click("cmdSave");
    QCOMPARE(script.last(), QStringLiteral("Record Updated"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT Minutes FROM PeriodDuration WHERE PeriodCode = 3").toInt(), 40);
}

// With periods placed on the sixth day up to period 6: fewer days, fewer periods per day and fewer
// last-day periods are refused as the box is left, each box taking back what it may hold.
void tst_SchoolSetupScreen::refusalsOnLeavingTheBoxes() {
    storedSchool();
    place(6, 6);
    Messages::Script script;
    // Five OKs, one for each refusal below; the last line checks that exactly five were shown.
    script.ok(5);
    Screen w = editScreen();

    w.typeInto("txtNoOfWorkingDays", "5");
    w.tab();
    QVERIFY(script.last().startsWith("Vavidizer Entry Exists For More Days"));
    // The refused value is put back to 6 and the focus stays in the box, so the user must correct
    // it before going on.
    QCOMPARE(w.box("txtNoOfWorkingDays")->text(), QStringLiteral("6"));
    QCOMPARE(w.focus(), w.box("txtNoOfWorkingDays"));

    w.typeInto("txtPeriodsPerDay", "5");
    w.tab();
    QVERIFY(script.last().startsWith(
        "Vavidizer Entry Exists For More Periods Than The Entered 'Periods Per Day'"));
    QCOMPARE(w.box("txtPeriodsPerDay")->text(), QStringLiteral("8"));
    // A refused periods-per-day value does not open the period frame.
    QVERIFY(!w.periodFrame()->isVisible());

    w.typeInto("txtPeriodsOnLastWorkingDay", "9");
    w.tab();
    QCOMPARE(script.last(),
             QStringLiteral("'Periods On Last Working Day' Should Not Be Greater Than 'Periods Per Day'"));
    // A value above periods per day is emptied rather than restored, and the focus stays in the
    // box.
    QCOMPARE(w.box("txtPeriodsOnLastWorkingDay")->text(), QString());
    QCOMPARE(w.focus(), w.box("txtPeriodsOnLastWorkingDay"));
    QTest::keyClicks(w.focus(), "4");
    w.tab();
    QVERIFY(script.last().startsWith(
        "Vavidizer Entry Exists For More Periods Than The Entered 'Periods On Last Working Day'"));
    // A lower value below the placed periods is put back to 6, the placed periods, not to the
    // stored 8.
    QCOMPARE(w.box("txtPeriodsOnLastWorkingDay")->text(), QStringLiteral("6"));

    w.typeInto("txtPeriodsInMorningSession", "9");
    w.tab();
    QCOMPARE(script.last(),
             QStringLiteral("'Periods In Morning Session' Should Not Be Greater Than 'Periods Per Day'"));
    QCOMPARE(w.box("txtPeriodsInMorningSession")->text(), QString());
    QCOMPARE(w.focus(), w.box("txtPeriodsInMorningSession"));
    QCOMPARE(script.shown.size(), 5);
}

void tst_SchoolSetupScreen::morningLockedAfterGeneration() {
    storedSchool();
    // The placement made here is enough for the screen to treat the timetable as generated, which
    // locks the morning count.
    place(1, 1, "1");
    Messages::Script script;
    script.ok();
    Screen w = editScreen();
    w.typeInto("txtPeriodsInMorningSession", "3");
    // The refusal comes while typing, before the box is left, and the box keeps the stored 4.
    QCOMPARE(script.texts(),
             QStringList{"After Performing Auto-Generation, You Cannot Modify 'Periods In Morning Session'"});
    QCOMPARE(w.box("txtPeriodsInMorningSession")->text(), QStringLiteral("4"));
}

void tst_SchoolSetupScreen::firstDayLockedWhilePeriodsArePlaced_data() {
    QTest::addColumn<bool>("placed");
    QTest::newRow("periods placed") << true;
    QTest::newRow("empty time table") << false;
}

void tst_SchoolSetupScreen::firstDayLockedWhilePeriodsArePlaced() {
    QFETCH(bool, placed);
    storedSchool();
    if (placed)
        place(2, 1);
    Messages::Script script;
    Screen w = editScreen();
    QCOMPARE(w.combo("cboFirstDayOfTheWeek")->currentText(), QStringLiteral("Monday"));
    // Any placed period disables the first-day list. An empty timetable leaves it free to change.
    QCOMPARE(w.combo("cboFirstDayOfTheWeek")->isEnabled(), !placed);
}

// Substitutions up to period 7 and the periods per day lowered to 6: No puts 7 into the box and saves
// nothing; Yes saves and leaves no substitution.
void tst_SchoolSetupScreen::substitutionQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void tst_SchoolSetupScreen::substitutionQuestion() {
    QFETCH(bool, yes);
    storedSchool();
    substitute(1, 7);
    Messages::Script script;
    Screen w = editScreen();
    w.typeInto("txtPeriodsPerDay", "6");
    w.tab();
    w.click("cmdClose");
    w.typeInto("txtPeriodsOnLastWorkingDay", "6");
    // Messages from the edits above are cleared so only the Save's messages are counted. Yes also
    // queues the OK for "Record Updated".
    script.clear();
    script.answer(yes ? Answer::Yes : Answer::No);
    if (yes)
        script.answer(Answer::Ok);
    w.click("cmdSave");
    QVERIFY(script.shown.front().text.startsWith("'Substitue Allotement' Entry Exists"));
    QCOMPARE(script.shown.front().buttons, Messages::Buttons::YesNo);
    // No keeps the substitution and the stored 8 periods per day. Yes deletes the substitution and
    // stores 6.
    QCOMPARE(count("SubstituteAllotment"), yes ? 0 : 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT PeriodsPerDay FROM SchoolSetup").toInt(), yes ? 6 : 8);
    if (yes) {
        QCOMPARE(script.last(), QStringLiteral("Record Updated"));
    } else {
        QCOMPARE(script.shown.size(), 1);
        // On No nothing more is shown: the box gets 7 and the focus goes back to it.
        QCOMPARE(w.box("txtPeriodsPerDay")->text(), QStringLiteral("7"));
        QCOMPARE(w.focus(), w.box("txtPeriodsPerDay"));
    }
}

void tst_SchoolSetupScreen::refusedPrivilege() {
    storedSchool();
    m_db->addUser(1, "Asha");
    // A privilege row for user 1, who becomes the current user on the next line, so Edit is
    // checked against that row.
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (1, 'asha', 'x', 'N', 0)");
    modVaviDizer::gintUserCode = 1;
    Messages::Script script;
    script.ok();
    window();
    Screen w;
    w.click("cmdEdit");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Modify This Entry"});
    // The refusal leaves the screen in its viewing state with the main frame disabled.
    QVERIFY(!w.s()->isEditMode());
    QVERIFY(!w.child<QWidget>("fraMain")->isEnabled());
}

// The add buttons by the keyboard: Tab reaches them, Space opens their master, and back from it the row
// added there is listed and chosen (a city with its state); a master left without a new row keeps the
// choice. Enter passes over a button, as every add button.
void tst_SchoolSetupScreen::addButtonsByKeyboardChooseTheNewEntry() {
    storedSchool();
    Messages::Script script;
    Screen w = editScreen();
    // Three entries before the master adds one: the blank entry, Goa and Kerala.
    QCOMPARE(w.combo("dbcStateName")->count(), 3);   // the blank entry, Goa, Kerala
    w.combo("dbcStateName")->setFocus(Qt::TabFocusReason);
    w.tab();
    QCOMPARE(w.focus(), w.button("cmdAddState"));
    QTest::keyClick(w.focus(), Qt::Key_Space);
    QPointer<shell::ChildScreen> states = modVaviDizer::FindForm("frmStateMaster");
    QVERIFY(states);
    // Space presses the add button, and the state master opens with the focus inside it.
    QVERIFY(states->isAncestorOf(w.focus()));
    QTest::keyClick(w.focus(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w.focus()->objectName(), QStringLiteral("txtStateName"));
    QTest::keyClicks(w.focus(), "Assam");
    script.ok();
    // Alt+S saves in the master; the one queued OK answers its message.
    QTest::keyClick(w.focus(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(script.shown.size(), 1);
    QTest::keyClick(w.focus(), Qt::Key_Escape);
    QTRY_VERIFY(!states);
    QTRY_COMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Assam"));
    QCOMPARE(w.combo("dbcStateName")->count(), 4);
    // The new state has no cities, so the city list is emptied.
    QCOMPARE(w.combo("dbcCityName")->count(), 0);
    QCOMPARE(w.focus(), w.button("cmdAddState"));
    w.tab();   // leaving the button keeps the new state
    QCOMPARE(w.focus(), w.combo("dbcCityName"));
    QCOMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Assam"));

    // A city added to another state than the one chosen: back from the master, both are chosen.
    w.tab();
    QCOMPARE(w.focus(), w.button("cmdAddCityName"));
    QTest::keyClick(w.focus(), Qt::Key_Space);
    QPointer<shell::ChildScreen> cities = modVaviDizer::FindForm("frmCityMaster");
    QVERIFY(cities);
    // The city is added straight to the database under state 1 while the master is open. The
    // set-up then picks up a row it did not see typed.
    m_db->addCity(3, 1, "Aluva");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!cities);
    QTRY_COMPARE(w.combo("dbcCityName")->currentText(), QStringLiteral("Aluva"));
    // The state switches to the new city's state, Kerala, and the city list holds that state's two
    // cities.
    QCOMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Kerala"));
    QCOMPARE(w.combo("dbcCityName")->count(), 2);

    // Nothing added: the choice stays.
    QTest::keyClick(w.focus(), Qt::Key_Space);
    cities = modVaviDizer::FindForm("frmCityMaster");
    QVERIFY(cities);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!cities);
    w.tab();
    QCOMPARE(w.combo("dbcCityName")->currentText(), QStringLiteral("Aluva"));
    QCOMPARE(w.combo("dbcStateName")->currentText(), QStringLiteral("Kerala"));
    QCOMPARE(script.shown.size(), 1);   // only the state master's own "saved"
}

// A save the database refuses: a city deleted meanwhile gets the save text and the screen is reset; any
// other failure shows its own description and keeps the entry. Nothing is written either way.
void tst_SchoolSetupScreen::failedSave_data() {
    QTest::addColumn<bool>("cityGone");
    QTest::newRow("the city deleted meanwhile") << true;
    QTest::newRow("another failure") << false;
}

void tst_SchoolSetupScreen::failedSave() {
    QFETCH(bool, cityGone);
    Messages::Script script;
    script.ok();
    window();
    Screen w(qobject_cast<frmSchoolSetup*>(modVaviDizer::FindForm("frmSchoolSetup")));
    w.click("cmdNew");
    w.typeInto("txtSchoolName", "Model School");
    w.typeInto("txtAddress1", "Main Road");
    // The state and city are set directly, without keystrokes; the rest of the school is typed
    // with one period of 40 minutes.
    masters::setComboText(w.combo("dbcStateName"), "Kerala");
    masters::setComboText(w.combo("dbcCityName"), "Kochi");
    w.typeInto("txtPincode", "682001");
    w.typeInto("txtNoOfWorkingDays", "5");
    w.typeInto("txtPeriodsPerDay", "1");
    w.tab();
    QTest::keyClicks(w.editor(), "40");
    w.click("cmdClose");
    w.typeInto("txtPeriodsOnLastWorkingDay", "1");
    w.typeInto("txtPeriodsInMorningSession", "1");
    // One row fails the save with a missing city. The other makes the database abort any insert
    // into SchoolSetup with its own message.
    if (cityGone)
        gcnnVaviDizer.execute("DELETE FROM CityMaster WHERE CityCode = 1");
    else
        gcnnVaviDizer.execScript("CREATE TRIGGER Refuse BEFORE INSERT ON SchoolSetup "
                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    w.click("cmdSave");
    QCOMPARE(script.texts(),
             QStringList{cityGone ? "Selected Master Data Is Deleted.\rYou Cannot Save This Data."
                                  : "the disk is full"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    // No school row is stored in either case.
    QCOMPARE(count("SchoolSetup"), 0);
    QCOMPARE(count("PeriodDuration"), 1);
    // A missing city resets the screen: the frame is disabled, the boxes are emptied and New is
    // available again. Any other failure keeps the entry open for another try.
    QCOMPARE(w.child<QWidget>("fraMain")->isEnabled(), !cityGone);
    QCOMPARE(w.box("txtSchoolName")->text(), cityGone ? QString() : QStringLiteral("Model School"));
    QCOMPARE(w.button("cmdNew")->isEnabled(), cityGone);
}

VD_TEST_MAIN(tst_SchoolSetupScreen)
#include "tst_schoolsetupscreen.moc"
