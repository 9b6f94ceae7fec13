#include "reports/rules/Lists.h"

#include "reports/rules/RegisterGrid.h"

namespace reports {

namespace {

// The columns of a master that a plain list shows; names from this fixed list only, never from input.
struct Master {
    const char* table;
    const char* code;
    const char* name;
    const char* shortName;
    const char* caption;   // "Subject": "Subject Name", "Subject Short Name"
    int padding;           // the blanks that widen the name column of the grid
};
constexpr Master kSubjects{"SubjectMaster", "SubjectCode", "SubjectName", "SubjectShortName", "Subject", 36};
constexpr Master kTeachers{"TeacherMaster", "TeacherCode", "TeacherName", "TeacherShortName", "Teacher", 53};

// The name columns compare without regard to case (their collation), in the order and in RowNo alike.
data::Rows listOf(data::Database& db, const Master& m) {
    return db.select(
        QStringLiteral("SELECT a.%2, a.%3, (SELECT COUNT(*) FROM %1 z WHERE z.%4 > 0 AND z.%2 <= a.%2) "
                       "AS RowNo FROM %1 a WHERE a.%4 > 0 ORDER BY a.%2, a.%4")
            .arg(QLatin1String(m.table), QLatin1String(m.name), QLatin1String(m.shortName),
                 QLatin1String(m.code)));
}

shell::WeekGrid gridOf(const data::Rows& rows, const Master& m) {
    const QString caption = QLatin1String(m.caption);
    return listGrid(QStringLiteral("^Sl.No.|<%1 Name").arg(caption) + QString(m.padding, QLatin1Char(' ')) +
                        QStringLiteral("|<%1 Short Name ").arg(caption),
                    {kSerialNumber, QLatin1String(m.name), QLatin1String(m.shortName)}, rows);
}

}   // namespace

data::Rows subjectList(data::Database& db) { return listOf(db, kSubjects); }
shell::WeekGrid subjectListGrid(const data::Rows& rows) { return gridOf(rows, kSubjects); }
data::Rows teacherList(data::Database& db) { return listOf(db, kTeachers); }
shell::WeekGrid teacherListGrid(const data::Rows& rows) { return gridOf(rows, kTeachers); }

}   // namespace reports
