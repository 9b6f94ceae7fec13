// The classes and divisions screen driven through its widgets and the keyboard: entering classes, the
// editors laid over the cells, the division model, the order shifting, Delete Row and the save's messages.

#include "shell/screens/Messages.h"
#include "structure/rules/ClassRules.h"
#include "structure/screens/frmClassSectionEntry.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace structure;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

// The opened screen, its instructions closed, and the ways a user reaches its controls.
class Screen {
public:
    Screen() {
        m_s = qobject_cast<frmClassSectionEntry*>(
            modVaviDizer::ShowForm(QStringLiteral("frmClassSectionEntry")));
        QApplication::setActiveWindow(m_s->window());
        QTest::mouseClick(button("cmdClose"), Qt::LeftButton);
    }
    ~Screen() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    frmClassSectionEntry* s() const { return m_s; }
    template <class W = QWidget> W* child(const char* name) const {
        return m_s->findChild<W*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    QLineEdit* box(const char* name) const { return child<QLineEdit>(name); }
    QTableWidget* classes() const { return child<QTableWidget>("msgClassDetails"); }
    QTableWidget* divisions() const { return child<QTableWidget>("msgDivisionDetails"); }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    void clickCell(QTableWidget* grid, int row, int column) const {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    QLineEdit* focused() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Edit, and the name box of the first class's division on `row`, `column` (the number or the name).
    void editDivision(int row, int column) const {
        click("cmdEdit");
        clickCell(classes(), 0, 1);
        clickCell(divisions(), row, column);
        QCOMPARE(focused(), box("txtDivisionName"));
    }
    // Types into the focused editor and presses Enter.
    void enter(const QString& text = QString()) const {
        QLineEdit* e = focused();
        QVERIFY(e);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }
    void replaceText(QLineEdit* e, const QString& text) const {
        QTest::keyClick(e, Qt::Key_End);
        while (!e->text().isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }
    QStringList column(QTableWidget* grid, int c) const {
        QStringList l;
        for (int r = 0; r < grid->rowCount(); ++r)
            l << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return l;
    }

private:
    QPointer<frmClassSectionEntry> m_s;
};

void allot(int classCode, int division) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                       "SubjectCode, NoOfSectionPeriods) VALUES (1, ?, ?, 0, 4)"),
        {classCode, division});
}

// The class's two divisions named X and Y, so that a fresh count (which names them A, B, ...) shows.
void nameDivisionsXAndY(int classCode) {
    gcnnVaviDizer.execute(QStringLiteral("UPDATE ClassDivisionDetails SET DivisionName = CASE DivisionCode "
                                         "WHEN 1 THEN 'X' ELSE 'Y' END WHERE ClassCode = ?"),
                          {classCode});
}

QString storedClasses() {
    QStringList all;
    for (const data::Row& r : gcnnVaviDizer.select(QStringLiteral(
             "SELECT m.ClassCode, ClassName, NoOfDivisions, ClassOrder, (SELECT group_concat(DivisionName, "
             "'') FROM "
             "(SELECT DivisionName FROM ClassDivisionDetails d WHERE d.ClassCode = m.ClassCode ORDER BY "
             "DivisionCode)) FROM ClassDivisionMaster m WHERE m.ClassCode > 0 ORDER BY m.ClassCode")))
        all << QStringLiteral("%1:%2:%3:%4:%5")
                   .arg(r.toText(0), r.toText(1), r.toText(2), r.toText(3), r.toText(4));
    return all.join(' ');
}

}   // namespace

class TestClassesScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The instructions that cover the screen as it opens start at the top of their panel.
    void instructionsStartAtTheTop() {
        testing::TestDatabase t;
        auto* s = modVaviDizer::ShowForm(QStringLiteral("frmClassSectionEntry"));
        QVERIFY(s);
        auto* panel = s->findChild<QFrame*>(QStringLiteral("fraAboutEntry"));
        QVERIFY(panel && panel->isVisible());
        const QList<QLabel*> labels = panel->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QVERIFY(labels[0]->alignment() & Qt::AlignTop);
        QVERIFY(labels[0]->geometry().top() < panel->height() / 10);
        s->unloadScreen();
    }
    // New classes typed with Enter from cell to cell: name, count, the proposed order, the next row.
    void newClassesByKeyboard() {
        testing::TestDatabase t;
        Screen w;
        QVERIFY(w.button("cmdNew")->isEnabled());
        QVERIFY(!w.button("cmdEdit")->isEnabled());
        Messages::Script script;
        w.click("cmdNew");
        QCOMPARE(w.focused(), w.box("txtClassName"));
        w.enter(QStringLiteral("XII"));
        QCOMPARE(w.focused(), w.box("txtNoOfDivisions"));
        QTest::keyClicks(w.focused(), QStringLiteral("3"));
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"A", "B", "C"}));
        w.enter();
        QCOMPARE(w.focused(), w.box("txtClassOrder"));
        QCOMPARE(w.focused()->text(), QStringLiteral("1"));   // the highest order plus 1
        w.enter();
        QCOMPARE(w.classes()->rowCount(), 2);
        QCOMPARE(w.classes()->item(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(w.classes()->currentRow(), 1);
        w.enter(QStringLiteral("XI"));
        w.enter(QStringLiteral("2"));
        w.enter();
        // A division renamed in the division list.
        w.clickCell(w.divisions(), 1, 1);
        QCOMPARE(w.focused(), w.box("txtDivisionName"));
        w.replaceText(w.focused(), QStringLiteral("Sc"));
        script.ok();
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Record Saved")});
        QCOMPARE(storedClasses(), QStringLiteral("1:XII:3:1:ABC 2:XI:2:2:ASc"));
        // Back to browsing, the classes in class order.
        QVERIFY(w.button("cmdEdit")->isEnabled());
        QVERIFY(!w.button("cmdSave")->isEnabled());
        QCOMPARE(w.column(w.classes(), 1), (QStringList{"XII", "XI"}));
    }

    void orderShifting_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("orders");
        QTest::newRow("fifth row given 2") << 4 << "2" << QStringList{"1", "3", "4", "5", "2"};
        QTest::newRow("first row given 3") << 0 << "3" << QStringList{"3", "2", "4", "5", "6"};
        QTest::newRow("order 0 moves nothing") << 2 << "0" << QStringList{"1", "2", "0", "4", "5"};
        QTest::newRow("empty order moves nothing") << 2 << "" << QStringList{"1", "2", "", "4", "5"};
    }
    void orderShifting() {
        QFETCH(int, row);
        QFETCH(QString, order);
        QFETCH(QStringList, orders);
        testing::TestDatabase t;
        for (int c = 1; c <= 5; ++c)
            t.addClass(c, QStringLiteral("C%1").arg(c), 1, c);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), row, 3);
        QCOMPARE(w.focused(), w.box("txtClassOrder"));
        w.replaceText(w.focused(), order);
        w.clickCell(w.classes(), row == 0 ? 1 : 0, 1);   // leaving the editor shifts the others
        QCOMPARE(w.column(w.classes(), 3), orders);
        QVERIFY(script.shown.isEmpty());
    }

    // Changing the count gives the class new default divisions; clearing it leaves none.
    void countChangeRebuildsDivisions() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 2, 1);
        nameDivisionsXAndY(1);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), 0, 1);
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"X", "Y"}));
        w.clickCell(w.classes(), 0, 2);
        QLineEdit* count = w.box("txtNoOfDivisions");
        w.replaceText(count, QStringLiteral("3"));
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"A", "B", "C"}));
        w.replaceText(count, QString());
        QCOMPARE(w.divisions()->rowCount(), 0);
        QVERIFY(w.s()->msgTemp().empty());
        QTest::keyClick(count, Qt::Key_Return);   // Enter with no count stays
        QCOMPARE(w.focused(), count);
        QTest::keyClicks(count, QStringLiteral("2"));
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"A", "B"}));
        QCOMPARE(int(w.s()->msgTemp().size()), 2);
        QVERIFY(script.shown.isEmpty());
    }

    void aKeyInAClassBoxShowsTheDivisionsAClickShows_data() {
        QTest::addColumn<int>("column");   // the box over class II's row: its name, divisions or order
        QTest::addColumn<int>("key");
        const std::pair<int, const char*> boxes[] = {{1, "name"}, {2, "number of divisions"}, {3, "order"}};
        const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_Down, "Down"},
                                                        {Qt::Key_Up, "Up"},
                                                        {Qt::Key_PageDown, "PgDown"},
                                                        {Qt::Key_PageUp, "PgUp"}};
        for (const auto& [column, box] : boxes)
            for (const auto& [key, name] : keys)
                QTest::addRow("%s box, %s", box, name) << column << int(key);
    }
    // A key that moves the class list from a box over one of its cells: the box ends, the grid has the
    // keyboard, and the division list shows what a click on the class the key reached shows.
    void aKeyInAClassBoxShowsTheDivisionsAClickShows() {
        QFETCH(int, column);
        QFETCH(int, key);
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("I"), 2, 1);
        t.addClass(2, QStringLiteral("II"), 1, 2);
        t.addClass(3, QStringLiteral("III"), 3, 3);
        nameDivisionsXAndY(1);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), 1, column);
        QVERIFY(w.focused() && w.focused()->parentWidget() == w.classes()->viewport());
        // Every cell of the division list, row by row (its class's code too).
        const auto shown = [&w] {
            QStringList rows;
            for (int r = 0; r < w.divisions()->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < w.divisions()->columnCount(); ++c)
                    cells << (w.divisions()->item(r, c) ? w.divisions()->item(r, c)->text() : QString());
                rows << cells.join('|');
            }
            return rows;
        };
        QTest::keyClick(w.focused(), Qt::Key(key));
        const int reached = w.classes()->currentRow();
        QVERIFY(reached != 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.classes()));
        const QStringList byKey = shown();
        w.clickCell(w.classes(), reached, 0);
        QCOMPARE(w.classes()->currentRow(), reached);
        QCOMPARE(byKey, shown());
        QVERIFY(!byKey.isEmpty());
        QVERIFY(script.shown.isEmpty());
    }

    void aRefusedNameStaysSelected_data() {
        QTest::addColumn<QString>("leaving");   // how the box is left
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Tab") << "tab";
        QTest::newRow("a click on another class") << "class";
        QTest::newRow("a click on a division") << "division";
    }
    // A class name already used, refused however the box is left: the box keeps the keyboard with the
    // name selected whole, so that the next name typed replaces it.
    void aRefusedNameStaysSelected() {
        QFETCH(QString, leaving);
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("XI"), 2, 1);
        t.addClass(2, QStringLiteral("XII"), 1, 2);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), 1, 1);
        QLineEdit* name = w.box("txtClassName");
        w.replaceText(name, QStringLiteral("XI"));
        script.ok();
        if (leaving == "enter")
            QTest::keyClick(name, Qt::Key_Return);
        else if (leaving == "tab")
            QTest::keyClick(name, Qt::Key_Tab);
        else
            w.clickCell(leaving == "class" ? w.classes() : w.divisions(), 0, 1);
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Class Name Already Exists")});
        QCOMPARE(w.focused(), name);
        QCOMPARE(name->text(), QStringLiteral("XI"));
        QCOMPARE(name->selectedText(), QStringLiteral("XI"));
    }

    void aDivisionNameRefusedAsTypedIsRefusedAgain_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
    }
    // A division name its class has already, refused as it is typed, is refused once more by whatever key
    // would leave it: its message, the box over its own row with the name selected whole, so that the next
    // name typed replaces it and Save stores that.
    void aDivisionNameRefusedAsTypedIsRefusedAgain() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("XI"), 3, 1);
        Screen w;
        Messages::Script script;
        w.editDivision(0, 1);
        QLineEdit* name = w.box("txtDivisionName");
        script.ok();
        w.replaceText(name, QStringLiteral("B"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Division Name Already Exists")});
        script.clear();
        script.ok();
        QTest::keyClick(name, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Division Name Already Exists")});
        QCOMPARE(w.focused(), name);
        QCOMPARE(w.divisions()->currentRow(), 0);
        QCOMPARE(name->text(), QStringLiteral("B"));
        QCOMPARE(name->selectedText(), QStringLiteral("B"));
        script.clear();
        QTest::keyClicks(name, QStringLiteral("D"));
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"D", "B", "C"}));
        script.ok();
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Record Updated")});
        QCOMPARE(storedClasses(), QStringLiteral("1:XI:3:1:DBC"));
    }

    // Names are checked as they are typed: class names with case, division names within their class.
    void duplicateNames() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("XI"), 2, 1);
        t.addClass(2, QStringLiteral("XII"), 1, 2);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), 1, 1);
        w.replaceText(w.focused(), QStringLiteral("xi"));
        w.enter();
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(w.focused(), w.box("txtNoOfDivisions"));
        w.clickCell(w.classes(), 1, 1);
        w.replaceText(w.focused(), QStringLiteral("XI"));
        script.ok();
        w.enter();
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Class Name Already Exists")});
        QCOMPARE(w.focused(), w.box("txtClassName"));
        script.clear();
        w.replaceText(w.focused(), QStringLiteral("XII"));
        w.clickCell(w.classes(), 0, 1);
        w.clickCell(w.divisions(), 1, 1);
        script.ok();
        w.replaceText(w.focused(), QStringLiteral("A"));
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Division Name Already Exists")});
        // Typed over the emptied box, the taken name is not taken over.
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"A", ""}));
        QCOMPARE(w.focused(), w.box("txtDivisionName"));
        script.clear();
        w.replaceText(w.focused(), QStringLiteral("a"));
        QVERIFY(script.shown.isEmpty());
        script.ok();
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Record Updated")});
        QCOMPARE(storedClasses(), QStringLiteral("1:XI:2:1:Aa 2:XII:1:2:A"));
    }

    // Only the last row can be deleted; the box takes keys only while New or Edit runs.
    void deleteRow() {
        testing::TestDatabase t;
        for (int c = 1; c <= 5; ++c)
            t.addClass(c, QStringLiteral("C%1").arg(c), 1, c);
        Screen w;
        QLineEdit* sno = w.box("txtDeleteSlNo");
        QVERIFY(!sno->isEnabled());
        Messages::Script script;
        w.click("cmdEdit");
        QTest::keyClicks(sno, QStringLiteral("3"));
        QVERIFY(!w.button("cmdDeleteRow")->isEnabled());
        w.replaceText(sno, QStringLiteral("5"));
        QVERIFY(w.button("cmdDeleteRow")->isEnabled());
        script.answer(Answer::No);
        w.click("cmdDeleteRow");
        QCOMPARE(w.classes()->rowCount(), 5);
        script.answer(Answer::Yes);
        w.click("cmdDeleteRow");
        QCOMPARE(script.texts(),
                 (QStringList{"Do You Want To Delete SNo. 5 ?", "Do You Want To Delete SNo. 5 ?"}));
        QCOMPARE(w.classes()->rowCount(), 4);
        QVERIFY(sno->text().isEmpty());
        QVERIFY(!w.s()->ArrayScan(5, 1));
        QVERIFY(w.s()->ArrayScan(4, 1));
    }

    void deleteOnlyRow() {
        testing::TestDatabase t;
        Screen w;
        Messages::Script script;
        w.click("cmdNew");
        w.enter(QStringLiteral("I"));
        w.enter(QStringLiteral("2"));
        QTest::keyClicks(w.box("txtDeleteSlNo"), QStringLiteral("1"));
        script.answer(Answer::Yes);
        w.click("cmdDeleteRow");
        QCOMPARE(w.classes()->rowCount(), 1);
        QCOMPARE(w.column(w.classes(), 0), QStringList{"1"});
        QCOMPARE(w.column(w.classes(), 1), QStringList{""});
        QCOMPARE(w.column(w.classes(), 6), QStringList{"1"});
        QCOMPARE(w.divisions()->rowCount(), 0);
        QVERIFY(w.s()->msgTemp().empty());
        // A click on the count of a row without a name places no editor.
        w.clickCell(w.classes(), 0, 2);
        QVERIFY(!w.box("txtNoOfDivisions")->isVisible());
    }

    // The last stored class's row deleted and a new class added: the new class gets a code of its own,
    // the stored class in use is refused and stays as it was.
    void newClassAfterDeletingLastStoredRow() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("XII"), 1, 1);
        t.addClass(2, QStringLiteral("XI"), 2, 2);
        t.addClass(3, QStringLiteral("X"), 3, 3);
        allot(3, 2);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        QTest::keyClicks(w.box("txtDeleteSlNo"), QStringLiteral("3"));
        script.answer(Answer::Yes);
        w.click("cmdDeleteRow");
        w.clickCell(w.classes(), 1, 3);
        w.enter();   // the order of the last row confirmed: a new row
        QCOMPARE(w.classes()->rowCount(), 3);
        QCOMPARE(w.classes()->item(2, 6)->text(), QStringLiteral("4"));
        w.enter(QStringLiteral("IX"));
        w.enter(QStringLiteral("2"));
        QCOMPARE(w.focused()->text(), QStringLiteral("3"));
        script.clear();
        script.ok(3);
        w.click("cmdSave");
        QCOMPARE(script.texts(),
                 (QStringList{"The Class X Used In Other Entry Screen(s). So You Cannot Delete",
                              "Re-Arrange Class Order", "Record Updated"}));
        QCOMPARE(storedClasses(), QStringLiteral("1:XII:1:1:A 2:XI:2:2:AB 3:X:3:3:ABC 4:IX:2:4:AB"));
        QCOMPARE(w.column(w.classes(), 1), (QStringList{"XII", "XI", "X", "IX"}));
    }

    // At most 99 classes: Enter on the last order appends no 100th row, and loading stops at the 99th.
    void ninetyNineClasses_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("99 stored, Enter on the last order")
            << 99 << QStringList{"You Cannot Create More Than 99 Classes"};
        QTest::newRow("100 stored") << 100 << QStringList{"You Cannot Create More Than 99 Classes"};
    }
    void ninetyNineClasses() {
        QFETCH(int, stored);
        QFETCH(QStringList, messages);
        testing::TestDatabase t;
        for (int c = 1; c <= stored; ++c)
            t.addClass(c, QStringLiteral("C%1").arg(c), 1, c);
        Messages::Script script;
        script.ok();
        Screen w;
        QCOMPARE(w.classes()->rowCount(), 99);
        if (stored == 99) {
            w.click("cmdEdit");
            w.clickCell(w.classes(), 98, 3);
            w.enter();
            QCOMPARE(w.focused(), w.box("txtClassOrder"));
            QCOMPARE(w.classes()->rowCount(), 99);
        }
        QCOMPARE(script.texts(), messages);
    }

    // Enter in a division name moves down the list and stays on the last row.
    void enterThroughDivisionNames() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 2, 1);
        Screen w;
        Messages::Script script;
        w.editDivision(0, 0);
        w.enter();
        QCOMPARE(w.divisions()->currentRow(), 1);
        w.replaceText(w.focused(), QStringLiteral("Bio"));
        w.enter();
        QCOMPARE(w.divisions()->currentRow(), 1);
        QCOMPARE(w.focused(), w.box("txtDivisionName"));
        QCOMPARE(w.column(w.divisions(), 1), (QStringList{"A", "Bio"}));
        QVERIFY(script.shown.isEmpty());
    }

    // New and Edit ask for the user's right on this form.
    void privilegesAreChecked_data() {
        QTest::addColumn<bool>("classStored");
        QTest::addColumn<QString>("message");
        QTest::newRow("New") << false << "You Have No Privilege To Create New Entry";
        QTest::newRow("Edit") << true << "You Have No Privilege To Modify This Entry";
    }
    void privilegesAreChecked() {
        QFETCH(bool, classStored);
        QFETCH(QString, message);
        testing::TestDatabase t;
        if (classStored)
            t.addClass(1, QStringLiteral("V"), 1, 1);
        t.addUser(7, QStringLiteral("Clerk"));
        gcnnVaviDizer.execute(
            QStringLiteral("INSERT INTO UserPrivilegeMaster VALUES (7, 'clerk', 'x', 'N', 0)"));
        modVaviDizer::gintUserCode = 7;
        Screen w;
        Messages::Script script;
        script.ok();
        w.click(classStored ? "cmdEdit" : "cmdNew");
        QCOMPARE(script.texts(), QStringList{message});
        QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
        QVERIFY(!w.button("cmdSave")->isEnabled());
        QVERIFY(!w.s()->isEditMode());
    }

    // A database failure during the save shows its own description; nothing is written and the grids stay
    // as they were for another try.
    void databaseFailureKeepsTheGrids() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 2, 1);
        gcnnVaviDizer.execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON ClassDivisionDetails "
                                             "BEGIN SELECT RAISE(ABORT, 'Disk full'); END"));
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), 0, 1);
        w.replaceText(w.focused(), QStringLiteral("VI"));
        w.clickCell(w.classes(), 0, 2);
        w.replaceText(w.focused(), QStringLiteral("3"));
        script.ok();
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Disk full")});
        QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
        QCOMPARE(storedClasses(), QStringLiteral("1:V:2:1:AB"));
        QVERIFY(w.s()->isEditMode());
        QCOMPARE(w.column(w.classes(), 1), QStringList{"VI"});
        QCOMPARE(int(w.s()->msgTemp().size()), 3);
    }

    // A refused save names the row and lays the editor over it; nothing is written.
    void refusedSave() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 5, 1);
        allot(1, 1);
        Screen w;
        Messages::Script script;
        w.click("cmdEdit");
        w.clickCell(w.classes(), 0, 2);
        w.replaceText(w.box("txtNoOfDivisions"), QString());
        script.ok();
        w.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Each Class Should Have Atleast One Division")});
        QCOMPARE(w.focused(), w.box("txtNoOfDivisions"));
        QCOMPARE(storedClasses(), QStringLiteral("1:V:5:1:ABCDE"));
        QVERIFY(w.s()->isEditMode());
    }
};

VD_TEST_MAIN(TestClassesScreen)
#include "tst_classesscreen.moc"
