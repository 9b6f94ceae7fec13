/*
 * Describes the class teachers list as one static ListRegister, returned by reference for
 * ListRegisterForm. Unlike the two master lists it names a nothing-found text, so a View that
 * lists no line tells No Record Exists.
 */
#include "reports/screens/frmrptClassTeachersList.h"

#include "output/ListLayouts.h"
#include "reports/rules/ReportLists.h"
#include "shell/screens/modVaviDizer.h"

namespace reports {

using modVaviDizer::gcnnVaviDizer;

const ListRegister& classTeachersListRegister() {
    static const ListRegister r{{.formName = QStringLiteral("frmrptClassTeachersList"),
                                 .caption = QStringLiteral("Class Teachers List"),
                                 .helpNumber = 30,
                                 .widthTwips = 11000,
                                 .heightTwips = 6600,
                                 .emptyGrid = [] { return classTeacherGrid({}); },
                                 .nothingFoundText = QStringLiteral("No Record Exists"),
                                 .gridCaption = QStringLiteral("Class Teachers List")},
                                [] { return classTeacherGrid(classTeacherRows(gcnnVaviDizer)); },
                                [] {
                                    // classTeacherRows is read again rather than taken from the
                                    // grid on screen, so the printout holds the rows as they stand
                                    // at Print.
                                    return Printout{
                                        output::drClassTeacherList(classTeacherRows(gcnnVaviDizer)),
                                        QStringLiteral("LIST OF CLASS TEACHERS"), QString()};
                                }};
    return r;
}

}   // namespace reports
