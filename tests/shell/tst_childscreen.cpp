// The life every child screen shares: keys, exit, refusal of other closes, one shared instance, the
// background, menus and status bar, the key filters and ClearControls.

#include "data/Database.h"
#include "maintenance/screens/frmGetPassword.h"
#include "shell/screens/BackgroundArea.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/GridColumns.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/modVaviDizer.h"
#include "support/Gestures.h"
#include "support/ScreenDriver.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleHints>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <iterator>
#include <optional>

using namespace modVaviDizer;
using shell::ChildScreen;

namespace {

class TestScreen : public ChildScreen {
public:
    explicit TestScreen(const QString& name, int help = 9)
        : ChildScreen(name, name + QStringLiteral(" Caption"), help) {
        setFixedSize(300, 200);
        auto* layout = new QVBoxLayout(this);
        txtA = new QLineEdit(this);
        txtA->setObjectName("txtA");
        txtB = new QLineEdit(this);
        txtB->setObjectName("txtB");
        cmdExit = addButton("cmdExit", "E&xit", this);
        layout->addWidget(txtA);
        layout->addWidget(txtB);
        layout->addWidget(cmdExit);
        connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    }
    QLineEdit* txtA;
    QLineEdit* txtB;
    QPushButton* cmdExit;
    int activations = 0;
    int unloads = 0;

protected:
    void activated() override { ++activations; }
    void unloading() override { ++unloads; }
};

// A screen with a box that refuses to be left while it holds "wrong": it keeps the keyboard, telling why or
// without a word (as a check that told its reason before may), or it tells and lets the keyboard go. Beside
// it another box, a list, a spin box, a grid, a button pressed by Qt's own shortcut, a pad that takes a
// finger, a stylus and a touchpad itself, and Save.
enum class Refusal { KeptSilently, KeptAndTold, ToldAndLetGo };
// What asked the leaving the box refused first: a click on the other box (Qt gives that box the keyboard),
// Tab, Enter (which moves on), or a click on a cell of the grid that takes no keyboard by a click, whose
// press asks the box itself (and whose screen runs the box's check again for the click).
enum class RefusedBy { Click, Tab, Enter, ScreenClick };

class RefusingScreen : public ChildScreen {
public:
    explicit RefusingScreen(Refusal refusal) : ChildScreen("frmRefusing", "Refusing", 1), m_refusal(refusal) {
        setFixedSize(320, 540);
        auto* layout = new QVBoxLayout(this);
        txtKept = new QLineEdit(this);
        txtKept->setObjectName("txtKept");
        txtKept->installEventFilter(this);
        txtOther = new QLineEdit(this);
        txtOther->setObjectName("txtOther");
        cboList = new QComboBox(this);
        cboList->setObjectName("cboList");
        cboList->addItems({" ", "One"});
        spnValue = new QSpinBox(this);
        spnValue->setObjectName("spnValue");
        spnValue->setValue(5);
        // Rows enough to scroll.
        msgGrid = new QTableWidget(12, 3, this);
        msgGrid->setObjectName("msgGrid");
        msgGrid->setFixedHeight(110);
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 3; ++c)
                msgGrid->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
        msgGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        msgOwn = new QTableWidget(1, 2, this);
        msgOwn->setObjectName("msgOwn");
        msgOwn->setFocusPolicy(Qt::TabFocus);
        msgOwn->setFixedHeight(60);
        cmdStep = addButton("cmdStep", "Step &7", this);
        cmdSave = addButton("cmdSave", "&Save", this);
        // Acts on a click or its access key and never takes the keyboard for it.
        cmdLook = addButton("cmdLook", "&Look", this);
        cmdLook->setFocusPolicy(Qt::NoFocus);
        padDraw = new testing::InputPad(this);
        padDraw->setObjectName("padDraw");
        for (QWidget* w : std::initializer_list<QWidget*>{txtKept, txtOther, cboList, spnValue, msgGrid,
                                                          msgOwn, cmdStep, cmdSave, cmdLook, padDraw})
            layout->addWidget(w);
        connect(msgOwn, &QTableWidget::cellClicked, this, [this] {
            if (boxLetGo())
                ++ownClicks;
        });
        connect(cmdSave, &QPushButton::clicked, this, [this] { ++saves; });
        connect(cmdLook, &QPushButton::clicked, this, [this] { ++looks; });
        connect(cmdStep, &QPushButton::clicked, this, [this] { ++steps; });
        connect(msgGrid, &QTableWidget::cellClicked, this, [this] { ++cellClicks; });
        connect(msgGrid, &QTableWidget::cellDoubleClicked, this, [this] { ++cellDoubleClicks; });
    }
    // Shown with "wrong" typed into its box, which has the keyboard, and a cell of its grid clicked before,
    // straight to the grid (the keyboard stays where it is): the grid keeps it as pressed. Another cell is
    // then made current.
    static RefusingScreen* showWrong(Refusal refusal) {
        auto* s = new RefusingScreen(refusal);
        ShowForm(s);
        s->txtKept->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s->txtKept, "wrong");
        testing::ClickedBefore(s->msgGrid, s->cellPoint());
        s->msgGrid->setCurrentCell(0, 0);
        return s;
    }
    // The same, the box then refused once, by a click on the other box unless asked otherwise.
    static RefusingScreen* showRefusedOnce(Refusal refusal, Messages::Script& script,
                                           RefusedBy by = RefusedBy::Click) {
        auto* s = showWrong(refusal);
        const qsizetype told = refusal == Refusal::KeptAndTold ? 1 : 0;
        if (told)
            script.ok();
        switch (by) {
        case RefusedBy::Click:
            s->deliver(testing::Gesture::Click, Qt::LeftButton, "txtOther");
            break;
        case RefusedBy::Tab:
            QTest::keyClick(s->txtKept, Qt::Key_Tab);
            break;
        case RefusedBy::Enter:
            QTest::keyClick(s->txtKept, Qt::Key_Return);
            break;
        case RefusedBy::ScreenClick:
            testing::Deliver(testing::Gesture::Click, Qt::LeftButton, s->msgOwn->viewport(),
                             s->ownCellPoint());
            break;
        }
        // Refused, a click on the grid that takes no keyboard by a click leaves its current cell as it was.
        if (script.shown.size() != told || QApplication::focusWidget() != s->txtKept || s->ownClicks != 0 ||
            s->msgOwn->currentIndex().isValid())
            QTest::qFail("The box was not refused once.", __FILE__, __LINE__);
        return s;
    }
    QPoint cellPoint() const { return msgGrid->visualRect(msgGrid->model()->index(1, 1)).center(); }
    // A cell of the grid that takes no keyboard by a click, not the current one.
    QPoint ownCellPoint() const { return msgOwn->visualRect(msgOwn->model()->index(0, 1)).center(); }
    // The gesture aimed at the control of that name: on the grid, at the cell clicked before; on the grid
    // that takes no keyboard by a click, at a cell that is not the current one.
    void deliver(testing::Gesture gesture, Qt::MouseButton button, const QString& aimed) {
        QWidget* control = findChild<QWidget*>(aimed);
        QVERIFY(control);
        if (auto* grid = qobject_cast<QTableWidget*>(control))
            testing::Deliver(gesture, button, grid->viewport(),
                             grid == msgOwn ? ownCellPoint() : cellPoint());
        else
            testing::Deliver(gesture, button, control, control->rect().center());
    }
    // What the user could have changed, at a glance.
    QStringList values() const {
        return {txtOther->text(),
                cboList->currentText(),
                spnValue->text(),
                QString("current %1,%2, scrolled %3")
                    .arg(msgGrid->currentRow())
                    .arg(msgGrid->currentColumn())
                    .arg(msgGrid->verticalScrollBar()->value()),
                QString("cells clicked %1, twice %2").arg(cellClicks).arg(cellDoubleClicks),
                QString("saves %1, steps %2, looks %3, own cells %4")
                    .arg(saves)
                    .arg(steps)
                    .arg(looks)
                    .arg(ownClicks),
                padDraw->counts(),
                cmdSave->isDown() ? "Save down" : "",
                QApplication::activePopupWidget() ? "a popup open" : "",
                QString("own current %1,%2, chosen %3")
                    .arg(msgOwn->currentRow())
                    .arg(msgOwn->currentColumn())
                    .arg(msgOwn->selectionModel()->selectedIndexes().size())};
    }
    QLineEdit* txtKept;
    QLineEdit* txtOther;
    QComboBox* cboList;
    QSpinBox* spnValue;
    QTableWidget* msgGrid;
    QTableWidget* msgOwn;
    QPushButton* cmdStep;
    QPushButton* cmdSave;
    QPushButton* cmdLook;
    testing::InputPad* padDraw;
    int saves = 0;
    int looks = 0;
    int steps = 0;
    int cellClicks = 0;
    int cellDoubleClicks = 0;
    int ownClicks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == txtKept && shell::LeftByUser(txtKept, event) && txtKept->text() == "wrong") {
            if (m_refusal != Refusal::KeptSilently)
                Messages::information("Wrong Is Not A Value");
            if (m_refusal != Refusal::ToldAndLetGo)
                txtKept->setFocus();
        }
        return ChildScreen::eventFilter(watched, event);
    }

private:
    // The box's check, run by the screen itself for a click on a cell of its own grid.
    bool boxLetGo() {
        if (txtKept->text() != "wrong")
            return true;
        if (m_refusal != Refusal::KeptSilently)
            Messages::information("Wrong Is Not A Value");
        if (m_refusal != Refusal::ToldAndLetGo)
            shell::KeepKeyboard(txtKept);
        return false;
    }

    Refusal m_refusal;
};

// A main window as the screen routines expect it: a BackgroundArea, the three hidden groups, StatusBar1.
struct Host {
    QMainWindow window;
    shell::BackgroundArea* area = new shell::BackgroundArea;
    QStatusBar* bar = new QStatusBar;
    Host() {
        window.setCentralWidget(area);
        bar->setObjectName("StatusBar1");
        window.setStatusBar(bar);
        for (const char* name : {"mnuMasters", "mnuVaviDizerEntry", "mnuReports", "mnuUtilities"})
            window.menuBar()->addMenu(QString::fromLatin1(name))->menuAction()->setObjectName(name);
        window.resize(1000, 700);
        window.show();
        SetMainWindow(&window);
    }
    ~Host() {
        for (ChildScreen* s : LoadedForms())
            s->unloadScreen();
        SetMainWindow(nullptr);
    }
    QAction* menu(const char* name) { return window.findChild<QAction*>(name); }
    // The menu, with an item to open it on.
    QAction* menuWithAnItem(const char* name) {
        menu(name)->menu()->addAction("State Master");
        return menu(name);
    }
};

void registerTestScreens() {
    for (const char* name : {"frmOne", "frmTwo", "frmHelp", "frmAboutUs", "frmAutoGenerationPhaseI",
                             "frmCombinedSubjectEntry", "frmManualPeriodsEntry"}) {
        const QString n = QString::fromLatin1(name);
        shell::SetScreenFactory(n, [n] { return new TestScreen(n); });
    }
}

void unloadAll() {
    for (ChildScreen* s : LoadedForms())
        s->unloadScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TestScreen* show(const char* name) { return static_cast<TestScreen*>(ShowForm(QString::fromLatin1(name))); }

// A failure as the database layer raises it; 787 is the code of a refused relationship.
data::DbError dbFailure(bool relationship = false) {
    return data::DbError(relationship ? 787 : 1, QStringLiteral("no such table: SchoolSetup"));
}

// A screen whose load fails.
class BrokenScreen : public TestScreen {
public:
    BrokenScreen() : TestScreen("frmBroken") { throw dbFailure(); }
};

// The exit question, when `asked`, answered Yes or No: on the box itself, as the user answers it, or
// through a script (put up here, and strict about any other box).
void answerExit(bool asked, bool yes, bool onTheBox, std::optional<Messages::Script>& script,
                testing::RealBox* seen) {
    if (onTheBox) {
        testing::AnswerNextMessageBox(yes ? QMessageBox::Yes : QMessageBox::No, seen);
        return;
    }
    script.emplace();
    if (asked)
        script->answer(yes ? Messages::Answer::Yes : Messages::Answer::No);
}

// The same picture of a control with and without the keyboard: they differ when the focus shows.
bool focusShows(QWidget* control, QWidget* elsewhere) {
    control->setFocus();
    QCoreApplication::processEvents();
    if (!control->hasFocus())
        return false;
    const QImage focused = control->grab().toImage();
    elsewhere->setFocus();
    QCoreApplication::processEvents();
    return focused != control->grab().toImage();
}

}   // namespace

Q_DECLARE_METATYPE(Refusal)
Q_DECLARE_METATYPE(RefusedBy)
Q_DECLARE_METATYPE(testing::Gesture)
Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(testing::LentKeyboard::Place)

class tst_ChildScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerTestScreens(); }
    void init() { ResetState(); }
    void cleanup() { unloadAll(); }

    void keyFilters_data();
    void keyFilters();
    void keyFilterOnABoxFiltersTypingAndPaste();
    void enterMovesToTheNextControl();
    void apostropheAndDoubleQuote();
    void f1SetsTheHelpNumberAndOpensHelp();
    void escActsAsExit_data();
    void escActsAsExit();
    void otherClosesAreRefused();
    void showFormKeepsOneSharedInstance();
    void unknownFormOpensNothing();
    void screenOpensCentredAndFixedInTheMainWindow();
    void gridsEndInAStretchedColumn();
    void backgroundFollowsTheOpenScreens();
    void backgroundPictureNumber_data();
    void backgroundPictureNumber();
    void activationIsNotRefiredByAMessageBox();
    void statusBarRules();
    void menusHiddenWhileSchoolSetupIsOpen();
    void otherAndGenerationFormsOpen();
    void clearControls();
    void tempFolderAndResources();
    void backgroundIsReadThroughTheHeldTemp();

    void failingLoadIsShownAndTheProgramGoesOn();
    void failingHandlerIsShown_data();
    void failingHandlerIsShown();
    void strictScriptFailsOnEveryUnscriptedBox();
    void realMessageBoxIsAnsweredAndFitsItsTitle();
    void scopedOverridesRestore();
    void openedScreenTakesTheKeyboard();
    void uncoveredScreenTakesTheKeyboard_data();
    void uncoveredScreenTakesTheKeyboard();
    void noToExitKeepsTheKeyboardWhereItWas_data();
    void noToExitKeepsTheKeyboardWhereItWas();
    void keysMoveBetweenOpenScreens_data();
    void keysMoveBetweenOpenScreens();
    void focusedControlShowsIt();
    void passwordBoxesEchoStars();
    void leavingIsOneRule_data();
    void leavingIsOneRule();
    void refusalStopsWhatAskedToLeave_data();
    void refusalStopsWhatAskedToLeave();
    void refusalHoldsWhileTheKeyboardIsLent_data();
    void refusalHoldsWhileTheKeyboardIsLent();
    void theSecondPressAsksAgain_data();
    void theSecondPressAsksAgain();
    void aButtonThatTakesNoKeyboardAsksTheBox_data();
    void aButtonThatTakesNoKeyboardAsksTheBox();
    void theProgramAsksForTheTestsInputKinds();
    void aScrollOfAGridCarryingNoBoxAsksNothing_data();
    void aScrollOfAGridCarryingNoBoxAsksNothing();
};

void tst_ChildScreen::keyFilters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("characters");
    QTest::addColumn<QString>("alphaNumeric");
    QTest::newRow("digits") << "0129"
                            << "0129"
                            << ""
                            << "0129";
    QTest::newRow("letters, space, dot") << "aZ x."
                                         << ""
                                         << "aZ x."
                                         << "aZ x.";
    QTest::newRow("signs") << "+,-./"
                           << ""
                           << "."
                           << "+,-./";
    QTest::newRow("quote, ampersand and others") << "'&\"@;_"
                                                 << ""
                                                 << ""
                                                 << "";
    QTest::newRow("letters outside A to Z") << QString::fromUtf8("éß") << ""
                                            << ""
                                            << "";
}

void tst_ChildScreen::keyFilters() {
    QFETCH(QString, typed);
    QFETCH(QString, numbers);
    QFETCH(QString, characters);
    QFETCH(QString, alphaNumeric);
    auto run = [&](int (*f)(int)) {
        QString kept;
        for (QChar c : typed)
            if (f(c.unicode()))
                kept += c;
        return kept;
    };
    QCOMPARE(run(OnlyNumbers), numbers);
    QCOMPARE(run(OnlyCharacters), characters);
    QCOMPARE(run(OnlyAlphaNumeric), alphaNumeric);
    QCOMPARE(FilterText(KeyFilter::AlphaNumeric, typed), alphaNumeric);
    for (int (*f)(int) : {OnlyNumbers, OnlyCharacters, OnlyAlphaNumeric}) {
        QCOMPARE(f(8), 8);     // Backspace
        QCOMPARE(f(13), 13);   // Enter
        QCOMPARE(f(9), 0);     // Tab and other control characters
    }
}

void tst_ChildScreen::keyFilterOnABoxFiltersTypingAndPaste() {
    TestScreen s("frmFilter");
    SetKeyFilter(s.txtA, KeyFilter::Numbers);
    QTest::keyClicks(s.txtA, "1a-2.3");
    QCOMPARE(s.txtA->text(), QString("123"));
    s.txtA->clear();
    s.txtA->insert("4x'5");   // as a paste inserts it
    QCOMPARE(s.txtA->text(), QString("45"));
}

void tst_ChildScreen::enterMovesToTheNextControl() {
    auto* s = show("frmOne");
    s->txtA->setFocus();
    QTest::keyClicks(s->txtA, "ab");
    QTest::keyClick(s->txtA, Qt::Key_Return);
    QCOMPARE(s->focusWidget(), s->txtB);
    QCOMPARE(s->txtA->text(), QString("ab"));
    QTest::keyClick(s->txtB, Qt::Key_Enter);
    QCOMPARE(s->focusWidget(), static_cast<QWidget*>(s->cmdExit));
    s->txtB->setEnabled(false);
    s->txtA->setFocus();
    QTest::keyClick(s->txtA, Qt::Key_Return);   // a disabled control is passed over
    QCOMPARE(s->focusWidget(), static_cast<QWidget*>(s->cmdExit));
    auto* check = new QCheckBox(s);
    check->show();
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);   // a check box is not ticked by Enter
    QVERIFY(!check->isChecked());
    QCOMPARE(s->focusWidget(), static_cast<QWidget*>(s->txtA));

    // On a button Enter moves on as well and presses nothing; Space presses it.
    s->txtB->setEnabled(true);
    s->cmdExit->setFocus();
    QTest::keyClick(s->cmdExit, Qt::Key_Return);
    QCOMPARE(FindForm("frmOne"), s);
    QCOMPARE(s->focusWidget(), static_cast<QWidget*>(check));
    s->cmdExit->setFocus();
    QTest::keyClick(s->cmdExit, Qt::Key_Space);
    QVERIFY(!FindForm("frmOne"));
}

void tst_ChildScreen::apostropheAndDoubleQuote() {
    TestScreen s("frmQuotes");
    QTest::keyClicks(s.txtA, "O'Neil \"x\"");
    QCOMPARE(s.txtA->text(), QString("ONeil \"x\""));
    s.setSwallowDoubleQuote(true);
    QTest::keyClicks(s.txtB, "a\"'b");
    QCOMPARE(s.txtB->text(), QString("ab"));
}

void tst_ChildScreen::f1SetsTheHelpNumberAndOpensHelp() {
    TestScreen s("frmWithHelp", 12);
    QTest::keyClick(s.txtA, Qt::Key_F1);
    QCOMPARE(glngHelpScreenNo, 12L);
    QVERIFY(FindForm("frmHelp"));
}

void tst_ChildScreen::escActsAsExit_data() {
    QTest::addColumn<bool>("confirmExit");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("questions");
    QTest::newRow("option off: closes without a question") << false << false << true << 0;
    QTest::newRow("option on, Yes") << true << true << true << 1;
    QTest::newRow("option on, No") << true << false << false << 1;
}

void tst_ChildScreen::escActsAsExit() {
    QFETCH(bool, confirmExit);
    QFETCH(bool, answerYes);
    QFETCH(bool, closes);
    QFETCH(int, questions);
    Host host;
    gblnConfirmExit = confirmExit;
    auto* s = show("frmOne");
    Messages::Script script;
    script.answer(answerYes ? Messages::Answer::Yes : Messages::Answer::No);
    QTest::keyClick(s->txtA, Qt::Key_Escape);
    QCOMPARE(script.shown.size(), questions);
    if (questions) {
        QCOMPARE(script.shown[0].text, QString("Do You Want To Exit frmOne Caption ?"));
        QCOMPARE(script.shown[0].title, QString("frmOne Caption"));
        QCOMPARE(script.shown[0].buttons, Messages::Buttons::YesNo);
        QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    }
    QCOMPARE(FindForm("frmOne") == nullptr, closes);
    QCOMPARE(s->unloads, closes ? 1 : 0);
}

void tst_ChildScreen::otherClosesAreRefused() {
    Host host;
    auto* s = show("frmOne");
    s->txtA->setText("unsaved");
    QVERIFY(!s->subWindow()->close());
    host.area->closeAllSubWindows();
    QVERIFY(!s->close());
    QCoreApplication::processEvents();
    QCOMPARE(FindForm("frmOne"), s);
    QVERIFY(s->isVisible());
    QCOMPARE(s->txtA->text(), QString("unsaved"));

    // A screen that does not refuse unloads as its Exit would.
    auto* manual = show("frmManualPeriodsEntry");
    manual->setRefusesClose(false);
    manual->setRestoresStatusBar(true);
    HideStatusBar();
    QVERIFY(manual->subWindow()->close());
    QVERIFY(!FindForm("frmManualPeriodsEntry"));
    QVERIFY(!host.bar->isHidden());
}

void tst_ChildScreen::showFormKeepsOneSharedInstance() {
    Host host;
    auto* first = show("frmOne");
    first->txtA->setText("kept");
    show("frmTwo");
    QCOMPARE(show("frmOne"), first);
    QCOMPARE(host.area->activeSubWindow(), first->subWindow());
    QCOMPARE(first->txtA->text(), QString("kept"));
    QCOMPARE(host.area->subWindowList().size(), 2);
    QVERIFY(first->exitScreen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* again = show("frmOne");
    QVERIFY(again);
    QCOMPARE(again->txtA->text(), QString());
}

void tst_ChildScreen::unknownFormOpensNothing() {
    Host host;
    QVERIFY(!ShowForm("frmNotBuiltYet"));
    QVERIFY(host.area->subWindowList().isEmpty());
    QCOMPARE(host.area->pictureNumber(), 0);   // not even the background changed
}

// A grid with a header row whose columns are narrower than the grid: its last column takes the rest,
// so no empty header stands beside it; a grid whose columns KeepColumnsInView keeps is left to it.
void tst_ChildScreen::gridsEndInAStretchedColumn() {
    Host host;
    auto* s = new TestScreen("frmGrid");
    auto* grid = new QTableWidget(2, 3, s);
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 40);
    grid->setColumnHidden(2, true);
    s->layout()->addWidget(grid);
    auto* kept = new QTableWidget(2, 2, s);
    shell::KeepColumnsInView(kept, {40, 40});
    s->layout()->addWidget(kept);
    ShowForm(s);
    QVERIFY(QTest::qWaitForWindowExposed(s->window()));
    QVERIFY(grid->horizontalHeader()->stretchLastSection());
    QCOMPARE(grid->columnWidth(0), 40);
    QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1), grid->viewport()->width());
    QVERIFY(!kept->horizontalHeader()->stretchLastSection());
    QCOMPARE(kept->columnWidth(0), 40);
    QCOMPARE(kept->columnWidth(0) + kept->columnWidth(1), kept->viewport()->width());
}

void tst_ChildScreen::screenOpensCentredAndFixedInTheMainWindow() {
    Host host;
    auto* s = new TestScreen("frmWide");
    s->layout()->addWidget(new QLabel(QString(150, 'x')));   // wants more room than the screen's size
    ShowForm(s);
    QCOMPARE(s->size(), QSize(300, 200));
    QMdiSubWindow* sub = s->subWindow();
    QVERIFY(sub->width() - s->width() < 30 && sub->height() - s->height() < 60);   // just the frame
    QVERIFY(sub);
    QCOMPARE(sub->windowTitle(), QString("frmWide Caption"));
    QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(sub->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(sub->minimumSize(), sub->maximumSize());
    const QSize inner = host.area->viewport()->size();
    QCOMPARE(sub->x(), (inner.width() - sub->width()) / 2);
    QCOMPARE(sub->y(), (inner.height() - sub->height()) / 2);

    // Dragging the title bar does not move it.
    const QPoint at = sub->pos();
    const QPoint title(sub->width() / 2, s->geometry().top() / 2);
    auto move = [sub](QPoint pos, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, pos, sub->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(sub, &e);
    };
    move(title, Qt::NoButton);
    QTest::mousePress(sub, Qt::LeftButton, {}, title);
    move(title + QPoint(80, 60), Qt::LeftButton);
    QTest::mouseRelease(sub, Qt::LeftButton, {}, title + QPoint(80, 60));
    QCOMPARE(sub->pos(), at);
}

void tst_ChildScreen::backgroundFollowsTheOpenScreens() {
    Host host;
    const bool small = IsSmallScreen();
    SetBackground();
    QCOMPARE(host.area->pictureNumber(), small ? 1003 : 1001);
    QVERIFY(!host.area->picture().isNull());
    auto* one = show("frmOne");
    QCOMPARE(host.area->pictureNumber(), small ? 1004 : 1002);
    auto* two = show("frmTwo");
    QVERIFY(two->exitScreen());
    QCOMPARE(host.area->pictureNumber(), small ? 1004 : 1002);   // one screen still open
    QVERIFY(one->exitScreen());
    QCOMPARE(host.area->pictureNumber(), small ? 1003 : 1001);
}

void tst_ChildScreen::backgroundPictureNumber_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("small");
    QTest::newRow("800 x 600") << 800 << 600 << true;
    QTest::newRow("1024 x 768") << 1024 << 768 << false;
    QTest::newRow("lower bounds") << 734 << 567 << true;   // 11010 x 8505 twips
    QTest::newRow("upper bounds") << 833 << 633 << true;   // 12495 x 9495 twips
    QTest::newRow("too narrow") << 733 << 600 << false;    // 10995 twips
    QTest::newRow("too high") << 800 << 634 << false;      // 9510 twips
}

void tst_ChildScreen::backgroundPictureNumber() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, small);
    QCOMPARE(IsSmallScreen(width, height), small);
    QCOMPARE(BackgroundPictureNumber(false, small), small ? 1003 : 1001);
    QCOMPARE(BackgroundPictureNumber(true, small), small ? 1004 : 1002);
}

void tst_ChildScreen::activationIsNotRefiredByAMessageBox() {
    Host host;
    auto* one = show("frmOne");
    QCOMPARE(one->activations, 1);
    auto* two = show("frmTwo");
    QCOMPARE(two->activations, 1);
    host.area->setActiveSubWindow(one->subWindow());
    QCOMPARE(one->activations, 2);
    show("frmOne");   // already the active screen
    QCOMPARE(one->activations, 2);

    // While a message box is up, the screen becoming active again is not the user coming back.
    Messages::Script script;
    script.setOnShow([&](const Messages::Shown&) { host.area->setActiveSubWindow(two->subWindow()); });
    script.ok();
    Messages::information("Record Saved");
    QCOMPARE(two->activations, 1);
}

void tst_ChildScreen::statusBarRules() {
    Host host;
    // Phase I and combined subject entry keep the bar hidden; manual placement does not.
    HideStatusBar();
    auto* combined = show("frmCombinedSubjectEntry");
    combined->setRestoresStatusBar(true);
    HideStatusBar();
    auto* manual = show("frmManualPeriodsEntry");
    manual->setRestoresStatusBar(true);
    QVERIFY(manual->exitScreen());
    QVERIFY(host.bar->isHidden());
    HideStatusBar();
    manual = show("frmManualPeriodsEntry");
    manual->setRestoresStatusBar(true);
    QVERIFY(combined->exitScreen());
    QVERIFY(!host.bar->isHidden());   // shown although manual placement is still open
    HideStatusBar();
    auto* phase1 = show("frmAutoGenerationPhaseI");
    phase1->setRestoresStatusBar(true);
    ShowStatusBar();
    QVERIFY(host.bar->isHidden());
    QVERIFY(phase1->exitScreen());
    QVERIFY(!host.bar->isHidden());
}

void tst_ChildScreen::menusHiddenWhileSchoolSetupIsOpen() {
    Host host;
    HideMenus();
    for (const char* name : {"mnuMasters", "mnuVaviDizerEntry", "mnuReports"})
        QVERIFY(!host.menu(name)->isVisible());
    QVERIFY(host.menu("mnuUtilities")->isVisible());
    gblnSchoolSetupOpen = true;
    ShowMenus();
    QVERIFY(!host.menu("mnuMasters")->isVisible());
    gblnSchoolSetupOpen = false;
    ShowMenus();
    for (const char* name : {"mnuMasters", "mnuVaviDizerEntry", "mnuReports"})
        QVERIFY(host.menu(name)->isVisible());
}

void tst_ChildScreen::otherAndGenerationFormsOpen() {
    Host host;
    QVERIFY(!IsChildFormOpen());
    auto* about = show("frmAboutUs");
    QVERIFY(IsChildFormOpen());
    TestScreen setup("frmSchoolSetup");
    QVERIFY(!IsOtherFormOpen(&setup));   // the about box does not count
    auto* help = show("frmHelp");
    QVERIFY(IsOtherFormOpen(&setup));
    help->unloadScreen();
    about->unloadScreen();
    QVERIFY(!IsGenerationFormOpen());
    show("frmManualPeriodsEntry");
    QVERIFY(!IsGenerationFormOpen());
    show("frmCombinedSubjectEntry");
    QVERIFY(IsGenerationFormOpen());
}

void tst_ChildScreen::clearControls() {
    TestScreen s("frmClear");
    auto* combo = new QComboBox(&s);
    combo->addItems({" ", "Alpha"});
    combo->setCurrentIndex(1);
    auto* editable = new QComboBox(&s);
    editable->setEditable(true);
    editable->setEditText("typed");
    auto* grid = new QTableWidget(5, 3, &s);
    auto* grid2 = new QTableWidget(6, 3, &s);
    grid2->setProperty("fixedRows", 2);
    grid2->setItem(0, 0, new QTableWidgetItem("Mon"));
    auto* date = new shell::DateBox("dtpDate", &s);
    date->setDate(QDate(2001, 1, 1));
    auto* check = new QCheckBox(&s);
    check->setChecked(true);
    s.txtA->setText("x");
    ClearControls(&s);
    QCOMPARE(s.txtA->text(), QString());
    QCOMPARE(combo->currentText(), QString(" "));
    QCOMPARE(editable->currentText(), QString(" "));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid2->rowCount(), 3);
    QCOMPARE(grid2->item(0, 0)->text(), QString("Mon"));
    QCOMPARE(date->date(), QDate::currentDate());
    QVERIFY(!check->isChecked());
}

void tst_ChildScreen::tempFolderAndResources() {
    QTemporaryDir dir;
    SetApplicationFolder(dir.path());
    QDir(dir.path()).mkpath("Temp/old");
    CreateTempFolder();
    QCOMPARE(gstrTempPath, QDir(dir.path()).filePath("Temp"));
    QVERIFY(!QDir(gstrTempPath).exists("old"));
    for (int n : {1001, 1002, 1003, 1004}) {
        const QString path = ExtractResource(n, gstrTempPath, "jpg");
        QCOMPARE(path, QDir(gstrTempPath).filePath(QString::number(n) + ".jpg"));
        const QSize expected = n <= 1002 ? QSize(1024, 740) : QSize(800, 570);
        QCOMPARE(QImage(path).size(), expected);
    }
    DeleteTempFolder();
    QVERIFY(!QDir(gstrTempPath).exists());
    DeleteTempFolder();   // a missing folder is no error
    SetApplicationFolder(QString());
}

// Temp swapped for another folder after the start made it (a member of the folder's group may rename
// names there), with another picture at the background's name: the background is still the one the
// program wrote, read through the Temp it made and holds.
void tst_ChildScreen::backgroundIsReadThroughTheHeldTemp() {
    QTemporaryDir dir;
    SetApplicationFolder(dir.path());
    CreateTempFolder();
    const QString moved = dir.filePath("Temp, moved");
    QVERIFY(QFile::rename(gstrTempPath, moved));
    QVERIFY(QDir().mkdir(gstrTempPath));
    QImage other(3, 2, QImage::Format_RGB32);
    other.fill(Qt::red);
    const QString otherPicture = dir.filePath("other.jpg");
    QVERIFY(other.save(otherPicture, "PNG"));
    const int n = BackgroundPictureNumber(false, IsSmallScreen());
    const QString name = QString::number(n) + ".jpg";
    QVERIFY(QFile::copy(otherPicture, QDir(gstrTempPath).filePath(name)));
    Host host;
    SetBackground();
    const QSize expected = QImage(":/resources/" + name).size();
    QCOMPARE(host.area->pictureNumber(), n);
    QCOMPARE(host.area->picture().size(), expected);
    // Written into the Temp the start made, and nothing into the other.
    QCOMPARE(QImage(QDir(moved).filePath(name)).size(), expected);
    QCOMPARE(QImage(QDir(gstrTempPath).filePath(name)).size(), QSize(3, 2));
    DeleteTempFolder();
    SetApplicationFolder(QString());
}

// A screen whose constructor fails, opened by name or by F1: the failure is shown, nothing opens, the
// program and the other screens go on.
void tst_ChildScreen::failingLoadIsShownAndTheProgramGoesOn() {
    Host host;
    const shell::ScopedOverride broken = shell::OverrideScreen("frmBroken", [] { return new BrokenScreen; });
    const shell::ScopedOverride brokenHelp =
        shell::OverrideScreen("frmHelp", [] { return new BrokenScreen; });
    Messages::Script script;
    script.ok();
    QVERIFY(!ShowForm("frmBroken"));
    QCOMPARE(script.texts(), QStringList{"no such table: SchoolSetup"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY(!FindForm("frmBroken"));
    QVERIFY(host.area->subWindowList().isEmpty());

    auto* one = show("frmOne");
    QVERIFY(one);
    script.ok();
    QTest::keyClick(one->txtA, Qt::Key_F1);
    QCOMPARE(script.shown.size(), 2);
    QVERIFY(!FindForm("frmHelp"));
    QCOMPARE(FindForm("frmOne"), one);
    QTest::keyClicks(one->txtA, "goes on");
    QCOMPARE(one->txtA->text(), QString("goes on"));
}

void tst_ChildScreen::failingHandlerIsShown_data() {
    QTest::addColumn<bool>("guarded");   // connected through the guard, or caught by the application
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("failure");   // 0 database, 1 refused relationship, 2 any std::exception
    QTest::addColumn<QString>("text");
    const QString described = "no such table: SchoolSetup";
    QTest::newRow("database failure") << true << int(shell::Action::Other) << 0 << described;
    QTest::newRow("refused relationship on save")
        << true << int(shell::Action::Save) << 1 << shown::kSaveRefusedText;
    QTest::newRow("refused relationship on delete")
        << true << int(shell::Action::Delete) << 1 << shown::kDeleteRefusedText;
    QTest::newRow("refused relationship elsewhere") << true << int(shell::Action::Other) << 1 << described;
    QTest::newRow("other failure") << true << int(shell::Action::Other) << 2 << "out of paper";
    QTest::newRow("handler without the guard") << false << int(shell::Action::Other) << 0 << described;
}

// A button whose handler fails, pressed from the keyboard: the failure is shown, the screen stays and
// the button works again.
void tst_ChildScreen::failingHandlerIsShown() {
    QFETCH(bool, guarded);
    QFETCH(int, action);
    QFETCH(int, failure);
    QFETCH(QString, text);
    Host host;
    auto* s = show("frmOne");
    auto* cmdPrint = ChildScreen::addButton("cmdPrint", "&Print", s);
    s->layout()->addWidget(cmdPrint);
    int presses = 0;
    auto handler = [&] {
        ++presses;
        if (failure == 2)
            throw std::runtime_error("out of paper");
        throw dbFailure(failure == 1);
    };
    if (guarded)
        shell::ConnectGuarded(cmdPrint, &QPushButton::clicked, s, handler, shell::Action(action));
    else
        QObject::connect(cmdPrint, &QPushButton::clicked, s, handler);
    Messages::Script script;
    script.ok(2);
    cmdPrint->setFocus();
    QTest::keyClick(cmdPrint, Qt::Key_Space);
    QTest::keyClick(cmdPrint, Qt::Key_Space);
    QCOMPARE(presses, 2);
    QCOMPARE(script.texts(), QStringList(2, text));
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QCOMPARE(FindForm("frmOne"), s);
}

// Under a Script every box must be scripted: an unscripted message or question, an answer that is not
// one of the box's buttons and a box while a transaction is open are failures, answered safely.
void tst_ChildScreen::strictScriptFailsOnEveryUnscriptedBox() {
    testing::TestDatabase t;
    QStringList failed;
    const shell::ScopedOverride hook = Messages::OverrideFailureHook([&](const QString& f) { failed << f; });
    {
        Messages::Script script;
        Messages::information("Record Saved");
        QCOMPARE(Messages::askYesNo("Do You Want To Delete ?"), false);
        QCOMPARE(Messages::show("Close ?", Messages::Icon::None, Messages::Buttons::OkCancel),
                 Messages::Answer::Cancel);
        script.answer(Messages::Answer::Yes);
        Messages::information("Ok only");
        QCOMPARE(script.failures.size(), 4);
        QCOMPARE(failed, script.failures);
        QVERIFY(failed[0].contains("unscripted message box: \"Record Saved\""));
        QVERIFY(failed[1].contains("Do You Want To Delete ?"));
        QVERIFY(failed[3].contains("not a button of the box"));

        failed.clear();
        data::Transaction tx(gcnnVaviDizer);
        script.ok();
        Messages::information("Saved before the commit");
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed[0].contains("transaction is open"));
    }
    // A scripted box is no failure.
    failed.clear();
    Messages::Script script;
    script.answers({Messages::Answer::Ok, Messages::Answer::No});
    Messages::information("Record Saved");
    QVERIFY(!Messages::askYesNo("Again ?"));
    QVERIFY(failed.isEmpty());
    QCOMPARE(script.pending(), 0);
}

// The real box (no Script): answered by pressing its button, with its text, title and icon, and wide
// enough to show its whole title over a short text.
void tst_ChildScreen::realMessageBoxIsAnsweredAndFitsItsTitle() {
    Host host;
    const QString title = "Do You Want To Exit Class Teacher Allotment Entry";
    testing::RealBox seen;
    testing::AnswerNextMessageBox(QMessageBox::No, &seen);
    const Messages::Answer a =
        Messages::show("Exit ?", Messages::Icon::Information, Messages::Buttons::YesNo, title);
    QVERIFY(seen.seen);
    QCOMPARE(a, Messages::Answer::No);
    QCOMPARE(seen.text, QString("Exit ?"));
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.icon, QMessageBox::Information);
    QVERIFY2(seen.width > QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title),
             qPrintable(QString::number(seen.width)));

    testing::AnswerNextMessageBox(QMessageBox::Ok, &seen);
    Messages::information("Record Saved\rOn two lines");
    QCOMPARE(seen.text, QString("Record Saved\nOn two lines"));
}

// Each seam's override puts the old stand-in back when it goes, also when overrides nest.
void tst_ChildScreen::scopedOverridesRestore() {
    int ends = 0;
    {
        const shell::ScopedOverride outer = shell::OverrideEndProgram([&] { ends += 1; });
        {
            const shell::ScopedOverride inner = shell::OverrideEndProgram([&] { ends += 10; });
            shell::EndProgram();
        }
        shell::EndProgram();
    }
    QCOMPARE(ends, 11);

    QVERIFY(shell::HasScreen("frmOne"));
    {
        const shell::ScopedOverride gone = shell::OverrideScreen("frmOne", {});
        QVERIFY(!shell::HasScreen("frmOne"));
        const shell::ScopedOverride extra =
            shell::OverrideScreen("frmExtra", [] { return new TestScreen("frmExtra"); });
        QVERIFY(shell::HasScreen("frmExtra"));
    }
    QVERIFY(shell::HasScreen("frmOne"));
    QVERIFY(!shell::HasScreen("frmExtra"));

    int ran = 0;
    {
        const shell::ScopedOverride command = shell::OverrideMenuCommand("mnuTest", [&] { ++ran; });
        QVERIFY(shell::RunMenuCommand("mnuTest"));
    }
    QVERIFY(!shell::RunMenuCommand("mnuTest"));
    QCOMPARE(ran, 1);
}

// A screen that opens has the keyboard at once: its first control takes the typing, and Esc and the
// access keys work without a click first.
void tst_ChildScreen::openedScreenTakesTheKeyboard() {
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* one = show("frmOne");
    QCOMPARE(QApplication::focusWidget(), one->txtA);
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QCOMPARE(one->txtA->text(), QString("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);   // E&xit
    QTRY_VERIFY(!FindForm("frmOne"));   // an access key presses its button a moment later

    auto* two = show("frmTwo");
    QVERIFY(two->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!FindForm("frmTwo"));

    // The control the load gave the focus keeps it as the screen moves into its child window.
    const shell::ScopedOverride focused = shell::OverrideScreen("frmFocused", [] {
        auto* s = new TestScreen("frmFocused");
        s->txtB->setFocus();
        return s;
    });
    auto* three = show("frmFocused");
    QCOMPARE(QApplication::focusWidget(), three->txtB);
}

// A screen closing uncovers the one the user had in front before it, opened later than another: that
// screen comes in front, active, with the keyboard at the control that had it, and takes its keys.
void tst_ChildScreen::uncoveredScreenTakesTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asked");     // with the confirm-exit option on
    QTest::addColumn<bool>("realBox");   // the question answered on the box itself, not through a script
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << false << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false;
    QTest::newRow("Esc, exit asked and answered Yes")
        << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << false;
    QTest::newRow("Esc, exit asked and answered Yes on the box")
        << int(Qt::Key_Escape) << int(Qt::NoModifier) << true << true;
    QTest::newRow("Alt+X, exit asked and answered Yes on the box")
        << int(Qt::Key_X) << int(Qt::AltModifier) << true << true;
}

// The screen under is activated as it comes back (a screen that reloads then shows what is stored),
// whatever question the screen over it asked on its way out.
void tst_ChildScreen::uncoveredScreenTakesTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, asked);
    QFETCH(bool, realBox);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* first = show("frmOne");
    auto* under = show("frmTwo");
    under->txtB->setFocus();
    auto* over = show("frmManualPeriodsEntry");
    QCOMPARE(QApplication::focusWidget(), over->txtA);
    const int activations = under->activations;
    {
        const shell::ScopedOverride confirm(gblnConfirmExit, asked);
        testing::RealBox seen;
        std::optional<Messages::Script> script;
        answerExit(asked, true, realBox, script, &seen);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!FindForm("frmManualPeriodsEntry"));
        QCOMPARE(seen.seen, realBox);
        if (script)
            QCOMPARE(script->pending(), 0);
    }
    QCOMPARE(under->activations, activations + 1);
    QCOMPARE(host.area->activeSubWindow(), under->subWindow());
    QCOMPARE(host.area->subWindowList(QMdiArea::StackingOrder).last(), under->subWindow());
    QTRY_COMPARE(QApplication::focusWidget(), under->txtB);
    QTest::keyClicks(QApplication::focusWidget(), "typed");
    QCOMPARE(under->txtB->text(), QString("typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!FindForm("frmTwo"));
    QCOMPARE(host.area->activeSubWindow(), first->subWindow());
    QVERIFY(first->isAncestorOf(QApplication::focusWidget()));
}

// No to "Do You Want To Exit ... ?": the keyboard goes back where the user was typing, the cursor where it
// was, however Exit was asked for (a click and the access key take the keyboard to Exit on the way).
void tst_ChildScreen::noToExitKeepsTheKeyboardWhereItWas_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("realBox");
    for (const char* way : {"Exit clicked", "Alt+X", "Esc"}) {
        QTest::addRow("%s, No", way) << QString(way) << false;
        QTest::addRow("%s, No on the box", way) << QString(way) << true;
    }
}

void tst_ChildScreen::noToExitKeepsTheKeyboardWhereItWas() {
    QFETCH(QString, way);
    QFETCH(bool, realBox);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* one = show("frmOne");
    one->txtB->setFocus(Qt::TabFocusReason);
    one->txtB->setText("abcd");
    one->txtB->setCursorPosition(2);
    const shell::ScopedOverride confirm(gblnConfirmExit, true);
    testing::RealBox seen;
    std::optional<Messages::Script> script;
    answerExit(true, false, realBox, script, &seen);
    if (way == "Exit clicked")
        QTest::mouseClick(one->cmdExit, Qt::LeftButton);
    else if (way == "Alt+X")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (realBox)
        QTRY_VERIFY(seen.seen && !QApplication::activeModalWidget());
    else
        QTRY_COMPARE(script->pending(), 0);
    QCOMPARE(FindForm("frmOne"), one);
    QTRY_COMPARE(QApplication::focusWidget(), one->txtB);
    QTest::keyClicks(QApplication::focusWidget(), "X");
    QCOMPARE(one->txtB->text(), QString("abXcd"));
}

// Ctrl+Tab and Ctrl+F6 bring the other open screen in front with the keyboard where it was (on the first
// control when that one was turned off meanwhile). Ctrl+Shift+F6 goes the other way, which only a third
// open screen tells apart: Ctrl+F6 goes on to the screen left longest ago, round all of them, while
// Ctrl+Shift+F6 goes back to the screen that was in front just before.
void tst_ChildScreen::keysMoveBetweenOpenScreens_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("turnedOff");
    QTest::addColumn<QStringList>("opened");   // after frmOne, in this order: the last is in front
    QTest::addColumn<QStringList>("fronts");   // the screen each press brings in front
    const int ctrl = int(Qt::ControlModifier), ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList two{"frmTwo"}, back{"frmOne", "frmTwo"};
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << false << two << back;
    QTest::newRow("Ctrl+F6") << int(Qt::Key_F6) << ctrl << false << two << back;
    QTest::newRow("Ctrl+Shift+F6") << int(Qt::Key_F6) << ctrlShift << false << two << back;
    QTest::newRow("Ctrl+F6, the control it had turned off") << int(Qt::Key_F6) << ctrl << true << two << back;
    const QStringList three{"frmTwo", "frmManualPeriodsEntry"};
    QTest::newRow("Ctrl+F6, three screens open") << int(Qt::Key_F6) << ctrl << false << three
                                                 << QStringList{"frmOne", "frmTwo", "frmManualPeriodsEntry"};
    QTest::newRow("Ctrl+Shift+F6, three screens open")
        << int(Qt::Key_F6) << ctrlShift << false << three << QStringList{"frmTwo", "frmManualPeriodsEntry"};
}

void tst_ChildScreen::keysMoveBetweenOpenScreens() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, turnedOff);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, fronts);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* one = show("frmOne");
    one->txtB->setFocus();
    TestScreen* last = nullptr;
    for (const QString& name : opened)
        last = show(qPrintable(name));
    one->txtB->setEnabled(!turnedOff);
    QCOMPARE(host.area->activeSubWindow(), last->subWindow());
    QCOMPARE(QApplication::focusWidget(), last->txtA);
    // As a user presses it: Ctrl goes down first and comes up last.
    const auto press = [&] {
        QWidget* at = QApplication::focusWidget();
        QTest::keyPress(at, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(at, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
    };
    const auto inFront = [&] {
        QMdiSubWindow* active = host.area->activeSubWindow();
        return active && active->widget() ? active->widget()->objectName() : QString();
    };
    // Each in front with the keyboard at the control it had; nothing typed on the way.
    for (const QString& name : fronts) {
        press();
        QTRY_COMPARE(inFront(), name);
        auto* front = static_cast<TestScreen*>(FindForm(name));
        QCOMPARE(QApplication::focusWidget(), front == one && !turnedOff ? one->txtB : front->txtA);
        QCOMPARE(front->txtA->text(), QString());
    }
}

// The control with the keyboard shows it: buttons, grids and combo boxes too.
void tst_ChildScreen::focusedControlShowsIt() {
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* s = show("frmOne");
    auto* grid = new QTableWidget(3, 2, s);
    auto* tree = new QTreeWidget(s);
    auto* combo = new QComboBox(s);
    combo->addItems({" ", "Kerala"});
    for (QWidget* w :
         {static_cast<QWidget*>(grid), static_cast<QWidget*>(tree), static_cast<QWidget*>(combo)})
        s->layout()->addWidget(w);
    QCoreApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(s->cmdExit), static_cast<QWidget*>(grid),
                       static_cast<QWidget*>(tree), static_cast<QWidget*>(combo)})
        QVERIFY2(focusShows(w, s->txtA), w->metaObject()->className());
}

// Every password box echoes "*": the login's, the utilities' prompt's and any other.
void tst_ChildScreen::passwordBoxesEchoStars() {
    QLineEdit plain;
    plain.setEchoMode(QLineEdit::Password);
    plain.setText("abc");
    QCOMPARE(plain.displayText(), QString("***"));
    maintenance::frmGetPassword prompt;
    auto* utility = prompt.findChild<QLineEdit*>("txtPassword");
    utility->setText("Secret");
    QCOMPARE(utility->displayText(), QString("******"));
    auto* login = new shell::frmStartLogin;
    auto* box = login->findChild<QLineEdit*>("txtPassword");
    box->setText("pw");
    QCOMPARE(box->displayText(), QString("**"));
    delete login;
}

// Every screen asks the same question when a control loses the keyboard; only the exceptions a screen
// names at its call differ. Cancel and Exit pressed (a click, an access key) are no leaving on any screen.
void tst_ChildScreen::leavingIsOneRule_data() {
    QTest::addColumn<QString>("to");   // the control, screen or popup the keyboard goes to
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("exceptIntoButtons");
    QTest::addColumn<bool>("onlyByTheUser");
    QTest::addColumn<bool>("left");
    const int tab = Qt::TabFocusReason, backtab = Qt::BacktabFocusReason, click = Qt::MouseFocusReason,
              key = Qt::ShortcutFocusReason, own = Qt::OtherFocusReason;
    QTest::newRow("Tab to the next box") << "txtB" << tab << true << true << true;
    QTest::newRow("Shift+Tab back") << "txtB" << backtab << false << true << true;
    QTest::newRow("a click on the next box") << "txtB" << click << false << true << true;
    QTest::newRow("Tab onto Cancel") << "cmdCancel" << tab << false << false << true;
    QTest::newRow("Shift+Tab onto Exit") << "cmdExit" << backtab << false << false << true;
    QTest::newRow("a click on Cancel") << "cmdCancel" << click << false << false << false;
    QTest::newRow("a click on Exit") << "cmdExit" << click << false << false << false;
    QTest::newRow("Cancel by its access key") << "cmdCancel" << key << false << false << false;
    QTest::newRow("Exit by its access key") << "cmdExit" << key << false << false << false;
    QTest::newRow("Tab to Save") << "cmdSave" << tab << false << false << true;
    QTest::newRow("a click on Save") << "cmdSave" << click << false << false << true;
    QTest::newRow("a click into the button row, excepted") << "cmdSave" << click << true << false << false;
    QTest::newRow("an access key into the button row, excepted")
        << "cmdSave" << key << true << false << false;
    QTest::newRow("Tab into the button row, excepted") << "cmdSave" << tab << true << false << true;
    QTest::newRow("Shift+Tab onto Cancel in the button row, excepted")
        << "cmdCancel" << backtab << true << true << true;
    QTest::newRow("by an access key") << "cmdSave" << key << false << false << true;
    QTest::newRow("by an access key, the user's moves only") << "txtB" << key << false << true << true;
    QTest::newRow("moved by the screen, the user's moves only") << "txtB" << own << false << true << false;
    QTest::newRow("moved by the screen") << "txtB" << own << false << false << true;
    QTest::newRow("another screen in front") << "frmTwo" << own << false << false << false;
    QTest::newRow("a menu's popup") << "popup" << int(Qt::PopupFocusReason) << false << false << false;
}

void tst_ChildScreen::leavingIsOneRule() {
    QFETCH(QString, to);
    QFETCH(int, reason);
    QFETCH(bool, exceptIntoButtons);
    QFETCH(bool, onlyByTheUser);
    QFETCH(bool, left);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* one = show("frmOne");
    auto* buttons = new QWidget(one);
    auto* row = new QHBoxLayout(buttons);
    for (const char* name : {"cmdSave", "cmdCancel"})
        row->addWidget(
            ChildScreen::addButton(QString::fromLatin1(name), QString::fromLatin1(name + 3), buttons));
    one->layout()->addWidget(buttons);
    const shell::Leaving except{.exceptInto = exceptIntoButtons ? buttons : nullptr,
                                .onlyByTheUser = onlyByTheUser};
    QList<bool> seen;
    struct Watch : QObject {
        std::function<void(QObject*, QEvent*)> seen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            seen(watched, event);
            return false;
        }
    } watch;
    watch.seen = [&](QObject* watched, QEvent* event) {
        if (event->type() == QEvent::FocusOut)
            seen << shell::LeftByUser(watched, event, except);
    };
    one->txtA->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(one->txtA->hasFocus());
    one->txtA->installEventFilter(&watch);
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    if (to == QLatin1String("frmTwo")) {
        show("frmTwo");
    } else if (to == QLatin1String("popup")) {
        menu.popup(one->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
    } else {
        auto* target = one->findChild<QWidget*>(to);
        QVERIFY(target);
        target->setFocus(Qt::FocusReason(reason));
    }
    QCoreApplication::processEvents();
    one->txtA->removeEventFilter(&watch);
    menu.close();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first(), left);
}

// A box that refuses to be left stops whatever asked for the leaving, of every kind of input, each by every
// mouse button where it is the mouse's: no button is pressed or left drawn pressed, no value stepped, no
// item chosen, no menu opened, and a grid's cell clicked before neither becomes current nor is clicked
// again by a release let through, nor does a cell of the grid that takes no keyboard by a click (whose
// press Qt asks no box for). The messages here are scripted, so that what follows a refused press (its
// drag, its release, its context menu) comes at once, as it does after a refusal that tells nothing.
// The second press of a double click or a double tap is a gesture of its own, however soon it comes: it
// asks the box again, which tells again; where the box let the keyboard go, it acts on the control that
// has it now. What the box told is all the user sees (its message for each press, or nothing), and the
// keyboard is back in the box (or where a box that lets it go let it go, which is the box again for a
// control that takes no keyboard by a click).
void tst_ChildScreen::refusalStopsWhatAskedToLeave_data() {
    using testing::Gesture;
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("aimed");   // the control's name
    const std::pair<const char*, Refusal> refusals[] = {{"kept without a word", Refusal::KeptSilently},
                                                        {"kept and told", Refusal::KeptAndTold},
                                                        {"told and let go", Refusal::ToldAndLetGo}};
    auto aimedAt = [](Gesture g) -> QStringList {
        switch (g) {
        case Gesture::Click:
        case Gesture::DoubleClick:
        case Gesture::Drag:
        case Gesture::ContextMenu:
            return {"msgGrid", "txtOther", "cmdSave", "msgOwn"};
        case Gesture::Wheel:
        case Gesture::TouchpadScroll:
            return {"cboList", "spnValue"};
        case Gesture::SidewaysWheel:
            return {"cboList"};
        case Gesture::MenuKey:
            return {"txtKept"};
        case Gesture::Shortcut:
            return {"cmdStep"};
        case Gesture::Drop:
            return {"txtOther"};
        case Gesture::AccessKey:
            return {"cmdSave"};
        case Gesture::Tap:
        case Gesture::DoubleTap:
        case Gesture::MovingFinger:
            return {"msgGrid", "padDraw", "msgOwn"};
        case Gesture::Pan:
            return {"msgGrid"};
        case Gesture::Stroke:
            return {"padDraw", "msgOwn"};
        case Gesture::Pinch:
            return {"padDraw"};
        }
        return {};
    };
    // Left out where a silent refusal looks the same as no asking: a finger on the grid that such a refusal
    // did not stop would reach it as the mouse, which the same refusal stops as silently; a context menu
    // alone on the grid that takes no keyboard by a click changes nothing there whether or not it asked.
    auto silentlyAlike = [](Refusal refusal, Gesture g, const QString& aimed) {
        return refusal == Refusal::KeptSilently &&
               ((aimed == u"msgGrid" &&
                 (g == Gesture::Tap || g == Gesture::DoubleTap || g == Gesture::MovingFinger)) ||
                (aimed == u"msgOwn" && g == Gesture::ContextMenu));
    };
    for (const auto& [refusalName, refusal] : refusals)
        for (const Gesture g : testing::EveryGesture())
            for (const QString& aimed : aimedAt(g))
                for (const auto& [button, name] : testing::ByEveryButton(g))
                    if (!silentlyAlike(refusal, g, aimed))
                        QTest::addRow("%s, %s on %s", refusalName, qPrintable(name), qPrintable(aimed))
                            << refusal << g << button << aimed;
}

void tst_ChildScreen::refusalStopsWhatAskedToLeave() {
    using testing::Gesture;
    QFETCH(Refusal, refusal);
    QFETCH(Gesture, gesture);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, aimed);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* s = RefusingScreen::showWrong(refusal);
    QCOMPARE(QApplication::focusWidget(), s->txtKept);
    const QStringList values = s->values();
    Messages::Script script;
    QWidget* control = s->findChild<QWidget*>(aimed);
    // A box that lets the keyboard go to a control that takes none by a click has it back, and is asked
    // again by the second press.
    const bool takesKeyboard = (control->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
    const bool twice = gesture == Gesture::DoubleClick || gesture == Gesture::DoubleTap;
    const int told = refusal == Refusal::KeptSilently || gesture == Gesture::MenuKey ? 0
                     : twice && (refusal == Refusal::KeptAndTold || !takesKeyboard)  ? 2
                                                                                     : 1;
    for (int k = 0; k < told; ++k)
        script.ok();
    s->deliver(gesture, button, aimed);
    QCOMPARE(script.shown.size(), told);
    QCOMPARE(script.pending(), 0);
    if (twice && refusal == Refusal::ToldAndLetGo && takesKeyboard) {
        // The second press went to the control that has the keyboard now, as any press does (a right one
        // to a box opens the box's own menu, which the double click then closes).
        QCOMPARE(s->txtKept->text(), QString("wrong"));
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        if (button == Qt::RightButton && control == s->txtOther)
            return;
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == control || control->isAncestorOf(focused));
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget(); popup && gesture == Gesture::MenuKey)
        QTest::keyClick(popup, Qt::Key_Escape);   // the box's own menu
    QCOMPARE(s->values(), values);
    QCOMPARE(s->txtKept->text(), QString("wrong"));
    QCOMPARE(QApplication::activeWindow(), &host.window);
    QWidget* focused = QApplication::focusWidget();
    if (refusal == Refusal::ToldAndLetGo && gesture != Gesture::MenuKey && takesKeyboard)
        QVERIFY(focused == control || control->isAncestorOf(focused));
    else
        QCOMPARE(focused, s->txtKept);
}

// A box that refused holds wherever the keyboard is lent meanwhile: the menu bar (its menu opened by a
// click and closed by one Esc), another window of the program, another program or nobody, whatever asked
// the leaving it refused: a click that Qt gives the other box the keyboard for, Tab, Enter, or a click on
// a grid that takes no keyboard by a click (whose press asks the box, as its screen's click would). A turn
// of the wheel over the list, a click on the grid's cell clicked before or on a cell of the grid that takes
// no keyboard, or a text dropped onto the other box is refused as if the box had the keyboard: its one
// message (none from a box that told it before), nothing changed, the window active and the keyboard back in
// the box with its cursor where it stood and nothing selected, so that the next key types there; then the
// next input is refused too.
void tst_ChildScreen::refusalHoldsWhileTheKeyboardIsLent_data() {
    using testing::Gesture;
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<RefusedBy>("by");
    QTest::addColumn<testing::LentKeyboard::Place>("lent");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QString>("aimed");
    const std::pair<const char*, Refusal> refusals[] = {{"kept without a word", Refusal::KeptSilently},
                                                        {"kept and told", Refusal::KeptAndTold}};
    const std::pair<const char*, RefusedBy> bys[] = {{"a click", RefusedBy::Click},
                                                     {"Tab", RefusedBy::Tab},
                                                     {"Enter", RefusedBy::Enter},
                                                     {"the screen's own click", RefusedBy::ScreenClick}};
    const std::tuple<Gesture, const char*, const char*> inputs[] = {
        {Gesture::Wheel, "cboList", "the wheel over the list"},
        {Gesture::Click, "msgGrid", "a click on the grid's cell clicked before"},
        {Gesture::Click, "msgOwn", "a click on a cell of the grid that takes no keyboard by a click"},
        {Gesture::Drop, "txtOther", "a text dropped on the other box"}};
    for (const auto& [refusalName, refusal] : refusals)
        for (const auto& [byName, by] : bys)
            for (const auto& [place, placeName] : testing::LentKeyboard::places())
                for (const auto& [gesture, aimed, inputName] : inputs)
                    QTest::addRow("%s, refused by %s, lent to %s, %s", refusalName, byName,
                                  qPrintable(placeName), inputName)
                        << refusal << by << place << gesture << QString(aimed);
}

void tst_ChildScreen::refusalHoldsWhileTheKeyboardIsLent() {
    using testing::Gesture;
    QFETCH(Refusal, refusal);
    QFETCH(RefusedBy, by);
    QFETCH(testing::LentKeyboard::Place, lent);
    QFETCH(Gesture, gesture);
    QFETCH(QString, aimed);
    Host host;
    QAction* masters = host.menuWithAnItem("mnuMasters");
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    Messages::Script script;
    auto* s = RefusingScreen::showRefusedOnce(refusal, script, by);
    if (QTest::currentTestFailed())
        return;
    const qsizetype told = refusal == Refusal::KeptAndTold ? 1 : 0;
    const QStringList values = s->values();
    // The user put the cursor inside the text after the refusal.
    s->txtKept->setCursorPosition(2);
    QVERIFY(!s->txtKept->hasSelectedText());

    testing::LentKeyboard keyboard;
    QVERIFY(keyboard.lend(lent, &host.window, masters));
    if (told)
        script.ok();
    s->deliver(gesture, Qt::LeftButton, aimed);
    QCOMPARE(script.shown.size(), 2 * told);
    QCOMPARE(s->values(), values);
    QCOMPARE(s->txtKept->text(), QString("wrong"));
    QCOMPARE(QApplication::activeWindow(), &host.window);
    QCOMPARE(QApplication::focusWidget(), s->txtKept);
    QCOMPARE(s->txtKept->selectedText(), QString());
    QCOMPARE(s->txtKept->cursorPosition(), 2);

    if (told)
        script.ok();
    s->deliver(Gesture::Wheel, Qt::NoButton, "cboList");
    QCOMPARE(script.shown.size(), 3 * told);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(s->values(), values);
    QCOMPARE(QApplication::focusWidget(), s->txtKept);
    QCOMPARE(s->txtKept->selectedText(), QString());
    QCOMPARE(s->txtKept->cursorPosition(), 2);
}

// The rest of a refused press is what comes while its button or finger is down, however long its message
// stays up: the second press of a double click and a second tap are presses of their own, and ask the box
// again whether they come at once or after a message that outlasts the double-click time. Each is refused
// with its message; the grid's current cell never moves.
void tst_ChildScreen::theSecondPressAsksAgain_data() {
    QTest::addColumn<testing::Gesture>("gesture");
    QTest::addColumn<bool>("outlasting");   // the message stays up longer than a double click takes
    for (const testing::Gesture g : {testing::Gesture::DoubleClick, testing::Gesture::DoubleTap})
        for (const bool outlasting : {false, true})
            QTest::addRow("%s, %s", qPrintable(testing::GestureName(g)),
                          outlasting ? "the message outlasting the double-click time" : "at once")
                << g << outlasting;
}

void tst_ChildScreen::theSecondPressAsksAgain() {
    QFETCH(testing::Gesture, gesture);
    QFETCH(bool, outlasting);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* s = RefusingScreen::showWrong(Refusal::KeptAndTold);
    const QStringList values = s->values();
    const int doubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    Messages::Script script;
    script.ok(2);
    if (outlasting)
        script.setOnShow([&](const Messages::Shown&) { QTest::qWait(doubleClickTime + 100); });
    QWindow* window = host.window.windowHandle();
    const QPoint at = s->msgGrid->viewport()->mapTo(&host.window, s->cellPoint());
    if (gesture == testing::Gesture::DoubleClick && outlasting) {
        // The window system stamps the second press as late as it came.
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at, doubleClickTime + 100);
    } else {
        s->deliver(gesture, Qt::LeftButton, "msgGrid");
    }
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(s->values(), values);
    QCOMPARE(QApplication::focusWidget(), s->txtKept);
}

void tst_ChildScreen::aButtonThatTakesNoKeyboardAsksTheBox_data() {
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("input");   // "click", "double click" or "access key"
    QTest::addColumn<bool>("lent");       // the keyboard lent to the menu bar meanwhile
    QTest::addColumn<bool>("mended");     // the box's text mended first, so that it lets go
    QTest::addColumn<int>("looks");       // the button's clicks that follow
    const std::pair<const char*, Refusal> refusals[] = {{"kept without a word", Refusal::KeptSilently},
                                                        {"kept and told", Refusal::KeptAndTold}};
    const std::pair<const char*, int> inputs[] = {{"click", 1}, {"double click", 2}, {"access key", 1}};
    for (const auto& [refusalName, refusal] : refusals)
        for (const auto& [input, looks] : inputs)
            // The menu bar that has the keyboard takes every key itself, an access key too.
            for (const bool lent :
                 QString(input) == "access key" ? QList<bool>{false} : QList<bool>{false, true})
                for (const bool mended : {false, true})
                    QTest::addRow("%s, %s%s%s", refusalName, input, lent ? ", lent to the menu bar" : "",
                                  mended ? ", the box mended" : "")
                        << refusal << QString(input) << lent << mended << (mended ? looks : 0);
}

// A button that acts on a click or its access key without taking the keyboard (Qt then asks no box) asks
// a box that refused, wherever the keyboard is, at each press (the two of a double click each ask): refused,
// it does nothing; let go, it acts, and the
// keyboard stays in the box, as the button's click leaves it.
void tst_ChildScreen::aButtonThatTakesNoKeyboardAsksTheBox() {
    using testing::Gesture;
    QFETCH(Refusal, refusal);
    QFETCH(QString, input);
    QFETCH(bool, lent);
    QFETCH(bool, mended);
    QFETCH(int, looks);
    Host host;
    QAction* masters = host.menuWithAnItem("mnuMasters");
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    Messages::Script script;
    auto* s = RefusingScreen::showRefusedOnce(refusal, script);
    if (QTest::currentTestFailed())
        return;
    const qsizetype told = refusal == Refusal::KeptAndTold ? 1 : 0;
    if (mended)
        s->txtKept->setText("right");
    QStringList values = s->values();
    testing::LentKeyboard keyboard;
    if (lent)
        QVERIFY(keyboard.lend(testing::LentKeyboard::Place::MenuBar, &host.window, masters));
    // Each press of a double click asks the box.
    const int presses = input == "double click" ? 2 : 1;
    if (!mended)
        for (int k = 0; k < presses * told; ++k)
            script.ok();
    if (input == "click")
        s->deliver(Gesture::Click, Qt::LeftButton, "cmdLook");
    else if (input == "double click")
        s->deliver(Gesture::DoubleClick, Qt::LeftButton, "cmdLook");
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(s->looks, looks);
    QCOMPARE(script.shown.size(), mended ? told : (1 + presses) * told);
    QCOMPARE(script.pending(), 0);
    values.replace(5, QString("saves 0, steps 0, looks %1, own cells 0").arg(looks));
    QCOMPARE(s->values(), values);
    QCOMPARE(s->txtKept->text(), QString(mended ? "right" : "wrong"));
    QCOMPARE(QApplication::focusWidget(), s->txtKept);
}

// The kinds of event the program asks a refusing box for are the tests' own, which the tables take their
// gestures from and which sort every kind Qt has: a kind of input the program lets through unasked, or a
// kind it asks for that the tests know as no input, is named here.
void tst_ChildScreen::theProgramAsksForTheTestsInputKinds() {
    QCOMPARE(testing::UnsortedKinds(), QStringList());
    const QList<QEvent::Type> tests = testing::InputKinds();
    const QList<QEvent::Type> program(std::begin(shell::kUserInput), std::end(shell::kUserInput));
    const auto namesOf = [](const QList<QEvent::Type>& kinds, const QList<QEvent::Type>& leftOut) {
        QStringList names;
        for (const QEvent::Type kind : kinds)
            if (!leftOut.contains(kind))
                names << QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(kind));
        return names;
    };
    QCOMPARE(namesOf(tests, program), QStringList());   // input the program lets through unasked
    QCOMPARE(namesOf(program, tests), QStringList());   // no input, which the program asks for
}

// A grid that carries no box over its cells scrolls under the wheel without a word, however the box that has
// the keyboard holds: the scroll takes nothing from under it, and the grid takes no keyboard for a turn.
void tst_ChildScreen::aScrollOfAGridCarryingNoBoxAsksNothing_data() {
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<testing::Gesture>("gesture");
    const std::pair<const char*, Refusal> refusals[] = {{"kept without a word", Refusal::KeptSilently},
                                                        {"kept and told", Refusal::KeptAndTold}};
    for (const auto& [refusalName, refusal] : refusals)
        for (const testing::Gesture g : {testing::Gesture::Wheel, testing::Gesture::TouchpadScroll})
            QTest::addRow("%s, %s over the grid", refusalName, qPrintable(testing::GestureName(g)))
                << refusal << g;
}

void tst_ChildScreen::aScrollOfAGridCarryingNoBoxAsksNothing() {
    QFETCH(Refusal, refusal);
    QFETCH(testing::Gesture, gesture);
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    auto* s = RefusingScreen::showWrong(refusal);
    QScrollBar* bar = s->msgGrid->verticalScrollBar();
    QVERIFY(bar->maximum() > bar->minimum());
    const int scrolled = bar->value();
    Messages::Script script;
    testing::Deliver(gesture, Qt::NoButton, s->msgGrid->viewport(), s->msgGrid->viewport()->rect().center());
    QCOMPARE(script.shown.size(), 0);
    QVERIFY(bar->value() != scrolled);
    QCOMPARE(s->txtKept->text(), QString("wrong"));
    QCOMPARE(QApplication::focusWidget(), s->txtKept);
}

VD_TEST_MAIN(tst_ChildScreen)
#include "tst_childscreen.moc"
