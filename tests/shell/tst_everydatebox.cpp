// Every date box of the program, on its own screen in the main window: a date half typed waits while the
// main window's menu is opened and closed by its key, while one of its items brings another screen in
// front, and while a click on another screen does, and is read when the box is left on its own screen.
// Exit (clicked, by its access key or by Esc) reads nothing on its way: after a No to the exit question
// the text, the cursor and the selection are as they were.

#include "shell/screens/BackgroundArea.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/OptionalDateEdit.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using shell::ChildScreen;
using shell::mdiVaviDizer;

namespace {

// The screen another screen is brought in front of, open beside the date box's screen.
const QString kOther = QStringLiteral("frmStateMaster");

// Keys go to whatever has the keyboard, one by one, as a user's do.
void type(const QString& keys) {
    for (const QChar c : keys) {
        QWidget* target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClicks(target, QString(c));
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target =
        QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, k, modifiers);
}

void ctrlTab() {
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control, Qt::NoModifier);
}

// A menu of the main window opened by its access key.
bool openMenu(Qt::Key letter) {
    key(letter, Qt::AltModifier);
    if (!qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return false;
    // A platform that activates the popup's own window does it while the popup is open.
    QCoreApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

const struct {
    const char* form;
    const char* picker;   // the optional date holding the box, if any
    const char* box;
} kBoxes[] = {{"frmTeacherMaster", "dtpDOB", "dtpDOBDate"},
              {"frmTeacherMaster", "dtpWedding", "dtpWeddingDate"},
              {"frmTeacherMaster", "dtpJoining", "dtpJoiningDate"},
              {"frmSubstituteAllotment", "", "dtpLeave"},
              {"frmrptLeaveList", "", "dtpFromDate"},
              {"frmrptLeaveList", "", "dtpToDate"},
              {"frmrptSubstituteList", "", "dtpLeaveDate"}};

// The date box of the form, open in the main window, holding `held` (in Teacher Master a new entry).
shell::DateBox* openHolding(const QString& form, const QString& picker, const QString& box,
                            const QDate& held) {
    ChildScreen* screen = modVaviDizer::ShowForm(form);
    if (!screen)
        return nullptr;
    auto* date = screen->findChild<shell::DateBox*>(box);
    if (!date)
        return nullptr;
    if (!picker.isEmpty()) {
        screen->findChild<QPushButton*>(QStringLiteral("cmdNew"))->click();
        if (picker == u"dtpWedding")
            screen->findChild<QRadioButton*>(QStringLiteral("optMarried"))->setChecked(true);
        screen->findChild<structure::OptionalDateEdit*>(picker)->setDate(held);
    } else {
        date->setDate(held);
    }
    return date;
}

}   // namespace

class tst_EveryDateBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<testing::TestDatabase>();
        m_db->setSchool(5, 6, 6);
    }
    void cleanup() {
        for (ChildScreen* s : modVaviDizer::LoadedForms())
            s->unloadScreen();
        delete mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }
    void halfTypedDateWaitsForItsScreen_data();
    void halfTypedDateWaitsForItsScreen();
    void exitReadsNothing_data();
    void exitReadsNothing();

private:
    std::unique_ptr<testing::TestDatabase> m_db;
};

// Click into the box, "1", away and back the way named, "5", Tab: the 15th, nothing told.
void tst_EveryDateBox::halfTypedDateWaitsForItsScreen_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("picker");   // the optional date holding the box, if any
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    for (const char* way : {"Alt+T, Esc, Esc", "Alt+M, Return (State Master in front), Ctrl+Tab",
                            "a click on the State Master, Ctrl+Tab"})
        for (const auto& b : kBoxes)
            QTest::addRow("%s %s, %s", b.form, b.box, way)
                << QString(b.form) << QString(b.picker) << QString(b.box) << QString(way);
}

void tst_EveryDateBox::halfTypedDateWaitsForItsScreen() {
    QFETCH(QString, form);
    QFETCH(QString, picker);
    QFETCH(QString, box);
    QFETCH(QString, way);
    mdiVaviDizer* main = mdiVaviDizer::Get();
    for (QAction* a : main->findChildren<QAction*>())
        a->setEnabled(true);
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    Messages::Script script;
    ChildScreen* other = modVaviDizer::ShowForm(kOther);
    ChildScreen* screen = modVaviDizer::ShowForm(form);
    QVERIFY(other && screen);
    // Side by side, so that a click can land on the other screen.
    main->resize(other->subWindow()->width() + screen->subWindow()->width() + 60,
                 std::max(other->subWindow()->height(), screen->subWindow()->height()) + 120);
    other->subWindow()->move(0, 0);
    screen->subWindow()->move(other->subWindow()->width() + 20, 0);
    auto* date = openHolding(form, picker, box, QDate(1980, 1, 1));
    QVERIFY(date);
    QVERIFY(date->isEnabled());
    // Clicked into from another control of its screen (a click in the box that has the keyboard chooses
    // a part).
    if (QApplication::focusWidget() == date)
        key(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != date);

    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, date->mapTo(main, date->rect().center()));
    QCOMPARE(QApplication::focusWidget(), date);
    QCOMPARE(date->selectedText(), date->text());
    type("1");

    QMdiArea* area = main->area();
    if (way.startsWith(u"Alt+T")) {
        QVERIFY(openMenu(Qt::Key_T));
        key(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), main->menuBar());
        key(Qt::Key_Escape);
    } else {
        if (way.startsWith(u"Alt+M")) {
            QVERIFY(openMenu(Qt::Key_M));
            key(Qt::Key_Return);
        } else {
            auto* grid = other->findChild<QAbstractItemView*>();
            QVERIFY(grid);
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                              grid->viewport()->mapTo(main, grid->viewport()->rect().center()));
        }
        QCOMPARE(area->activeSubWindow(), other->subWindow());
        QVERIFY(other->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(date->text(), QString("1"));
        ctrlTab();
        QCOMPARE(area->activeSubWindow(), screen->subWindow());
    }
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QCOMPARE(date->text(), QString("1"));
    QCOMPARE(date->cursorPosition(), 1);
    QCOMPARE(date->selectedText(), QString());
    QCOMPARE(script.texts(), QStringList());

    type("5");
    key(Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(date->date(), QDate(1980, 1, 15));
    QCOMPARE(date->text(), QString("15/Jan/1980"));
    QVERIFY(QApplication::focusWidget() != date);
}

// Click into the box, "1", then Exit the way named: with the exit question on, Yes closes the screen and
// No leaves the box as it was, "1" and the cursor after it, so that "5" and Tab give the 15th; with the
// question off the screen closes. The date is never read on the way, nothing else is told.
void tst_EveryDateBox::exitReadsNothing_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("question");   // "off", "Yes" or "No"
    for (const char* question : {"No", "Yes", "off"})
        for (const char* way : {"Exit clicked", "Alt+X", "Esc"})
            for (const auto& b : kBoxes)
                QTest::addRow("%s %s, %s, question %s", b.form, b.box, way, question)
                    << QString(b.form) << QString(b.picker) << QString(b.box) << QString(way)
                    << QString(question);
}

void tst_EveryDateBox::exitReadsNothing() {
    QFETCH(QString, form);
    QFETCH(QString, picker);
    QFETCH(QString, box);
    QFETCH(QString, way);
    QFETCH(QString, question);
    mdiVaviDizer* main = mdiVaviDizer::Get();
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    const QDate held(1980, 1, 20);
    shell::DateBox* date = nullptr;
    {
        Messages::Script quiet;   // opening tells nothing
        date = openHolding(form, picker, box, held);
    }
    QVERIFY(date && date->isEnabled());
    const QPointer<ChildScreen> screen = shell::ScreenOf(date);
    main->resize(std::max(main->width(), screen->subWindow()->width() + 40),
                 std::max(main->height(), screen->subWindow()->height() + 120));
    screen->subWindow()->move(0, 0);
    if (QApplication::focusWidget() == date)
        key(Qt::Key_Tab);
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, date->mapTo(main, date->rect().center()));
    QCOMPARE(QApplication::focusWidget(), date);
    type("1");
    QCOMPARE(date->text(), QString("1"));
    QSignalSpy read(date, &shell::DateBox::dateChanged);

    modVaviDizer::gblnConfirmExit = question != u"off";
    testing::RealBoxes boxes({question == u"No" ? QMessageBox::No : QMessageBox::Yes});
    auto* exit = screen->findChild<QPushButton*>(QStringLiteral("cmdExit"));
    QVERIFY(exit);
    const QString asked = "Do You Want To Exit " + screen->caption() + " ?";
    if (way == u"Exit clicked")
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, exit->mapTo(main, exit->rect().center()));
    else if (way == u"Alt+X")
        key(Qt::Key_X, Qt::AltModifier);
    else
        key(Qt::Key_Escape);
    if (question == u"No") {
        QTRY_COMPARE(boxes.texts, QStringList{asked});
        QTRY_COMPARE(QApplication::focusWidget(), date);
        QCOMPARE(read.size(), 0);
        QCOMPARE(date->text(), QString("1"));
        QCOMPARE(date->cursorPosition(), 1);
        QCOMPARE(date->selectedText(), QString());
        QCOMPARE(date->date(), held);
        type("5");
        key(Qt::Key_Tab);
        QCOMPARE(date->date(), QDate(1980, 1, 15));
        QCOMPARE(boxes.texts, QStringList{asked});
        modVaviDizer::gblnConfirmExit = false;
        return;
    }
    QTRY_VERIFY(!screen || !screen->isLoaded());
    QCOMPARE(read.size(), 0);
    QCOMPARE(boxes.texts, question == u"Yes" ? QStringList{asked} : QStringList());
    modVaviDizer::gblnConfirmExit = false;
}

VD_TEST_MAIN(tst_EveryDateBox)
#include "tst_everydatebox.moc"
