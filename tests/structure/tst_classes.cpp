// The rules of the classes and divisions screen: default division names, the checks of a save, and the
// save's inserts, updates, refused removals and renumbering, all on the database without a window.

#include "data/Database.h"
#include "data/Migrations.h"
#include "data/RuntimeTables.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/rules/ClassRules.h"
#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace structure;
using modVaviDizer::gcnnVaviDizer;

namespace {

// What the database holds for one class, as stored() reads it back, so a test can compare a class
// before and after a save field by field; the defaults (empty name, zero counts, no division
// names) are what a class with no master row gives.
struct StoredClass {
    QString name;
    int divisions = 0;
    int order = 0;
    QStringList divisionNames;   // by division code, 1 first
};

// Reads the master row of one class, then its division names; when no master row has the code it
// returns the default StoredClass, so an empty name and zero divisions mean the class is not
// stored.
StoredClass stored(int code) {
    StoredClass c;
    const data::Rows rows = gcnnVaviDizer.select(
        QStringLiteral(
            "SELECT ClassName, NoOfDivisions, ClassOrder FROM ClassDivisionMaster WHERE ClassCode = ?"),
        {code});
    // The early return skips the division query, so division rows left under a code with no master
    // row are never reported here.
    if (rows.empty())
        return c;
    c.name = rows.front().toText(0);
    c.divisions = rows.front().toInt(1);
    c.order = rows.front().toInt(2);
    // Ordering by DivisionCode puts division 1's name first, which is what the expected lists such
    // as {"A", "B", "C"} assume.
    for (const data::Row& r :
         gcnnVaviDizer.select(QStringLiteral("SELECT DivisionName FROM ClassDivisionDetails "
                                             "WHERE ClassCode = ? ORDER BY DivisionCode"),
                              {code}))
        c.divisionNames << r.toText(0);
    return c;
}

// Codes of the stored classes, ascending; the ClassCode > 0 filter leaves out the code-0 row, so
// an empty list means no class of the user's is stored.
QList<int> classCodes() {
    QList<int> codes;
    for (const data::Row& r : gcnnVaviDizer.select(QStringLiteral(
             "SELECT ClassCode FROM ClassDivisionMaster WHERE ClassCode > 0 ORDER BY ClassCode")))
        codes << r.toInt(0);
    return codes;
}

// Replaces the model's divisions of a class with n divisions of default names, as changing the count does.
void setDivisions(ClassModel& m, int classCode, int n) {
    // Every division row of the class goes first, so a smaller n leaves none of the higher
    // divisions behind in the model.
    std::erase_if(m.divisions, [&](const DivisionRow& d) { return d.classCode == classCode; });
    // Pushing from n down to 1 gives the class's divisions in descending code order, as
    // loadClasses hands them back; n = 3 pushes C (3), B (2), A (1), and n = 0 adds nothing.
    for (int i = n; i >= 1; --i)
        m.divisions.push_back({classCode, DefaultDivisionName(i), i});
    // The class row's count is set to match, since the model keeps the count on ClassRow and the
    // division rows separately.
    for (ClassRow& r : m.classes)
        if (r.code == classCode)
            r.divisions = n;
}

// Returns a pointer into m.classes, or null when no row has the code; tieRenumbersClassesOnly
// relies on the null to show the code-0 row is not loaded.
ClassRow* rowOf(ClassModel& m, int code) {
    for (ClassRow& r : m.classes)
        if (r.code == code)
            return &r;
    return nullptr;
}

// Takes a class's row out of the model, as Delete Row does.
void deleteRow(ClassModel& m, int code) {
    // Both the division rows and the class row go, so the model keeps no divisions of a class that
    // has no row.
    std::erase_if(m.divisions, [&](const DivisionRow& d) { return d.classCode == code; });
    std::erase_if(m.classes, [&](const ClassRow& r) { return r.code == code; });
}

// Appends a row at the end of the grid with the code given; storedDivisions is left at its
// default, and the divisions come from setDivisions, so an empty name with 0 divisions and order 0
// is the blank row at the end.
void addRow(ClassModel& m, int code, const QString& name, int divisions, int order) {
    ClassRow r;
    r.code = code;
    r.name = name;
    r.order = order;
    m.classes.push_back(r);
    setDivisions(m, code, divisions);
}

// A work allotment on the class and division makes that division count as used elsewhere, so a
// save that would delete it is refused with a notice; teacher 1 and subject 0 are fixed.
void allot(int classCode, int division) {
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                       "SubjectCode, NoOfSectionPeriods) VALUES (1, ?, ?, 0, 4)"),
        {classCode, division});
}

}   // namespace

// Each slot that touches the database builds its own testing::TestDatabase first, and the tests
// expect it to hold only what they add besides the code-0 rows: newModeInsertsEverything finds
// classes 1 and 2 alone.
class TestClasses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The names run A to Z for 1 to 26, then two letters whose first letter moves on every 26: 27
    // is AA, 52 AZ, 53 BA, 79 CA, and 99 is 20 letters past CA, so CU.
    void defaultDivisionNames_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "A";
        QTest::newRow("26") << 26 << "Z";
        QTest::newRow("27") << 27 << "AA";
        QTest::newRow("52") << 52 << "AZ";
        QTest::newRow("53") << 53 << "BA";
        QTest::newRow("78") << 78 << "BZ";
        QTest::newRow("79") << 79 << "CA";
        QTest::newRow("99") << 99 << "CU";
    }
    void defaultDivisionNames() {
        QFETCH(int, n);
        QFETCH(QString, name);
        QCOMPARE(DefaultDivisionName(n), name);
    }

    // The expected row and column are the refusal's focus, zero-based row with columns 1 name, 2
    // divisions, 3 order; they are compared only when a message is expected, so passing rows carry
    // -1 and 1 as placeholders. Texts are compared exactly, spacing included.
    void checks_data() {
        // Rows: "name|divisions|order" with the divisions named by default; "!" after a row leaves its
        // first division unnamed.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The checks compare class names with case, so V and v are two classes.
        QTest::newRow("names differing in case") << QStringList{"V|1|1", "v|1|2"} << "" << -1 << 1;
        // The focus goes to the first of the two equal rows, row 0, not the later one.
        QTest::newRow("same name") << QStringList{"V|1|1", "IX|1|2", "V|1|3"} << "Class Name Already Exists"
                                   << 0 << 1;
        // Two blank rows count as a repeated name, and the first blank row, row 1, takes the
        // focus.
        QTest::newRow("two blank rows")
            << QStringList{"V|1|1", "|0|0", "|0|0"} << "Class Name Already Exists" << 1 << 1;
        QTest::newRow("blank name with divisions")
            << QStringList{"V|1|1", "|2|0"} << "Class Name Should Not Be Empty" << 1 << 1;
        QTest::newRow("no divisions")
            << QStringList{"V|1|1", "IV|0|2"} << "Each Class Should Have Atleast One Division" << 1 << 2;
        QTest::newRow("no order") << QStringList{"V|1|1", "IV|1|0"} << "Class Order Should  Not Be Empty" << 1
                                  << 3;
        // A blank row's order still takes part in the order check: the later IV with order 2 is
        // refused and the focus goes to the blank row.
        QTest::newRow("blank row's order taken by a later row")
            << QStringList{"V|1|1", "|0|2", "IV|1|2"} << "Class Order Already Exists" << 1 << 3;
        // A grid holding only the blank row has nothing to save.
        QTest::newRow("no division at all")
            << QStringList{"|0|0"} << "Enter Class/Division Details" << 0 << 1;
        // The "!" marker sets division 1's name to a single space, which the check treats as
        // unnamed and reports with the class name.
        QTest::newRow("unnamed division")
            << QStringList{"V|1|1", "IV|2|2!"} << "Enter Division Name To Class IV" << 1 << 2;
        QTest::newRow("blank row at the end passes")
            << QStringList{"V|1|1", "IV|2|2", "|0|0"} << "" << -1 << 1;
        // The bounds of the grid's boxes, whoever calls.
        QTest::newRow("name of five characters")
            << QStringList{"V|1|1", "VIIII|1|2"} << "'Class Name' Should Not Exceed 4 Characters" << 1 << 1;
        // 99 is the upper bound of the division count; above it and below zero give the same text,
        // as the next two rows show.
        QTest::newRow("99 divisions pass") << QStringList{"V|99|1"} << "" << -1 << 1;
        QTest::newRow("100 divisions") << QStringList{"V|1|1", "X|100|2"}
                                       << "'No. Of Divisions' Should Not Be Greater Than 99" << 1 << 2;
        QTest::newRow("negative divisions")
            << QStringList{"V|1|1", "X|-1|2"} << "'No. Of Divisions' Should Not Be Greater Than 99" << 1 << 2;
        QTest::newRow("order 100") << QStringList{"V|1|1", "X|1|100"}
                                   << "'Class Order' Should Not Be Greater Than 99" << 1 << 3;
        // The "~" marker sets division 1's name to ABCD.
        QTest::newRow("division name of four characters")
            << QStringList{"V|1|1", "X|2|2~"} << "'Division Name' Should Not Exceed 3 Characters" << 1 << 2;
        // Builds C1 to C99 with orders 1 to 99, then a hundredth row appended to them; the ternary
        // sends only i = 100 to the second list.
        QStringList hundred, ninetyNine;
        for (int i = 1; i <= 100; ++i)
            (i < 100 ? ninetyNine : hundred) << QString("C%1|1|%1").arg(i);
        hundred = ninetyNine + hundred;
        QTest::newRow("99 classes pass") << ninetyNine << "" << -1 << 1;
        // The hundredth class is row 99 counted from zero, and the focus goes there.
        QTest::newRow("100 classes") << hundred << "You Cannot Create More Than 99 Classes" << 99 << 1;
    }
    // Each row string becomes a class with codes 1, 2, 3 in grid order and its divisions named by
    // default before the markers are applied.
    void checks() {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        QFETCH(int, row);
        QFETCH(int, column);
        ClassModel m;
        int code = 0;
        // Taken by value so the markers can be stripped from the copy.
        for (QString r : rows) {
            const bool unnamed = r.endsWith('!');
            const bool longName = r.endsWith('~');
            // The markers are removed before splitting, so "IV|2|2!" still gives order 2.
            r.remove('!').remove('~');
            const QStringList parts = r.split('|');
            addRow(m, ++code, parts[0], parts[1].toInt(), parts[2].toInt());
            // The marker applies to division 1 of the row just added, whose code is the current
            // value of code.
            if (unnamed || longName)
                for (DivisionRow& d : m.divisions)
                    if (d.classCode == code && d.code == 1)
                        d.name = unnamed ? QStringLiteral(" ") : QStringLiteral("ABCD");
        }
        // No value means the model passes, compared as an empty text against the empty message.
        const std::optional<ClassRefusal> refusal = checkClasses(m);
        QCOMPARE(refusal ? refusal->text : QString(), message);
        if (!message.isEmpty()) {
            QCOMPARE(refusal->focus.row, row);
            QCOMPARE(refusal->focus.column, column);
        }
    }

    // A row that would write the code-0 row, which stands for "none" in every class column, is refused
    // whoever builds the model; nothing is written.
    void seedRowIsNeverRenamed() {
        // The model holds a row with code 0, which only the seed row has.
        testing::TestDatabase t;
        ClassModel m;
        addRow(m, 0, "V", 1, 1);
        m.classes.front().storedDivisions = 0;   // as if loaded
        // The third argument is true where a model stands for stored classes and false in the
        // new-mode save of newModeInsertsEverything.
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal.text, shown::kSaveRefusedText);
        QCOMPARE(
            gcnnVaviDizer.scalar("SELECT ClassName FROM ClassDivisionMaster WHERE ClassCode = 0").toString(),
            QString());
        // The one detail row left is the seed's own, so the refused save added no division.
        QCOMPARE(gcnnVaviDizer.scalar("SELECT count(*) FROM ClassDivisionDetails").toInt(), 1);
    }

    void newModeInsertsEverything() {
        testing::TestDatabase t;
        ClassModel m;
        // The spaces around XII are trimmed on saving, as stored(1).name shows.
        addRow(m, 1, QStringLiteral(" XII "), 3, 1);
        addRow(m, 2, QStringLiteral("XI"), 1, 2);
        // The blank row is not stored: classCodes ends at 2.
        addRow(m, 3, QString(), 0, 0);   // the blank row at the end
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, false);
        QVERIFY(r.saved);
        QCOMPARE(r.message, QStringLiteral("Record Saved"));
        QVERIFY(r.notices.isEmpty());
        QCOMPARE(classCodes(), (QList<int>{1, 2}));
        QCOMPARE(stored(1).name, QStringLiteral("XII"));
        QCOMPARE(stored(1).divisionNames, (QStringList{"A", "B", "C"}));
        QCOMPARE(stored(2).order, 2);
        // The loaded model comes back in class order with the stored counts.
        const StoredClasses s = loadClasses(gcnnVaviDizer);
        // Two classes come back: the blank row was not written and the code-0 row is not loaded.
        QCOMPARE(int(s.model.classes.size()), 2);
        QCOMPARE(s.model.classes[0].storedDivisions, 3);
        QCOMPARE(s.model.divisions.front().code, 3);   // descending within the class
        // highestCode is the largest stored code, here 2.
        QCOMPARE(s.highestCode, 2);
    }

    // 5 divisions cut to 2: the deletion from the top stops at the first division in use.
    void reduceDivisionsWithOneInUse_data() {
        QTest::addColumn<int>("used");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("count");
        QTest::newRow("division 4 in use") << 4 << QStringList{"A", "B", "C", "D"} << 4;
        QTest::newRow("division 5 in use") << 5 << QStringList{"A", "B", "C", "D", "E"} << 5;
    }
    void reduceDivisionsWithOneInUse() {
        QFETCH(int, used);
        QFETCH(QStringList, left);
        QFETCH(int, count);
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 5, 1);
        t.addClass(2, QStringLiteral("VI"), 1, 2);
        // The used division is the one whose removal will be refused.
        allot(1, used);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        setDivisions(m, 1, 2);
        addRow(m, 3, QStringLiteral("VII"), 2, 3);   // a new class in the same save keeps its own count
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(r.saved);
        QCOMPARE(r.message, QStringLiteral("Record Updated"));
        // One notice names the refused division by its letter: 'A' + 4 - 1 is D, 'A' + 5 - 1 is E.
        QCOMPARE(r.notices,
                 QStringList{QStringLiteral("This Division V - %1 Is Used In Other Entry Screen(s). So You "
                                            "Cannot Delete")
                                 .arg(QChar('A' + used - 1))});
        QCOMPARE(stored(1).divisionNames, left);
        QCOMPARE(stored(1).divisions, count);
        QCOMPARE(stored(3).divisions, 2);
        QCOMPARE(stored(3).divisionNames, (QStringList{"A", "B"}));
    }

    // Class 2 is cut from 5 divisions to 1 but its division 5 is used, so it keeps all five; class
    // 1 grows from 3 to 5 with division 2 renamed to b.
    void increaseDivisions() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 3, 1);
        t.addClass(2, QStringLiteral("VI"), 5, 2);
        allot(2, 5);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        setDivisions(m, 2, 1);   // an earlier kept division in the same save
        setDivisions(m, 1, 5);
        // The swap puts class 2, whose cut is refused, ahead of class 1 in the model.
        std::swap(m.classes[0], m.classes[1]);
        for (DivisionRow& d : m.divisions)
            if (d.classCode == 1 && d.code == 2)
                d.name = QStringLiteral("b");
        QVERIFY(saveClasses(gcnnVaviDizer, m, true).saved);
        QCOMPARE(stored(1).divisionNames, (QStringList{"A", "b", "C", "D", "E"}));
        QCOMPARE(stored(1).divisions, 5);
        QCOMPARE(stored(2).divisions, 5);
    }

    // The names of two classes, and of two divisions, change places in one save.
    void swapNames() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("X"), 2, 1);
        t.addClass(2, QStringLiteral("Y"), 1, 2);
        // Class 1's division 1 is used, yet only names change here, so nothing is refused.
        allot(1, 1);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        rowOf(m, 1)->name = QStringLiteral("Y");
        rowOf(m, 2)->name = QStringLiteral("X");
        for (DivisionRow& d : m.divisions)
            if (d.classCode == 1)
                d.name = d.code == 1 ? QStringLiteral("B") : QStringLiteral("A");
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        // On failure the refusal's text is printed with the result.
        QVERIFY2(r.saved, qPrintable(r.refusal.text));
        QCOMPARE(stored(1).name, QStringLiteral("Y"));
        QCOMPARE(stored(2).name, QStringLiteral("X"));
        QCOMPARE(stored(1).divisionNames, (QStringList{"B", "A"}));
    }

    // Class X removed and a new X added in one save: the new one takes the name when the old one can go,
    // and the whole save is refused when the old one is in use and stays.
    void removeAndAddSameName_data() {
        QTest::addColumn<bool>("oldInUse");
        QTest::newRow("old class free") << false;
        QTest::newRow("old class in use") << true;
    }
    void removeAndAddSameName() {
        QFETCH(bool, oldInUse);
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("IX"), 1, 1);
        t.addClass(2, QStringLiteral("X"), 2, 2);
        if (oldInUse)
            allot(2, 1);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        // The old X at code 2 leaves the grid, and a new X takes code 3 and the same order 2.
        deleteRow(m, 2);
        addRow(m, 3, QStringLiteral("X"), 3, 2);
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QCOMPARE(r.saved, !oldInUse);
        if (oldInUse) {
            // The old X stays because it is used, so the new X repeats its name; the focus is row
            // 1, the new row's place after the deleted row was taken out.
            QCOMPARE(r.refusal.text, QStringLiteral("Class Name Already Exists"));
            QCOMPARE(r.refusal.focus.row, 1);
            // The notice about the kept class comes back even though the save as a whole is
            // refused.
            QCOMPARE(r.notices, QStringList{QStringLiteral(
                                    "The Class X Used In Other Entry Screen(s). So You Cannot Delete")});
            // Nothing was written: the old X keeps its code and its two divisions.
            QCOMPARE(classCodes(), (QList<int>{1, 2}));
            QCOMPARE(stored(2).divisionNames, (QStringList{"A", "B"}));
        } else {
            QCOMPARE(classCodes(), (QList<int>{1, 3}));
            QCOMPARE(stored(3).name, QStringLiteral("X"));
            QCOMPARE(stored(3).divisions, 3);
        }
    }

    // The last stored class's row is deleted and a new class added, as the screen numbers it (one above
    // the highest code stored or on the grid) and as another workstation's class would collide with it.
    void newClassAfterDeletedLastRow_data() {
        QTest::addColumn<int>("gridCode");
        QTest::newRow("code above the stored ones") << 4;
        QTest::newRow("code of the deleted row") << 3;
    }
    // In both cases the new class is stored under code 4, so a grid code equal to the kept class's
    // code does not overwrite it.
    void newClassAfterDeletedLastRow() {
        QFETCH(int, gridCode);
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("XII"), 1, 1);
        t.addClass(2, QStringLiteral("XI"), 2, 2);
        t.addClass(3, QStringLiteral("X"), 3, 3);
        allot(3, 2);
        // Kept so the refused class can be compared field by field once the save is done.
        const StoredClass before = stored(3);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        deleteRow(m, 3);
        addRow(m, gridCode, QStringLiteral("IX"), 2, 3);
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(r.saved);
        QCOMPARE(
            r.notices,
            (QStringList{QStringLiteral("The Class X Used In Other Entry Screen(s). So You Cannot Delete"),
                         QStringLiteral("Re-Arrange Class Order")}));
        QCOMPARE(classCodes(), (QList<int>{1, 2, 3, 4}));
        const StoredClass after = stored(3);
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.divisions, before.divisions);
        QCOMPARE(after.order, before.order);
        QCOMPARE(after.divisionNames, before.divisionNames);
        QCOMPARE(stored(4).name, QStringLiteral("IX"));
        QCOMPARE(stored(4).divisionNames, (QStringList{"A", "B"}));
        // The new class took order 3, which the kept X still holds, so the orders are renumbered
        // by code: 1, 2, 3 and 4 for codes 1, 2, 3 and 4, with the Re-Arrange Class Order notice.
        QCOMPARE(stored(1).order, 1);
        QCOMPARE(stored(2).order, 2);
        QCOMPARE(stored(4).order, 4);
    }

    // A tie renumbers the classes by code; the code-0 row is neither renumbered nor loaded.
    void tieRenumbersClassesOnly() {
        testing::TestDatabase t;
        // Codes and orders are set crosswise: code 5 has order 1, code 2 order 2, code 3 order 3.
        t.addClass(5, QStringLiteral("I"), 1, 1);
        t.addClass(2, QStringLiteral("II"), 1, 2);
        t.addClass(3, QStringLiteral("III"), 1, 3);
        gcnnVaviDizer.execute(
            QStringLiteral("UPDATE ClassDivisionMaster SET ClassOrder = 7 WHERE ClassCode = 0"));
        allot(3, 1);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        QVERIFY(rowOf(m, 0) == nullptr);
        deleteRow(m, 3);
        // Class 2 now ties with the refused class 3 at order 3; the tie renumbers by code, 2 to 1,
        // 3 to 2, 5 to 3, whatever the orders were before.
        rowOf(m, 2)->order = 3;   // takes the order the refused class keeps
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(r.saved);
        QVERIFY(r.notices.contains(QStringLiteral("Re-Arrange Class Order")));
        QCOMPARE(stored(2).order, 1);
        QCOMPARE(stored(3).order, 2);
        QCOMPARE(stored(5).order, 3);
        QCOMPARE(gcnnVaviDizer
                     .scalar(QStringLiteral("SELECT ClassOrder FROM ClassDivisionMaster WHERE ClassCode = 0"))
                     .toInt(),
                 7);
    }

    // Each use of a class refuses its removal; refused classes are listed in class order.
    void removedClassesInUse_data() {
        // Each row is an insert with one placeholder for the class code, run once for class 1 and
        // once for class 2.
        QTest::addColumn<QString>("use");
        QTest::newRow("allotment") << "INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, "
                                      "SubjectCode) VALUES (1, ?, 1, 0)";
        QTest::newRow("placed period")
            << "INSERT INTO VaviDizer (ClassCode, DivisionCode, DayCode, PeriodCode, "
               "SubjectCode, TeacherCode) VALUES (?, 1, 1, 1, 0, 1)";
        // The new teacher code is one above the highest, so the insert can run twice without a
        // clash.
        QTest::newRow("class teacher")
            << "INSERT INTO TeacherMaster (TeacherCode, SalutationCode, TeacherName, "
               "TeacherShortName, ClassCode, DivisionCode) SELECT max(TeacherCode) + 1, "
               "0, 'T' || max(TeacherCode), 'T' || max(TeacherCode), ?, 1 FROM TeacherMaster";
        QTest::newRow("substitution")
            << "INSERT INTO SubstituteAllotment (LeaveDate, TeacherCode, ClassCode, "
               "DivisionCode, SubjectCode) VALUES ('2026-01-05', 1, ?, 1, 0)";
        QTest::newRow("class-wise working days") << "INSERT INTO ClasswiseNoOfWorkingDays VALUES (?, 5)";
    }
    void removedClassesInUse() {
        QFETCH(QString, use);
        testing::TestDatabase t;
        // The table exists only after this call, and the class-wise working days row inserts into
        // it.
        data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
        // Orders 3, 1, 2 make the class order II, III, I, which the notice follows instead of the
        // code order.
        t.addClass(1, QStringLiteral("I"), 1, 3);
        t.addClass(2, QStringLiteral("II"), 1, 1);
        t.addClass(3, QStringLiteral("III"), 1, 2);
        gcnnVaviDizer.execute(use, {1});
        gcnnVaviDizer.execute(use, {2});
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        deleteRow(m, 1);
        deleteRow(m, 2);
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(r.saved);
        // Only the first notice is compared: both refused classes named in one notice, II before
        // I.
        QCOMPARE(r.notices.value(0),
                 QStringLiteral("The Class II, I Used In Other Entry Screen(s). So You Cannot Delete"));
        QCOMPARE(classCodes(), (QList<int>{1, 2, 3}));
    }

    void removedClassFreeIsDeleted() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("I"), 2, 1);
        t.addClass(2, QStringLiteral("II"), 3, 2);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        deleteRow(m, 2);
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(r.saved);
        QVERIFY(r.notices.isEmpty());
        QCOMPARE(classCodes(), QList<int>{1});
        QCOMPARE(gcnnVaviDizer
                     .scalar(QStringLiteral("SELECT count(*) FROM ClassDivisionDetails WHERE ClassCode = 2"))
                     .toInt(),
                 0);
    }

    // "V" and "V " pass the check of the typed names but would both be stored as "V".
    void namesEqualOnceTrimmedAreRefused() {
        testing::TestDatabase t;
        ClassModel m;
        addRow(m, 1, QStringLiteral("V"), 1, 1);
        addRow(m, 2, QStringLiteral("V "), 1, 2);
        // checkClasses finds no fault, so the refusal below comes from the save, focused on row 1,
        // with no class written.
        QVERIFY(!checkClasses(m));
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, false);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal.text, QStringLiteral("Class Name Already Exists"));
        QCOMPARE(r.refusal.focus.row, 1);
        QVERIFY(classCodes().isEmpty());
    }

    void removingEveryClassIsRefused() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("I"), 2, 1);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        deleteRow(m, 1);
        // Only the blank row is left, under the same code 1 the deleted class had.
        addRow(m, 1, QString(), 0, 0);
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal.text, QStringLiteral("Enter Class/Division Details"));
        QCOMPARE(classCodes(), QList<int>{1});
    }

    // The schema tells division names apart with case and allows one name once per class; class names
    // are no longer unique statement by statement.
    void schemaNames() {
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("I"), 1, 1);
        // Lowercase a as division 2 sits beside A as division 1 of the same class.
        gcnnVaviDizer.execute(QStringLiteral("INSERT INTO ClassDivisionDetails VALUES (1, 'a', 2)"));
        QVERIFY_THROWS_EXCEPTION(data::DbError, gcnnVaviDizer.execute(QStringLiteral(
                                                    "INSERT INTO ClassDivisionDetails VALUES (1, 'a', 3)")));
        // The same division name is accepted under another class.
        gcnnVaviDizer.execute(QStringLiteral("INSERT INTO ClassDivisionDetails VALUES (2, 'a', 1)"));
        gcnnVaviDizer.execute(QStringLiteral("INSERT INTO ClassDivisionMaster VALUES (2, 'I', 1, 2)"));
        QVERIFY(
            !gcnnVaviDizer.exists(QStringLiteral("SELECT 1 FROM ClassDivisionMaster WHERE ClassName = 'i'")));
        // The seed rows came through the rebuild of the table.
        QCOMPARE(gcnnVaviDizer
                     .scalar(QStringLiteral("SELECT count(*) FROM ClassDivisionMaster WHERE ClassCode = 0"))
                     .toInt(),
                 1);
    }

    // The mend turns a database of the first schema version, with its classes, into the new one.
    void migrationKeepsClasses() {
        QTemporaryDir dir;
        data::Database db;
        // A fresh database file in a temporary folder, filled from the schema and seed scripts
        // read from resources; a script that cannot be opened reads as empty.
        db.create(dir.filePath(QStringLiteral("v1.db")), testing::kTestKey);
        const auto script = [](const char* name) {
            QFile f{QString::fromLatin1(name)};
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        db.execScript(script(":/data/schema.sql"));
        db.execScript(script(":/data/seed.sql"));
        db.execute(QStringLiteral("INSERT INTO ClassDivisionMaster VALUES (1, 'XI', 2, 1)"));
        db.execute(QStringLiteral("INSERT INTO ClassDivisionDetails VALUES (1, 'A', 1), (1, 'a', 2)"));
        // The first schema refuses a second class named XI.
        QVERIFY_THROWS_EXCEPTION(
            data::DbError,
            db.execute(QStringLiteral("INSERT INTO ClassDivisionMaster VALUES (2, 'XI', 1, 2)")));
        // Setting the version to 1 makes the migrations run from that schema; at least one must be
        // applied.
        db.setUserVersion(1);
        QVERIFY(data::applyMigrations(db, data::builtInMigrations(data::DatabaseKind::Main)) >= 1);
        // Each row's code, name, count and order are joined, rows in code order separated by
        // commas; 1XI21 is class 1, XI, two divisions, order 1, so the class came through the
        // rebuild.
        QCOMPARE(db.scalar(QStringLiteral(
                               "SELECT group_concat(ClassCode || ClassName || NoOfDivisions || ClassOrder) "
                               "FROM (SELECT * FROM ClassDivisionMaster ORDER BY ClassCode)"))
                     .toString(),
                 QStringLiteral("000,1XI21"));
        // After the migration a second XI is accepted, while a repeated division name in one class
        // is still refused.
        db.execute(QStringLiteral("INSERT INTO ClassDivisionMaster VALUES (2, 'XI', 1, 2)"));
        QVERIFY_THROWS_EXCEPTION(
            data::DbError, db.execute(QStringLiteral("INSERT INTO ClassDivisionDetails VALUES (1, 'A', 3)")));
        // An empty foreign key check means the rebuilt tables leave no row pointing at a missing
        // one.
        QVERIFY(db.select(QStringLiteral("PRAGMA foreign_key_check")).empty());
    }

    // A name given to a division while a removed division of the same name stays stored is refused, and
    // nothing is written.
    void divisionNameTakenByKeptDivision() {
        // V has four divisions with D used; cutting to two removes C but keeps D, so naming
        // division 1 D clashes with the kept division, focus on row 0, and all four stored names
        // stay.
        testing::TestDatabase t;
        t.addClass(1, QStringLiteral("V"), 4, 1);
        allot(1, 4);
        ClassModel m = loadClasses(gcnnVaviDizer).model;
        setDivisions(m, 1, 2);
        for (DivisionRow& d : m.divisions)
            if (d.code == 1)
                d.name = QStringLiteral("D");
        const ClassSaveResult r = saveClasses(gcnnVaviDizer, m, true);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal.text, QStringLiteral("Division Name Already Exists"));
        QCOMPARE(r.refusal.focus.row, 0);
        QCOMPARE(stored(1).divisionNames, (QStringList{"A", "B", "C", "D"}));
    }
};

VD_TEST_MAIN(TestClasses)
#include "tst_classes.moc"
