#include "support/TimeTableChecker.h"

#include <QHash>
#include <QSet>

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
          << outsideTheWeek() << overAllotted() << keptFree(now) << changedSinceSnapshot(now);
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
// one PeriodsOnLastWorkingDay periods, the others PeriodsPerDay.
QStringList TimeTableChecker::outsideTheWeek() {
    const data::Rows school =
        m_db.select(QStringLiteral("SELECT COALESCE(NoOfWorkingDays, 0), COALESCE(PeriodsPerDay, 0), "
                                   "COALESCE(PeriodsOnLastWorkingDay, 0), "
                                   "COALESCE(DayCode, 1) FROM SchoolSetup LIMIT 1"));
    const int days = school.empty() ? 0 : school.front().toInt(0);
    const int perDay = school.empty() ? 0 : school.front().toInt(1);
    const int onLastDay = school.empty() ? 0 : school.front().toInt(2);
    const int first = school.empty() || school.front().toInt(3) <= 0 ? 1 : school.front().toInt(3);
    data::Params params;
    QStringList marks;
    for (int i = 0; i < days; ++i) {
        params.push_back(first + i > 7 ? first + i - 7 : first + i);
        marks << QStringLiteral("?");
    }
    const int lastDay = days > 0 ? params.back().toInt() : 0;
    params.push_back(lastDay);
    params.push_back(onLastDay > 0 ? onLastDay : perDay);
    params.push_back(perDay);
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
                     .arg(days)
                     .arg(first)
                     .arg(perDay)
                     .arg(onLastDay)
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
