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
    std::stable_sort(rows.begin(), rows.end(), before);
    return rows;
}

}   // namespace

WorkList readAllotmentRows(data::Database& db) {
    WorkList list;
    int serial = 0;
    for (const combined::GroupRow& g : combined::allGroupRows(db)) {
        WorkRow w;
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
    data::Transaction tx(db);
    // Between two runs the table mostly holds this very list but for a few pending counts: then only
    // those are written, instead of every row twice.
    std::vector<std::pair<qint64, int>> changed;   // rowid, new P2Insert
    bool same = true;
    size_t i = 0;
    {
        data::Statement stored(db,
                               QStringLiteral("SELECT rowid, GroupNo, ClassCode, DivisionCode, TeacherCode, "
                                              "SubjectCode, PeriodCode, P1Insert, P2Insert, P1Status, "
                                              "P2Status, CCSystem, CTSystem, Inserted FROM AutoGenPhase2 "
                                              "ORDER BY rowid"));
        while (same && stored.next()) {
            if (i == list.size()) {
                same = false;
                break;
            }
            const WorkRow& w = list[i++];
            const auto number = [&stored](int k) {
                return stored.columnIsNull(k) ? -1 : int(stored.columnInt(k));
            };
            const auto textIs = [&stored](int k, const QString& text) {
                if (stored.columnIsNull(k))
                    return false;
                const QByteArrayView bytes = stored.columnBytes(k);
                return text.isEmpty() ? bytes.isEmpty() : QString::fromUtf8(bytes) == text;
            };
            same = number(1) == w.groupNo && number(2) == w.classCode && number(3) == w.divisionCode &&
                   number(4) == w.teacherCode && number(5) == w.subjectCode && number(6) == w.periodCode &&
                   number(7) == w.p1Insert && !stored.columnIsNull(8) && number(9) == 0 && number(10) == 0 &&
                   textIs(11, w.ccSystem) && textIs(12, w.ctSystem) && textIs(13, QString());
            if (same && number(8) != w.p2Insert)
                changed.emplace_back(stored.columnInt(0), w.p2Insert);
        }
    }
    if (!same || i != list.size()) {
        saveWorkList(db, list, WorkListTable::PhaseTwo);
    } else {
        data::Statement update(db, QStringLiteral("UPDATE AutoGenPhase2 SET P2Insert = ? WHERE rowid = ?"));
        for (const auto& [rowid, pending] : changed) {
            update.reset();
            update.bindAll({pending, rowid});
            while (update.next()) {
            }
        }
    }
    tx.commit();
}

WorkList rebuildAutoGenPhase2(data::Database& db) {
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
            return std::tuple(-a.p2Insert, a.classCode, a.divisionCode) <
                   std::tuple(-b.p2Insert, b.classCode, b.divisionCode);
        });
}

}   // namespace generation
