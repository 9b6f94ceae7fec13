#pragma once
// Checks a time table (the VaviDizer rows) after a generation run with queries of its own, knowing
// nothing of how the engine decides, so that a test trusts the result and not the engine's bookkeeping:
//
//     testing::TimeTableChecker checker(db);
//     checker.snapshot();                       // before the run
//     generation::runPhaseOne(db, nullptr);
//     QCOMPARE(checker.problems(), QStringList());
//
// It finds:
//   - a class-division or a teacher with two periods in one day and period, unless both rows belong to
//     one combined group (the allotment rows tied through CPGroupNo, CCGroupNo or CTGroupNo, each number
//     within its own column, followed link by link), are different allotments of it, and one of them
//     does not count in that class-division's or teacher's load (a combined teacher's or combined
//     class's system row);
//   - a combined group whose allotments do not all stand in the same days and periods (every kind of
//     group, its system rows too): each slot where one of them has a period and another has none;
//   - a period outside the school's week: a day code that is no working day, a period below 1 or above
//     the periods of its day (the short last day counted);
//   - an allotment with more placed periods than its NoOfSectionPeriods, and placed periods of no
//     allotment at all;
//   - a period the first phase's settings keep free ("No" in the teacher's or the subject's column of
//     that period, AGP1TeacherDetails / AGP1SubjectDetails), among the rows placed since the snapshot
//     (every row when none was taken) other than the second phase's (Manual "2"), which the settings do
//     not bind: periods placed by hand before a run are not bound by them either;
//   - a row phase I placed (Manual "1", since the snapshot) against the rules its placements keep, judged
//     against the rows that stood before it: the teacher's free-period type (FreePeriodDetails), the
//     per-day rule of a subject's periods with one teacher in one class-division, and, with the option
//     "YES", the class teachers' uniform periods given on every working day where nothing stood in their
//     way (placementRules says more, and why phase II's rows are not judged so);
//   - a row present at the snapshot that is gone or changed (rows are compared by their ten values; a
//     row deleted and written again the same does not count).
// Each problem is one readable line; codes are the database's. Each kind of problem is found in one
// pass over the rows (or one query), so the checker's time grows with the rows, not their square.

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace testing {

class TimeTableChecker {
public:
    explicit TimeTableChecker(data::Database& db) : m_db(db) {}

    // Remembers every placed period as it stands now.
    void snapshot();
    bool hasSnapshot() const { return m_hasSnapshot; }

    // Every problem found, in the order of the list above; empty for a sound time table.
    QStringList problems();

    // One VaviDizer row: its rowid and its ten values as text ("" for Null), in column order.
    struct PlacedRow {
        qint64 rowid = 0;
        QStringList values;
    };

    // The school's week as the set-up stores it.
    struct SchoolWeek {
        QList<int> dayCodes;   // the working days in week order
        int perDay = 0;
        int onLastDay = 0;
        int morning = 0;   // the morning's last period
        int first = 1;
        int length(int day) const;   // the periods of the working day
    };

private:
    struct Allotments;
    QStringList clashes(const std::vector<PlacedRow>& now, const Allotments& allotments, bool classDivision);
    QStringList splitGroups(const std::vector<PlacedRow>& now, const Allotments& allotments);
    QStringList outsideTheWeek();
    QStringList overAllotted(const std::vector<PlacedRow>& now, const Allotments& allotments);
    QStringList keptFree(const std::vector<PlacedRow>& now);
    QStringList placementRules(const std::vector<PlacedRow>& now, const Allotments& allotments);
    SchoolWeek schoolWeek();
    QStringList changedSinceSnapshot(const std::vector<PlacedRow>& now);
    // The rowids of the rows not found among the snapshot's (every row without a snapshot).
    QList<qint64> placedSinceSnapshot(const std::vector<PlacedRow>& now) const;
    std::vector<PlacedRow> placedRows();

    data::Database& m_db;
    bool m_hasSnapshot = false;
    std::vector<PlacedRow> m_before;
};

}   // namespace testing
