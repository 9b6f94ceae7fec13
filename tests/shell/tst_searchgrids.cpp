// Every grid from which a record is chosen, driven by the keyboard alone: the grid is reached (by Tab, or
// after Search, where the keyboard goes by itself), stands on its first row, and Return or Space on the
// row asks "Do You Want To Edit/Delete ?" once, as a click on it does.

#include "combined/CombinedFixture.h"
#include "masters/MasterFixture.h"

#include "shell/screens/Messages.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QtTest>

using Messages::Answer;

namespace {

const QString kRowQuestion = QStringLiteral("Do You Want To Edit/Delete ?");

// One row in every master, teachers, and one group of each combined kind.
void fillEveryList(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    t.addState(1, QStringLiteral("Kerala"));
    for (const masters::MasterDescription* m : masters::allMasters())
        if (m->table != QLatin1String("StateMaster"))
            masterfixture::addRow(*m, 7, QStringLiteral("Ruby"));
    tx.commit();
    using namespace combinedfixture;
    addSchool(t);
    data::Transaction groups(t.db());
    addGrouped(t.db(), Anna, Six, DivA, Maths, 5, 4, 0, 0);
    addGrouped(t.db(), Bala, Seven, DivA, Maths, 5, 4, 0, 0);
    addGrouped(t.db(), Esha, Seven, DivA, Science, 4, 0, 0, 7);
    addGrouped(t.db(), Devi, Seven, DivA, English, 4, 0, 0, 7, QString(), QStringLiteral("Y"));
    addGrouped(t.db(), Anna, Eight, DivB, Science, 2, 0, 2, 0);
    addGrouped(t.db(), Anna, Seven, DivB, Science, 2, 0, 2, 0, QStringLiteral("Y"), QString());
    groups.commit();
}

}   // namespace

class tst_SearchGrids : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void returnOrSpaceOnARowAsks_data();
    void returnOrSpaceOnARowAsks();
};

void tst_SearchGrids::returnOrSpaceOnARowAsks_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("searched");   // listed by Search (which asks whether to list everything)
    QTest::addColumn<int>("key");
    struct Screen {
        const char* form;
        const char* grid;
        bool searched;
    };
    const Screen screens[] = {{"frmStateMaster", "dgdDetails", false},
                              {"frmCityMaster", "dgddetails", false},
                              {"frmBloodGroupMaster", "dgdDetails", false},
                              {"frmSalutationMaster", "dgdDetails", false},
                              {"frmSubjectMaster", "dgdDetails", false},
                              {"frmUtilUserMaster", "dgdDetails", false},
                              {"frmTeacherSearch", "dgdDetails", true},
                              {"frmCombinedSubjectEntrySearch", "msgDetails", true},
                              {"frmCombinedClassEntrySearch", "msgDetails", true},
                              {"frmCombinedTeacherEntrySearch", "msgDetails", true}};
    for (const Screen& s : screens)
        for (const auto& [key, name] :
             {std::pair{Qt::Key_Return, "Return"}, std::pair{Qt::Key_Space, "Space"}})
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(s.form), QLatin1String(name))))
                << QString::fromLatin1(s.form) << QString::fromLatin1(s.grid) << s.searched << int(key);
}

void tst_SearchGrids::returnOrSpaceOnARowAsks() {
    QFETCH(QString, form);
    QFETCH(QString, grid);
    QFETCH(bool, searched);
    QFETCH(int, key);
    testing::TestDatabase t;
    fillEveryList(t);
    Messages::Script script;
    testing::ScreenDriver w(form);
    QVERIFY(w.screen());
    auto* list = w.child<QAbstractItemView>(grid);
    QVERIFY(list);
    if (searched) {
        script.answer(Answer::Yes);          // list everything
        w.key(Qt::Key_R, Qt::AltModifier);   // Sea&rch
        QTRY_COMPARE(script.shown.size(), 1);
    } else {
        for (int tabs = 0; tabs < 12 && w.focused() != list; ++tabs)
            w.key(Qt::Key_Tab);
    }
    QCOMPARE(w.focused(), static_cast<QWidget*>(list));
    QCOMPARE(list->currentIndex().row(), 0);
    const qsizetype before = script.shown.size();
    script.answer(Answer::No);
    w.key(Qt::Key(key));
    QCOMPARE(script.texts().mid(before), QStringList{kRowQuestion});
    // No sets nothing going: the screen stays, the keyboard on the row.
    QVERIFY(w.screen() && w.screen()->isLoaded());
    QCOMPARE(w.focused(), static_cast<QWidget*>(list));
}

VD_TEST_MAIN(tst_SearchGrids)
#include "tst_searchgrids.moc"
