// The phase I screen driven as a user drives it: the free-period marks and their capacity refusals, the
// validity colours of the uniform option, Save and the reload of the settings, the activation that drops
// unsaved settings (not for a message box), the gates before a run, a run's messages and a run that fails;
// runs of the engine that place part or all of the work list, with the pending view they open and the
// independent checker on what they leave; the pending view before any run; a subject kept out of the
// periods the built work list reserves for it; and the share of the week generated with the two
// setting-table tests, without a window.

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/FreePeriodMarks.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/WorkList.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"
#include "support/Gestures.h"
#include "support/Logins.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"
#include "support/TimeTableChecker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

const QString kForm = QStringLiteral("frmAutoGenerationPhaseI");

// A school of the given week with teachers "Teacher 1".. (code = number, weekly periods as given),
// subjects "Subject 1".. and classes "Class 1".. of one division A.
void school(testing::TestDatabase& t, int days, int periodsPerDay, int lastDay,
            const QList<int>& teacherPeriods, int subjects = 2, int classes = 2) {
    data::Transaction tx(gcnnVaviDizer);
    t.setSchool(days, periodsPerDay, lastDay);
    for (int k = 0; k < teacherPeriods.size(); ++k)
        t.addTeacher(k + 1, QString("Teacher %1").arg(k + 1), QString("T%1").arg(k + 1), teacherPeriods[k]);
    for (int k = 1; k <= subjects; ++k)
        t.addSubject(k, QString("Subject %1").arg(k), QString("S%1").arg(k));
    for (int k = 1; k <= classes; ++k)
        t.addClass(k, QString("Class %1").arg(k), 1, k);
    tx.commit();
    modVaviDizer::LoadSchoolTimings();
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
}

void settleEvents() {
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
}

// The opened screen with its controls.
struct Screen {
    testing::ScreenDriver w{kForm};

    template <class W = QWidget> W* c(const char* name) const { return w.child<W>(QLatin1String(name)); }
    QTableWidget* teachers() const { return c<QTableWidget>("msgTeacherDetails"); }
    QTableWidget* subjects() const { return c<QTableWidget>("msgSubjectDetails"); }
    QComboBox* uniform() const { return c<QComboBox>("cboUniformPeriod"); }
    QPushButton* button(const char* name) const { return c<QPushButton>(name); }
    bool enabled(const char* name) const { return button(name)->isEnabled(); }
    QString cell(QTableWidget* grid, int row, int col) const {
        const QTableWidgetItem* item = grid->item(row, col);
        return item ? item->text() : QString();
    }
    // Every cell of the grid, row by row, hidden columns included.
    QStringList contents(QTableWidget* grid) const {
        QStringList all;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            for (int col = 0; col < grid->columnCount(); ++col)
                row << cell(grid, r, col);
            all << row.join('|');
        }
        return all;
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The option picked with the keyboard and confirmed with Enter.
    void pickUniform(const QString& text) const {
        uniform()->setFocus();
        while (uniform()->currentText() != text)
            QTest::keyClick(uniform(), Qt::Key_Down);
        QTest::keyClick(uniform(), Qt::Key_Return);
    }
    // A name picked in the combo over the row's name cell and committed with Enter.
    void putName(QTableWidget* grid, const char* comboName, int row, const QString& name) const {
        testing::ScreenDriver::clickCell(grid, row, 0);
        auto* combo = c<QComboBox>(comboName);
        QVERIFY(combo->isVisible());
        masters::setComboText(combo, name);
        QTest::keyClick(combo, Qt::Key_Return);
    }
    void mark(QTableWidget* grid, int row, int period) const {
        testing::ScreenDriver::clickCell(grid, row, period);
    }
};

}   // namespace

class tst_PhaseOneScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingWithoutSettings();
    void openingWithSavedSettings_data();
    void openingWithSavedSettings();
    void teacherCapacity_data();
    void teacherCapacity();
    void subjectCapacityListsEveryTeacher();
    void placedPeriodRefusesTheMark_data();
    void placedPeriodRefusesTheMark();
    void validityColours_data();
    void validityColours();
    void saveThenLoadReproducesTheGrids();
    void settingsByKeyboardAlone();
    void uniformListOpenedByKeys_data();
    void uniformListOpenedByKeys();
    void aNameOfAnotherRowKeepsTheKeyboard_data();
    void aNameOfAnotherRowKeepsTheKeyboard();
    void loadAfterThePeriodsPerDayChanged_data();
    void loadAfterThePeriodsPerDayChanged();
    void periodNameThatCannotNameAColumn_data();
    void periodNameThatCannotNameAColumn();
    void deleteEmptiesTheSettings();
    void privilegeRefusals_data();
    void privilegeRefusals();
    void messageBoxDoesNotReloadButHelpDoes();
    void processGates_data();
    void processGates();
    void runWithNothingToPlace();
    void nothingStartsOrClosesDuringARun();
    void runFailureIsReportedAndTheScreenRestored();
    void pendingButtonShowsTheShare();
    void progressFollowsTheRun();
    void runWithTheEngine_data();
    void runWithTheEngine();
    void pendingButtonBeforeAnyRunListsTheWholeList();
    void subjectRefusedAPeriodTheListReserves();

    void achievedPercentage_data();
    void achievedPercentage();
    void settingTableTests();
};

void tst_PhaseOneScreen::openingWithoutSettings() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {30});
    Screen s;
    QVERIFY(s.w.screen());
    QCOMPARE(s.teachers()->columnCount(), 8 + 5);
    QCOMPARE(s.subjects()->columnCount(), 8 + 4);
    QCOMPARE(s.teachers()->horizontalHeaderItem(3)->text(), QString("P3"));
    QCOMPARE(s.teachers()->rowCount(), 1);
    QCOMPARE(s.uniform()->currentText(), QString(" "));
    QVERIFY(s.enabled("cmdNew") && s.enabled("cmdCancel") && s.enabled("cmdExit"));
    QVERIFY(!s.enabled("cmdEdit") && !s.enabled("cmdDelete") && !s.enabled("cmdSave") &&
            !s.enabled("cmdProcess"));
    QVERIFY(!s.c("Frame1")->isEnabled());
    QVERIFY(!s.c("fraValidity")->isVisible());
    // The eight periods share the width beside the names alike, the last one no wider than the others.
    for (QTableWidget* grid : {s.teachers(), s.subjects()}) {
        QTRY_VERIFY(grid->columnWidth(1) > 20);
        for (int c = 2; c <= 8; ++c)
            QVERIFY2(qAbs(grid->columnWidth(c) - grid->columnWidth(1)) <= 1, qPrintable(QString::number(c)));
    }
    // The free-period figures are rebuilt as the screen opens, the class-wise days follow the classes.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM FreePeriodDetails WHERE TeacherCode = 1").toInt(), 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM ClasswiseNoOfWorkingDays WHERE NoOfWorkingDays = 5")
                 .toInt(),
             2);
    // The class-wise working days open from here.
    s.click("cmdClasswiseWorkingDays");
    shell::ChildScreen* days = modVaviDizer::FindForm("frmClasswiseWorkingDaysSetup");
    QVERIFY(days);
    days->unloadScreen();
}

void tst_PhaseOneScreen::openingWithSavedSettings_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("clash");
    QTest::addColumn<bool>("phaseOnePlaced");
    // Frame4, then Edit, Delete and Process within it: 1 or 0 each.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("validityShown");
    QTest::newRow("NO") << "NO" << false << false << "1111" << false;
    QTest::newRow("NO with a clash: no check") << "NO" << true << false << "1111" << false;
    QTest::newRow("YES without a clash") << "YES" << false << false << "1111" << false;
    QTest::newRow("YES with a clash locks") << "YES" << true << false << "0111" << true;
    QTest::newRow("phase I placed: no check, no run") << "YES" << true << true << "1000" << false;
}

void tst_PhaseOneScreen::openingWithSavedSettings() {
    QFETCH(QString, option);
    QFETCH(bool, clash);
    QFETCH(bool, phaseOnePlaced);
    QFETCH(QString, enabled);
    QFETCH(bool, validityShown);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {30, 30});
    t.addAllotment(1, 1, 1, 1, 5);
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET ClassCode = 1, DivisionCode = 1, SubjectCode = 1, "
                          "PeriodCode = 2 WHERE TeacherCode = 1");
    if (clash)   // another teacher holds period 2 of the class on one day
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode, Manual, Spare, CC, CT) VALUES (1, 1, 1, 2, 2, 2, 'M', '', '', '')");
    if (phaseOnePlaced)
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode, Manual, Spare, CC, CT) VALUES (2, 1, 2, 3, 1, 2, '1', '', '', '')");
    generation::PhaseOneSettings saved;
    saved.uniformPeriod = option;
    generation::saveSettings(gcnnVaviDizer, saved, generation::periodNames(gcnnVaviDizer), {5, 8, 8});
    Screen s;
    QCOMPARE(s.uniform()->currentText(), option);
    const QString shown = QString("%1%2%3%4")
                              .arg(s.c("Frame4")->isEnabled())
                              .arg(s.button("cmdEdit")->isEnabledTo(s.c("Frame4")))
                              .arg(s.button("cmdDelete")->isEnabledTo(s.c("Frame4")))
                              .arg(s.button("cmdProcess")->isEnabledTo(s.c("Frame4")));
    QCOMPARE(shown, enabled);
    QCOMPARE(s.c("fraValidity")->isVisible(), validityShown);
    QVERIFY(!s.c("Frame1")->isEnabled() && !s.enabled("cmdNew") && !s.enabled("cmdSave"));
    QVERIFY(!s.c("cboTeacher")->isVisible());
}

void tst_PhaseOneScreen::teacherCapacity_data() {
    QTest::addColumn<QList<int>>("week");   // days, periods per day, periods on the last day
    QTest::addColumn<int>("teacherPeriods");
    QTest::addColumn<QList<int>>("marks");       // periods clicked in turn
    QTest::addColumn<QList<int>>("refusedAt");   // for each click: the periods it would allow, 0 = marked
    QTest::addColumn<QString>("counts");         // Count|POLWDC afterwards

    QTest::newRow("40 week, 36 periods: no first mark")
        << QList<int>{5, 8, 8} << 36 << QList<int>{1} << QList<int>{35} << "0|";
    QTest::newRow("40 week, 30 periods: two marks, the third refused")
        << QList<int>{5, 8, 8} << 30 << QList<int>{1, 2, 3} << QList<int>{0, 0, 25} << "2|";
    QTest::newRow("44 week, 39 periods: a short-day period takes 6, a long-day one 5")
        << QList<int>{6, 8, 4} << 39 << QList<int>{3, 6} << QList<int>{38, 0} << "1|0";
    QTest::newRow("44 week: a mark in the short day counts there")
        << QList<int>{6, 8, 4} << 30 << QList<int>{3} << QList<int>{0} << "1|1";
    QTest::newRow("44 week: the short day's last period counts there")
        << QList<int>{6, 8, 4} << 30 << QList<int>{4, 5} << QList<int>{0, 0} << "2|1";
}

void tst_PhaseOneScreen::teacherCapacity() {
    QFETCH(QList<int>, week);
    QFETCH(int, teacherPeriods);
    QFETCH(QList<int>, marks);
    QFETCH(QList<int>, refusedAt);
    QFETCH(QString, counts);
    testing::TestDatabase t;
    school(t, week[0], week[1], week[2], {teacherPeriods});
    Screen s;
    s.click("cmdNew");
    s.pickUniform("NO");
    s.putName(s.teachers(), "cboTeacher", 0, "Teacher 1");
    QCOMPARE(s.cell(s.teachers(), 0, 0), QString("Teacher 1"));
    QCOMPARE(s.cell(s.teachers(), 0, week[1] + 2), QString::number(teacherPeriods));
    for (int k = 0; k < marks.size(); ++k) {
        Messages::Script script;
        if (refusedAt[k] > 0)
            script.ok();
        s.mark(s.teachers(), 0, marks[k]);
        if (refusedAt[k] > 0) {
            QCOMPARE(script.shown.size(), 1);
            QCOMPARE(script.last(),
                     QString("No. Of Periods Alloted For Teacher 1 Is %1\rBut This Selection Allows "
                             "Only %2 Periods To Be Filled\rHence You Cannot Select More 'Teachers "
                             "Uniform Free Periods' For Teacher 1\r")
                         .arg(teacherPeriods)
                         .arg(refusedAt[k]));
            QCOMPARE(s.cell(s.teachers(), 0, marks[k]), QString());
        } else {
            QCOMPARE(s.cell(s.teachers(), 0, marks[k]), QString("No"));
        }
    }
    const int p = week[1];
    QCOMPARE(s.cell(s.teachers(), 0, p + 3) + '|' + s.cell(s.teachers(), 0, p + 4), counts);

    // Unmarking asks first; Yes takes the mark and its counts back.
    const int first = marks.at(refusedAt.indexOf(0) >= 0 ? refusedAt.indexOf(0) : 0);
    if (s.cell(s.teachers(), 0, first) == "No") {
        Messages::Script script;
        script.answer(Answer::Yes);
        s.mark(s.teachers(), 0, first);
        QCOMPARE(script.last(), QString("Do You Want To Remove The Entry"));
        QCOMPARE(s.cell(s.teachers(), 0, first), QString());
    }
}

void tst_PhaseOneScreen::subjectCapacityListsEveryTeacher() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {36, 36, 10});
    t.addAllotment(1, 1, 1, 1, 36);
    t.addAllotment(2, 2, 1, 1, 36);
    t.addAllotment(3, 1, 1, 2, 4);
    Screen s;
    s.click("cmdNew");
    s.pickUniform("NO");
    s.putName(s.subjects(), "cboSubject", 0, "Subject 1");
    QCOMPARE(s.contents(s.c<QTableWidget>("msgSubjectTeacherCheck")),
             (QStringList{"Subject 1|Teacher 1|36", "Subject 1|Teacher 2|36", "||"}));
    Messages::Script script;
    script.ok();
    s.mark(s.subjects(), 0, 4);
    const QString block =
        "No. Of Periods Alloted For %1 Is 36\rBut This Selection Allows Only 35 Periods To Be "
        "Filled\rHence You Cannot Select More 'Subject Uniform Free Periods' For \r%1\r\r";
    QCOMPARE(script.last(), block.arg("Teacher 1") + block.arg("Teacher 2"));
    // Another subject on the row takes the first one's teachers with it.
    s.putName(s.subjects(), "cboSubject", 0, "Subject 2");
    QCOMPARE(s.contents(s.c<QTableWidget>("msgSubjectTeacherCheck")),
             (QStringList{"Subject 2|Teacher 3|4", "||"}));
}

void tst_PhaseOneScreen::placedPeriodRefusesTheMark_data() {
    QTest::addColumn<bool>("teacher");   // a teacher's row, else a subject's
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");   // empty: the mark is taken
    // Teacher 2 is placed with Subject 1 in period 4 (by hand), Teacher 3 with Subject 3 (by phase I);
    // Teacher 3 could not take a mark anyway, his load leaving no period free.
    const QString teacher =
        "Already A Period Is Alloted For Teacher %1 In 'Manual Period Entry'. Hence "
        "He/She Cannot Be Free In This Period. If You Want To Make This Period Free Make "
        "Modifications In 'Manual Period Entry' Screen For This Teacher And Make An Entry "
        "Here.";
    const QString subject =
        "Already A Period Is Alloted For Subject %1 In 'Manual Period Entry'.\rHence %1 "
        "Cannot Be Free In This Period.\rIf You Want To Make This Period Free Make "
        "Modifications In 'Manual Period Entry' Screen For this Subject And Make An Entry "
        "Here.";
    QTest::newRow("teacher placed by hand") << true << "Teacher 2" << teacher.arg("Teacher 2");
    QTest::newRow("teacher placed by phase I, before his load")
        << true << "Teacher 3" << teacher.arg("Teacher 3");
    QTest::newRow("teacher of the placed subject's code") << true << "Teacher 1"
                                                          << "";
    QTest::newRow("subject placed") << false << "Subject 1" << subject.arg("Subject 1");
    QTest::newRow("subject of the placed teacher's code") << false << "Subject 2"
                                                          << "";
}

// A period already placed for the teacher or subject cannot be kept free; the grid says why.
void tst_PhaseOneScreen::placedPeriodRefusesTheMark() {
    QFETCH(bool, teacher);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {30, 30, 40}, 3, 3);
    t.addAllotment(2, 3, 1, 1, 4);
    t.addAllotment(3, 2, 1, 3, 4);
    gcnnVaviDizer.execute("INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                          "TeacherCode, Manual, Spare, CC, CT) VALUES (3, 1, 2, 4, 1, 2, 'M', '', '', ''), "
                          "(2, 1, 3, 4, 3, 3, '1', '', '', '')");
    Screen s;
    s.click("cmdNew");
    s.pickUniform("NO");
    QTableWidget* grid = teacher ? s.teachers() : s.subjects();
    s.putName(grid, teacher ? "cboTeacher" : "cboSubject", 0, name);
    Messages::Script script;
    if (!refusal.isEmpty())
        script.ok();
    s.mark(grid, 0, 4);
    QCOMPARE(script.shown.size(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty()) {
        QCOMPARE(script.last(), refusal);
        QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    }
    QCOMPARE(s.cell(grid, 0, 4), refusal.isEmpty() ? QString("No") : QString());
}

void tst_PhaseOneScreen::validityColours_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("teacher");    // the row looked at (teacher code = row + 1)
    QTest::addColumn<QString>("load");   // its period 2 cell
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("locked");
    QTest::newRow("no clash") << "plain" << 1 << "5" << QColor() << false;
    QTest::newRow("green: combined teacher bound twice")
        << "green" << 2 << "10" << QColor(225, 255, 225) << true;
    QTest::newRow("red: the period taken in the class") << "red" << 1 << "5" << QColor(255, 200, 200) << true;
    QTest::newRow("yellow: combined class teachers of one period")
        << "yellow" << 2 << "5" << QColor(255, 255, 225) << true;
}

void tst_PhaseOneScreen::validityColours() {
    QFETCH(QString, setup);
    QFETCH(int, teacher);
    QFETCH(QString, load);
    QFETCH(QColor, colour);
    QFETCH(bool, locked);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {30, 30, 30});
    auto classTeacher = [](int code, int classCode, int subject, int period) {
        gcnnVaviDizer.execute("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = 1, SubjectCode = ?, "
                              "PeriodCode = ? WHERE TeacherCode = ?",
                              {classCode, subject, period, code});
    };
    t.addAllotment(1, 1, 1, 1, 5);
    classTeacher(1, 1, 1, 2);
    auto grouped = [](int teacher, int classCode, int subject, const char* column, int group) {
        gcnnVaviDizer.execute(QString("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                                      "SubjectCode, NoOfSectionPeriods, %1) VALUES (?, ?, 1, ?, 5, ?)")
                                  .arg(column),
                              {teacher, classCode, subject, group});
    };
    if (setup == "green") {
        // Teacher 2 is combined with two class teachers of period 2 (teachers 1 and 3): bound on 10 days.
        gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CPGroupNo = 1");
        grouped(2, 1, 2, "CPGroupNo", 1);
        grouped(3, 2, 1, "CPGroupNo", 2);
        grouped(2, 2, 2, "CPGroupNo", 2);
        classTeacher(3, 2, 1, 2);
    }
    if (setup == "yellow") {
        // Teacher 1's class is combined with teacher 2, class teacher of class 2 in the same period.
        gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET CCGroupNo = 1");
        grouped(2, 2, 1, "CCGroupNo", 1);
        t.addAllotment(2, 2, 1, 2, 5);
        classTeacher(2, 2, 2, 2);
    }
    if (setup == "red")
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode, Manual, Spare, CC, CT) VALUES (1, 1, 1, 2, 2, 3, 'M', '', '', '')");
    Screen s;
    s.click("cmdNew");
    s.pickUniform("YES");
    auto* validity = s.c<QTableWidget>("msgValidity");
    QCOMPARE(s.cell(validity, teacher - 1, 0), QString("Teacher %1").arg(teacher));
    QCOMPARE(s.cell(validity, teacher - 1, 2), load);
    QCOMPARE(validity->item(teacher - 1, 2)->background().color(),
             colour.isValid() ? colour : QColor(Qt::black));
    QCOMPARE(!s.c("Frame4")->isEnabled(), locked);
    QCOMPARE(s.c("fraValidity")->isVisible(), locked);
    if (!locked) {
        QVERIFY(s.c("cboTeacher")->isVisible());
        QCOMPARE(s.w.focusedName(), QString("cboTeacher"));
        // The uniform option refuses teacher 1 a free mark in his class-teacher period.
        s.putName(s.teachers(), "cboTeacher", 0, "Teacher 1");
        Messages::Script script;
        script.ok();
        s.mark(s.teachers(), 0, 2);
        QCOMPARE(script.last(),
                 QString("Teacher Teacher 1 Is Alloted As Class Teacher In This Period.\rHence "
                         "He/She Cannot Be Free During This Period"));
        return;
    }
    // Close shows the hint; Esc still closes the locked screen.
    s.click("cmdClose");
    QVERIFY(!s.c("fraValidity")->isVisible());
    QVERIFY(s.c("lblExit")->isVisible());
    // The access key clicks Show the way a click does: pressed now, released a moment later.
    s.w.key(Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(s.c("fraValidity")->isVisible());
    QTest::keyClick(s.w.screen(), Qt::Key_Escape);
    QVERIFY(!modVaviDizer::FindForm(kForm));
}

void tst_PhaseOneScreen::saveThenLoadReproducesTheGrids() {
    testing::TestDatabase t;
    school(t, 6, 8, 4, {30, 28, 20}, 3);
    t.addAllotment(3, 1, 1, 2, 6);
    Screen s;
    s.click("cmdNew");
    s.pickUniform("NO");
    s.putName(s.teachers(), "cboTeacher", 0, "Teacher 2");
    s.putName(s.teachers(), "cboTeacher", 1, "Teacher 1");
    s.mark(s.teachers(), 0, 3);
    s.mark(s.teachers(), 0, 7);
    s.mark(s.teachers(), 1, 8);
    s.putName(s.subjects(), "cboSubject", 0, "Subject 2");
    s.mark(s.subjects(), 0, 1);
    {
        // A name already in another row is refused.
        Messages::Script script;
        script.ok();
        s.putName(s.teachers(), "cboTeacher", 2, "Teacher 2");
        QCOMPARE(script.last(), QString("Teacher Already Selected"));
        // The user picks the blank item: leaving the box then commits nothing.
        masters::clearCombo(s.c<QComboBox>("cboTeacher"));
    }
    const QStringList teachers = s.contents(s.teachers());
    const QStringList subjects = s.contents(s.subjects());
    const QStringList subjectTeachers = s.contents(s.c<QTableWidget>("msgSubjectTeacherCheck"));
    QCOMPARE(teachers.size(), 3);
    {
        Messages::Script script;
        script.ok();
        s.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{"Record Saved"});
    }
    QCOMPARE(s.contents(s.teachers()), teachers);
    QCOMPARE(s.contents(s.subjects()), subjects);
    QCOMPARE(s.contents(s.c<QTableWidget>("msgSubjectTeacherCheck")), subjectTeachers);
    QCOMPARE(s.uniform()->currentText(), QString("NO"));
    QVERIFY(!s.enabled("cmdNew") && !s.enabled("cmdSave") && s.enabled("cmdEdit") && s.enabled("cmdDelete"));
    QVERIFY(s.enabled("cmdProcess"));
    QCOMPARE(gcnnVaviDizer
                 .scalar("SELECT P3 || '/' || P7 || '/' || Counts || '/' || POLWDC FROM "
                         "AGP1TeacherDetails WHERE TeacherCode = '2'")
                 .toString(),
             QString("No/No/2/1"));

    // Edit, one more mark, Save: "Record Updated" and the new grid.
    s.click("cmdEdit");
    QVERIFY(!s.enabled("cmdProcess"));
    QCOMPARE(s.w.focusedName(), QString("cmdSave"));
    s.mark(s.teachers(), 1, 5);
    const QStringList edited = s.contents(s.teachers());
    Messages::Script script;
    script.ok();
    s.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(s.contents(s.teachers()), edited);
}

// New, the option, two teachers and a subject with their free periods, and Save, by keys alone: Tab and
// Shift+Tab walk the cells of a grid and leave it at either end, Enter or Space marks a cell or lays the
// combo over a name cell, Enter in the combo commits its name and hands the keyboard back to the grid
// there, and leaving the combo by Tab commits its name and goes on to the row's periods.
void tst_PhaseOneScreen::settingsByKeyboardAlone() {
    testing::TestDatabase t;
    school(t, 5, 4, 4, {10, 12});
    Screen s;
    testing::ScreenDriver& w = s.w;
    w.key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w.focusedName(), QString("cboUniformPeriod"));
    w.key(Qt::Key_Down);   // "NO"
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    w.key(Qt::Key_Down);   // "Teacher 1"
    w.key(Qt::Key_Return);
    QCOMPARE(s.cell(s.teachers(), 0, 0), QString("Teacher 1"));
    QCOMPARE(w.focusedName(), QString("msgTeacherDetails"));   // the grid, at the name
    QCOMPARE(s.teachers()->currentRow(), 0);
    QCOMPARE(s.teachers()->currentColumn(), 0);
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));   // on the next row
    QCOMPARE(s.teachers()->currentRow(), 1);

    // Shift+Tab from the empty row's name goes back to the last period of the teacher above.
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("msgTeacherDetails"));
    QVERIFY(!s.c<QComboBox>("cboTeacher")->isVisible());
    QCOMPARE(s.teachers()->currentRow(), 0);
    QCOMPARE(s.teachers()->currentColumn(), 4);
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    w.key(Qt::Key_Space);   // period 3
    QCOMPARE(s.cell(s.teachers(), 0, 3), QString("No"));

    // Tab on: period 4, then the empty row's name, then out of the grid into the subject grid.
    w.key(Qt::Key_Tab);
    QCOMPARE(s.teachers()->currentColumn(), 4);
    w.key(Qt::Key_Tab);
    QCOMPARE(s.teachers()->currentRow(), 1);
    QCOMPARE(s.teachers()->currentColumn(), 0);
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("msgSubjectDetails"));
    QCOMPARE(s.subjects()->currentRow(), 0);
    QCOMPARE(s.subjects()->currentColumn(), 0);
    // Back into the teacher grid at its last cell; Enter there lays the combo, Tab commits and goes on.
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w.focusedName(), QString("msgTeacherDetails"));
    QCOMPARE(s.teachers()->currentRow(), 1);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);   // "Teacher 2"
    w.key(Qt::Key_Tab);
    QCOMPARE(s.cell(s.teachers(), 1, 0), QString("Teacher 2"));
    QCOMPARE(w.focusedName(), QString("msgTeacherDetails"));
    QCOMPARE(s.teachers()->currentColumn(), 1);
    w.key(Qt::Key_Return);   // period 1
    QCOMPARE(s.cell(s.teachers(), 1, 1), QString("No"));
    {
        // Space on a marked cell asks before it unmarks.
        Messages::Script script;
        script.answer(Answer::No);
        w.key(Qt::Key_Space);
        QCOMPARE(script.texts(), QStringList{"Do You Want To Remove The Entry"});
        QCOMPARE(s.cell(s.teachers(), 1, 1), QString("No"));
    }
    // The combo opened on a named row and left by Tab with the same name keeps the row's marks.
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    w.key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(s.teachers()->currentRow(), 0);
    QCOMPARE(s.teachers()->currentColumn(), 4);
    for (int k = 0; k < 4; ++k)
        w.key(Qt::Key_Left);
    QCOMPARE(s.teachers()->currentColumn(), 0);
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    w.key(Qt::Key_Tab);
    QCOMPARE(s.cell(s.teachers(), 0, 3), QString("No"));
    QCOMPARE(s.teachers()->currentColumn(), 1);
    // A subject, by Tab from the teachers, then Space on its name cell.
    for (int k = 0; k < 10; ++k)
        w.key(Qt::Key_Tab);
    QCOMPARE(w.focusedName(), QString("msgSubjectDetails"));
    w.key(Qt::Key_Space);
    QCOMPARE(w.focusedName(), QString("cboSubject"));
    w.key(Qt::Key_Down);   // "Subject 1"
    w.key(Qt::Key_Tab);
    QCOMPARE(s.subjects()->currentColumn(), 1);
    w.key(Qt::Key_Tab);
    w.key(Qt::Key_Space);   // period 2
    QCOMPARE(s.cell(s.subjects(), 0, 2), QString("No"));
    // Tab leaves the subject grid at its end (the empty row's name) for the buttons below.
    for (int k = 0; k < 4; ++k)
        w.key(Qt::Key_Tab);
    QVERIFY(!w.focusedName().startsWith("msg") && !w.focusedName().startsWith("cbo"));

    Messages::Script script;
    script.ok();
    w.key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(gcnnVaviDizer
                 .scalar("SELECT group_concat(TeacherName || ':' || P1 || P2 || P3 || P4, ',') FROM "
                         "AGP1TeacherDetails")
                 .toString(),
             QString("Teacher 1:No,Teacher 2:No"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT SubjectName || ':' || P1 || P2 || P3 || P4 FROM AGP1SubjectDetails")
                 .toString(),
             QString("Subject 1:No"));
}

void tst_PhaseOneScreen::uniformListOpenedByKeys_data() {
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
}

// The uniform option's list opened by its keys and closed by Esc leaves the keyboard on the option, with
// no name list laid over the teacher grid meanwhile; the option is then chosen as usual.
void tst_PhaseOneScreen::uniformListOpenedByKeys() {
    QFETCH(int, openKey);
    QFETCH(int, modifiers);
    testing::TestDatabase t;
    school(t, 5, 4, 4, {10, 12});
    Screen s;
    testing::ScreenDriver& w = s.w;
    auto* names = s.c<QComboBox>("cboTeacher");
    w.key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w.focusedName(), QString("cboUniformPeriod"));
    w.key(Qt::Key(openKey), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(s.uniform()->view()->isVisible());
    QVERIFY(!names->isVisible());
    w.key(Qt::Key_Escape);
    QTRY_VERIFY(!s.uniform()->view()->isVisible());
    QCOMPARE(w.focusedName(), QString("cboUniformPeriod"));
    QVERIFY(!names->isVisible());
    QCOMPARE(s.uniform()->currentText().trimmed(), QString());
    w.key(Qt::Key_Down);   // "NO"
    w.key(Qt::Key_Return);
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
}

namespace {

// Saved settings of a week of four periods a day: Teacher 1 (free in period 1) and Teacher 2 in the first
// two teacher rows, Subject 1 and Subject 2 in the first two subject rows.
void saveTwoOfEach() {
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = "NO";
    for (int k = 1; k <= 2; ++k) {
        generation::FreeRow row{QString("Teacher %1").arg(k), k, "10", {k == 1, false, false, false}};
        settings.teachers.push_back(row);
        row.name = QString("Subject %1").arg(k);
        row.noOfPeriods.clear();
        settings.subjects.push_back(row);
    }
    generation::saveSettings(gcnnVaviDizer, settings, generation::periodNames(gcnnVaviDizer), {5, 4, 4});
}

// The entry picked in the list that has the keyboard: by a click on it in the list opened by F4, or typed.
void pickName(testing::ScreenDriver& w, QComboBox* list, const QString& name, bool byClick) {
    if (!byClick) {
        QVERIFY(w.choose(list->objectName(), name));
        return;
    }
    QTest::keyClick(list, Qt::Key_F4);
    QTRY_VERIFY(list->view()->isVisible());
    const QModelIndex entry = list->model()->index(list->findText(name), 0);
    list->view()->scrollTo(entry);
    testing::Deliver(testing::Gesture::Click, Qt::LeftButton, list->view()->viewport(),
                     list->view()->visualRect(entry).center());
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), name);
}

}   // namespace

void tst_PhaseOneScreen::aNameOfAnotherRowKeepsTheKeyboard_data() {
    QTest::addColumn<bool>("teachers");   // the teacher list, else the subject list
    QTest::addColumn<bool>("byClick");    // the name clicked in the opened list, else typed
    QTest::addColumn<QString>("leaving");
    const QStringList leavings{"Return",
                               "Tab",
                               "Shift+Tab",
                               "Right",
                               "a click on the row above",
                               "a click on the other grid",
                               "a click on the uniform option",
                               "a click on Save",
                               "Alt+S"};
    for (const bool teachers : {true, false})
        for (const bool byClick : {true, false})
            for (const QString& leaving : leavings)
                QTest::addRow("%s list, %s, %s", teachers ? "teacher" : "subject",
                              byClick ? "clicked in the opened list" : "typed", qPrintable(leaving))
                    << teachers << byClick << leaving;
}

// Edit, the list over the second row, the name of the first row picked in it: however the list is left,
// the name is refused once and the list keeps the keyboard over its row, nothing written; what comes next
// asks it again (Tab, Save), and Save stores what the screen shows once a name it takes is picked or Esc
// has given the row its own back.
void tst_PhaseOneScreen::aNameOfAnotherRowKeepsTheKeyboard() {
    QFETCH(bool, teachers);
    QFETCH(bool, byClick);
    QFETCH(QString, leaving);
    testing::TestDatabase t;
    school(t, 5, 4, 4, {10, 12, 14}, 3);
    saveTwoOfEach();
    Screen s;
    s.click("cmdEdit");
    QTableWidget* grid = teachers ? s.teachers() : s.subjects();
    QTableWidget* other = teachers ? s.subjects() : s.teachers();
    auto* list = s.c<QComboBox>(teachers ? "cboTeacher" : "cboSubject");
    const QString noun = teachers ? "Teacher" : "Subject";
    const QString refusal = noun + " Already Selected";
    const QString stored = teachers ? "SELECT TeacherName FROM AGP1TeacherDetails ORDER BY rowid"
                                    : "SELECT SubjectName FROM AGP1SubjectDetails ORDER BY rowid";
    const auto storedNames = [&] {
        QStringList names;
        for (const data::Row& row : gcnnVaviDizer.select(stored))
            names << row.toText(0);
        return names;
    };
    Messages::Script script;
    testing::ScreenDriver::clickCell(grid, 1, 0);
    QCOMPARE(s.w.focused(), static_cast<QWidget*>(list));
    const QStringList shown = s.contents(grid);
    const QStringList shownBeside = s.contents(other);
    pickName(s.w, list, noun + " 1", byClick);
    QCOMPARE(s.w.focused(), static_cast<QWidget*>(list));

    // Held: the list over its row with the keyboard, showing what it refused; nothing else changed, nothing
    // stored.
    const auto held = [&](int told) {
        QCOMPARE(s.w.focused(), static_cast<QWidget*>(list));
        QVERIFY(list->isVisible());
        QCOMPARE(grid->indexAt(list->geometry().center()), grid->model()->index(1, 0));
        QCOMPARE(list->currentText(), noun + " 1");
        QCOMPARE(s.contents(grid), shown);
        QCOMPARE(s.contents(other), shownBeside);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(modVaviDizer::LoadedForms().size(), 1);
        QCOMPARE(storedNames(), (QStringList{noun + " 1", noun + " 2"}));
        QCOMPARE(script.texts(), QStringList(told, refusal));
    };
    const auto clickOn = [](QWidget* control, QPoint at) {
        testing::Deliver(testing::Gesture::Click, Qt::LeftButton, control, at);
    };
    const auto cellAt = [](QTableWidget* g, int row, int column) {
        return g->visualRect(g->model()->index(row, column)).center();
    };
    QPushButton* save = s.button("cmdSave");
    script.ok();
    if (leaving == "a click on the row above")
        clickOn(grid->viewport(), cellAt(grid, 0, 2));
    else if (leaving == "a click on the other grid")
        clickOn(other->viewport(), cellAt(other, 0, 2));
    else if (leaving == "a click on the uniform option")
        clickOn(s.uniform(), s.uniform()->rect().center());
    else if (leaving == "a click on Save")
        clickOn(save, save->rect().center());
    else
        s.w.key(QKeySequence(leaving)[0].key(), QKeySequence(leaving)[0].keyboardModifiers());
    QTRY_VERIFY(!script.shown.isEmpty());
    held(1);
    if (QTest::currentTestFailed())
        return;

    // Asked again by what comes next.
    script.ok();
    s.w.key(Qt::Key_Tab);
    held(2);
    script.ok();
    clickOn(save, save->rect().center());
    held(3);
    if (QTest::currentTestFailed())
        return;

    // Then a name no other row holds (clicked, as typing it would go on with the search for the refused
    // one), taken as the list is left for Save; or Esc, which gives the row its own name back. Save stores
    // what the grid shows.
    const QString kept = byClick ? noun + " 3" : noun + " 2";
    if (byClick) {
        pickName(s.w, list, kept, true);
    } else {
        s.w.key(Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QCOMPARE(s.contents(grid), shown);
    }
    script.ok();
    clickOn(save, save->rect().center());
    QCOMPARE(script.texts(), (QStringList(3, refusal) << "Record Updated"));
    QCOMPARE(storedNames(), (QStringList{noun + " 1", kept}));
    QCOMPARE(s.cell(grid, 1, 0), kept);
}

void tst_PhaseOneScreen::loadAfterThePeriodsPerDayChanged_data() {
    QTest::addColumn<int>("periodsNow");
    QTest::addColumn<QString>("row");
    QTest::newRow("fewer periods: the marks beyond them go") << 6 << "Teacher 1|No||||No|";
    QTest::newRow("more periods: the new ones are free") << 10 << "Teacher 1|No||||No||No|||";
}

void tst_PhaseOneScreen::loadAfterThePeriodsPerDayChanged() {
    QFETCH(int, periodsNow);
    QFETCH(QString, row);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {20});
    generation::PhaseOneSettings saved;
    saved.uniformPeriod = "NO";
    generation::FreeRow teacher;
    teacher.name = "Teacher 1";
    teacher.code = 1;
    teacher.noOfPeriods = "20";
    teacher.free = {true, false, false, false, true, false, true, false};
    saved.teachers.push_back(teacher);
    generation::saveSettings(gcnnVaviDizer, saved, generation::periodNames(gcnnVaviDizer), {5, 8, 8});
    t.setSchool(5, periodsNow, periodsNow);
    Screen s;
    QCOMPARE(s.teachers()->columnCount(), periodsNow + 5);
    QStringList shown;
    for (int c = 0; c <= periodsNow; ++c)
        shown << s.cell(s.teachers(), 0, c);
    QCOMPARE(shown.join('|'), row);
    QVERIFY(s.enabled("cmdEdit"));
}

void tst_PhaseOneScreen::periodNameThatCannotNameAColumn_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a space") << "P 1";
    QTest::newRow("a quote") << "P'1";
    QTest::newRow("a bracket") << "P1]; DROP TABLE AGP1Master; --";
}

void tst_PhaseOneScreen::periodNameThatCannotNameAColumn() {
    QFETCH(QString, name);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {20});
    gcnnVaviDizer.execute("UPDATE PeriodDuration SET PeriodName = ? WHERE PeriodCode = 1", {name});
    Screen s;
    QCOMPARE(s.teachers()->horizontalHeaderItem(1)->text(), name);
    s.click("cmdNew");
    s.pickUniform("NO");
    s.putName(s.teachers(), "cboTeacher", 0, "Teacher 1");
    s.mark(s.teachers(), 0, 2);
    const QStringList typed = s.contents(s.teachers());
    Messages::Script script;
    script.ok();
    s.click("cmdSave");
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    // Nothing is written; the screen keeps its mode and its entries for another try.
    QVERIFY(!generation::settingsExist(gcnnVaviDizer));
    QVERIFY(gcnnVaviDizer.tableExists("AGP1Master"));
    QVERIFY(!gcnnVaviDizer.tableExists("AGP1TeacherDetails"));
    QVERIFY(s.enabled("cmdSave"));
    QCOMPARE(s.contents(s.teachers()), typed);
}

void tst_PhaseOneScreen::deleteEmptiesTheSettings() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {20});
    generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    Screen s;
    QVERIFY(s.enabled("cmdDelete"));
    {
        Messages::Script script;
        script.answer(Answer::No);
        s.click("cmdDelete");
        QVERIFY(generation::settingsExist(gcnnVaviDizer));
    }
    Messages::Script script;
    script.answer(Answer::Yes);
    script.ok();
    s.click("cmdDelete");
    QCOMPARE(script.texts(), (QStringList{"Do You Want To Delete This Record", "Record Deleted"}));
    QVERIFY(!generation::settingsExist(gcnnVaviDizer));
    QVERIFY(!generation::teacherSettingTableExists(gcnnVaviDizer));
    QVERIFY(s.enabled("cmdNew") && !s.enabled("cmdEdit") && !s.enabled("cmdDelete") &&
            !s.enabled("cmdProcess"));
}

void tst_PhaseOneScreen::privilegeRefusals_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("settingsSaved");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("New") << "cmdNew" << false << "You Have No Privilege To Create New Entry";
    QTest::newRow("Edit") << "cmdEdit" << true << "You Have No Privilege To Modify This Entry";
    QTest::newRow("Delete") << "cmdDelete" << true << "You Have No Privilege To Delete";
}

void tst_PhaseOneScreen::privilegeRefusals() {
    QFETCH(QString, button);
    QFETCH(bool, settingsSaved);
    QFETCH(QString, refusal);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {20});
    if (settingsSaved)
        generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    testing::addLogin(t, 7, "Clerk", "clerk", "pw");
    modVaviDizer::gintUserCode = 7;
    Screen s;
    Messages::Script script;
    script.ok();
    s.click(qPrintable(button));
    QCOMPARE(script.texts(), QStringList{refusal});
    QVERIFY(!s.c("Frame1")->isEnabled());
    QVERIFY(generation::settingsExist(gcnnVaviDizer) == settingsSaved);
}

void tst_PhaseOneScreen::messageBoxDoesNotReloadButHelpDoes() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {36});
    Screen s;
    s.click("cmdNew");
    s.pickUniform("NO");
    s.putName(s.teachers(), "cboTeacher", 0, "Teacher 1");
    {
        // A refusal's box comes and goes while the screen is active: nothing typed is lost.
        Messages::Script script;
        script.setOnShow([&](const Messages::Shown&) {
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(s.w.screen(), &activate);
        });
        script.ok();
        s.mark(s.teachers(), 0, 1);
        QCOMPARE(script.shown.size(), 1);
    }
    settleEvents();
    s.w.screen()->activateWindow();
    settleEvents();
    QCOMPARE(s.cell(s.teachers(), 0, 0), QString("Teacher 1"));
    QVERIFY(s.c("Frame1")->isEnabled());
    QVERIFY(s.enabled("cmdSave"));

    // Help opens over the screen; coming back from it reloads the saved settings (none): the typing is
    // gone and the screen stays in the New mode.
    QTest::keyClick(s.teachers(), Qt::Key_F1);
    shell::ChildScreen* help = modVaviDizer::FindForm("frmHelp");
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help->window()));
    help->unloadScreen();
    s.w.screen()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.screen()->window()));
    settleEvents();
    QCOMPARE(s.teachers()->rowCount(), 1);
    QCOMPARE(s.uniform()->currentText(), QString(" "));
    QVERIFY(!s.enabled("cmdNew") && s.enabled("cmdSave"));
    QVERIFY(s.c("Frame1")->isEnabled());
}

void tst_PhaseOneScreen::processGates_data() {
    QTest::addColumn<QList<int>>("loads");          // periods allotted to class 1 and class 2 (0: none)
    QTest::addColumn<QList<int>>("answers");        // Yes 1 / No 0, for each question in turn
    QTest::addColumn<QStringList>("shownStarts");   // how each box shown starts
    QTest::addColumn<bool>("listOpened");           // frmBlankPeriods
    const QString shortQ = "Working Periods In Few Classes";
    const QString overQ = "'Periods Alloted' Is Greater";
    QTest::newRow("short, No") << QList<int>{30, 40} << QList<int>{0} << QStringList{shortQ} << false;
    QTest::newRow("short Yes, then over No")
        << QList<int>{30, 45} << QList<int>{1, 0} << QStringList{shortQ, overQ} << false;
    QTest::newRow("over, Yes opens the list")
        << QList<int>{40, 45} << QList<int>{1} << QStringList{overQ} << true;
    QTest::newRow("no allotment") << QList<int>{0, 0} << QList<int>{}
                                  << QStringList{"No Periods Exists For Auto Generation Phase I"} << false;
}

void tst_PhaseOneScreen::processGates() {
    QFETCH(QList<int>, loads);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, shownStarts);
    QFETCH(bool, listOpened);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {45, 45}, 2);
    for (int k = 0; k < 2; ++k)
        if (loads[k] > 0)
            t.addAllotment(k + 1, k + 1, 1, 1, loads[k]);
    generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    Screen s;
    QVERIFY(s.enabled("cmdProcess"));
    Messages::Script script;
    for (int a : answers)
        script.answer(a ? Answer::Yes : Answer::No);
    if (answers.isEmpty())
        script.ok();
    s.click("cmdProcess");
    QCOMPARE(script.shown.size(), shownStarts.size());
    for (int k = 0; k < shownStarts.size(); ++k)
        QVERIFY2(script.shown[k].text.startsWith(shownStarts[k]), qPrintable(script.shown[k].text));
    QCOMPARE(modVaviDizer::FindForm("frmBlankPeriods") != nullptr, listOpened);
    if (shell::ChildScreen* list = modVaviDizer::FindForm("frmBlankPeriods"))
        list->unloadScreen();
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AutoGenPhase1").toInt(), 0);
    if (answers.isEmpty()) {
        QVERIFY(!s.enabled("cmdProcess"));
        QCOMPARE(s.w.focusedName(), QString("cmdEdit"));
    }
}

void tst_PhaseOneScreen::runWithNothingToPlace() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40, 40}, 2);
    t.addAllotment(1, 1, 1, 1, 40);
    t.addAllotment(2, 2, 1, 2, 40);
    generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    Screen s;
    Messages::Script script;
    script.ok();
    s.click("cmdProcess");
    QCOMPARE(script.texts(), QStringList{"Auto Generation Phase I Completed"});
    QVERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
    QVERIFY(modVaviDizer::gstrPendingListSource.isEmpty());
    QCOMPARE(s.c<QProgressBar>("prgDisplay")->value(), 0);
    QCOMPARE(s.c<QLabel>("lblProgress")->text(), QString());
    QCOMPARE(s.c<QLabel>("lblAchieved")->text(), QString());
    QVERIFY(!QGuiApplication::overrideCursor());
    // Nothing placed: Process stays on for another run.
    QVERIFY(s.enabled("cmdProcess") && s.c("Frame4")->isEnabled() && s.enabled("cmdPendingPeriods"));
}

namespace {
// Looks at the screen each time the run repaints its progress bar.
class DuringRun : public QObject {
public:
    std::function<void()> look;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && look)
            look();
        return false;
    }
};
}   // namespace

void tst_PhaseOneScreen::nothingStartsOrClosesDuringARun() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40}, 1, 1);
    t.addAllotment(1, 1, 1, 1, 40);
    generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    Screen s;
    DuringRun during;
    QStringList seen;
    during.look = [&] {
        if (!gcnnVaviDizer.inTransaction())
            return;
        seen << QString("%1 %2 %3")
                    .arg(s.c("Frame4")->isEnabled())
                    .arg(s.enabled("cmdPendingPeriods"))
                    .arg(s.enabled("cmdVaviDizerPercentage"));
        // Esc and a second click are swallowed while the run goes on.
        QTest::keyClick(s.w.screen(), Qt::Key_Escape);
        s.button("cmdProcess")->click();
    };
    s.c("prgDisplay")->installEventFilter(&during);
    Messages::Script script;
    script.ok();
    s.click("cmdProcess");
    s.c("prgDisplay")->removeEventFilter(&during);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first(), QString("0 0 0"));
    QCOMPARE(script.texts(), QStringList{"Auto Generation Phase I Completed"});
    QVERIFY(modVaviDizer::FindForm(kForm));
}

void tst_PhaseOneScreen::runFailureIsReportedAndTheScreenRestored() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40}, 1, 1);
    t.addAllotment(1, 1, 1, 1, 40);
    generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    // The work list cannot be written, whether the run empties it or fills it.
    gcnnVaviDizer.execute(
        "INSERT INTO AutoGenPhase1 (GroupNo, ID, ClassCode, DivisionCode, TeacherCode, "
        "SubjectCode, PeriodCode, P1Insert, P2Insert, P1Status, P2Status, CCSystem, CTSystem, "
        "Inserted) VALUES (4, 1, 1, 1, 1, 1, 0, 0, 3, 0, 0, '', '', '')");
    gcnnVaviDizer.execute("CREATE TRIGGER refuseInsert BEFORE INSERT ON AutoGenPhase1 "
                          "BEGIN SELECT RAISE(ABORT, 'work list refused'); END");
    gcnnVaviDizer.execute("CREATE TRIGGER refuseDelete BEFORE DELETE ON AutoGenPhase1 "
                          "BEGIN SELECT RAISE(ABORT, 'work list refused'); END");
    Screen s;
    Messages::Script script;
    script.ok();
    s.click("cmdProcess");
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(script.shown[0].icon, Messages::Icon::Critical);
    QVERIFY2(script.shown[0].text.contains("work list refused"), qPrintable(script.shown[0].text));
    // Rolled back, and the screen as it was before the run.
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AutoGenPhase1").toInt(), 1);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM VaviDizer").toInt(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(s.c<QProgressBar>("prgDisplay")->value(), 0);
    QCOMPARE(s.c<QLabel>("lblProgress")->text(), QString());
    QCOMPARE(s.c<QLabel>("lblAchieved")->text(), QString());
    QVERIFY(s.c("Frame4")->isEnabled() && s.enabled("cmdProcess") && s.enabled("cmdPendingPeriods"));
    QVERIFY(s.enabled("cmdVaviDizerPercentage") && s.enabled("cmdEdit"));
}

void tst_PhaseOneScreen::pendingButtonShowsTheShare() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40}, 1, 1);
    t.addAllotment(1, 1, 1, 1, 40);
    for (int k = 0; k < 30; ++k)
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode, Manual, Spare, CC, CT) VALUES (1, 1, ?, ?, 1, 1, 'M', '', '', '')",
            {k / 8 + 1, k % 8 + 1});
    generation::ensureSettings(gcnnVaviDizer, {5, 8, 8});
    Screen s;
    s.click("cmdPendingPeriods");
    QCOMPARE(modVaviDizer::gstrPendingListSource, QString("AutoGenPhaseI"));
    QCOMPARE(s.c<QLabel>("lblAchieved")->text(), QString("75"));
    // The percentage button alone: the label keeps its text when nothing is allotted.
    gcnnVaviDizer.execute("DELETE FROM WorkAllotmentEntry");
    s.click("cmdVaviDizerPercentage");
    QCOMPARE(s.c<QLabel>("lblAchieved")->text(), QString("75"));
}

void tst_PhaseOneScreen::progressFollowsTheRun() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40}, 1, 1);
    Screen s;
    auto* screen = dynamic_cast<generation::RunProgress*>(s.w.screen());
    QVERIFY(screen);
    auto* bar = s.c<QProgressBar>("prgDisplay");
    screen->started(50);
    QCOMPARE(bar->maximum(), 50);
    QCOMPARE(bar->value(), 0);
    screen->advanced(20, 50, "40");
    QCOMPARE(bar->value(), 20);
    QCOMPARE(s.c<QLabel>("lblProgress")->text(), QString("40"));
    // More rows than asked for: the bar stays full.
    screen->advanced(60, 50, "120");
    QCOMPARE(bar->value(), 50);
    QCOMPARE(s.c<QLabel>("lblProgress")->text(), QString("120"));
}

namespace {

// Teacher 1 teaches Subject 1 in both classes (5 periods each) and is kept free ("No") in the given
// periods; Teachers 2 and 3 fill the rest of each class's week, so that no class is short or over.
void setTeacherWithFreePeriods(testing::TestDatabase& t, const QList<int>& keptFree) {
    school(t, 5, 8, 8, {10, 40, 40});
    t.addAllotment(1, 1, 1, 1, 5);
    t.addAllotment(1, 2, 1, 1, 5);
    t.addAllotment(2, 1, 1, 2, 35);
    t.addAllotment(3, 2, 1, 2, 35);
    generation::FreeRow teacher;
    teacher.name = "Teacher 1";
    teacher.code = 1;
    teacher.noOfPeriods = "10";
    teacher.free.assign(8, false);
    for (int p : keptFree)
        teacher.free[size_t(p - 1)] = true;
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = "NO";
    settings.teachers = {teacher};
    generation::saveSettings(gcnnVaviDizer, settings, generation::periodNames(gcnnVaviDizer), {5, 8, 8});
}

int placedPeriods() { return gcnnVaviDizer.scalar("SELECT COUNT(*) FROM VaviDizer").toInt(); }

// The rows of the open pending view, without its captions and its empty last row, as
// "class/division:teacher:subject:periods".
QStringList pendingRows() {
    shell::ChildScreen* view = modVaviDizer::FindForm("frmPendingPeriods");
    if (!view)
        return {"<no pending view>"};
    const shell::WeekGrid& g = view->findChild<shell::WeekGridView*>("msgDetails")->grid();
    QStringList rows;
    for (int r = 1; r < g.rowCount() - 1; ++r)
        rows << QString("%1/%2:%3:%4:%5")
                    .arg(g.text(r, 1), g.text(r, 2), g.text(r, 3), g.text(r, 4), g.text(r, 5));
    return rows;
}

}   // namespace

void tst_PhaseOneScreen::runWithTheEngine_data() {
    QTest::addColumn<QList<int>>("keptFree");   // Teacher 1's periods kept free
    QTest::addColumn<int>("mostPlaced");        // the slots the week leaves him
    // Period 1 on five days for ten periods: half at most.
    QTest::newRow("part placed") << QList<int>{2, 3, 4, 5, 6, 7, 8} << 5;
    QTest::newRow("everything placed") << QList<int>{8} << 10;
}

void tst_PhaseOneScreen::runWithTheEngine() {
    QFETCH(QList<int>, keptFree);
    QFETCH(int, mostPlaced);
    testing::TestDatabase t;
    setTeacherWithFreePeriods(t, keptFree);
    testing::TimeTableChecker checker(gcnnVaviDizer);
    checker.snapshot();
    Screen s;
    QVERIFY(s.enabled("cmdProcess") && s.enabled("cmdEdit") && s.enabled("cmdDelete"));
    Messages::Script script;
    const bool partly = mostPlaced < 10;
    // The user looks at the list first and leaves the view open: the run shows its own result, or
    // closes the view when nothing is left to list.
    s.click("cmdPendingPeriods");
    QCOMPARE(pendingRows(),
             QStringList({"Class 1/A:Teacher 1:Subject 1:5", "Class 2/A:Teacher 1:Subject 1:5"}));
    script.ok();
    if (partly)
        script.ok();
    s.click("cmdProcess");
    const int placed = placedPeriods();
    QVERIFY2(placed >= 1 && placed <= mostPlaced, qPrintable(QString::number(placed)));
    const int pending = 10 - placed;
    QCOMPARE(gcnnVaviDizer.scalar("SELECT SUM(P1Insert + P2Insert) FROM AutoGenPhase1").toInt(), pending);
    QStringList expected{"Auto Generation Phase I Completed"};
    if (pending > 0)
        expected << "Few Periods Are Not Filled. It Can Be Done Manually In 'Manual Periods Entry' Or "
                    "\rDelete 'Auto Generation Phase I' Generated Records In Utility And Do The Process "
                    "Again";
    QCOMPARE(script.texts(), expected);
    QCOMPARE(pending > 0, partly);
    if (pending > 0) {
        // The pending view lists what the run left, by name.
        QCOMPARE(modVaviDizer::gstrPendingListSource, QString("AutoGenPhaseI"));
        const QStringList rows = pendingRows();
        QVERIFY2(!rows.isEmpty() && rows.size() <= 2, qPrintable(rows.join(' ')));
        int listed = 0;
        for (const QString& row : rows) {
            QVERIFY2(QRegularExpression("^Class [12]/A:Teacher 1:Subject 1:[1-5]$").match(row).hasMatch(),
                     qPrintable(row));
            listed += row.section(':', -1).toInt();
        }
        QCOMPARE(listed, pending);
        QCOMPARE(modVaviDizer::FindForm("frmPendingPeriods")->findChild<QLabel*>("lblTotal")->text(),
                 QString::number(pending));
        modVaviDizer::FindForm("frmPendingPeriods")->unloadScreen();
    } else {
        QVERIFY(!modVaviDizer::FindForm("frmPendingPeriods"));
    }
    // Phase I periods exist now: no second run, no change to the settings.
    QVERIFY(!s.enabled("cmdProcess") && !s.enabled("cmdEdit") && !s.enabled("cmdDelete"));
    QCOMPARE(s.c<QProgressBar>("prgDisplay")->value(), 0);
    QCOMPARE(s.c<QLabel>("lblProgress")->text(), QString());
    QCOMPARE(s.c<QLabel>("lblAchieved")->text(), QString());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM VaviDizer WHERE Manual <> '1'").toInt(), 0);
    QCOMPARE(checker.problems(), QStringList());
}

void tst_PhaseOneScreen::pendingButtonBeforeAnyRunListsTheWholeList() {
    testing::TestDatabase t;
    setTeacherWithFreePeriods(t, {2, 3, 4, 5, 6, 7, 8});
    Screen s;
    Messages::Script script;
    s.click("cmdPendingPeriods");
    QCOMPARE(pendingRows(),
             QStringList({"Class 1/A:Teacher 1:Subject 1:5", "Class 2/A:Teacher 1:Subject 1:5"}));
    QCOMPARE(placedPeriods(), 0);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM AutoGenPhase1").toInt(), 2);
    QVERIFY(script.shown.isEmpty());
    QVERIFY(s.enabled("cmdProcess"));
    modVaviDizer::FindForm("frmPendingPeriods")->unloadScreen();
}

// A class teacher keeping period 2 whose allotment is combined with another teacher's Subject 2: the
// list built for the pending view reserves period 2 for Subject 2 as well, so Subject 2 cannot be kept
// free in it, also after the user comes back from the view.
void tst_PhaseOneScreen::subjectRefusedAPeriodTheListReserves() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40, 40}, 3, 1);
    t.addAllotment(1, 1, 1, 1, 5);
    t.addAllotment(2, 1, 1, 2, 30);
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET ClassCode = 1, DivisionCode = 1, SubjectCode = 1, "
                          "PeriodCode = 2 WHERE TeacherCode = 1");
    const combined::SaveResult group = combined::saveMainGroup(
        gcnnVaviDizer, {combined::Kind::Teacher, false, 0, {1, 1, 1, 1}, 5, {{2, 3, 0, 0}}});
    QVERIFY2(group.saved, qPrintable(group.refusal.text));
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = "YES";
    generation::saveSettings(gcnnVaviDizer, settings, generation::periodNames(gcnnVaviDizer), {5, 8, 8});
    Screen s;
    Messages::Script script;
    s.click("cmdPendingPeriods");
    QCOMPARE(pendingRows(),
             QStringList({"Class 1/A:Teacher 1:Subject 1:5", "Class 1/A:Teacher 2:Subject 3:5"}));
    modVaviDizer::FindForm("frmPendingPeriods")->unloadScreen();
    s.w.screen()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w.screen()->window()));
    settleEvents();
    s.click("cmdEdit");
    s.putName(s.subjects(), "cboSubject", 0, "Subject 3");
    script.ok();
    s.mark(s.subjects(), 0, 2);
    QCOMPARE(
        script.texts(),
        QStringList{"This Period Is Already Reserved For This Subject\rHence This Period Cannot Be Free"});
    QCOMPARE(s.cell(s.subjects(), 0, 2), QString());
    // Another period is not reserved.
    s.mark(s.subjects(), 0, 3);
    QCOMPARE(s.cell(s.subjects(), 0, 3), QString("No"));
    QCOMPARE(script.shown.size(), 1);
}

void tst_PhaseOneScreen::achievedPercentage_data() {
    QTest::addColumn<int>("placed");
    QTest::addColumn<qint64>("allotted");
    QTest::addColumn<QString>("shown");   // "-": nothing
    QTest::newRow("45 of 60") << 45 << qint64(60) << "75";
    QTest::newRow("1 of 3") << 1 << qint64(3) << "33.3";
    QTest::newRow("5 of 8") << 5 << qint64(8) << "62.5";
    QTest::newRow("a half goes down to even") << 1 << qint64(16) << "6.2";
    QTest::newRow("a half goes up to even") << 3 << qint64(16) << "18.8";
    QTest::newRow("all") << 8 << qint64(8) << "100";
    // 28.75 in exact terms, 28.749999... in double precision: the label shows what the run's label shows.
    QTest::newRow("23 of 80 in double precision") << 23 << qint64(80) << "28.7";
    QTest::newRow("nothing placed") << 0 << qint64(8) << "-";
    QTest::newRow("nothing allotted") << 3 << qint64(0) << "-";
    // A sum stored before the allotment refused such loads: 2^32 + 16 read as a 32-bit number is 16.
    QTest::newRow("allotted past the largest whole number") << 8 << qint64(4294967312) << "0";
}

void tst_PhaseOneScreen::achievedPercentage() {
    QFETCH(int, placed);
    QFETCH(qint64, allotted);
    QFETCH(QString, shown);
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40}, 1, 1);
    if (allotted > 0) {
        t.addAllotment(1, 1, 1, 1, 1);
        gcnnVaviDizer.execute("UPDATE WorkAllotmentEntry SET NoOfSectionPeriods = ?", {allotted});
    }
    for (int k = 0; k < placed; ++k)
        gcnnVaviDizer.execute(
            "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
            "TeacherCode, Manual, Spare, CC, CT) VALUES (1, 1, ?, ?, 1, 1, '1', '', '', '')",
            {k / 8 + 1, k % 8 + 1});
    const std::optional<QString> share = generation::achievedPercentage(gcnnVaviDizer);
    QCOMPARE(share.value_or("-"), shown);
}

void tst_PhaseOneScreen::settingTableTests() {
    testing::TestDatabase t;
    school(t, 5, 8, 8, {40});
    QVERIFY(!generation::teacherSettingTableExists(gcnnVaviDizer));
    QVERIFY(!generation::subjectSettingTableExists(gcnnVaviDizer));
    data::createTeacherSettingsTable(gcnnVaviDizer, generation::periodNames(gcnnVaviDizer));
    QVERIFY(generation::teacherSettingTableExists(gcnnVaviDizer));
    QVERIFY(!generation::subjectSettingTableExists(gcnnVaviDizer));
    // A table of that name without the name column does not count.
    gcnnVaviDizer.execute("CREATE TABLE AGP1SubjectDetails (Other TEXT)");
    QVERIFY(!generation::subjectSettingTableExists(gcnnVaviDizer));
}

VD_TEST_MAIN(tst_PhaseOneScreen)
#include "tst_phaseonescreen.moc"
