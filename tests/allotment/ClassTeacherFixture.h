#pragma once
// The school of the class-teacher tests: five days of eight periods (P1..P8, then P10 added); classes
// "Ten" (code 1, divisions A and B) and "Nine" (code 2, one division, listed first); subjects Maths,
// English, Art; teachers Zed, Amy, Bob, Cal. Zed teaches Ten A Maths and English, Amy Ten A English and
// Nine A Maths; Bob teaches Ten A Art only through rows of combined entries.

#include "data/Database.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QVariant>

namespace classteacherfixture {

enum { Zed = 1, Amy = 2, Bob = 3, Cal = 4 };
enum { Ten = 1, Nine = 2 };
enum { Maths = 1, English = 2, Art = 3 };

// ClassCode:DivisionCode:SubjectCode:PeriodCode of a teacher's row.
inline QString columnsOf(data::Database& db, int teacher) {
    const data::Row r =
        db.select("SELECT ClassCode, DivisionCode, SubjectCode, PeriodCode FROM TeacherMaster "
                  "WHERE TeacherCode=?",
                  {teacher})
            .front();
    return QStringLiteral("%1:%2:%3:%4").arg(r.toInt(0)).arg(r.toInt(1)).arg(r.toInt(2)).arg(r.toInt(3));
}

inline void addCombinedRow(data::Database& db, int teacher, int cls, int div, int subject, const QVariant& cc,
                           const QVariant& ct) {
    db.execute("INSERT INTO WorkAllotmentEntry (TeacherCode, ClassCode, DivisionCode, SubjectCode, "
               "NoOfSectionPeriods, CCSystem, CTSystem) VALUES (?, ?, ?, ?, 2, ?, ?)",
               {teacher, cls, div, subject, cc, ct});
}

inline void addSchool(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    t.setSchool(5, 8, 8);
    t.db().execute("INSERT INTO PeriodDuration (PeriodCode, PeriodName, Minutes) VALUES (10, 'P10', 40)");
    t.addClass(Ten, "Ten", 2, 2);
    t.addClass(Nine, "Nine", 1, 1);
    t.addSubject(Maths, "Maths", "M");
    t.addSubject(English, "English", "E");
    t.addSubject(Art, "Art", "A");
    t.addTeacher(Zed, "Zed", "Z");
    t.addTeacher(Amy, "Amy", "Am");
    t.addTeacher(Bob, "Bob", "B");
    t.addTeacher(Cal, "Cal", "C");
    t.addAllotment(Zed, Ten, 1, Maths, 6);
    t.addAllotment(Zed, Ten, 1, English, 4);   // Zed teaches Ten A two subjects
    t.addAllotment(Amy, Ten, 1, English, 5);
    t.addAllotment(Amy, Nine, 1, Maths, 5);
    addCombinedRow(t.db(), Bob, Ten, 1, Art, "Y", "");   // Bob only through combined rows
    addCombinedRow(t.db(), Bob, Ten, 1, Art, "", "Y");
    tx.commit();
}

}   // namespace classteacherfixture
