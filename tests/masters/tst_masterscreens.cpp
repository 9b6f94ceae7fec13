// The six master screens driven through their widgets: the pattern table-driven across all of them, then
// what the city, subject and user masters do of their own.

#include "data/RuntimeTables.h"
#include "masters/MasterFixture.h"
#include "masters/screens/MasterCombo.h"
#include "masters/screens/MasterScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/ScreenCatalog.h"
#include "support/ScreenDriver.h"
#include "support/TestDatabase.h"

#include "support/ScreenTest.h"
#include "support/ShownTexts.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <QtTest>

using namespace masters;
using namespace masterfixture;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

// One opened master screen, driven through the shared screen driver, with what a master adds: its boxes
// by description, its grid's names, its state as the buttons show it.
class Screen : public testing::ScreenDriver {
public:
    explicit Screen(const MasterDescription& m) : ScreenDriver(m.formName), m_d(m) {}
    MasterScreen* s() const { return qobject_cast<MasterScreen*>(screen()); }

    using ScreenDriver::button;
    using ScreenDriver::click;
    QPushButton* button(const char* name) const { return ScreenDriver::button(QLatin1String(name)); }
    void click(const char* name) const { ScreenDriver::click(QLatin1String(name)); }
    QLineEdit* box(int i = 0) const { return child<QLineEdit>(m_d.fields[size_t(i)].boxName); }
    QLineEdit* search() const { return child<QLineEdit>(m_d.searchBoxName); }
    QComboBox* parentBox() const { return m_d.parent ? child<QComboBox>(m_d.parent->comboName) : nullptr; }
    QTableView* grid() const { return child<QTableView>(m_d.gridName); }
    QWidget* entryFrame() const { return child(QStringLiteral("Frame1")); }
    // Where New and Edit put the focus: the first box to type in (a city's state comes first).
    QWidget* firstBox() const { return m_d.parent ? static_cast<QWidget*>(parentBox()) : box(); }

    // The grid's names (the first name column), top to bottom.
    QStringList listed() const { return column(grid(), m_d.parent ? 1 : 0); }
    // Clicks the grid row of that name; the row question is answered by the running script.
    void chooseRow(const QString& name) const {
        const int row = int(listed().indexOf(name));
        QVERIFY2(row >= 0, qPrintable(name));
        clickCell(grid(), row, m_d.parent ? 1 : 0);
    }
    // Types the entry of a master: the parent first where there is one, then the names.
    void typeEntry(const QString& name, const QString& parent = QStringLiteral("Kerala")) const {
        if (m_d.parent)
            setComboText(parentBox(), parent);
        const QStringList texts = textsFor(m_d, name);
        for (size_t i = 0; i < m_d.fields.size(); ++i)
            type(box(int(i)), texts.at(int(i)));
    }
    QString state() const {
        QString s;
        s += entryFrame()->isEnabled() ? 'F' : '-';
        s += button("cmdNew")->isEnabled() ? 'N' : '-';
        s += button("cmdEdit")->isEnabled() ? 'E' : '-';
        s += button("cmdDelete")->isEnabled() ? 'D' : '-';
        s += button("cmdSave")->isEnabled() ? 'S' : '-';
        return s;
    }

private:
    const MasterDescription& m_d;
};

// What sets the masters apart, written out here rather than read from their descriptions.
struct Expected {
    QString saved;
    QString updated;
    QString deleteQuestion;
    bool resetsAfterRefusedSave;
    bool deletedMessageBeforeReset;
    bool sortedByName;
    bool alphaNumeric;
};

Expected expected(const QString& form) {
    static const QHash<QString, Expected> table{
        {"frmStateMaster",
         {"State Name Saved", "State Name Updated", "Do You Want To Delete This State Name ?", false, false,
          true, false}},
        {"frmCityMaster",
         {"Record Saved", "Record Updated", "Do You Want To Delete This City Name ?", true, false, true,
          false}},
        {"frmBloodGroupMaster",
         {"Record Saved", "Record Updated", "Do You Want To Delete This Blood Group ?", true, true, true,
          true}},
        {"frmSalutationMaster",
         {"Record Saved", "Record Updated", "Do You Want To Delete This Salutation Name ?", false, false,
          true, false}},
        {"frmSubjectMaster",
         {"Subject Name Saved", "Subject Name Updated", "Do You Want To Delete This Subject Name ?", false,
          false, true, true}},
        {"frmUtilUserMaster",
         {"Record Saved", "Record Updated", "Do You Want To Delete This User ?", true, false, false, false}},
    };
    return table.value(form);
}

// How each screen is laid out, in twips where a size is meant.
struct Box {
    QString name;
    int maxLength;
    QString label;
};

struct Layout {
    int width;
    int height;
    QString caption;
    int help;
    QList<Box> boxes;
    QString searchFrame;
    Box search;
    QString buttonFrame;
    QString grid;
    QStringList columns;   // the visible ones
    QList<int> widths;
    QString deleteCaption;
    QString deleteTip;
};

Layout layoutOf(const QString& form) {
    static const QHash<QString, Layout> table{
        {"frmStateMaster",
         {4485,
          5850,
          "State Master",
          1,
          {{"txtStateName", 30, "State Name :"}},
          "Frame3",
          {"txtSearchStateName", 30, "S&tate Name :"},
          "Frame4",
          "dgdDetails",
          {"State Name"},
          {3750},
          "&Delete",
          ""}},
        {"frmCityMaster",
         {5610,
          6480,
          "City Master",
          2,
          {{"txtCityName", 30, "City Name :"}},
          "Frame3",
          {"txtSearchCityName", 30, "C&ity Name :"},
          "Frame4",
          "dgddetails",
          {"State Name", "City Name"},
          {2400, 2400},
          "&Delete",
          ""}},
        {"frmBloodGroupMaster",
         {4470,
          5850,
          "Blood Group Master",
          3,
          {{"txtBloodGroupName", 5, "Blood Group Name :"}},
          "Frame3",
          {"txtSearchBloodGroupName", 5, "&Blood Group Name :"},
          "Frame4",
          "dgdDetails",
          {"Blood Group Name"},
          {3720},
          "&Delete",
          ""}},
        {"frmSalutationMaster",
         {4470,
          5895,
          "Salutation Master",
          7,
          {{"txtSalutationName", 5, "Salutation Name :"}},
          "Frame3",
          {"txtSearchSalutationName", 5, "Salu&tation Name :"},
          "Frame4",
          "dgdDetails",
          {"Salutation Name"},
          {3750},
          "&Delete",
          ""}},
        {"frmSubjectMaster",
         {5535,
          6870,
          "Subject Master",
          6,
          {{"txtSubjectName", 25, "Subject Name :"}, {"txtSubjectShort", 3, "Short Name :"}},
          "Frame3",
          {"txtSubjectNameSearch", 25, "S&ubject Name :"},
          "Frame4",
          "dgdDetails",
          {"Subject Name", "Subject Short Name"},
          {3000, 1800},
          "&Delete",
          ""}},
        {"frmUtilUserMaster",
         {4530,
          6210,
          "User Master",
          40,
          {{"txtName", 50, "User Name :"}},
          "Frame4",
          {"txtSearchUserName", 50, "&User Name :"},
          "Frame3",
          "dgdDetails",
          {"User Name"},
          {3850},
          "Delete",
          "Delete / Remove the Details"}},
    };
    return table.value(form);
}

// The text of the label that names the box (its buddy), or of the label in the box's form row.
QString labelOf(QWidget* frame, QWidget* box) {
    for (QLabel* l : frame->findChildren<QLabel*>())
        if (l->buddy() == box)
            return l->text();
    return QString();
}

const QString kIdle = QStringLiteral("-N---");
const QString kNew = QStringLiteral("F---S");
const QString kChosen = QStringLiteral("--ED-");
const QString kEditing = QStringLiteral("F---S");

void masterRows() {
    QTest::addColumn<QString>("form");
    for (const MasterDescription* m : allMasters())
        QTest::newRow(qPrintable(m->formName)) << m->formName;
}

}   // namespace

class tst_MasterScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layout_data() { masterRows(); }
    void layout();
    void newChooseEditDelete_data() { masterRows(); }
    void newChooseEditDelete();
    void refusedSaveKeepsTheEntry_data();
    void refusedSaveKeepsTheEntry();
    void refusedDeleteKeepsTheRowChosen_data() { masterRows(); }
    void refusedDeleteKeepsTheRowChosen();
    void saveOfRowDeletedMeanwhile_data() { masterRows(); }
    void saveOfRowDeletedMeanwhile();
    void otherSaveFailureKeepsTheEntry_data() { masterRows(); }
    void otherSaveFailureKeepsTheEntry();
    void answersNoChangeNothing_data() { masterRows(); }
    void answersNoChangeNothing();
    void privilegesAreChecked_data() { masterRows(); }
    void privilegesAreChecked();
    void keyFilters_data();
    void keyFilters();

    void keyboardAlone_data();
    void keyboardAlone();
    void columnsStayBesideTheScrollBar_data() { masterRows(); }
    void columnsStayBesideTheScrollBar();

    void cityFollowsItsState();
    void cityUnderStateDeletedMeanwhileIsNotWritten();
    void cityAddStateButtonRefreshesTheList();
    void cityByKeyboardPassesTheAddButton();
    void subjectRenameThroughTheScreen();
    void userMasterEditsTheNameAndStoresTheCreator();
};

// Size, caption, help number, frames, boxes with their labels and limits, grid columns and buttons.
void tst_MasterScreens::layout() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    const Layout l = layoutOf(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    Messages::Script script;
    Screen w(m);
    QCOMPARE(w.s()->size(), QSize(l.width / 15, l.height / 15));
    QCOMPARE(w.s()->windowTitle(), l.caption);
    QCOMPARE(w.s()->helpNumber(), l.help);

    auto* entry = w.child<QGroupBox>(QStringLiteral("Frame1"));
    QVERIFY(entry);
    QVERIFY(entry->title().isEmpty());
    for (const Box& b : l.boxes) {
        auto* box = w.child<QLineEdit>(b.name);
        QVERIFY(box);
        QVERIFY(entry->isAncestorOf(box));
        QCOMPARE(box->maxLength(), b.maxLength);
        QCOMPARE(labelOf(entry, box), b.label);
    }
    auto* search = w.child<QGroupBox>(l.searchFrame);
    QVERIFY(search);
    QCOMPARE(search->title(), QStringLiteral("Search"));
    auto* searchBox = w.child<QLineEdit>(l.search.name);
    QVERIFY(searchBox);
    QVERIFY(search->isAncestorOf(searchBox));
    QCOMPARE(searchBox->maxLength(), l.search.maxLength);
    QCOMPARE(labelOf(search, searchBox), l.search.label);

    auto* grid = w.child<QTableView>(l.grid);
    QVERIFY(grid);
    QVERIFY(w.child(QStringLiteral("Frame2"))->isAncestorOf(grid));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QStringList columns;
    QList<int> widths;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) {
            columns << grid->model()->headerData(c, Qt::Horizontal).toString();
            widths << grid->columnWidth(c);
        }
    QList<int> expectedWidths;
    for (int twips : l.widths)
        expectedWidths << twips / 15;
    QCOMPARE(columns, l.columns);
    // Each column its designed width, but the last gives up what the grid's inner width lacks, or takes
    // what it leaves over.
    const int room = grid->viewport()->width();
    int designed = 0;
    for (int width : expectedWidths)
        designed += width;
    expectedWidths.back() += room - designed;
    QCOMPARE(widths, expectedWidths);
    QVERIFY(grid->model()->rowCount() > 0);
    QCOMPARE(grid->rowHeight(0), 250 / 15);

    auto* buttons = w.child(l.buttonFrame);
    QVERIFY(buttons);
    const QList<QPair<const char*, QString>> captions{
        {"cmdNew", "&New"},   {"cmdEdit", "&Edit"},     {"cmdDelete", l.deleteCaption},
        {"cmdSave", "&Save"}, {"cmdCancel", "&Cancel"}, {"cmdExit", "E&xit"}};
    int left = -1;
    for (const auto& [name, caption] : captions) {
        QPushButton* b = w.button(name);
        QVERIFY(qobject_cast<shell::PictureButton*>(b));
        QVERIFY(buttons->isAncestorOf(b));
        QCOMPARE(b->text(), caption);
        QVERIFY(b->x() > left);   // left to right
        left = b->x();
    }
    QCOMPARE(w.button("cmdDelete")->toolTip(), l.deleteTip);

    if (m.parent) {
        QComboBox* states = w.parentBox();
        QVERIFY(entry->isAncestorOf(states));
        QVERIFY(!states->isEditable());
        QPushButton* add = w.button("cmdAddStateName");
        QVERIFY(entry->isAncestorOf(add));
        QVERIFY(add->text().isEmpty());
        QVERIFY(!add->icon().isNull());
        QStringList labels;
        for (QLabel* label : entry->findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains(QStringLiteral("State Name :")));
    }
}

// The whole road of a row: New, Save, choose, Edit, Save, Delete, with the four states and the messages.
void tst_MasterScreens::newChooseEditDelete() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    Messages::Script script;
    Screen w(m);
    QVERIFY(w.s());
    QCOMPARE(w.s()->objectName(), m.formName);
    QCOMPARE(w.state(), kIdle);
    const Expected x = expected(form);
    const QStringList all = m.table == QLatin1String("StateMaster")
                                ? QStringList{"Goa", "Kerala", "Opal", "Ruby"}
                            : x.sortedByName ? QStringList{"Opal", "Ruby"}
                                             : QStringList{"Ruby", "Opal"};
    QCOMPARE(w.listed(), all);   // never the code-0 row

    // The grid follows every keystroke of the search box.
    QTest::keyClicks(w.search(), QStringLiteral("ub"));
    QCOMPARE(w.listed(), QStringList{"Ruby"});
    QTest::keyClicks(w.search(), QStringLiteral("x"));
    QCOMPARE(w.listed(), QStringList{});

    w.click("cmdNew");
    QCOMPARE(w.state(), kNew);
    QCOMPARE(w.focused(), w.firstBox());
    QVERIFY(w.search()->text().isEmpty());
    QCOMPARE(w.listed(), all);
    w.typeEntry(QStringLiteral(" Jade "));
    // Every message of this road carries the information icon; the save message comes before the reset.
    QString stateWhileShown;
    script.setOnShow([&](const Messages::Shown& shown) {
        QCOMPARE(shown.icon, Messages::Icon::Information);
        stateWhileShown = w.state();
    });
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.last(), x.saved);
    QCOMPARE(stateWhileShown, kNew);
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.s()->focusWidget(), w.button("cmdNew"));
    QCOMPARE(nameOf(m, 6), QStringLiteral("Jade"));
    QVERIFY(w.listed().contains(QStringLiteral("Jade")));

    script.clear();
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Jade"));
    QCOMPARE(script.texts(), QStringList{"Do You Want To Edit/Delete ?"});
    QCOMPARE(w.state(), kChosen);
    QCOMPARE(w.s()->selectedCode(), 6);
    QCOMPARE(w.box()->text(), QStringLiteral("Jade"));
    QCOMPARE(w.s()->focusWidget(), w.button("cmdEdit"));
    if (m.parent)
        QCOMPARE(w.parentBox()->currentText(), QStringLiteral("Kerala"));

    w.click("cmdEdit");
    QCOMPARE(w.state(), kEditing);
    QVERIFY(w.s()->isEditMode());
    QCOMPARE(w.focused(), w.firstBox());
    w.type(w.box(), QStringLiteral("Onyx"));
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.last(), x.updated);
    QCOMPARE(stateWhileShown, kEditing);
    QCOMPARE(nameOf(m, 6), QStringLiteral("Onyx"));
    QCOMPARE(w.state(), kIdle);
    QVERIFY(!w.s()->isEditMode());
    QCOMPARE(w.s()->selectedCode(), 0);

    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Onyx"));
    script.clear();
    // Which comes first, the reset or "Record Deleted", differs between the masters.
    int selectedWhileShown = -1;
    script.setOnShow([&](const Messages::Shown& shown) {
        QCOMPARE(shown.icon, Messages::Icon::Information);
        if (shown.text == QLatin1String("Record Deleted"))
            selectedWhileShown = w.s()->selectedCode();
    });
    script.answers({Answer::Yes, Answer::Ok});
    w.click("cmdDelete");
    QCOMPARE(script.texts(), (QStringList{x.deleteQuestion, "Record Deleted"}));
    QCOMPARE(selectedWhileShown, x.deletedMessageBeforeReset ? 6 : 0);
    QVERIFY(nameOf(m, 6).isNull());
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.s()->focusWidget(), w.button("cmdNew"));
    QCOMPARE(w.listed(), all);
}

// An empty or duplicate name is refused with its text; nothing is written and the entry stays.
void tst_MasterScreens::refusedSaveKeepsTheEntry_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editing");
    for (const MasterDescription* m : allMasters()) {
        QTest::newRow(qPrintable(m->formName + " empty")) << m->formName << QStringLiteral("   ") << false;
        QTest::newRow(qPrintable(m->formName + " duplicate"))
            << m->formName << QStringLiteral(" rUBy ") << false;
        QTest::newRow(qPrintable(m->formName + " edit to another's name"))
            << m->formName << QStringLiteral("RUBY") << true;
    }
}

void tst_MasterScreens::refusedSaveKeepsTheEntry() {
    QFETCH(QString, form);
    QFETCH(QString, typed);
    QFETCH(bool, editing);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    const QStringList before = storedNames(m);
    Messages::Script script;
    Screen w(m);
    if (editing) {
        script.answer(Answer::Yes);
        w.chooseRow(QStringLiteral("Opal"));
        w.click("cmdEdit");
    } else {
        w.click("cmdNew");
    }
    w.typeEntry(typed);
    script.clear();
    script.ok();
    w.click("cmdSave");
    const bool empty = typed.trimmed().isEmpty();
    QCOMPARE(script.texts(),
             QStringList{empty ? m.fields.front().emptyText : m.fields.front().duplicateText});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(storedNames(m), before);
    QCOMPARE(w.state(), editing ? kEditing : kNew);
    QCOMPARE(w.box()->text(), textsFor(m, typed).front().left(m.fields.front().maxLength));
    QCOMPARE(w.s()->focusWidget(), w.box());
}

// A row that other rows name cannot be deleted: the database refuses, the delete text is shown, both rows
// stay and the row stays chosen.
void tst_MasterScreens::refusedDeleteKeepsTheRowChosen() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    addRow(m, 4, QStringLiteral("Ruby"));
    gcnnVaviDizer.execute(referrerSql(m), {4});
    const int referrers = rowCount(referrerTable(m));
    Messages::Script script;
    Screen w(m);
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Ruby"));
    script.clear();
    script.answers({Answer::Yes, Answer::Ok});
    w.click("cmdDelete");
    QCOMPARE(rowCount(referrerTable(m)), referrers);
    QCOMPARE(script.texts(), (QStringList{expected(form).deleteQuestion, shown::kDeleteRefusedText}));
    QCOMPARE(script.shown.back().icon, Messages::Icon::Critical);
    QCOMPARE(nameOf(m, 4), QStringLiteral("Ruby"));
    QVERIFY(w.listed().contains(QStringLiteral("Ruby")));
    QCOMPARE(w.state(), kChosen);
    QCOMPARE(w.s()->selectedCode(), 4);
}

// A save of a row that another workstation deleted meanwhile shows the save text and writes nothing; the
// masters differ in whether they then reset.
void tst_MasterScreens::saveOfRowDeletedMeanwhile() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    addRow(m, 4, QStringLiteral("Ruby"));
    Messages::Script script;
    Screen w(m);
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Ruby"));
    w.click("cmdEdit");
    w.type(w.box(), QStringLiteral("Opal"));
    gcnnVaviDizer.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 4").arg(m.table, m.codeColumn));
    script.clear();
    QString stateWhileShown;
    script.setOnShow([&](const Messages::Shown&) { stateWhileShown = w.state(); });
    script.ok();
    w.click("cmdSave");
    QCOMPARE(stateWhileShown, kEditing);   // the message first, then any reset
    QCOMPARE(script.texts(), QStringList{shown::kSaveRefusedText});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    QVERIFY(!storedNames(m).contains(QStringLiteral("Opal")));
    if (expected(form).resetsAfterRefusedSave) {
        QCOMPARE(w.state(), kIdle);
        QVERIFY(w.box()->text().isEmpty());
    } else {
        QCOMPARE(w.state(), kEditing);
        QCOMPARE(w.box()->text(), QStringLiteral("Opal"));
    }
}

// A save that fails for any other reason shows the failure's own description and keeps the typed entry on
// every master; the next save of a new row draws its code afresh.
void tst_MasterScreens::otherSaveFailureKeepsTheEntry() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    gcnnVaviDizer.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                                 .arg(m.table));
    Messages::Script script;
    Screen w(m);
    w.click("cmdNew");
    w.typeEntry(QStringLiteral("Jade"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.shown.size(), 1);
    QVERIFY2(script.last().contains(QStringLiteral("refused by the test")), qPrintable(script.last()));
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    QCOMPARE(w.state(), kNew);
    QCOMPARE(w.box()->text(), QStringLiteral("Jade"));
    QCOMPARE(w.s()->selectedCode(), 0);
    QVERIFY(!storedNames(m).contains(QStringLiteral("Jade")));

    gcnnVaviDizer.execScript(QStringLiteral("DROP TRIGGER refuse"));
    addRow(m, 6, QStringLiteral("Onyx"));   // another workstation's row
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.last(), expected(form).saved);
    QCOMPARE(nameOf(m, 7), QStringLiteral("Jade"));
}

void tst_MasterScreens::answersNoChangeNothing() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    Messages::Script script;
    Screen w(m);
    // Moving into the grid with the keyboard chooses no row and asks nothing.
    QFocusEvent enter(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.grid(), &enter);
    QVERIFY(script.shown.isEmpty());
    script.answer(Answer::No);
    w.chooseRow(QStringLiteral("Ruby"));
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.s()->selectedCode(), 0);
    QVERIFY(w.box()->text().isEmpty());

    script.answers({Answer::Yes, Answer::No});   // the row question, then the delete question
    w.chooseRow(QStringLiteral("Opal"));
    w.click("cmdDelete");
    QCOMPARE(nameOf(m, 5), QStringLiteral("Opal"));
    QCOMPARE(w.state(), kChosen);

    w.click("cmdCancel");
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.s()->focusWidget(), w.button("cmdNew"));
}

// New, Edit and Delete ask for the user's right on this form; Save, Cancel and choosing a row do not.
void tst_MasterScreens::privilegesAreChecked() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    addRow(m, 4, QStringLiteral("Ruby"));
    t.addUser(7, QStringLiteral("Clerk"));
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeMaster VALUES (7, 'clerk', 'x', 'N', 0)");
    gcnnVaviDizer.execute("INSERT INTO UserPrivilegeDetails VALUES (?, 'E', 7)", {m.formName});
    modVaviDizer::gintUserCode = 7;
    Messages::Script script;
    Screen w(m);
    script.ok();
    w.click("cmdNew");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Create New Entry"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    QCOMPARE(w.state(), kIdle);

    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Ruby"));
    w.click("cmdEdit");
    QCOMPARE(w.state(), kEditing);
    w.click("cmdCancel");
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Ruby"));
    script.clear();
    script.ok();
    w.click("cmdDelete");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Delete"});
    QCOMPARE(nameOf(m, 4), QStringLiteral("Ruby"));
    QCOMPARE(w.state(), kChosen);

    gcnnVaviDizer.execute("DELETE FROM UserPrivilegeDetails WHERE UserCode = 7");
    script.clear();
    script.ok();
    w.click("cmdEdit");
    QCOMPARE(script.texts(), QStringList{"You Have No Privilege To Modify This Entry"});
    QCOMPARE(w.state(), kChosen);
    QVERIFY(!w.s()->isEditMode());
}

void tst_MasterScreens::keyFilters_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("kept");
    for (const MasterDescription* m : allMasters()) {
        const QString kept =
            expected(m->formName).alphaNumeric ? QStringLiteral("Ab 1.+/x") : QStringLiteral("Ab .x");
        QTest::newRow(qPrintable(m->formName)) << m->formName << kept.left(m->fields.front().maxLength);
    }
}

// The name boxes and the search box let through only what the master's key filter lets through; the
// apostrophe and the double quote never reach a box.
void tst_MasterScreens::keyFilters() {
    QFETCH(QString, form);
    QFETCH(QString, kept);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    Messages::Script script;
    Screen w(m);
    w.click("cmdNew");
    for (QLineEdit* box : {w.box(), w.search()}) {
        QTest::keyClicks(box, QStringLiteral("Ab 1.+'\"/x"));
        QCOMPARE(box->text(), kept.left(box->maxLength()));
    }

    // Enter in the name box moves on to the next control and saves nothing.
    const QStringList before = storedNames(m);
    script.clear();
    w.box()->setFocus();
    QTest::keyClick(w.box(), Qt::Key_Return);
    QVERIFY(w.s()->focusWidget() != w.box());
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(storedNames(m), before);
    QCOMPARE(w.state(), kNew);
}

void tst_MasterScreens::keyboardAlone_data() {
    QTest::addColumn<QString>("form");
    for (const MasterDescription* m : allMasters())
        if (!m->parent)   // the city's state box is chosen by its own keys; its road is below
            QTest::newRow(qPrintable(m->formName)) << m->formName;
}

// A new row by the keyboard alone: the screen has the keyboard as it opens, New's access key puts the
// focus in the first box (so a typed space is part of the name and presses no button), Save's access key
// saves, and the focus is back on New.
void tst_MasterScreens::keyboardAlone() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    Messages::Script script;
    Screen w(m);
    QCOMPARE(w.focused(), w.button("cmdNew"));
    w.key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w.state(), kNew);
    QCOMPARE(w.focused(), w.box());
    w.keys(QStringLiteral("Jo Al"));
    QCOMPARE(w.state(), kNew);
    QCOMPARE(w.box()->text(), QStringLiteral("Jo Al"));
    for (size_t i = 1; i < m.fields.size(); ++i) {
        w.key(Qt::Key_Return);   // on to the next box
        QCOMPARE(w.focused(), w.box(int(i)));
        w.keys(QStringLiteral("JA"));
    }
    script.ok();
    w.key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(script.texts(), QStringList{expected(form).saved});
    QVERIFY(storedNames(m).contains(QStringLiteral("Jo Al")));
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.focused(), w.button("cmdNew"));

    // Edit by the keyboard: the cursor moves through the rows without a question; Enter on a row asks,
    // and so does Space.
    QTableView* grid = w.grid();
    grid->setFocus();
    const int ruby = int(w.listed().indexOf(QStringLiteral("Ruby")));
    QVERIFY(ruby >= 0 && w.listed().size() > 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    while (grid->currentIndex().row() != ruby)
        QTest::keyClick(grid, grid->currentIndex().row() < ruby ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(script.shown.size(), 1);   // still only "saved"
    script.answer(Answer::No);
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(script.last(), QStringLiteral("Do You Want To Edit/Delete ?"));
    script.answer(Answer::Yes);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(script.shown.size(), 3);
    QCOMPARE(w.s()->selectedCode(), 4);
    QCOMPARE(w.focused(), w.button("cmdEdit"));
    w.key(Qt::Key_E, Qt::AltModifier);
    QTRY_COMPARE(w.state(), kEditing);
    QCOMPARE(w.focused(), w.box());
    w.key(Qt::Key_Escape);   // Exit: the screen goes
    QTRY_VERIFY(!w.screen() || !w.s()->isLoaded());
}

// With more rows than the grid shows, the vertical scroll bar takes room: the columns narrow so that none
// is cut at the right edge.
void tst_MasterScreens::columnsStayBesideTheScrollBar() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    for (int code = 1; code <= 40; ++code)
        addRow(m, code + 10,
               QString(QChar('A' + code % 26)) + QChar('a' + code / 26) + QStringLiteral("name"));
    Messages::Script script;
    Screen w(m);
    QTableView* grid = w.grid();
    QVERIFY(grid->verticalScrollBar()->isVisible());
    int used = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            used += grid->columnWidth(c);
    QVERIFY2(used <= grid->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(used).arg(grid->viewport()->width())));
    QVERIFY(!grid->horizontalScrollBar()->isVisible());
}

void tst_MasterScreens::cityFollowsItsState() {
    testing::TestDatabase t;
    addStates();
    t.addCity(1, 1, QStringLiteral("Kochi"));
    t.addCity(2, 2, QStringLiteral("Panaji"));
    t.addCity(3, 1, QStringLiteral("Alappuzha"));
    Messages::Script script;
    Screen w(cityMaster());
    QCOMPARE(w.listed(), (QStringList{"Panaji", "Alappuzha", "Kochi"}));   // by state, then city
    QCOMPARE(w.parentBox()->itemText(0), QStringLiteral(" "));

    // Choosing a city chooses its state, which narrows the grid to that state's cities.
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Kochi"));
    QCOMPARE(w.parentBox()->currentText(), QStringLiteral("Kerala"));
    QCOMPARE(w.listed(), (QStringList{"Alappuzha", "Kochi"}));
    QCOMPARE(w.s()->selectedCode(), 1);

    // Moved to Goa under a name Goa has already: refused, and it stays in Kerala.
    w.click("cmdEdit");
    setComboText(w.parentBox(), QStringLiteral("Goa"));
    QCOMPARE(w.listed(), QStringList{"Panaji"});
    w.type(w.box(), QStringLiteral("panaji"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"City Name Already Exists"});
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode = 1").toInt(), 1);
    w.type(w.box(), QStringLiteral("Margao"));
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.last(), QStringLiteral("Record Updated"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode = 1").toInt(), 2);

    // Cancel lists every city again; a blank state is refused even with a name typed.
    QCOMPARE(w.parentBox()->currentText(), QStringLiteral(" "));
    QCOMPARE(w.listed(), (QStringList{"Margao", "Panaji", "Alappuzha"}));
    w.click("cmdNew");
    w.type(w.box(), QStringLiteral("Thrissur"));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Select State Name"});
    QCOMPARE(w.s()->focusWidget(), w.parentBox());
    QCOMPARE(storedNames(cityMaster()).size(), 3);
}

// A city saved under a state that another workstation deleted meanwhile: the save text, nothing written,
// and the screen resets with the state list read again.
void tst_MasterScreens::cityUnderStateDeletedMeanwhileIsNotWritten() {
    testing::TestDatabase t;
    addStates();
    t.addState(3, QStringLiteral("Assam"));
    t.addCity(1, 1, QStringLiteral("Kochi"));
    Messages::Script script;
    Screen w(cityMaster());

    w.click("cmdNew");
    w.typeEntry(QStringLiteral("Margao"), QStringLiteral("Goa"));
    gcnnVaviDizer.execute("DELETE FROM StateMaster WHERE StateCode = 2");
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaveRefusedText});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Critical);
    QCOMPARE(storedNames(cityMaster()), QStringList{"Kochi"});
    QCOMPARE(w.state(), kIdle);
    QCOMPARE(w.parentBox()->currentText(), QStringLiteral(" "));
    QCOMPARE(w.parentBox()->findText(QStringLiteral("Goa")), -1);
    QCOMPARE(w.listed(), QStringList{"Kochi"});

    // Moving a city to a state deleted meanwhile leaves it where it was.
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Kochi"));
    w.click("cmdEdit");
    setComboText(w.parentBox(), QStringLiteral("Assam"));
    gcnnVaviDizer.execute("DELETE FROM StateMaster WHERE StateCode = 3");
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{shown::kSaveRefusedText});
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode = 1").toInt(), 1);
    QCOMPARE(w.state(), kIdle);
}

void tst_MasterScreens::cityAddStateButtonRefreshesTheList() {
    testing::TestDatabase t;
    addStates();
    Messages::Script script;
    Screen w(cityMaster());
    w.click("cmdNew");
    setComboText(w.parentBox(), QStringLiteral("Goa"));
    QPushButton* add = w.button("cmdAddStateName");
    QTest::mouseClick(add, Qt::LeftButton);
    QPointer<shell::ChildScreen> states = modVaviDizer::FindForm(QStringLiteral("frmStateMaster"));
    QVERIFY(states);
    t.addState(3, QStringLiteral("Assam"));
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(add, &leave);
    QCOMPARE(w.parentBox()->count(), 4);
    QCOMPARE(w.parentBox()->currentText(), QStringLiteral(" "));
    QCOMPARE(w.parentBox()->itemText(1), QStringLiteral("Assam"));
    if (states)
        states->unloadScreen();
    delete states.data();
}

// Enter from the state list passes over the add button to the city box: the state chosen stays and what
// is typed next is the city, so that a city is entered with the keyboard alone. Tab and Shift+Tab still
// reach the add button.
void tst_MasterScreens::cityByKeyboardPassesTheAddButton() {
    testing::TestDatabase t;
    addStates();
    Messages::Script script;
    Screen w(cityMaster());
    w.key(Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(w.state(), kNew);
    QCOMPARE(w.focused(), static_cast<QWidget*>(w.parentBox()));
    w.key(Qt::Key_Down);
    w.key(Qt::Key_Down);
    QCOMPARE(w.parentBox()->currentText(), QStringLiteral("Kerala"));
    w.key(Qt::Key_Return);
    QCOMPARE(w.focused(), static_cast<QWidget*>(w.box()));
    QCOMPARE(w.parentBox()->currentText(), QStringLiteral("Kerala"));
    w.key(Qt::Key_Backtab);
    QCOMPARE(w.focusedName(), QStringLiteral("cmdAddStateName"));
    w.key(Qt::Key_Tab);
    QCOMPARE(w.focused(), static_cast<QWidget*>(w.box()));
    w.keys(QStringLiteral("Kochi"));
    script.ok();
    w.key(Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(script.texts(), QStringList{"Record Saved"});
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityName='Kochi'").toInt(), 1);
}

void tst_MasterScreens::subjectRenameThroughTheScreen() {
    testing::TestDatabase t;
    t.addSubject(1, QStringLiteral("Maths"), QStringLiteral("Mat"));
    data::createSubjectSettingsTable(gcnnVaviDizer, {"P1"});
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectDetails (SubjectName, SubjectCode) VALUES ('Maths', 1)");
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 2)");
    Messages::Script script;
    Screen w(subjectMaster());
    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Maths"));
    QCOMPARE(w.box(1)->text(), QStringLiteral("Mat"));
    w.click("cmdEdit");
    w.type(w.box(0), QStringLiteral("Algebra"));
    w.type(w.box(1), QStringLiteral(" "));
    script.clear();
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.texts(), QStringList{"Enter Subject Short Name"});
    QCOMPARE(w.s()->focusWidget(), w.box(1));
    w.type(w.box(1), QStringLiteral("Alg"));
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.last(), QStringLiteral("Subject Name Updated"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT SubjectName FROM AGP1SubjectDetails").toString(),
             QStringLiteral("Algebra"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT SubjectName FROM AGP1SubjectTeacherDetails").toString(),
             QStringLiteral("Algebra"));
    // The search looks at the name, not the short name.
    QTest::keyClicks(w.search(), QStringLiteral("Alg"));
    QCOMPARE(w.listed(), QStringList{"Algebra"});
    w.type(w.search(), QStringLiteral("Mat"));
    QCOMPARE(w.listed(), QStringList{});
}

void tst_MasterScreens::userMasterEditsTheNameAndStoresTheCreator() {
    testing::TestDatabase t;
    t.addUser(3, QStringLiteral("Admin"));
    modVaviDizer::gintUserCode = 3;
    Messages::Script script;
    Screen w(userMaster());
    QCOMPARE(w.button("cmdDelete")->text(), QStringLiteral("Delete"));
    w.click("cmdNew");
    w.type(w.box(), QStringLiteral("Clerk"));
    script.ok();
    w.click("cmdSave");
    QCOMPARE(script.last(), QStringLiteral("Record Saved"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT CreatedBy FROM UserMaster WHERE UserCode = 4").toInt(), 3);

    script.answer(Answer::Yes);
    w.chooseRow(QStringLiteral("Clerk"));
    w.click("cmdEdit");
    QCOMPARE(w.focused(), w.box());
}

VD_TEST_MAIN(tst_MasterScreens)
#include "tst_masterscreens.moc"
