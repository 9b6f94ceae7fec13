#pragma once
// A small school for the combined entry screens: five teachers, three classes of two divisions (A, B),
// three subjects, and helpers that write allotments, grouped rows and placed periods straight into the
// tables and read them back.

#include "combined/rules/CombinedGroups.h"
#include "support/RowText.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QStringList>

namespace combinedfixture {

enum { Anna = 1, Bala = 2, Chitra = 3, Devi = 4, Esha = 5 };
enum { Six = 1, Seven = 2, Eight = 3 };
enum { DivA = 1, DivB = 2 };
enum { Maths = 1, English = 2, Science = 3 };

inline void addSchool(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    const char* teachers[] = {"Anna", "Bala", "Chitra", "Devi", "Esha"};
    for (int i = 0; i < 5; ++i)
        t.addTeacher(i + 1, QLatin1String(teachers[i]), QString::fromLatin1(teachers[i]).left(3).toUpper(),
                     30);
    // Class order is not code order: Eight is listed last although it was made before Seven.
    t.addClass(Six, QStringLiteral("Six"), 2, 1);
    t.addClass(Eight, QStringLiteral("Eight"), 2, 3);
    t.addClass(Seven, QStringLiteral("Seven"), 2, 2);
    t.addSubject(Maths, QStringLiteral("Maths"), QStringLiteral("MAT"));
    t.addSubject(English, QStringLiteral("English"), QStringLiteral("ENG"));
    t.addSubject(Science, QStringLiteral("Science"), QStringLiteral("SCI"));
    tx.commit();
}

// A row as a combined entry leaves it: group numbers and system flags (null when not given).
inline void addGrouped(data::Database& db, int teacher, int c, int d, int s, int periods, int cp, int cc,
                       int ct, const QVariant& ccSystem = {}, const QVariant& ctSystem = {}) {
    testing::rows::insertGrouped(db, {teacher, c, d, s, periods}, cp, cc, ct, ccSystem, ctSystem);
}

// One placed period of the allotment, on day 1 in the given period.
inline void place(data::Database& db, int teacher, int c, int d, int s, int period = 1) {
    testing::rows::insertPlaced(db, c, d, 1, period, s, teacher);
}

inline int counter(data::Database& db, const QString& id) {
    return db.scalar(QStringLiteral("SELECT NextNo FROM ControlFileMaster WHERE ID=?"), {id}).toInt();
}

// The combined subject marks of the table as "teacher:class/division/subject=CPGroupNo CP", in a fixed order.
inline QStringList subjectMarks(data::Database& db) {
    return testing::rowsAs(
        db,
        QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, CPGroupNo, "
                       "COALESCE(CP, 'null') FROM WorkAllotmentEntry ORDER BY 1, 2, 3, 4"),
        QStringLiteral("%1:%2/%3/%4=%5 %6"));
}

// A second school, numbered, for the tests of the group rules and the main-group entry screens:
// teachers 1..4 ("Teacher 1", short "T1", ...), classes 1..3 ("Class 1", ..., listed in code order) with
// divisions A and B, subjects 1..4 ("Subject 1", short "S1", ...), and the allotments below.
namespace numbered {

inline const combined::Allotment A{1, 1, 1, 1};   // 5 periods: the main allotment of most groups
inline const combined::Allotment B{2, 2, 1, 1};   // 5 periods
inline const combined::Allotment C{3, 3, 1, 1};   // 5 periods
inline const combined::Allotment D{4, 1, 1, 2};   // 5 periods, same class-division as A
inline const combined::Allotment E{2, 1, 2, 1};   // 4 periods

inline void addSchool(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    for (int i = 1; i <= 4; ++i)
        t.addTeacher(i, QStringLiteral("Teacher %1").arg(i), QStringLiteral("T%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        t.addClass(i, QStringLiteral("Class %1").arg(i), 2, i);
    for (int i = 1; i <= 4; ++i)
        t.addSubject(i, QStringLiteral("Subject %1").arg(i), QStringLiteral("S%1").arg(i));
    for (const combined::Allotment& a : {A, B, C, D})
        t.addAllotment(a.teacher, a.classCode, a.division, a.subject, 5);
    t.addAllotment(E.teacher, E.classCode, E.division, E.subject, 4);
    tx.commit();
}

// One period of the allotment placed by hand.
inline void place(data::Database& db, const combined::Allotment& a, int day = 1, int period = 1) {
    testing::rows::insertPlaced(db, a.classCode, a.division, day, period, a.subject, a.teacher);
}

using combinedfixture::counter;

// Every allotment row and the three group counters, to prove that a refusal wrote nothing.
inline QString snapshot(data::Database& db) {
    QStringList out = testing::tableRows(db, QStringLiteral("WorkAllotmentEntry"));
    for (const char* id : {"CP", "CT", "CC"})
        out << QString::number(counter(db, QLatin1String(id)));
    return out.join(QLatin1Char('\n'));
}

}   // namespace numbered

}   // namespace combinedfixture
