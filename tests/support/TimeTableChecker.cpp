#include "support/TimeTableChecker.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace testing {

namespace {

const QString kNull = QStringLiteral("<null>");

// Every allotment row's combined group, as the number of the lowest rowid it is tied to (link by link,
// each group number within its own column), and every placed period with the group of its allotment
// (Null for a period of no allotment), and whether its allotment is a system row that a combined teacher
// (ctSys) or combined class (ccSys) save added. The rows of one group may share a day and period.
const QString kPlacedWithGroups = QStringLiteral(
    "WITH RECURSIVE reach(start, cur) AS ("
    "  SELECT rowid, rowid FROM WorkAllotmentEntry"
    "  UNION"
    "  SELECT r.start, w.rowid FROM reach r"
    "  JOIN WorkAllotmentEntry c ON c.rowid = r.cur"
    "  JOIN WorkAllotmentEntry w ON (COALESCE(c.CPGroupNo, 0) > 0 AND w.CPGroupNo = c.CPGroupNo)"
    "    OR (COALESCE(c.CCGroupNo, 0) > 0 AND w.CCGroupNo = c.CCGroupNo)"
    "    OR (COALESCE(c.CTGroupNo, 0) > 0 AND w.CTGroupNo = c.CTGroupNo)),"
    " groupOf(allotment, grp) AS (SELECT start, MIN(cur) FROM reach GROUP BY start),"
    " placed(rid, ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, TeacherCode, grp, ctSys, ccSys)"
    " AS ("
    "  SELECT v.rowid, v.ClassCode, v.DivisionCode, v.DayCode, v.PeriodCode, v.SubjectCode, v.TeacherCode,"
    "   (SELECT MIN(g.grp) FROM WorkAllotmentEntry w JOIN groupOf g ON g.allotment = w.rowid"
    "    WHERE w.ClassCode = v.ClassCode AND w.DivisionCode = v.DivisionCode"
    "      AND w.SubjectCode = v.SubjectCode AND w.TeacherCode = v.TeacherCode),"
    "   (SELECT MAX(COALESCE(w.CTSystem, '') = 'Y') FROM WorkAllotmentEntry w"
    "    WHERE w.ClassCode = v.ClassCode AND w.DivisionCode = v.DivisionCode"
    "      AND w.SubjectCode = v.SubjectCode AND w.TeacherCode = v.TeacherCode),"
    "   (SELECT MAX(COALESCE(w.CCSystem, '') = 'Y') FROM WorkAllotmentEntry w"
    "    WHERE w.ClassCode = v.ClassCode AND w.DivisionCode = v.DivisionCode"
    "      AND w.SubjectCode = v.SubjectCode AND w.TeacherCode = v.TeacherCode)"
    "  FROM VaviDizer v) ");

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

}   // namespace

std::vector<TimeTableChecker::PlacedRow> TimeTableChecker::placedRows() {
    std::vector<PlacedRow> rows;
    for (const data::Row& r : m_db.select(
             QStringLiteral("SELECT rowid, ClassCode, DivisionCode, DayCode, PeriodCode, SubjectCode, "
                            "TeacherCode, Manual, Spare, CC, CT FROM VaviDizer ORDER BY rowid"))) {
        PlacedRow p;
        p.rowid = r.at(0).toLongLong();
        for (int i = 1; i < r.size(); ++i)
            p.values << n(r, i);
        rows.push_back(p);
    }
    return rows;
}

void TimeTableChecker::snapshot() {
    m_before = placedRows();
    m_hasSnapshot = true;
}

QStringList TimeTableChecker::problems() {
    const std::vector<PlacedRow> now = placedRows();
    QStringList found;
    found << clashes(QStringLiteral("class-division")) << clashes(QStringLiteral("teacher"))
          << outsideTheWeek() << overAllotted() << keptFree(now) << placementRules(now)
          << changedSinceSnapshot(now);
    return found;
}

// Two rows in one day and period of one class-division (or teacher). Rows of one combined group are
// together on purpose, but only where one of the two is a system row that does not count in that
// class-division's (teacher's) load, and never the same allotment twice.
QStringList TimeTableChecker::clashes(const QString& who) {
    const bool classDivision = who == QLatin1String("class-division");
    const QString same = classDivision
                             ? QStringLiteral("b.ClassCode = a.ClassCode AND b.DivisionCode = a.DivisionCode")
                             : QStringLiteral("b.TeacherCode = a.TeacherCode");
    const QString otherAllotment =
        classDivision ? QStringLiteral("a.TeacherCode <> b.TeacherCode OR a.SubjectCode <> b.SubjectCode")
                      : QStringLiteral("a.ClassCode <> b.ClassCode OR a.DivisionCode <> b.DivisionCode "
                                       "OR a.SubjectCode <> b.SubjectCode");
    const QString notCounted = classDivision ? QStringLiteral("a.ctSys = 1 OR b.ctSys = 1")
                                             : QStringLiteral("a.ccSys = 1 OR b.ccSys = 1");
    QStringList found;
    for (const data::Row& r : m_db.select(
             kPlacedWithGroups +
             QStringLiteral("SELECT a.ClassCode, a.DivisionCode, a.TeacherCode, a.DayCode, a.PeriodCode, "
                            "a.TeacherCode, a.SubjectCode, a.ClassCode, a.DivisionCode, "
                            "b.TeacherCode, b.SubjectCode, b.ClassCode, b.DivisionCode "
                            "FROM placed a JOIN placed b ON %1 AND b.DayCode = a.DayCode "
                            "AND b.PeriodCode = a.PeriodCode AND b.rid > a.rid "
                            "WHERE NOT (a.grp IS NOT NULL AND a.grp = b.grp AND (%2) AND (%3)) "
                            "ORDER BY a.rid, b.rid")
                 .arg(same, otherAllotment, notCounted))) {
        const QString whom = classDivision ? QStringLiteral("Class-division %1/%2").arg(n(r, 0), n(r, 1))
                                           : QStringLiteral("Teacher %1").arg(n(r, 2));
        found << QStringLiteral("%1 is booked twice on day %2, period %3: teacher %4 subject %5 in %6/%7 and "
                                "teacher %8 subject %9 in %10/%11")
                     .arg(whom, n(r, 3), n(r, 4), n(r, 5), n(r, 6), n(r, 7), n(r, 8), n(r, 9), n(r, 10))
                     .arg(n(r, 11), n(r, 12));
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

QStringList TimeTableChecker::overAllotted() {
    QStringList found;
    for (const data::Row& r : m_db.select(QStringLiteral(
             "SELECT a.TeacherCode, a.ClassCode, a.DivisionCode, a.SubjectCode, a.periods, COUNT(*) "
             "FROM (SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, "
             "        SUM(COALESCE(NoOfSectionPeriods, 0)) AS periods FROM WorkAllotmentEntry "
             "      GROUP BY TeacherCode, ClassCode, DivisionCode, SubjectCode) a "
             "JOIN VaviDizer v ON v.TeacherCode = a.TeacherCode AND v.ClassCode = a.ClassCode "
             " AND v.DivisionCode = a.DivisionCode AND v.SubjectCode = a.SubjectCode "
             "GROUP BY a.TeacherCode, a.ClassCode, a.DivisionCode, a.SubjectCode "
             "HAVING COUNT(*) > a.periods ORDER BY a.ClassCode, a.DivisionCode, a.TeacherCode, "
             "a.SubjectCode")))
        found << QStringLiteral(
                     "Teacher %1 in class-division %2/%3, subject %4: %6 periods placed, %5 allotted")
                     .arg(n(r, 0), n(r, 1), n(r, 2), n(r, 3), n(r, 4), n(r, 5));
    for (const data::Row& r : m_db.select(QStringLiteral(
             "SELECT v.TeacherCode, v.ClassCode, v.DivisionCode, v.SubjectCode, COUNT(*) FROM VaviDizer v "
             "WHERE NOT EXISTS (SELECT 1 FROM WorkAllotmentEntry w WHERE w.TeacherCode = v.TeacherCode "
             " AND w.ClassCode = v.ClassCode AND w.DivisionCode = v.DivisionCode AND w.SubjectCode = "
             "v.SubjectCode) "
             "GROUP BY v.TeacherCode, v.ClassCode, v.DivisionCode, v.SubjectCode "
             "ORDER BY v.ClassCode, v.DivisionCode, v.TeacherCode, v.SubjectCode")))
        found << QStringLiteral(
                     "Teacher %1 in class-division %2/%3, subject %4: %5 periods placed, no allotment")
                     .arg(n(r, 0), n(r, 1), n(r, 2), n(r, 3), n(r, 4));
    return found;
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

QString allotmentKey(int teacher, int classCode, int division, int subject) {
    return QStringLiteral("%1/%2/%3/%4").arg(teacher).arg(classCode).arg(division).arg(subject);
}
QString allotmentKey(const Slot& s) {
    return allotmentKey(s.teacher, s.classCode, s.divisionCode, s.subject);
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
        m_class[QStringLiteral("%1/%2/%3").arg(s.classCode).arg(s.divisionCode).arg(s.day)].insert(s.period);
        m_allotment[allotmentKey(s) + QStringLiteral("@%1").arg(s.day)] << s.period;
    }
    bool teacher(int teacher, int day, int period) const {
        return m_teacher.value({teacher, day}).contains(period);
    }
    bool classDivision(int classCode, int division, int day, int period) const {
        return m_class.value(QStringLiteral("%1/%2/%3").arg(classCode).arg(division).arg(day))
            .contains(period);
    }
    // The periods of the allotment on the day, in the order they were placed.
    QList<int> allotment(const Slot& s) const {
        return m_allotment.value(allotmentKey(s) + QStringLiteral("@%1").arg(s.day));
    }

private:
    QHash<QPair<int, int>, QSet<int>> m_teacher;
    QHash<QString, QSet<int>> m_class;
    QHash<QString, QList<int>> m_allotment;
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
QStringList TimeTableChecker::placementRules(const std::vector<PlacedRow>& now) {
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
    QHash<QString, int> allotted;
    for (const data::Row& r : m_db.select(QStringLiteral(
             "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, SUM(COALESCE(NoOfSectionPeriods, 0)) "
             "FROM WorkAllotmentEntry GROUP BY TeacherCode, ClassCode, DivisionCode, SubjectCode")))
        allotted.insert(allotmentKey(r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3)), r.toInt(4));
    // Each allotment's combined group, and the most periods an allotment of the group has.
    QHash<QString, qint64> groupOf;
    QHash<qint64, int> groupMost;
    QHash<qint64, QStringList> members;
    for (const data::Row& r : m_db.select(
             kPlacedWithGroups +
             QStringLiteral("SELECT w.TeacherCode, w.ClassCode, w.DivisionCode, w.SubjectCode, MIN(g.grp) "
                            "FROM WorkAllotmentEntry w JOIN groupOf g ON g.allotment = w.rowid "
                            "GROUP BY w.TeacherCode, w.ClassCode, w.DivisionCode, w.SubjectCode"))) {
        const QString key = allotmentKey(r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3));
        const qint64 group = r.at(4).toLongLong();
        groupOf.insert(key, group);
        groupMost[group] = std::max(groupMost.value(group), allotted.value(key));
        members[group] << key;
    }
    // The class teachers' uniform periods, by the group of their allotment.
    const data::Rows option = m_db.select(QStringLiteral("SELECT UniformPeriod FROM AGP1Master LIMIT 1"));
    const bool uniform = !option.empty() && option.front().toText(0).trimmed() == QLatin1String("YES");
    struct ClassTeacher {
        QString allotment;
        int period = 0;
    };
    QList<ClassTeacher> classTeachers;
    QHash<qint64, QSet<int>> uniformPeriods;
    QHash<qint64, int> classTeachersInGroup;
    if (uniform)
        for (const data::Row& r : m_db.select(QStringLiteral(
                 "SELECT TeacherCode, ClassCode, DivisionCode, SubjectCode, PeriodCode FROM TeacherMaster "
                 "WHERE TeacherCode > 0 AND PeriodCode > 0 ORDER BY ClassCode, DivisionCode"))) {
            const QString key = allotmentKey(r.toInt(0), r.toInt(1), r.toInt(2), r.toInt(3));
            if (!groupOf.contains(key))
                continue;
            classTeachers.append({key, r.toInt(4)});
            uniformPeriods[groupOf.value(key)].insert(r.toInt(4));
            ++classTeachersInGroup[groupOf.value(key)];
        }

    // The week as phase I left it: its last row and every row before it (a later run only fills more).
    qint64 phaseOneEnd = -1;
    for (const PlacedRow& p : now)
        if (p.values[6] == QLatin1String("1") && judged.contains(p.rowid))
            phaseOneEnd = p.rowid;
    QStringList found;
    Busy busy;
    Busy afterPhaseOne;
    QHash<QString, int> placedAll;   // by allotment, as phase I left them
    QHash<QString, int> placedIn;    // by allotment@period
    bool phaseOneRan = false;
    for (const PlacedRow& p : now) {
        if (p.rowid <= phaseOneEnd) {
            const Slot s = slotOf(p);
            afterPhaseOne.take(s);
            ++placedAll[allotmentKey(s)];
            ++placedIn[allotmentKey(s) + QStringLiteral("@%1").arg(s.period)];
        }
        const Slot s = slotOf(p);
        const QString key = allotmentKey(s);
        if (s.manual == QLatin1String("1") && judged.contains(p.rowid) && groupOf.contains(key)) {
            phaseOneRan = true;
            const QString where = QStringLiteral("on day %1, period %2 (%3, Manual %4)")
                                      .arg(s.day)
                                      .arg(s.period)
                                      .arg(whatOf(s), s.manual);
            if (!freeTypes.contains(s.teacher))
                found << QStringLiteral("Teacher %1 has no free-period type, yet phase I placed him %2")
                             .arg(s.teacher)
                             .arg(where);
            else if (const QString broken =
                         freeTypeBroken(busy, week, freeTypes.value(s.teacher), s.teacher, s.day, s.period);
                     !broken.isEmpty())
                found << QStringLiteral("Teacher %1 %2 %3").arg(s.teacher).arg(broken, where);
            const qint64 group = groupOf.value(key);
            const bool uniformPeriod = uniformPeriods.value(group).contains(s.period);
            QList<int> before = busy.allotment(s);
            before.removeAll(s.period);   // the same slot twice is a clash, found as such
            const int most = groupMost.value(group);
            const int twice = shortLastDay ? 2 * days - 1 : 2 * days;
            const auto morning = [&](int q) { return q <= week.morning; };
            if (uniformPeriod || before.isEmpty()) {
            } else if (before.size() == 1 && most < days) {
                found << QStringLiteral("A second period of one allotment in a day with %1 periods a week, "
                                        "fewer than the %2 days: %3")
                             .arg(most)
                             .arg(days)
                             .arg(where);
            } else if (before.size() == 1 && morning(before.front()) == morning(s.period)) {
                found << QStringLiteral("A second period of one allotment in the session of the first "
                                        "(period %1): %2")
                             .arg(before.front())
                             .arg(where);
            } else if (before.size() >= 2 && most < twice) {
                found << QStringLiteral("Period %1 of one allotment in a day with %2 periods a week, fewer "
                                        "than %3: %4")
                             .arg(before.size() + 1)
                             .arg(most)
                             .arg(twice)
                             .arg(where);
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
        const qint64 group = groupOf.value(ct.allotment);
        const QStringList parts = ct.allotment.split(QLatin1Char('/'));
        const int classCode = parts[1].toInt();
        if (classTeachersInGroup.value(group) > 1 || ct.period > week.perDay ||
            !classDays.contains(classCode))
            continue;
        const int allottedPeriods = allotted.value(ct.allotment);
        const int uniformDays =
            ct.period <= week.onLastDay ? classDays.value(classCode) : classDays.value(classCode) - 1;
        const int target = std::min(allottedPeriods, uniformDays);
        bool stillToGive = target > 0;
        for (const QString& m : members.value(group))
            stillToGive = stillToGive && placedIn.value(m + QStringLiteral("@%1").arg(ct.period)) < target &&
                          placedAll.value(m) < allottedPeriods;
        if (!stillToGive)
            continue;
        const int walked = shortLastDay && ct.period > week.onLastDay ? days - 1 : days;
        for (int i = 0; i < walked; ++i) {
            const int day = week.dayCodes[i];
            bool open = true;
            for (const QString& m : members.value(group)) {
                const QStringList v = m.split(QLatin1Char('/'));
                const int teacher = v[0].toInt();
                open = open && !afterPhaseOne.classDivision(v[1].toInt(), v[2].toInt(), day, ct.period) &&
                       !afterPhaseOne.teacher(teacher, day, ct.period) && freeTypes.contains(teacher) &&
                       freeTypeBroken(afterPhaseOne, week, freeTypes.value(teacher), teacher, day, ct.period)
                           .isEmpty();
            }
            if (open)
                found << QStringLiteral("The uniform period %1 of class teacher %2 (class-division %3/%4, "
                                        "subject %5) was free on day %6 for his whole group, yet not given "
                                        "(%7 of %8 given)")
                             .arg(ct.period)
                             .arg(parts[0], parts[1], parts[2], parts[3])
                             .arg(day)
                             .arg(placedIn.value(ct.allotment + QStringLiteral("@%1").arg(ct.period)))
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
