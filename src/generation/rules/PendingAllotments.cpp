/*
 * Builds the second phase's pending list from the combined allotment groups and the placed
 * periods, saves it to AutoGenPhase2, and orders its pending rows for placement. Placed periods
 * are counted per class, division, teacher and subject, either from a WeekModel in memory or by
 * one pass over VaviDizer. Each count is then subtracted from every row with those codes. The
 * ordering functions share one helper that keeps rows with P2Insert above 0 and stable-sorts them,
 * so rows with equal keys stay in list order.
 */
#include "generation/rules/PendingAllotments.h"

#include "combined/rules/CombinedGroups.h"
#include "data/Database.h"
#include "generation/rules/WeekModel.h"

#include <QHash>
#include <algorithm>
#include <tuple>

namespace generation {

namespace {

const QString kYes = QStringLiteral("Y");

// Key for the placed-period counts. The qHash overload beside it lets QHash find a hash for this
// key by argument-dependent lookup.
struct CodesHash {
    int classCode, divisionCode, teacherCode, subjectCode;
    bool operator==(const CodesHash& o) const = default;
};
size_t qHash(const CodesHash& k, size_t seed) {
    return qHashMulti(seed, k.classCode, k.divisionCode, k.teacherCode, k.subjectCode);
}

template <typename Pass, typename Before>
std::vector<WorkRow> pick(const WorkList& list, Pass pass, Before before) {
    std::vector<WorkRow> rows;
    for (const WorkRow& w : list)
        if (w.p2Insert > 0 && pass(w))
            rows.push_back(w);
    // stable_sort keeps list order among rows whose keys tie; the "then in list order" rule
    // depends on this.
    std::stable_sort(rows.begin(), rows.end(), before);
    return rows;
}

}   // namespace

WorkList readAllotmentRows(data::Database& db) { return allotmentRowsOf(combined::allGroupRows(db)); }

WorkList allotmentRowsOf(const std::vector<combined::GroupRow>& rows) {
    WorkList list;
    list.reserve(rows.size());
    int serial = 0;
    for (const combined::GroupRow& g : rows) {
        WorkRow w;
        // GroupNo is a 1-based serial over the group rows, so the first allotment row gets 1.
        w.groupNo = ++serial;
        w.classCode = g.codes.classCode;
        w.divisionCode = g.codes.division;
        w.teacherCode = g.codes.teacher;
        w.subjectCode = g.codes.subject;
        w.p2Insert = g.periods;
        w.ccSystem = g.ccSystem ? kYes : QString();
        w.ctSystem = g.ctSystem ? kYes : QString();
        list.push_back(w);
    }
    return list;
}

WorkList pendingAllotments(const WorkList& allotments, const WeekModel& week) {
    WorkList list = allotments;
    // Every row with the same four codes loses the same placed count, so two rows sharing codes
    // each drop by all the periods placed for both.
    for (WorkRow& w : list)
        w.p2Insert -= week.placedOf(w.classCode, w.divisionCode, w.teacherCode, w.subjectCode);
    return list;
}

WorkList loadPendingAllotments(data::Database& db) {
    WorkList list = readAllotmentRows(db);
    // Counted here rather than by GROUP BY, which sorts the whole table on every call.
    QHash<CodesHash, int> placed;
    data::Statement rows(
        db, QStringLiteral("SELECT ClassCode, DivisionCode, TeacherCode, SubjectCode FROM VaviDizer"));
    while (rows.next())
        ++placed[{int(rows.columnInt(0)), int(rows.columnInt(1)), int(rows.columnInt(2)),
                  int(rows.columnInt(3))}];
    for (WorkRow& w : list)
        w.p2Insert -= placed.value({w.classCode, w.divisionCode, w.teacherCode, w.subjectCode});
    return list;
}

void saveAutoGenPhase2(data::Database& db, const WorkList& list) {
    saveWorkList(db, list, WorkListTable::PhaseTwo);
}

WorkList rebuildAutoGenPhase2(data::Database& db) {
    // The count and the save share one transaction, so the saved AutoGenPhase2 matches the
    // VaviDizer rows that were counted.
    data::Transaction tx(db);
    const WorkList list = loadPendingAllotments(db);
    saveAutoGenPhase2(db, list);
    tx.commit();
    return list;
}

std::vector<WorkRow> rowsToPlace(const WorkList& list) {
    return pick(
        list, [](const WorkRow&) { return true; },
        [](const WorkRow& a, const WorkRow& b) {
            // Negating P2Insert sorts it descending within each class and division: rows with 5, 2
            // and 4 pending come out 5, 4, 2.
            return std::tuple(a.classCode, a.divisionCode, -a.p2Insert) <
                   std::tuple(b.classCode, b.divisionCode, -b.p2Insert);
        });
}

std::vector<WorkRow> rowsToPlace(const WorkList& list, int classCode, int divisionCode) {
    return pick(
        list, [=](const WorkRow& w) { return w.classCode == classCode && w.divisionCode == divisionCode; },
        [](const WorkRow& a, const WorkRow& b) { return a.p2Insert > b.p2Insert; });
}

std::vector<WorkRow> rowsToFill(const WorkList& list) {
    return pick(
        list, [](const WorkRow&) { return true; },
        [](const WorkRow& a, const WorkRow& b) {
            // Pending count leads here, so a row with 6 pending in class 9 comes before a row with
            // 3 pending in class 1.
            return std::tuple(-a.p2Insert, a.classCode, a.divisionCode) <
                   std::tuple(-b.p2Insert, b.classCode, b.divisionCode);
        });
}

}   // namespace generation
