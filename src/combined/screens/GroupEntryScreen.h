#pragma once
// What the combined-entry searches hand to the entry screen of their kind: the chosen listed row. Each
// entry screen (combined subject, teacher and class) loads the group from it and shows it in view mode,
// as its own LoadData does.

#include "shell/screens/ChildScreen.h"

#include <QString>

namespace combined {

// One listed row of a search: the group's number and the codes and names of the row.
struct ChosenGroupRow {
    int groupNo = 0;
    int classCode = 0;
    int divisionCode = 0;
    int subjectCode = 0;
    int teacherCode = 0;
    QString className;
    QString divisionName;
    QString subjectName;
};

class GroupEntryScreen : public shell::ChildScreen {
public:
    using shell::ChildScreen::ChildScreen;
    // Selects the row's class, division and subject where the screen has those lists, takes the codes
    // as the group's old ones and loads the group in view mode.
    virtual void loadChosenGroup(const ChosenGroupRow& row) = 0;
};

}   // namespace combined
