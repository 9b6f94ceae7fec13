// Builds the work list of the first phase and checks the class teachers' uniform periods.
//
// Both read each table once into memory (the benchmark builds the list twice per run on schools of
// sixty class-divisions): the allotments with their combined groups, the placed periods as counts, the
// class-wise working days and the saved settings. The combined groups are combined::combinedGroups of
// the whole table, worked out for every row at once instead of one group at a time.

#include "generation/rules/WorkList.h"

#include "combined/rules/CombinedGroups.h"

#include "data/Database.h"
#include "generation/rules/PhaseOneSettings.h"
#include "generation/rules/WeekModel.h"
#include "shell/rules/SchoolWeek.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace generation {

namespace {

// The four codes that name one allotment.
struct Key {
    int teacher = 0;
    int classCode = 0;
    int division = 0;
    int subject = 0;
    bool operator==(const Key& o) const = default;
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        size_t h = std::hash<int>()(k.teacher);
        for (int v : {k.classCode, k.division, k.subject})
            h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};

struct Allotment {
    Key key;
    int periods = 0;
    int cp = 0, cc = 0, ct = 0;
    QString ccSystem, ctSystem;
    bool grouped() const { return cp > 0 || cc > 0 || ct > 0; }
};

// WorkAllotmentEntry in table order, with the combined group of every row. Rows that repeat one
// teacher, class, division and subject are one allotment: the first of them stands for it (its periods,
// its flags), and the repeats tie their group numbers to it, so an allotment never sits in two groups.
class Allotments {
public:
    explicit Allotments(data::Database& db) {
        const std::vector<combined::GroupRow> rows = combined::allGroupRows(db);
        for (const combined::GroupRow& g : rows) {
            Allotment a;
            a.key = {g.codes.teacher, g.codes.classCode, g.codes.division, g.codes.subject};
            a.periods = g.periods;
            a.cp = g.cpGroupNo;
            a.cc = g.ccGroupNo;
            a.ct = g.ctGroupNo;
            a.ccSystem = g.ccSystem ? QStringLiteral("Y") : QString();
            a.ctSystem = g.ctSystem ? QStringLiteral("Y") : QString();
            m_first.emplace(a.key, int(m_rows.size()));
            m_rows.push_back(a);
        }
        combined::Groups groups = combined::combinedGroups(rows);
        m_groupOf = std::move(groups.groupOf);
        m_groups = std::move(groups.members);
        for (std::vector<int>& members : m_groups)
            std::erase_if(members, [this](int i) { return m_first.at(m_rows[size_t(i)].key) != i; });
    }

    const std::vector<Allotment>& rows() const { return m_rows; }
    // The first row of the allotment, or -1.
    int find(const Key& key) const {
        const auto it = m_first.find(key);
        return it == m_first.end() ? -1 : it->second;
    }
    // The allotments of the row's combined group (the row's own included), one row each, in table order.
    const std::vector<int>& members(int row) const { return m_groups[size_t(m_groupOf[size_t(row)])]; }

private:
    std::vector<Allotment> m_rows;
    std::unordered_map<Key, int, KeyHash> m_first;
    std::vector<int> m_groupOf;
    std::vector<std::vector<int>> m_groups;
};

// The placed periods (VaviDizer rows of any marker) of each allotment, in all and per period.
class PlacedPeriods {
public:
    explicit PlacedPeriods(data::Database& db) {
        // Counted here rather than by GROUP BY, which sorts the whole table on every build.
        data::Statement rows(db, QStringLiteral("SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                                                "PeriodCode FROM VaviDizer"));
        while (rows.next()) {
            const Key key{int(rows.columnInt(0)), int(rows.columnInt(1)), int(rows.columnInt(2)),
                          int(rows.columnInt(3))};
            ++m_total[key];
            ++m_byPeriod[key][int(rows.columnInt(4))];
        }
    }
    int total(const Key& key) const {
        const auto it = m_total.find(key);
        return it == m_total.end() ? 0 : it->second;
    }
    int inPeriod(const Key& key, int period) const {
        const auto it = m_byPeriod.find(key);
        return it == m_byPeriod.end() ? 0 : it->second.value(period);
    }

private:
    std::unordered_map<Key, int, KeyHash> m_total;
    std::unordered_map<Key, QHash<int, int>, KeyHash> m_byPeriod;
};

// The same counts from the week of a run, which holds what the table holds and what the run placed.
class WeekCounts {
public:
    explicit WeekCounts(const WeekModel& week) : m_week(week) {}
    int total(const Key& key) const {
        return m_week.placedOf(key.classCode, key.division, key.teacher, key.subject);
    }
    int inPeriod(const Key& key, int period) const {
        return m_week.placedOf(key.classCode, key.division, key.teacher, key.subject, period);
    }

private:
    const WeekModel& m_week;
};

// What each row of the list still lacks: every period its allotment has placed, in any period; a class
// teacher's row first loses the periods placed in the uniform period, then the others off the rest, or
// off the uniform ones when there is no rest.
template <typename Counts> WorkList takeOffPlaced(WorkList list, const Counts& placed) {
    for (WorkRow& w : list) {
        const Key key{w.teacherCode, w.classCode, w.divisionCode, w.subjectCode};
        if (w.groupNo != 1) {
            w.p2Insert -= placed.total(key);
            continue;
        }
        const int inUniform = placed.inPeriod(key, w.periodCode);
        const int elsewhere = placed.total(key) - inUniform;
        w.p1Insert -= inUniform;
        if (w.p2Insert != 0)
            w.p2Insert -= elsewhere;
        else
            w.p1Insert -= elsewhere;
    }
    return list;
}

// The working days of each class. A class without its row (or without a number in it) works the
// school's days, as the phase I screen would seed it; no class works more days than the school.
class ClassDays {
public:
    ClassDays(data::Database& db, const Week& week) : m_schoolDays(week.workingDays) {
        if (!db.tableExists(QStringLiteral("ClasswiseNoOfWorkingDays")))
            return;
        for (const data::Row& r :
             db.select(QStringLiteral("SELECT ClassCode, NoOfWorkingDays FROM ClasswiseNoOfWorkingDays "
                                      "WHERE NoOfWorkingDays IS NOT NULL")))
            m_days.insert(r.toInt(0), std::clamp(r.toInt(1), 0, m_schoolDays));
    }
    int of(int classCode) const { return m_days.value(classCode, m_schoolDays); }

private:
    int m_schoolDays;
    QHash<int, int> m_days;
};

// The days on which a class with classDays working days has the period: none for a period the day does
// not have, one less when the period lies beyond a short last day.
int daysWithPeriod(const Week& week, int classDays, int period) {
    if (period < 1 || period > week.periodsPerDay)
        return 0;
    return period > week.periodsOnLastDay ? std::max(0, classDays - 1) : classDays;
}

class Builder {
public:
    Builder(data::Database& db, const Allotments& allotments) : m_db(db), m_allotments(allotments) {}

    // Group 1: each class teacher's allotment with its group, all in his uniform period.
    void addClassTeachers() {
        const Week week = shell::storedWeek(m_db);
        const ClassDays classDays(m_db, week);
        for (const data::Row& r : m_db.select(QStringLiteral(
                 "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, PeriodCode FROM TeacherMaster "
                 "WHERE PeriodCode > 0 AND TeacherCode > 0 ORDER BY ClassCode, DivisionCode, rowid"))) {
            ++m_groupId;
            const Key own{r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)};
            const int period = r.toInt(4);
            const int source = m_allotments.find(own);
            if (source < 0)
                continue;
            const int n = m_allotments.rows()[size_t(source)].periods;
            const int days = daysWithPeriod(week, classDays.of(own.classCode), period);
            WorkRow proto;
            proto.groupNo = 1;
            proto.periodCode = period;
            proto.p1Insert = std::min(n, days);
            proto.p2Insert = std::max(n - days, 0);
            for (int m : m_allotments.members(source)) {
                // A group already listed keeps its entry; this one ends here.
                if (!add(proto, m))
                    break;
            }
        }
    }

    // Groups 2 and 3: the allotments of each set teacher (subject), by class and division, each with its
    // group.
    void addSetAllotments(int groupNo, const std::vector<FreeRow>& settings) {
        for (const FreeRow& set : settings) {
            const auto own = [&set, groupNo](const Allotment& a) {
                return (groupNo == 2 ? a.key.teacher : a.key.subject) == set.code;
            };
            for (int source : sources(own))
                addEntry(groupNo, source);
        }
    }

    // Group 4: every allotment in a combined group, by class and division.
    void addCombined() {
        for (int source : sources([](const Allotment& a) { return a.grouped(); }))
            addEntry(4, source);
    }

    const WorkList& list() const { return m_list; }

private:
    // The rows that pass, by class then division, in table order within a class-division.
    template <typename Pred> std::vector<int> sources(Pred pass) const {
        std::vector<int> out;
        const auto& rows = m_allotments.rows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (pass(rows[size_t(i)]))
                out.push_back(i);
        std::stable_sort(out.begin(), out.end(), [&rows](int a, int b) {
            const Key& x = rows[size_t(a)].key;
            const Key& y = rows[size_t(b)].key;
            return std::tie(x.classCode, x.division) < std::tie(y.classCode, y.division);
        });
        return out;
    }

    // One source of groups 2 to 4: its number is taken even when its whole group is listed already.
    void addEntry(int groupNo, int source) {
        ++m_groupId;
        WorkRow proto;
        proto.groupNo = groupNo;
        for (int m : m_allotments.members(source)) {
            proto.p2Insert = m_allotments.rows()[size_t(m)].periods;
            add(proto, m);
        }
    }

    // Lists the allotment under the current number; false when it is listed already.
    bool add(WorkRow row, int allotment) {
        const Allotment& a = m_allotments.rows()[size_t(allotment)];
        if (!m_listed.insert(a.key).second)
            return false;
        row.id = m_groupId;
        row.classCode = a.key.classCode;
        row.divisionCode = a.key.division;
        row.teacherCode = a.key.teacher;
        row.subjectCode = a.key.subject;
        row.ccSystem = a.ccSystem;
        row.ctSystem = a.ctSystem;
        m_list.push_back(row);
        return true;
    }

    data::Database& m_db;
    const Allotments& m_allotments;
    WorkList m_list;
    std::unordered_set<Key, KeyHash> m_listed;
    int m_groupId = 0;
};

}   // namespace

WorkList phaseOneEntries(data::Database& db, bool uniformPeriods) {
    const Allotments allotments(db);
    // The settings tables are read by column name: a missing table, or one whose period columns no
    // longer match the periods, names no set teacher or subject beyond the rows it holds.
    const std::optional<PhaseOneSettings> settings = loadPhaseOneSettings(db, periodNames(db));
    Builder builder(db, allotments);
    if (uniformPeriods)
        builder.addClassTeachers();
    if (settings) {
        builder.addSetAllotments(2, settings->teachers);
        builder.addSetAllotments(3, settings->subjects);
    }
    builder.addCombined();
    return builder.list();
}

WorkList withPlacedTakenOff(const WorkList& entries, data::Database& db) {
    return takeOffPlaced(entries, PlacedPeriods(db));
}

WorkList withPlacedTakenOff(const WorkList& entries, const WeekModel& week) {
    return takeOffPlaced(entries, WeekCounts(week));
}

WorkList buildAutoGenPhase1(data::Database& db, bool uniformPeriods) {
    data::Transaction tx(db);
    const WorkList list = withPlacedTakenOff(phaseOneEntries(db, uniformPeriods), db);
    saveWorkList(db, list);
    tx.commit();
    return list;
}

QStringList uniformConditionFailures(data::Database& db) {
    const data::Rows entries = db.select(QStringLiteral(
        "SELECT t.TeacherCode, t.ClassCode, t.DivisionCode, t.SubjectCode, t.PeriodCode, m.ClassName, "
        "d.DivisionName FROM TeacherMaster t "
        "JOIN ClassDivisionMaster m ON m.ClassCode = t.ClassCode "
        "JOIN ClassDivisionDetails d ON d.ClassCode = t.ClassCode AND d.DivisionCode = t.DivisionCode "
        "WHERE t.PeriodCode > 0 AND t.TeacherCode > 0 ORDER BY t.rowid"));
    QStringList failures;
    if (entries.empty())
        return failures;
    const Week week = shell::storedWeek(db);
    const ClassDays classDays(db, week);
    const Allotments allotments(db);
    // The days on which a class-division's period is taken, in all and by one subject. Days, not rows:
    // a combined teacher group puts two rows of one class-division into one slot.
    using Slot = std::tuple<int, int, int, int>;   // class, division, period, subject (0: any)
    // Counted from one pass over the table rather than by two sorting GROUP BYs: each (slot, day) once.
    std::set<std::pair<Slot, int>> anyDays, ownDays;
    {
        data::Statement rows(db, QStringLiteral("SELECT ClassCode, DivisionCode, PeriodCode, SubjectCode, "
                                                "DayCode FROM VaviDizer"));
        while (rows.next()) {
            const int c = int(rows.columnInt(0)), v = int(rows.columnInt(1)), p = int(rows.columnInt(2));
            const int day = int(rows.columnInt(4));
            anyDays.insert({{c, v, p, 0}, day});
            ownDays.insert({{c, v, p, int(rows.columnInt(3))}, day});
        }
    }
    std::map<Slot, int> takenDays;
    for (const auto& [slot, day] : anyDays)
        ++takenDays[slot];
    std::map<Slot, int> subjectDays;
    for (const auto& [slot, day] : ownDays)
        ++subjectDays[slot];
    auto daysIn = [](const std::map<Slot, int>& days, const Slot& slot) {
        const auto it = days.find(slot);
        return it == days.end() ? 0 : it->second;
    };

    for (const data::Row& r : entries) {
        const Key own{r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)};
        const int period = r.toInt(4);
        const int allotment = allotments.find(own);
        if (allotment < 0)
            continue;   // no allotment, nothing to place in the period
        const int n = allotments.rows()[size_t(allotment)].periods;
        bool fails;
        if (period > week.periodsPerDay) {
            // A period the day no longer has can take none of them.
            fails = n > 0;
        } else {
            const int c = classDays.of(own.classCode);
            const int days = daysWithPeriod(week, c, period);
            const int need = std::min(n, days);
            const int placed = daysIn(subjectDays, {own.classCode, own.division, period, own.subject});
            // The placement may use every school day, whatever the class's own days, so the days the
            // class does not work count as open.
            const int taken =
                daysIn(takenDays, {own.classCode, own.division, period, 0}) - (week.workingDays - c);
            fails = days - taken < need - placed;
        }
        if (fails)
            failures << QStringLiteral("Class Name : ") + r.toText(5).trimmed() +
                            QStringLiteral("    Division Name : ") + r.toText(6).trimmed();
    }
    return failures;
}

}   // namespace generation
