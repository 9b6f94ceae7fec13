/*
 * Checks, stores, loads and deletes TeacherMaster rows. saveTeacher first runs checkTyped's
 * checks, which need no database, then opens one transaction in which the allotment floor and the
 * name uniqueness are checked before the settings rename and update, or the code generation and
 * insert, run; a refusal returns before anything is written. columnValues and kColumnList share
 * one column order that loadTeacher's select, updateTeacher and insertTeacher all rely on.
 * Deletion runs teacherDeleteRefusal and the delete inside one transaction, so the checks and the
 * delete read the same rows.
 */
#include "structure/rules/TeacherRules.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "shell/rules/SharedRoutines.h"

#include <sqlcipher/sqlite3.h>

namespace structure {

namespace {

// The success messages; saveTeacher takes the second when it updated an existing row and the first
// when it inserted.
const QString kSaved = QStringLiteral("Record Saved");
const QString kUpdated = QStringLiteral("Record Updated");

// A deletion refusal names no box, so the screen moves the focus nowhere.
shell::Refused<TeacherField> refusedBy(const QString& use) { return {use, TeacherField::None}; }

// Builds a save result holding only the refusal text and the box to focus; callers that need
// emptyPeriods or birthToToday set them on the returned copy.
TeacherSaveResult teacherRefused(const QString& text, TeacherField focus) {
    TeacherSaveResult r;
    r.refusal = {text, focus};
    return r;
}

// The checks that need no database, in the screen's order.
std::optional<TeacherSaveResult> checkTyped(const TeacherEntry& e, int periodsPerWeek, const QDate& today) {
    // Each check returns at its first failure, so one save reports exactly one message and one
    // focused box.
    if (!e.salutationChosen)
        return teacherRefused(QStringLiteral("Select Salutation"), TeacherField::Salutation);
    if (e.name.trimmed().isEmpty())
        return teacherRefused(QStringLiteral("Enter Teacher Name"), TeacherField::Name);
    if (e.shortName.trimmed().isEmpty())
        return teacherRefused(QStringLiteral("Enter Teacher Short Name"), TeacherField::ShortName);
    // The boxes take no more than the columns hold; a caller other than the screen is held to it too.
    const struct {
        // References into the entry; the array lives only for this call, so they never outlive e.
        const QString& text;
        int limit;
        const char* label;
        TeacherField focus;
    } texts[] = {{e.name, 100, "Teacher Name", TeacherField::Name},
                 {e.shortName, 3, "Short Name", TeacherField::ShortName},
                 {e.fhName, 100, "Father/Spouse Name", TeacherField::None},
                 {e.address1, 100, "Address1", TeacherField::None},
                 {e.address2, 100, "Address2", TeacherField::None},
                 {e.pincode, 15, "PinCode", TeacherField::None},
                 {e.telephone, 20, "Telephone", TeacherField::None},
                 {e.qualification, 50, "Qualification", TeacherField::None}};
    // Lengths are measured after trimming, the same form columnValues writes; e.g. the short name
    // "ABCD" gives "'Short Name' Should Not Exceed 3 Characters" with the focus on ShortName,
    // while "AB " passes.
    for (const auto& t : texts)
        if (t.text.trimmed().size() > t.limit)
            return teacherRefused(QStringLiteral("'%1' Should Not Exceed %2 Characters")
                                      .arg(QLatin1String(t.label))
                                      .arg(t.limit),
                                  t.focus);
    // Periods must be at least 1 before they are compared with the week below.
    if (e.periods <= 0)
        return teacherRefused(QStringLiteral("Enter No. Of Working Periods"), TeacherField::Periods);
    // Seniority 0 passes; only negative values or values of four digits are refused.
    if (e.seniority < 0 || e.seniority > 999)   // the box takes three digits
        return teacherRefused(QStringLiteral("'Seniority No.' Should Not Be Greater Than 999"),
                              TeacherField::None);
    // The week may have shrunk since the box was checked while typing.
    if (e.periods > periodsPerWeek) {
        // This and the allotment refusal in saveTeacher are the two refusals that set
        // emptyPeriods; e.g. 45 periods against a week of 42 gives the text ending "(42)".
        TeacherSaveResult r = teacherRefused(periodsAboveWeekText(periodsPerWeek), TeacherField::Periods);
        r.emptyPeriods = true;
        return r;
    }
    // A date is compared only when both sides are valid, so an unset date skips the check; equal
    // dates are refused as well, since the test is >=.
    if (e.birth.isValid() && e.joining.isValid() && e.birth >= e.joining)
        return teacherRefused(QStringLiteral("'Joining Date' Should Be Greater Than 'Date Of Birth'"),
                              TeacherField::Joining);
    // A wedding date left in the picker counts whatever the marital status says.
    if (e.birth.isValid() && e.wedding.isValid() && e.birth >= e.wedding)
        return teacherRefused(QStringLiteral("'Wedding Date' Should Be Greater Than 'Date Of Birth'"),
                              TeacherField::Wedding);
    // A birth date equal to today is refused too; birthToToday is set only on this refusal.
    if (e.birth.isValid() && e.birth >= today) {
        TeacherSaveResult r = teacherRefused(
            QStringLiteral("'Date Of Birth' Should Be Lesser Than 'Current Date'"), TeacherField::Birth);
        r.birthToToday = true;
        return r;
    }
    // No value means every check that needs no database has passed.
    return std::nullopt;
}

// The values of columns 2 to 18, in column order.
data::Params columnValues(const TeacherEntry& e) {
    // The order must match kColumnList entry for entry: updateTeacher binds these to its SET list
    // and appends the code for WHERE, insertTeacher puts the code first. Texts are trimmed as the
    // length checks measured them, and the marital status is stored as "M" or "S".
    return {e.salutationCode,
            e.name.trimmed(),
            e.shortName.trimmed(),
            data::storedDateValue(e.birth),
            e.married ? QStringLiteral("M") : QStringLiteral("S"),
            data::storedDateValue(e.wedding),
            data::storedDateValue(e.joining),
            e.fhName.trimmed(),
            e.address1.trimmed(),
            e.address2.trimmed(),
            e.cityCode,
            e.pincode.trimmed(),
            e.telephone.trimmed(),
            e.bloodGroupCode,
            e.qualification.trimmed(),
            e.periods,
            e.seniority};
}

// One column order shared by loadTeacher's select (read from position 1 on), insertTeacher's
// column list and the SET clause written out in updateTeacher; reordering one without the others
// binds values to the wrong columns.
const QStringList kColumnList = {QStringLiteral("SalutationCode"),   QStringLiteral("TeacherName"),
                                 QStringLiteral("TeacherShortName"), QStringLiteral("DOB"),
                                 QStringLiteral("MaritalStatus"),    QStringLiteral("WeddingDate"),
                                 QStringLiteral("JoiningDate"),      QStringLiteral("FHName"),
                                 QStringLiteral("Address1"),         QStringLiteral("Address2"),
                                 QStringLiteral("CityCode"),         QStringLiteral("Pincode"),
                                 QStringLiteral("Telephone"),        QStringLiteral("BloodGroupCode"),
                                 QStringLiteral("Qualification"),    QStringLiteral("NoOfPeriods"),
                                 QStringLiteral("SeniorityNo")};
const QString kColumns = kColumnList.join(QStringLiteral(", "));

void updateTeacher(data::Database& db, int code, const TeacherEntry& e) {
    // Seventeen column values followed by the code, matching the eighteen placeholders of the
    // statement.
    data::Params params = columnValues(e);
    params.push_back(code);
    // The return value of execute is the count of rows the update changed.
    const int changed = db.execute(
        QStringLiteral("UPDATE TeacherMaster SET SalutationCode = ?, TeacherName = ?, TeacherShortName = ?, "
                       "DOB = ?, MaritalStatus = ?, WeddingDate = ?, JoiningDate = ?, FHName = ?, "
                       "Address1 = ?, Address2 = ?, CityCode = ?, Pincode = ?, Telephone = ?, "
                       "BloodGroupCode = ?, Qualification = ?, NoOfPeriods = ?, SeniorityNo = ? "
                       "WHERE TeacherCode = ?"),
        params);
    // Another workstation deleted the teacher since it was loaded: told as any vanished master row.
    if (changed == 0)
        throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY,
                            QStringLiteral("The teacher was deleted by another workstation."));
}

void insertTeacher(data::Database& db, int code, const TeacherEntry& e) {
    // The code first, then the seventeen columns, then four zeros: twenty-two values in the order
    // of the column list given to insertStatement.
    data::Params params{code};
    for (const QVariant& v : columnValues(e))
        params.push_back(v);
    // A new teacher is nobody's class teacher yet.
    params.insert(params.end(), {0, 0, 0, 0});
    db.execute(data::insertStatement(
                   QStringLiteral("TeacherMaster"),
                   QStringList{QStringLiteral("TeacherCode")}
                       << kColumnList
                       << QStringList{QStringLiteral("ClassCode"), QStringLiteral("DivisionCode"),
                                      QStringLiteral("SubjectCode"), QStringLiteral("PeriodCode")}),
               params);
}

}   // namespace

std::optional<TeacherRecord> loadTeacher(data::Database& db, int teacherCode) {
    // The state is found through the teacher's city; a city missing from CityMaster gives state 0
    // instead of dropping the row. The columns come back in kColumns order at positions 1 to 17,
    // the state at 18.
    const data::Rows rows = db.select(
        QStringLiteral("SELECT TeacherCode, %1, coalesce((SELECT c.StateCode FROM CityMaster c "
                       "WHERE c.CityCode = t.CityCode), 0) FROM TeacherMaster t WHERE TeacherCode = ?")
            .arg(kColumns),
        {teacherCode});
    if (rows.empty())
        return std::nullopt;
    const data::Row& r = rows.front();
    TeacherRecord t;
    TeacherEntry& e = t.entry;
    t.code = r.toInt(0);
    e.salutationCode = r.toInt(1);
    // A stored salutation code of 0 loads as no salutation chosen, so saving that record unchanged
    // is refused at the first check.
    e.salutationChosen = e.salutationCode > 0;
    e.name = r.toText(2);
    e.shortName = r.toText(3);
    e.birth = data::dateFromStored(r.at(4));
    t.maritalStatus = r.toText(5);
    // Any status other than "M" or "m" loads as unmarried; the raw text is kept in maritalStatus.
    e.married = t.maritalStatus.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0;
    e.wedding = data::dateFromStored(r.at(6));
    e.joining = data::dateFromStored(r.at(7));
    e.fhName = r.toText(8);
    e.address1 = r.toText(9);
    e.address2 = r.toText(10);
    e.cityCode = r.toInt(11);
    e.pincode = r.toText(12);
    e.telephone = r.toText(13);
    e.bloodGroupCode = r.toInt(14);
    e.qualification = r.toText(15);
    e.periods = r.toInt(16);
    e.seniority = r.toInt(17);
    t.stateCode = r.toInt(18);
    return t;
}

// Sums only allotment rows whose CCSystem is empty or null; coalesce turns a teacher with no such
// row into 0 instead of null.
qint64 allottedPeriods(data::Database& db, int teacherCode) {
    return db
        .scalar(QStringLiteral("SELECT coalesce(sum(NoOfSectionPeriods), 0) FROM WorkAllotmentEntry "
                               "WHERE TeacherCode = ? AND (CCSystem = '' OR CCSystem IS NULL)"),
                {teacherCode})
        .toLongLong();
}

QString periodsAboveWeekText(int periodsPerWeek) {
    return QStringLiteral("'No. Of Working Periods' Should Not Exceed 'Periods Per Week'(%1)")
        .arg(periodsPerWeek);
}

QString periodsBelowAllotmentText(qint64 allotted) {
    // The count appears twice through %1 and \r breaks the line; e.g. 30 gives "Exists For 30
    // Periods" and "Reduce Below 30 Periods".
    return QStringLiteral("Already WorkAllotment Entry Exists For %1 Periods\rIf You Want To Reduce Below %1 "
                          "Periods, You Have To Delete WorkAllotment Entries")
        .arg(allotted);
}

TeacherSaveResult saveTeacher(data::Database& db, bool editing, int code, const QString& oldName,
                              const TeacherEntry& entry, int periodsPerWeek, const QDate& today) {
    // These checks run before the transaction opens, so a refusal here reads and writes nothing.
    if (auto refusal = checkTyped(entry, periodsPerWeek, today))
        return *refusal;
    // The code-0 row stands for "no teacher" everywhere: it is never edited, as if it were gone.
    if (editing && code <= 0)
        throw data::DbError(SQLITE_CONSTRAINT_FOREIGNKEY,
                            QStringLiteral("The row with code 0 is no teacher."));

    // From here on the checks and the writes share this transaction; any early return below leaves
    // it without commit.
    data::Transaction transaction(db);
    // A new teacher is compared with every row except code 0; an edited one excludes only itself,
    // so keeping its own name passes.
    const int ownCode = editing ? code : 0;
    if (editing) {
        // An edit may not lower the periods below what the work allotment already takes; e.g. with
        // 28 allotted, 25 is refused and 28 passes.
        const qint64 allotted = allottedPeriods(db, code);
        if (entry.periods < allotted) {
            TeacherSaveResult r = teacherRefused(periodsBelowAllotmentText(allotted), TeacherField::Periods);
            r.emptyPeriods = true;
            return r;
        }
    }
    // The name and short name columns compare without regard to case.
    if (db.exists(QStringLiteral("SELECT 1 FROM TeacherMaster WHERE TeacherName = ? AND TeacherCode <> ?"),
                  {entry.name.trimmed(), ownCode}))
        return teacherRefused(QStringLiteral("Teacher Name Already Exists"), TeacherField::Name);
    // The short name is checked only after the full name, so a clash of both is reported as a name
    // clash.
    if (db.exists(
            QStringLiteral("SELECT 1 FROM TeacherMaster WHERE TeacherShortName = ? AND TeacherCode <> ?"),
            {entry.shortName.trimmed(), ownCode}))
        return teacherRefused(QStringLiteral("Teacher Short Name Aready Exists"), TeacherField::ShortName);

    TeacherSaveResult result;
    result.saved = true;
    if (editing) {
        // The settings are renamed before the row is updated, matched by the old name the caller
        // passes in, since those tables hold the name as text.
        renameTeacherInSettings(db, code, oldName, entry.name.trimmed());
        updateTeacher(db, code, entry);
        result.code = code;
        result.message = kUpdated;
    } else {
        // The code is generated inside the transaction, before the insert that uses it.
        result.code =
            modVaviDizer::GenerateCode(db, QStringLiteral("TeacherMaster"), QStringLiteral("TeacherCode"));
        insertTeacher(db, result.code, entry);
        result.message = kSaved;
    }
    // Only a save that passed every check reaches the commit.
    transaction.commit();
    return result;
}

std::optional<shell::Refused<TeacherField>> teacherDeleteRefusal(data::Database& db, int teacherCode,
                                                                 const QString& name) {
    // The settings tables are matched by the trimmed name, the form saveTeacher stores.
    const QString trimmed = name.trimmed();
    // The checks run in a fixed order and the first match decides the message, so a teacher with
    // VaviDizer entries hears of those before any settings or allotment.
    if (db.exists(QStringLiteral("SELECT 1 FROM VaviDizer WHERE TeacherCode = ?"), {teacherCode}))
        return refusedBy(QStringLiteral(
            "This Teacher Cannot Be Deleted Because VaviDizer Entries Exist For This Teacher\r\n"
            "After Removing Vavidizer Entries Of This Teacher, You Can Delete This Teacher"));
    // The phase I screen drops its teacher settings table between saves.
    if (db.tableExists(QStringLiteral("AGP1TeacherDetails")) &&
        db.exists(QStringLiteral("SELECT 1 FROM AGP1TeacherDetails WHERE TeacherName = ?"), {trimmed}))
        return refusedBy(QStringLiteral(
            "This Teacher Cannot Be Deleted Because A Teacher Setting Exists In Auto-Generation "
            "Phase I Screen For This Teacher\r\n"
            "After Removing That Teacher Setting, You Can Delete This Teacher"));
    if (db.exists(QStringLiteral("SELECT 1 FROM AGP1SubjectTeacherDetails WHERE TeacherName = ?"), {trimmed}))
        return refusedBy(QStringLiteral(
            "This Teacher Cannot Be Deleted Because A Subject Setting Exists In Auto-Generation "
            "Phase I Screen For This Teacher\r\n"
            "After Removing That Subject Setting, You Can Delete This Teacher"));
    if (db.exists(QStringLiteral("SELECT 1 FROM WorkAllotmentEntry WHERE TeacherCode = ?"), {teacherCode}))
        return refusedBy(QStringLiteral(
            "This Teacher Cannot Be Deleted Because Work Allotment Entries Exist For This "
            "Teacher\r\n"
            "After Removing WorkAllotment Entries Of This Teacher, You Can Delete This Teacher"));
    return std::nullopt;
}

shell::Deletion<TeacherField> deleteTeacher(data::Database& db, int teacherCode, const QString& name) {
    using Deletion = shell::Deletion<TeacherField>;
    if (teacherCode <= 0)
        return Deletion::nothingDone();   // the code-0 row stands for "none" and is never deleted
    // The checks and the delete run in one transaction; a refusal returns before the delete and
    // without commit.
    data::Transaction transaction(db);
    if (auto refusal = teacherDeleteRefusal(db, teacherCode, name))
        return Deletion::refused(*refusal);
    const int deleted =
        db.execute(QStringLiteral("DELETE FROM TeacherMaster WHERE TeacherCode = ?"), {teacherCode});
    transaction.commit();
    // A delete that matched no row, such as a teacher already removed elsewhere, reports nothing
    // done instead of success.
    return deleted > 0 ? Deletion{} : Deletion::nothingDone();
}

// Keeps the teacher names held by the auto-generation settings in step with TeacherMaster;
// saveTeacher calls it inside its transaction before updating the row, so a later failure takes
// the rename back with the rest.
void renameTeacherInSettings(data::Database& db, int teacherCode, const QString& oldName,
                             const QString& newName) {
    // The teacher settings hold the code as text, as the phase I screen wrote it.
    if (db.tableExists(QStringLiteral("AGP1TeacherDetails")))
        db.execute(QStringLiteral("UPDATE AGP1TeacherDetails SET TeacherName = ? WHERE TeacherCode = ?"),
                   {newName, QString::number(teacherCode)});
    // The subject-teacher settings name the teacher only by text. They are renamed when a row holds the
    // old name exactly; the rename then takes every row of that name.
    if (db.exists(QStringLiteral("SELECT 1 FROM AGP1SubjectTeacherDetails "
                                 "WHERE trim(TeacherName) = ? COLLATE BINARY"),
                  {oldName}))
        db.execute(
            QStringLiteral("UPDATE AGP1SubjectTeacherDetails SET TeacherName = ? WHERE TeacherName = ?"),
            {newName, oldName});
}

}   // namespace structure
