// Esc in a box laid over a grid's cell, on every screen that edits a grid that way: the first Esc closes
// the box only (the screen stays, every cell and box as it was when the box opened, the grid has the
// keyboard at that cell); the next Esc is the screen's Esc (its Exit, with the question when the option
// asks it). And a name chosen from a list laid over a cell hands the keyboard back to the grid there.

#include "allotment/screens/frmWorkAllotmentEntry.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/frmClassSectionEntry.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

// Anna has one saved row (I/A Maths, 5 periods); Bala and Mohan have none. Class I's divisions are
// named X and Y, so that a fresh count (which names them A, B, ...) shows.
void addSchool(testing::TestDatabase& t) {
    data::Transaction tx(gcnnVaviDizer);
    t.addState(1, QStringLiteral("Kerala"));
    t.addCity(1, 1, QStringLiteral("Kochi"));
    t.setSchool(6, 4, 4, 2, 1);
    t.addTeacher(1, QStringLiteral("Anna"), QStringLiteral("ANN"), 10);
    t.addTeacher(2, QStringLiteral("Bala"), QStringLiteral("BAL"), 10);
    t.addTeacher(3, QStringLiteral("Mohan"), QStringLiteral("MOH"), 10);
    t.addSubject(1, QStringLiteral("Maths"), QStringLiteral("MAT"));
    t.addSubject(2, QStringLiteral("English"), QStringLiteral("ENG"));
    t.addClass(1, QStringLiteral("I"), 2, 1);
    t.addClass(2, QStringLiteral("II"), 2, 2);
    gcnnVaviDizer.execute(QStringLiteral("UPDATE ClassDivisionDetails SET DivisionName = CASE DivisionCode "
                                         "WHEN 1 THEN 'X' ELSE 'Y' END WHERE ClassCode = 1"));
    t.addAllotment(1, 1, 1, 1, 5);
    tx.commit();
    modVaviDizer::LoadSchoolTimings();
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
}

// The boxes laid over cells, and how each is opened on its screen.
enum class Box {
    TeacherNameOnEmptyRow,   // phase I: the name list over the first teacher row
    TeacherNameOnNamedRow,   // phase I: the name list over a row with a name and a free mark
    SubjectName,             // phase I: the name list over the first subject row
    AllotmentClass,          // work allotment: the class list of a new row
    AllotmentPeriods,        // work allotment: the periods box of a saved row
    ClassName,               // classes and divisions: the class name box
    DivisionCount,           // classes and divisions: the number of divisions box
    PeriodMinutes,           // school set-up: the minutes box of the period details
    WorkingDays,             // class-wise working days: the days box
};

QString formOf(Box box) {
    switch (box) {
    case Box::TeacherNameOnEmptyRow:
    case Box::TeacherNameOnNamedRow:
    case Box::SubjectName:
        return QStringLiteral("frmAutoGenerationPhaseI");
    case Box::AllotmentClass:
    case Box::AllotmentPeriods:
        return QStringLiteral("frmWorkAllotmentEntry");
    case Box::ClassName:
    case Box::DivisionCount:
        return QStringLiteral("frmClassSectionEntry");
    case Box::PeriodMinutes:
        return QStringLiteral("frmSchoolSetup");
    case Box::WorkingDays:
        return QStringLiteral("frmClasswiseWorkingDaysSetup");
    }
    return {};
}

// A screen opened on the box of a row, with the grid and the cell under the box.
struct Opened {
    std::unique_ptr<testing::ScreenDriver> w;
    QTableWidget* grid = nullptr;
    int row = 0;
    int column = 0;

    QWidget* screen() const { return w->screen(); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QVERIFY(focused());
        QTest::keyClick(focused(), key, modifiers);
    }
    void keys(const QString& text) const {
        QVERIFY(focused());
        QTest::keyClicks(focused(), text);
    }
    void click(const char* button) const { w->click(QLatin1String(button)); }
    void clickCell(const char* gridName, int r, int c) {
        grid = w->child<QTableWidget>(QLatin1String(gridName));
        row = r;
        column = c;
        testing::ScreenDriver::clickCell(grid, r, c);
    }
};

// Phase I after New with the uniform option NO: the name list lies over the first teacher row.
void phaseOneNew(Opened& o) {
    o.key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(o.w->focusedName(), QStringLiteral("cboUniformPeriod"));
    o.key(Qt::Key_Down);   // "NO"
    o.key(Qt::Key_Return);
    QCOMPARE(o.w->focusedName(), QStringLiteral("cboTeacher"));
    o.grid = o.w->child<QTableWidget>(QStringLiteral("msgTeacherDetails"));
}

// Opens the screen and its box; returns the keys that then change what the box holds.
QString open(Box box, Opened& o) {
    o.w = std::make_unique<testing::ScreenDriver>(formOf(box));
    if (!o.screen())
        return {};
    switch (box) {
    case Box::TeacherNameOnEmptyRow:
        phaseOneNew(o);
        return QStringLiteral("Mo");
    case Box::TeacherNameOnNamedRow:
        phaseOneNew(o);
        o.clickCell("msgTeacherDetails", 0, 0);
        masters::setComboText(o.w->child<QComboBox>(QStringLiteral("cboTeacher")), QStringLiteral("Anna"));
        o.key(Qt::Key_Return);
        o.clickCell("msgTeacherDetails", 0, 2);   // Anna is free in period 2
        o.clickCell("msgTeacherDetails", 0, 0);
        return QStringLiteral("Mo");
    case Box::SubjectName:
        phaseOneNew(o);
        o.clickCell("msgSubjectDetails", 0, 0);
        return QStringLiteral("En");
    case Box::AllotmentClass:
        o.click("cmdNew");
        o.keys(QStringLiteral("Bala"));
        o.key(Qt::Key_Return);   // a teacher without rows: the class list lies over the first row
        o.grid = o.w->child<QTableWidget>(QStringLiteral("msgDetails"));
        return QStringLiteral("II");
    case Box::AllotmentPeriods:
        o.click("cmdNew");
        o.keys(QStringLiteral("Anna"));
        o.key(Qt::Key_Return);
        o.click("cmdEdit");
        o.clickCell("msgDetails", 0, allotment::frmWorkAllotmentEntry::colPeriods);
        return QStringLiteral("\b7");
    case Box::ClassName:
        o.click("cmdClose");   // the instructions that cover the screen as it opens
        o.click("cmdEdit");
        o.clickCell("msgClassDetails", 0, 1);
        return QStringLiteral("V");
    case Box::DivisionCount:
        o.click("cmdClose");
        o.click("cmdEdit");
        o.clickCell("msgClassDetails", 0, 2);
        return QStringLiteral("\b3");
    case Box::PeriodMinutes:
        o.click("cmdEdit");
        o.click("cmdPeriodDetails");   // the minutes box lies over period 1
        o.grid = o.w->child<QTableWidget>(QStringLiteral("msgPeriodDuration"));
        return QStringLiteral("5");
    case Box::WorkingDays:
        o.click("cmdEdit");
        o.clickCell("msgClassDetails", 1, 2);
        return QStringLiteral("4");
    }
    return {};
}

// Everything the screen shows or keeps in its controls: every grid (hidden ones too) cell by cell, every
// label, box and list.
QStringList state(const QWidget* screen) {
    QStringList all;
    for (const QTableWidget* grid : screen->findChildren<QTableWidget*>()) {
        all << grid->objectName() + QStringLiteral(" rows %1").arg(grid->rowCount());
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            all << cells.join(QLatin1Char('|'));
        }
    }
    for (const QLabel* label : screen->findChildren<QLabel*>())
        if (!label->objectName().isEmpty())
            all << label->objectName() + QLatin1Char('=') + label->text();
    for (const QLineEdit* box : screen->findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty())
            all << box->objectName() + QLatin1Char('=') + box->text();
    for (const QComboBox* list : screen->findChildren<QComboBox*>())
        all << list->objectName() + QLatin1Char('=') + list->currentText();
    return all;
}

// The divisions the classes screen keeps for its save, as "class:code:name".
QStringList divisionsKept(const QWidget* screen) {
    QStringList all;
    if (const auto* s = qobject_cast<const structure::frmClassSectionEntry*>(screen))
        for (const structure::DivisionRow& d : s->msgTemp())
            all << QStringLiteral("%1:%2:%3").arg(d.classCode).arg(d.code).arg(d.name);
    return all;
}

}   // namespace

Q_DECLARE_METATYPE(Box)

class tst_CellEditorEsc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<testing::TestDatabase>();
        addSchool(*m_db);
    }
    void cleanup() {
        modVaviDizer::gblnConfirmExit = false;
        for (shell::ChildScreen* s : modVaviDizer::LoadedForms())
            s->unloadScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void firstEscClosesTheBoxOnly_data();
    void firstEscClosesTheBoxOnly();
    void popupEscClosesThePopupFirst();
    void listChoiceHandsTheKeyboardToTheGrid_data();
    void listChoiceHandsTheKeyboardToTheGrid();

private:
    std::unique_ptr<testing::TestDatabase> m_db;
};

void tst_CellEditorEsc::firstEscClosesTheBoxOnly_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<bool>("confirmExit");
    QTest::addColumn<bool>("exitUsable");   // false: the screen's Exit is off while the box's frame is open

    QTest::newRow("phase I teacher list on an empty row") << Box::TeacherNameOnEmptyRow << false << true;
    QTest::newRow("phase I teacher list on an empty row, exit asked")
        << Box::TeacherNameOnEmptyRow << true << true;
    QTest::newRow("phase I teacher list on a row with a mark") << Box::TeacherNameOnNamedRow << false << true;
    QTest::newRow("phase I subject list") << Box::SubjectName << false << true;
    QTest::newRow("work allotment class list") << Box::AllotmentClass << false << true;
    QTest::newRow("work allotment periods box") << Box::AllotmentPeriods << false << true;
    QTest::newRow("work allotment periods box, exit asked") << Box::AllotmentPeriods << true << true;
    QTest::newRow("classes and divisions class name box") << Box::ClassName << false << true;
    QTest::newRow("classes and divisions number of divisions box") << Box::DivisionCount << false << true;
    QTest::newRow("school set-up period minutes box") << Box::PeriodMinutes << false << false;
    QTest::newRow("class-wise working days box") << Box::WorkingDays << false << true;
    QTest::newRow("class-wise working days box, exit asked") << Box::WorkingDays << true << true;
}

void tst_CellEditorEsc::firstEscClosesTheBoxOnly() {
    QFETCH(Box, box);
    QFETCH(bool, confirmExit);
    QFETCH(bool, exitUsable);
    Messages::Script script;
    Opened o;
    const QString typed = open(box, o);
    QVERIFY(o.screen());
    QWidget* editor = o.focused();
    QVERIFY(editor && editor->parentWidget() == o.grid->viewport());
    const int row = o.grid->currentRow();
    const int column = o.grid->currentColumn();
    const QStringList before = state(o.screen());
    const QStringList keptBefore = divisionsKept(o.screen());
    o.keys(typed);
    QVERIFY2(state(o.screen()) != before, "the keys changed nothing");

    o.key(Qt::Key_Escape);
    QVERIFY2(modVaviDizer::FindForm(formOf(box)), "the first Esc closed the screen");
    QVERIFY(!editor->isVisible());
    QCOMPARE(state(o.screen()), before);
    QCOMPARE(divisionsKept(o.screen()), keptBefore);
    QCOMPARE(o.focused(), static_cast<QWidget*>(o.grid));
    QCOMPARE(o.grid->currentRow(), row);
    QCOMPARE(o.grid->currentColumn(), column);
    QVERIFY(script.shown.isEmpty());

    modVaviDizer::gblnConfirmExit = confirmExit;
    if (confirmExit)
        script.answer(Answer::No);
    o.key(Qt::Key_Escape);
    if (!exitUsable) {
        QVERIFY(modVaviDizer::FindForm(formOf(box)));
        QCOMPARE(state(o.screen()), before);
        QVERIFY(script.shown.isEmpty());
    } else if (confirmExit) {
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral("Do You Want To Exit %1 ?").arg(o.w->screen()->caption())});
        QVERIFY(modVaviDizer::FindForm(formOf(box)));
        QCOMPARE(state(o.screen()), before);
    } else {
        QVERIFY2(!modVaviDizer::FindForm(formOf(box)), "the second Esc left the screen open");
    }
}

// A list over a cell with its entries dropped down: Esc closes the entries, then the list, then the screen.
void tst_CellEditorEsc::popupEscClosesThePopupFirst() {
    Messages::Script script;
    Opened o;
    open(Box::TeacherNameOnEmptyRow, o);
    QVERIFY(o.screen());
    auto* list = qobject_cast<QComboBox*>(o.focused());
    QVERIFY(list);
    o.key(Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(list->view()->isVisible());
    o.key(Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
    QVERIFY(list->isVisible());
    QCOMPARE(o.focused(), static_cast<QWidget*>(list));
    o.key(Qt::Key_Escape);
    QVERIFY2(modVaviDizer::FindForm(formOf(Box::TeacherNameOnEmptyRow)), "the list's Esc closed the screen");
    QVERIFY(!list->isVisible());
    QCOMPARE(o.focused(), static_cast<QWidget*>(o.grid));
    o.key(Qt::Key_Escape);
    QVERIFY(!modVaviDizer::FindForm(formOf(Box::TeacherNameOnEmptyRow)));
    QVERIFY(script.shown.isEmpty());
}

void tst_CellEditorEsc::listChoiceHandsTheKeyboardToTheGrid_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("phase I teacher list") << Box::TeacherNameOnEmptyRow << "Mohan";
    QTest::newRow("phase I subject list") << Box::SubjectName << "English";
}

// Enter on the chosen name: the name stands in the cell, the grid has the keyboard at that cell, an arrow
// moves to the row's first period and Space marks it.
void tst_CellEditorEsc::listChoiceHandsTheKeyboardToTheGrid() {
    QFETCH(Box, box);
    QFETCH(QString, chosen);
    Messages::Script script;
    Opened o;
    const QString typed = open(box, o);
    QVERIFY(o.screen());
    o.keys(typed);
    QCOMPARE(qobject_cast<QComboBox*>(o.focused())->currentText(), chosen);
    o.key(Qt::Key_Return);
    QCOMPARE(o.grid->item(0, 0)->text(), chosen);
    QCOMPARE(o.focused(), static_cast<QWidget*>(o.grid));
    QCOMPARE(o.grid->currentRow(), 0);
    QCOMPARE(o.grid->currentColumn(), 0);
    o.key(Qt::Key_Right);
    QCOMPARE(o.grid->currentRow(), 0);
    QCOMPARE(o.grid->currentColumn(), 1);
    o.key(Qt::Key_Space);
    QCOMPARE(o.grid->item(0, 1)->text(), QStringLiteral("No"));
    QVERIFY(script.shown.isEmpty());
}

VD_TEST_MAIN(tst_CellEditorEsc)
#include "tst_celleditoresc.moc"
