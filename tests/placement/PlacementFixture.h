#pragma once
// A small school for manual placement: the school of the combined entry tests (five teachers, three
// classes of two divisions) in a week of five days of six periods (four on the last day), History as a
// fourth subject, and these allotments:
//   - a combined subject group of three (Maths, 4 a week): Anna in Six/A, Bala in Seven/A, Chitra in
//     Eight/A;
//   - a chain of all three kinds (Science, 3 a week): Devi in Six/B and Esha in Seven/B share combined
//     subject group 2; Esha's row also heads combined teacher group 1 (the pair Anna-History in Seven/B)
//     and combined class group 1 (Esha-Science in Eight/B);
//   - rows of no group: Devi English in Six/A (2), Bala English in Eight/A (5), Chitra History in Six/A (1),
//     Chitra English in Seven/B (2) and in Seven/A (2).
// Day codes 1..5 are Monday..Friday; Friday is the short day.

#include "combined/CombinedFixture.h"
#include "data/Database.h"
#include "support/RowText.h"
#include "support/TestDatabase.h"

#include <QStringList>

namespace placementfixture {

// The codes of the combined entry tests' school, as plain numbers for the tests' data tables.
inline constexpr int Anna = 1, Bala = 2, Chitra = 3, Devi = 4, Esha = 5;
inline constexpr int Six = 1, Seven = 2, Eight = 3;
inline constexpr int A = 1, B = 2;
inline constexpr int Maths = 1, English = 2, Science = 3, History = 4;
inline constexpr int Monday = 1, Tuesday = 2, Friday = 5;

inline void addSchool(testing::TestDatabase& t) {
    data::Transaction tx(t.db());
    t.setSchool(5, 6, 4);
    combinedfixture::addSchool(t);
    t.addSubject(History, QStringLiteral("History"), QStringLiteral("HIS"));
    data::Database& db = t.db();
    using combinedfixture::addGrouped;
    addGrouped(db, Anna, Six, A, Maths, 4, 1, 0, 0);
    addGrouped(db, Bala, Seven, A, Maths, 4, 1, 0, 0);
    addGrouped(db, Chitra, Eight, A, Maths, 4, 1, 0, 0);
    addGrouped(db, Devi, Six, B, Science, 3, 2, 0, 0);
    addGrouped(db, Esha, Seven, B, Science, 3, 2, 1, 1);
    addGrouped(db, Anna, Seven, B, History, 3, 0, 0, 1, QStringLiteral(""), QStringLiteral("Y"));
    addGrouped(db, Esha, Eight, B, Science, 3, 0, 1, 0, QStringLiteral("Y"), QStringLiteral(""));
    t.addAllotment(Devi, Six, A, English, 2);
    t.addAllotment(Bala, Eight, A, English, 5);
    t.addAllotment(Chitra, Six, A, History, 1);
    t.addAllotment(Chitra, Seven, B, English, 2);
    t.addAllotment(Chitra, Seven, A, English, 2);
    tx.commit();
}

// A placed period as a generation phase or another workstation writes it.
inline void place(data::Database& db, int teacher, int c, int d, int s, int day, int period,
                  const QString& marker = QStringLiteral("1")) {
    testing::rows::insertPlaced(db, c, d, day, period, s, teacher, marker);
}

// Every placed period as "teacher:class/division/subject@day.period marker CC CT", in a fixed order.
inline QStringList placed(data::Database& db) {
    return testing::rowsAs(
        db,
        QStringLiteral(
            "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, DayCode, PeriodCode, "
            "rtrim(' ' || COALESCE(Manual, '') || ' ' || COALESCE(CC, '') || ' ' || COALESCE(CT, '')) "
            "FROM VaviDizer ORDER BY 1, 2, 3, 4, 5, 6"),
        QStringLiteral("%1:%2/%3/%4@%5.%6%7"));
}

}   // namespace placementfixture
