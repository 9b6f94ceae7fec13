#pragma once
// What the second phase places into one slot at a time. An allotment row stands on its own; a row of a
// combined group (the rows tied by shared group numbers of any kind, link by link:
// combined::combinedGroups) brings its whole group, one period of every allotment of it in the same
// day and period. A group is placed only whole, so never more often than the allotment of it that
// lacks the fewest periods still lacks; what it cannot place whole stays pending for all of them.

#include "combined/rules/CombinedGroups.h"
#include "generation/rules/SlotPlacer.h"
#include "generation/rules/WorkList.h"

#include <QHash>
#include <vector>

namespace data {
class Database;
}

namespace generation {

// What a work-list row carries into the time table.
Member memberOf(const WorkRow& row);

struct PhaseTwoEntry {
    Members members;   // one per allotment: the row's own, or each of its group's in table order
    int periods = 0;   // the row's pending periods, or the fewest pending among the group's rows
    bool combined() const { return members.size() > 1; }
};

// The allotment rows of the second phase's work list (readAllotmentRows: table order, GroupNo the serial
// number from 1) with the combined groups among them.
class PhaseTwoAllotments {
public:
    explicit PhaseTwoAllotments(data::Database& db);
    explicit PhaseTwoAllotments(const std::vector<combined::GroupRow>& rows);

    const WorkList& rows() const { return m_rows; }

    // The rows of one class-division, in table order.
    WorkList rowsOf(int classCode, int divisionCode) const;

    // What to place for `taken`, rows of a list worked out from rows() in the order they are to be placed:
    // each on its own, or its group once, where the group's first row in `taken` comes. A group's
    // periods are the fewest that any of its rows lacks in the week as it stands.
    std::vector<PhaseTwoEntry> entries(const std::vector<WorkRow>& taken, const WeekModel& week) const;

    // The other allotments of the combined group of the allotment a placed period is of; none outside a
    // group.
    Members partnersOf(const PlacedRow& row) const;

private:
    struct Codes {
        int teacher, classCode, division, subject;
        bool operator==(const Codes& o) const = default;
    };
    friend size_t qHash(const Codes& k, size_t seed) {
        return qHashMulti(seed, k.teacher, k.classCode, k.division, k.subject);
    }
    // The allotments of row i's group, one row each (the first row naming it); empty for a row that
    // stands alone.
    const std::vector<int>& groupOf(int i) const;

    WorkList m_rows;
    std::vector<int> m_groupOf;                   // by row: its group, or -1 for a row on its own
    std::vector<std::vector<int>> m_allotments;   // by group: the first row of each allotment of it
    std::vector<std::vector<int>> m_groupRows;    // by group: all its rows
    QHash<Codes, int> m_first;                    // the first row naming an allotment
    QHash<QPair<int, int>, std::vector<int>> m_rowsOfClassDivision;
};

}   // namespace generation
