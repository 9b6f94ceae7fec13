#pragma once
// The class teacher of each class-division: a teacher, the subject he teaches that class-division, and
// optionally a uniform period of the day, kept in the four class-teacher columns of the teacher's own
// TeacherMaster row (all four 0: no class teacher). A class-division has at most one class teacher and a
// teacher is class teacher of at most one class-division; teacher and subject come from the
// class-division's ordinary allotment rows (neither combined flag set).

#include "masters/rules/MasterLists.h"
#include "shell/rules/Refusal.h"

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace allotment {

using masters::ComboEntry;

// The lists of the screen's boxes, without their blank entry (the classes and a class's divisions are
// the master lookups masters::classComboEntries and masters::divisionComboEntries).
std::vector<ComboEntry> allottedTeacherEntries(data::Database& db);   // any allotment row, by name
// Teachers with an ordinary row of the class-division, each once, by name.
std::vector<ComboEntry> classDivisionTeacherEntries(data::Database& db, int classCode, int divisionCode);
// With a teacher (code above 0): his subjects of the class-division's ordinary rows; without one: the
// subjects of every row of the class-division, combined rows included. By name.
std::vector<ComboEntry> classDivisionSubjectEntries(data::Database& db, int classCode, int divisionCode,
                                                    int teacherCode);
std::vector<ComboEntry> uniformPeriodEntries(data::Database& db);   // periods above code 0, by name

// The class-teacher entry of a class-division, as the screen shows it. A uniform period that the period
// table no longer holds reads as none (0), so that saving the entry again stores 0.
struct ClassTeacherEntry {
    int teacherCode = 0;
    QString teacherName;
    int subjectCode = 0;
    QString subjectName;
    int periodCode = 0;
    QString periodName;
};
std::optional<ClassTeacherEntry> classTeacherEntryOf(data::Database& db, int classCode, int divisionCode);

// The class-division a teacher is already class teacher of, if any.
struct ClassTeacherPost {
    int classCode = 0;
    int divisionCode = 0;
    QString className;
    QString divisionName;
};
std::optional<ClassTeacherPost> classTeacherPostOf(data::Database& db, int teacherCode);

// Whether the (class, division, teacher, subject) allotment row still exists, of whatever kind.
bool isSubjectAllotted(data::Database& db, int classCode, int divisionCode, int teacherCode, int subjectCode);

struct ClassTeacherChoice {
    int classCode = 0;
    int divisionCode = 0;
    int teacherCode = 0;
    int subjectCode = 0;
    int periodCode = 0;   // 0: no uniform period
};

// The boxes a save needs, in the order Save asks for them.
enum class ClassTeacherBox { None, Class, Division, Teacher, Subject, UniformPeriod };
// The first box left blank (code 0), if any ("Select Class Name" ...); the uniform period is needed only
// when one was asked for.
std::optional<shell::Refused<ClassTeacherBox>> missingChoice(const ClassTeacherChoice& choice,
                                                             bool uniformPeriodWanted);

enum class ClassTeacherSave { Saved, AllotmentMissing, TeacherTaken, ClassDivisionTaken };
struct ClassTeacherSaveResult {
    ClassTeacherSave outcome = ClassTeacherSave::Saved;
    // Not saved: the text (kSaveRefusedText, classDivisionTakenText(); none for a teacher taken, whose
    // question the screen asks) and the box to choose again.
    shell::Refused<ClassTeacherBox> refusal;
};

// Writes the choice into the teacher's row in one transaction. On an edit the class-division's present
// holder is cleared first, so a change of teacher moves the entry and never leaves two class teachers.
// A uniform period missing from the period table is stored as 0. Nothing is written when the allotment
// row is gone (AllotmentMissing: show kSaveRefusedText), when the teacher has become class teacher of
// another class-division (TeacherTaken) or, for a new entry, when the class-division has been given a
// class teacher (ClassDivisionTaken) since the screen looked: both checked inside the transaction, so
// two workstations cannot give one class-division two class teachers. Database errors are thrown.
ClassTeacherSaveResult saveClassTeacher(data::Database& db, const ClassTeacherChoice& choice, bool editMode);

// Clears the four class-teacher columns of the teacher's row in one transaction; his allotment rows stay.
bool deleteClassTeacher(data::Database& db, int teacherCode);   // false: no such teacher row

QString classDivisionTakenText();        // a class teacher was given to the class-division meanwhile
QString alreadyClassTeacherQuestion();   // "This Teacher Has Already Been Assigned As A Class Teacher..."
QString deleteClassTeacherQuestion();    // "Do You Want To Delete This Class Teacher Entry ?"

}   // namespace allotment
