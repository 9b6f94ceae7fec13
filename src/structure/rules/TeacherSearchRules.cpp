/*
 * Runs one read-only query over TeacherMaster, joined to its city, that city's state and the blood
 * group, and narrows it with one clause and one bound parameter for each criterion that is given.
 * The SQL text and the parameter list grow in step, so each ? meets its value in order. The rows
 * come back in name order and are copied column by column into TeacherFound.
 */
#include "structure/rules/TeacherSearchRules.h"

#include "data/Database.h"
#include "masters/rules/MasterRules.h"

namespace structure {

std::vector<TeacherFound> searchTeachers(data::Database& db, const TeacherCriteria& criteria) {
    // A teacher's state is the state of the teacher's city.
    QString sql = QStringLiteral(
        "SELECT a.TeacherCode, a.TeacherName, a.TeacherShortName, a.Telephone, a.NoOfPeriods, a.SeniorityNo, "
        "CASE WHEN d.StateCode = 0 THEN '' ELSE d.StateName END, "
        "CASE WHEN b.CityCode = 0 THEN '' ELSE b.CityName END, c.BloodGroupName "
        "FROM TeacherMaster a LEFT JOIN CityMaster b ON a.CityCode = b.CityCode "
        "LEFT JOIN StateMaster d ON d.StateCode = b.StateCode "
        "LEFT JOIN BloodGroupMaster c ON a.BloodGroupCode = c.BloodGroupCode WHERE a.TeacherCode > 0");
    data::Params params;
    // A name of only spaces adds no clause. The ESCAPE clause makes the backslash the escape
    // character of the pattern that masters::containsLikePattern builds.
    if (!criteria.name.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.TeacherName LIKE ? ESCAPE '\\'");
        params.push_back(masters::containsLikePattern(criteria.name));
    }
    if (criteria.minPeriods > 0) {
        sql += QStringLiteral(" AND a.NoOfPeriods >= ?");
        params.push_back(criteria.minPeriods);
    }
    // The state is matched through the joined city's state row, so a teacher whose city code finds
    // no CityMaster row never matches a state.
    if (criteria.stateCode > 0) {
        sql += QStringLiteral(" AND d.StateCode = ?");
        params.push_back(criteria.stateCode);
    }
    if (criteria.cityCode > 0) {
        sql += QStringLiteral(" AND a.CityCode = ?");
        params.push_back(criteria.cityCode);
    }
    sql += QStringLiteral(" ORDER BY a.TeacherName");

    std::vector<TeacherFound> found;
    // The columns are read in the order of TeacherFound's fields. The state and city come back as
    // '' when their code is 0.
    for (const data::Row& r : db.select(sql, params))
        found.push_back({r.toInt(0), r.toText(1), r.toText(2), r.toText(3), r.toInt(4), r.toInt(5),
                         r.toText(6), r.toText(7), r.toText(8)});
    return found;
}

}   // namespace structure
