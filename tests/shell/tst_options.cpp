// The options screen (the confirm-exit option: one row, in force at once, Save under the "S" right) and
// the about box, which closes only on its "quit" command.

#include "shell/rules/OptionsRules.h"
#include "shell/screens/BackgroundArea.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Movie.h"
#include "shell/screens/frmAboutUs.h"
#include "shell/screens/frmOptions.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace modVaviDizer;
using shell::ChildScreen;

namespace {

// Collects the ExitPrompt text of every Options row in the order the select returns them. An empty
// list means the table has no row. A list of one value shows that a save left exactly one row.
QStringList storedOptions() {
    QStringList values;
    for (const data::Row& r : gcnnVaviDizer.select("SELECT ExitPrompt FROM Options"))
        values << r.toText(0);
    return values;
}

// Deletes every row first, so the table then holds only the given value. The value is bound to the
// placeholder rather than spliced into the SQL text.
void storeOption(const QString& value) {
    gcnnVaviDizer.execute("DELETE FROM Options");
    gcnnVaviDizer.execute("INSERT INTO Options VALUES (?)", {value});
}

}   // namespace

// Each test starts on a fresh TestDatabase, made in init. Cleanup tears down every screen before
// that database is dropped.
class tst_Options : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and before every data row, so rows written under one row
    // never reach the next.
    void init() { m_db = std::make_unique<testing::TestDatabase>(); }
    // The order matters. Loaded forms are unloaded first, then the current main window is deleted,
    // then queued deletions run. Only after all of that is the database released that those
    // objects may still reach.
    void cleanup() {
        for (ChildScreen* s : LoadedForms())
            s->unloadScreen();
        delete shell::mdiVaviDizer::Current();
        // Objects scheduled with deleteLater are destroyed here, while the database still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void storedOption_data();
    void storedOption();
    void saveLeavesOneRow_data();
    void saveLeavesOneRow();
    void screenShowsTheStoredOption_data();
    void screenShowsTheStoredOption();
    void saveTakesEffectAtOnce_data();
    void saveTakesEffectAtOnce();
    void cancelRestoresTheStoredOption();
    void saveNeedsTheSaveRight_data();
    void saveNeedsTheSaveRight();
    void aboutBoxClosesOnlyOnQuit_data();
    void aboutBoxClosesOnlyOnQuit();
    void aboutBoxHasNoKeysOrCloses();
    void aboutBoxRestoresTheBackground();

private:
    // ShowForm works by name. qobject_cast yields null if the form shown is not an frmOptions,
    // which screenShowsTheStoredOption checks before using it.
    shell::frmOptions* openOptions() {
        return qobject_cast<shell::frmOptions*>(ShowForm(QStringLiteral("frmOptions")));
    }
    std::unique_ptr<testing::TestDatabase> m_db;
};

void tst_Options::storedOption_data() {
    // The sentinel "-" tells the test to store nothing, so the "no row" case reads an empty table.
    QTest::addColumn<QString>("stored");   // "-": no row
    QTest::addColumn<bool>("on");
    QTest::newRow("no row") << "-" << false;
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("N") << "N" << false;
    // Only an exact upper-case "Y" is expected to turn the option on. Lower-case "y", "Yes" and a
    // missing row all read as off.
    QTest::newRow("lower-case y") << "y" << false;
    QTest::newRow("other") << "Yes" << false;
}

void tst_Options::storedOption() {
    QFETCH(QString, stored);
    QFETCH(bool, on);
    if (stored != "-")
        storeOption(stored);
    QCOMPARE(shell::StoredConfirmExit(gcnnVaviDizer), on);
}

void tst_Options::saveLeavesOneRow_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_Options::saveLeavesOneRow() {
    QFETCH(bool, on);
    // Two rows, neither in stored form, show that the save replaces every row rather than updating
    // the first. Either way one "Y" or "N" must remain.
    gcnnVaviDizer.execute("INSERT INTO Options VALUES ('y')");
    gcnnVaviDizer.execute("INSERT INTO Options VALUES ('N')");
    shell::SaveConfirmExitOption(gcnnVaviDizer, on);
    QCOMPARE(storedOptions(), QStringList{on ? "Y" : "N"});
    // The save must not leave a transaction open.
    QCOMPARE(gcnnVaviDizer.transactionDepth(), 0);
}

// Reuses the same stored values, so the screen's tick is checked against the same cases as
// StoredConfirmExit.
void tst_Options::screenShowsTheStoredOption_data() { storedOption_data(); }

void tst_Options::screenShowsTheStoredOption() {
    QFETCH(QString, stored);
    QFETCH(bool, on);
    if (stored != "-")
        storeOption(stored);
    shell::frmOptions* s = openOptions();
    QVERIFY(s);
    QCOMPARE(s->caption(), QString("Options"));
    QCOMPARE(s->helpNumber(), 44);
    QCOMPARE(s->findChild<QTabWidget*>()->tabText(0), QString("General"));
    auto* check = s->findChild<QCheckBox*>("chkPrompt");
    QCOMPARE(check->text(), QString("Display Message To Confirm Exit (In All Screens)"));
    QCOMPARE(check->isChecked(), on);
    // Save starts disabled because nothing has changed yet.
    QVERIFY(!s->findChild<QPushButton*>("cmdSave")->isEnabled());
}

void tst_Options::saveTakesEffectAtOnce_data() {
    QTest::addColumn<bool>("on");
    QTest::newRow("ticked: Exit asks at once") << true;
    QTest::newRow("cleared: Exit closes at once") << false;
}

void tst_Options::saveTakesEffectAtOnce() {
    QFETCH(bool, on);
    // Both the flag and the stored row start opposite to `on`. A single click on the box then
    // reaches `on`, so the check proves the save changed both.
    gblnConfirmExit = !on;
    storeOption(on ? "N" : "Y");
    shell::frmOptions* s = openOptions();
    auto* check = s->findChild<QCheckBox*>("chkPrompt");
    auto* save = s->findChild<QPushButton*>("cmdSave");
    QTest::mouseClick(check, Qt::LeftButton);
    QCOMPARE(check->isChecked(), on);
    QVERIFY(save->isEnabled());
    Messages::Script script;
    // The first answer dismisses "Settings Saved". The second answers No to the exit question, if
    // one is asked.
    script.answers({Messages::Answer::Ok, Messages::Answer::No});
    save->click();
    QCOMPARE(script.texts(), QStringList{"Settings Saved"});
    QCOMPARE(script.shown[0].icon, Messages::Icon::Information);
    QVERIFY(!save->isEnabled());
    QCOMPARE(storedOptions(), QStringList{on ? "Y" : "N"});
    // The flag changes at the save itself, not at the next start.
    QCOMPARE(gblnConfirmExit, on);
    // Exit, under the option now in force.
    QTest::keyClick(s, Qt::Key_Escape);
    if (on) {
        QCOMPARE(script.shown.size(), 2);
        QCOMPARE(script.shown[1].text, QString("Do You Want To Exit Options ?"));
        QCOMPARE(script.shown[1].buttons, Messages::Buttons::YesNo);
        // Because the question was answered No, the same form is still loaded.
        QCOMPARE(FindForm("frmOptions"), s);   // No keeps it open
    } else {
        QCOMPARE(script.shown.size(), 1);
        QVERIFY(!FindForm("frmOptions"));
    }
}

// With no Options row the box opens cleared. Ticking it and then pressing Cancel puts the box back
// to the stored state, disables Save again and writes no row.
void tst_Options::cancelRestoresTheStoredOption() {
    shell::frmOptions* s = openOptions();
    auto* check = s->findChild<QCheckBox*>("chkPrompt");
    auto* save = s->findChild<QPushButton*>("cmdSave");
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(check->isChecked());
    s->findChild<QPushButton*>("cmdCancel")->click();
    QVERIFY(!check->isChecked());
    QVERIFY(!save->isEnabled());
    QVERIFY(!gblnConfirmExit);
    QVERIFY(storedOptions().isEmpty());
}

void tst_Options::saveNeedsTheSaveRight_data() {
    QTest::addColumn<bool>("right");
    QTest::newRow("with the S right") << true;
    QTest::newRow("without it") << false;
}

void tst_Options::saveNeedsTheSaveRight() {
    QFETCH(bool, right);
    // User 1 gets the D row on frmOptions, so the screen opens. The S row is added only in the
    // "with the S right" case.
    m_db->addUser(1, "Asha");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (1, 'asha', 'x', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES ('frmOptions', 'D', 1)");
    if (right)
        gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES ('frmOptions', 'S', 1)");
    // Makes user 1 the current user, whose rows the save consults.
    gintUserCode = 1;
    shell::frmOptions* s = openOptions();
    QTest::mouseClick(s->findChild<QCheckBox*>("chkPrompt"), Qt::LeftButton);
    Messages::Script script;
    script.answer(Messages::Answer::Ok);
    s->findChild<QPushButton*>("cmdSave")->click();
    QCOMPARE(script.texts(),
             QStringList{right ? "Settings Saved" : "You Have No Privilege To Save Settings"});
    QCOMPARE(storedOptions(), right ? QStringList{"Y"} : QStringList{});
    QCOMPARE(gblnConfirmExit, right);
    // After a refusal Save stays enabled, so the unsaved tick is still offered. After a save it is
    // disabled.
    QCOMPARE(s->findChild<QPushButton*>("cmdSave")->isEnabled(), !right);
}

void tst_Options::aboutBoxClosesOnlyOnQuit_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("args");
    QTest::addColumn<bool>("closes");
    // The rows expect the box to close exactly when args is "quit", whatever the command. "Quit",
    // "enter", "true" and an empty value all leave it open.
    QTest::newRow("quit, quit") << "quit"
                                << "quit" << true;
    QTest::newRow("any command, quit") << "other"
                                       << "quit" << true;
    QTest::newRow("quit, enter") << "quit"
                                 << "enter" << false;
    QTest::newRow("quit, true") << "quit"
                                << "true" << false;
    QTest::newRow("quit, Quit") << "quit"
                                << "Quit" << false;
    QTest::newRow("quit, nothing") << "quit"
                                   << "" << false;
}

void tst_Options::aboutBoxClosesOnlyOnQuit() {
    QFETCH(QString, command);
    QFETCH(QString, args);
    QFETCH(bool, closes);
    auto* about = qobject_cast<shell::frmAboutUs*>(ShowForm("frmAboutUs"));
    QVERIFY(about);
    // The QPointer turns null once the form object is deleted, which FindForm alone cannot show.
    QPointer<shell::frmAboutUs> alive = about;
    emit about->swfAboutUs()->fsCommand(command, args);
    // Unloaded only after the command has returned.
    QCOMPARE(FindForm("frmAboutUs"), about);
    // The queued unload runs first. The deferred deletion of the form is then forced, so both
    // checks below see the final state.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(FindForm("frmAboutUs") == nullptr, closes);
    QCOMPARE(alive.isNull(), closes);
}

void tst_Options::aboutBoxHasNoKeysOrCloses() {
    // With confirm-exit on, an Escape handled as an exit would show a question. The empty script
    // below proves none appeared.
    gblnConfirmExit = true;
    Messages::Script script;
    auto* about = qobject_cast<shell::frmAboutUs*>(ShowForm("frmAboutUs"));
    QTest::keyClick(about, Qt::Key_Escape);
    QTest::keyClick(about, Qt::Key_F1);
    // close() returns false when the close is refused, and the form stays loaded.
    QVERIFY(!about->close());
    QCOMPARE(FindForm("frmAboutUs"), about);
    // F1 is expected to open no help screen for this form.
    QVERIFY(!FindForm("frmHelp"));
    QVERIFY(script.shown.isEmpty());
    // Its Close button sends the command that closes it.
    QTest::mouseClick(about->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!FindForm("frmAboutUs"));
}

void tst_Options::aboutBoxRestoresTheBackground() {
    // Gives the test database the school setup the main window reads when it is shown.
    m_db->setSchool(5, 7, 7);
    auto* w = shell::mdiVaviDizer::Get();
    w->show();
    // The background picture with no child screen shown, taken as the value to return to.
    const int alone = w->area()->pictureNumber();
    QCOMPARE(alone, BackgroundPictureNumber(false, IsSmallScreen()));
    w->menu("mnuAboutUs")->trigger();
    auto* about = qobject_cast<shell::frmAboutUs*>(FindForm("frmAboutUs"));
    QVERIFY(about);
    QVERIFY(about->subWindow()->windowFlags() & Qt::FramelessWindowHint);
    // While the about box is up the background uses the other picture, chosen with the same
    // screen-size flag.
    QCOMPARE(w->area()->pictureNumber(), BackgroundPictureNumber(true, IsSmallScreen()));
    QTest::mouseClick(about->findChild<QPushButton*>("cmdClose"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!FindForm("frmAboutUs"));
    QCOMPARE(w->area()->pictureNumber(), alone);
}

VD_TEST_MAIN(tst_Options)
#include "tst_options.moc"
