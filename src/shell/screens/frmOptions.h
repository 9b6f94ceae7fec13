#pragma once
// The options screen: the program's one setting, whether every screen asks before it closes. Save
// (which needs the "S" right of the options screen) stores it and puts it in force at once.

#include "shell/screens/ChildScreen.h"

class QCheckBox;

namespace shell {

class frmOptions : public ChildScreen {
    Q_OBJECT

public:
    frmOptions();

    void cmdSave_Click();
    void cmdCancel_Click();

private:
    // Shows the stored option and disables Save.
    void DisplayOptions();

    QCheckBox* chkPrompt;
    QPushButton* cmdSave;
};

}   // namespace shell
