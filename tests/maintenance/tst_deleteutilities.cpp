// The four delete utilities: what refuses each, exactly which rows each removes, a failing statement
// leaving everything in place; and the password prompt as the main window's menus open it.
#include "app/UtilityPasswordCommand.h"
#include "data/DatabaseFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/rules/DeleteUtilities.h"
#include "maintenance/screens/frmGetPassword.h"
#include "shell/screens/Dialogs.h"
#include "shell/screens/mdiVaviDizer.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <sstream>

using namespace maintenance;
using namespace maintenancefixture;
using modVaviDizer::gcnnVaviDizer;
using shell::mdiVaviDizer;

Q_DECLARE_METATYPE(maintenance::DeleteUtility)

namespace {

const QString kManualTail = "If You Want To Delete Manual Entries \r"
                            "First You Have To Delete Auto Generated Phase2 Entries Then\r"
                            "Delete Auto Generated Phase1 Entries\r"
                            "Finally Delete Manual Entries";

QStringList markers() {
    QStringList m;
    for (const data::Row& r : gcnnVaviDizer.select("SELECT Manual FROM VaviDizer ORDER BY rowid"))
        m << r.toText(0);
    return m;
}

// Answers the prompt that the menu item opens: each text typed and OK pressed, then Esc when asked.
// What it saw is checked after the prompt has gone, so a failing check cannot leave it open.
struct PromptSeen {
    int value = -1;
    QString title;
    bool boxHadFocus = false;
    QString leftInBox;
};
void answerPrompt(const QStringList& typed, bool cancel, PromptSeen* seen) {
    QTimer::singleShot(0, [=] {
        auto* prompt = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        seen->title = prompt->windowTitle();
        seen->value = frmGetPassword::intDeleteValue;
        auto* box = prompt->findChild<QLineEdit*>("txtPassword");
        seen->boxHadFocus = prompt->focusWidget() == box;
        for (const QString& t : typed) {
            box->setText(t);
            prompt->findChild<QPushButton*>("cmdOK")->click();
            if (prompt->isVisible())
                seen->leftInBox = box->text();
        }
        if (cancel)
            QTest::keyClick(prompt, Qt::Key_Escape);
        if (prompt->isVisible())
            prompt->reject();
    });
}

}   // namespace

class tst_DeleteUtilities : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<testing::TestDatabase>(); }
    void cleanup() {
        delete mdiVaviDizer::Current();
        m_db.reset();
    }

    void refusals_data();
    void refusals();
    void eachRemovesExactlyItsRows_data();
    void eachRemovesExactlyItsRows();
    void refusedInsideItsTransaction();
    void failingStatementDeletesNothing();
    void promptFromTheMenus();
    void promptRunsTheUtility_data();
    void promptRunsTheUtility();
    void promptShowsItsWholeTitle();
    void lastMessageGivesTheKeyboardBack_data();
    void lastMessageGivesTheKeyboardBack();
    void setUtilityPasswordCommand_data();
    void setUtilityPasswordCommand();

private:
    mdiVaviDizer* window() {
        mdiVaviDizer* w = mdiVaviDizer::Get();
        for (QAction* a : w->findChildren<QAction*>())
            a->setEnabled(true);
        return w;
    }
    std::unique_ptr<testing::TestDatabase> m_db;
};

void tst_DeleteUtilities::refusals_data() {
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<DeleteUtility>("utility");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("withCancel");
    const QString wa = "If You Want To Delete Work Allotmet Entries\r"
                       "First You Have To Delete Auto Generated Phase2 Entries Then\r"
                       "Delete Auto Generated Phase1 Entries And\r"
                       "Delete Manual Entries\r"
                       "Finally Delete Work Allotment Entries";
    const QString p1 = "Auto Generated Phase2 Entries Exist\r"
                       "If You Want To Delete Auto Generated Phase1 Entries\r"
                       "First You Have To Delete Auto Generated Phase2 Entries\r"
                       "Then Delete Auto Generated Phase1 Entries";
    using U = DeleteUtility;
    QTest::newRow("allotment, nothing placed") << QStringList{} << U::WorkAllotment << "" << false;
    QTest::newRow("allotment, manual only") << QStringList{"M"} << U::WorkAllotment << wa << false;
    QTest::newRow("allotment, phase II only") << QStringList{"2"} << U::WorkAllotment << wa << false;
    QTest::newRow("manual, manual only") << QStringList{"M"} << U::Manual << "" << false;
    QTest::newRow("manual, phase I and II")
        << QStringList{"M", "1", "2"} << U::Manual
        << "Auto Generation Phase1 Entries Exist\rAuto Generated Phase2 Entries Exist\r" + kManualTail
        << true;
    QTest::newRow("manual, phase II only")
        << QStringList{"2"} << U::Manual << "Auto Generated Phase2 Entries Exist\r" + kManualTail << true;
    QTest::newRow("manual, phase I only")
        << QStringList{"1"} << U::Manual << "Auto Generation Phase1 Entries Exist\r" + kManualTail << true;
    QTest::newRow("phase I, manual and phase I") << QStringList{"M", "1"} << U::PhaseOne << "" << false;
    QTest::newRow("phase I, phase II there") << QStringList{"1", "2"} << U::PhaseOne << p1 << true;
    QTest::newRow("phase II, everything there") << QStringList{"M", "1", "2"} << U::PhaseTwo << "" << false;
}

void tst_DeleteUtilities::refusals() {
    QFETCH(QStringList, placed);
    QFETCH(DeleteUtility, utility);
    QFETCH(QString, refusal);
    QFETCH(bool, withCancel);
    buildSchool(gcnnVaviDizer, placed);
    const DeleteRefusal r = DeleteRefusalOf(gcnnVaviDizer, utility);
    QCOMPARE(r.text, refusal);
    QCOMPARE(r.withCancel, withCancel);
}

void tst_DeleteUtilities::eachRemovesExactlyItsRows_data() {
    QTest::addColumn<DeleteUtility>("utility");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("phase II") << DeleteUtility::PhaseTwo << QStringList{"M", "1", "2", "2"}
                              << QStringList{"M", "1"};
    QTest::newRow("phase II, none there")
        << DeleteUtility::PhaseTwo << QStringList{"M", "1"} << QStringList{"M", "1"};
    QTest::newRow("phase I") << DeleteUtility::PhaseOne << QStringList{"1", "M", "1"} << QStringList{"M"};
    QTest::newRow("manual") << DeleteUtility::Manual << QStringList{"M", "M"} << QStringList{};
    QTest::newRow("allotment") << DeleteUtility::WorkAllotment << QStringList{} << QStringList{};
}

void tst_DeleteUtilities::eachRemovesExactlyItsRows() {
    QFETCH(DeleteUtility, utility);
    QFETCH(QStringList, placed);
    QFETCH(QStringList, left);
    data::Database& db = gcnnVaviDizer;
    buildSchool(db, placed);
    const QStringList teachers = tableRows(db, "TeacherMaster");
    QStringList untouched{"SubstituteAllotment", "SubjectMaster", "ClassDivisionDetails",
                          "SchoolSetup",         "AGP1Master",    "ControlFileMaster"};
    if (utility != DeleteUtility::WorkAllotment)
        untouched << "WorkAllotmentEntry"
                  << "TeacherMaster";
    QHash<QString, QStringList> before;
    for (const QString& t : untouched)
        before[t] = tableRows(db, t);

    QVERIFY(!ApplyDeleteUtility(db, utility).refused());

    QCOMPARE(markers(), left);
    for (const QString& t : untouched)
        QCOMPARE(tableRows(db, t), before[t]);
    if (utility == DeleteUtility::WorkAllotment) {
        QCOMPARE(db.scalar("SELECT count(*) FROM WorkAllotmentEntry").toInt(), 0);
        // Every teacher loses the class-teacher entry and keeps everything else.
        QCOMPARE(db.scalar("SELECT count(*) FROM TeacherMaster "
                           "WHERE ClassCode<>0 OR DivisionCode<>0 OR SubjectCode<>0 OR PeriodCode<>0")
                     .toInt(),
                 0);
        QCOMPARE(db.select("SELECT TeacherName, NoOfPeriods FROM TeacherMaster").size(),
                 size_t(teachers.size()));
        QCOMPARE(db.scalar("SELECT count(*) FROM TeacherMaster WHERE TeacherName='Teacher 0001' AND "
                           "NoOfPeriods=35")
                     .toInt(),
                 1);
    }
}

// Periods placed by another workstation while the question was open refuse the run itself.
void tst_DeleteUtilities::refusedInsideItsTransaction() {
    data::Database& db = gcnnVaviDizer;
    buildSchool(db, {"M"});
    QVERIFY(!DeleteRefusalOf(db, DeleteUtility::Manual).refused());
    data::Database other;
    other.open(m_db->path(), testing::kTestKey);
    other.execute("INSERT INTO VaviDizer VALUES (1, 1, 2, 1, 1, 1, '1', '', '', '')");
    const DeleteRefusal r = ApplyDeleteUtility(db, DeleteUtility::Manual);
    QVERIFY(r.refused());
    QCOMPARE(markers(), (QStringList{"M", "1"}));
}

void tst_DeleteUtilities::failingStatementDeletesNothing() {
    data::Database& db = gcnnVaviDizer;
    buildSchool(db, {});
    const QStringList allotments = tableRows(db, "WorkAllotmentEntry");
    const QStringList teachers = tableRows(db, "TeacherMaster");
    db.execScript("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON TeacherMaster "
                  "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    QVERIFY_THROWS_EXCEPTION(data::DbError, ApplyDeleteUtility(db, DeleteUtility::WorkAllotment));
    QCOMPARE(tableRows(db, "WorkAllotmentEntry"), allotments);
    QCOMPARE(tableRows(db, "TeacherMaster"), teachers);
    QVERIFY(!db.inTransaction());
}

// Each menu item opens the prompt with its value; a wrong password (other letter case) keeps it open
// with the text, the right one with spaces round it runs the utility once; Esc runs nothing.
void tst_DeleteUtilities::promptFromTheMenus() {
    m_db->setSchool(5, 7, 7);
    mdiVaviDizer* w = window();
    QList<int> ran;
    frmGetPassword::SetUtilityHook([&](int v) { ran << v; });
    const shell::ScopedOverride unhook([] { frmGetPassword::SetUtilityHook({}); });
    Messages::Script script;
    script.ok();   // the wrong case below
    PromptSeen seen;
    answerPrompt({"Mirkolan", " mirkolan "}, false, &seen);
    w->menu("mnuDeleteAutoGenerationPhase1Entries")->trigger();
    QCOMPARE(seen.value, 3);
    QCOMPARE(seen.title, QString("Enter Password"));
    QVERIFY(seen.boxHadFocus);
    QCOMPARE(script.texts(), QStringList{"Enter Correct Password"});
    QCOMPARE(seen.leftInBox, QString("Mirkolan"));
    QCOMPARE(ran, QList<int>{3});
    QCOMPARE(frmGetPassword::intDeleteValue, 0);

    const QList<QPair<QString, int>> items{{"mnuDeleteWorkAllotmentEntries", 1},
                                           {"mnuDeleteManualVaviDizerEntries", 2},
                                           {"mnuDeleteAutoGenerationPhase2Entries", 4}};
    for (const auto& [item, value] : items) {
        PromptSeen cancelled;
        answerPrompt({}, true, &cancelled);
        w->menu(item)->trigger();
        QCOMPARE(cancelled.value, value);
    }
    QCOMPARE(ran, QList<int>{3});   // Cancel runs nothing
}

void tst_DeleteUtilities::promptRunsTheUtility_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QList<Messages::Answer>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("left");
    using A = Messages::Answer;
    QTest::newRow("phase II, yes") << "mnuDeleteAutoGenerationPhase2Entries" << QStringList{"1", "2"}
                                   << QList<A>{A::Yes, A::Ok}
                                   << QStringList{"Do You Want To Delete Auto Generated Phase2 Entries ?",
                                                  "Auto Generated Phase2 Entries Deleted"}
                                   << QStringList{"1"};
    QTest::newRow("phase II, no") << "mnuDeleteAutoGenerationPhase2Entries" << QStringList{"1", "2"}
                                  << QList<A>{A::No}
                                  << QStringList{"Do You Want To Delete Auto Generated Phase2 Entries ?"}
                                  << QStringList{"1", "2"};
    QTest::newRow("manual refused, cancel")
        << "mnuDeleteManualVaviDizerEntries" << QStringList{"M", "2"} << QList<A>{A::Cancel}
        << QStringList{"Auto Generated Phase2 Entries Exist\r" + kManualTail} << QStringList{"M", "2"};
    QTest::newRow("allotment, yes") << "mnuDeleteWorkAllotmentEntries" << QStringList{}
                                    << QList<A>{A::Yes, A::Ok}
                                    << QStringList{"Do You Want To Delete WorkAllotment Entries ?",
                                                   "Work Allotment Entries Deleted"}
                                    << QStringList{};
}

// Through the prompt with the real utilities. The strict message seam fails the test on any box shown
// while a transaction is open: the success text comes after the commit.
void tst_DeleteUtilities::promptRunsTheUtility() {
    QFETCH(QString, item);
    QFETCH(QStringList, placed);
    QFETCH(QList<Messages::Answer>, answers);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, left);
    buildSchool(gcnnVaviDizer, placed);
    modVaviDizer::LoadSchoolTimings();
    const int allotments = gcnnVaviDizer.scalar("SELECT count(*) FROM WorkAllotmentEntry").toInt();
    mdiVaviDizer* w = window();
    Messages::Script script;
    for (Messages::Answer a : answers)
        script.answer(a);
    PromptSeen seen;
    answerPrompt({"mirkolan"}, false, &seen);
    w->menu(item)->trigger();
    QCOMPARE(script.texts(), texts);
    for (const Messages::Shown& s : script.shown)
        QCOMPARE(s.icon, Messages::Icon::Information);
    QCOMPARE(markers(), left);
    const bool allotmentGone = item == "mnuDeleteWorkAllotmentEntries";
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM WorkAllotmentEntry").toInt(),
             allotmentGone ? 0 : allotments);
    QVERIFY(!QApplication::activeModalWidget());
}

// The prompt is as wide as its title bar needs for "Enter Password" beside the bar's own buttons.
void tst_DeleteUtilities::promptShowsItsWholeTitle() {
    frmGetPassword prompt;
    prompt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QCOMPARE(prompt.windowTitle(), QString("Enter Password"));
    QVERIFY(shell::TitleFittingWidth(&prompt) >
            QFontMetrics(prompt.font()).horizontalAdvance("Enter Password"));
    QVERIFY(prompt.width() >= shell::TitleFittingWidth(&prompt));
    prompt.reject();
}

void tst_DeleteUtilities::lastMessageGivesTheKeyboardBack_data() {
    QTest::addColumn<bool>("deactivatedFirst");
    QTest::newRow("the box active while it closes") << false;
    // An X11 session takes the activation away from the box before it is hidden.
    QTest::newRow("no window active while the box closes") << true;
}

// The utility's last message closes, and the prompt with it: the keyboard goes back to the main window,
// so that its menu keys work at once.
void tst_DeleteUtilities::lastMessageGivesTheKeyboardBack() {
    QFETCH(bool, deactivatedFirst);
    mdiVaviDizer* w = window();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    frmGetPassword::SetUtilityHook([](int) { Messages::information("Work Allotment Entries Deleted"); });
    const shell::ScopedOverride unhook([] { frmGetPassword::SetUtilityHook({}); });
    testing::RealBox box;
    testing::AnswerNextMessageBox(QMessageBox::Ok, &box, deactivatedFirst);
    PromptSeen seen;
    answerPrompt({"mirkolan"}, false, &seen);
    w->menu("mnuDeleteWorkAllotmentEntries")->trigger();
    QVERIFY(box.seen);
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w));
}

void tst_DeleteUtilities::setUtilityPasswordCommand_data() {
    QTest::addColumn<QStringList>("typed");   // a null entry: the input ended
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("accepted");   // what the prompt accepts afterwards
    QTest::addColumn<QString>("refused");
    QTest::newRow("twice the same, spaces round it")
        << QStringList{" Secret 7 ", "Secret 7"} << 0 << " Secret 7"
        << "secret 7";
    QTest::newRow("the old one no longer") << QStringList{"Pass;'word", "Pass;'word"} << 0 << "Pass;'word"
                                           << "mirkolan";
    QTest::newRow("entries differ") << QStringList{"Secret", "Secret8"} << 1 << "mirkolan"
                                    << "Secret";
    QTest::newRow("empty") << QStringList{"   ", "   "} << 1 << "mirkolan"
                           << "";
    QTest::newRow("input ended") << QStringList{QString()} << 1 << "mirkolan"
                                 << "";
}

void tst_DeleteUtilities::setUtilityPasswordCommand() {
    QFETCH(QStringList, typed);
    QFETCH(int, exitCode);
    QFETCH(QString, accepted);
    QFETCH(QString, refused);
    const QString ini = data::settingsPath(m_db->folder());
    const QString keyBefore = data::loadSettings(m_db->folder()).databaseKey;
    QStringList prompts;
    int next = 0;
    std::ostringstream out;
    const int code = app::SetUtilityPassword(
        m_db->folder(),
        [&](const QString& prompt) {
            prompts << prompt;
            return next < typed.size() ? typed[next++] : QString();
        },
        out);
    QCOMPARE(code, exitCode);
    QVERIFY(!out.str().empty());
    QVERIFY(frmGetPassword::IsUtilityPassword(accepted));
    QVERIFY(!frmGetPassword::IsUtilityPassword(refused));
    QCOMPARE(data::loadSettings(m_db->folder()).databaseKey, keyBefore);
    if (exitCode == 0) {
        QCOMPARE(prompts.size(), 2);
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(ini) & others, QFileDevice::Permissions());
    }
}

VD_TEST_MAIN(tst_DeleteUtilities)
#include "tst_deleteutilities.moc"
