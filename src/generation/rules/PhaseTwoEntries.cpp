/*
 * Builds the second phase's allotment rows from the combined-group rows and marks the combined
 * groups among them. Only groups spanning two or more distinct allotments are kept. entries() and
 * partnersOf() both read m_groupOf and m_allotments, so a row outside a kept group yields a
 * single-member entry and no partners.
 */
#include "generation/rules/PhaseTwoEntries.h"

#include "generation/rules/PendingAllotments.h"

#include <algorithm>
#include <climits>

namespace generation {

Member memberOf(const WorkRow& w) {
    return {w.classCode, w.divisionCode, w.teacherCode, w.subjectCode, w.ccSystem, w.ctSystem};
}

PhaseTwoAllotments::PhaseTwoAllotments(data::Database& db) : PhaseTwoAllotments(combined::allGroupRows(db)) {}

PhaseTwoAllotments::PhaseTwoAllotments(const std::vector<combined::GroupRow>& rows)
    : m_rows(allotmentRowsOf(rows)), m_groupOf(rows.size(), -1) {
    // Walks backwards because insert replaces an existing key, so m_first ends up holding the
    // lowest index, the first row naming each allotment.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        const WorkRow& w = m_rows[size_t(i)];
        m_first.insert({w.teacherCode, w.classCode, w.divisionCode, w.subjectCode}, i);
    }
    for (int i = 0; i < int(m_rows.size()); ++i)
        m_rowsOfClassDivision[{m_rows[size_t(i)].classCode, m_rows[size_t(i)].divisionCode}].push_back(i);
    // Rows that repeat one allotment are one member of their group; a group of one allotment is no
    // combined group at all, and each of its rows is placed on its own as ever.
    const combined::Groups groups = combined::combinedGroups(rows);
    for (const std::vector<int>& members : groups.members) {
        std::vector<int> allotments;
        for (int i : members) {
            const WorkRow& w = m_rows[size_t(i)];
            // Only the first row of an allotment counts, so two rows repeating one allotment add
            // one member, not two.
            if (m_first.value({w.teacherCode, w.classCode, w.divisionCode, w.subjectCode}) == i)
                allotments.push_back(i);
        }
        // Rows of such a group keep -1 in m_groupOf and are placed one by one.
        if (allotments.size() < 2)
            continue;
        for (int i : members)
            m_groupOf[size_t(i)] = int(m_allotments.size());
        m_allotments.push_back(std::move(allotments));
        m_groupRows.push_back(members);
    }
}

const std::vector<int>& PhaseTwoAllotments::groupOf(int i) const {
    // Static so the returned reference stays valid; this also answers the -1 of a failed lookup in
    // partnersOf.
    static const std::vector<int> none;
    if (i < 0 || size_t(i) >= m_groupOf.size() || m_groupOf[size_t(i)] < 0)
        return none;
    return m_allotments[size_t(m_groupOf[size_t(i)])];
}

WorkList PhaseTwoAllotments::rowsOf(int classCode, int divisionCode) const {
    WorkList rows;
    const auto it = m_rowsOfClassDivision.constFind({classCode, divisionCode});
    if (it != m_rowsOfClassDivision.cend())
        for (int i : *it)
            rows.push_back(m_rows[size_t(i)]);
    return rows;
}

std::vector<PhaseTwoEntry> PhaseTwoAllotments::entries(const std::vector<WorkRow>& taken,
                                                       const WeekModel& week) const {
    std::vector<PhaseTwoEntry> entries;
    std::vector<bool> groupDone(m_allotments.size());
    for (const WorkRow& w : taken) {
        // The list's GroupNo is the row's serial number in the allotment.
        const int i = w.groupNo - 1;
        // A GroupNo outside the table, such as 0, leaves the row on its own.
        const int group = i >= 0 && size_t(i) < m_groupOf.size() ? m_groupOf[size_t(i)] : -1;
        if (group < 0) {
            entries.push_back({{memberOf(w)}, w.p2Insert});
            continue;
        }
        // Only the group's first row in taken emits an entry, so the group is placed once.
        if (groupDone[size_t(group)])
            continue;
        groupDone[size_t(group)] = true;
        PhaseTwoEntry entry;
        entry.periods = INT_MAX;
        for (int r : m_groupRows[size_t(group)]) {
            const WorkRow& g = m_rows[size_t(r)];
            // For example, rows needing 5 with 2 placed and 4 with 0 placed give min(3, 4) = 3.
            entry.periods = std::min(entry.periods, g.p2Insert - week.placedOf(g.classCode, g.divisionCode,
                                                                               g.teacherCode, g.subjectCode));
        }
        for (int a : m_allotments[size_t(group)])
            entry.members.push_back(memberOf(m_rows[size_t(a)]));
        entries.push_back(std::move(entry));
    }
    return entries;
}

Members PhaseTwoAllotments::partnersOf(const PlacedRow& row) const {
    Members partners;
    // -1 when the row names no allotment; the row itself is left out of its partners.
    const int i = m_first.value({row.teacherCode, row.classCode, row.divisionCode, row.subjectCode}, -1);
    for (int a : groupOf(i))
        if (a != i)
            partners.push_back(memberOf(m_rows[size_t(a)]));
    return partners;
}

}   // namespace generation
