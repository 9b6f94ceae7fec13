// The phase II screen driven as a user drives it: the chain of checks before a run and the state of
// Process and Fix after each end of it, a run that leaves periods pending with its view (and Total
// Achieved shown again once the view has closed), the phase I
// work list brought up to date at Process, the pending view read afresh at every opening, Fix with its
// question and its end, and a run the database fails.

#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/PhaseTwoRun.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

const QString kForm = QStringLiteral("frmAutoGenerationPhaseII");
const QString kCompleted = QStringLiteral("Auto Generation Phase II Completed");
const QString kNothing = QStringLiteral("No Periods Exists For AutoGeneration Phase II");
const QString kPhaseOneRefusal = QStringLiteral(
    "Without Completing 100% In AutoGeneration Phase I, You Cannot Proceed With AutoGeneration "
    "Phase II");
const QString kPendingLeft =
    QStringLiteral("Few Periods Are Not Filled. It Can Be Done Manually In 'Manual Periods Entry' Or \r"
                   "Delete Auto Generation Phase II Records In Utility And Do The Process Again Or\r"
                   "Without Deleting Do The Process Using 'Fix Balance Periods'");

// Five days of four periods, two in the morning; teachers 1..3 of 10 periods a week (two free a day: each
// keeps a free period in each half of the day), subjects 1..3, classes 1 and 2 of one division.
void school(testing::TestDatabase& t) {
    data::Transaction tx(gcnnVaviDizer);
    t.setSchool(5, 4, 4, 2);
    for (int k = 1; k <= 3; ++k) {
        t.addTeacher(k, QString("Teacher %1").arg(k), QString("T%1").arg(k), 10);
        t.addSubject(k, QString("Subject %1").arg(k), QString("S%1").arg(k));
    }
    t.addClass(1, "Class 1", 1, 1);
    t.addClass(2, "Class 2", 1, 2);
    tx.commit();
    modVaviDizer::LoadSchoolTimings();
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
}

void placed(int classCode, int day, int period, int subject, int teacher, const QString& marker = "M") {
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode, Manual, Spare, CC, CT) VALUES (?, 1, ?, ?, ?, ?, ?, '', '', '')",
                          {classCode, day, period, subject, teacher, marker});
}

int rowsMarked(const QString& marker) {
    return gcnnVaviDizer.scalar("SELECT COUNT(*) FROM VaviDizer WHERE Manual = ?", {marker}).toInt();
}

void settle() {
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
}

struct Screen {
    testing::ScreenDriver w{kForm};
    QPushButton* button(const char* name) const { return w.child<QPushButton>(QLatin1String(name)); }
    bool enabled(const char* name) const { return button(name)->isEnabled(); }
    QString label(const char* name) const { return w.child<QLabel>(QLatin1String(name))->text(); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
};

// The control that gets the screen's keyboard (now, or when the user comes back to it).
QString keyboardOn(const testing::ScreenDriver& w) {
    const QWidget* f = w.screen()->focusWidget();
    return f ? f->objectName() : QString("(none)");
}

QString pendingTotal() {
    shell::ChildScreen* view = modVaviDizer::FindForm("frmPendingPeriods");
    return view ? view->findChild<QLabel*>("lblTotal")->text() : QString("(closed)");
}

void closeViews() {
    for (const char* name : {"frmPendingPeriods", "frmBlankPeriods"})
        if (shell::ChildScreen* s = modVaviDizer::FindForm(name))
            s->unloadScreen();
}

}   // namespace

class tst_PhaseTwoScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { closeViews(); }
    void processChain_data();
    void processChain();
    void reopenedAfterARun();
    void phaseOneListBroughtUpToDate();
    void pendingViewReadAtEveryOpening();
    void fixChain();
    void failedRunRestoresTheScreen();
    void keyboardBackAfterThePendingView();
    void totalAchievedBackFromBalancePeriods();
};

void tst_PhaseTwoScreen::processChain_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("shown");   // the first line of each box
    QTest::addColumn<int>("phaseTwoRows");
    QTest::addColumn<bool>("process");   // enabled afterwards
    QTest::addColumn<bool>("fix");
    QTest::addColumn<QString>("view");    // the view left open: its list's total, or "(closed)"
    QTest::addColumn<QString>("focus");   // the control that has the screen's keyboard afterwards
    const QString confirm = "Do You Want To Start AutoGeneration Phase-II ?";
    QTest::newRow("No to the question")
        << "plain" << QList<Answer>{Answer::No} << QStringList{confirm} << 0 << true << false << "(closed)"
        << "cmdProcess";
    QTest::newRow("phase I pending, its view on Yes")
        << "grouped" << QList<Answer>{Answer::Yes, Answer::Ok, Answer::Yes}
        << QStringList{confirm, kPhaseOneRefusal,
                       "Do You Want To View AutoGeneration Phase I Balance Periods ?"}
        << 0 << true << false << "4"
        << "cmdProcess";
    QTest::newRow("phase I pending, No") << "grouped" << QList<Answer>{Answer::Yes, Answer::Ok, Answer::No}
                                         << QStringList{confirm, kPhaseOneRefusal,
                                                        "Do You Want To View AutoGeneration Phase I Balance "
                                                        "Periods ?"}
                                         << 0 << true << false << "(closed)"
                                         << "cmdProcess";
    QTest::newRow("short classes, No")
        << "short" << QList<Answer>{Answer::Yes, Answer::No}
        << QStringList{confirm, "Working Periods In Few Classes Are Not Properly Filled"} << 0 << true
        << false << "(closed)"
        << "cmdProcess";
    QTest::newRow("a class over the week stops")
        << "over" << QList<Answer>{Answer::Yes, Answer::No}
        << QStringList{confirm, "'Periods Alloted' Is Greater Than 'Periods Per Week' For Some Classes."} << 0
        << true << false << "(closed)"
        << "cmdProcess";
    QTest::newRow("nothing to place")
        << "placed" << QList<Answer>{Answer::Yes, Answer::Yes, Answer::Ok}
        << QStringList{confirm, "Working Periods In Few Classes Are Not Properly Filled", kNothing} << 0
        << false << false << "(closed)"
        << "cmdExit";
    QTest::newRow("over-placed beside pending is placed")
        << "offset" << QList<Answer>{Answer::Yes, Answer::Yes, Answer::Ok}
        << QStringList{confirm, "Working Periods In Few Classes Are Not Properly Filled", kCompleted} << 3
        << false << true << "(closed)"
        << "cmdFixBalancePeriods";
    QTest::newRow("everything placed")
        << "room" << QList<Answer>{Answer::Yes, Answer::Yes, Answer::Ok}
        << QStringList{confirm, "Working Periods In Few Classes Are Not Properly Filled", kCompleted} << 8
        << false << true << "(closed)"
        << "cmdFixBalancePeriods";
    QTest::newRow("periods left pending")
        << "blocked" << QList<Answer>{Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok}
        << QStringList{confirm, "Working Periods In Few Classes Are Not Properly Filled", kCompleted,
                       kPendingLeft.section('\r', 0, 0)}
        << 0 << true << true << "2"
        << "cmdFixBalancePeriods";
}

void tst_PhaseTwoScreen::processChain() {
    QFETCH(QString, setup);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, shown);
    QFETCH(int, phaseTwoRows);
    QFETCH(bool, process);
    QFETCH(bool, fix);
    QFETCH(QString, view);
    QFETCH(QString, focus);
    testing::TestDatabase t;
    school(t);
    if (setup == "plain" || setup == "short") {
        t.addAllotment(1, 1, 1, 1, 3);
    } else if (setup == "grouped") {
        // A combined subject group phase I never placed.
        t.addAllotment(1, 1, 1, 1, 2);
        t.addAllotment(2, 2, 1, 1, 2);
        gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CP = 'CP', CPGroupNo = 1");
    } else if (setup == "over") {
        t.addAllotment(1, 1, 1, 1, 21);
    } else if (setup == "placed") {
        t.addAllotment(1, 1, 1, 1, 2);
        placed(1, 1, 1, 1, 1);
        placed(1, 2, 1, 1, 1);
    } else if (setup == "offset") {
        t.addAllotment(1, 1, 1, 1, 3);
        t.addAllotment(2, 1, 1, 2, 2);
        for (int p = 1; p <= 4; ++p)
            placed(1, 1, p, 2, 2);
        placed(1, 2, 1, 2, 2);
    } else if (setup == "room") {
        t.addAllotment(1, 1, 1, 1, 5);
        t.addAllotment(2, 2, 1, 2, 3);
    } else if (setup == "blocked") {
        // Class 1 has one slot left, day 5 period 4, where teacher 1 teaches class 2.
        t.addAllotment(1, 1, 1, 1, 2);
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 4; ++p)
                if (d < 5 || p < 3)
                    placed(1, d, p, 2, 2);
        placed(2, 5, 4, 1, 1);
        gcnnVaviDizer.execute("UPDATE TeacherMaster SET NoOfPeriods = 30 WHERE TeacherCode = 2");
    }
    Screen s;
    QVERIFY(s.w.screen());
    settle();
    QVERIFY(s.enabled("cmdProcess"));
    QVERIFY(!s.enabled("cmdFixBalancePeriods"));
    {
        Messages::Script script;
        for (Answer a : answers)
            script.answer(a);
        s.click("cmdProcess");
        QStringList firstLines;
        for (const QString& text : script.texts())
            firstLines << text.section('\r', 0, 0);
        QCOMPARE(firstLines, shown);
        QCOMPARE(script.pending(), 0);
    }
    QCOMPARE(rowsMarked("2"), phaseTwoRows);
    QCOMPARE(s.enabled("cmdProcess"), process);
    QCOMPARE(s.enabled("cmdFixBalancePeriods"), fix);
    QCOMPARE(pendingTotal(), view);
    QCOMPARE(keyboardOn(s.w), focus);
    // The bar and both labels end empty whatever the run met.
    QCOMPARE(s.w.child<QProgressBar>("prgDisplay")->value(), 0);
    QCOMPARE(s.label("lblProgress"), QString());
    QCOMPARE(s.label("lblAchieved"), QString());
}

void tst_PhaseTwoScreen::reopenedAfterARun() {
    testing::TestDatabase t;
    school(t);
    t.addAllotment(1, 1, 1, 1, 20);
    t.addAllotment(2, 2, 1, 2, 20);
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET NoOfPeriods = 20");
    {
        Screen s;
        Messages::Script script;
        script.answers({Answer::Yes, Answer::Ok});
        s.click("cmdProcess");
        QCOMPARE(script.texts().last(), kCompleted);
        QCOMPARE(rowsMarked("2"), 40);
        QVERIFY(!s.enabled("cmdProcess"));
    }
    Screen again;
    settle();
    QVERIFY(!again.enabled("cmdProcess"));
    QVERIFY(again.enabled("cmdFixBalancePeriods"));
    // Total Achieved: 40 of 40 allotted periods.
    again.click("cmdTotalAchieved");
    QCOMPARE(again.label("lblAchieved"), QString("100"));
}

// Phase I placed a combined group; its periods are deleted (as the delete utility does) while the phase II
// screen is open. Process must see the group pending again and refuse, not place its rows apart.
void tst_PhaseTwoScreen::phaseOneListBroughtUpToDate() {
    testing::TestDatabase t;
    school(t);
    t.addAllotment(1, 1, 1, 1, 2);
    t.addAllotment(2, 2, 1, 1, 2);
    gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CP = 'CP', CPGroupNo = 1");
    for (int d = 1; d <= 2; ++d) {
        placed(1, d, 1, 1, 1, "1");
        placed(2, d, 1, 1, 2, "1");
    }
    t.addAllotment(3, 1, 1, 3, 2);
    Screen s;
    settle();
    gcnnVaviDizer.execute("DELETE FROM VaviDizer WHERE Manual = '1'");
    Messages::Script script;
    script.answers({Answer::Yes, Answer::Ok, Answer::No});
    s.click("cmdProcess");
    QCOMPARE(script.texts().value(1), kPhaseOneRefusal);
    QCOMPARE(rowsMarked("2"), 0);
}

void tst_PhaseTwoScreen::pendingViewReadAtEveryOpening() {
    testing::TestDatabase t;
    school(t);
    t.addAllotment(1, 1, 1, 1, 2);
    t.addAllotment(2, 2, 1, 2, 3);
    Screen s;
    settle();
    {
        Messages::Script script;
        s.click("cmdBalancePeriods");
        QCOMPARE(script.texts(), QStringList());
    }
    QCOMPARE(pendingTotal(), QString("5"));
    placed(1, 1, 1, 1, 1);
    s.w.screen()->activateWindow();
    s.click("cmdBalancePeriods");
    QCOMPARE(pendingTotal(), QString("4"));
    // A run that places everything leaves no view listing what it placed.
    Messages::Script script;
    script.answers({Answer::Yes, Answer::Yes, Answer::Ok});
    s.click("cmdProcess");
    QCOMPARE(script.texts().last(), kCompleted);
    QCOMPARE(pendingTotal(), QString("(closed)"));
}

void tst_PhaseTwoScreen::fixChain() {
    testing::TestDatabase t;
    school(t);
    t.addAllotment(1, 1, 1, 1, 4);
    // Teacher 3 (15 of 20 periods: one free a day to keep) teaches class 2 in periods 1 to 3 every day, so
    // no draw may give him a period; only the fill does.
    t.addAllotment(3, 1, 1, 3, 1);
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET NoOfPeriods = 15 WHERE TeacherCode = 3");
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 3; ++p)
            placed(2, d, p, 2, 3);
    const QString question = "These Periods Can Be Fixed In 'Manual VaviDizer Entry' Easily And Quickly";
    Screen screen;
    Screen* s = &screen;
    settle();
    {
        Messages::Script script;
        script.answers({Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok});
        s->click("cmdProcess");
        QCOMPARE(script.texts().value(2), kCompleted);
    }
    QCOMPARE(rowsMarked("2"), 4);
    QVERIFY(s->enabled("cmdFixBalancePeriods"));
    closeViews();
    {
        Messages::Script script;
        script.answers({Answer::Yes, Answer::No});
        s->click("cmdFixBalancePeriods");
        QCOMPARE(script.texts().value(1).section('\r', 0, 0), question);
        QCOMPARE(rowsMarked("2"), 4);
    }
    {
        Messages::Script script;
        script.answers({Answer::Yes, Answer::Yes, Answer::Ok});
        s->click("cmdFixBalancePeriods");
        QCOMPARE(script.texts().value(2), QString("Fixing Of Balance Period Process Done"));
        QCOMPARE(script.pending(), 0);
    }
    QCOMPARE(rowsMarked("2"), 5);
    QCOMPARE(
        gcnnVaviDizer
            .scalar(
                "SELECT DayCode || '.' || PeriodCode FROM VaviDizer WHERE TeacherCode = 3 AND Manual = '2'")
            .toString(),
        gcnnVaviDizer
            .scalar("SELECT MIN(d.DayCode * 10 + p.PeriodCode) FROM DayMaster d, PeriodDuration p "
                    "WHERE d.DayCode BETWEEN 1 AND 5 AND p.PeriodCode BETWEEN 1 AND 4 AND NOT EXISTS "
                    "(SELECT 1 FROM VaviDizer v WHERE ((v.ClassCode = 1 AND v.TeacherCode <> 3) OR "
                    "(v.ClassCode = 2 AND v.TeacherCode = 3)) AND v.DayCode = d.DayCode AND "
                    "v.PeriodCode = p.PeriodCode)")
            .toString()
            .insert(1, '.'));
    {
        Messages::Script script;
        script.answers({Answer::Yes, Answer::Ok});
        s->click("cmdFixBalancePeriods");
        QCOMPARE(script.texts().value(1), QString("No Period Exists For Fixing"));
    }
    QVERIFY(!s->enabled("cmdFixBalancePeriods"));
    QCOMPARE(keyboardOn(s->w), QString("cmdExit"));
}

void tst_PhaseTwoScreen::failedRunRestoresTheScreen() {
    testing::TestDatabase t;
    school(t);
    t.addAllotment(1, 1, 1, 1, 3);
    Screen s;
    settle();
    gcnnVaviDizer.execute("CREATE TEMP TRIGGER failing BEFORE INSERT ON VaviDizer WHEN NEW.Manual = '2' "
                          "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    Messages::Script script;
    script.answers({Answer::Yes, Answer::Yes, Answer::Ok});
    s.click("cmdProcess");
    QCOMPARE(script.shown.last().icon, Messages::Icon::Critical);
    QVERIFY(script.texts().last().contains("disk I/O error"));
    QVERIFY(!script.texts().contains(kCompleted));
    QCOMPARE(rowsMarked("2"), 0);
    QVERIFY(s.enabled("cmdProcess"));
    QVERIFY(s.enabled("cmdExit"));
    QCOMPARE(s.w.child<QProgressBar>("prgDisplay")->value(), 0);
    QCOMPARE(s.label("lblProgress"), QString());
}

// Esc closes the pending view a run opened (after it placed some periods, so Process is off), and the
// screen's keys work again at once, without a click.
void tst_PhaseTwoScreen::keyboardBackAfterThePendingView() {
    testing::TestDatabase t;
    school(t);
    // Class 1 has one slot left where teacher 1 is free (day 4 period 4) and one where he teaches class 2
    // (day 5 period 4): one of his two periods is placed, the other stays pending.
    t.addAllotment(1, 1, 1, 1, 2);
    for (int d = 1; d <= 5; ++d)
        for (int p = 1; p <= 4; ++p)
            if ((d < 5 || p < 4) && !(d == 4 && p == 4))
                placed(1, d, p, 2, 2);
    placed(2, 5, 4, 1, 1);
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET NoOfPeriods = 30 WHERE TeacherCode = 2");
    auto* main = shell::mdiVaviDizer::Get();
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    {
        Screen s;
        QVERIFY(s.w.screen());
        settle();
        Messages::Script script;
        script.answers({Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok});
        s.w.key(Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(modVaviDizer::FindForm("frmPendingPeriods"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(rowsMarked("2"), 1);
        QVERIFY(!s.enabled("cmdProcess"));
        QPointer<shell::ChildScreen> view = modVaviDizer::FindForm("frmPendingPeriods");
        QTRY_VERIFY(view->isAncestorOf(s.w.focused()));
        QCOMPARE(s.label("lblAchieved"), QString());   // the run's end empties it
        s.w.key(Qt::Key_Escape);
        QTRY_VERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
        QVERIFY(s.w.focused());
        QVERIFY(s.w.screen()->isAncestorOf(s.w.focused()));
        // Back on the screen, Total Achieved shows the share of the week as it stands.
        const QString share = generation::achievedPercentage(gcnnVaviDizer).value_or(QString("0"));
        QVERIFY(!share.isEmpty() && share != "0");
        QCOMPARE(s.label("lblAchieved"), share);
        // The access keys reach the screen: Fix Balance Periods asks its question.
        script.answer(Answer::No);
        s.w.key(Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(script.shown.size(), 5);
    }
    delete shell::mdiVaviDizer::Current();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The screen opens with Total Achieved blank; back from the pending view that Balance Periods opened, it
// shows the share of the week as it stands.
void tst_PhaseTwoScreen::totalAchievedBackFromBalancePeriods() {
    testing::TestDatabase t;
    school(t);
    t.addAllotment(1, 1, 1, 1, 4);
    placed(1, 1, 1, 1, 1);
    auto* main = shell::mdiVaviDizer::Get();
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    {
        Screen s;
        settle();
        QCOMPARE(s.label("lblAchieved"), QString());
        s.w.key(Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(modVaviDizer::FindForm("frmPendingPeriods"));
        s.w.key(Qt::Key_Escape);
        QTRY_VERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
        QCOMPARE(s.label("lblAchieved"), QString("25"));   // 1 of 4 periods placed
    }
    delete shell::mdiVaviDizer::Current();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VD_TEST_MAIN(tst_PhaseTwoScreen)
#include "tst_phasetwoscreen.moc"
