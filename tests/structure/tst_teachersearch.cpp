// The teacher search: its criteria, the "view all" question, an empty result, and a chosen teacher loaded
// into the teacher master, which opens again when it was closed.

#include "masters/screens/MasterCombo.h"
#include "shell/screens/Messages.h"
#include "structure/rules/TeacherSearchRules.h"
#include "structure/screens/frmTeacherMaster.h"
#include "structure/screens/frmTeacherSearch.h"
#include "support/ScreenDriver.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace structure;
using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

// Kerala (Kochi, Thrissur) and Goa (Panaji); five teachers, one without a city; a week of 30 periods.
void addTeachers(testing::TestDatabase& t) {
    t.setSchool(5, 6, 6);
    t.addState(1, "Kerala");
    t.addState(2, "Goa");
    t.addCity(1, 1, "Kochi");
    t.addCity(2, 1, "Thrissur");
    t.addCity(3, 2, "Panaji");
    t.addTeacher(1, "Meera Nair", "MN", 24);
    t.addTeacher(2, "Anil Kumar", "AK", 20);
    t.addTeacher(3, "Zoya Khan", "ZK", 18);
    t.addTeacher(4, "Benny Thomas", "BT", 30);
    t.addTeacher(5, "Sameer", "SA", 21);
    // Teachers 1 and 4 get Kochi, 2 gets Thrissur and 3 gets Panaji. Teacher 5 gets city 0, which
    // matches no added city, so Sameer has neither city nor state. So state 1 (Kerala) finds
    // Meera, Anil and Benny, and city 1 (Kochi) finds only Meera and Benny.
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET CityCode = CASE TeacherCode WHEN 1 THEN 1 WHEN 2 THEN 2 "
                          "WHEN 3 THEN 3 WHEN 4 THEN 1 ELSE 0 END");
}

// Unloads every screen still open when a test ends, also one that failed halfway.
struct UnloadAll {
    // Runs on every return from the test function, including the early return of a failed QVERIFY
    // or QCOMPARE. It unloads each form still listed as loaded and then deletes it.
    ~UnloadAll() {
        for (shell::ChildScreen* s : modVaviDizer::LoadedForms()) {
            s->unloadScreen();
            delete s;
        }
    }
};

// Keeps the result's own order, so comparing against a QStringList checks the sort order as well
// as the members.
QStringList names(const std::vector<TeacherFound>& found) {
    QStringList l;
    for (const TeacherFound& f : found)
        l << f.name;
    return l;
}

}   // namespace

class tst_TeacherSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void criteria_data();
    void criteria();
    void stateAndCityNamesOfAFoundTeacher();

    void viewAllIsAskedWithoutCriteria();
    void noRecordExists();
    void choosingARowLoadsTheTeacherIntoAClosedMaster();
    void answeringNoKeepsTheSearch();
    void theCursorMovesWithoutAskingEnterAndSpaceAsk();
};

void tst_TeacherSearch::criteria_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minPeriods");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("city");
    QTest::addColumn<QStringList>("found");
    // With no criterion every teacher is returned, sorted by name: Anil, Benny, Meera, Sameer,
    // Zoya.
    QTest::newRow("none: all by name")
        << "" << 0 << 0 << 0
        << QStringList{"Anil Kumar", "Benny Thomas", "Meera Nair", "Sameer", "Zoya Khan"};
    QTest::newRow("middle of the name in small letters")
        << "eer" << 0 << 0 << 0 << QStringList{"Meera Nair", "Sameer"};
    // The name is trimmed and matched regardless of case, so "  KHAN " finds "Zoya Khan".
    QTest::newRow("name with spaces around") << "  KHAN " << 0 << 0 << 0 << QStringList{"Zoya Khan"};
    // The percent sign is matched as a plain character rather than as a wildcard, and no teacher's
    // name contains one, so nothing is found.
    QTest::newRow("a percent sign is a letter") << "%" << 0 << 0 << 0 << QStringList{};
    // The period bound is inclusive: Anil with exactly 20 stays in, while Zoya with 18 is dropped.
    QTest::newRow("20 periods or more")
        << "" << 20 << 0 << 0 << QStringList{"Anil Kumar", "Benny Thomas", "Meera Nair", "Sameer"};
    QTest::newRow("state without city")
        << "" << 0 << 1 << 0 << QStringList{"Anil Kumar", "Benny Thomas", "Meera Nair"};
    QTest::newRow("state and city") << "" << 0 << 1 << 1 << QStringList{"Benny Thomas", "Meera Nair"};
    // Every criterion must hold. "a" in the name, Kerala and Kochi leave Meera (24) and Benny
    // (30), and the bound of 25 then drops Meera.
    QTest::newRow("all criteria") << "a" << 25 << 1 << 1 << QStringList{"Benny Thomas"};
}

void tst_TeacherSearch::criteria() {
    QFETCH(QString, name);
    QFETCH(int, minPeriods);
    QFETCH(int, state);
    QFETCH(int, city);
    QFETCH(QStringList, found);
    testing::TestDatabase t;
    addTeachers(t);
    // The criteria are given in the order name, minimum periods, state, city, and a 0 stands for
    // "no criterion".
    QCOMPARE(names(searchTeachers(gcnnVaviDizer, {name, minPeriods, state, city})), found);
}

void tst_TeacherSearch::stateAndCityNamesOfAFoundTeacher() {
    testing::TestDatabase t;
    addTeachers(t);
    // Every one of the five names contains an "a", so this search returns all of them in name
    // order. That places Anil at index 0 and Sameer at index 3.
    const auto found = searchTeachers(gcnnVaviDizer, {"a", 0, 0, 0});
    QCOMPARE(found.size(), size_t(5));
    QCOMPARE(found[0].name, QString("Anil Kumar"));
    QCOMPARE(found[0].stateName, QString("Kerala"));
    QCOMPARE(found[0].cityName, QString("Thrissur"));
    QCOMPARE(found[0].periods, 20);
    QCOMPARE(found[3].name, QString("Sameer"));   // no city: no state either
    QVERIFY(found[3].stateName.isEmpty() && found[3].cityName.isEmpty());
}

namespace {

class Search {
public:
    // ShowForm returns a base pointer. The cast gives null if the loaded form is not a
    // frmTeacherSearch, and child lookups then crash instead of failing the comparison.
    Search() { m_s = qobject_cast<frmTeacherSearch*>(modVaviDizer::ShowForm("frmTeacherSearch")); }
    // m_s is a QPointer and becomes null if the form was deleted elsewhere. In that case only the
    // unload is skipped, and deleting the null pointer does nothing.
    ~Search() {
        if (m_s)
            m_s->unloadScreen();
        delete m_s.data();
    }
    frmTeacherSearch* s() const { return m_s; }
    template <class W = QWidget> W* child(const QString& name) const { return m_s->findChild<W*>(name); }
    QTableView* grid() const { return child<QTableView>("dgdDetails"); }
    int rows() const { return grid()->model()->rowCount(); }
    // A mouse click on the button, so the screen's own click handling runs with its questions,
    // just as for a user.
    void search() const { QTest::mouseClick(child<QPushButton>("cmdSearch"), Qt::LeftButton); }
    void chooseRow(int row) const {
        // Targets column 1 of the row and clicks the centre of that cell's visual rectangle inside
        // the viewport, where item views receive their mouse events.
        const QModelIndex index = grid()->model()->index(row, 1);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(index).center());
    }

private:
    QPointer<frmTeacherSearch> m_s;
};

}   // namespace

void tst_TeacherSearch::viewAllIsAskedWithoutCriteria() {
    testing::TestDatabase t;
    addTeachers(t);
    Search sc;
    Messages::Script script;
    // The scripted answer must be queued before the click, because the question is asked during
    // the click itself.
    script.answers({Answer::No});
    sc.search();
    QCOMPARE(script.texts(), QStringList{"Do You Want To View All Teacher Details ?"});
    QCOMPARE(script.shown.front().icon, Messages::Icon::Information);
    // Answering No leaves the grid empty.
    QCOMPARE(sc.rows(), 0);
    script.clear();
    script.answers({Answer::Yes});
    sc.search();
    QCOMPARE(sc.rows(), 5);
    // A periods box holding 0 is no criterion either.
    script.clear();
    script.answers({Answer::No});
    QTest::keyClicks(sc.child<QLineEdit>("txtPeriods"), "0");
    // A 0 in the periods box counts as no criterion, so the question comes back. Answering No
    // keeps the five rows already listed.
    sc.search();
    QCOMPARE(script.texts(), QStringList{"Do You Want To View All Teacher Details ?"});
    QCOMPARE(sc.rows(), 5);
    // The blank state is no criterion; choosing a state lists its cities.
    masters::setComboText(sc.child<QComboBox>("dbcStateName"), "Goa");
    QCOMPARE(sc.child<QComboBox>("dbcCityName")->count(), 1);
    script.clear();
    sc.search();
    QVERIFY(script.shown.isEmpty());
    QCOMPARE(sc.rows(), 1);
}

void tst_TeacherSearch::noRecordExists() {
    testing::TestDatabase t;
    addTeachers(t);
    Search sc;
    Messages::Script script;
    QTest::keyClicks(sc.child<QLineEdit>("txtTeacherName"), "eer");
    sc.search();
    QCOMPARE(sc.rows(), 2);
    // keyClicks appends to the existing text, so the box holds "eerxyz", which matches nobody.
    QTest::keyClicks(sc.child<QLineEdit>("txtTeacherName"), "xyz");
    script.answer(Answer::Ok);
    sc.search();
    QCOMPARE(script.texts(), QStringList{"No Record Exists"});
    // The result is cleared and the typed criterion is kept.
    QCOMPARE(sc.rows(), 0);
    QCOMPARE(sc.child<QLineEdit>("txtTeacherName")->text(), QString("eerxyz"));
}

void tst_TeacherSearch::choosingARowLoadsTheTeacherIntoAClosedMaster() {
    testing::TestDatabase t;
    addTeachers(t);
    const UnloadAll unload;
    Messages::Script script;
    // The master opens the search, then is closed while the search stays open.
    auto* master = qobject_cast<frmTeacherMaster*>(modVaviDizer::ShowForm("frmTeacherMaster"));
    QVERIFY(master);
    QTest::mouseClick(master->findChild<QPushButton*>("cmdSearch"), Qt::LeftButton);
    // The search is held in a QPointer, so its deletion when the teacher is chosen is noticed
    // rather than left dangling.
    QPointer<frmTeacherSearch> search =
        qobject_cast<frmTeacherSearch*>(modVaviDizer::FindForm("frmTeacherSearch"));
    QVERIFY(search);
    // The master is unloaded and deleted before the search is used, so choosing a teacher has to
    // open a new master.
    master->unloadScreen();
    delete master;
    QVERIFY(!modVaviDizer::FindForm("frmTeacherMaster"));

    QTest::keyClicks(search->findChild<QLineEdit*>("txtTeacherName"), "khan");
    QTest::mouseClick(search->findChild<QPushButton*>("cmdSearch"), Qt::LeftButton);
    auto* grid = search->findChild<QTableView*>("dgdDetails");
    QCOMPARE(grid->model()->rowCount(), 1);
    script.answers({Answer::Yes});
    // Clicks the only row, Zoya Khan. After Yes the master shows teacher code 3, her name, her
    // city, and an enabled Edit button.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    QCOMPARE(script.texts(), QStringList{"Do You Want To Edit/Delete ?"});

    auto* reopened = qobject_cast<frmTeacherMaster*>(modVaviDizer::FindForm("frmTeacherMaster"));
    QVERIFY(reopened);
    QCOMPARE(reopened->intOldTeacherCode, 3);
    QCOMPARE(reopened->findChild<QLineEdit*>("txtTeacherName")->text(), QString("Zoya Khan"));
    QCOMPARE(reopened->findChild<QComboBox*>("dbcCityName")->currentText(), QString("Panaji"));
    QVERIFY(reopened->findChild<QPushButton*>("cmdEdit")->isEnabled());
    QVERIFY(!modVaviDizer::FindForm("frmTeacherSearch"));
    // Unloading removed the search from the loaded forms, so UnloadAll would not delete it. It is
    // deleted here instead.
    delete search.data();   // unloaded: no main window deletes it here
}

void tst_TeacherSearch::answeringNoKeepsTheSearch() {
    testing::TestDatabase t;
    addTeachers(t);
    Search sc;
    Messages::Script script;
    script.answers({Answer::Yes, Answer::No});
    sc.search();
    // In name order row 2 is Benny Thomas. Answering No keeps the search open and opens no master.
    sc.chooseRow(2);
    QCOMPARE(script.texts(),
             (QStringList{"Do You Want To View All Teacher Details ?", "Do You Want To Edit/Delete ?"}));
    QVERIFY(modVaviDizer::FindForm("frmTeacherSearch"));
    QVERIFY(!modVaviDizer::FindForm("frmTeacherMaster"));
    QCOMPARE(sc.rows(), 5);
}

void tst_TeacherSearch::theCursorMovesWithoutAskingEnterAndSpaceAsk() {
    testing::TestDatabase t;
    addTeachers(t);
    const UnloadAll unload;
    testing::ScreenDriver w(QStringLiteral("frmTeacherSearch"));
    Messages::Script script;
    script.answer(Answer::Yes);
    // Alt+R works as the Search shortcut. The QTRY_ comparisons keep processing events until the
    // question and the rows arrive.
    w.key(Qt::Key_R, Qt::AltModifier);   // Search, all teachers
    QTRY_COMPARE(script.texts(), QStringList{"Do You Want To View All Teacher Details ?"});
    auto* grid = w.child<QTableView>("dgdDetails");
    QTRY_COMPARE(grid->model()->rowCount(), 5);

    // The search hands the keyboard to the list's first row; the cursor walks the list and back without
    // a question.
    QCOMPARE(w.focused(), grid);
    QCOMPARE(grid->currentIndex().row(), 0);
    // Down, Down, Up, Down, Up moves the cursor 0→1→2→1→2→1, leaving it on row 1 with no new
    // question asked.
    for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up})
        w.key(k);
    QCOMPARE(script.shown.size(), 1);
    QCOMPARE(grid->currentIndex().row(), 1);

    // Space on a row asks; No keeps the search where it was.
    script.answer(Answer::No);
    w.key(Qt::Key_Space);
    QCOMPARE(script.shown.size(), 2);
    QCOMPARE(script.last(), QStringLiteral("Do You Want To Edit/Delete ?"));
    QVERIFY(modVaviDizer::FindForm("frmTeacherSearch"));
    QVERIFY(!modVaviDizer::FindForm("frmTeacherMaster"));

    // Enter on a row asks too, and Yes loads that teacher into the master.
    w.key(Qt::Key_Up);
    QCOMPARE(script.shown.size(), 2);
    script.answer(Answer::Yes);
    w.key(Qt::Key_Return);
    QCOMPARE(script.shown.size(), 3);
    QCOMPARE(script.last(), QStringLiteral("Do You Want To Edit/Delete ?"));
    auto* master = qobject_cast<frmTeacherMaster*>(modVaviDizer::FindForm("frmTeacherMaster"));
    QVERIFY(master);
    QCOMPARE(master->findChild<QLineEdit*>("txtTeacherName")->text(), QString("Anil Kumar"));
    QVERIFY(!modVaviDizer::FindForm("frmTeacherSearch"));
}

QTEST_MAIN(tst_TeacherSearch)
#include "tst_teachersearch.moc"
