// The class-teacher allotment screen driven with the keyboard: its lists and their order, a new entry,
// the required boxes, an entry shown and edited (a change of teacher moves the entry), the teacher who
// is class teacher elsewhere, an allotment row removed by another workstation before Save, a uniform
// period gone from the period table, Delete, Cancel and the rights of the form; and a uniform period
// saved here, which the first generation phase then keeps on every working day.

#include "ClassTeacherFixture.h"
#include "allotment/rules/ClassTeacherRules.h"
#include "allotment/screens/frmClassTeacherAllotmentEntry.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "generation/rules/FreePeriodDetails.h"
#include "generation/rules/PhaseOneRun.h"
#include "generation/rules/PhaseOneSettings.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"
#include "support/TimeTableChecker.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using allotment::frmClassTeacherAllotmentEntry;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

using namespace classteacherfixture;

const QString kRefused = QStringLiteral("Selected Master Data Is Deleted.\rYou Cannot Save This Data.");
const QString kAlready = QStringLiteral(
    "This Teacher Has Already Been Assigned As A Class Teacher\rDo You Want To View The Details ?");

// The class-teacher school, and Cal teaching Ten B Maths.
void addSchoolWithTenB(testing::TestDatabase& t) {
    addSchool(t);
    t.addAllotment(Cal, Ten, 2, Maths, 5);
}

// Runs the work on a connection of its own, as another workstation does.
void onOtherWorkstation(testing::TestDatabase& t, const std::function<void(data::Database&)>& work) {
    data::Database other;
    other.open(t.path(), testing::kTestKey);
    work(other);
}

void setClassTeacher(int teacher, int cls, int div, int subject, int period) {
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET ClassCode=?, DivisionCode=?, SubjectCode=?, PeriodCode=? "
                          "WHERE TeacherCode=?",
                          {cls, div, subject, period, teacher});
}

class Screen : public testing::ScreenDriver {
public:
    Screen() : ScreenDriver(QStringLiteral("frmClassTeacherAllotmentEntry")) {}

    frmClassTeacherAllotmentEntry* s() const {
        return qobject_cast<frmClassTeacherAllotmentEntry*>(screen());
    }
    QComboBox* combo(const QString& name) const { return child<QComboBox>(name); }
    QString text(const QString& name) const { return combo(name)->currentText(); }

    // fraMain and the buttons New, Edit, Delete, Save: "F" and their letters when enabled, else "-".
    QString state() const {
        return enabledMarks(
            {{"fraMain", 'F'}, {"cmdNew", 'N'}, {"cmdEdit", 'E'}, {"cmdDelete", 'D'}, {"cmdSave", 'S'}});
    }

    void enter() const { key(Qt::Key_Return); }
    // From the division box on: the teacher and the subject, each after Enter.
    bool teacherAndSubject(const QString& teacher, const QString& subject) {
        enter();
        if (!choose("cboTeacher", teacher))
            return false;
        enter();
        return choose("cboSubject", subject);
    }
    // New, then the class and the division picked with the keyboard (the focus stays in the division box).
    bool newFor(const QString& className, const QString& divisionName) {
        if (!press(Qt::Key_N) || !choose("cboClass", className))
            return false;
        enter();
        return choose("cboDivision", divisionName);
    }
    // New and a whole entry with a uniform period, all from the keyboard.
    bool newWithUniformPeriod(const QString& className, const QString& divisionName, const QString& teacher,
                              const QString& subject, const QString& periodName) {
        if (!newFor(className, divisionName) || !teacherAndSubject(teacher, subject))
            return false;
        enter();
        if (!choose("cboUniformPeriodAllocation", "YES"))
            return false;
        enter();
        return choose("cboUniformPeriodName", periodName);
    }
    // A button by its access key (New, Edit, Delete, Save, Cancel); the key clicks it a moment later.
    bool press(Qt::Key letter) const {
        const QHash<int, QString> buttons{{Qt::Key_N, "cmdNew"},
                                          {Qt::Key_E, "cmdEdit"},
                                          {Qt::Key_D, "cmdDelete"},
                                          {Qt::Key_S, "cmdSave"},
                                          {Qt::Key_C, "cmdCancel"}};
        QSignalSpy clicked(button(buttons.value(letter)), &QPushButton::clicked);
        key(letter, Qt::AltModifier);
        return !clicked.isEmpty() || clicked.wait(2000);
    }
};

}   // namespace

class tst_ClassTeacherScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { modVaviDizer::gintUserCode = 0; }

    void listsAndTheirOrder();
    void newEntrySavedWithTheKeyboard_data();
    void newEntrySavedWithTheKeyboard();
    void requiredBoxesInOrder();
    void entryShownAsStored_data();
    void entryShownAsStored();
    void editChangingTheTeacherMovesTheEntry();
    void editKeepingTheTeacherAsksNothing();
    void teacherClassTeacherElsewhere_data();
    void teacherClassTeacherElsewhere();
    void teacherPickedBeforeAnyClass();
    void saveClickedFromARefusedTeacher();
    void teacherGivenAPostMeanwhileStopsTheSave();
    void allotmentDeletedBeforeSave_data();
    void allotmentDeletedBeforeSave();
    void classDivisionGivenMeanwhileStopsTheSave();
    void uniformPeriodGoneBeforeSaveIsStoredAsZero();
    void saveRefusedByTheDatabaseResets();
    void deleteClearsOnlyTheEntry();
    void cancelEmptiesTheScreen();
    void privilegesRefused();
    void uniformPeriodKeptByPhaseOne();
};

// The class list by class order, periods in text order, the teacher list of every allotted teacher;
// a class-division narrows the teachers to its ordinary rows and a teacher narrows the subjects.
void tst_ClassTeacherScreen::listsAndTheirOrder() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QCOMPARE(w.items(w.combo("cboClass")), QStringList({" ", "Nine", "Ten"}));
    QCOMPARE(w.items(w.combo("cboUniformPeriodName")),
             QStringList({" ", "P1", "P10", "P2", "P3", "P4", "P5", "P6", "P7", "P8"}));
    QCOMPARE(w.items(w.combo("cboTeacher")), QStringList({" ", "Amy", "Bob", "Cal", "Zed"}));
    QCOMPARE(w.items(w.combo("cboUniformPeriodAllocation")), QStringList({" ", "NO", "YES"}));
    QCOMPARE(w.items(w.combo("cboDivision")), QStringList({" "}));
    QVERIFY(!w.combo("cboUniformPeriodName")->isEnabled());
    QCOMPARE(w.state(), QString("-N---"));
    QCOMPARE(w.focusedName(), QString("cmdNew"));

    QVERIFY(w.press(Qt::Key_N));
    QCOMPARE(w.state(), QString("F---S"));
    QCOMPARE(w.focusedName(), QString("cboClass"));
    QVERIFY(w.choose("cboClass", "Ten"));
    QCOMPARE(w.items(w.combo("cboDivision")), QStringList({" ", "A", "B"}));
    QVERIFY(w.combo("cboDivision")->currentText().trimmed().isEmpty());
    w.enter();
    QVERIFY(w.choose("cboDivision", "A"));
    // Bob teaches Ten A only through combined rows; Zed's two subjects give him one item.
    QCOMPARE(w.items(w.combo("cboTeacher")), QStringList({" ", "Amy", "Zed"}));
    QCOMPARE(w.items(w.combo("cboSubject")), QStringList({" ", "Art", "English", "Maths"}));
    w.enter();
    QVERIFY(w.choose("cboTeacher", "Zed"));
    QCOMPARE(w.items(w.combo("cboSubject")), QStringList({" ", "English", "Maths"}));
    QVERIFY(w.text("cboSubject").trimmed().isEmpty());

    // Leaving the class box again reloads and blanks the division; leaving the division box then
    // reloads and blanks the teacher and the subject.
    w.combo("cboClass")->setFocus();
    w.enter();
    QCOMPARE(w.focusedName(), QString("cboDivision"));
    QVERIFY(w.text("cboDivision").trimmed().isEmpty());
    QVERIFY(w.choose("cboDivision", "A"));
    w.enter();
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QVERIFY(w.text("cboTeacher").trimmed().isEmpty());
    QCOMPARE(w.items(w.combo("cboSubject")), QStringList({" ", "Art", "English", "Maths"}));

    // YES opens the period-name list; NO blanks and closes it.
    w.enter();
    w.enter();
    QVERIFY(w.choose("cboUniformPeriodAllocation", "YES"));
    QVERIFY(w.combo("cboUniformPeriodName")->isEnabled());
    w.enter();
    QVERIFY(w.choose("cboUniformPeriodName", "P10"));
    w.combo("cboUniformPeriodAllocation")->setFocus();
    QVERIFY(w.choose("cboUniformPeriodAllocation", "NO"));
    QVERIFY(!w.combo("cboUniformPeriodName")->isEnabled());
    QVERIFY(w.text("cboUniformPeriodName").trimmed().isEmpty());
    QVERIFY(script.shown.isEmpty());
}

void tst_ClassTeacherScreen::newEntrySavedWithTheKeyboard_data() {
    QTest::addColumn<QString>("allocation");   // empty: left blank
    QTest::addColumn<QString>("periodName");
    QTest::addColumn<QString>("stored");
    QTest::newRow("allocation blank") << ""
                                      << ""
                                      << "1:1:2:0";
    QTest::newRow("allocation NO") << "NO"
                                   << ""
                                   << "1:1:2:0";
    QTest::newRow("allocation YES, P3") << "YES"
                                        << "P3"
                                        << "1:1:2:3";
    QTest::newRow("allocation YES, P10") << "YES"
                                         << "P10"
                                         << "1:1:2:10";
}

void tst_ClassTeacherScreen::newEntrySavedWithTheKeyboard() {
    QFETCH(QString, allocation);
    QFETCH(QString, periodName);
    QFETCH(QString, stored);
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    QVERIFY(w.teacherAndSubject("Zed", "English"));
    w.enter();
    if (!allocation.isEmpty())
        QVERIFY(w.choose("cboUniformPeriodAllocation", allocation));
    if (!periodName.isEmpty()) {
        w.enter();
        QVERIFY(w.choose("cboUniformPeriodName", periodName));
    }
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(columnsOf(t.db(), Zed), stored);
    QCOMPARE(w.state(), QString("-N---"));
    QCOMPARE(w.focusedName(), QString("cmdNew"));
    QCOMPARE(w.combo("cboDivision")->count(), 0);
    QVERIFY(w.text("cboClass").trimmed().isEmpty());
    QVERIFY(w.text("cboTeacher").trimmed().isEmpty());
    QVERIFY(!w.combo("cboUniformPeriodName")->isEnabled());
    QVERIFY(!w.s()->isEditMode());
}

// Each blank box stops the save with its message and takes the focus; nothing is written.
void tst_ClassTeacherScreen::requiredBoxesInOrder() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.press(Qt::Key_N));
    const auto saveRefused = [&](const QString& message, const QString& focus) {
        script.clear();
        script.ok();
        if (!w.press(Qt::Key_S))
            return false;
        return script.texts() == QStringList{message} && w.focusedName() == focus &&
               script.shown.front().icon == Messages::Icon::Information && w.state() == "F---S";
    };
    QVERIFY(saveRefused("Select Class Name", "cboClass"));
    QVERIFY(w.choose("cboClass", "Ten"));
    w.enter();
    w.combo("cboClass")->setFocus();
    QVERIFY(saveRefused("Select Division Name", "cboDivision"));
    QVERIFY(w.choose("cboDivision", "A"));
    QVERIFY(saveRefused("Select Teacher Name", "cboTeacher"));
    QVERIFY(w.choose("cboTeacher", "Amy"));
    QVERIFY(saveRefused("Select Subject Name", "cboSubject"));
    QVERIFY(w.choose("cboSubject", "English"));
    w.enter();
    QVERIFY(w.choose("cboUniformPeriodAllocation", "YES"));
    QVERIFY(saveRefused("Select Uniform Period Name", "cboUniformPeriodName"));
    QCOMPARE(columnsOf(t.db(), Amy), QString("0:0:0:0"));
    QVERIFY(w.choose("cboUniformPeriodName", "P2"));
    script.clear();
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(columnsOf(t.db(), Amy), QString("1:1:2:2"));
}

// A stored entry is shown when its class-division is chosen; a uniform period of 0, or one the period
// table no longer holds, shows as "NO"; after Edit the focus is in the teacher box and Save stores
// what is shown.
void tst_ClassTeacherScreen::entryShownAsStored_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("periodRowDeleted");
    QTest::addColumn<QString>("allocation");
    QTest::addColumn<QString>("periodName");
    QTest::addColumn<QString>("storedAfterEdit");
    QTest::newRow("uniform period P3") << 3 << false << "YES"
                                       << "P3"
                                       << "1:1:2:3";
    QTest::newRow("no uniform period") << 0 << false << "NO"
                                       << " "
                                       << "1:1:2:0";
    QTest::newRow("uniform period gone from the table") << 5 << true << "NO"
                                                        << " "
                                                        << "1:1:2:0";
}

void tst_ClassTeacherScreen::entryShownAsStored() {
    QFETCH(int, period);
    QFETCH(bool, periodRowDeleted);
    QFETCH(QString, allocation);
    QFETCH(QString, periodName);
    QFETCH(QString, storedAfterEdit);
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Zed, Ten, 1, English, period);
    Screen w;
    Messages::Script script;
    if (periodRowDeleted)
        gcnnVaviDizer.execute("DELETE FROM PeriodDuration WHERE PeriodCode=?", {period});
    QVERIFY(w.newFor("Ten", "A"));
    QCOMPARE(w.text("cboTeacher"), QString("Zed"));
    QCOMPARE(w.text("cboSubject"), QString("English"));
    QCOMPARE(w.text("cboUniformPeriodAllocation"), allocation);
    QCOMPARE(w.text("cboUniformPeriodName"), periodName);
    QCOMPARE(w.state(), QString("--ED-"));
    QCOMPARE(w.focusedName(), QString("cmdEdit"));
    QVERIFY(w.s()->isEntryShown());

    QVERIFY(w.press(Qt::Key_E));
    QCOMPARE(w.state(), QString("F---S"));
    QVERIFY(w.s()->isEditMode());
    QVERIFY(!w.combo("cboClass")->isEnabled());
    QVERIFY(!w.combo("cboDivision")->isEnabled());
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QCOMPARE(w.combo("cboUniformPeriodName")->isEnabled(), allocation == "YES");
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(columnsOf(t.db(), Zed), storedAfterEdit);
    QCOMPARE(w.state(), QString("-N---"));
    // Enabled again, inside the disabled frame.
    QVERIFY(w.combo("cboClass")->isEnabledTo(w.child("fraMain")));
    QVERIFY(w.combo("cboDivision")->isEnabledTo(w.child("fraMain")));
}

// Edit, another teacher, Save: the old teacher's four columns are cleared and the new one's filled.
void tst_ClassTeacherScreen::editChangingTheTeacherMovesTheEntry() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Zed, Ten, 1, Maths, 4);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    QVERIFY(w.press(Qt::Key_E));
    QVERIFY(w.choose("cboTeacher", "Amy"));
    QCOMPARE(w.items(w.combo("cboSubject")), QStringList({" ", "English"}));
    QVERIFY(w.text("cboSubject").trimmed().isEmpty());
    w.enter();   // Amy is class teacher nowhere: no question
    QVERIFY(w.choose("cboSubject", "English"));
    w.enter();
    QVERIFY(w.choose("cboUniformPeriodAllocation", "NO"));
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(columnsOf(t.db(), Zed), QString("0:0:0:0"));
    QCOMPARE(columnsOf(t.db(), Amy), QString("1:1:2:0"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM TeacherMaster WHERE ClassCode=1 AND DivisionCode=1")
                 .toInt(),
             1);
    QVERIFY(!gcnnVaviDizer.inTransaction());
}

void tst_ClassTeacherScreen::editKeepingTheTeacherAsksNothing() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Zed, Ten, 1, Maths, 0);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    QVERIFY(w.press(Qt::Key_E));
    w.enter();   // leaves Zed: he is the loaded class teacher
    QVERIFY(w.choose("cboSubject", "English"));
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(columnsOf(t.db(), Zed), QString("1:1:2:0"));
}

// In Edit a teacher who is class teacher of another class-division is asked about: Yes shows that
// entry (Edit then edits it), No blanks the teacher box and keeps the focus there.
void tst_ClassTeacherScreen::teacherClassTeacherElsewhere_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes shows his entry") << true;
    QTest::newRow("No blanks the teacher") << false;
}

void tst_ClassTeacherScreen::teacherClassTeacherElsewhere() {
    QFETCH(bool, yes);
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Zed, Ten, 1, Maths, 0);
    setClassTeacher(Amy, Nine, 1, Maths, 6);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    QVERIFY(w.press(Qt::Key_E));
    QVERIFY(w.choose("cboTeacher", "Amy"));
    script.answer(yes ? Answer::Yes : Answer::No);
    w.enter();
    QCOMPARE(script.texts(), QStringList{kAlready});
    QCOMPARE(script.shown.front().buttons, Messages::Buttons::YesNo);
    if (yes) {
        QCOMPARE(w.text("cboClass"), QString("Nine"));
        QCOMPARE(w.text("cboDivision"), QString("A"));
        QCOMPARE(w.text("cboTeacher"), QString("Amy"));
        QCOMPARE(w.text("cboSubject"), QString("Maths"));
        QCOMPARE(w.text("cboUniformPeriodAllocation"), QString("YES"));
        QCOMPARE(w.text("cboUniformPeriodName"), QString("P6"));
        QCOMPARE(w.state(), QString("--ED-"));
        QCOMPARE(w.focusedName(), QString("cmdEdit"));
        // Edit now edits Amy's entry of Nine A.
        QVERIFY(w.press(Qt::Key_E));
        QCOMPARE(w.focusedName(), QString("cboTeacher"));
        w.enter();
        w.enter();
        QVERIFY(w.choose("cboUniformPeriodAllocation", "NO"));
        script.clear();
        script.ok();
        QVERIFY(w.press(Qt::Key_S));
        QCOMPARE(script.texts(), QStringList{"Record Updated"});
        QCOMPARE(columnsOf(t.db(), Amy), QString("2:1:1:0"));
    } else {
        QVERIFY(w.text("cboTeacher").trimmed().isEmpty());
        QCOMPARE(w.focusedName(), QString("cboTeacher"));
        QCOMPARE(w.state(), QString("F---S"));
        script.clear();
        script.ok();
        QVERIFY(w.press(Qt::Key_S));
        QCOMPARE(script.texts(), QStringList{"Select Teacher Name"});
        QCOMPARE(columnsOf(t.db(), Amy), QString("2:1:1:6"));
    }
    QCOMPARE(columnsOf(t.db(), Zed), QString("1:1:1:0"));
}

// After New a teacher picked before any class comes from every allotted teacher; one who already is
// class teacher somewhere leads, on Yes, to his entry.
void tst_ClassTeacherScreen::teacherPickedBeforeAnyClass() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Amy, Nine, 1, Maths, 0);
    Screen w;
    Messages::Script script;
    QVERIFY(w.press(Qt::Key_N));
    w.enter();
    w.enter();
    QVERIFY(w.choose("cboTeacher", "Amy"));
    script.answer(Answer::Yes);
    w.enter();
    QCOMPARE(script.texts(), QStringList{kAlready});
    QCOMPARE(w.text("cboClass"), QString("Nine"));
    QCOMPARE(w.text("cboDivision"), QString("A"));
    QCOMPARE(w.text("cboTeacher"), QString("Amy"));
    QCOMPARE(w.text("cboUniformPeriodAllocation"), QString("NO"));
    QCOMPARE(w.state(), QString("--ED-"));
    QCOMPARE(w.focusedName(), QString("cmdEdit"));
}

// Save clicked with the mouse while the teacher box holds a teacher who is class teacher elsewhere:
// leaving the box asks; after No the focus stays in the box, Save is not drawn pressed once the press is
// told, and the click does nothing more.
void tst_ClassTeacherScreen::saveClickedFromARefusedTeacher() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Amy, Nine, 1, Maths, 0);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    QVERIFY(w.teacherAndSubject("Zed", "English"));
    w.combo("cboTeacher")->setFocus();
    QVERIFY(w.choose("cboTeacher", "Amy"));
    script.answer(Answer::No);
    QTest::mousePress(w.button("cmdSave"), Qt::LeftButton);
    QCOMPARE(script.texts(), QStringList{kAlready});
    QVERIFY(!w.button("cmdSave")->isDown());
    QTest::mouseRelease(w.button("cmdSave"), Qt::LeftButton);
    QCOMPARE(script.texts(), QStringList{kAlready});
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QVERIFY(w.text("cboTeacher").trimmed().isEmpty());
    QCOMPARE(w.state(), QString("F---S"));
    // The next click saves as usual.
    QVERIFY(w.choose("cboTeacher", "Zed"));
    w.enter();
    QVERIFY(w.choose("cboSubject", "English"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(columnsOf(t.db(), Zed), QString("1:1:2:0"));
}

// The teacher check runs again at Save: a post given meanwhile stops the save whatever the answer.
void tst_ClassTeacherScreen::teacherGivenAPostMeanwhileStopsTheSave() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    QVERIFY(w.teacherAndSubject("Amy", "English"));
    setClassTeacher(Amy, Nine, 1, Maths, 0);   // another workstation
    script.answer(Answer::No);
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{kAlready});
    QVERIFY(w.text("cboTeacher").trimmed().isEmpty());
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QCOMPARE(w.state(), QString("F---S"));
    QCOMPARE(columnsOf(t.db(), Amy), QString("2:1:1:0"));
}

// Another workstation removed the allotment row between the choice and Save: the save text, the
// teacher chosen again, nothing written.
void tst_ClassTeacherScreen::allotmentDeletedBeforeSave_data() {
    QTest::addColumn<bool>("editing");
    QTest::newRow("new entry") << false;
    QTest::newRow("edit changing the teacher") << true;
}

void tst_ClassTeacherScreen::allotmentDeletedBeforeSave() {
    QFETCH(bool, editing);
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    if (editing)
        setClassTeacher(Amy, Ten, 1, English, 0);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    if (editing)
        QVERIFY(w.press(Qt::Key_E));   // into the teacher box
    else
        w.enter();
    QVERIFY(w.choose("cboTeacher", "Zed"));
    w.enter();
    QVERIFY(w.choose("cboSubject", "Maths"));
    onOtherWorkstation(t, [](data::Database& other) {
        other.execute("DELETE FROM WorkAllotmentEntry WHERE TeacherCode=? AND SubjectCode=?", {Zed, Maths});
    });
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{kRefused});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QVERIFY(w.text("cboTeacher").trimmed().isEmpty());
    QVERIFY(w.text("cboSubject").trimmed().isEmpty());
    QCOMPARE(w.items(w.combo("cboTeacher")), QStringList({" ", "Amy", "Zed"}));
    QCOMPARE(w.focusedName(), QString("cboTeacher"));
    QCOMPARE(w.state(), QString("F---S"));
    QCOMPARE(w.s()->isEditMode(), editing);
    QCOMPARE(columnsOf(t.db(), Zed), QString("0:0:0:0"));
    QCOMPARE(columnsOf(t.db(), Amy), editing ? QString("1:1:2:0") : QString("0:0:0:0"));
    QVERIFY(!gcnnVaviDizer.inTransaction());
}

// Another workstation gave the class-division a class teacher between the choice and Save: nothing is
// written, the user is told, and choosing the division again shows that entry.
void tst_ClassTeacherScreen::classDivisionGivenMeanwhileStopsTheSave() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    w.enter();
    QVERIFY(w.choose("cboTeacher", "Zed"));
    w.enter();
    QVERIFY(w.choose("cboSubject", "Maths"));
    onOtherWorkstation(t, [](data::Database& other) {
        other.execute(
            "UPDATE TeacherMaster SET ClassCode=?, DivisionCode=1, SubjectCode=? WHERE TeacherCode=?",
            {Ten, English, Amy});
    });
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{allotment::classDivisionTakenText()});
    QCOMPARE(columnsOf(t.db(), Zed), QString("0:0:0:0"));
    QCOMPARE(columnsOf(t.db(), Amy), QString("1:1:2:0"));
    QVERIFY(w.text("cboDivision").trimmed().isEmpty());
    QCOMPARE(w.focusedName(), QString("cboDivision"));
    QVERIFY(!gcnnVaviDizer.inTransaction());
}

// A uniform period chosen on screen and removed from the period table before Save is stored as 0.
void tst_ClassTeacherScreen::uniformPeriodGoneBeforeSaveIsStoredAsZero() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newWithUniformPeriod("Ten", "B", "Cal", "Maths", "P7"));
    gcnnVaviDizer.execute("DELETE FROM PeriodDuration WHERE PeriodCode=7");
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(columnsOf(t.db(), Cal), QString("1:2:1:0"));
}

// A save the database refuses for a relationship (the subject went, on a workstation that did not keep
// the relationships): the save text with the critical icon, nothing written, the screen reset.
void tst_ClassTeacherScreen::saveRefusedByTheDatabaseResets() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "B"));
    QVERIFY(w.teacherAndSubject("Cal", "Maths"));
    onOtherWorkstation(t, [](data::Database& other) {
        other.execute("PRAGMA foreign_keys=OFF");
        other.execute("DELETE FROM SubjectMaster WHERE SubjectCode=?", {Maths});
    });
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{kRefused});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    QCOMPARE(columnsOf(t.db(), Cal), QString("0:0:0:0"));
    QCOMPARE(w.state(), QString("-N---"));
    QVERIFY(w.text("cboClass").trimmed().isEmpty());
    QVERIFY(!gcnnVaviDizer.inTransaction());
}

// Delete asks first; Yes clears the shown teacher's four columns only, and the class-division can be
// given a class teacher again at once.
void tst_ClassTeacherScreen::deleteClearsOnlyTheEntry() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Zed, Ten, 1, English, 3);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    script.answer(Answer::No);
    QVERIFY(w.press(Qt::Key_D));
    QCOMPARE(script.texts(), QStringList{"Do You Want To Delete This Class Teacher Entry ?"});
    QCOMPARE(columnsOf(t.db(), Zed), QString("1:1:2:3"));
    QCOMPARE(w.state(), QString("--ED-"));
    script.clear();
    script.answers({Answer::Yes, Answer::Ok});
    QVERIFY(w.press(Qt::Key_D));
    QCOMPARE(script.texts(),
             (QStringList{"Do You Want To Delete This Class Teacher Entry ?", "Record Deleted"}));
    QCOMPARE(columnsOf(t.db(), Zed), QString("0:0:0:0"));
    QCOMPARE(
        gcnnVaviDizer.scalar("SELECT count(*) FROM WorkAllotmentEntry WHERE TeacherCode=?", {Zed}).toInt(),
        2);
    QCOMPARE(w.state(), QString("-N---"));
    QCOMPARE(w.focusedName(), QString("cmdNew"));

    script.clear();
    QVERIFY(w.newFor("Ten", "A"));
    QCOMPARE(w.state(), QString("F---S"));   // no entry shown
    QVERIFY(w.teacherAndSubject("Amy", "English"));
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(columnsOf(t.db(), Amy), QString("1:1:2:0"));
}

// Cancel blanks every box, leaves the division list empty until a class is chosen, and Save after New
// then stops at the class.
void tst_ClassTeacherScreen::cancelEmptiesTheScreen() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    Screen w;
    Messages::Script script;
    QVERIFY(w.newFor("Ten", "A"));
    w.enter();
    QVERIFY(w.choose("cboTeacher", "Zed"));
    w.enter();
    w.enter();
    QVERIFY(w.choose("cboUniformPeriodAllocation", "YES"));
    QVERIFY(w.press(Qt::Key_C));
    QCOMPARE(w.state(), QString("-N---"));
    QCOMPARE(w.focusedName(), QString("cmdNew"));
    for (const char* box :
         {"cboClass", "cboTeacher", "cboSubject", "cboUniformPeriodAllocation", "cboUniformPeriodName"})
        QVERIFY2(w.text(box).trimmed().isEmpty(), box);
    QCOMPARE(w.combo("cboDivision")->count(), 0);
    QCOMPARE(w.items(w.combo("cboSubject")), QStringList{" "});
    QCOMPARE(w.items(w.combo("cboTeacher")), QStringList({" ", "Amy", "Bob", "Cal", "Zed"}));
    QVERIFY(!w.combo("cboUniformPeriodName")->isEnabled());
    QVERIFY(w.press(Qt::Key_N));
    script.ok();
    QVERIFY(w.press(Qt::Key_S));
    QCOMPARE(script.texts(), QStringList{"Select Class Name"});
}

// New, Edit and Delete ask for the user's right on the form; a refusal leaves the state as it was.
void tst_ClassTeacherScreen::privilegesRefused() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    setClassTeacher(Zed, Ten, 1, English, 0);
    t.addUser(7, "Clerk");
    t.addUser(8, "Typist");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (7, 'clerk', 'x', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (8, 'typist', 'x', 'N', 0)");
    gcnnVaviDizer.execute(
        "INSERT INTO UserPrivilegeDetails VALUES ('frmClassTeacherAllotmentEntry', 'D', 7)");
    gcnnVaviDizer.execute(
        "INSERT INTO UserPrivilegeDetails VALUES ('frmClassTeacherAllotmentEntry', 'N', 8)");
    Screen w;
    Messages::Script script;
    modVaviDizer::gintUserCode = 7;
    script.ok();
    QVERIFY(w.press(Qt::Key_N));
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Create New Entry"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(w.state(), QString("-N---"));

    modVaviDizer::gintUserCode = 8;
    script.clear();
    QVERIFY(w.newFor("Ten", "A"));
    script.ok(2);
    QVERIFY(w.press(Qt::Key_E));
    QVERIFY(w.press(Qt::Key_D));
    QCOMPARE(script.texts(),
             (QStringList{"You Have No Privilege To Modify This Entry", "You Have No Privilege To Delete"}));
    QCOMPARE(w.state(), QString("--ED-"));
    QVERIFY(!w.s()->isEditMode());
    QCOMPARE(columnsOf(t.db(), Zed), QString("1:1:2:0"));
}

// Zed made class teacher of Ten A for Maths (6 periods) in P3 on this screen; the first generation
// phase with the uniform option gives him P3 on each of the five days and the sixth period elsewhere.
void tst_ClassTeacherScreen::uniformPeriodKeptByPhaseOne() {
    testing::TestDatabase t;
    addSchoolWithTenB(t);
    {
        Screen w;
        Messages::Script script;
        QVERIFY(w.newWithUniformPeriod("Ten", "A", "Zed", "Maths", "P3"));
        script.ok();
        QVERIFY(w.press(Qt::Key_S));
        QCOMPARE(script.texts(), QStringList{"Record Saved"});
    }
    QCOMPARE(columnsOf(t.db(), Zed), QString("1:1:1:3"));

    // What the phase I screen prepares before Process, with the uniform option YES.
    modVaviDizer::LoadSchoolTimings();
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    QCOMPARE(generation::buildFreePeriodDetails(gcnnVaviDizer, 40, 5), QString());
    generation::syncClasswiseWorkingDays(gcnnVaviDizer, 5);
    generation::PhaseOneSettings settings;
    settings.uniformPeriod = "YES";
    generation::saveSettings(gcnnVaviDizer, settings, generation::periodNames(gcnnVaviDizer), {5, 8, 8});
    testing::TimeTableChecker checker(gcnnVaviDizer);
    checker.snapshot();

    const generation::RunResult run =
        generation::runPhaseOne(gcnnVaviDizer, nullptr, generation::drawsFrom(modVaviDizer::gRandom));
    QVERIFY(!run.stoppedByUniformCondition());
    QCOMPARE(run.maximum, 6);
    QStringList uniform;
    for (const data::Row& r : gcnnVaviDizer.select(
             "SELECT DayCode FROM VaviDizer WHERE TeacherCode = ? AND ClassCode = ? AND DivisionCode = 1 "
             "AND SubjectCode = ? AND PeriodCode = 3 AND Manual = '1' ORDER BY DayCode",
             {Zed, Ten, Maths}))
        uniform << r.toText(0);
    QCOMPARE(uniform, QStringList({"1", "2", "3", "4", "5"}));
    // The one period beyond the days goes elsewhere; nothing else is placed.
    QCOMPARE(run.placed, 6);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT COUNT(*) FROM VaviDizer").toInt(), 6);
    QCOMPARE(run.pending, 0);
    QCOMPARE(checker.problems(), QStringList());
}

VD_TEST_MAIN(tst_ClassTeacherScreen)
#include "tst_classteacherscreen.moc"
