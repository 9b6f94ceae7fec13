#pragma once
// A school for the substitution tests: five days from Monday (day codes 1..5) of eight periods, six on
// Friday, four in the morning; placed periods and substitute rows written straight into their tables.
//
// Teachers: 1 "Asha" (absent in most cases), 2 "Bina", 3 "Chandra", 4 "Deepa", 5 "Esha", 6 "Farid" (no
// allotment), 7 "Gita", 8 "Hema" (no allotment). Classes 1 "X" (A, B), 2 "IX" (A). Subjects 1 MAT,
// 2 ENG, 3 SCI. On Wednesday 17/Jan/2024 (day 3):
//   Asha    X-A MAT in P2, P3, P5, P7 (P7 in IX-A)
//   Bina    P1, P4                       -> free 6
//   Chandra P3, P4, P6, P8 (X-B)         -> free 4; covers Hema's P5 and P7
//   Deepa   every period but P2          -> free 1; covers Hema's P2
//   Esha    P1 on a combined class row, P8 -> free 7; absent herself for the first half
//   Gita    eight lessons, none in P2    -> free 0
//   Hema    P2, P5, P7; absent all day, covered by Deepa (P2) and Chandra (P5, P7)
// Allotments: X-A: Asha MAT, Bina ENG, Chandra SCI, Gita ENG; IX-A: Deepa MAT; X-B: Esha ENG.

#include "support/SchoolBuilder.h"
#include "support/TestDatabase.h"
#include "views/ViewFixture.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "shell/rules/WeekGrid.h"
#include "shell/screens/modVaviDizer.h"

#include <QDate>

namespace substfixture {

enum Teacher { Asha = 1, Bina, Chandra, Deepa, Esha, Farid, Gita, Hema };

inline const QDate kMonday(2024, 1, 15);
inline const QDate kWednesday(2024, 1, 17);
inline const QDate kFriday(2024, 1, 19);
inline const QDate kSaturday(2024, 1, 20);
constexpr int kWednesdayCode = 3;

using viewfixture::place;

// One substitute row, as the allotment writes it.
inline void cover(data::Database& db, const QDate& date, int absent, int dayCode, int leaveCode, int period,
                  int classCode, int division, int subject, int substitute, const QString& scope = "S") {
    const int code = db.scalar("SELECT coalesce(max(SACode), 0) + 1 FROM SubstituteAllotment").toInt();
    db.execute("INSERT INTO SubstituteAllotment VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {code, data::storedDate(date), absent, dayCode, leaveCode, period, classCode, division,
                subject, scope, substitute});
}

constexpr int kMorning = 4;
inline shell::Week week(int firstDayCode = 1) { return {5, 8, 6, firstDayCode, {}, kMorning}; }

inline void buildSchool(testing::TestDatabase& t) {
    data::Database& db = t.db();
    data::Transaction tx(db);
    testing::SchoolBuilder(db).week(5, 8, 6, kMorning).build();
    using namespace testing::rows;
    insertSubject(db, 1, "Mathematics", "MAT");
    insertSubject(db, 2, "English", "ENG");
    insertSubject(db, 3, "Science", "SCI");
    const char* names[] = {"Asha", "Bina", "Chandra", "Deepa", "Esha", "Farid", "Gita", "Hema"};
    for (int i = 0; i < 8; ++i)
        insertTeacher(db, i + 1, names[i], QString(names[i]).left(3).toUpper(), 30);
    insertClass(db, 1, "X", 2, 2);
    insertClass(db, 2, "IX", 1, 1);
    for (const testing::AllotmentRow& a : std::vector<testing::AllotmentRow>{{Asha, 1, 1, 1, 6},
                                                                             {Bina, 1, 1, 2, 6},
                                                                             {Chandra, 1, 1, 3, 6},
                                                                             {Gita, 1, 1, 2, 2},
                                                                             {Deepa, 2, 1, 1, 6},
                                                                             {Esha, 1, 2, 2, 6}})
        insertAllotment(db, a);
    const int d = kWednesdayCode;
    for (int p : {2, 3, 5})
        place(db, 1, 1, d, p, 1, Asha);
    place(db, 2, 1, d, 7, 1, Asha);
    for (int p : {1, 4})
        place(db, 1, 1, d, p, 2, Bina);
    for (int p : {3, 4, 6, 8})
        place(db, 1, 2, d, p, 3, Chandra);
    for (int p : {1, 3, 4, 5, 6, 7, 8})
        place(db, 2, 1, d, p, 1, Deepa);
    db.execute("INSERT INTO VaviDizer VALUES (1, 2, ?, 1, 2, ?, '1', '', 'CC', '')", {d, int(Esha)});
    place(db, 1, 2, d, 8, 2, Esha);
    for (int p : {1, 3, 4, 5, 6, 7, 8})
        place(db, 1, 2, d, p, 2, Gita);
    place(db, 2, 1, d, 1, 2, Gita);   // two classes at once in P1: eight lessons, still none in P2
    for (int p : {2, 5, 7})
        place(db, 1, 2, d, p, 3, Hema);
    cover(db, kWednesday, Hema, d, 0, 5, 1, 2, 3, Chandra);
    cover(db, kWednesday, Hema, d, 0, 7, 1, 2, 3, Chandra);
    cover(db, kWednesday, Hema, d, 0, 2, 1, 2, 3, Deepa);
    cover(db, kWednesday, Esha, d, 1, 1, 1, 2, 2, Farid, "A");
    tx.commit();
}

// The school with the shared state loaded as after a login, for the tests that drive screens.
inline void buildSchoolForScreens(testing::TestDatabase& t) {
    buildSchool(t);
    modVaviDizer::LoadSchoolTimings();
}

}   // namespace substfixture
