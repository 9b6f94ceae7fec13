#include "support/TimeTableChecker.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>

namespace testing {

namespace {

const QString kNull = QStringLiteral("<null>");

// The four codes that name an allotment.
struct Codes {
    int teacher = 0, classCode = 0, division = 0, subject = 0;
    bool operator==(const Codes& o) const = default;
};
size_t qHash(const Codes& c, size_t seed) {
    return qHashMulti(seed, c.teacher, c.classCode, c.division, c.subject);
}

QString nameOf(const Codes& c) {
    return QStringLiteral("teacher %1 subject %2 in %3/%4")
        .arg(c.teacher)
        .arg(c.subject)
        .arg(c.classCode)
        .arg(c.division);
}

}   // namespace

// Every allotment with its combined group: the allotment rows tied link by link through a shared
// CPGroupNo, CCGroupNo or CTGroupNo (each number within its own column), named by the lowest rowid
// among them; an allotment of several rows takes the lowest of their groups. Whether one of its rows
// is a system row that a combined teacher (ctSystem) or combined class (ccSystem) save added, and its
// periods (all its rows together).
struct TimeTableChecker::Allotments {
    struct Allotment {
        qint64 group = 0;
        bool ctSystem = false;
        bool ccSystem = false;
        int periods = 0;
    };
    QHash<Codes, Allotment> byCodes;
    std::map<qint64, QList<Codes>> members;   // by group: its allotments in table order

    explicit Allotments(data::Database& db) {
        struct Row {
            qint64 rowid;
            Codes codes;
            int periods;
            int numbers[3];
            bool ctSystem, ccSystem;
        };
        std::vector<Row> rows;
        for (const data::Row& r : db.select(QStringLiteral(
                 "SELECT rowid, TeacherCode, ClassCode, DivisionCode, SubjectCode, "
                 "COALESCE(NoOfSectionPeriods, 0), COALESCE(CPGroupNo, 0), COALESCE(CCGroupNo, 0), "
                 "COALESCE(CTGroupNo, 0), COALESCE(CTSystem, '') = 'Y', COALESCE(CCSystem, '') = 'Y' "
                 "FROM WorkAllotmentEntry ORDER BY rowid")))
            rows.push_back({r.at(0).toLongLong(),
                            {r.toInt(1), r.toInt(2), r.toInt(3), r.toInt(4)},
                            r.toInt(5),
                            {r.toInt(6), r.toInt(7), r.toInt(8)},
                            r.toInt(9) != 0,
                            r.toInt(10) != 0});
        // Union-find over the rows; a root stands for its component.
        std::vector<size_t> parent(rows.size());
        for (size_t i = 0; i < parent.size(); ++i)
            parent[i] = i;
        const auto root = [&parent](size_t i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        QHash<QPair<int, int>, size_t> firstWith;   // (column, number) -> first row carrying it
        for (size_t i = 0; i < rows.size(); ++i)
            for (int column = 0; column < 3; ++column) {
                const int number = rows[i].numbers[column];
                if (number <= 0)
                    continue;
                const auto it = firstWith.constFind({column, number});
                if (it == firstWith.cend())
                    firstWith.insert({column, number}, i);
                else
                    parent[root(i)] = root(*it);
            }
        QHash<size_t, qint64> lowest;   // by root: the lowest rowid of its component
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t r = root(i);
            if (!lowest.contains(r) || rows[i].rowid < lowest.value(r))
                lowest.insert(r, rows[i].rowid);
        }
        QList<Codes> order;
        for (size_t i = 0; i < rows.size(); ++i) {
            const qint64 group = lowest.value(root(i));
            const auto it = byCodes.find(rows[i].codes);
            if (it == byCodes.end()) {
                byCodes.insert(rows[i].codes, {group, rows[i].ctSystem, rows[i].ccSystem, rows[i].periods});
                order << rows[i].codes;
                continue;
            }
            it->group = std::min(it->group, group);
            it->ctSystem = it->ctSystem || rows[i].ctSystem;
            it->ccSystem = it->ccSystem || rows[i].ccSystem;
            it->periods += rows[i].periods;
        }
        for (const Codes& c : order)
            members[byCodes.value(c).group] << c;
    }

    const Allotment* find(const Codes& c) const {
        const auto it = byCodes.constFind(c);
        return it == byCodes.cend() ? nullptr : &*it;
    }
};

namespace {

QString n(const data::Row& r, int i) { return r.isNull(i) ? kNull : r.toText(i); }

// A table's column names as the database spells them; none when the table is missing.
QStringList columnsOf(data::Database& db, const QString& table) {
    QStringList names;
    for (const data::Row& r : db.select(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')')))
        names << r.toText(QStringLiteral("name"));
    return names;
}

// An identifier in double quotes (a period's name names a column of the settings tables).
QString quoted(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString describe(const TimeTableChecker::PlacedRow& p) {
    const QStringList& v = p.values;
    return QStringLiteral(
               "class-division %1/%2, day %3, period %4, subject %5, teacher %6, Manual %7, Spare %8, "
               "CC %9, CT %10")
        .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8])
        .arg(v[9]);
}

QString contentKey(const TimeTableChecker::PlacedRow& p) { return p.values.join(QChar(0x1F)); }

// The allotment a placed period is of; the codes are NOT NULL in the table.
Codes codesOf(const TimeTableChecker::PlacedRow& p) {
    const QStringList& v = p.values;
    return {v[5].toInt(), v[0].toInt(), v[1].toInt(), v[4].toInt()};
}

}   // namespace

std::vector<TimeTableChecker::PlacedRow> TimeTableChecker::placedRows() {
    std::vector<PlacedRow> rows;
    data::Statement placed(m_db, QStringLiteral("SELECT rowid, ClassCode, DivisionCode, DayCode, PeriodCode, "
                                                "SubjectCode, TeacherCode, Manual, Spare, CC, CT FROM "
                                                "VaviDizer ORDER BY rowid"));
    while (placed.next()) {
        PlacedRow p;
        p.rowid = placed.columnInt(0);
        for (int i = 1; i <= 10; ++i)
            p.values << (placed.columnIsNull(i) ? kNull : QString::fromUtf8(placed.columnBytes(i)));
        rows.push_back(std::move(p));
    }
    return rows;
}

void TimeTableChecker::snapshot() {
    m_before = placedRows();
    m_hasSnapshot = true;
}

QStringList TimeTableChecker::problems() {
    const std::vector<PlacedRow> now = placedRows();
    const Allotments allotments(m_db);
    QStringList found;
    found << clashes(now, allotments, true) << clashes(now, allotments, false) << splitGroups(now, allotments)
          << outsideTheWeek() << overAllotted(now, allotments) << keptFree(now)
          << placementRules(now, allotments) << changedSinceSnapshot(now);
    return found;
}

// Two rows in one day and period of one class-division (or teacher). Rows of one combined group are
// together on purpose, but only where one of the two is a system row that does not count in that
// class-division's (teacher's) load, and never the same allotment twice. The rows are sorted into
// their slots once, so only the rows of one slot are compared with each other.
QStringList TimeTableChecker::clashes(const std::vector<PlacedRow>& now, const Allotments& allotments,
                                      bool classDivision) {
    QHash<QString, std::vector<size_t>> bySlot;
    for (size_t i = 0; i < now.size(); ++i) {
        const QStringList& v = now[i].values;
        bySlot[classDivision ? QStringList{v[0], v[1], v[2], v[3]}.join(QLatin1Char('/'))
                             : QStringList{v[5], v[2], v[3]}.join(QLatin1Char('/'))]
            .push_back(i);
    }
    std::vector<std::pair<size_t, size_t>> pairs;
    for (const std::vector<size_t>& rows : std::as_const(bySlot))
        for (size_t x = 0; x < rows.size(); ++x)
            for (size_t y = x + 1; y < rows.size(); ++y)
                pairs.emplace_back(rows[x], rows[y]);
    std::sort(pairs.begin(), pairs.end());
    QStringList found;
    for (const auto& [i, j] : pairs) {
        const Codes a = codesOf(now[i]), b = codesOf(now[j]);
        const Allotments::Allotment* of = allotments.find(a);
        const Allotments::Allotment* ob = allotments.find(b);
        const bool otherAllotment =
            classDivision ? a.teacher != b.teacher || a.subject != b.subject
                          : a.classCode != b.classCode || a.division != b.division || a.subject != b.subject;
        if (of && ob && of->group == ob->group && otherAllotment &&
            (classDivision ? of->ctSystem || ob->ctSystem : of->ccSystem || ob->ccSystem))
            continue;
        const QStringList& va = now[i].values;
        const QString whom = classDivision ? QStringLiteral("Class-division %1/%2").arg(va[0], va[1])
                                           : QStringLiteral("Teacher %1").arg(va[5]);
        found << QStringLiteral("%1 is booked twice on day %2, period %3: teacher %4 subject %5 in %6/%7 and "
                                "teacher %8 subject %9 in %10/%11")
                     .arg(whom, va[2], va[3], va[5], va[4], va[0], va[1], QString::number(b.teacher),
                          QString::number(b.subject))
                     .arg(b.classCode)
                     .arg(b.division);
    }
    return found;
}

// A combined group whose allotments do not all stand in the same slots: every day and period in which
// one of them has a period and another has none, naming the group by its first allotment.
QStringList TimeTableChecker::splitGroups(const std::vector<PlacedRow>& now, const Allotments& allotments) {
    std::map<qint64, std::map<std::pair<int, int>, QSet<Codes>>> placed;   // group -> slot -> allotments
    for (const PlacedRow& p : now) {
        const Codes c = codesOf(p);
        const Allotments::Allotment* a = allotments.find(c);
        if (a && allotments.members.at(a->group).size() > 1)
            placed[a->group][{p.values[2].toInt(), p.values[3].toInt()}].insert(c);
    }
    QStringList found;
    for (const auto& [group, bySlot] : placed) {
        const QList<Codes>& members = allotments.members.at(group);
        for (const auto& [slot, there] : bySlot) {
            QStringList without;
            for (const Codes& m : members)
                if (!there.contains(m))
                    without << nameOf(m);
            if (!without.isEmpty())
                found << QStringLiteral("The combined group of %1 is split on day %2, period %3: without %4")
                             .arg(nameOf(members.front()))
                             .arg(slot.first)
                             .arg(slot.second)
                             .arg(without.join(QStringLiteral(" and ")));
        }
    }
    return found;
}

// The week of the school set-up: working day i (from 0) has day code first + i (less 7 above 7), the last
// one PeriodsOnLastWorkingDay periods, the others PeriodsPerDay; periods 1 to PeriodsInMorningSession
// are the morning.
TimeTableChecker::SchoolWeek TimeTableChecker::schoolWeek() {
    const data::Rows school = m_db.select(QStringLiteral(
        "SELECT COALESCE(NoOfWorkingDays, 0), COALESCE(PeriodsPerDay, 0), "
        "COALESCE(PeriodsOnLastWorkingDay, 0), COALESCE(DayCode, 1), COALESCE(PeriodsInMorningSession, 0) "
        "FROM SchoolSetup LIMIT 1"));
    SchoolWeek w;
    if (school.empty())
        return w;
    const data::Row& r = school.front();
    w.perDay = r.toInt(1);
    w.onLastDay = r.toInt(2);
    w.first = r.toInt(3) <= 0 ? 1 : r.toInt(3);
    w.morning = r.toInt(4);
    for (int i = 0; i < r.toInt(0); ++i)
        w.dayCodes << (w.first + i > 7 ? w.first + i - 7 : w.first + i);
    return w;
}

int TimeTableChecker::SchoolWeek::length(int day) const {
    if (!dayCodes.isEmpty() && day == dayCodes.back())
        return onLastDay > 0 ? onLastDay : perDay;
    return perDay;
}

QStringList TimeTableChecker::outsideTheWeek() {
    const SchoolWeek week = schoolWeek();
    data::Params params;
    QStringList marks;
    for (int day : week.dayCodes) {
        params.push_back(day);
        marks << QStringLiteral("?");
    }
    params.push_back(week.dayCodes.isEmpty() ? 0 : week.dayCodes.back());
    params.push_back(week.onLastDay > 0 ? week.onLastDay : week.perDay);
    params.push_back(week.perDay);
    QStringList found;
    for (const data::Row& r :
         m_db.select(QStringLiteral("SELECT ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                                    "TeacherCode FROM VaviDizer "
                                    "WHERE DayCode NOT IN (%1) OR PeriodCode < 1 "
                                    "OR PeriodCode > CASE WHEN DayCode = ? THEN ? ELSE ? END ORDER BY rowid")
                         .arg(marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QLatin1Char(','))),
                     params))
        found << QStringLiteral(
                     "Outside the week (%1 working days from day %2, %3 periods, %4 on the last day): "
                     "class-division %5/%6, subject %7, teacher %8 on day %9, period %10")
                     .arg(week.dayCodes.size())
                     .arg(week.first)
                     .arg(week.perDay)
                     .arg(week.onLastDay)
                     .arg(n(r, 0), n(r, 1), n(r, 4), n(r, 5), n(r, 2), n(r, 3));
    return found;
}

// More periods placed for an allotment than its rows allot together, and placed periods of no allotment;
// both by class, division, teacher and subject.
QStringList TimeTableChecker::overAllotted(const std::vector<PlacedRow>& now, const Allotments& allotments) {
    std::map<std::array<int, 4>, int> placed;   // (class, division, teacher, subject) -> periods placed
    for (const PlacedRow& p : now) {
        const Codes c = codesOf(p);
        ++placed[{c.classCode, c.division, c.teacher, c.subject}];
    }
    QStringList over, none;
    for (const auto& [k, count] : placed) {
        const Codes c{k[2], k[0], k[1], k[3]};
        if (const Allotments::Allotment* a = allotments.find(c)) {
            if (count > a->periods)
                over << QStringLiteral("Teacher %1 in class-division %2/%3, subject %4: %5 periods placed, "
                                       "%6 allotted")
                            .arg(c.teacher)
                            .arg(c.classCode)
                            .arg(c.division)
                            .arg(c.subject)
                            .arg(count)
                            .arg(a->periods);
        } else {
            none << QStringLiteral("Teacher %1 in class-division %2/%3, subject %4: %5 periods placed, no "
                                   "allotment")
                        .arg(c.teacher)
                        .arg(c.classCode)
                        .arg(c.division)
                        .arg(c.subject)
                        .arg(count);
        }
    }
    return over + none;
}

QList<qint64> TimeTableChecker::placedSinceSnapshot(const std::vector<PlacedRow>& now) const {
    QHash<QString, int> before;
    for (const PlacedRow& p : m_before)
        ++before[contentKey(p)];
    QList<qint64> added;
    for (const PlacedRow& p : now) {
        int& left = before[contentKey(p)];
        if (left > 0)
            --left;
        else
            added << p.rowid;
    }
    return added;
}

// "No" in the column of the period's name: the teacher (by TeacherCode as text) or the subject (by
// SubjectCode) is kept free in that period on every day; the second phase's rows ("2") are not bound
// by the first phase's settings.
QStringList TimeTableChecker::keptFree(const std::vector<PlacedRow>& now) {
    const QList<qint64> added = placedSinceSnapshot(now);
    const QSet<qint64> judged(added.cbegin(), added.cend());
    struct Setting {
        const char* table;
        const char* who;
        const char* match;
    };
    const Setting settings[] = {
        {"AGP1TeacherDetails", "Teacher", "TRIM(s.TeacherCode) = CAST(v.TeacherCode AS TEXT)"},
        {"AGP1SubjectDetails", "Subject", "CAST(s.SubjectCode AS INTEGER) = v.SubjectCode"},
    };
    const data::Rows periods =
        m_db.select(QStringLiteral("SELECT PeriodCode, PeriodName FROM PeriodDuration WHERE PeriodCode > 0 "
                                   "ORDER BY PeriodCode"));
    QStringList found;
    for (const Setting& s : settings) {
        const QStringList columns = columnsOf(m_db, QLatin1String(s.table));
        for (const data::Row& period : periods) {
            const QString name = period.toText(1).trimmed();
            if (name.isEmpty() || !columns.contains(name, Qt::CaseInsensitive))
                continue;
            for (const data::Row& r : m_db.select(
                     QStringLiteral(
                         "SELECT v.rowid, v.TeacherCode, v.SubjectCode, v.ClassCode, v.DivisionCode, "
                         "v.DayCode FROM VaviDizer v WHERE v.PeriodCode = ? AND v.Manual <> '2' AND EXISTS "
                         "(SELECT 1 FROM "
                         "%1 s WHERE %2 AND TRIM(s.%3) = 'No' COLLATE NOCASE) ORDER BY v.rowid")
                         .arg(QLatin1String(s.table), QLatin1String(s.match), quoted(name)),
                     {period.toInt(0)})) {
                if (!judged.contains(r.at(0).toLongLong()))
                    continue;
                const bool teacher = QLatin1String(s.who) == QLatin1String("Teacher");
                found << QStringLiteral("%1 %2 is kept free in period %3 (%4) but placed there on day %5: "
                                        "class-division %6/%7, %8 %9")
                             .arg(QLatin1String(s.who), n(r, teacher ? 1 : 2), period.toText(0), name,
                                  n(r, 5), n(r, 3), n(r, 4),
                                  teacher ? QStringLiteral("subject") : QStringLiteral("teacher"),
                                  n(r, teacher ? 2 : 1));
            }
        }
    }
    return found;
}

namespace {

// One placed period as numbers.
struct Slot {
    int classCode = 0, divisionCode = 0, day = 0, period = 0, subject = 0, teacher = 0;
    QString manual;
};

Slot slotOf(const TimeTableChecker::PlacedRow& p) {
    const QStringList& v = p.values;
    return {v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt(), v[4].toInt(), v[5].toInt(), v[6]};
}

QString whatOf(const Slot& s) {
    return QStringLiteral("class-division %1/%2, subject %3, teacher %4")
        .arg(s.classCode)
        .arg(s.divisionCode)
        .arg(s.subject)
        .arg(s.teacher);
}

// The periods of the week already taken, as they stand while the rows are replayed in their order.
class Busy {
public:
    void take(const Slot& s) {
        m_teacher[{s.teacher, s.day}].insert(s.period);
        m_class[{s.classCode, s.divisionCode, s.day}].insert(s.period);
        m_allotment[{s.teacher, s.classCode, s.divisionCode, s.subject, s.day}] << s.period;
    }
    bool teacher(int teacher, int day, int period) const {
        return m_teacher.value({teacher, day}).contains(period);
    }
    bool classDivision(int classCode, int division, int day, int period) const {
        return m_class.value({classCode, division, day}).contains(period);
    }
    // The periods of the allotment on the day, in the order they were placed.
    QList<int> allotment(const Slot& s) const {
        return m_allotment.value({s.teacher, s.classCode, s.divisionCode, s.subject, s.day});
    }

private:
    // Codes as the keys of the hashes, in the order the lookups name them.
    template <size_t N> struct Key {
        std::array<int, N> codes;
        bool operator==(const Key& o) const = default;
        friend size_t qHash(const Key& k, size_t seed) {
            return qHashRange(k.codes.begin(), k.codes.end(), seed);
        }
    };
    QHash<Key<2>, QSet<int>> m_teacher;
    QHash<Key<3>, QSet<int>> m_class;
    QHash<Key<5>, QList<int>> m_allotment;
};

// The free-period type rule for the teacher taking period of day: type 1 keeps another free period in
// the day, type 2 another one in the period's session (periods 1 to the morning's last, or the rest of
// the day), type 3 asks nothing more. Empty when the rule holds, else why not.
QString freeTypeBroken(const Busy& busy, const TimeTableChecker::SchoolWeek& week, int type, int teacher,
                       int day, int period) {
    const int length = week.length(day);
    int from = 1, to = length;
    if (type == 2) {
        if (period <= week.morning)
            to = week.morning;
        else
            from = week.morning + 1;
    } else if (type != 1 && type != 3) {
        return QStringLiteral("has the unknown free-period type %1").arg(type);
    }
    int free = 0;
    for (int q = from; q <= to; ++q)
        if (q == period || !busy.teacher(teacher, day, q))
            ++free;
    if (free >= (type == 3 ? 1 : 2))
        return {};
    return QStringLiteral("keeps no other free period %1 (free-period type %2)")
        .arg(type == 2 ? QStringLiteral("in that session") : QStringLiteral("that day"))
        .arg(type);
}

}   // namespace

// The rules each placement of phase I keeps, judged on every row it placed (Manual "1", since the
// snapshot) against the rows that stood before it: the rows are written as they are decided, so the
// table's order is the order of the decisions.
//   - the free-period type of the teacher (FreePeriodDetails) on that day and in that session;
//   - the per-day rule: a second period of one allotment on a day needs at least a period a week for
//     every working day (in every allotment of its combined group, at most) and the other session than
//     the first; a third or more needs twice the days (one less when the last day is short); the uniform
//     periods of the class teachers keep no such rule;
//   - the class teacher's uniform period: with the option "YES", each working day on which the uniform
//     period was free for every allotment of the class teacher's group (and their teachers' free-period
//     types allowed it) when phase I ended gets it, as long as the allotments still had uniform periods
//     to give.
// Phase II keeps the first two rules as well, but its rows are not judged: Fix fills what is left into
// the first free slots of the week without any rule, and a later Fix removes the rows that stood in the
// way of such a fill, so afterwards no one can tell a filled row from a placed one.
QStringList TimeTableChecker::placementRules(const std::vector<PlacedRow>& now,
                                             const Allotments& allotments) {
    const SchoolWeek week = schoolWeek();
    const int days = int(week.dayCodes.size());
    const bool shortLastDay = week.onLastDay != week.perDay;
    const QList<qint64> added = placedSinceSnapshot(now);
    const QSet<qint64> judged(added.cbegin(), added.cend());

    QHash<int, int> freeTypes;
    for (const data::Row& r :
         m_db.select(QStringLiteral("SELECT TeacherCode, FreeType FROM FreePeriodDetails ORDER BY rowid")))
        if (!freeTypes.contains(r.toInt(0)))
            freeTypes.insert(r.toInt(0), r.toInt(1));
    // The most periods an allotment of each combined group has.
    QHash<qint64, int> groupMost;
    for (const Allotments::Allotment& a : allotments.byCodes)
        groupMost[a.group] = std::max(groupMost.value(a.group), a.periods);
    // The class teachers' uniform periods, by the group of their allotment.
    const data::Rows option = m_db.select(QStringLiteral("SELECT UniformPeriod FROM AGP1Master LIMIT 1"));
    const bool uniform = !option.empty() && option.front().toText(0).trimmed() == QLatin1String("YES");
    struct ClassTeacher {
        Codes allotment;
        int period = 0;
    };
    QList<ClassTeacher> classTeachers;
    QHash<qint64, QSet<int>> uniformPeriods;
    QHash<qint64, int> classTeachersInGroup;
    if (uniform)
        for (const data::Row& r : m_db.select(QStringLiteral(
                 "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, PeriodCode FROM TeacherMaster "
                 "WHERE TeacherCode > 0 AND PeriodCode > 0 ORDER BY ClassCode, DivisionCode"))) {
            const Codes c{r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)};
            const Allotments::Allotment* a = allotments.find(c);
            if (!a)
                continue;
            classTeachers.append({c, r.toInt(4)});
            uniformPeriods[a->group].insert(r.toInt(4));
            ++classTeachersInGroup[a->group];
        }

    // The week as phase I left it: its last row and every row before it (a later run only fills more).
    qint64 phaseOneEnd = -1;
    for (const PlacedRow& p : now)
        if (p.values[6] == QLatin1String("1") && judged.contains(p.rowid))
            phaseOneEnd = p.rowid;
    QStringList found;
    Busy busy;
    Busy afterPhaseOne;
    QHash<Codes, int> placedAll;              // by allotment, as phase I left them
    QHash<Codes, QHash<int, int>> placedIn;   // by allotment and period
    bool phaseOneRan = false;
    for (const PlacedRow& p : now) {
        const Slot s = slotOf(p);
        const Codes c{s.teacher, s.classCode, s.divisionCode, s.subject};
        if (p.rowid <= phaseOneEnd) {
            afterPhaseOne.take(s);
            ++placedAll[c];
            ++placedIn[c][s.period];
        }
        const Allotments::Allotment* a = allotments.find(c);
        if (s.manual == QLatin1String("1") && a && judged.contains(p.rowid)) {
            phaseOneRan = true;
            const auto where = [&s] {
                return QStringLiteral("on day %1, period %2 (%3, Manual %4)")
                    .arg(s.day)
                    .arg(s.period)
                    .arg(whatOf(s), s.manual);
            };
            if (!freeTypes.contains(s.teacher))
                found << QStringLiteral("Teacher %1 has no free-period type, yet phase I placed him %2")
                             .arg(s.teacher)
                             .arg(where());
            else if (const QString broken =
                         freeTypeBroken(busy, week, freeTypes.value(s.teacher), s.teacher, s.day, s.period);
                     !broken.isEmpty())
                found << QStringLiteral("Teacher %1 %2 %3").arg(s.teacher).arg(broken, where());
            const bool uniformPeriod = uniformPeriods.value(a->group).contains(s.period);
            QList<int> before = busy.allotment(s);
            before.removeAll(s.period);   // the same slot twice is a clash, found as such
            const int most = groupMost.value(a->group);
            const int twice = shortLastDay ? 2 * days - 1 : 2 * days;
            const auto morning = [&](int q) { return q <= week.morning; };
            if (uniformPeriod || before.isEmpty()) {
            } else if (before.size() == 1 && most < days) {
                found << QStringLiteral("A second period of one allotment in a day with %1 periods a week, "
                                        "fewer than the %2 days: %3")
                             .arg(most)
                             .arg(days)
                             .arg(where());
            } else if (before.size() == 1 && morning(before.front()) == morning(s.period)) {
                found << QStringLiteral("A second period of one allotment in the session of the first "
                                        "(period %1): %2")
                             .arg(before.front())
                             .arg(where());
            } else if (before.size() >= 2 && most < twice) {
                found << QStringLiteral("Period %1 of one allotment in a day with %2 periods a week, fewer "
                                        "than %3: %4")
                             .arg(before.size() + 1)
                             .arg(most)
                             .arg(twice)
                             .arg(where());
            }
        }
        busy.take(s);
    }

    if (!uniform || !phaseOneRan)
        return found;
    // The uniform period of each class teacher whose group holds no other class teacher's allotment.
    QHash<int, int> classDays;
    if (columnsOf(m_db, QStringLiteral("ClasswiseNoOfWorkingDays"))
            .contains(QStringLiteral("NoOfWorkingDays")))
        for (const data::Row& r : m_db.select(QStringLiteral(
                 "SELECT ClassCode, NoOfWorkingDays FROM ClasswiseNoOfWorkingDays ORDER BY rowid")))
            if (!classDays.contains(r.toInt(0)))
                classDays.insert(r.toInt(0), r.toInt(1));
    for (const ClassTeacher& ct : classTeachers) {
        const Allotments::Allotment& allotment = *allotments.find(ct.allotment);
        const Codes& c = ct.allotment;
        if (classTeachersInGroup.value(allotment.group) > 1 || ct.period > week.perDay ||
            !classDays.contains(c.classCode))
            continue;
        const int uniformDays =
            ct.period <= week.onLastDay ? classDays.value(c.classCode) : classDays.value(c.classCode) - 1;
        const int target = std::min(allotment.periods, uniformDays);
        const QList<Codes>& members = allotments.members.at(allotment.group);
        bool stillToGive = target > 0;
        for (const Codes& m : members)
            stillToGive = stillToGive && placedIn.value(m).value(ct.period) < target &&
                          placedAll.value(m) < allotment.periods;
        if (!stillToGive)
            continue;
        const int walked = shortLastDay && ct.period > week.onLastDay ? days - 1 : days;
        for (int i = 0; i < walked; ++i) {
            const int day = week.dayCodes[i];
            bool open = true;
            for (const Codes& m : members)
                open =
                    open && !afterPhaseOne.classDivision(m.classCode, m.division, day, ct.period) &&
                    !afterPhaseOne.teacher(m.teacher, day, ct.period) && freeTypes.contains(m.teacher) &&
                    freeTypeBroken(afterPhaseOne, week, freeTypes.value(m.teacher), m.teacher, day, ct.period)
                        .isEmpty();
            if (open)
                found << QStringLiteral("The uniform period %1 of class teacher %2 (class-division %3/%4, "
                                        "subject %5) was free on day %6 for his whole group, yet not given "
                                        "(%7 of %8 given)")
                             .arg(ct.period)
                             .arg(c.teacher)
                             .arg(c.classCode)
                             .arg(c.division)
                             .arg(c.subject)
                             .arg(day)
                             .arg(placedIn.value(c).value(ct.period))
                             .arg(target);
        }
    }
    return found;
}

QStringList TimeTableChecker::changedSinceSnapshot(const std::vector<PlacedRow>& now) {
    QStringList found;
    if (!m_hasSnapshot)
        return found;
    QHash<QString, int> left;
    QHash<qint64, const PlacedRow*> byRowid;
    for (const PlacedRow& p : now) {
        ++left[contentKey(p)];
        byRowid.insert(p.rowid, &p);
    }
    for (const PlacedRow& p : m_before) {
        int& count = left[contentKey(p)];
        if (count > 0) {
            --count;
            continue;
        }
        const PlacedRow* after = byRowid.value(p.rowid);
        found << (after ? QStringLiteral("A row placed before the run changed: %1; now %2")
                              .arg(describe(p), describe(*after))
                        : QStringLiteral("A row placed before the run is gone: %1").arg(describe(p)));
    }
    return found;
}

}   // namespace testing
