/*
 * Checks the shortfall before the excess, so a Yes to the caller's question still ends the road
 * when some class-division exceeds the week.
 */
#include "shell/screens/AllotmentGate.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

namespace shell {

bool PassesAllotmentGate(const QString& shortQuestion) {
    if (modVaviDizer::IsPeriodsShort() && !Messages::askYesNo(shortQuestion, Messages::Icon::Information))
        return false;
    // An excess returns false whether or not the user chooses to view the details screen.
    if (modVaviDizer::IsPeriodsExceeded()) {
        if (Messages::askYesNo(QStringLiteral("'Periods Alloted' Is Greater Than 'Periods Per Week' For Some "
                                              "Classes.\rDo You Want To View The Details ?"),
                               Messages::Icon::Information))
            modVaviDizer::ShowFormAfresh(QStringLiteral("frmBlankPeriods"));
        return false;
    }
    return true;
}

}   // namespace shell
