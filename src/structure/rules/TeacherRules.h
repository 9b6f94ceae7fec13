#pragma once
// What the teacher master reads and writes, apart from any window: one teacher's row, the load already
// allotted to a teacher, the checks and the one transaction of a save (which carries a rename into the
// phase I setting tables), and the ordered refusals of a delete. The screen passes the school's week in
// as a value (shell::storedWeek), so the rules never read the shared state.

#include "shell/rules/Refusal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace data {
class Database;
}

namespace structure {

// Everything the user typed and chose for one teacher. Dates are null when their picker is empty.
struct TeacherEntry {
    int salutationCode = 0;
    bool salutationChosen = false;
    QString name;
    QString shortName;
    QDate birth;
    bool married = false;
    QDate wedding;
    QDate joining;
    QString fhName;
    QString address1;
    QString address2;
    int cityCode = 0;
    QString pincode;
    QString telephone;
    int bloodGroupCode = 0;
    QString qualification;
    int periods = 0;
    int seniority = 0;
};

// One stored teacher, with the names of the master rows it refers to.
struct TeacherRecord {
    int code = 0;
    TeacherEntry entry;
    QString maritalStatus;   // as stored: "M", "S" or anything else
    int stateCode = 0;       // the state of the teacher's city
};
std::optional<TeacherRecord> loadTeacher(data::Database& db, int teacherCode);

// The periods already allotted to the teacher: every work allotment row but those a combined class
// entry added (CCSystem "Y"). Read whole as the database sums it, never cut to 32 bits and wrapped.
qint64 allottedPeriods(data::Database& db, int teacherCode);

// The refusal texts of the weekly periods, shown while typing and again by Save.
QString periodsAboveWeekText(int periodsPerWeek);
QString periodsBelowAllotmentText(qint64 allotted);

// The field a refused save puts the focus on.
enum class TeacherField { None, Salutation, Name, ShortName, Periods, Birth, Wedding, Joining };

struct TeacherSaveResult {
    bool saved = false;
    int code = 0;                           // the teacher's code (drawn afresh for a new teacher)
    QString message;                        // "Record Saved"/"Record Updated"
    shell::Refused<TeacherField> refusal;   // not saved: why, and the box it puts the focus on
    bool emptyPeriods = false;              // the refusal empties the periods box
    bool birthToToday = false;              // the refusal sets the birth picker back to today
};

// Checks the entry in the screen's order and writes it in one transaction. The checks that read the
// database (the allotted load, the unique names) run inside that transaction. When editing, `code` is the
// loaded teacher and `oldName` the name it was loaded with: the rename reaches AGP1TeacherDetails (by
// code) and AGP1SubjectTeacherDetails (by the old name) in the same transaction, and the four class-
// teacher columns are left as they are. A refusal writes nothing; a database failure throws
// data::DbError (an update of a teacher deleted meanwhile as a refused relationship).
TeacherSaveResult saveTeacher(data::Database& db, bool editing, int code, const QString& oldName,
                              const TeacherEntry& entry, int periodsPerWeek, const QDate& today);

// The first use that keeps the teacher from being deleted, in the screen's order: placed periods, a
// phase I teacher setting, a phase I subject setting, work allotments. The phase I settings go by the
// teacher's name.
std::optional<shell::Refused<TeacherField>> teacherDeleteRefusal(data::Database& db, int teacherCode,
                                                                 const QString& name);

// Deletes the teacher in one transaction, asking teacherDeleteRefusal again inside it: deleted, refused
// (a use appeared, nothing deleted), or nothing done because the row was gone already (or the code stands
// for none).
shell::Deletion<TeacherField> deleteTeacher(data::Database& db, int teacherCode, const QString& name);

// Carries a teacher's new name into the phase I setting tables, which hold teachers as text. A missing
// AGP1TeacherDetails is skipped.
void renameTeacherInSettings(data::Database& db, int teacherCode, const QString& oldName,
                             const QString& newName);

}   // namespace structure
