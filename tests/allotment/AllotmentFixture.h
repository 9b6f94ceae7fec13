#pragma once
// A small school for the work allotment tests: three teachers, two classes of two divisions, three
// subjects, and helpers that write grouped rows, class-teacher entries and placed periods straight into
// the tables.

#include "allotment/rules/WorkAllotmentStatus.h"
#include "support/RowText.h"
#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include <QStringList>

namespace allotmentfixture {

enum { Anna = 1, Bala = 2, Chitra = 3 };
enum { ClassI = 1, ClassII = 2 };
enum { Maths = 1, English = 2, Science = 3 };

inline void addSchool(testing::TestDatabase& t) {
    t.addTeacher(Anna, QStringLiteral("Anna"), QStringLiteral("ANN"), 30);
    t.addTeacher(Bala, QStringLiteral("Bala"), QStringLiteral("BAL"), 20);
    t.addTeacher(Chitra, QStringLiteral("Chitra"), QStringLiteral("CHI"), 12);
    t.addClass(ClassI, QStringLiteral("I"), 2);
    t.addClass(ClassII, QStringLiteral("II"), 2);
    t.addSubject(Maths, QStringLiteral("Maths"), QStringLiteral("MAT"));
    t.addSubject(English, QStringLiteral("English"), QStringLiteral("ENG"));
    t.addSubject(Science, QStringLiteral("Science"), QStringLiteral("SCI"));
}

// A row as a combined entry leaves it: group numbers and system flags (null when not given).
inline void addGrouped(data::Database& db, int teacher, int c, int d, int s, int periods, int cp, int cc,
                       int ct, const QVariant& ccSystem = {}, const QVariant& ctSystem = {}) {
    testing::rows::insertGrouped(db, {teacher, c, d, s, periods}, cp, cc, ct, ccSystem, ctSystem);
}

inline void setClassTeacher(data::Database& db, int teacher, int c, int d, int s) {
    db.execute(QStringLiteral("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = ?, SubjectCode = ? "
                              "WHERE TeacherCode = ?"),
               {c, d, s, teacher});
}

// `count` placed periods of the allotment, on day 1 from period 1 on.
inline void place(data::Database& db, int teacher, int c, int d, int s, int count) {
    for (int p = 1; p <= count; ++p)
        testing::rows::insertPlaced(db, c, d, 1, p, s, teacher);
}

// The whole table as "teacher:class/division/subject=periods [groups] flags", in a fixed order.
inline QStringList allotmentTable(data::Database& db) {
    return testing::rowsAs(
        db,
        QStringLiteral(
            "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, IFNULL(NoOfSectionPeriods, 0), "
            "CPGroupNo, CCGroupNo, CTGroupNo, COALESCE(CCSystem, 'null'), COALESCE(CTSystem, 'null') "
            "FROM WorkAllotmentEntry ORDER BY 1, 2, 3, 4, 5, 6, 7, 8"),
        QStringLiteral("%1:%2/%3/%4=%5 [%6,%7,%8] %9,%10"));
}

// A grid line with names made from the codes (0 = an empty cell).
inline allotment::AllotmentLine line(int c, int d, int s, int periods, const QString& ccSystem = {}) {
    allotment::AllotmentLine l;
    l.codes = {c, d, s};
    l.className = c ? QStringLiteral("C%1").arg(c) : QString();
    l.divisionName = d ? QStringLiteral("D%1").arg(d) : QString();
    l.subjectName = s ? QStringLiteral("S%1").arg(s) : QString();
    l.periods = periods;
    l.ccSystem = ccSystem;
    return l;
}

}   // namespace allotmentfixture
