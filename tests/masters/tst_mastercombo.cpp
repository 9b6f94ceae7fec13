// The master combo convention: a blank entry first for states, blood groups and salutations; the cities of
// the chosen state without one; the code as item data; a refill keeps the chosen entry.

#include "masters/screens/MasterCombo.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"
#include <QComboBox>
#include <QSignalSpy>

#include <QtTest>

using namespace masters;
using modVaviDizer::gcnnVaviDizer;

class tst_MasterCombo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void masterListsPutTheBlankFirst_data();
    void masterListsPutTheBlankFirst();
    void anEmptyTableListsNothing();
    void refillKeepsTheChosenEntry();
    void cityBoxFollowsTheStateBox();
};

namespace {
// Renders each entry as its text, '=' and its item data read as an int, so one comparison checks
// order, texts and codes together; an entry without number data reads as 0.
QStringList itemsOf(const QComboBox& box) {
    QStringList l;
    for (int i = 0; i < box.count(); ++i)
        l << box.itemText(i) + '=' + QString::number(box.itemData(i).toInt());
    return l;
}
}   // namespace

// One row per list that should open with a blank entry; the city list has none and is tested on
// its own below.
void tst_MasterCombo::masterListsPutTheBlankFirst_data() {
    QTest::addColumn<int>("list");
    QTest::newRow("state") << int(MasterList::State);
    QTest::newRow("blood group") << int(MasterList::BloodGroup);
    QTest::newRow("salutation") << int(MasterList::Salutation);
}

void tst_MasterCombo::masterListsPutTheBlankFirst() {
    QFETCH(int, list);
    testing::TestDatabase t;
    const MasterTable& m = masterTable(MasterList(list));
    // The codes are not in name order, so the expected list shows that the fill sorts by name and
    // keeps each code as item data.
    gcnnVaviDizer.execute(
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (4, 'delta'), (2, 'Bravo'), (9, 'Alfa')")
            .arg(m.table, m.codeColumn, m.nameColumn));
    QComboBox box;
    fillMasterCombo(&box, gcnnVaviDizer, MasterList(list));
    // The blank entry is a single space with code 0, and a fresh fill leaves it chosen.
    QCOMPARE(itemsOf(box), (QStringList{" =0", "Alfa=9", "Bravo=2", "delta=4"}));
    QVERIFY(comboIsBlank(&box));
    QCOMPARE(comboCode(&box), 0);

    setComboText(&box, QStringLiteral("Bravo"));
    QCOMPARE(comboCode(&box), 2);
    QVERIFY(!comboIsBlank(&box));
    clearCombo(&box);
    QCOMPARE(box.currentText(), QStringLiteral(" "));
    QCOMPARE(comboCode(&box), 0);
    QVERIFY(setComboCode(&box, 4));
    QCOMPARE(box.currentText(), QStringLiteral("delta"));
    // A text that is not in the list falls back to the blank entry instead of keeping "delta".
    setComboText(&box, QStringLiteral("Nowhere"));
    QVERIFY(comboIsBlank(&box));
    QCOMPARE(comboCode(&box), 0);
}

void tst_MasterCombo::anEmptyTableListsNothing() {
    testing::TestDatabase t;
    // Foreign keys are off only around the delete, so rows that name a salutation cannot refuse
    // it; they are turned back on after.
    gcnnVaviDizer.execScript("PRAGMA foreign_keys=OFF; DELETE FROM SalutationMaster; PRAGMA foreign_keys=ON");
    QComboBox box;
    fillMasterCombo(&box, gcnnVaviDizer, MasterList::Salutation);
    // With no rows the box gets no entries at all, not even the blank one, yet it still counts as
    // blank.
    QCOMPARE(box.count(), 0);
    QVERIFY(comboIsBlank(&box));
}

void tst_MasterCombo::refillKeepsTheChosenEntry() {
    testing::TestDatabase t;
    t.addState(1, QStringLiteral("Kerala"));
    t.addState(2, QStringLiteral("Goa"));
    QComboBox box;
    fillMasterCombo(&box, gcnnVaviDizer, MasterList::State);
    setComboText(&box, QStringLiteral("Kerala"));
    // The spy starts after Kerala is chosen, so it counts only the text changes that the refills
    // cause.
    QSignalSpy changed(&box, &QComboBox::currentTextChanged);

    t.addState(3, QStringLiteral("Assam"));
    fillMasterCombo(&box, gcnnVaviDizer, MasterList::State);
    // Four entries are the blank one and the three states; Kerala stays chosen through its code 1
    // and no text change is signalled.
    QCOMPARE(box.count(), 4);
    QCOMPARE(comboCode(&box), 1);
    QCOMPARE(changed.count(), 0);   // the text did not change

    // With the chosen state gone, the refill falls back to the blank entry, which is the one text
    // change counted.
    gcnnVaviDizer.execute("DELETE FROM StateMaster WHERE StateCode = 1");
    fillMasterCombo(&box, gcnnVaviDizer, MasterList::State);
    QCOMPARE(box.currentText(), QStringLiteral(" "));
    QCOMPARE(changed.count(), 1);
}

void tst_MasterCombo::cityBoxFollowsTheStateBox() {
    testing::TestDatabase t;
    t.addState(1, QStringLiteral("Kerala"));
    t.addState(2, QStringLiteral("Goa"));
    t.addCity(1, 1, QStringLiteral("Kochi"));
    t.addCity(2, 1, QStringLiteral("Alappuzha"));
    t.addCity(3, 2, QStringLiteral("Panaji"));
    QComboBox stateBox, cityBox;
    fillMasterCombo(&stateBox, gcnnVaviDizer, MasterList::State);
    // From here on, a change in the state box refills the city box with that state's cities.
    linkCityCombo(&stateBox, &cityBox, gcnnVaviDizer);

    setComboText(&stateBox, QStringLiteral("Kerala"));
    // Only Kerala's two cities appear, sorted by name, each with its city code; Panaji of state 2
    // is left out.
    QCOMPARE(itemsOf(cityBox), (QStringList{"Alappuzha=2", "Kochi=1"}));
    QCOMPARE(cityBox.currentIndex(), -1);   // no blank entry, nothing chosen
    QVERIFY(comboIsBlank(&cityBox));
    setComboCode(&cityBox, 1);
    QCOMPARE(comboCode(&cityBox), 1);

    setComboText(&stateBox, QStringLiteral("Goa"));   // a change of state empties the city box
    QCOMPARE(itemsOf(cityBox), QStringList{"Panaji=3"});
    QVERIFY(comboIsBlank(&cityBox));
    clearCombo(&stateBox);
    QCOMPARE(cityBox.count(), 0);

    // A stored city shows its state, taken from the city.
    QCOMPARE(stateOfCity(gcnnVaviDizer, 2), 1);
    // City 2 belongs to state 1, so Kerala is chosen first, which fills the city box, and then
    // Alappuzha is chosen in it.
    showCity(&stateBox, &cityBox, gcnnVaviDizer, 2);
    QCOMPARE(stateBox.currentText(), QStringLiteral("Kerala"));
    QCOMPARE(cityBox.currentText(), QStringLiteral("Alappuzha"));
    // Code 0 stands for no city and blanks both boxes.
    showCity(&stateBox, &cityBox, gcnnVaviDizer, 0);
    QVERIFY(comboIsBlank(&stateBox));
    QVERIFY(comboIsBlank(&cityBox));
}

VD_TEST_MAIN(tst_MasterCombo)
#include "tst_mastercombo.moc"
