// The leave and substitute register screens: View fills the grid and enables Print, Print previews the
// layout with the dates and teacher as they stand, nothing found, dates out of order (also when a date is
// changed after View), the substitute register's teacher list following the date; and an absence allotted
// on the allotment screen shown by the substitute register's preview.

#include "substitution/SubstitutionFixture.h"
#include "support/FreshSchool.h"

#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"
#include "support/PdfText.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;
using namespace substfixture;
using testing::gridLines;

namespace {

const shell::WeekGrid& gridOf(const testing::ScreenDriver& w) {
    return w.child<shell::WeekGridView>("msgDetails")->grid();
}

}   // namespace

class tst_SubstitutionRegisterScreens : public testing::FreshSchool {
    Q_OBJECT

public:
    tst_SubstitutionRegisterScreens() : FreshSchool(&buildSchoolForScreens) {}

private Q_SLOTS:
    void leaveListViewAndPrint();
    void leaveListDatesOutOfOrder();
    void leaveListDateChangedAfterView_data();
    void leaveListDateChangedAfterView();
    void leaveListDateThatIsNoDateStopsTheStep_data();
    void leaveListDateThatIsNoDateStopsTheStep();
    void substituteListFollowsTheDate();
    void absentTeacherWithoutALineKeepsHisName();
    void allottedByKeyboardThenPreviewed();

private:
    QTemporaryDir m_dir;
};

void tst_SubstitutionRegisterScreens::leaveListViewAndPrint() {
    cover(gcnnVaviDizer, kMonday, Asha, 1, 2, 6, 1, 1, 1, Bina);
    testing::ScreenDriver w("frmrptLeaveList");
    Messages::Script script;
    w.child<shell::DateBox>("dtpFromDate")->setDate(kMonday);
    w.child<shell::DateBox>("dtpToDate")->setDate(kFriday);
    QVERIFY(!w.button("cmdPrint")->isEnabled());
    w.click("cmdView");
    QCOMPARE(gridLines(gridOf(w)),
             QStringList({"Leave Date : 15/Jan/2024||", "Asha|Second Half|0.5", "Leave Date : 17/Jan/2024||",
                          "Esha|First Half|0.5", "Hema|Full Day|1", "||"}));
    QCOMPARE(gridOf(w).cell(2, 0).shade, shell::Shade::LightBlue);
    QVERIFY(w.button("cmdPrint")->isEnabled());
    QCOMPARE(w.focusedName(), QString("cmdPrint"));

    // Print takes the teacher as it stands now.
    auto* teacher = w.child<QComboBox>("cboTeacher");
    QCOMPARE(w.items(teacher).mid(0, 3), QStringList({" ", "Asha", "Bina"}));
    teacher->setCurrentIndex(teacher->findText("Hema"));
    output::PreviewRecorder previews;
    w.click("cmdPrint");
    QCOMPARE(previews.shown.size(), size_t(1));
    const QString pdf = m_dir.filePath("leave.pdf");
    output::renderToPdf(previews.shown.front(), pdf);
    const QString text = testing::pdfPages(pdf).join('\f');
    QVERIFY(text.contains("LEAVE LIST"));
    QVERIFY(text.contains("Teachername : Hema"));
    QVERIFY(text.simplified().contains("Leave Date : 17-Jan-2024 Hema Full Day 1"));
    QVERIFY(!text.contains("Asha"));

    // Nothing found.
    w.child<shell::DateBox>("dtpFromDate")->setDate(kSaturday);
    w.child<shell::DateBox>("dtpToDate")->setDate(kSaturday);
    script.ok();
    w.click("cmdView");
    QCOMPARE(script.last(), QString("No Record Exists"));
    QVERIFY(!w.button("cmdPrint")->isEnabled());
    QCOMPARE(gridOf(w).rowCount(), 1);
}

void tst_SubstitutionRegisterScreens::leaveListDatesOutOfOrder() {
    testing::ScreenDriver w("frmrptLeaveList");
    Messages::Script script;
    w.child<shell::DateBox>("dtpFromDate")->setDate(kWednesday);
    w.child<shell::DateBox>("dtpToDate")->setDate(kMonday);
    script.ok();
    w.click("cmdView");
    QCOMPARE(script.last(), QString("'To Date' Should Be Greater Than 'From Date'"));
    QCOMPARE(w.child<shell::DateBox>("dtpToDate")->date(), QDate::currentDate());
    QCOMPARE(w.focusedName(), QString("dtpToDate"));
    QVERIFY(!w.button("cmdPrint")->isEnabled());
    // Equal dates pass.
    w.child<shell::DateBox>("dtpFromDate")->setDate(kWednesday);
    w.child<shell::DateBox>("dtpToDate")->setDate(kWednesday);
    w.click("cmdView");
    QVERIFY(w.button("cmdPrint")->isEnabled());
}

// A date changed after View takes the rows away and Print with them until the next View, however the
// date is left (Print's own access key too): a From after the To is never printed as an empty register
// under the reversed range; the next View refuses it, or lists the new range.
void tst_SubstitutionRegisterScreens::leaveListDateChangedAfterView_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leftByEnter");   // else left by Print's access key
    QTest::addColumn<bool>("refused");       // by the View after it
    QTest::newRow("From typed after To, Alt+P") << "dtpFromDate"
                                                << "20/01/2024" << false << true;
    QTest::newRow("To typed before From, Alt+P") << "dtpToDate"
                                                 << "14/01/2024" << false << true;
    QTest::newRow("From typed after To, Enter, Alt+P") << "dtpFromDate"
                                                       << "20/01/2024" << true << true;
    QTest::newRow("From typed inside the range, Alt+P") << "dtpFromDate"
                                                        << "16/01/2024" << false << false;
    QTest::newRow("To typed inside the range, Enter, Alt+P") << "dtpToDate"
                                                             << "18/01/2024" << true << false;
}

void tst_SubstitutionRegisterScreens::leaveListDateChangedAfterView() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, leftByEnter);
    QFETCH(bool, refused);
    testing::ScreenDriver w("frmrptLeaveList");
    Messages::Script script;
    w.child<shell::DateBox>("dtpFromDate")->setDate(kMonday);
    w.child<shell::DateBox>("dtpToDate")->setDate(kFriday);
    w.click("cmdView");
    const QStringList viewed = gridLines(gridOf(w));
    QCOMPARE(viewed.size(), 4);   // the 17th: Esha and Hema
    QVERIFY(w.button("cmdPrint")->isEnabled());

    w.child<shell::DateBox>(box)->setFocus();
    w.keys(typed);
    if (leftByEnter)
        w.key(Qt::Key_Return);
    output::PreviewRecorder previews;
    w.key(Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(!w.button("cmdPrint")->isDown());   // a click the access key started has landed
    QCOMPARE(previews.shown.size(), size_t(0));
    QCOMPARE(script.shown.size(), 0);
    QCOMPARE(gridLines(gridOf(w)), QStringList{"||"});
    QVERIFY(!w.button("cmdPrint")->isEnabled());

    if (refused)
        script.ok();
    w.key(Qt::Key_V, Qt::AltModifier);
    if (refused) {
        QTRY_COMPARE(script.texts(), QStringList{"'To Date' Should Be Greater Than 'From Date'"});
        QCOMPARE(w.child<shell::DateBox>("dtpToDate")->date(), QDate::currentDate());
        QCOMPARE(w.focusedName(), QString("dtpToDate"));
        QVERIFY(!w.button("cmdPrint")->isEnabled());
    } else {
        QTRY_COMPARE(gridLines(gridOf(w)), viewed);
        QVERIFY(w.button("cmdPrint")->isEnabled());
        QCOMPARE(script.shown.size(), 0);
    }
}

// After a View, a date that is no date typed into either box and left by View's or Print's access key: the
// step tells it naming the part and stops there; nothing is listed or printed for the range before it, and
// the text stays as typed, selected whole, with the keyboard.
void tst_SubstitutionRegisterScreens::leaveListDateThatIsNoDateStopsTheStep_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<char>("key");   // View's or Print's
    QTest::addColumn<QString>("told");
    QTest::newRow("To, Alt+V") << "dtpToDate"
                               << "45/01/2024" << 'V' << "45 Is Not A Day";
    QTest::newRow("From, Alt+P") << "dtpFromDate"
                                 << "15/13/2024" << 'P' << "13 Is Not A Month";
    QTest::newRow("From, Alt+V") << "dtpFromDate"
                                 << "31/Apr/2024" << 'V' << "31 Is Not A Day Of April 2024";
    QTest::newRow("To, Alt+P") << "dtpToDate"
                               << "19/01/20245" << 'P' << "20245 Is Not A Year";
}

void tst_SubstitutionRegisterScreens::leaveListDateThatIsNoDateStopsTheStep() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(char, key);
    QFETCH(QString, told);
    testing::ScreenDriver w("frmrptLeaveList");
    Messages::Script script;
    w.child<shell::DateBox>("dtpFromDate")->setDate(kMonday);
    w.child<shell::DateBox>("dtpToDate")->setDate(kFriday);
    w.click("cmdView");
    QCOMPARE(gridLines(gridOf(w)).size(), 4);   // the 17th: Esha and Hema
    QVERIFY(w.button("cmdPrint")->isEnabled());

    auto* date = w.child<shell::DateBox>(box);
    date->setFocus();
    w.keys(typed);
    output::PreviewRecorder previews;
    script.ok();
    w.key(Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(script.texts(), QStringList{told});
    QTRY_VERIFY(!w.button(key == 'V' ? "cmdView" : "cmdPrint")->isDown());
    QCOMPARE(script.texts(), QStringList{told});
    QCOMPARE(previews.shown.size(), size_t(0));
    QCOMPARE(w.focusedName(), box);
    QCOMPARE(date->text(), typed);
    QCOMPARE(date->selectedText(), typed);
    QCOMPARE(w.child<shell::DateBox>("dtpFromDate")->date(), kMonday);
    QCOMPARE(w.child<shell::DateBox>("dtpToDate")->date(), kFriday);
}

void tst_SubstitutionRegisterScreens::substituteListFollowsTheDate() {
    testing::ScreenDriver w("frmrptSubstituteList");
    Messages::Script script;
    auto* teacher = w.child<QComboBox>("cboTeacher");
    QCOMPARE(w.items(teacher), QStringList({" "}));
    w.child<shell::DateBox>("dtpLeaveDate")->setFocus();
    w.child<shell::DateBox>("dtpLeaveDate")->setDate(kWednesday);
    w.key(Qt::Key_Return);
    QCOMPARE(w.items(teacher), QStringList({" ", "Esha", "Hema"}));
    w.click("cmdView");
    QCOMPARE(gridLines(gridOf(w)),
             QStringList({"Teacher Name|Class Name|Division Name|Period|Substitute Name", "Esha|X|B|P1|Farid",
                          "||||", "Hema|X|B|P2|Deepa", "|X|B|P5|Chandra", "|X|B|P7|Chandra", "||||"}));
    QVERIFY(w.button("cmdPrint")->isEnabled());
    // Choosing a teacher empties the grid; Print stays as it was and prints that teacher.
    teacher->setCurrentIndex(teacher->findText("Hema"));
    emit teacher->activated(teacher->currentIndex());
    QCOMPARE(gridOf(w).rowCount(), 2);
    QVERIFY(w.button("cmdPrint")->isEnabled());
    output::PreviewRecorder previews;
    w.click("cmdPrint");
    QCOMPARE(previews.shown.size(), size_t(1));
    QCOMPARE(previews.shown.front().rows.size(), size_t(3));
    QCOMPARE(previews.shown.front().reportHeader.items[5].text,
             QString("Leave Date : 17/Jan/2024   Teacher Name : Hema"));
    // A date without substitutes.
    w.child<shell::DateBox>("dtpLeaveDate")->setFocus();
    w.child<shell::DateBox>("dtpLeaveDate")->setDate(kFriday);
    w.key(Qt::Key_Return);
    QCOMPARE(w.items(teacher), QStringList({" "}));
    script.ok();
    w.click("cmdView");
    QCOMPARE(script.last(), QString("No Record Exists"));
    QVERIFY(!w.button("cmdPrint")->isEnabled());
}

// Esha's one covered period lost its period (the day was shortened): she is still an absent teacher of
// the date, listed by name with no line; chosen alone, nothing is listed.
void tst_SubstitutionRegisterScreens::absentTeacherWithoutALineKeepsHisName() {
    gcnnVaviDizer.execute("UPDATE SubstituteAllotment SET PeriodCode = 99 WHERE TeacherCode = ?",
                          {int(Esha)});
    testing::ScreenDriver w("frmrptSubstituteList");
    Messages::Script script;
    w.child<shell::DateBox>("dtpLeaveDate")->setFocus();
    w.child<shell::DateBox>("dtpLeaveDate")->setDate(kWednesday);
    w.key(Qt::Key_Return);
    auto* teacher = w.child<QComboBox>("cboTeacher");
    QCOMPARE(w.items(teacher), QStringList({" ", "Esha", "Hema"}));
    w.click("cmdView");
    QCOMPARE(gridLines(gridOf(w)),
             QStringList({"Teacher Name|Class Name|Division Name|Period|Substitute Name", "Esha||||",
                          "Hema|X|B|P2|Deepa", "|X|B|P5|Chandra", "|X|B|P7|Chandra", "||||"}));
    QVERIFY(w.button("cmdPrint")->isEnabled());
    QCOMPARE(script.shown.size(), 0);

    testing::ScreenDriver::pickEntry(teacher, "Esha");
    script.ok();
    w.click("cmdView");
    QCOMPARE(gridLines(gridOf(w)),
             QStringList({"Teacher Name|Class Name|Division Name|Period|Substitute Name", "Esha||||"}));
    QCOMPARE(script.texts(), QStringList{"No Record Exists"});
    QVERIFY(!w.button("cmdPrint")->isEnabled());
}

void tst_SubstitutionRegisterScreens::allottedByKeyboardThenPreviewed() {
    Messages::Script script;
    {
        testing::ScreenDriver w("frmSubstituteAllotment");
        w.child<shell::DateBox>("dtpLeave")->setFocus();
        w.child<shell::DateBox>("dtpLeave")->setDate(kWednesday);
        w.key(Qt::Key_Return);
        w.keys("Asha");
        w.key(Qt::Key_Return);
        w.keys("Fu");
        w.key(Qt::Key_Return);
        w.keys("P3");
        auto* grid = w.child<shell::WeekGridView>("msgTeachers");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 5));
        script.answer(Answer::Yes);
        w.key(Qt::Key_Space);
        QCOMPARE(script.last(), QString("Do You Want To Allot This Teacher As A Substitute ?"));
    }
    testing::ScreenDriver r("frmrptSubstituteList");
    r.child<shell::DateBox>("dtpLeaveDate")->setFocus();
    r.child<shell::DateBox>("dtpLeaveDate")->setDate(kWednesday);
    r.key(Qt::Key_Return);
    r.click("cmdView");
    output::PreviewRecorder previews;
    r.click("cmdPrint");
    QCOMPARE(previews.shown.size(), size_t(1));
    const QString pdf = m_dir.filePath("substitutes.pdf");
    output::renderToPdf(previews.shown.front(), pdf);
    const QStringList lines = testing::nonEmptyLines(testing::pdfPages(pdf).value(0));
    QCOMPARE(lines.value(4).trimmed(), QString("SUBSTITUTE LIST"));
    QVERIFY(lines.join('\n').contains(
        QRegularExpression("Teacher Name :\\s+Asha\\s*\\n\\s*X\\s+A\\s+P3\\s+Bina")));
    QCOMPARE(lines.last().trimmed(), QString("1"));
}

VD_TEST_MAIN(tst_SubstitutionRegisterScreens)
#include "tst_substitutionregisterscreens.moc"
