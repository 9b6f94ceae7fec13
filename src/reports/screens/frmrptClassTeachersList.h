#pragma once
// The class teachers list: nothing to choose; its description is all there is to the screen.

#include "reports/screens/RegisterScreen.h"

namespace reports {

const ListRegister& classTeachersListRegister();
using frmrptClassTeachersList = ListRegisterForm<&classTeachersListRegister>;

}   // namespace reports
