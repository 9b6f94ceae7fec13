/*
 * Describes the subject list and the teachers list as ListRegister values. Each function builds
 * its description once, in a function-local static, and returns that same object on every call.
 * ListRegisterForm hands it to ListRegisterScreen, which keeps it by reference. Neither list has
 * choices or a nothing-found text, so each screen has only View, Cancel, Print and Exit.
 */
#include "reports/screens/MasterLists.h"

#include "output/ListLayouts.h"
#include "reports/rules/Lists.h"
#include "shell/screens/modVaviDizer.h"

namespace reports {

using modVaviDizer::gcnnVaviDizer;

const ListRegister& subjectListRegister() {
    // View and Print each call subjectList again, so a Print carries the rows as they stand when
    // it runs, not the rows last shown. The empty grid is subjectListGrid of no rows, so it keeps
    // its header.
    static const ListRegister r{{.formName = QStringLiteral("frmrptSubjectList"),
                                 .caption = QStringLiteral("Subject List"),
                                 .helpNumber = 31,
                                 .widthTwips = 7800,
                                 .heightTwips = 6000,
                                 .emptyGrid = [] { return subjectListGrid({}); },
                                 .gridCaption = QStringLiteral("List of Subjects")},
                                [] { return subjectListGrid(subjectList(gcnnVaviDizer)); },
                                [] {
                                    return Printout{output::drSubjectList(subjectList(gcnnVaviDizer)),
                                                    QStringLiteral("LIST OF SUBJECTS"), QString()};
                                }};
    return r;
}

const ListRegister& teachersListRegister() {
    // Built the same way as the subject list, with teacherList read afresh by View and by Print.
    // Only the size, help number and captions differ.
    static const ListRegister r{{.formName = QStringLiteral("frmrptTeachersList"),
                                 .caption = QStringLiteral("Teachers List"),
                                 .helpNumber = 32,
                                 .widthTwips = 9000,
                                 .heightTwips = 6000,
                                 .emptyGrid = [] { return teacherListGrid({}); },
                                 .gridCaption = QStringLiteral("List of Teachers")},
                                [] { return teacherListGrid(teacherList(gcnnVaviDizer)); },
                                [] {
                                    return Printout{output::drTeachersList(teacherList(gcnnVaviDizer)),
                                                    QStringLiteral("LIST OF TEACHERS"), QString()};
                                }};
    return r;
}

}   // namespace reports
