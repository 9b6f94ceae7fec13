#pragma once
// A small school for the combined entry screens: five teachers, three classes of two divisions (A, B),
// three subjects, and helpers that write allotments, grouped rows and placed periods straight into the
// tables and read them back.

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

}   // namespace combinedfixture
