/*
 * Searches saved combined groups of one kind. groupSearchQuery names the kind's group and system
 * columns and its confirm text; searchGroups builds a filtered query over the named allotments
 * from them. groupNumberOf turns the typed group number into a filter value.
 */
#include "combined/rules/CombinedSearch.h"

#include "data/Database.h"

namespace combined {

// Each description is built once on first call. A value outside the three kinds falls through to
// the subject description.
const GroupSearchQuery& groupSearchQuery(Kind kind) {
    static const GroupSearchQuery teacher{Kind::Teacher, "CTGroupNo", "CTSystem",
                                          "Do You Want To View All Combined Teacher Entry Details ?"};
    static const GroupSearchQuery classes{Kind::Class, "CCGroupNo", "CCSystem",
                                          "Do You Want To View All Combined Class Entry Details ?"};
    static const GroupSearchQuery subject{Kind::Subject, "CPGroupNo", "",
                                          "Do You Want To View All Combined Subject Entry Details ?"};
    switch (kind) {
    case Kind::Teacher:
        return teacher;
    case Kind::Class:
        return classes;
    case Kind::Subject:
        break;
    }
    return subject;
}

std::vector<FoundGroupRow> searchGroups(data::Database& db, Kind kind, const GroupSearchFilters& filters) {
    const GroupSearchQuery& q = groupSearchQuery(kind);
    const QString group = QStringLiteral("a.") + QLatin1String(q.groupColumn);
    QString sql = QStringLiteral("SELECT ") + kSubjectRowColumns + QStringLiteral(", %1 ").arg(group) +
                  kNamedAllotments + QStringLiteral("WHERE %1>0").arg(group);
    // An empty system column, as for combined subject, adds no filter. Otherwise system rows are
    // left out so each group lists only its user rows.
    if (*q.systemColumn)
        sql += QStringLiteral(" AND COALESCE(a.%1,'')=''").arg(QLatin1String(q.systemColumn));
    data::Params params;
    // A value of 0 or below leaves that filter off. Parameters are pushed in the same order as
    // their placeholders.
    auto narrow = [&](const QString& condition, int value) {
        if (value <= 0)
            return;
        sql += condition;
        params.push_back(value);
    };
    narrow(QStringLiteral(" AND a.ClassCode=?"), filters.classCode);
    narrow(QStringLiteral(" AND a.SubjectCode=?"), filters.subjectCode);
    narrow(QStringLiteral(" AND a.TeacherCode=?"), filters.teacherCode);
    narrow(QStringLiteral(" AND %1=?").arg(group), filters.groupNo);
    // Each group's rows come together, in table order.
    sql += QStringLiteral(" ORDER BY %1, a.rowid").arg(group);

    std::vector<FoundGroupRow> out;
    for (const data::Row& r : db.select(sql, params))
        out.push_back({r.toInt(10), subjectRowOf(r)});
    return out;
}

// Base-10 parse of the trimmed text: "12" gives 12, while "abc", "0" and "-3" give 0, which means
// no group filter.
int groupNumberOf(const QString& boxText) {
    bool ok = false;
    const int n = boxText.trimmed().toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

}   // namespace combined
