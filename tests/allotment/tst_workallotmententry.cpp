// The work allotment screen driven through its widgets and the keyboard, with every message scripted.

#include "allotment/AllotmentFixture.h"
#include "allotment/rules/WorkAllotmentRules.h"
#include "allotment/screens/frmWorkAllotmentEntry.h"
#include "shell/screens/Messages.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace allotment;
using namespace allotmentfixture;
using Messages::Answer;
using W = frmWorkAllotmentEntry;

namespace {

const QString kForm = QStringLiteral("frmWorkAllotmentEntry");

// The opened screen and the ways a user reaches its controls.
class Screen : public testing::ScreenDriver {
public:
    Screen() : ScreenDriver(kForm) {}
    W* s() const { return qobject_cast<W*>(screen()); }
    QTableWidget* grid() const { return child<QTableWidget>("msgDetails"); }
    QComboBox* list(const char* name) const { return child<QComboBox>(name); }
    QLineEdit* periods() const { return child<QLineEdit>("txtPeriods"); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    QWidget* focus() const { return focused(); }

    QString cell(int row, int col) const {
        const QTableWidgetItem* item = grid()->item(row, col);
        return item ? item->text() : QString();
    }
    // One row as "class/division/subject=periods".
    QString row(int r) const {
        return cell(r, W::colClassName) + '/' + cell(r, W::colDivisionName) + '/' +
               cell(r, W::colSubjectName) + '=' + cell(r, W::colPeriods);
    }
    // The editor laid over a cell now, by its name; empty when none is shown.
    QString openEditor() const {
        for (const char* name : {"cboClass", "cboDivision", "cboSubject", "txtPeriods"})
            if (child(name)->isVisible())
                return QLatin1String(name);
        return {};
    }
    // F: main frame, N/E/D/S: buttons enabled.
    QString mode() const {
        return enabledMarks(
            {{"fraMain", 'F'}, {"cmdNew", 'N'}, {"cmdEdit", 'E'}, {"cmdDelete", 'D'}, {"cmdSave", 'S'}});
    }

    // The keyboard only: the text goes to the control that has the focus.
    void keys(const QString& text) const { QTest::keyClicks(focus(), text); }
    void enter() const { key(Qt::Key_Return); }
    // Types the text into the focused list or box and presses Enter.
    void typeEnter(const QString& text) const {
        keys(text);
        enter();
    }

    void clickCell(int row, int col) const { ScreenDriver::clickCell(grid(), row, col); }
    // New, and the teacher chosen with the keyboard.
    void newFor(const QString& teacher) const {
        click("cmdNew");
        QCOMPARE(focus(), static_cast<QWidget*>(list("cboTeacher")));
        typeEnter(teacher);
    }
    // New, a teacher with saved rows chosen, and Edit.
    void editFor(const QString& teacher) const {
        newFor(teacher);
        click("cmdEdit");
    }
};

const QString kIdle = QStringLiteral("-N---");
const QString kNew = QStringLiteral("F---S");
const QString kView = QStringLiteral("--ED-");
const QString kEdit = QStringLiteral("F---S");

}   // namespace

class tst_WorkAllotmentEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensIdle();
    void teacherWithRowsOpensInView();
    void cellGate_data();
    void cellGate();
    void placedRowKeepsItsPeriodsAtLeastPlaced();
    void loadWarningCountsOnlyOwnRows();
    void duplicateChoiceIsRefusedAtOnce();
    void leavingAListWithADuplicateKeepsTheFocus();
    void addTeacherButtonRefillsTheList();
    void editSaveKeepsGroupedAndClassTeacherRows();
    void deleteRowRefusalsAndRenumbering();
    void statusRefusalResetsAndWritesNothing();
    void duplicateOnAnotherRowRefusedAtSave();
    void deleteAllOfATeacher();
    void weekTypedForThreeTeachersWithTheKeyboard();

private:
    testing::TestDatabase* m_t = nullptr;
    data::Database& db() { return m_t->db(); }
    // Anna: I-A Maths 4; I-B Maths 3 in combined subject group 5 and combined teacher group 7; II-A
    // English 5, her class-teacher allotment; II-B Science 4 with 3 placed periods.
    void annasAllotment();
};

void tst_WorkAllotmentEntry::init() {
    m_t = new testing::TestDatabase;
    addSchool(*m_t);
}

void tst_WorkAllotmentEntry::cleanup() {
    delete m_t;
    m_t = nullptr;
}

void tst_WorkAllotmentEntry::annasAllotment() {
    m_t->addAllotment(Anna, ClassI, 1, Maths, 4);
    addGrouped(db(), Anna, ClassI, 2, Maths, 3, 5, 0, 7);
    m_t->addAllotment(Anna, ClassII, 1, English, 5);
    setClassTeacher(db(), Anna, ClassII, 1, English);
    m_t->addAllotment(Anna, ClassII, 2, Science, 4);
    place(db(), Anna, ClassII, 2, Science, 3);
}

void tst_WorkAllotmentEntry::opensIdle() {
    Messages::Script script;
    Screen w;
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(w.s()->caption(), QStringLiteral("Work Allotment Entry"));
    QCOMPARE(w.list("cboTeacher")->itemText(0), QStringLiteral(" "));
    QCOMPARE(w.list("cboTeacher")->count(), 4);
    QCOMPARE(w.list("cboDivision")->count(), 1);
    QVERIFY(w.openEditor().isEmpty());
    QStringList shown;
    for (int c = 0; c < w.grid()->columnCount(); ++c)
        if (!w.grid()->isColumnHidden(c))
            shown << w.grid()->horizontalHeaderItem(c)->text().replace('\n', ' ');
    QCOMPARE(shown, QStringList({"Sl.No.", "Class Name", "Division Name", "Subject Name", "Periods",
                                 "Combined Subject ID", "Combined Class ID", "Combined Teacher ID",
                                 "Class Teacher"}));
    QVERIFY(!w.child("Frame3")->isEnabled());
    QVERIFY(script.shown.isEmpty());
}

void tst_WorkAllotmentEntry::teacherWithRowsOpensInView() {
    annasAllotment();
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Anna"));
    QCOMPARE(w.mode(), kView);
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdEdit")));
    QCOMPARE(w.grid()->rowCount(), 5);
    QCOMPARE(w.row(0), QStringLiteral("I/A/Maths=4"));
    QCOMPARE(w.row(3), QStringLiteral("II/B/Science=4"));
    QCOMPARE(w.cell(1, W::colCPGroupNo), QStringLiteral("5"));
    QCOMPARE(w.cell(1, W::colCCGroupNo), QString());
    QCOMPARE(w.cell(1, W::colCTGroupNo), QStringLiteral("7"));
    QCOMPARE(w.cell(2, W::colClassTeacher), QStringLiteral("Yes"));
    QCOMPARE(w.cell(4, W::colSlNo), QStringLiteral("5"));
    QCOMPARE(w.label("lblTeacherShortName"), QStringLiteral("ANN"));
    QCOMPARE(w.label("lblNoOfPeriods"), QStringLiteral("30"));
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("16"));
    QCOMPARE(int(w.s()->savedStatus().size()), 4);
    QCOMPARE(w.s()->savedStatus()[3].placed, 3);
    w.click("cmdEdit");
    QCOMPARE(w.mode(), kEdit);
    QVERIFY(w.s()->isEditMode());
    QVERIFY(script.shown.isEmpty());
}

// Which editor a click opens, and the refusal where none may open.
void tst_WorkAllotmentEntry::cellGate_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("key");   // 0: a click on the cell; else the key pressed on the current cell
    const QString combined = "You Cannot Edit This Row Because Combined Subject entry Exists";
    const QString classTeacher = "You Cannot Edit This Row Because 'Class Teacher Entry' Exists For This Row";
    const QString placed = "VaviDizer Entry Exists For This Row\rSo You Cannot Edit This Row";
    QTest::newRow("plain class") << 0 << int(W::colClassName) << "cboClass" << QString() << 0;
    QTest::newRow("plain division") << 0 << int(W::colDivisionName) << "cboDivision" << QString() << 0;
    QTest::newRow("plain subject") << 0 << int(W::colSubjectName) << "cboSubject" << QString() << 0;
    QTest::newRow("plain periods") << 0 << int(W::colPeriods) << "txtPeriods" << QString() << 0;
    QTest::newRow("plain serial") << 0 << int(W::colSlNo) << QString() << QString() << 0;
    QTest::newRow("combined serial") << 1 << int(W::colSlNo) << QString() << combined << 0;
    QTest::newRow("combined periods") << 1 << int(W::colPeriods) << QString() << combined << 0;
    QTest::newRow("class teacher class") << 2 << int(W::colClassName) << QString() << classTeacher << 0;
    QTest::newRow("class teacher periods") << 2 << int(W::colPeriods) << QString() << classTeacher << 0;
    QTest::newRow("placed subject") << 3 << int(W::colSubjectName) << QString() << placed << 0;
    QTest::newRow("placed periods") << 3 << int(W::colPeriods) << "txtPeriods" << QString() << 0;
    QTest::newRow("empty row class") << 4 << int(W::colClassName) << "cboClass" << QString() << 0;
    QTest::newRow("empty row subject") << 4 << int(W::colSubjectName) << QString() << QString() << 0;
    // The keyboard: Enter or F2 on a cell does what a click does.
    QTest::newRow("Enter: plain class")
        << 0 << int(W::colClassName) << "cboClass" << QString() << int(Qt::Key_Return);
    QTest::newRow("F2: plain periods")
        << 0 << int(W::colPeriods) << "txtPeriods" << QString() << int(Qt::Key_F2);
    QTest::newRow("Enter: combined periods")
        << 1 << int(W::colPeriods) << QString() << combined << int(Qt::Key_Return);
    QTest::newRow("F2: placed subject")
        << 3 << int(W::colSubjectName) << QString() << placed << int(Qt::Key_F2);
}

void tst_WorkAllotmentEntry::cellGate() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, editor);
    QFETCH(QString, message);
    QFETCH(int, key);
    annasAllotment();
    Messages::Script script;
    Screen w;
    w.editFor(QStringLiteral("Anna"));
    // Group cells are refreshed from the table by a click, whatever they showed.
    w.grid()->item(1, W::colCTGroupNo)->setText(QString());
    if (key) {
        // Moving to the cell opens nothing; the key does.
        w.grid()->setFocus();
        w.grid()->setCurrentCell(row, col);
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QTest::keyClick(w.grid(), Qt::Key_Up);
        QCOMPARE(w.grid()->currentRow(), row);
        QCOMPARE(w.openEditor(), QString());
        QVERIFY(script.shown.isEmpty());
    }
    if (!message.isEmpty())
        script.ok();
    if (key)
        QTest::keyClick(w.grid(), Qt::Key(key));
    else
        w.clickCell(row, col);
    QCOMPARE(w.openEditor(), editor);
    QCOMPARE(script.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (row == 1)
        QCOMPARE(w.cell(1, W::colCTGroupNo), QStringLiteral("7"));
    if (!editor.isEmpty())
        QCOMPARE(w.focus(), w.child(qPrintable(editor)));
}

void tst_WorkAllotmentEntry::placedRowKeepsItsPeriodsAtLeastPlaced() {
    annasAllotment();
    Messages::Script script;
    Screen w;
    w.editFor(QStringLiteral("Anna"));
    w.clickCell(3, W::colPeriods);
    QCOMPARE(w.periods()->text(), QStringLiteral("4"));
    w.periods()->selectAll();
    script.ok();
    w.typeEnter(QStringLiteral("2"));
    QCOMPARE(script.texts(), QStringList{"Vavidizer Entry Exists For More Periods Than The Entered "
                                         "'Periods'\r\nSo You Cannot Reduce 'Periods'"});
    QVERIFY(w.periods()->text().isEmpty());
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.periods()));
    script.clear();
    w.typeEnter(QStringLiteral("3"));
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(w.row(3), QStringLiteral("II/B/Science=3"));
    // The next row is the empty last one: its class list opens.
    QCOMPARE(w.openEditor(), QStringLiteral("cboClass"));
    QCOMPARE(w.grid()->currentRow(), 4);
}

// Working periods 30, 28 allotted and a 9-period row a combined class entry added, which does not count.
void tst_WorkAllotmentEntry::loadWarningCountsOnlyOwnRows() {
    m_t->addAllotment(Anna, ClassI, 1, Maths, 28);
    addGrouped(db(), Anna, ClassII, 1, Maths, 9, 0, 4, 0, QStringLiteral("Y"), QString(""));
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Anna"));
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("28"));
    w.click("cmdEdit");
    w.clickCell(2, W::colClassName);
    w.typeEnter(QStringLiteral("I"));
    w.typeEnter(QStringLiteral("B"));
    w.typeEnter(QStringLiteral("E"));
    QCOMPARE(w.openEditor(), QStringLiteral("txtPeriods"));
    script.ok();
    w.keys(QStringLiteral("3"));
    QCOMPARE(script.texts(), QStringList{shown::kOverLoadText});
    QVERIFY(w.periods()->text().isEmpty());
    QVERIFY(w.cell(2, W::colPeriods).isEmpty());
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("28"));
    script.clear();
    w.keys(QStringLiteral("2"));
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("30"));
    w.enter();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kUpdatedText});
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(allotmentTable(db()), QStringList({"1:1/1/1=28 [0,0,0] null,null", "1:1/2/2=2 [0,0,0] null,null",
                                                "1:2/1/1=9 [0,4,0] Y,"}));
}

void tst_WorkAllotmentEntry::duplicateChoiceIsRefusedAtOnce() {
    m_t->addAllotment(Bala, ClassII, 1, Science, 4);
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Chitra"));
    QCOMPARE(w.mode(), kNew);
    QCOMPARE(w.openEditor(), QStringLiteral("cboClass"));
    QCOMPARE(w.cell(0, W::colSlNo), QStringLiteral("1"));
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("0"));
    w.typeEnter(QStringLiteral("II"));
    w.typeEnter(QStringLiteral("A"));
    script.ok();
    w.typeEnter(QStringLiteral("S"));   // Bala's already
    QCOMPARE(script.texts(), QStringList{shown::kDuplicateText});
    QCOMPARE(w.openEditor(), QStringLiteral("cboSubject"));
    QCOMPARE(w.cell(0, W::colSubjectCode), QStringLiteral("0"));
    QVERIFY(w.cell(0, W::colSubjectName).isEmpty());
    script.clear();
    w.typeEnter(QStringLiteral("M"));
    w.typeEnter(QStringLiteral("2"));
    // The same class-division-subject on the next row: the division is refused this time.
    w.typeEnter(QStringLiteral("II"));
    w.clickCell(1, W::colDivisionName);
    QCOMPARE(w.openEditor(), QStringLiteral("cboDivision"));
    w.typeEnter(QStringLiteral("A"));
    QVERIFY(script.shown.isEmpty());   // no subject on the row yet
    script.ok();
    w.typeEnter(QStringLiteral("M"));
    QCOMPARE(script.texts(), QStringList{shown::kDuplicateText});
    QCOMPARE(w.row(1), QStringLiteral("II/A/="));
}

// Leaving the subject list (by Tab or by a click into the grid) with a subject that makes a duplicate
// keeps the focus in the list, and the click opens nothing.
void tst_WorkAllotmentEntry::leavingAListWithADuplicateKeepsTheFocus() {
    m_t->addAllotment(Bala, ClassI, 1, Science, 4);
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Chitra"));
    w.typeEnter(QStringLiteral("I"));
    w.typeEnter(QStringLiteral("A"));
    w.keys(QStringLiteral("S"));
    QCOMPARE(w.cell(0, W::colSubjectName), QStringLiteral("Science"));
    script.ok();
    w.key(Qt::Key_Tab);
    QCOMPARE(script.texts(), QStringList{shown::kDuplicateText});
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.list("cboSubject")));
    QVERIFY(w.cell(0, W::colSubjectName).isEmpty());
    script.clear();
    w.keys(QStringLiteral("S"));
    script.ok();
    w.clickCell(0, W::colClassName);
    QCOMPARE(script.texts(), QStringList{shown::kDuplicateText});
    QCOMPARE(w.openEditor(), QStringLiteral("cboSubject"));
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.list("cboSubject")));
    // Another subject lets the focus go.
    script.clear();
    w.keys(QStringLiteral("M"));
    w.clickCell(0, W::colClassName);
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(w.openEditor(), QStringLiteral("cboClass"));
}

// A teacher added on the teacher master is listed once the focus leaves the add button; the chosen
// teacher and his grid are dropped.
void tst_WorkAllotmentEntry::addTeacherButtonRefillsTheList() {
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Chitra"));
    QCOMPARE(w.label("lblTeacherShortName"), QStringLiteral("CHI"));
    w.click("cmdAddTeacherName");
    m_t->addTeacher(4, QStringLiteral("Devi"), QStringLiteral("DEV"), 10);
    w.button("cmdAddTeacherName")->setFocus();
    w.list("cboTeacher")->setFocus();
    QCOMPARE(w.list("cboTeacher")->count(), 5);
    QCOMPARE(w.list("cboTeacher")->currentText(), QStringLiteral(" "));
    QVERIFY(w.label("lblTeacherShortName").isEmpty());
    QVERIFY(script.shown.isEmpty());
}

// In edit mode a grouped row and the class-teacher allotment keep their stored periods; a row removed
// with Delete Row goes; the placed row keeps its new periods.
void tst_WorkAllotmentEntry::editSaveKeepsGroupedAndClassTeacherRows() {
    annasAllotment();
    Messages::Script script;
    Screen w;
    w.editFor(QStringLiteral("Anna"));
    w.child<QLineEdit>("txtDeleteSlNo")->setFocus();
    w.keys(QStringLiteral("1"));
    QVERIFY(w.button("cmdDeleteRow")->isEnabled());
    script.answer(Answer::Yes);
    w.click("cmdDeleteRow");
    QCOMPARE(script.texts(), QStringList{"Do You Want To Delete Sl.No. 1 ?"});
    QCOMPARE(w.row(0), QStringLiteral("I/B/Maths=3"));
    QCOMPARE(w.cell(3, W::colSlNo), QStringLiteral("4"));
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("12"));
    QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdSave")));
    // A grouped row shown with other periods is still kept as stored.
    w.grid()->item(0, W::colPeriods)->setText(QStringLiteral("9"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kUpdatedText});
    QCOMPARE(allotmentTable(db()), QStringList({"1:1/2/1=3 [5,0,7] null,null", "1:2/1/2=5 [0,0,0] null,null",
                                                "1:2/2/3=4 [0,0,0] null,null"}));
}

void tst_WorkAllotmentEntry::deleteRowRefusalsAndRenumbering() {
    annasAllotment();
    Messages::Script script;
    Screen w;
    w.editFor(QStringLiteral("Anna"));
    auto* box = w.child<QLineEdit>("txtDeleteSlNo");
    box->setFocus();
    for (const char* typed : {"0", "6", "x"}) {
        box->clear();
        w.keys(QLatin1String(typed));
        QVERIFY2(!w.button("cmdDeleteRow")->isEnabled(), typed);
    }
    QVERIFY(box->text().isEmpty());   // letters are swallowed
    const QStringList refusals{"You Cannot Delete This Row Because Combined Subject entry Exists",
                               "You Cannot Delete This Row Because 'Class Teacher Entry' Exists For This Row",
                               "VaviDizer Entry Exists For This Row\rSo You Cannot Delete This Row"};
    for (int serial = 2; serial <= 4; ++serial) {
        script.clear();
        box->setFocus();
        w.keys(QString::number(serial));
        script.answers({Answer::Yes, Answer::Ok});
        w.click("cmdDeleteRow");
        QCOMPARE(script.texts().value(1), refusals[serial - 2]);
        QVERIFY(box->text().isEmpty());
    }
    QCOMPARE(w.grid()->rowCount(), 5);
    // The last, empty row may go; one empty row always stays.
    box->setFocus();
    w.keys(QStringLiteral("5"));
    script.answer(Answer::Yes);
    w.click("cmdDeleteRow");
    QCOMPARE(w.grid()->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(w.cell(r, W::colSlNo), QString::number(r + 1));
    QCOMPARE(allotmentTable(db()).size(), 4);
}

// A row removed from the grid got placed periods meanwhile (another workstation): the save is refused,
// the screen reset and nothing written.
void tst_WorkAllotmentEntry::statusRefusalResetsAndWritesNothing() {
    annasAllotment();
    const QStringList before = allotmentTable(db());
    Messages::Script script;
    Screen w;
    w.editFor(QStringLiteral("Anna"));
    w.child<QLineEdit>("txtDeleteSlNo")->setFocus();
    w.keys(QStringLiteral("1"));
    script.answer(Answer::Yes);
    w.click("cmdDeleteRow");
    place(db(), Anna, ClassI, 1, Maths, 1);
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kPlacedRefusedText});
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(w.grid()->rowCount(), 1);
    QCOMPARE(allotmentTable(db()), before);
}

// A row typed first duplicates an allotment that another teacher saved meanwhile: Save finds it though
// the user stands on another row, empties its subject and opens its class list.
void tst_WorkAllotmentEntry::duplicateOnAnotherRowRefusedAtSave() {
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Chitra"));
    for (const char* typed : {"I", "A", "S", "4", "II", "B", "S", "3"})
        w.typeEnter(QLatin1String(typed));
    QCOMPARE(w.grid()->currentRow(), 2);
    m_t->addAllotment(Bala, ClassI, 1, Science, 2);
    const QStringList before = allotmentTable(db());
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kDuplicateText});
    QCOMPARE(w.mode(), kNew);
    QCOMPARE(w.row(0), QStringLiteral("I/A/="));
    QCOMPARE(w.cell(0, W::colSubjectCode), QStringLiteral("0"));
    QCOMPARE(w.openEditor(), QStringLiteral("cboClass"));
    QCOMPARE(w.grid()->currentRow(), 0);
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("3"));
    QCOMPARE(allotmentTable(db()), before);
}

void tst_WorkAllotmentEntry::deleteAllOfATeacher() {
    m_t->addAllotment(Bala, ClassI, 1, Maths, 4);
    m_t->addAllotment(Bala, ClassI, 2, Maths, 4);
    m_t->addAllotment(Chitra, ClassI, 1, Science, 4);
    Messages::Script script;
    Screen w;
    w.newFor(QStringLiteral("Bala"));
    script.answer(Answer::No);
    w.click("cmdDelete");
    QCOMPARE(script.texts(), QStringList{"Do You Want To Delete This Work Allotment Entry ?"});
    QCOMPARE(w.mode(), kView);
    QCOMPARE(allotmentTable(db()).size(), 3);
    script.clear();
    script.answers({Answer::Yes, Answer::Ok});
    w.click("cmdDelete");
    QCOMPARE(script.texts(),
             QStringList({"Do You Want To Delete This Work Allotment Entry ?", "Record Deleted"}));
    QCOMPARE(w.mode(), kIdle);
    QCOMPARE(allotmentTable(db()), QStringList{"3:1/1/3=4 [0,0,0] null,null"});
}

// A week typed for three teachers with the keyboard alone: New by Space, the teacher typed and Enter,
// each row class, division, subject, periods with Enter, Save by its access key.
void tst_WorkAllotmentEntry::weekTypedForThreeTeachersWithTheKeyboard() {
    Messages::Script script;
    Screen w;
    w.button("cmdNew")->setFocus();
    const QList<QPair<QString, QStringList>> week{
        {"Anna", {"I", "A", "M", "6", "I", "B", "M", "6", "II", "A", "M", "7", "II", "B", "M", "7"}},
        {"Bala", {"I", "A", "E", "5", "I", "B", "E", "5", "II", "A", "E", "5"}},
        {"Chitra", {"II", "B", "E", "4", "I", "A", "S", "4", "I", "B", "S", "4"}},
    };
    for (const auto& [teacher, typed] : week) {
        QCOMPARE(w.focus(), static_cast<QWidget*>(w.button("cmdNew")));
        w.key(Qt::Key_Space);
        QCOMPARE(w.mode(), kNew);
        w.typeEnter(teacher);
        for (const QString& t : typed)
            w.typeEnter(t);
        QCOMPARE(w.openEditor(), QStringLiteral("cboClass"));
        // An access key clicks its button a moment later, as a real click would show.
        QVERIFY(script.shown.isEmpty());
        script.ok();
        w.key(Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(script.texts(), QStringList{shown::kSavedText});
        script.clear();
        QCOMPARE(w.mode(), kIdle);
    }
    QCOMPARE(allotmentTable(db()), QStringList({
                                       "1:1/1/1=6 [0,0,0] null,null",
                                       "1:1/2/1=6 [0,0,0] null,null",
                                       "1:2/1/1=7 [0,0,0] null,null",
                                       "1:2/2/1=7 [0,0,0] null,null",
                                       "2:1/1/2=5 [0,0,0] null,null",
                                       "2:1/2/2=5 [0,0,0] null,null",
                                       "2:2/1/2=5 [0,0,0] null,null",
                                       "3:1/1/3=4 [0,0,0] null,null",
                                       "3:1/2/3=4 [0,0,0] null,null",
                                       "3:2/2/2=4 [0,0,0] null,null",
                                   }));
    // Chosen again, Anna's week comes back in class and division order.
    w.key(Qt::Key_Space);
    w.typeEnter(QStringLiteral("Anna"));
    QCOMPARE(w.mode(), kView);
    QCOMPARE(w.label("lblAllotedPeriods"), QStringLiteral("26"));
}

VD_TEST_MAIN(tst_WorkAllotmentEntry)
#include "tst_workallotmententry.moc"
