#pragma once
// The class-divisions whose allotted periods differ from the week's, with the periods still to allot
// (below 0: allotted beyond the week), read afresh by View and by Print. Nothing to choose: the register
// is its description.

#include "reports/screens/RegisterScreen.h"

namespace reports {

const ListRegister& nonTalliedClassesRegister();
using frmrptWorkAllotmentNonTalliedclasses = ListRegisterForm<&nonTalliedClassesRegister>;

}   // namespace reports
