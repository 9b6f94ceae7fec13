// The boxes laid over a grid's cells, on every screen that edits a grid that way. Esc: the first Esc
// closes the box only (the screen stays, every cell and box as it was when the box opened, the grid has
// the keyboard at that cell); the next Esc is the screen's Esc (its Exit, with the question when the
// option asks it). A name chosen from a list laid over a cell hands the keyboard back to the grid there.
// The keys that stand for the click on a cell: Return or F2 opens the cell's box, a letter or digit opens
// it with that key in it, a box opens with the cell's value selected; Tab reaches every such grid, and
// the arrows on the class list show that class's divisions as a click does. A key typed in a box that
// the box leaves to its grid (F2) opens nothing: Esc then gives the cell's value back, and Save keeps it.
// A box writes the cell it was opened on: every key and press that moves its grid's current cell ends the
// box first, its value kept in its own cell, the keyboard then on the grid (or in the box opened there),
// and Save stores what the boxes showed. A box that lends the keyboard (to the menu bar, another window) has
// its text, cursor and selection when it comes back.

#include "allotment/screens/frmWorkAllotmentEntry.h"
#include "data/Database.h"
#include "data/RuntimeTables.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/screens/frmClassSectionEntry.h"
#include "support/Gestures.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaEnum>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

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
    DivisionName,            // classes and divisions: the division name box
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
    case Box::DivisionName:
        return QStringLiteral("frmClassSectionEntry");
    case Box::PeriodMinutes:
        return QStringLiteral("frmSchoolSetup");
    case Box::WorkingDays:
        return QStringLiteral("frmClasswiseWorkingDaysSetup");
    }
    return {};
}

// The grid the box lies over.
QString gridOf(Box box) {
    switch (box) {
    case Box::TeacherNameOnEmptyRow:
    case Box::TeacherNameOnNamedRow:
        return QStringLiteral("msgTeacherDetails");
    case Box::SubjectName:
        return QStringLiteral("msgSubjectDetails");
    case Box::AllotmentClass:
    case Box::AllotmentPeriods:
        return QStringLiteral("msgDetails");
    case Box::ClassName:
    case Box::DivisionCount:
    case Box::WorkingDays:
        return QStringLiteral("msgClassDetails");
    case Box::DivisionName:
        return QStringLiteral("msgDivisionDetails");
    case Box::PeriodMinutes:
        return QStringLiteral("msgPeriodDuration");
    }
    return {};
}

const char* nameOf(Box box) {
    switch (box) {
    case Box::TeacherNameOnEmptyRow:
        return "the teacher list on an empty row";
    case Box::TeacherNameOnNamedRow:
        return "the teacher list on a row with a mark";
    case Box::SubjectName:
        return "the subject list";
    case Box::AllotmentClass:
        return "the class list";
    case Box::AllotmentPeriods:
        return "the periods box";
    case Box::ClassName:
        return "the class name box";
    case Box::DivisionCount:
        return "the number of divisions box";
    case Box::DivisionName:
        return "the division name box";
    case Box::PeriodMinutes:
        return "the minutes box";
    case Box::WorkingDays:
        return "the days box";
    }
    return "";
}

constexpr Box kBoxes[] = {Box::TeacherNameOnEmptyRow, Box::TeacherNameOnNamedRow,
                          Box::SubjectName,           Box::AllotmentClass,
                          Box::AllotmentPeriods,      Box::ClassName,
                          Box::DivisionCount,         Box::DivisionName,
                          Box::PeriodMinutes,         Box::WorkingDays};

// Every grid whose cells open a box, as "screen grid", from every screen of the program's catalog as it
// registers its grids: the tables below are taken from these, so that a grid added to a screen has rows.
QStringList gridsOpeningBoxes() {
    testing::TestDatabase t;
    addSchool(t);
    const Messages::Script quiet;
    QStringList all;
    for (const QString& form : shell::ScreenNames()) {
        const std::unique_ptr<shell::ChildScreen> screen(shell::CreateScreen(form));
        if (screen)
            for (const QTableWidget* grid : shell::CellBoxGrids(screen.get()))
                all << form + QLatin1Char(' ') + grid->objectName();
    }
    return all;
}

// The boxes the tests know on that grid ("screen grid"); none for a grid they do not know yet.
QList<Box> boxesOn(const QString& grid) {
    QList<Box> boxes;
    for (const Box box : kBoxes)
        if (formOf(box) + QLatin1Char(' ') + gridOf(box) == grid)
            boxes << box;
    return boxes;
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
    case Box::DivisionName:
        o.click("cmdClose");
        o.click("cmdEdit");
        o.clickCell("msgClassDetails", 0, 0);   // class I's divisions
        o.clickCell("msgDivisionDetails", 0, 1);
        return QStringLiteral("Z");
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

// Where a row of the key tables starts.
enum class Start {
    PeriodDetails,      // school set-up after Edit and Period Details: the minutes box over period 1 (40)
    ClassesInEdit,      // classes and divisions after Edit by its access key: the keyboard on Save
    PhaseOneTeachers,   // phase I after New with the option NO: the name list over the first teacher row
    AllotmentPeriods,   // work allotment: the periods box of Anna's saved row (5)
    WorkingDays,        // class-wise working days: the days box of class II (6)
};

void begin(Start start, Opened& o) {
    switch (start) {
    case Start::PeriodDetails:
        open(Box::PeriodMinutes, o);
        return;
    case Start::ClassesInEdit:
        o.w = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmClassSectionEntry"));
        if (!o.screen())
            return;
        o.click("cmdClose");
        o.key(Qt::Key_E, Qt::AltModifier);   // the access key presses Edit a moment later
        QTRY_COMPARE(o.w->focusedName(), QStringLiteral("cmdSave"));
        o.grid = o.w->child<QTableWidget>(QStringLiteral("msgClassDetails"));
        return;
    case Start::PhaseOneTeachers:
        open(Box::TeacherNameOnEmptyRow, o);
        return;
    case Start::AllotmentPeriods:
        open(Box::AllotmentPeriods, o);
        return;
    case Start::WorkingDays:
        open(Box::WorkingDays, o);
        return;
    }
}

// One key as a user presses it on the control that has the keyboard: a key by its name ("Return",
// "Shift+Tab", "Alt+E"), or text typed key by key after an apostrophe ("'40"), each key to the control
// that has the keyboard then.
void press(const Opened& o, const QString& token) {
    if (token.startsWith(QLatin1Char('\''))) {
        for (const QChar c : token.mid(1))
            o.keys(QString(c));
        return;
    }
    const QKeySequence sequence(token);
    QVERIFY2(sequence.count() == 1, qPrintable(token));
    o.key(sequence[0].key(), sequence[0].keyboardModifiers());
}

// The grid that a control lies over (a box on its viewport) or is.
const QTableWidget* gridOf(const QWidget* w) {
    if (const auto* grid = qobject_cast<const QTableWidget*>(w))
        return grid;
    const QWidget* viewport = w ? w->parentWidget() : nullptr;
    return viewport ? qobject_cast<const QTableWidget*>(viewport->parentWidget()) : nullptr;
}

// Where the keyboard is and what it finds there: the control's name, its text (a list's entry), the
// text selected in it, and the current cell ("row,column") of the grid it lies over or is.
QStringList keyboardAt() {
    const QWidget* w = QApplication::focusWidget();
    QString text, selected;
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
        text = box->text();
        selected = box->selectedText();
    } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
        text = list->currentText();
    }
    const QTableWidget* grid = gridOf(w);
    return {w ? w->objectName() : QString(), text, selected,
            grid ? QStringLiteral("%1,%2").arg(grid->currentRow()).arg(grid->currentColumn()) : QString()};
}

// The first column of what the query selects, row by row.
QStringList storedBy(const QString& query) {
    QStringList values;
    for (const data::Row& row : gcnnVaviDizer.select(query))
        values << row.toText(0);
    return values;
}

// ---- a box over a cell and the moves of its grid's current cell

// Ravi's rows, a third class with three divisions and two more subjects, so that each grid has a row above
// and below the one its box is opened on, and each list names no other row holds on either side of the one
// typed.
void addRowsAround(testing::TestDatabase& t) {
    data::Transaction tx(gcnnVaviDizer);
    t.addTeacher(4, QStringLiteral("Ravi"), QStringLiteral("RAV"), 24);
    t.addClass(3, QStringLiteral("III"), 3, 3);
    t.addSubject(3, QStringLiteral("Physics"), QStringLiteral("PHY"));
    t.addSubject(4, QStringLiteral("Science"), QStringLiteral("SCI"));
    t.addAllotment(4, 1, 1, 2, 2);
    t.addAllotment(4, 1, 2, 2, 1);
    t.addAllotment(4, 2, 1, 2, 1);
    t.addAllotment(4, 3, 1, 2, 3);
    tx.commit();
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
}

// The boxes laid over a cell with rows above and below it.
enum class Over {
    AllotmentPeriods,    // work allotment: the periods of Ravi's second row, I-Y (1)
    AllotmentSubject,    // work allotment: the subject list of the same row (English, as the rows around)
    AllotmentClass,      // work allotment: the class list of the same row (I)
    AllotmentDivision,   // work allotment: the division list of Ravi's last row, III-A
    PhaseOneTeacher,     // phase I: the teacher list over the second of Anna's and Bala's rows
    PhaseOneSubject,     // phase I: the subject list over the second of English's and Maths's rows
    ClassName,           // classes and divisions: class II's name
    DivisionCount,       // classes and divisions: class II's number of divisions (2)
    ClassOrder,          // classes and divisions: class II's order (2)
    DivisionName,        // classes and divisions: class III's second division (B)
    WorkingDays,         // class-wise working days: class II's days (6)
    PeriodMinutes,       // school set-up: P2's minutes (40)
};

struct OverCell {
    Over over;
    const char* name;
    const char* grid;
    int row;             // the row the box is opened on
    int column;          // and its column: what the box writes
    int rows;            // the grid's rows that Save stores, from the first
    QString typed;       // typed over the box's value, selected as it opens
    QStringList then;    // pressed after the move, wherever the keyboard is then (as press() takes them)
    QString query;       // what Save stored, in the grid's order
    QStringList save;    // the keys that save, from wherever the keyboard is
    QString first;       // typed over the value of the first row's box, then `more` after it: what the
    QString more;        // box shows then is a value it takes
    bool list = false;   // a list: what it shows stands in its cell once it is left
    QString saved = QStringLiteral("Record Updated");
    bool stores = true;   // false: Save refuses the row as the box left it (a class without its division)
};

const QList<OverCell> kOverCells{
    {Over::AllotmentPeriods,
     "work allotment periods",
     "msgDetails",
     1,
     allotment::frmWorkAllotmentEntry::colPeriods,
     4,
     "3",
     {"Ctrl+A", "'2"},
     "SELECT NoOfSectionPeriods FROM WorkAllotmentEntry WHERE TeacherCode = 4 ORDER BY ClassCode, "
     "DivisionCode",
     {"Alt+S"},
     "1",
     "2"},
    {Over::ClassName,
     "classes and divisions class name",
     "msgClassDetails",
     1,
     1,
     3,
     "V",
     {"'Q"},
     "SELECT ClassName FROM ClassDivisionMaster WHERE ClassCode > 0 ORDER BY ClassCode",
     {"Alt+S"},
     "V",
     "Q"},
    {Over::DivisionCount,
     "classes and divisions number of divisions",
     "msgClassDetails",
     1,
     2,
     3,
     "4",
     {"'5"},
     "SELECT NoOfDivisions FROM ClassDivisionMaster WHERE ClassCode > 0 ORDER BY ClassCode",
     {"Alt+S"},
     "1",
     "2"},
    {Over::DivisionName,
     "classes and divisions division name",
     "msgDivisionDetails",
     1,
     1,
     3,
     "E",
     {"'F"},
     "SELECT DivisionName FROM ClassDivisionDetails WHERE ClassCode = 3 ORDER BY DivisionCode",
     {"Alt+S"},
     "E",
     "F"},
    // What is typed after the move replaces the whole text of a box that kept the keyboard: a day is one
    // digit, the periods stay within the teacher's.
    {Over::WorkingDays,
     "class-wise working days",
     "msgClassDetails",
     1,
     2,
     3,
     "4",
     {"Ctrl+A", "'5"},
     "SELECT NoOfWorkingDays FROM ClasswiseNoOfWorkingDays WHERE ClassCode > 0 ORDER BY ClassCode",
     {"Alt+S"},
     "0",
     "5"},
    {Over::PeriodMinutes,
     "school set-up period minutes",
     "msgPeriodDuration",
     1,
     2,
     4,
     "45",
     {"'35"},
     "SELECT Minutes FROM PeriodDuration WHERE PeriodCode > 0 ORDER BY PeriodCode",
     {"Tab", "Return", "Alt+S"},
     "4",
     "5"},
    {Over::AllotmentSubject,
     "work allotment subject list",
     "msgDetails",
     1,
     allotment::frmWorkAllotmentEntry::colSubjectName,
     4,
     "Ma",
     {"Ctrl+A", "'2"},
     "SELECT s.SubjectName FROM WorkAllotmentEntry w JOIN SubjectMaster s ON s.SubjectCode = w.SubjectCode "
     "WHERE w.TeacherCode = 4 ORDER BY w.ClassCode, w.DivisionCode",
     {"Alt+S"},
     {},
     {},
     true},
    {Over::PhaseOneTeacher,
     "phase I teacher list",
     "msgTeacherDetails",
     1,
     0,
     2,
     "Mo",
     {},
     "SELECT TeacherName FROM AGP1TeacherDetails ORDER BY rowid",
     {"Alt+S"},
     {},
     {},
     true,
     QStringLiteral("Record Saved")},
    {Over::ClassOrder,
     "classes and divisions class order",
     "msgClassDetails",
     1,
     3,
     3,
     "4",
     {"'5"},
     "SELECT ClassOrder FROM ClassDivisionMaster WHERE ClassCode > 0 ORDER BY ClassCode",
     {"Alt+S"},
     "1",
     "2"},
    {Over::PhaseOneSubject,
     "phase I subject list",
     "msgSubjectDetails",
     1,
     0,
     2,
     "Sc",
     {},
     "SELECT SubjectName FROM AGP1SubjectDetails ORDER BY rowid",
     {"Alt+S"},
     {},
     {},
     true,
     QStringLiteral("Record Saved")},
    {Over::AllotmentDivision,
     "work allotment division list",
     "msgDetails",
     3,
     allotment::frmWorkAllotmentEntry::colDivisionName,
     4,
     "C",
     {},
     "SELECT d.DivisionName FROM WorkAllotmentEntry w JOIN ClassDivisionDetails d "
     "ON d.ClassCode = w.ClassCode AND d.DivisionCode = w.DivisionCode "
     "WHERE w.TeacherCode = 4 ORDER BY w.ClassCode, w.DivisionCode",
     {"Alt+S"},
     {},
     {},
     true},
    // Another class takes the row's division away: Save then refuses the row, whatever the list shows.
    {Over::AllotmentClass,
     "work allotment class list",
     "msgDetails",
     1,
     allotment::frmWorkAllotmentEntry::colClassName,
     4,
     "II",
     {},
     "SELECT c.ClassName FROM WorkAllotmentEntry w JOIN ClassDivisionMaster c ON c.ClassCode = w.ClassCode "
     "WHERE w.TeacherCode = 4 ORDER BY w.ClassCode, w.DivisionCode",
     {"Alt+S"},
     {},
     {},
     true,
     QStringLiteral("Enter Details Properly"),
     false},
};

// Opens the screen with the box over its cell, the keyboard in it.
void openOver(const OverCell& at, Opened& o) {
    switch (at.over) {
    case Over::AllotmentPeriods:
    case Over::AllotmentSubject:
    case Over::AllotmentClass:
    case Over::AllotmentDivision:
        o.w = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmWorkAllotmentEntry"));
        o.click("cmdNew");
        o.keys(QStringLiteral("Ravi"));
        o.key(Qt::Key_Return);
        o.click("cmdEdit");
        o.clickCell(at.grid, at.row, at.column);
        return;
    case Over::ClassName:
    case Over::DivisionCount:
    case Over::DivisionName:
    case Over::ClassOrder:
        o.w = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmClassSectionEntry"));
        o.click("cmdClose");
        o.click("cmdEdit");
        if (at.over == Over::DivisionName)
            o.clickCell("msgClassDetails", 2, 0);   // class III's divisions
        o.clickCell(at.grid, at.row, at.column);
        return;
    case Over::WorkingDays:
        o.w = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmClasswiseWorkingDaysSetup"));
        o.click("cmdEdit");
        o.clickCell(at.grid, at.row, at.column);
        return;
    case Over::PeriodMinutes:
        o.w = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmSchoolSetup"));
        o.click("cmdEdit");
        o.click("cmdPeriodDetails");   // the minutes box over P1; Return lays it over P2
        o.key(Qt::Key_Return);
        o.grid = o.w->child<QTableWidget>(QLatin1String(at.grid));
        o.row = at.row;
        o.column = at.column;
        return;
    case Over::PhaseOneTeacher:
    case Over::PhaseOneSubject:
        o.w = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmAutoGenerationPhaseI"));
        phaseOneNew(o);
        if (at.over == Over::PhaseOneSubject)
            o.clickCell(at.grid, 0, 0);
        // Chosen without typing, so that the name typed next is searched for alone.
        for (const QString& name : at.over == Over::PhaseOneSubject
                                       ? QStringList{QStringLiteral("English"), QStringLiteral("Maths")}
                                       : QStringList{QStringLiteral("Anna"), QStringLiteral("Bala")}) {
            masters::setComboText(qobject_cast<QComboBox*>(o.focused()), name);
            o.key(Qt::Key_Return);
            o.key(Qt::Key_Down);
            o.key(Qt::Key_Return);
        }
        o.clickCell(at.grid, at.row, at.column);
        return;
    }
}

// The texts of one column of the grid.
QStringList columnOf(const QTableWidget* grid, int column) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << (grid->item(r, column) ? grid->item(r, column)->text().trimmed() : QString());
    return texts;
}

// The cell of `grid` under the box that has the keyboard, when a box over one of its cells has it.
QModelIndex cellUnderTheKeyboard(const QTableWidget* grid) {
    const QWidget* at = QApplication::focusWidget();
    for (; at && at->parentWidget() && at->parentWidget() != grid->viewport(); at = at->parentWidget())
        if (at->isWindow())
            return {};
    return at && at->parentWidget() == grid->viewport() ? grid->indexAt(at->geometry().center())
                                                        : QModelIndex();
}

// The keys by which Qt's own grid moves its current cell, set as the screens set theirs (one cell chosen
// at a time, no editing by its own keys, Tab leaving it): every key Qt names, alone and with Shift, Ctrl
// or Alt, pressed on a cell in the middle of a grid with rows and columns on every side. (A character
// typed searches the grid's rows by their text; a box over a cell takes what is typed itself.)
QList<QKeyCombination> keysMovingAGrid() {
    QTableWidget grid(12, 5);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setTabKeyNavigation(false);
    grid.resize(300, 150);
    grid.show();
    QList<QKeyCombination> moving;
    const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
    for (int k = 0; k < keys.keyCount(); ++k)
        for (const Qt::KeyboardModifier modifier :
             {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            const auto key = Qt::Key(keys.value(k));
            if (key == Qt::Key_unknown || (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock))
                continue;
            grid.setCurrentCell(6, 2);
            // With the text a keyboard gives it: a printable key types its character.
            const bool types = key < 0x100 && modifier != Qt::ControlModifier && modifier != Qt::AltModifier;
            QKeyEvent pressed(QEvent::KeyPress, key, modifier, types ? QString(QChar(key)) : QString());
            QCoreApplication::sendEvent(&grid, &pressed);
            if ((grid.currentRow() != 6 || grid.currentColumn() != 2) &&
                !moving.contains(QKeyCombination(modifier, key)))   // a key Qt names twice (Key_Any)
                moving << QKeyCombination(modifier, key);
        }
    return moving;
}

// How a key is named in a row, and typed by press().
QString keyName(QKeyCombination key) { return QKeySequence(key).toString(QKeySequence::PortableText); }

// The presses that move a grid's current cell to the cell they land on: a click by every mouse button, a
// double click, a finger's tap and a stylus's stroke.
QList<std::pair<testing::Gesture, Qt::MouseButton>> pressesOnACell() {
    using testing::Gesture;
    QList<std::pair<Gesture, Qt::MouseButton>> presses;
    for (const auto& [button, name] : testing::ByEveryButton(Gesture::Click))
        presses.append({Gesture::Click, button});
    presses.append({Gesture::DoubleClick, Qt::LeftButton});
    presses.append({Gesture::Tap, Qt::NoButton});
    presses.append({Gesture::Stroke, Qt::NoButton});
    return presses;
}

QString pressName(testing::Gesture gesture, Qt::MouseButton button) {
    for (const auto& [b, name] : testing::ByEveryButton(gesture))
        if (b == button)
            return name;
    return testing::GestureName(gesture);
}

}   // namespace

Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(std::optional<Box>)
Q_DECLARE_METATYPE(testing::Gesture)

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
        delete shell::mdiVaviDizer::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_db.reset();
    }

    void firstEscClosesTheBoxOnly_data();
    void firstEscClosesTheBoxOnly();
    void popupEscClosesThePopupFirst();
    void listChoiceHandsTheKeyboardToTheGrid_data();
    void listChoiceHandsTheKeyboardToTheGrid();
    void keysOpenTheBox_data();
    void keysOpenTheBox();
    void keyAfterEscOpensTheBoxAgain_data();
    void keyAfterEscOpensTheBoxAgain();
    void classListArrowsShowTheDivisions_data();
    void classListArrowsShowTheDivisions();
    void aKeyLeftToTheGridOpensNothing_data();
    void aKeyLeftToTheGridOpensNothing();
    void escAfterAKeyLeftToTheGridSavesTheCellsValue_data();
    void escAfterAKeyLeftToTheGridSavesTheCellsValue();
    void aMoveOfTheGridEndsTheBoxFirst_data();
    void aMoveOfTheGridEndsTheBoxFirst();
    void aKeyMovingNothingLeavesTheBoxItsKeyboard_data();
    void aKeyMovingNothingLeavesTheBoxItsKeyboard();
    void aBoxLendingTheKeyboardKeepsItsSelection_data();
    void aBoxLendingTheKeyboardKeepsItsSelection();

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

void tst_CellEditorEsc::keysOpenTheBox_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("keyboard");   // keyboardAt(): control, text, selected text, cell

    const QStringList tabToClasses{"Tab", "Tab", "Tab"};   // from Save on: Cancel, Exit, the class list
    QTest::newRow("school set-up: Return after Esc in P4 opens its minutes box again")
        << Start::PeriodDetails
        << QStringList{"'40", "Return", "'40", "Return", "'40", "Return", "'4", "Esc", "Return"}
        << QStringList{"txtDurationInMinutes", "40", "40", "3,2"};
    QTest::newRow("school set-up: F2 after Esc opens the minutes box again")
        << Start::PeriodDetails << QStringList{"'4", "Esc", "F2"}
        << QStringList{"txtDurationInMinutes", "40", "40", "0,2"};
    QTest::newRow("school set-up: digits after Esc open the minutes box with them")
        << Start::PeriodDetails << QStringList{"'4", "Esc", "'35"}
        << QStringList{"txtDurationInMinutes", "35", "", "0,2"};
    QTest::newRow("school set-up: minutes typed over 40 replace it")
        << Start::PeriodDetails << QStringList{"'45"} << QStringList{"txtDurationInMinutes", "45", "", "0,2"};
    QTest::newRow("school set-up: Up opens the box above with its minutes selected")
        << Start::PeriodDetails << QStringList{"'45", "Return", "Up"}
        << QStringList{"txtDurationInMinutes", "45", "45", "0,2"};
    QTest::newRow("school set-up: Tab leaves the minutes box for Close")
        << Start::PeriodDetails << QStringList{"Tab"} << QStringList{"cmdClose", "", "", ""};
    QTest::newRow("classes in Edit: Tab reaches the class list, Return opens the name box")
        << Start::ClassesInEdit << tabToClasses + QStringList{"Return"}
        << QStringList{"txtClassName", "I", "I", "0,1"};
    QTest::newRow("classes in Edit: Esc in the name box, then F2 opens it again")
        << Start::ClassesInEdit << tabToClasses + QStringList{"Return", "'V", "Esc", "F2"}
        << QStringList{"txtClassName", "I", "I", "0,1"};
    QTest::newRow("classes in Edit: letters on a name cell open its box with them")
        << Start::ClassesInEdit << tabToClasses + QStringList{"Down", "'IV"}
        << QStringList{"txtClassName", "IV", "", "1,1"};
    QTest::newRow("classes in Edit: a third class after the last class order")
        << Start::ClassesInEdit
        << tabToClasses + QStringList{"Down", "Right", "Right", "Return", "Return", "'III"}
        << QStringList{"txtClassName", "III", "", "2,1"};
    QTest::newRow("classes in Edit: Tab goes on to the division list, Return opens its name box")
        << Start::ClassesInEdit << tabToClasses + QStringList{"Tab", "Return"}
        << QStringList{"txtDivisionName", "X", "X", "0,1"};
    QTest::newRow("classes in Edit: Tab leaves the name box for the division list")
        << Start::ClassesInEdit << tabToClasses + QStringList{"Return", "Tab"}
        << QStringList{"msgDivisionDetails", "", "", "0,1"};
    QTest::newRow("classes in Edit: Shift+Tab comes back from the division list to the class list")
        << Start::ClassesInEdit << tabToClasses + QStringList{"Tab", "Shift+Tab"}
        << QStringList{"msgClassDetails", "", "", "0,1"};
    QTest::newRow("phase I: Tab past the teacher list's last cell reaches the subject list")
        << Start::PhaseOneTeachers
        << QStringList{"Down", "Return", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"}
        << QStringList{"cboSubject", " ", "", "0,0"};
    QTest::newRow(
        "phase I: Tab in the teacher list's last cell, reached by the arrows, reaches the subject list")
        << Start::PhaseOneTeachers
        << QStringList{"Down", "Return", "Down", "Right", "Right", "Right", "Right", "Tab"}
        << QStringList{"msgSubjectDetails", "", "", "0,0"};
    QTest::newRow("phase I: F2 after Esc lays the name list again")
        << Start::PhaseOneTeachers << QStringList{"Esc", "F2"} << QStringList{"cboTeacher", " ", "", "0,0"};
    QTest::newRow("work allotment: a digit typed over the periods replaces them")
        << Start::AllotmentPeriods << QStringList{"'7"}
        << QStringList{"txtPeriods", "7", "",
                       QStringLiteral("0,%1").arg(allotment::frmWorkAllotmentEntry::colPeriods)};
    QTest::newRow("class-wise working days: Esc, then Return opens the days box again")
        << Start::WorkingDays << QStringList{"'4", "Esc", "Return"}
        << QStringList{"txtWorkingDays", "6", "6", "1,2"};
    QTest::newRow("class-wise working days: a digit after Esc opens the box with it")
        << Start::WorkingDays << QStringList{"'4", "Esc", "'5"}
        << QStringList{"txtWorkingDays", "5", "", "1,2"};
}

void tst_CellEditorEsc::keysOpenTheBox() {
    QFETCH(Start, start);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, keyboard);
    Messages::Script script;
    Opened o;
    begin(start, o);
    QVERIFY(o.screen());
    for (const QString& key : keys)
        press(o, key);
    QCOMPARE(keyboardAt(), keyboard);
    QVERIFY(QApplication::focusWidget()->isVisible());
    QVERIFY(script.shown.isEmpty());
}

void tst_CellEditorEsc::keyAfterEscOpensTheBoxAgain_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<QString>("key");

    QTest::newRow("phase I teacher list on an empty row, F2") << Box::TeacherNameOnEmptyRow << "F2";
    QTest::newRow("phase I teacher list on a row with a mark, Return")
        << Box::TeacherNameOnNamedRow << "Return";
    QTest::newRow("phase I subject list, F2") << Box::SubjectName << "F2";
    QTest::newRow("work allotment class list, Return") << Box::AllotmentClass << "Return";
    QTest::newRow("work allotment periods box, Return") << Box::AllotmentPeriods << "Return";
    QTest::newRow("classes and divisions class name box, F2") << Box::ClassName << "F2";
    QTest::newRow("classes and divisions number of divisions box, Return") << Box::DivisionCount << "Return";
    QTest::newRow("school set-up period minutes box, Return") << Box::PeriodMinutes << "Return";
    QTest::newRow("class-wise working days box, F2") << Box::WorkingDays << "F2";
}

// Esc, then the key: the same box lies over the same cell again, holding the cell's value selected.
void tst_CellEditorEsc::keyAfterEscOpensTheBoxAgain() {
    QFETCH(Box, box);
    QFETCH(QString, key);
    Messages::Script script;
    Opened o;
    const QString typed = open(box, o);
    QVERIFY(o.screen());
    const QStringList opened = keyboardAt();
    o.keys(typed);
    o.key(Qt::Key_Escape);
    QCOMPARE(o.focused(), static_cast<QWidget*>(o.grid));
    press(o, key);
    QCOMPARE(keyboardAt(), opened);
    if (qobject_cast<QLineEdit*>(o.focused()) && !opened[1].isEmpty())
        QCOMPARE(opened[2], opened[1]);
    QVERIFY(o.focused()->isVisible());
    QVERIFY(script.shown.isEmpty());
}

void tst_CellEditorEsc::classListArrowsShowTheDivisions_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("classRow");
    QTest::addColumn<QStringList>("divisions");
    QTest::newRow("Tab into the list shows the first class's") << QStringList{} << 0 << QStringList{"X", "Y"};
    QTest::newRow("Down shows the second class's") << QStringList{"Down"} << 1 << QStringList{"A", "B"};
    QTest::newRow("Down and Up show the first class's again")
        << QStringList{"Down", "Up"} << 0 << QStringList{"X", "Y"};
    QTest::newRow("Down after Esc in a name box")
        << QStringList{"Return", "Esc", "Down"} << 1 << QStringList{"A", "B"};
}

// The class list in Edit, reached by Tab: moving its current row by the arrows shows that class's
// divisions, and the division list's box then edits that class's division.
void tst_CellEditorEsc::classListArrowsShowTheDivisions() {
    QFETCH(QStringList, keys);
    QFETCH(int, classRow);
    QFETCH(QStringList, divisions);
    Messages::Script script;
    Opened o;
    begin(Start::ClassesInEdit, o);
    QVERIFY(o.screen());
    for (const QString& key : QStringList{"Tab", "Tab", "Tab"} + keys)
        press(o, key);
    QCOMPARE(o.focused(), static_cast<QWidget*>(o.grid));
    QCOMPARE(o.grid->currentRow(), classRow);
    auto* divisionList = o.w->child<QTableWidget>(QStringLiteral("msgDivisionDetails"));
    QCOMPARE(testing::ScreenDriver::column(divisionList, 1), divisions);
    press(o, QStringLiteral("Tab"));
    press(o, QStringLiteral("'Z"));
    QCOMPARE(o.w->focusedName(), QStringLiteral("txtDivisionName"));
    const auto* kept = qobject_cast<structure::frmClassSectionEntry*>(o.screen());
    QVERIFY(std::any_of(kept->msgTemp().begin(), kept->msgTemp().end(), [&](const structure::DivisionRow& d) {
        return d.classCode == classRow + 1 && d.code == 1 && d.name == QLatin1String("Z");
    }));
    QVERIFY(script.shown.isEmpty());
}

void tst_CellEditorEsc::aKeyLeftToTheGridOpensNothing_data() {
    QTest::addColumn<std::optional<Box>>("box");   // none: a grid the test knows no box of
    QTest::addColumn<QString>("key");
    const QStringList grids = gridsOpeningBoxes();
    QVERIFY(!grids.isEmpty());
    for (const QString& grid : grids) {
        const QList<Box> boxes = boxesOn(grid);
        if (boxes.isEmpty())
            QTest::addRow("%s: no box known", qPrintable(grid)) << std::optional<Box>() << QString();
        for (const Box box : boxes)
            for (const char* key : {"F2"})
                QTest::addRow("%s, %s, %s", qPrintable(grid), nameOf(box), key) << std::optional(box) << key;
    }
}

// What was typed in the box, then a key the box leaves to its grid (F2 types nothing in a box): the box
// stays as it was, over its cell with the keyboard, and is not laid again, so that Esc still gives the
// cell's value back, every cell and box as it was when the box opened.
void tst_CellEditorEsc::aKeyLeftToTheGridOpensNothing() {
    QFETCH(std::optional<Box>, box);
    QFETCH(QString, key);
    QVERIFY2(box, "a grid whose cells open a box: open one for the tests in open()");
    Messages::Script script;
    Opened o;
    const QString typed = open(*box, o);
    QVERIFY(o.screen());
    QWidget* editor = o.focused();
    QVERIFY(editor && editor->parentWidget() == o.grid->viewport());
    const QStringList before = state(o.screen());
    const QStringList keptBefore = divisionsKept(o.screen());
    o.keys(typed);
    const QStringList typedIn = keyboardAt();
    const QStringList shownTyped = state(o.screen());
    QVERIFY2(shownTyped != before, "the keys changed nothing");

    press(o, key);
    QCOMPARE(keyboardAt(), typedIn);
    QCOMPARE(state(o.screen()), shownTyped);
    QVERIFY(script.shown.isEmpty());
    o.key(Qt::Key_Escape);
    QVERIFY2(modVaviDizer::FindForm(formOf(*box)), "Esc closed the screen");
    QVERIFY(!editor->isVisible());
    QCOMPARE(state(o.screen()), before);
    QCOMPARE(divisionsKept(o.screen()), keptBefore);
    QCOMPARE(o.focused(), static_cast<QWidget*>(o.grid));
    QVERIFY(script.shown.isEmpty());
}

void tst_CellEditorEsc::escAfterAKeyLeftToTheGridSavesTheCellsValue_data() {
    QTest::addColumn<Start>("start");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("classes in Edit: II typed over as ZZ, F2, Esc, Save")
        << Start::ClassesInEdit
        << QStringList{"Tab", "Tab", "Tab", "Down", "Return", "'ZZ", "F2", "Esc", "Alt+S"}
        << QStringList{"Record Updated"}
        << "SELECT ClassName FROM ClassDivisionMaster WHERE ClassCode > 0 ORDER BY ClassCode"
        << QStringList{"I", "II"};
    QTest::newRow("work allotment: 5 periods typed over as 3, F2, Esc, Save")
        << Start::AllotmentPeriods << QStringList{"'3", "F2", "Esc", "Alt+S"} << QStringList{"Record Updated"}
        << "SELECT NoOfSectionPeriods FROM WorkAllotmentEntry" << QStringList{"5"};
    QTest::newRow("school set-up: P1's 40 minutes typed over as 45, F2, Esc, Tab, Return on Close, Save")
        << Start::PeriodDetails << QStringList{"'45", "F2", "Esc", "Tab", "Return", "Alt+S"}
        << QStringList{"Record Updated"}
        << "SELECT Minutes FROM PeriodDuration WHERE PeriodCode > 0 ORDER BY PeriodCode"
        << QStringList{"40", "40", "40", "40"};
}

// What Esc gave back is what Save stores (its access key presses it a moment later).
void tst_CellEditorEsc::escAfterAKeyLeftToTheGridSavesTheCellsValue() {
    QFETCH(Start, start);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, told);
    QFETCH(QString, query);
    QFETCH(QStringList, stored);
    Messages::Script script;
    script.ok(int(told.size()));
    Opened o;
    begin(start, o);
    QVERIFY(o.screen());
    const QStringList storedBefore = storedBy(query);
    QSignalSpy saved(o.w->button(QStringLiteral("cmdSave")), &QPushButton::clicked);
    for (const QString& key : keys)
        press(o, key);
    QTRY_COMPARE(saved.size(), 1);
    QCOMPARE(script.texts(), told);
    QCOMPARE(storedBy(query), stored);
    QCOMPARE(storedBefore, stored);
}

void tst_CellEditorEsc::aMoveOfTheGridEndsTheBoxFirst_data() {
    QTest::addColumn<int>("over");
    QTest::addColumn<QString>("key");   // empty: the press below
    QTest::addColumn<testing::Gesture>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    const QList<QKeyCombination> keys = keysMovingAGrid();
    QVERIFY(keys.contains(QKeyCombination(Qt::Key_Down)));
    for (int k = 0; k < kOverCells.size(); ++k) {
        for (const QKeyCombination key : keys)
            QTest::addRow("%s, %s", kOverCells[k].name, qPrintable(keyName(key)))
                << k << keyName(key) << testing::Gesture::Click << Qt::NoButton;
        for (const auto& [gesture, button] : pressesOnACell())
            QTest::addRow("%s, %s on the cell below", kOverCells[k].name,
                          qPrintable(pressName(gesture, button)))
                << k << QString() << gesture << button;
    }
}

// A box over a cell in the middle of its grid, a new value typed in it, then a key or a press that would
// move the grid's current cell, then more typed wherever the keyboard is, then Save. The box's own cell
// keeps what the box showed; the keyboard is on the grid or in a box over its current cell, which shows
// its own cell's value; nothing else changes; Save stores what the boxes showed (or refuses a row a box
// left without a part it needs, storing nothing).
void tst_CellEditorEsc::aMoveOfTheGridEndsTheBoxFirst() {
    QFETCH(int, over);
    QFETCH(QString, key);
    QFETCH(testing::Gesture, gesture);
    QFETCH(Qt::MouseButton, button);
    const OverCell& at = kOverCells[over];
    addRowsAround(*m_db);
    Messages::Script script;
    Opened o;
    openOver(at, o);
    QVERIFY(o.screen());
    const QStringList storedBefore = at.stores ? QStringList() : storedBy(at.query);
    QWidget* box = o.focused();
    QVERIFY(box && box->parentWidget() == o.grid->viewport());
    QCOMPARE(o.grid->currentRow(), at.row);
    QCOMPARE(o.grid->currentColumn(), at.column);
    QStringList cells = columnOf(o.grid, at.column);
    o.keys(at.typed);
    auto* list = qobject_cast<QComboBox*>(box);
    const QString chosen = list ? list->currentText() : QString();
    if (list) {
        QVERIFY(chosen.startsWith(at.typed));
        cells[at.row] = columnOf(o.grid, at.column).at(at.row);   // written at once, or once it is left
    } else {
        cells[at.row] = at.typed;
    }
    QCOMPARE(columnOf(o.grid, at.column), cells);

    // A box open over a cell lies over the current one; what the box that has the keyboard shows is that
    // cell's.
    const auto boxOverTheCurrentCell = [&] {
        for (const QWidget* open : o.grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (open->isVisible())
                QCOMPARE(o.grid->indexAt(open->geometry().center()), o.grid->currentIndex());
        const QModelIndex under = cellUnderTheKeyboard(o.grid);
        if (!under.isValid())
            return;
        QCOMPARE(under, o.grid->currentIndex());
        if (const auto* text = qobject_cast<const QLineEdit*>(QApplication::focusWidget()))
            QCOMPARE(text->text().trimmed(), o.grid->model()->data(under).toString().trimmed());
    };
    if (key.isEmpty()) {
        const QRect below = o.grid->visualRect(o.grid->model()->index(at.row + 1, at.column));
        testing::Deliver(gesture, button, o.grid->viewport(), below.center());
    } else {
        press(o, key);
    }
    QVERIFY(script.shown.isEmpty());
    boxOverTheCurrentCell();
    // A list still over its cell kept the key for itself (its entries dropped down, another entry chosen);
    // one that ended has what it showed in its own cell.
    if (list) {
        const bool stillOver =
            list->isVisible() && o.grid->indexAt(list->geometry().center()).row() == at.row;
        cells[at.row] = stillOver ? columnOf(o.grid, at.column).at(at.row) : chosen;
    }
    QCOMPARE(columnOf(o.grid, at.column), cells);
    // The entries a list dropped down go up again.
    if (QApplication::activePopupWidget())
        press(o, QStringLiteral("Esc"));
    // The keyboard is on the grid, or in the box laid over its current cell (the list that kept the key, the
    // box the key or press opened there), never on whatever follows in the Tab order.
    QVERIFY2(o.focused() == o.grid || cellUnderTheKeyboard(o.grid).isValid(),
             qPrintable(o.focused() ? o.focused()->objectName() : QStringLiteral("no control")));

    for (const QString& k : at.then)
        press(o, k);
    QVERIFY(script.shown.isEmpty());
    boxOverTheCurrentCell();
    if (const QModelIndex typedInto = cellUnderTheKeyboard(o.grid);
        typedInto.isValid() && typedInto.column() == at.column)
        cells[typedInto.row()] = o.grid->model()->data(typedInto).toString().trimmed();
    QCOMPARE(columnOf(o.grid, at.column), cells);

    // A list that has the keyboard stands for the entry it shows (the blank entry for none): Save leaves it
    // first.
    if (const QModelIndex under = cellUnderTheKeyboard(o.grid);
        under.isValid() && list && list->hasFocus() && !list->currentText().trimmed().isEmpty())
        cells[under.row()] = list->currentText();
    const QStringList shown = cells.mid(0, at.rows);
    script.ok();
    for (const QString& k : at.save)
        press(o, k);
    QTRY_COMPARE(script.texts(), QStringList{at.saved});
    QCOMPARE(storedBy(at.query), at.stores ? shown : storedBefore);
}

void tst_CellEditorEsc::aKeyMovingNothingLeavesTheBoxItsKeyboard_data() {
    QTest::addColumn<int>("over");
    QTest::addColumn<QString>("key");
    for (int k = 0; k < kOverCells.size(); ++k) {
        if (kOverCells[k].list)
            continue;   // a list chooses its entries by these keys itself
        // The minutes box moves itself between the periods by Up and Down.
        const bool ownUp = kOverCells[k].over == Over::PeriodMinutes;
        for (const char* key : {ownUp ? "Ctrl+PgUp" : "Up", ownUp ? "Alt+PgUp" : "Alt+Up", "PgUp"})
            QTest::addRow("%s, %s on the first row", kOverCells[k].name, key) << k << key;
    }
}

// A key the box leaves to its grid that moves nothing there (the box over the first row): the box, once
// asked, has the keyboard back with its text and selection, and what is typed next goes into it.
void tst_CellEditorEsc::aKeyMovingNothingLeavesTheBoxItsKeyboard() {
    QFETCH(int, over);
    QFETCH(QString, key);
    OverCell at = kOverCells[over];
    at.row = 0;
    addRowsAround(*m_db);
    Messages::Script script;
    Opened o;
    openOver(at, o);
    QVERIFY(o.screen());
    if (at.over == Over::PeriodMinutes) {
        // The minutes box goes back over P1.
        o.key(Qt::Key_Up);
        o.row = 0;
    }
    QCOMPARE(o.grid->currentRow(), 0);
    o.keys(at.first);
    const QStringList before = keyboardAt();
    QCOMPARE(before.at(1), at.first);
    press(o, key);
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(keyboardAt(), before);
    o.keys(at.more);
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(keyboardAt().at(1), at.first + at.more);
    QCOMPARE(columnOf(o.grid, at.column).at(0), at.first + at.more);
}

void tst_CellEditorEsc::aBoxLendingTheKeyboardKeepsItsSelection_data() {
    QTest::addColumn<bool>("classes");       // the classes screen's refused name, else P1's minutes
    QTest::addColumn<QStringList>("away");   // the keys that lend the keyboard and take it back
    QTest::addColumn<bool>("byMenu");        // a menu opened by a click and closed by Esc first
    for (const bool classes : {false, true}) {
        const char* box = classes ? "the refused class name" : "P1's minutes";
        QTest::addRow("%s, Alt, Alt", box) << classes << QStringList{"Alt", "Alt"} << false;
        QTest::addRow("%s, Alt, Esc", box) << classes << QStringList{"Alt", "Esc"} << false;
        QTest::addRow("%s, a menu closed by Esc, Esc", box) << classes << QStringList{"Esc"} << true;
    }
}

// The box's text selected whole, the keyboard lent to the menu bar and taken back: the box has it with the
// text still selected, so that what is typed replaces it (and Save stores that).
void tst_CellEditorEsc::aBoxLendingTheKeyboardKeepsItsSelection() {
    QFETCH(bool, classes);
    QFETCH(QStringList, away);
    QFETCH(bool, byMenu);
    shell::mdiVaviDizer* window = shell::mdiVaviDizer::Get();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    Messages::Script script;
    Opened o;
    if (classes) {
        begin(Start::ClassesInEdit, o);
        QVERIFY(o.screen());
        for (const QString& k : QStringList{"Tab", "Tab", "Tab", "Down", "Return", "'I"})
            press(o, k);
        script.ok();
        press(o, QStringLiteral("Tab"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Class Name Already Exists")});
        script.clear();
    } else {
        begin(Start::PeriodDetails, o);
        QVERIFY(o.screen());
    }
    QCOMPARE(o.screen()->window(), static_cast<QWidget*>(window));
    if (QMdiSubWindow* sub = o.w->screen()->subWindow())
        sub->move(0, 0);
    const QStringList selected = keyboardAt();
    QCOMPARE(selected.at(2), classes ? QStringLiteral("I") : QStringLiteral("40"));
    QWidget* box = o.focused();
    {
        testing::LentKeyboard keyboard;
        if (byMenu)
            QVERIFY(keyboard.lend(testing::LentKeyboard::Place::MenuBar, window,
                                  window->menu(QStringLiteral("mnuHelp"))));
        for (const QString& k : away) {
            const QKeySequence sequence(k);
            QTest::keyClick(QApplication::focusWidget(), sequence[0].key(), sequence[0].keyboardModifiers());
        }
    }
    QCOMPARE(o.focused(), box);
    QCOMPARE(keyboardAt(), selected);
    press(o, classes ? QStringLiteral("'q") : QStringLiteral("'45"));
    QCOMPARE(keyboardAt().at(1), classes ? QStringLiteral("q") : QStringLiteral("45"));
    QVERIFY(script.shown.isEmpty());
    if (!classes) {
        script.ok();
        for (const QString& k : QStringList{"Tab", "Return", "Alt+S"})
            press(o, k);
        QTRY_COMPARE(script.texts(), QStringList{QStringLiteral("Record Updated")});
        QCOMPARE(storedBy(QStringLiteral("SELECT Minutes FROM PeriodDuration WHERE PeriodCode > 0 ORDER BY "
                                         "PeriodCode")),
                 (QStringList{"45", "40", "40", "40"}));
    }
}

VD_TEST_MAIN(tst_CellEditorEsc)
#include "tst_celleditoresc.moc"
