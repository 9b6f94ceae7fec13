// The three combined searches, one screen described three ways: what each lists for its filters (main
// rows only for the combined teacher and class groups, every member for the combined subject groups, no
// row whose master is gone), the question when nothing narrows the search, "No Record Exists", the
// number box, and the hand-over of a chosen row to the entry screen, also when that screen was closed or
// does not exist.

#include "combined/CombinedFixture.h"
#include "combined/rules/CombinedGroups.h"
#include "combined/screens/MainGroupEntryScreen.h"
#include "combined/screens/frmCombinedEntrySearch.h"
#include "combined/screens/frmCombinedSubjectEntry.h"
#include "shell/screens/Messages.h"
#include "shell/screens/ScreenCatalog.h"
#include "support/ScreenTest.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

using namespace combined;
using namespace combinedfixture;
using Messages::Answer;
using F = frmCombinedEntrySearch;

namespace {

// Message shown when a search lists nothing; each test that expects it queues an OK first so the
// scripted box is answered.
const QString kNoRecord = QStringLiteral("No Record Exists");
// Question asked when a listed row is chosen; Yes hands the row to the entry screen, No leaves the
// search as it is.
const QString kEditDelete = QStringLiteral("Do You Want To Edit/Delete ?");
const QString kSubjectSearchForm = QStringLiteral("frmCombinedSubjectEntrySearch");
const QString kSubjectEntryForm = QStringLiteral("frmCombinedSubjectEntry");
// Teacher code for "Gone" and class code for "Nine" in init; both masters are deleted there after
// their rows are written, so the rows that name them have no master.
enum { Nine = 4, Gone = 6 };

// An opened search and the ways a user reaches its controls.
class Search {
public:
    // Opens the search by form name and waits until its window is active, so the simulated mouse
    // and key events reach it.
    explicit Search(const QString& form) : m_s(modVaviDizer::ShowForm(form)) {
        QVERIFY(m_s);
        m_s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_s));
    }
    // Wraps a search that is already open, such as one the entry screen's Search button opened; it
    // does not activate the window, and a failed FindForm leaves it null.
    explicit Search(shell::ChildScreen* opened) : m_s(opened) {}
    // The QPointer reads null once the screen has been destroyed elsewhere, for example after a
    // hand-over closed it, so the unload is skipped and the delete is a no-op.
    ~Search() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    shell::ChildScreen* s() const { return m_s; }
    // After a hand-over the search must be unloaded or destroyed; both make this false.
    bool open() const { return !m_s.isNull() && m_s->isLoaded(); }
    template <class T = QWidget> T* child(const QString& name) const { return m_s->findChild<T*>(name); }
    QComboBox* list(const char* name) const { return child<QComboBox>(QLatin1String(name)); }
    // Matches any line edit whose object name starts with "txtCombined" (txtCombinedTeacherId,
    // txtCombinedClassId or txtCombinedSubjectId) and returns null unless exactly one matches, so
    // each kind must carry a single number box.
    QLineEdit* numberBox() const {
        const QList<QLineEdit*> boxes = m_s->findChildren<QLineEdit*>(QRegularExpression("^txtCombined"));
        return boxes.size() == 1 ? boxes.front() : nullptr;
    }
    QTableWidget* grid() const { return child<QTableWidget>(QStringLiteral("msgDetails")); }
    void click(const char* name) const {
        QTest::mouseClick(child<QPushButton>(QLatin1String(name)), Qt::LeftButton);
    }
    // An empty text leaves the list untouched, which lets data rows use "" for no filter; findText
    // needs an exact match and the failure message names the missing entry.
    void pick(const char* name, const QString& text) const {
        if (text.isEmpty())
            return;
        const int i = list(name)->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        // Setting the index directly emits currentIndexChanged but not activated.
        list(name)->setCurrentIndex(i);
    }
    void clickRow(int row) const {
        // Takes the teacher-name cell's rectangle in viewport coordinates and clicks its centre;
        // this also reaches the empty last row, which is row 0 before any search.
        const QRect r = grid()->visualRect(grid()->model()->index(row, F::colTeacherName));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The listed rows as "group:teacher:class/division:subject:periods"; the last row must be empty.
    QStringList listed() const {
        QStringList l;
        // A missing item reads as an empty string, so blank cells compare like empty text.
        auto cell = [&](int r, int c) { return grid()->item(r, c) ? grid()->item(r, c)->text() : QString(); };
        // The grid always keeps one empty row at the end; the loop stops before it. With only that
        // row, last is 0 and nothing is listed.
        const int last = grid()->rowCount() - 1;
        for (int r = 0; r < last; ++r)
            l << QStringLiteral("%1:%2:%3/%4:%5:%6")
                     .arg(cell(r, F::colGroupNo), cell(r, F::colTeacherName), cell(r, F::colClassName),
                          cell(r, F::colDivisionName), cell(r, F::colSubjectName), cell(r, F::colPeriods));
        // A filled last row adds a marker that cannot match any expected list, so the comparison
        // fails visibly.
        if (!cell(last, F::colGroupNo).isEmpty())
            l << QStringLiteral("<last row not empty>");
        return l;
    }

private:
    // A QPointer, so open() and the destructor notice a screen deleted elsewhere.
    QPointer<shell::ChildScreen> m_s;
};

}   // namespace

class tst_CombinedSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void eachKindOpensWithItsDescription_data();
    void eachKindOpensWithItsDescription();
    void listingAndFilters_data();
    void listingAndFilters();
    void questionAnsweredNoListsNothing();
    void numberBoxTakesNineDigitsOnly();
    void emptyRowAndNoAnswerDoNothing();
    void cancelClearsTheFilters();
    void handOverLoadsTheWholeGroupAndCloses();
    void handOverOpensAClosedEntryScreen();
    void handOverWithoutAnEntryScreenDoesNothing();
    void handOverShowsASavedMainGroup_data();
    void handOverShowsASavedMainGroup();

private:
    // A fresh test database for each test function, made in init and deleted in cleanup.
    testing::TestDatabase* m_t = nullptr;
    data::Database& db() { return m_t->db(); }
};

// Combined subject group 4: Anna Six-A, Bala Seven-A, Chitra Eight-A, Maths 5. Combined subject group 9:
// Devi Six-B English 3 and a teacher since removed. Combined teacher group 7: Esha Seven-A Science 4 with
// Devi added for English. Combined class group 2: Anna Eight-B Science 2 with Seven-B added. Combined
// teacher group 12 on a class since removed.
void tst_CombinedSearch::init() {
    m_t = new testing::TestDatabase;
    addSchool(*m_t);
    // All setup rows go in under one transaction, committed once the masters have been removed.
    data::Transaction tx(db());
    // These masters exist only so that rows can be written against them before they are deleted
    // below.
    m_t->addTeacher(Gone, QStringLiteral("Gone"), QStringLiteral("GON"));
    m_t->addClass(Nine, QStringLiteral("Nine"), 1, 4);
    // The three numbers after the periods set the combined subject, class and teacher group
    // numbers in that order, as the comment above init lists them.
    addGrouped(db(), Anna, Six, DivA, Maths, 5, 4, 0, 0);
    addGrouped(db(), Bala, Seven, DivA, Maths, 5, 4, 0, 0);
    addGrouped(db(), Chitra, Eight, DivA, Maths, 5, 4, 0, 0);
    addGrouped(db(), Devi, Six, DivB, English, 3, 9, 0, 0);
    addGrouped(db(), Gone, Seven, DivB, English, 3, 9, 0, 0);
    addGrouped(db(), Esha, Seven, DivA, Science, 4, 0, 0, 7);
    // The last flag marks Devi's English as the row added to teacher group 7 rather than its main
    // row.
    addGrouped(db(), Devi, Seven, DivA, English, 4, 0, 0, 7, QStringLiteral(""), QStringLiteral("Y"));
    addGrouped(db(), Anna, Eight, DivB, Science, 2, 0, 2, 0);
    // The first flag marks Seven-B as the class added to class group 2.
    addGrouped(db(), Anna, Seven, DivB, Science, 2, 0, 2, 0, QStringLiteral("Y"), QStringLiteral(""));
    addGrouped(db(), Chitra, Nine, DivA, English, 3, 0, 0, 12);
    // With their masters gone, Gone's member of group 9 and the whole of group 12 must stay out of
    // every search and every hand-over.
    db().execute("DELETE FROM TeacherMaster WHERE TeacherCode=?", {Gone});
    db().execute("DELETE FROM ClassDivisionMaster WHERE ClassCode=?", {Nine});
    tx.commit();
}

void tst_CombinedSearch::cleanup() {
    delete m_t;
    m_t = nullptr;
}

void tst_CombinedSearch::eachKindOpensWithItsDescription_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("header");
    QTest::newRow("teacher") << "frmCombinedTeacherEntrySearch"
                             << "Combined Teacher Entry Search"
                             << "txtCombinedTeacherId"
                             << "Combined Teacher ID";
    QTest::newRow("class") << "frmCombinedClassEntrySearch"
                           << "Combined Class Entry Search"
                           << "txtCombinedClassId"
                           << "Combined Class ID";
    QTest::newRow("subject") << "frmCombinedSubjectEntrySearch"
                             << "Combined Subject Entry Search"
                             << "txtCombinedSubjectId"
                             << "Combined Subject ID";
}

// Checks, for each kind, the caption, the number box, the group-number header and the controls'
// starting contents before any search.
void tst_CombinedSearch::eachKindOpensWithItsDescription() {
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, box);
    QFETCH(QString, header);
    // The script records every message; none may appear while the screen opens.
    Messages::Script script;
    Search w(form);
    QCOMPARE(w.s()->formName(), form);
    QCOMPARE(w.s()->caption(), caption);
    QVERIFY(w.child<QLineEdit>(box));
    QCOMPARE(w.grid()->horizontalHeaderItem(F::colGroupNo)->text(), header);
    // Before a search the grid holds only its empty last row.
    QCOMPARE(w.grid()->rowCount(), 1);
    // Every column from colClassCode to colTeacherCode is hidden; this relies on the code columns
    // having consecutive indexes.
    for (int c = F::colClassCode; c <= F::colTeacherCode; ++c)
        QVERIFY(w.grid()->isColumnHidden(c));
    // Classes in class order (the removed one gone), subjects and teachers by name, each after the blank.
    QStringList classes, teachers;
    for (int i = 0; i < w.list("cboClass")->count(); ++i)
        classes << w.list("cboClass")->itemText(i);
    for (int i = 0; i < w.list("cboTeacher")->count(); ++i)
        teachers << w.list("cboTeacher")->itemText(i);
    // Nine is missing because its master was deleted, and Gone is missing from the teachers for
    // the same reason.
    QCOMPARE(classes, QStringList({" ", "Six", "Seven", "Eight"}));
    QCOMPARE(teachers, QStringList({" ", "Anna", "Bala", "Chitra", "Devi", "Esha"}));
    // Subjects are sorted by name, so English (before Maths and Science) comes right after the
    // blank entry.
    QCOMPARE(w.list("cboSubject")->itemText(1), QStringLiteral("English"));
    QVERIFY(script.shown.isEmpty());
}

void tst_CombinedSearch::listingAndFilters_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("number");   // typed into the group number box
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("listed");   // empty: "No Record Exists"

    const QString cp = kSubjectSearchForm, ct = "frmCombinedTeacherEntrySearch",
                  cc = "frmCombinedClassEntrySearch";
    const QString qCp = "Do You Want To View All Combined Subject Entry Details ?";
    const QString qCt = "Do You Want To View All Combined Teacher Entry Details ?";
    const QString qCc = "Do You Want To View All Combined Class Entry Details ?";
    // The three members of subject group 4; several rows reuse them.
    const QStringList group4{"4:Anna:Six/A:Maths:5", "4:Bala:Seven/A:Maths:5", "4:Chitra:Eight/A:Maths:5"};

    // With no filter the question comes first; the subject search lists every member of groups 4
    // and 9 by number, but not group 9's row for the deleted teacher.
    QTest::newRow("subject: every member, by number")
        << cp << ""
        << ""
        << ""
        << "" << qCp << group4 + QStringList{"9:Devi:Six/B:English:3"};
    // "000" reads as no number, so nothing narrows the search and the question is still asked.
    QTest::newRow("subject: zeros only still ask")
        << cp << ""
        << ""
        << ""
        << "000" << qCp << group4 + QStringList{"9:Devi:Six/B:English:3"};
    // "004" reads as 4, which narrows the search: no question, only group 4.
    QTest::newRow("subject: leading zeros") << cp << ""
                                            << ""
                                            << ""
                                            << "004"
                                            << "" << group4;
    // A class filter lists only the members in that class, not their whole group.
    QTest::newRow("subject: a class lists its members only") << cp << "Seven"
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << "" << QStringList{"4:Bala:Seven/A:Maths:5"};
    QTest::newRow("subject: by teacher") << cp << ""
                                         << ""
                                         << "Devi"
                                         << ""
                                         << "" << QStringList{"9:Devi:Six/B:English:3"};
    QTest::newRow("subject: by subject and class") << cp << "Eight"
                                                   << "Maths"
                                                   << ""
                                                   << ""
                                                   << "" << QStringList{"4:Chitra:Eight/A:Maths:5"};
    // No combined subject group teaches Science, so only "No Record Exists" appears.
    QTest::newRow("subject: nothing found") << cp << ""
                                            << "Science"
                                            << ""
                                            << ""
                                            << "" << QStringList{};
    // Only group 7's main row: Devi's added row is not listed, and neither is group 12, whose
    // class was removed.
    QTest::newRow("teacher: main rows only") << ct << ""
                                             << ""
                                             << ""
                                             << "" << qCt << QStringList{"7:Esha:Seven/A:Science:4"};
    // Devi appears only on an added row, so filtering by her finds nothing in the teacher search.
    QTest::newRow("teacher: not by an added pair's teacher") << ct << ""
                                                             << ""
                                                             << "Devi"
                                                             << ""
                                                             << "" << QStringList{};
    QTest::newRow("teacher: class and number") << ct << "Seven"
                                               << ""
                                               << ""
                                               << "7"
                                               << "" << QStringList{"7:Esha:Seven/A:Science:4"};
    // 4 is a combined subject group number; the teacher search does not find it.
    QTest::newRow("teacher: another kind's number") << ct << ""
                                                    << ""
                                                    << ""
                                                    << "4"
                                                    << "" << QStringList{};
    // Anna's Eight-B row is listed; the Seven-B class added to her group is not.
    QTest::newRow("class: main rows only") << cc << ""
                                           << ""
                                           << ""
                                           << "" << qCc << QStringList{"2:Anna:Eight/B:Science:2"};
    QTest::newRow("class: not by an added class") << cc << "Seven"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "" << QStringList{};
    QTest::newRow("class: number and subject") << cc << ""
                                               << "Science"
                                               << ""
                                               << "02"
                                               << "" << QStringList{"2:Anna:Eight/B:Science:2"};
    // Anna's class group is Science, and her Maths row belongs to a subject group, so the class
    // search finds nothing.
    QTest::newRow("class: teacher of another subject") << cc << ""
                                                       << "Maths"
                                                       << "Anna"
                                                       << ""
                                                       << "" << QStringList{};
}

void tst_CombinedSearch::listingAndFilters() {
    QFETCH(QString, form);
    QFETCH(QString, className);
    QFETCH(QString, subject);
    QFETCH(QString, teacher);
    QFETCH(QString, number);
    QFETCH(QString, question);
    QFETCH(QStringList, listed);
    Messages::Script script;
    Search w(form);
    w.pick("cboClass", className);
    w.pick("cboSubject", subject);
    w.pick("cboTeacher", teacher);
    // An empty number types nothing, which leaves the box blank.
    QTest::keyClicks(w.numberBox(), number);
    QStringList expected;
    // Answers are queued in the order the messages come: the question first, then the OK for "No
    // Record Exists".
    if (!question.isEmpty()) {
        script.answer(Answer::Yes);
        expected << question;
    }
    if (listed.isEmpty()) {
        script.ok();
        expected << kNoRecord;
    }
    w.click("cmdSearch");
    // Compares the message texts in the order they were shown.
    QCOMPARE(script.texts(), expected);
    QCOMPARE(w.listed(), listed);
    // Searching again lists the same, not twice.
    if (question.isEmpty() && !listed.isEmpty()) {
        w.click("cmdSearch");
        QCOMPARE(w.listed(), listed);
    }
}

void tst_CombinedSearch::questionAnsweredNoListsNothing() {
    Messages::Script script;
    Search w(kSubjectSearchForm);
    // Yes lists all four subject-group rows: group 4's three and Devi's.
    script.answer(Answer::Yes);
    w.click("cmdSearch");
    QCOMPARE(w.listed().size(), 4);
    // Answering No clears even the earlier listing and puts the focus back on the class list.
    script.answer(Answer::No);
    w.click("cmdSearch");
    QVERIFY(w.listed().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.list("cboClass")));
    QCOMPARE(script.shown.size(), 2);
    // The second message is the question asked again, shown with the information icon.
    QCOMPARE(script.shown[1].icon, Messages::Icon::Information);
}

void tst_CombinedSearch::numberBoxTakesNineDigitsOnly() {
    Messages::Script script;
    Search w("frmCombinedClassEntrySearch");
    QLineEdit* box = w.numberBox();
    QCOMPARE(box->objectName(), QStringLiteral("txtCombinedClassId"));
    box->setFocus();
    // Letters, the apostrophe, the hyphen and the space are dropped, and input stops at nine
    // digits: the ten digits 1234567890 leave 123456789.
    QTest::keyClicks(box, QStringLiteral("1a'2-3 4567890"));
    QCOMPARE(box->text(), QStringLiteral("123456789"));
    // A number no group has: listed without a question, nothing found.
    script.ok();
    w.click("cmdSearch");
    QCOMPARE(script.texts(), QStringList{kNoRecord});
}

void tst_CombinedSearch::emptyRowAndNoAnswerDoNothing() {
    Messages::Script script;
    Search w(kSubjectSearchForm);
    // Before any search: the empty row asks nothing.
    w.clickRow(0);
    QVERIFY(script.shown.isEmpty());
    QTest::keyClicks(w.numberBox(), QStringLiteral("9"));
    w.click("cmdSearch");
    QCOMPARE(w.listed(), QStringList{"9:Devi:Six/B:English:3"});
    // After the search Devi is row 0 and row 1 is the empty last row, which still asks nothing.
    w.clickRow(1);
    QVERIFY(script.shown.isEmpty());
    // Answering No to the edit/delete question keeps the search open with its listing, and no
    // entry screen is opened.
    script.answer(Answer::No);
    w.clickRow(0);
    QCOMPARE(script.texts(), QStringList{kEditDelete});
    QVERIFY(w.open());
    QVERIFY(!modVaviDizer::FindForm(kSubjectEntryForm));
    QCOMPARE(w.listed(), QStringList{"9:Devi:Six/B:English:3"});
}

void tst_CombinedSearch::cancelClearsTheFilters() {
    Messages::Script script;
    Search w(kSubjectSearchForm);
    w.pick("cboClass", "Six");
    w.pick("cboTeacher", "Anna");
    QTest::keyClicks(w.numberBox(), QStringLiteral("4"));
    w.click("cmdSearch");
    // Class Six, teacher Anna and number 4 together narrow group 4 to Anna's member.
    QCOMPARE(w.listed(), QStringList{"4:Anna:Six/A:Maths:5"});
    // Cancel resets both lists to the blank entry, empties the box and the grid, and moves the
    // focus to the class list without any message.
    w.click("cmdCancel");
    QCOMPARE(w.list("cboClass")->currentText(), QStringLiteral(" "));
    QCOMPARE(w.list("cboTeacher")->currentText(), QStringLiteral(" "));
    QVERIFY(w.numberBox()->text().isEmpty());
    QVERIFY(w.listed().isEmpty());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.list("cboClass")));
    QVERIFY(script.shown.isEmpty());
}

void tst_CombinedSearch::handOverLoadsTheWholeGroupAndCloses() {
    Messages::Script script;
    // The entry screen is opened first, so the hand-over goes to this existing screen.
    QPointer<frmCombinedSubjectEntry> entry =
        dynamic_cast<frmCombinedSubjectEntry*>(modVaviDizer::ShowForm(kSubjectEntryForm));
    QVERIFY(entry);
    // The entry screen's Search opens its search.
    QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    // The search the entry screen opened is found by its form name.
    Search w(modVaviDizer::FindForm(kSubjectSearchForm));
    QVERIFY(w.open());
    w.pick("cboClass", "Seven");
    w.click("cmdSearch");
    QCOMPARE(w.listed(), QStringList{"4:Bala:Seven/A:Maths:5"});
    // From the keyboard: the grid, its row, Space.
    w.grid()->setFocus();
    w.grid()->setCurrentCell(0, F::colTeacherName);
    script.answer(Answer::Yes);
    QTest::keyClick(w.grid(), Qt::Key_Space);
    QCOMPARE(script.texts(), QStringList{kEditDelete});
    // After Yes the search is unloaded and can no longer be found.
    QVERIFY(!w.open());
    QVERIFY(!modVaviDizer::FindForm(kSubjectSearchForm));
    // The whole group, although the search listed one member; the codes are the chosen row's.
    auto* members = entry->findChild<QTableWidget*>(QStringLiteral("msgCombinedSubjects"));
    // Four rows, three members and the empty row: the entry screen loads the whole group although
    // only Bala was listed.
    QCOMPARE(members->rowCount(), 4);
    // The old codes come from the chosen row, Bala's Seven-A Maths.
    QCOMPARE(entry->intOldCombinedSubjectID, 4);
    QCOMPARE(entry->lngOldTeacherCode, int(Bala));
    QCOMPARE(entry->lngOldClassCode, int(Seven));
    QCOMPARE(entry->lngOldDivisionCode, int(DivA));
    QCOMPARE(entry->lngOldSubjectCode, int(Maths));
    // The entry screen is in view mode: Edit and Delete enabled, New and Save disabled.
    QVERIFY(entry->findChild<QPushButton*>(QStringLiteral("cmdEdit"))->isEnabled());
    QVERIFY(entry->findChild<QPushButton*>(QStringLiteral("cmdDelete"))->isEnabled());
    QVERIFY(!entry->findChild<QPushButton*>(QStringLiteral("cmdNew"))->isEnabled());
    QVERIFY(!entry->findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled());
    // Search again: a fresh, empty search.
    QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    // A second Search opens a fresh search with no listing and the blank class, so nothing carries
    // over from the first one.
    Search again(modVaviDizer::FindForm(kSubjectSearchForm));
    QVERIFY(again.open());
    QVERIFY(again.listed().isEmpty());
    QCOMPARE(again.list("cboClass")->currentText(), QStringLiteral(" "));
    entry->unloadScreen();
    delete entry.data();
}

void tst_CombinedSearch::handOverOpensAClosedEntryScreen() {
    Messages::Script script;
    // The entry screen must not be open, so the hand-over has to open it itself.
    QVERIFY(!modVaviDizer::FindForm(kSubjectEntryForm));
    Search w(kSubjectSearchForm);
    // The number narrows the search, so no question is asked and the only answer queued is the Yes
    // for the row.
    QTest::keyClicks(w.numberBox(), QStringLiteral("9"));
    w.click("cmdSearch");
    script.answer(Answer::Yes);
    w.clickRow(0);
    QVERIFY(!w.open());
    QPointer<frmCombinedSubjectEntry> entry =
        dynamic_cast<frmCombinedSubjectEntry*>(modVaviDizer::FindForm(kSubjectEntryForm));
    QVERIFY(entry);
    auto* members = entry->findChild<QTableWidget*>(QStringLiteral("msgCombinedSubjects"));
    // The member whose teacher was removed is not shown; Devi's row is.
    QCOMPARE(members->rowCount(), 2);
    QCOMPARE(members->item(0, frmCombinedSubjectEntry::colTeacherName)->text(), QStringLiteral("Devi"));
    QCOMPARE(entry->intOldCombinedSubjectID, 9);
    // Its focus waits on Edit for when its window comes forward.
    QCOMPARE(entry->focusWidget(), static_cast<QWidget*>(entry->findChild<QPushButton*>("cmdEdit")));
    entry->unloadScreen();
    delete entry.data();
}

void tst_CombinedSearch::handOverWithoutAnEntryScreenDoesNothing() {
    // Whatever the screen table holds, here the combined teacher entry screen is missing.
    const shell::ScopedOverride missing =
        shell::OverrideScreen(QStringLiteral("frmCombinedTeacherEntry"), {});
    Messages::Script script;
    Search w("frmCombinedTeacherEntrySearch");
    script.answer(Answer::Yes);
    // The first Yes answers the view-all question; the second answers the edit/delete question for
    // Esha's row.
    w.click("cmdSearch");
    script.answer(Answer::Yes);
    w.clickRow(0);
    QCOMPARE(script.texts(),
             QStringList({"Do You Want To View All Combined Teacher Entry Details ?", kEditDelete}));
    // With no entry screen to receive the row, the search stays open and keeps its listing.
    QVERIFY(w.open());
    QVERIFY(!modVaviDizer::FindForm(QStringLiteral("frmCombinedTeacherEntry")));
    QCOMPARE(w.listed(), QStringList{"7:Esha:Seven/A:Science:4"});
    // Nothing was written.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CTGroupNo=7").toInt(), 2);
}

void tst_CombinedSearch::handOverShowsASavedMainGroup_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("entryClosed");   // the entry screen closed before the row is chosen
    // Each kind is run twice, with the entry screen kept open and with it closed before the row is
    // chosen: four rows in all.
    for (const bool closed : {false, true}) {
        const char* when = closed ? ", entry screen closed meanwhile" : "";
        QTest::newRow(qPrintable(QStringLiteral("teacher%1").arg(QLatin1String(when))))
            << int(Kind::Teacher) << closed;
        QTest::newRow(qPrintable(QStringLiteral("class%1").arg(QLatin1String(when))))
            << int(Kind::Class) << closed;
    }
}

// A combined teacher or class group saved as its entry screen saves it, found through the entry
// screen's own search and handed back: the entry screen shows the group in view mode.
void tst_CombinedSearch::handOverShowsASavedMainGroup() {
    QFETCH(int, kind);
    QFETCH(bool, entryClosed);
    const Kind k = Kind(kind);
    const bool teacherKind = k == Kind::Teacher;
    const QString entryForm = teacherKind ? "frmCombinedTeacherEntry" : "frmCombinedClassEntry";
    // Each search form's name is its entry form's name followed by "Search".
    const QString searchForm = entryForm + "Search";
    // Teacher group: Bala's Maths in Six-B with Chitra added for Science. Class group: Esha's Science in
    // Eight-A with Six-A added.
    MainGroupSave save;
    save.kind = k;
    if (teacherKind) {
        // The main allotment must exist before the save that groups it.
        m_t->addAllotment(Bala, Six, DivB, Maths, 4);
        save.main = {Bala, Six, DivB, Maths};
        save.periods = 4;
        // For a teacher group an added row gives a teacher and a subject; for a class group it
        // gives a class and a division, with zeros in the unused places.
        save.added = {{Chitra, Science, 0, 0}};
    } else {
        m_t->addAllotment(Esha, Eight, DivA, Science, 3);
        save.main = {Esha, Eight, DivA, Science};
        save.periods = 3;
        save.added = {{0, 0, Six, DivA}};
    }
    const SaveResult saved = saveMainGroup(db(), save);
    // On a refusal the failure message carries the refusal text.
    QVERIFY2(saved.saved, qPrintable(saved.refusal.text));
    const QString number = QString::number(saved.number);

    Messages::Script script;
    QPointer<MainGroupEntryScreen> entry =
        qobject_cast<MainGroupEntryScreen*>(modVaviDizer::ShowForm(entryForm));
    QVERIFY(entry);
    QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("cmdSearch")), Qt::LeftButton);
    Search w(modVaviDizer::FindForm(searchForm));
    QVERIFY(w.open());
    QTest::keyClicks(w.numberBox(), number);
    w.click("cmdSearch");
    // Only the main row is listed, although the added row carries the same number.
    QCOMPARE(w.listed(),
             QStringList{teacherKind ? number + ":Bala:Six/B:Maths:4" : number + ":Esha:Eight/A:Science:3"});
    // Closing the entry screen between the listing and the choice makes the hand-over open it
    // again; deleting it also nulls the QPointer.
    if (entryClosed) {
        entry->unloadScreen();
        delete entry.data();
        QVERIFY(!modVaviDizer::FindForm(entryForm));
    }
    script.answer(Answer::Yes);
    w.clickRow(0);
    QCOMPARE(script.texts(), QStringList{kEditDelete});
    QVERIFY(!w.open());
    QVERIFY(!modVaviDizer::FindForm(searchForm));

    if (entryClosed)
        entry = qobject_cast<MainGroupEntryScreen*>(modVaviDizer::FindForm(entryForm));
    QVERIFY(entry);
    QCOMPARE(entry->mode(), MainGroupEntryScreen::Mode::View);
    QCOMPARE(entry->groupNumber(), saved.number);
    QVERIFY(entry->oldMain() == save.main);
    // A field may be a list or a label on the entry screen; the list's current text is read when a
    // list of that name exists.
    auto text = [&](const char* name) {
        if (auto* box = entry->findChild<QComboBox*>(QLatin1String(name)))
            return box->currentText();
        return entry->findChild<QLabel*>(QLatin1String(name))->text();
    };
    const QStringList shown{text("cboClass"), text("cboDivision"), text("cboSubject"), text("lblTeacherName"),
                            text("lblNoOfSectionPeriods")};
    QCOMPARE(shown, teacherKind ? QStringList({"Six", "B", "Maths", "Bala", "4"})
                                : QStringList({"Eight", "A", "Science", "Esha", "3"}));
    auto* rows = entry->findChild<QTableWidget*>(QStringLiteral("msgDetails"));
    // Two rows: the added row and the empty last row.
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(QStringList({rows->item(0, 0)->text(), rows->item(0, 1)->text()}),
             teacherKind ? QStringList({"Chitra", "Science"}) : QStringList({"Six", "A"}));
    auto button = [&](const char* name) { return entry->findChild<QPushButton*>(QLatin1String(name)); };
    QVERIFY(button("cmdEdit")->isEnabled() && button("cmdDelete")->isEnabled());
    QVERIFY(!button("cmdNew")->isEnabled() && !button("cmdSave")->isEnabled());
    // In view mode the main frame is disabled, so no field can change.
    QVERIFY(!entry->findChild<QGroupBox*>(QStringLiteral("fraMain"))->isEnabled());
    QCOMPARE(entry->focusWidget(), static_cast<QWidget*>(button("cmdEdit")));
    // Nothing was written by choosing.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM WorkAllotmentEntry WHERE CTGroupNo = ? OR CCGroupNo = ?",
                         {teacherKind ? saved.number : -1, teacherKind ? -1 : saved.number})
                 .toInt(),
             2);

    // Search again: a fresh, empty search.
    QTest::mouseClick(button("cmdSearch"), Qt::LeftButton);
    Search again(modVaviDizer::FindForm(searchForm));
    QVERIFY(again.open());
    QVERIFY(again.listed().isEmpty());
    QVERIFY(again.numberBox()->text().isEmpty());
    for (const char* list : {"cboClass", "cboSubject", "cboTeacher"})
        QCOMPARE(again.list(list)->currentText(), QStringLiteral(" "));
    QCOMPARE(entry->mode(), MainGroupEntryScreen::Mode::View);
    // Only the edit/delete question was shown during the whole test.
    QCOMPARE(script.texts(), QStringList{kEditDelete});
    entry->unloadScreen();
    delete entry.data();
}

VD_TEST_MAIN(tst_CombinedSearch)
#include "tst_combinedsearch.moc"
