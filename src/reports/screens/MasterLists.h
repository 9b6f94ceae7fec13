#pragma once
// The subject list and the teachers list: nothing to choose, each register its description.

#include "reports/screens/RegisterScreen.h"

namespace reports {

const ListRegister& subjectListRegister();
const ListRegister& teachersListRegister();
using frmrptSubjectList = ListRegisterForm<&subjectListRegister>;
using frmrptTeachersList = ListRegisterForm<&teachersListRegister>;

}   // namespace reports
