// The class-wise working days: the table kept in step with the classes, the grid by class code, the days
// editor bounded by the school's days, and Save as one transaction.

#include "data/RuntimeTables.h"
#include "shell/screens/Messages.h"
#include "structure/rules/ClasswiseDaysRules.h"
#include "structure/screens/frmClasswiseWorkingDaysSetup.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace structure;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

const QString kTooMany =
    "Entered Working Days/Week Cannot Be Greater Than No. Of Working Days Entered In School "
    "Setup Screen";

// A school of 6 days; classes A (code 1), B (code 3) and C (code 4).
void addSchool(testing::TestDatabase& t) {
    t.setSchool(6, 8, 5);
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    t.addClass(4, "C", 1);
    t.addClass(1, "A", 1);
    t.addClass(3, "B", 1);
}

// ClassCode:days of every row, by class code.
QStringList stored() {
    QStringList l;
    for (const data::Row& r : gcnnVaviDizer.select(
             "SELECT ClassCode, NoOfWorkingDays FROM ClasswiseNoOfWorkingDays ORDER BY ClassCode"))
        l << r.toText(0) + ':' + r.toText(1);
    return l;
}

}   // namespace

class tst_ClasswiseDays : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reseedOnlyWhenTheClassesChanged();
    void listingByClassCode();
    void saveChecks_data();
    void saveChecks();

    void screenListsTheClasses();
    void editorRefusesMoreDaysThanTheSchool_data();
    void editorRefusesMoreDaysThanTheSchool();
    void enterMovesDownToTheLastClass();
    void saveRefusesAMissingOrTooLargeNumber();
    void activationReloadsAndReseeds();
};

void tst_ClasswiseDays::reseedOnlyWhenTheClassesChanged() {
    testing::TestDatabase t;
    addSchool(t);
    QVERIFY(reseedClasswiseDaysIfClassesChanged(gcnnVaviDizer, 6));
    QCOMPARE(stored(), (QStringList{"1:6", "3:6", "4:6"}));
    gcnnVaviDizer.execute("UPDATE ClasswiseNoOfWorkingDays SET NoOfWorkingDays = 4 WHERE ClassCode = 3");
    QVERIFY(!reseedClasswiseDaysIfClassesChanged(gcnnVaviDizer, 5));
    QCOMPARE(stored(), (QStringList{"1:6", "3:4", "4:6"}));
    // A new class resets every class to the school's days.
    t.addClass(7, "D", 1);
    QVERIFY(reseedClasswiseDaysIfClassesChanged(gcnnVaviDizer, 5));
    QCOMPARE(stored(), (QStringList{"1:5", "3:5", "4:5", "7:5"}));
}

void tst_ClasswiseDays::listingByClassCode() {
    testing::TestDatabase t;
    addSchool(t);
    gcnnVaviDizer.execute("INSERT INTO ClasswiseNoOfWorkingDays VALUES (4, 3), (1, NULL), (3, 5), (9, 2)");
    const auto list = listClasswiseDays(gcnnVaviDizer, 6);
    QStringList shown;
    for (const ClassDays& c : list)
        shown << QString("%1 %2 %3").arg(c.classCode).arg(c.className).arg(c.days);
    // A row without a number shows the school's days; a row of a class that is gone is not listed.
    QCOMPARE(shown, (QStringList{"1 A 6", "3 B 5", "4 C 3"}));
}

void tst_ClasswiseDays::saveChecks_data() {
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<int>("refusedRow");   // -1: saved
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QList<int>>("classes");
    const QList<int> abc{1, 3, 4};
    QTest::newRow("all within the week") << QList<int>{6, 1, 5} << -1 << "" << abc;
    QTest::newRow("zero") << QList<int>{6, 0, 5} << 1 << "Enter Working Days/Week" << abc;
    QTest::newRow("more than the school") << QList<int>{6, 5, 7} << 2 << kTooMany << abc;
    QTest::newRow("first fault counts") << QList<int>{7, 0, 5} << 0 << kTooMany << abc;
    // Days only for classes that exist, whoever calls.
    QTest::newRow("a class that is gone")
        << QList<int>{6, 1, 5} << 2 << shown::kSaveRefusedText << QList<int>{1, 3, 5};
    QTest::newRow("the code-0 row") << QList<int>{6, 1, 5} << 1 << shown::kSaveRefusedText
                                    << QList<int>{1, 0, 4};
}

void tst_ClasswiseDays::saveChecks() {
    QFETCH(QList<int>, days);
    QFETCH(int, refusedRow);
    QFETCH(QString, refusal);
    QFETCH(QList<int>, classes);
    testing::TestDatabase t;
    addSchool(t);
    reseedClasswiseDaysIfClassesChanged(gcnnVaviDizer, 6);
    const std::vector<ClassDays> rows{
        {classes[0], "A", days[0]}, {classes[1], "B", days[1]}, {classes[2], "C", days[2]}};
    const auto r = saveClasswiseDays(gcnnVaviDizer, rows, 6);
    QCOMPARE(r.has_value(), refusedRow >= 0);
    if (r) {
        QCOMPARE(r->row, refusedRow);
        QCOMPARE(r->message, refusal);
        QCOMPARE(stored(), (QStringList{"1:6", "3:6", "4:6"}));
    } else {
        QCOMPARE(stored(), (QStringList{"1:6", "3:1", "4:5"}));
    }
}

// ---- the screen ----

namespace {

class Screen {
public:
    Screen() {
        m_s = qobject_cast<frmClasswiseWorkingDaysSetup*>(
            modVaviDizer::ShowForm("frmClasswiseWorkingDaysSetup"));
    }
    ~Screen() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    frmClasswiseWorkingDaysSetup* s() const { return m_s; }
    QTableWidget* grid() const { return m_s->findChild<QTableWidget*>("msgClassDetails"); }
    QLineEdit* editor() const { return m_s->findChild<QLineEdit*>("txtWorkingDays"); }
    void click(const char* name) const {
        QTest::mouseClick(m_s->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    void clickDays(int row) const {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(row, 2)).center());
    }
    QString text(int row, int column) const {
        const QTableWidgetItem* item = grid()->item(row, column);
        return item ? item->text() : QString();
    }
    QStringList rows() const {
        QStringList l;
        for (int r = 0; r < grid()->rowCount(); ++r)
            l << text(r, 0) + '|' + text(r, 1) + '|' + text(r, 2);
        return l;
    }

private:
    QPointer<frmClasswiseWorkingDaysSetup> m_s;
};

}   // namespace

void tst_ClasswiseDays::screenListsTheClasses() {
    testing::TestDatabase t;
    addSchool(t);
    Screen sc;
    sc.s()->LoadData();
    QCOMPARE(sc.rows(), (QStringList{"1|A|6", "2|B|6", "3|C|6", "||"}));
    QCOMPARE(stored(), (QStringList{"1:6", "3:6", "4:6"}));
    QVERIFY(sc.s()->findChild<QPushButton*>("cmdEdit")->isEnabled());
    QVERIFY(!sc.s()->findChild<QPushButton*>("cmdSave")->isEnabled());
    QVERIFY(!sc.grid()->isEnabled());
    // The three columns fit the window, their headings whole ("Working Days/" over "Week").
    sc.s()->show();
    QVERIFY(QTest::qWaitForWindowExposed(sc.s()));
    QTableWidget* grid = sc.grid();
    int width = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        width += grid->columnWidth(c);
    QVERIFY2(width <= grid->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(width).arg(grid->viewport()->width())));
    const QFontMetrics fm(grid->horizontalHeader()->font());
    QVERIFY(grid->columnWidth(2) > fm.horizontalAdvance("Working Days/"));
    QVERIFY(grid->columnWidth(1) > fm.horizontalAdvance("Class Name"));
}

// A number above the school's days is refused as it is typed: the cell keeps its number and the box shows
// that number again, selected, so that what is typed next replaces it and a Save right away stores what
// the box shows.
void tst_ClasswiseDays::editorRefusesMoreDaysThanTheSchool_data() {
    QTest::addColumn<QString>("next");   // typed after the refusal
    QTest::addColumn<bool>("byKey");     // Save by its access key, else clicked
    QTest::addColumn<QString>("days");   // then stored for class B
    QTest::newRow("4 typed, Save clicked") << "4" << false << "4";
    QTest::newRow("Save clicked at once") << "" << false << "6";
    QTest::newRow("Alt+S at once") << "" << true << "6";
}

void tst_ClasswiseDays::editorRefusesMoreDaysThanTheSchool() {
    QFETCH(QString, next);
    QFETCH(bool, byKey);
    QFETCH(QString, days);
    testing::TestDatabase t;
    addSchool(t);
    Screen sc;
    sc.s()->LoadData();
    Messages::Script script;
    sc.click("cmdEdit");
    sc.clickDays(1);
    QVERIFY(sc.editor()->isVisible());
    QCOMPARE(sc.editor()->selectedText(), QString("6"));
    script.answer(Answer::Ok);
    QTest::keyClicks(sc.editor(), "9");
    QCOMPARE(script.texts(), QStringList{kTooMany});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(sc.text(1, 2), QString("6"));
    QCOMPARE(sc.editor()->text(), QString("6"));
    QCOMPARE(sc.editor()->selectedText(), QString("6"));
    QCOMPARE(sc.editor()->window()->focusWidget(), sc.editor());
    QTest::keyClicks(sc.editor(), next);
    QCOMPARE(sc.text(1, 2), days);
    QCOMPARE(sc.editor()->text(), days);
    script.clear();
    script.answer(Answer::Ok);
    if (byKey) {
        QSignalSpy saved(sc.s()->findChild<QPushButton*>("cmdSave"), &QPushButton::clicked);
        QTest::keyClick(sc.editor(), Qt::Key_S, Qt::AltModifier);
        QVERIFY(!saved.isEmpty() || saved.wait());
    } else {
        sc.click("cmdSave");
    }
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(stored(), (QStringList{"1:6", "3:" + days, "4:6"}));
    QCOMPARE(sc.rows(), (QStringList{"1|A|6", "2|B|" + days, "3|C|6", "||"}));
    QVERIFY(!sc.grid()->isEnabled());
}

void tst_ClasswiseDays::enterMovesDownToTheLastClass() {
    testing::TestDatabase t;
    addSchool(t);
    Screen sc;
    sc.s()->LoadData();
    Messages::Script script;
    sc.click("cmdEdit");
    sc.clickDays(0);
    QTest::keyClick(sc.editor(), Qt::Key_Return);
    QCOMPARE(sc.grid()->currentRow(), 1);
    QTest::keyClick(sc.editor(), Qt::Key_Return);
    QCOMPARE(sc.grid()->currentRow(), 2);
    QTest::keyClick(sc.editor(), Qt::Key_Return);   // the last class: the editor stays
    QCOMPARE(sc.grid()->currentRow(), 2);
    sc.clickDays(0);
    sc.editor()->clear();
    QTest::keyClick(sc.editor(), Qt::Key_Return);   // an empty number does not move on
    QCOMPARE(sc.grid()->currentRow(), 0);
    QVERIFY(script.shown.isEmpty());
}

// A missing number, and one above the school's days left from a longer week, are refused by Save, which
// puts the editor on the row and writes nothing.
void tst_ClasswiseDays::saveRefusesAMissingOrTooLargeNumber() {
    testing::TestDatabase t;
    addSchool(t);
    gcnnVaviDizer.execute("INSERT INTO ClasswiseNoOfWorkingDays VALUES (1, 6), (3, 6), (4, 6)");
    t.setSchool(5, 8, 5);   // the week was shortened after the days were saved
    Screen sc;
    sc.s()->LoadData();
    QCOMPARE(sc.rows(), (QStringList{"1|A|6", "2|B|6", "3|C|6", "||"}));
    Messages::Script script;
    sc.click("cmdEdit");
    sc.clickDays(1);
    QVERIFY(script.shown.isEmpty());   // laying the editor over the old number says nothing yet
    sc.editor()->clear();
    // The first row at fault, top to bottom, gets the editor.
    const QList<std::pair<QString, int>> refusals{
        {kTooMany, 0}, {"Enter Working Days/Week", 1}, {kTooMany, 2}};
    for (const auto& [refusal, row] : refusals) {
        script.clear();
        script.answer(Answer::Ok);
        sc.click("cmdSave");
        QCOMPARE(script.texts(), QStringList{refusal});
        QCOMPARE(sc.grid()->currentRow(), row);
        QVERIFY(sc.editor()->isVisible());
        QCOMPARE(stored(), (QStringList{"1:6", "3:6", "4:6"}));
        sc.editor()->clear();
        QTest::keyClicks(sc.editor(), QString::number(row + 3));
    }
    script.clear();
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(stored(), (QStringList{"1:3", "3:4", "4:5"}));
}

void tst_ClasswiseDays::activationReloadsAndReseeds() {
    testing::TestDatabase t;
    addSchool(t);
    Screen sc;
    sc.s()->LoadData();
    t.addClass(2, "AA", 1);
    sc.s()->LoadData();
    QCOMPARE(sc.rows(), (QStringList{"1|A|6", "2|AA|6", "3|B|6", "4|C|6", "||"}));
    // No classes: the header and one empty row; Save still empties the table.
    gcnnVaviDizer.execute("DELETE FROM ClassDivisionMaster WHERE ClassCode > 0");
    sc.s()->LoadData();
    QCOMPARE(sc.rows(), QStringList{"||"});
    Messages::Script script;
    sc.click("cmdEdit");
    script.answer(Answer::Ok);
    sc.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Record Updated"});
    QCOMPARE(stored(), QStringList{});
}

QTEST_MAIN(tst_ClasswiseDays)
#include "tst_classwisedays.moc"
