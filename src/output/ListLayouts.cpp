#include "output/ListLayouts.h"

namespace output {

Report drSubjectList(const data::Rows& rows) {
    Report r(QStringLiteral("drSubjectList"), QStringLiteral("Subject List"));
    addTable(r,
             {{QStringLiteral("Sl.No"), QStringLiteral("RowNo"), 15, Align::Center},
              {QStringLiteral("Subject Name"), QStringLiteral("SubjectName"), 80},
              {QStringLiteral("Subject Short Name"), QStringLiteral("SubjectShortName"), 40, Align::Center}});
    r.pageFooter.add(pageNumber());
    r.rows = rows;
    return r;
}

Report drTeachersList(const data::Rows& rows) {
    Report r(QStringLiteral("drTeachersList"), QStringLiteral("Teachers List"));
    addTable(r,
             {{QStringLiteral("Sl.No"), QStringLiteral("RowNo"), 15, Align::Center},
              {QStringLiteral("Teacher Name"), QStringLiteral("TeacherName"), 100},
              {QStringLiteral("Teacher Short Name"), QStringLiteral("TeacherShortName"), 40, Align::Center}});
    r.control(QStringLiteral("Section2"), QStringLiteral("Label2")).align = Align::Center;
    r.pageFooter.add(pageNumber(Align::Right));
    r.rows = rows;
    return r;
}

}   // namespace output
