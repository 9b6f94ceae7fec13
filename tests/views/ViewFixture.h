#pragma once
// A small school for the time-table tests: five days of four periods (the last day three), two classes
// ("X" with divisions A and B, "VIII" with A), four teachers and four subjects, and placed periods
// written straight into VaviDizer.

#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"

#include "data/Database.h"

namespace viewfixture {

// One placed period, as the placement screens and the generation write it.
inline void place(data::Database& db, int classCode, int division, int dayCode, int period, int subject,
                  int teacher, const QString& ct = QString()) {
    testing::rows::insertPlaced(db, classCode, division, dayCode, period, subject, teacher,
                                QStringLiteral("M"), QStringLiteral(""), ct.isNull() ? QVariant() : ct);
}

// A placed period whose subject has no master row (a file written before its references were checked).
inline void placeWithoutSubject(data::Database& db, int classCode, int division, int dayCode, int period,
                                int teacher) {
    db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    place(db, classCode, division, dayCode, period, 99, teacher);
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
}

// Subjects 1 "MAT", 2 "EN", 3 "M", 4 "05"; teachers 1 "Asha Rao" (ABC, seniority 4), 2 "bina Das" (AB, 3),
// 3 "Chandra" (C, 2), 4 "Deepa" (DEF, 1); classes 1 "X" (A, B) and 2 "VIII" (division "ABC").
inline void buildSchool(testing::TestDatabase& t, int days = 5, int periods = 4, int lastDay = 3) {
    data::Database& db = t.db();
    data::Transaction tx(db);
    testing::SchoolBuilder(db).week(days, periods, lastDay).build();
    using namespace testing::rows;
    insertSubject(db, 1, "Mathematics", "MAT");
    insertSubject(db, 2, "English", "EN");
    insertSubject(db, 3, "Music", "M");
    insertSubject(db, 4, "Zero Five", "05");
    insertTeacher(db, 1, "Asha Rao", "ABC", 30);
    insertTeacher(db, 2, "bina Das", "AB", 30);
    insertTeacher(db, 3, "Chandra", "C", 30);
    insertTeacher(db, 4, "Deepa", "DEF", 30);
    db.execute("UPDATE TeacherMaster SET SeniorityNo = 5 - TeacherCode WHERE TeacherCode > 0");
    insertClass(db, 1, "X", 2, 2);
    insertClass(db, 2, "VIII", 1, 1);
    db.execute("UPDATE ClassDivisionDetails SET DivisionName = 'ABC' WHERE ClassCode = 2");
    tx.commit();
}

}   // namespace viewfixture
