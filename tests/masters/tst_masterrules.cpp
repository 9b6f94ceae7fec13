// The rules every master runs, table-driven across the six masters, and the particulars of the city,
// subject and user masters.

#include "data/RuntimeTables.h"
#include "masters/MasterFixture.h"
#include "masters/rules/MasterRules.h"
#include "support/ShownTexts.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace masters;
using namespace masterfixture;
using modVaviDizer::gcnnVaviDizer;

// Calls the save, list and delete rules directly on the database, without any screen; most tests
// run once for each master that allMasters() yields.
class tst_MasterRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusals_data();
    void refusals();
    void newAndRenamedRows_data();
    void newAndRenamedRows();
    void listing_data();
    void listing();
    void deleteOfNamedRowIsRefused_data();
    void deleteOfNamedRowIsRefused();
    void rulesHoldWhateverTheCaller_data();
    void rulesHoldWhateverTheCaller();
    void saveAgainstRowDeletedMeanwhile_data();
    void saveAgainstRowDeletedMeanwhile();

    void cityNamesAreUniqueWithinTheirState();
    void cityWithoutStateOrWithVanishedStateIsNotWritten();
    void subjectShortName();
    void subjectRenameReachesTheSettingTables();
    void subjectRenameRollsBackWithTheSave();
    void userCodeAndCreator();

private:
    // Adds the one "form" column shared by the data functions that need nothing else.
    void masterColumn();
};

void tst_MasterRules::masterColumn() { QTest::addColumn<QString>("form"); }

namespace {
// One data row per master, tagged with its form name and the suffix; every call here passes an
// empty suffix.
void addMasterRows(const char* suffix) {
    for (const MasterDescription* m : allMasters())
        QTest::newRow(qPrintable(m->formName + QLatin1Char(' ') + QLatin1String(suffix))) << m->formName;
}
}   // namespace

// An empty or duplicate name (ignoring case and surrounding spaces) is refused with its text and nothing
// is written.
void tst_MasterRules::refusals_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("duplicate");
    for (const MasterDescription* m : allMasters()) {
        const QString f = m->formName;
        // Three spaces trim to nothing, so this row expects the empty-name text.
        QTest::newRow(qPrintable(f + " empty")) << f << QStringLiteral("   ") << false << false;
        QTest::newRow(qPrintable(f + " same name")) << f << QStringLiteral("Ruby") << false << true;
        // This matches the stored "Ruby" only once the spaces are trimmed and case is ignored.
        QTest::newRow(qPrintable(f + " other case, spaces"))
            << f << QStringLiteral("  rUBY ") << false << true;
        // Edits row 5, which holds Opal, to Ruby's name in another case; the check ignores case,
        // so it still collides.
        QTest::newRow(qPrintable(f + " edit to another's name"))
            << f << QStringLiteral("ruby") << true << true;
    }
}

void tst_MasterRules::refusals() {
    QFETCH(QString, form);
    QFETCH(QString, typed);
    QFETCH(bool, editing);
    QFETCH(bool, duplicate);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStatesRubyAndOpal(m);
    const QStringList before = storedNames(m);

    // A new row is saved with code 0, and an edit names row 5.
    const SaveResult r = saveMaster(gcnnVaviDizer, m, editing, editing ? 5 : 0, entryFor(m, typed));
    QVERIFY(!r.saved);
    // Both refusal texts come from the first field's description, and focus 0 points at that
    // field's box.
    QCOMPARE(r.refusal.text, duplicate ? m.fields.front().duplicateText : m.fields.front().emptyText);
    QCOMPARE(r.refusal.focus, 0);
    QCOMPARE(storedNames(m), before);
    // A refusal leaves no transaction open behind it.
    QVERIFY(!gcnnVaviDizer.inTransaction());
}

// A new row gets the largest code plus 1 and its name trimmed in the case typed; a row may be saved under
// its own name in another case.
void tst_MasterRules::newAndRenamedRows_data() {
    masterColumn();
    addMasterRows("");
}

void tst_MasterRules::newAndRenamedRows() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    // With 7 as the largest code, the next new row must get 8.
    addRow(m, 7, QStringLiteral("Ruby"));

    // 7 + 1 gives 8, and the spaces around "Jade" are trimmed away before the name is written.
    SaveResult r = saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, QStringLiteral("  Jade  ")));
    QVERIFY(r.saved);
    QCOMPARE(r.code, 8);
    QCOMPARE(r.message, m.savedText);
    QCOMPARE(nameOf(m, 8), QStringLiteral("Jade"));

    // Editing row 7 to its own name in capitals is not a duplicate of itself, and the new case is
    // stored as typed.
    r = saveMaster(gcnnVaviDizer, m, true, 7, entryFor(m, QStringLiteral("RUBY")));
    QVERIFY(r.saved);
    QCOMPARE(r.code, 7);
    QCOMPARE(r.message, m.updatedText);
    QCOMPARE(nameOf(m, 7), QStringLiteral("RUBY"));
}

// The grid's list: never the code-0 row, the search text trimmed and matched anywhere in any case, its
// LIKE signs taken literally; sorted by name, or by code for the user master.
void tst_MasterRules::listing_data() {
    masterColumn();
    addMasterRows("");
}

void tst_MasterRules::listing() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    // Codes 11 to 13 run Zinc, Amber, Ja_e, so code order and name order differ and the two sorts
    // can be told apart.
    addRow(m, 11, QStringLiteral("Zinc"));
    addRow(m, 12, QStringLiteral("Amber"));
    // The underscore is a LIKE single-character wildcard, used below to show that the search takes
    // it literally.
    addRow(m, 13, QStringLiteral("Ja_e"));

    // Collects the first text of each listed row, in the order listed.
    auto names = [&](const QString& search) {
        QStringList l;
        for (const MasterRow& r : listMaster(gcnnVaviDizer, m, search))
            l << r.texts.front();
        return l;
    };
    const QStringList all =
        m.sortByName ? QStringList{"Amber", "Ja_e", "Zinc"} : QStringList{"Zinc", "Amber", "Ja_e"};
    QStringList expectedAll = all;
    if (m.table == QLatin1String("StateMaster"))   // the two fixture states are listed too
        expectedAll = QStringList{"Amber", "Goa", "Ja_e", "Kerala", "Zinc"};
    QCOMPARE(names(QString()), expectedAll);
    // "  MB " trims to "MB", which matches inside "Amber" although the case differs.
    QCOMPARE(names(QStringLiteral("  MB ")), QStringList{"Amber"});
    // As a wildcard "_" would match every name; taken literally it matches only Ja_e.
    QCOMPARE(names(QStringLiteral("_")), QStringList{"Ja_e"});
    // Taken literally "%" matches no name, where as a wildcard it would match them all.
    QCOMPARE(names(QStringLiteral("%")), QStringList{});
    QCOMPARE(names(QStringLiteral("nothing")), QStringList{});
    for (const MasterRow& r : listMaster(gcnnVaviDizer, m, QString()))
        QVERIFY(r.code > 0);
}

// No master tests for use before a delete: the database refuses, with the delete text, and both rows stay.
void tst_MasterRules::deleteOfNamedRowIsRefused_data() {
    masterColumn();
    addMasterRows("");
}

void tst_MasterRules::deleteOfNamedRowIsRefused() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    addRow(m, 3, QStringLiteral("Ruby"));
    // referrerSql adds a row elsewhere that refers to code 3, so the database itself refuses the
    // delete.
    gcnnVaviDizer.execute(referrerSql(m), {3});
    try {
        deleteMaster(gcnnVaviDizer, m, 3);
        QFAIL("the delete was not refused");
    } catch (const data::DbError& e) {
        // The refusal reaches the caller as a DbError whose delete text is the shown refusal text.
        QCOMPARE(e.deleteText(), shown::kDeleteRefusedText);
    }
    QCOMPARE(nameOf(m, 3), QStringLiteral("Ruby"));
    QVERIFY(!gcnnVaviDizer.inTransaction());

    addRow(m, 4, QStringLiteral("Opal"));
    // Row 4 has no referrer, so it is deleted, and nameOf then gives a null string.
    deleteMaster(gcnnVaviDizer, m, 4);
    QVERIFY(nameOf(m, 4).isNull());
    // Deleting code 0 throws nothing and removes nothing, as the check below confirms.
    deleteMaster(gcnnVaviDizer, m, 0);   // the code-0 row is never deleted
    QVERIFY(gcnnVaviDizer.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = 0").arg(m.table, m.codeColumn)));
}

// The rules hold without the screen's boxes: a name no longer than its column and box, and the code-0
// row that stands for "none" never renamed.
void tst_MasterRules::rulesHoldWhateverTheCaller_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("extra");   // characters beyond the box's length; -1: the code-0 row
    for (const MasterDescription* m : allMasters()) {
        QTest::newRow(qPrintable(m->formName + " name as long as the box")) << m->formName << 0;
        QTest::newRow(qPrintable(m->formName + " one character more")) << m->formName << 1;
        QTest::newRow(qPrintable(m->formName + " edit of the code-0 row")) << m->formName << -1;
    }
}

void tst_MasterRules::rulesHoldWhateverTheCaller() {
    QFETCH(QString, form);
    QFETCH(int, extra);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    const QStringList before = storedNames(m);
    // Reads the first field of the code-0 row, which must stay empty whatever is saved.
    const auto zeroRow = [&m] {
        return gcnnVaviDizer
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 0")
                        .arg(m.fields.front().column, m.table, m.codeColumn))
            .toString();
    };
    if (extra < 0) {
        // An edit aimed at code 0 throws instead of coming back as a refusal in the result.
        QVERIFY_THROWS_EXCEPTION(data::DbError,
                                 saveMaster(gcnnVaviDizer, m, true, 0, entryFor(m, QStringLiteral("Opal"))));
        QCOMPARE(zeroRow(), QString());
        QCOMPARE(storedNames(m), before);
        return;
    }
    // With a maxLength of 30, for example, this is 30 x's when extra is 0 and 31 when it is 1.
    const QString name(m.fields.front().maxLength + extra, QLatin1Char('x'));
    const SaveResult r = saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, name));
    // Only a name that fits exactly is saved, and one character more is refused.
    QCOMPARE(r.saved, extra == 0);
    if (extra > 0) {
        // The too-long text is built from the first field's description, with the focus on its
        // box.
        QCOMPARE(r.refusal.text, tooLongText(m.fields.front()));
        QCOMPARE(r.refusal.focus, 0);
        QCOMPARE(storedNames(m), before);
    } else {
        // The longest allowed name is stored whole, not cut short.
        QCOMPARE(nameOf(m, r.code), name);
    }
}

// An edit of a row that another workstation deleted meanwhile writes nothing and gets the save text.
void tst_MasterRules::saveAgainstRowDeletedMeanwhile_data() {
    masterColumn();
    addMasterRows("");
}

void tst_MasterRules::saveAgainstRowDeletedMeanwhile() {
    QFETCH(QString, form);
    const MasterDescription& m = *byForm(form);
    testing::TestDatabase t;
    addStates();
    addRow(m, 3, QStringLiteral("Ruby"));
    const QStringList before = storedNames(m);
    // The row is deleted behind the save's back, as another workstation would do.
    gcnnVaviDizer.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = 3").arg(m.table, m.codeColumn));
    try {
        // The edit finds no row to update and throws instead of reporting a refusal.
        saveMaster(gcnnVaviDizer, m, true, 3, entryFor(m, QStringLiteral("Opal")));
        QFAIL("the save was not refused");
    } catch (const data::DbError& e) {
        QCOMPARE(e.saveText(), shown::kSaveRefusedText);
    }
    QVERIFY(!storedNames(m).contains(QStringLiteral("Opal")));
    // Ruby was in before, so one name fewer shows that the delete stands and nothing was inserted
    // in its place.
    QCOMPARE(storedNames(m).size(), before.size() - 1);
}

void tst_MasterRules::cityNamesAreUniqueWithinTheirState() {
    testing::TestDatabase t;
    addStates();
    const MasterDescription& m = cityMaster();
    // Panaji is code 1 in state 2, Goa.
    addRow(m, 1, QStringLiteral("Panaji"), 2);

    // The same name once in each state.
    SaveResult r = saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, QStringLiteral("panaji"), 1));
    QVERIFY(r.saved);
    QCOMPARE(r.code, 2);
    // The trimmed, case-folded name already exists in state 1, so this one is refused.
    r = saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, QStringLiteral(" PANAJI "), 1));
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, QStringLiteral("City Name Already Exists"));

    // Moving Kerala's "panaji" to Goa is checked against Goa's cities.
    r = saveMaster(gcnnVaviDizer, m, true, 2, entryFor(m, QStringLiteral("panaji"), 2));
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, QStringLiteral("City Name Already Exists"));
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode = 2").toInt(), 1);

    addRow(m, 3, QStringLiteral("Kochi"), 1);
    // Goa has no Kochi, so the move goes through and the stored state becomes 2.
    r = saveMaster(gcnnVaviDizer, m, true, 3, entryFor(m, QStringLiteral("Kochi"), 2));
    QVERIFY(r.saved);
    QCOMPARE(gcnnVaviDizer.scalar("SELECT StateCode FROM CityMaster WHERE CityCode = 3").toInt(), 2);

    // The grid follows a chosen state, and lists by state name, then city name.
    QStringList listed;
    for (const MasterRow& row : listMaster(gcnnVaviDizer, m, QString()))
        listed << row.parentName + '/' + row.texts.front();
    // Goa's two cities come before Kerala's because the list sorts by state name first, then by
    // city name within each state.
    QCOMPARE(listed, (QStringList{"Goa/Kochi", "Goa/Panaji", "Kerala/panaji"}));
    // With the state filter on and state 1, only Kerala's city is listed.
    QCOMPARE(listMaster(gcnnVaviDizer, m, QString(), true, 1).size(), size_t(1));
    // State 0 with the filter on lists nothing, not every city.
    QCOMPARE(listMaster(gcnnVaviDizer, m, QString(), true, 0).size(), size_t(0));
}

void tst_MasterRules::cityWithoutStateOrWithVanishedStateIsNotWritten() {
    testing::TestDatabase t;
    addStates();
    const MasterDescription& m = cityMaster();
    // State 0 is refused before any name check, and focus -1 points at no name box.
    SaveResult r = saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, QStringLiteral("Kochi"), 0));
    QVERIFY(!r.saved);
    QCOMPARE(r.refusal.text, QStringLiteral("Select State Name"));
    QCOMPARE(r.refusal.focus, -1);

    // State 2 is gone when the save runs, so the save throws a DbError carrying the save text
    // instead of returning a refusal.
    gcnnVaviDizer.execute("DELETE FROM StateMaster WHERE StateCode = 2");
    try {
        saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, QStringLiteral("Kochi"), 2));
        QFAIL("the save was not refused");
    } catch (const data::DbError& e) {
        QCOMPARE(e.saveText(), shown::kSaveRefusedText);
    }
    // Neither attempt wrote a city.
    QVERIFY(storedNames(m).isEmpty());
}

void tst_MasterRules::subjectShortName() {
    testing::TestDatabase t;
    const MasterDescription& m = subjectMaster();
    t.addSubject(1, QStringLiteral("Physics"), QStringLiteral("Phy"));
    t.addSubject(2, QStringLiteral("Biology"), QStringLiteral("Bio"));

    auto save = [&](bool editing, int code, const QString& name, const QString& shortName) {
        // A subject entry carries two texts, the name and then the short name, so field index 1 is
        // the short name box.
        return saveMaster(gcnnVaviDizer, m, editing, code, MasterEntry{0, {name, shortName}});
    };
    // A blank short name is refused, with the focus on the second field.
    SaveResult r = save(false, 0, QStringLiteral("Chemistry"), QStringLiteral("  "));
    QCOMPARE(r.refusal.text, QStringLiteral("Enter Subject Short Name"));
    QCOMPARE(r.refusal.focus, 1);
    // " phy " matches Physics' "Phy" once it is trimmed and case is ignored.
    r = save(false, 0, QStringLiteral("Chemistry"), QStringLiteral(" phy "));
    QCOMPARE(r.refusal.text, QStringLiteral("Subject Short Name Already Exists"));
    QCOMPARE(r.refusal.focus, 1);
    // Both the name and the short name repeat Physics here; the name's refusal, with focus 0, is
    // the one given.
    r = save(false, 0, QStringLiteral("physics"), QStringLiteral("PHY"));
    QCOMPARE(r.refusal.text, QStringLiteral("Subject Name Already Exists"));
    QCOMPARE(r.refusal.focus, 0);
    // Row 1 keeps its own name and changes only the case of its own short name, which is allowed
    // and stored as typed.
    r = save(true, 1, QStringLiteral("Physics"), QStringLiteral("PHY"));
    QVERIFY(r.saved);
    QCOMPARE(
        gcnnVaviDizer.scalar("SELECT SubjectShortName FROM SubjectMaster WHERE SubjectCode = 1").toString(),
        QStringLiteral("PHY"));
    QCOMPARE(storedNames(m), (QStringList{"Physics", "Biology"}));
}

namespace {
// Lists the SubjectName column of a settings table in rowid order, which here is the order of
// insertion.
QStringList settingNames(const char* table) {
    QStringList l;
    for (const data::Row& r : gcnnVaviDizer.select(
             QStringLiteral("SELECT SubjectName FROM %1 ORDER BY rowid").arg(QLatin1String(table))))
        l << r.toText(0);
    return l;
}
}   // namespace

void tst_MasterRules::subjectRenameReachesTheSettingTables() {
    testing::TestDatabase t;
    const MasterDescription& m = subjectMaster();
    t.addSubject(1, QStringLiteral("Maths"), QStringLiteral("Mat"));
    t.addSubject(2, QStringLiteral("Hindi"), QStringLiteral("Hin"));

    // The subject settings table is missing: only the other one is renamed.
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 2), "
                          "('Hindi', 'Anu', 1), ('Maths', 'Ravi', 3)");
    // The save succeeds without AGP1SubjectDetails and still renames the teacher rows, with "
    // Algebra " trimmed.
    QVERIFY(saveMaster(gcnnVaviDizer, m, true, 1, MasterEntry{0, {" Algebra ", "Mat"}}).saved);
    QCOMPARE(settingNames("AGP1SubjectTeacherDetails"), (QStringList{"Algebra", "Hindi", "Algebra"}));

    // After this call AGP1SubjectDetails exists, which the insert on the next line relies on.
    data::createSubjectSettingsTable(gcnnVaviDizer, {"P1", "P2"});
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectDetails (SubjectName, SubjectCode) VALUES ('Algebra', 1), "
                          "('Hindi', 2)");
    // Both tables now hold the old name Algebra, and both are renamed.
    QVERIFY(saveMaster(gcnnVaviDizer, m, true, 1, MasterEntry{0, {"Geometry", "Mat"}}).saved);
    QCOMPARE(settingNames("AGP1SubjectDetails"), (QStringList{"Geometry", "Hindi"}));
    QCOMPARE(settingNames("AGP1SubjectTeacherDetails"), (QStringList{"Geometry", "Hindi", "Geometry"}));

    // A settings row that differs from the old name only in case does not count as naming it.
    gcnnVaviDizer.execute(
        "UPDATE AGP1SubjectTeacherDetails SET SubjectName = 'HINDI' WHERE SubjectName = 'Hindi'");
    // Only exact 'Hindi' rows are renamed, so the teacher table's 'HINDI' stays while
    // AGP1SubjectDetails changes.
    QVERIFY(saveMaster(gcnnVaviDizer, m, true, 2, MasterEntry{0, {"Urdu", "Urd"}}).saved);
    QCOMPARE(settingNames("AGP1SubjectTeacherDetails"), (QStringList{"Geometry", "HINDI", "Geometry"}));
    QCOMPARE(settingNames("AGP1SubjectDetails"), (QStringList{"Geometry", "Urdu"}));

    // A change of the short name alone leaves both tables as they were.
    QVERIFY(saveMaster(gcnnVaviDizer, m, true, 1, MasterEntry{0, {"Geometry", "Geo"}}).saved);
    QCOMPARE(settingNames("AGP1SubjectDetails"), (QStringList{"Geometry", "Urdu"}));
    QCOMPARE(settingNames("AGP1SubjectTeacherDetails"), (QStringList{"Geometry", "HINDI", "Geometry"}));

    // A new subject touches neither table.
    QVERIFY(saveMaster(gcnnVaviDizer, m, false, 0, MasterEntry{0, {"Music", "Mus"}}).saved);
    QCOMPARE(settingNames("AGP1SubjectDetails"), (QStringList{"Geometry", "Urdu"}));
}

void tst_MasterRules::subjectRenameRollsBackWithTheSave() {
    testing::TestDatabase t;
    const MasterDescription& m = subjectMaster();
    t.addSubject(1, QStringLiteral("Maths"), QStringLiteral("Mat"));
    data::createSubjectSettingsTable(gcnnVaviDizer, {"P1"});
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectDetails (SubjectName, SubjectCode) VALUES ('Maths', 1)");
    gcnnVaviDizer.execute("INSERT INTO AGP1SubjectTeacherDetails VALUES ('Maths', 'Anu', 2)");
    // The last statement of the save fails, after the other two renames ran.
    gcnnVaviDizer.execScript("CREATE TRIGGER refuse AFTER UPDATE ON AGP1SubjectTeacherDetails "
                             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    try {
        saveMaster(gcnnVaviDizer, m, true, 1, MasterEntry{0, {"Algebra", "Alg"}});
        QFAIL("the save did not fail");
    } catch (const data::DbError& e) {
        QVERIFY(e.saveText().contains(QStringLiteral("refused by the test")));
    }
    // All three updates are undone together: no transaction is left open and every name still
    // reads Maths.
    QVERIFY(!gcnnVaviDizer.inTransaction());
    QCOMPARE(nameOf(m, 1), QStringLiteral("Maths"));
    QCOMPARE(settingNames("AGP1SubjectDetails"), QStringList{"Maths"});
    QCOMPARE(settingNames("AGP1SubjectTeacherDetails"), QStringList{"Maths"});
}

void tst_MasterRules::userCodeAndCreator() {
    testing::TestDatabase t;
    const MasterDescription& m = userMaster();
    auto createdBy = [](int code) {
        return gcnnVaviDizer.scalar("SELECT CreatedBy FROM UserMaster WHERE UserCode = ?", {code}).toInt();
    };
    // UserMaster starts empty here, so the first new user gets code 1.
    SaveResult r = saveMaster(gcnnVaviDizer, m, false, 0, entryFor(m, QStringLiteral("Admin")));
    QCOMPARE(r.code, 1);
    QCOMPARE(createdBy(1), 0);   // no login exists yet

    masters::MasterEntry clerk = entryFor(m, QStringLiteral("Clerk"));
    // The user code set on the entry is stored as CreatedBy of the new row.
    clerk.userCode = 1;
    r = saveMaster(gcnnVaviDizer, m, false, 0, clerk);
    QCOMPARE(r.code, 2);
    QCOMPARE(createdBy(2), 1);

    masters::MasterEntry headClerk = entryFor(m, QStringLiteral("Head Clerk"));
    headClerk.userCode = 2;
    // Renames row 2 with an entry carrying user code 2, not the creator's code 1.
    QVERIFY(saveMaster(gcnnVaviDizer, m, true, 2, headClerk).saved);
    QCOMPARE(createdBy(2), 1);   // an edit never changes the creator
    QCOMPARE(nameOf(m, 2), QStringLiteral("Head Clerk"));
}

// No widget is created in these tests, so they run without a GUI application.
QTEST_GUILESS_MAIN(tst_MasterRules)
#include "tst_masterrules.moc"
