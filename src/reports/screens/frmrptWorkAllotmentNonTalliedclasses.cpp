/*
 * Defines the register behind the Non Tallied Classes screen as one static ListRegister. Its View
 * and Print lambdas each call readRows, so each of them reads the database afresh. The empty grid
 * is nonTalliedGrid built from no rows.
 */
#include "reports/screens/frmrptWorkAllotmentNonTalliedclasses.h"

#include "output/AllotmentLayouts.h"
#include "reports/rules/AllotmentRegisters.h"
#include "shell/screens/modVaviDizer.h"

namespace reports {

namespace {
// The periods per week come from SchoolWeek at the moment of each call, not from the time the
// register was built.
data::Rows readRows() {
    return nonTalliedClassDivisions(modVaviDizer::gcnnVaviDizer, modVaviDizer::SchoolWeek().periodsPerWeek());
}
}   // namespace

const ListRegister& nonTalliedClassesRegister() {
    // As a function-local static, the register is built on the first call and the same object is
    // returned after that.
    static const ListRegister r{
        {.formName = QStringLiteral("frmrptWorkAllotmentNonTalliedclasses"),
         .caption = QStringLiteral("Work Allotment Non Tallied Classes"),
         .helpNumber = 20,
         .widthTwips = 7200,
         .heightTwips = 5400,
         .emptyGrid = [] { return nonTalliedGrid({}); },
         .nothingFoundText = QStringLiteral("No Record Exists"),
         // The screen takes Enter as it comes, closes like any window, and tells a failed print plainly.
         .enterMovesFocus = false,
         .refusesClose = false,
         .printFailureIcon = Messages::Icon::None,
         .cancelBeforePrint = true},
        [] { return nonTalliedGrid(readRows()); },
        [] {
            return Printout{output::drWorkAllotmentNonTalliedClasses(readRows()),
                            QStringLiteral("Work Allotment Non Tallied Classes List"), QString()};
        }};
    return r;
}

}   // namespace reports
