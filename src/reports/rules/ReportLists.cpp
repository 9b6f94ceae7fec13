/*
 * Queries the rows behind the Reports menu's lists and turns each set of rows into its grid
 * through listGrid. Chosen codes and the day, period and subject go into params as bound values.
 * Each helper that appends to params does so in the order its ? marks appear in the SQL text, and
 * the callers keep that order by building the counted subquery before the listed query. Column
 * names spliced into the SQL come from the fixed switches of teacherDateColumn and groupColumn.
 * Serial numbers are computed in SQL as counts of rows at or before each row's key.
 */
#include "reports/rules/ReportLists.h"

#include "reports/rules/RegisterGrid.h"

#include <QStringList>

namespace reports {

namespace {

// "?,?,?" for the codes, which go into `params`; the codes are values, never SQL text.
QString placeholders(const std::vector<int>& codes, data::Params& params) {
    // For codes {4, 9} this returns "?,?" and appends 4 then 9; an empty list gives an empty text,
    // which is why the callers return before querying.
    QStringList marks;
    for (int code : codes) {
        marks << QStringLiteral("?");
        params.push_back(code);
    }
    return marks.join(',');
}

}   // namespace

data::Rows classTeacherRows(data::Database& db) {
    // Inner joins drop a teacher whose class or class-division is missing. The subject and period
    // are left-joined, so a missing one shows as empty text and the row stays.
    return db.select(QStringLiteral(
        "SELECT b.ClassName, c.DivisionName, a.TeacherName, COALESCE(e.SubjectName, '') AS SubjectName,"
        " CASE WHEN a.PeriodCode > 0 THEN COALESCE(d.PeriodName, '') ELSE '' END AS PeriodName"
        " FROM TeacherMaster a JOIN ClassDivisionMaster b ON a.ClassCode = b.ClassCode"
        " JOIN ClassDivisionDetails c ON c.ClassCode = a.ClassCode AND c.DivisionCode = a.DivisionCode"
        " LEFT JOIN SubjectMaster e ON a.SubjectCode = e.SubjectCode"
        " LEFT JOIN PeriodDuration d ON a.PeriodCode = d.PeriodCode"
        " WHERE a.TeacherCode > 0 AND a.ClassCode > 0 AND a.DivisionCode > 0"
        // A uniform period is listed only while its period exists.
        " AND (a.PeriodCode = 0 OR d.PeriodCode IS NOT NULL)"
        " ORDER BY a.ClassCode, a.DivisionCode"));
}

shell::WeekGrid classTeacherGrid(const data::Rows& rows) {
    return listGrid(QStringLiteral("^Sl.No.|>Class Name |<Division Name |<Teacher Name") + QString(28, ' ') +
                        QStringLiteral("|<Subject Name") + QString(20, ' ') + QStringLiteral("|<Period") +
                        QString(5, ' '),
                    {kSerialNumber, "ClassName", "DivisionName", "TeacherName", "SubjectName", "PeriodName"},
                    rows);
}

// Any value other than Birth or Joining, Wedding included, falls through to the last return, so a
// column name is always returned.
QString teacherDateColumn(TeacherDate which) {
    switch (which) {
    case TeacherDate::Birth:
        return QStringLiteral("DOB");
    case TeacherDate::Joining:
        return QStringLiteral("JoiningDate");
    case TeacherDate::Wedding:
        break;
    }
    return QStringLiteral("WeddingDate");
}

data::Rows teacherDateRows(data::Database& db, const std::vector<int>& teacherCodes, TeacherDate which) {
    // Without codes there is nothing to list, and the query never gets an empty IN ().
    if (teacherCodes.empty())
        return {};
    data::Params params;
    const QString column = teacherDateColumn(which);
    // counted is built before listed because its placeholders come first in the SQL text, so
    // params holds the codes twice in that order.
    const QString counted = placeholders(teacherCodes, params);
    const QString listed = placeholders(teacherCodes, params);
    // RowNo counts only the chosen teachers, so the numbering runs within the selection; teachers
    // with equal names share the higher number.
    return db.select(QStringLiteral("SELECT (SELECT COUNT(*) FROM TeacherMaster z WHERE z.TeacherCode > 0"
                                    " AND z.TeacherCode IN (%2) AND z.TeacherName <= b.TeacherName) AS RowNo,"
                                    " b.TeacherName, COALESCE(b.%1, '') AS %1 FROM TeacherMaster b"
                                    " WHERE b.TeacherCode > 0 AND b.TeacherCode IN (%3)"
                                    " ORDER BY b.TeacherName, b.TeacherCode")
                         .arg(column, counted, listed),
                     params);
}

data::Rows teacherAddressRows(data::Database& db, const std::vector<int>& teacherCodes) {
    if (teacherCodes.empty())
        return {};
    data::Params params;
    // Each blank part becomes one space rather than empty text. The state is reached through the
    // city, so a teacher without a city gets a blank citypin, without the pincode, and a blank
    // state.
    return db.select(
        QStringLiteral(
            "SELECT a.TeacherName || ',' AS TeacherName,"
            " CASE WHEN COALESCE(a.Address1, '') = '' THEN ' ' ELSE a.Address1 || ',' END AS Address1,"
            " CASE WHEN COALESCE(a.Address2, '') = '' THEN ' ' ELSE a.Address2 || ',' END AS Address2,"
            " CASE WHEN COALESCE(b.CityCode, 0) <= 0 THEN ' '"
            " ELSE b.CityName || '-' || COALESCE(a.Pincode, '') || ',' END AS citypin,"
            " CASE WHEN COALESCE(c.StateCode, 0) <= 0 THEN ' ' ELSE c.StateName || '.' END AS state"
            " FROM TeacherMaster a LEFT JOIN CityMaster b ON a.CityCode = b.CityCode"
            " LEFT JOIN StateMaster c ON b.StateCode = c.StateCode"
            " WHERE a.TeacherCode > 0 AND a.TeacherCode IN (%1) ORDER BY a.TeacherName, a.TeacherCode")
            .arg(placeholders(teacherCodes, params)),
        params);
}

// CT, and any other value, reaches the final return.
QString groupColumn(GroupKind kind) {
    switch (kind) {
    case GroupKind::CP:
        return QStringLiteral("CPGroupNo");
    case GroupKind::CC:
        return QStringLiteral("CCGroupNo");
    case GroupKind::CT:
        break;
    }
    return QStringLiteral("CTGroupNo");
}

data::Rows conditionalPeriodRows(data::Database& db, GroupKind kind) {
    // Inner joins keep only rows whose class, division, subject and teacher all exist. The group
    // column of the chosen kind is both the filter and the first sort key.
    return db.select(
        QStringLiteral(
            "SELECT a.CPGroupNo, a.CCGroupNo, a.CTGroupNo, a.NoOfSectionPeriods, b.ClassName,"
            " c.DivisionName, d.SubjectName, e.TeacherName FROM WorkAllotmentEntry a"
            " JOIN ClassDivisionMaster b ON a.ClassCode = b.ClassCode"
            " JOIN ClassDivisionDetails c ON c.ClassCode = a.ClassCode AND c.DivisionCode = a.DivisionCode"
            " JOIN SubjectMaster d ON a.SubjectCode = d.SubjectCode"
            " JOIN TeacherMaster e ON a.TeacherCode = e.TeacherCode"
            " WHERE a.%1 > 0 AND a.ClassCode > 0 AND a.SubjectCode > 0 AND a.TeacherCode > 0"
            " ORDER BY a.%1, b.ClassOrder, a.ClassCode, a.DivisionCode, e.TeacherName")
            .arg(groupColumn(kind)));
}

shell::WeekGrid conditionalPeriodGrid(const data::Rows& rows, GroupKind kind) {
    const QString group = groupColumn(kind);
    shell::WeekGrid g = listGrid(
        QStringLiteral("^ID           |^Class Name |^Division Name |<Subject Name                  |<Teacher "
                       "Name                                                         |^Periods   "),
        {group, "ClassName", "DivisionName", "SubjectName", "TeacherName", "NoOfSectionPeriods"}, rows);
    // Each change of group number turns the shade; the empty line that ends the grid keeps none.
    int turns = 0;
    // Grid line headerRows() + i holds row i, since listGrid adds one line per row in order. Group
    // numbers 1, 1, 2, 3 shade blue, blue, green, blue.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].toText(group) != rows[i - 1].toText(group))
            ++turns;
        const shell::Shade shade = turns % 2 == 0 ? shell::Shade::LightBlue : shell::Shade::LightGreen;
        for (int c = 0; c < g.columnCount(); ++c)
            g.setShade(g.headerRows() + int(i), c, shade);
    }
    return g;
}

// Whole minutes stay integers up to the text, so 2000 minutes are 33.20 and never a rounded fraction. A
// teacher's slot counts once, however many class-divisions share it (a combined class period has one row
// per class-division).
data::Rows workingHourRows(data::Database& db, int teacherCode) {
    data::Params params;
    QString counted, filter;
    // With teacherCode 0 neither filter is added and params stays empty. Otherwise the code is
    // bound twice, first for the Rowno subquery and then for the outer filter, in the order their
    // ? marks appear.
    if (teacherCode > 0) {
        counted = QStringLiteral(" AND z.TeacherCode = ?");
        filter = QStringLiteral(" AND c.TeacherCode = ?");
        params = {teacherCode, teacherCode};
    }
    // DISTINCT keeps one row per teacher, day and period before the lengths are summed. A teacher
    // with no placed period sums to 0 and prints "0.00". With a filter, Rowno counts only that
    // teacher, so the one row is numbered 1.
    return db.select(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM TeacherMaster z WHERE z.TeacherCode > 0") + counted +
            QStringLiteral(
                " AND z.TeacherName <= s.TeacherName) AS Rowno, s.TeacherName,"
                " printf('%d.%02d', s.m / 60, s.m % 60) AS HW FROM"
                " (SELECT c.TeacherCode, c.TeacherName, COALESCE(SUM(b.Minutes), 0) AS m"
                " FROM TeacherMaster c LEFT JOIN (SELECT DISTINCT TeacherCode, DayCode, PeriodCode FROM "
                "VaviDizer) a"
                " ON a.TeacherCode = c.TeacherCode"
                " LEFT JOIN PeriodDuration b ON a.PeriodCode = b.PeriodCode WHERE c.TeacherCode > 0") +
            filter +
            QStringLiteral(" GROUP BY c.TeacherCode, c.TeacherName) s ORDER BY s.TeacherName, s.TeacherCode"),
        params);
}

// HW is already formatted text from the SQL, so the grid shows it as it comes.
shell::WeekGrid workingHourGrid(const data::Rows& rows) {
    return listGrid(
        QStringLiteral("^Sl.No  |<Teacher Name                                    |^Hours / Week       "),
        {kSerialNumber, "TeacherName", "HW"}, rows);
}

namespace {

// The teacher `alias` is free at the day and period (and for the subject): its condition, with its
// values appended to `params`.
QString freeCondition(const QString& alias, int dayCode, int periodCode, int subjectCode,
                      data::Params& params) {
    // The ? marks come in the order subject, day, period, subject, and params is appended in that
    // same order. The subject is tested both for the allotment and for the busy slot.
    QString condition = QStringLiteral("%1.TeacherCode > 0").arg(alias);
    if (subjectCode > 0) {
        condition += QStringLiteral(" AND EXISTS (SELECT 1 FROM WorkAllotmentEntry w"
                                    " WHERE w.TeacherCode = %1.TeacherCode AND w.SubjectCode = ?)")
                         .arg(alias);
        params.push_back(subjectCode);
    }
    condition +=
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM VaviDizer v WHERE v.TeacherCode = %1.TeacherCode"
                       " AND v.DayCode = ? AND v.PeriodCode = ?")
            .arg(alias);
    params.push_back(dayCode);
    params.push_back(periodCode);
    if (subjectCode > 0) {
        condition += QStringLiteral(" AND v.SubjectCode = ?");
        params.push_back(subjectCode);
    }
    return condition + QStringLiteral(")");
}

}   // namespace

data::Rows freeTeacherRows(data::Database& db, int dayCode, int periodCode, int subjectCode) {
    data::Params params;
    // Each call appends its own values, so counted is built first to match its place before listed
    // in the SQL.
    const QString counted = freeCondition(QStringLiteral("z"), dayCode, periodCode, subjectCode, params);
    const QString listed = freeCondition(QStringLiteral("t"), dayCode, periodCode, subjectCode, params);
    // Unlike the name-based lists, RowNo counts free teachers by code, which is the order the rows
    // come in.
    return db.select(QStringLiteral("SELECT (SELECT COUNT(*) FROM TeacherMaster z WHERE %1"
                                    " AND z.TeacherCode <= t.TeacherCode) AS RowNo, t.TeacherName"
                                    " FROM TeacherMaster t WHERE %2 ORDER BY t.TeacherCode")
                         .arg(counted, listed),
                     params);
}

shell::WeekGrid freeTeacherGrid(const data::Rows& rows) {
    return listGrid(QStringLiteral("^Sl.No  |<Teacher Name                                               "),
                    {kSerialNumber, "TeacherName"}, rows);
}

namespace {

// The blank entry, then the (code, name) rows of the query; its table and column names are fixed.
std::vector<shell::ComboEntry> withBlank(data::Database& db, const QString& sql) {
    // The blank entry with code 0 comes first so the choice can be left empty. The query's columns
    // are read by position: code, then name.
    std::vector<shell::ComboEntry> list{{0, QStringLiteral(" ")}};
    for (const data::Row& r : db.select(sql))
        list.push_back({r.toInt(0), r.toText(1)});
    return list;
}

}   // namespace

std::vector<shell::ComboEntry> dayEntries(data::Database& db) {
    return withBlank(db, QStringLiteral("SELECT DayCode, DayName FROM DayMaster WHERE DayCode > 0"
                                        " ORDER BY DayCode, OriginalDayCode"));
}

std::vector<shell::ComboEntry> periodEntries(data::Database& db) {
    // COLLATE NOCASE sorts the names as text without regard to case, and PeriodCode breaks ties
    // between names that are equal apart from case.
    return withBlank(db,
                     QStringLiteral("SELECT PeriodCode, PeriodName FROM PeriodDuration WHERE PeriodCode > 0"
                                    " ORDER BY PeriodName COLLATE NOCASE, PeriodCode"));
}

}   // namespace reports
