#pragma once
// The one screen of the six time tables. A class view chooses a class and one of its divisions, the
// teacher view a teacher, the all-classes grid is filled by View and the two teacher grids by a choice in
// the sort box; what else sets them apart (captions, the grid's name, the export's titles, how a failed
// export is shown) is a value of the screen's description. The grids come from views/rules/TimeTables.h.

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "views/rules/TimeTables.h"

class QComboBox;
class QPushButton;

namespace shell {
class WeekGridView;
}

namespace views {

enum class TimeTableKind { Class, ClassTeacher, Teacher, AllClasses, AllTeachers, FreeTeachers };

struct TimeTableDescription {
    TimeTableKind kind;
    QString formName;
    QString caption;
    int helpNo = 0;
    int heightTwips = 5280;   // every one is 11295 twips wide
    QString gridName;         // "msgClass"
    QString frameCaption;     // "Class VaviDizer"
    QString exportTitle;      // "CLASS TIME TABLE"
    Messages::Icon exportFailureIcon = Messages::Icon::Information;
};

const TimeTableDescription& timeTableScreen(TimeTableKind kind);

class TimeTableScreen : public shell::ChildScreen {
    Q_OBJECT

public:
    explicit TimeTableScreen(const TimeTableDescription& description, QWidget* parent = nullptr);

    const TimeTableDescription& description() const { return m_d; }

private:
    void cboClass_Click();
    void cboDivision_Click();
    void cboTeacher_Click();
    void cboSort_Click();
    void cmdView_Click();
    void cmdExport_Click();
    void cmdCancel_Click();

    bool isSingleView() const;
    shell::Week currentWeek() const;
    // The grid as the screen's headers leave it, with no placed period; Export off.
    void FormatGrid();
    // Fills the grid for what is chosen; Export as the view's rule says.
    void FillGrid();
    void FillClassCombo();
    void show(const FilledGrid& filled, bool exportable);

    const TimeTableDescription& m_d;
    QComboBox* cboClass = nullptr;
    QComboBox* cboDivision = nullptr;
    QComboBox* cboTeacher = nullptr;
    QComboBox* cboSort = nullptr;
    shell::WeekGridView* m_grid = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
};

// The six screens, each its description on the one screen.
template <TimeTableKind Kind> class TimeTableForm : public TimeTableScreen {
public:
    TimeTableForm() : TimeTableScreen(timeTableScreen(Kind)) {}
};
using frmrptClassTT = TimeTableForm<TimeTableKind::Class>;
using frmrptClassTeacherTT = TimeTableForm<TimeTableKind::ClassTeacher>;
using frmrptTeacherTT = TimeTableForm<TimeTableKind::Teacher>;
using frmrptAllClassesTT = TimeTableForm<TimeTableKind::AllClasses>;
using frmrptAllTeacherTT = TimeTableForm<TimeTableKind::AllTeachers>;
using frmrptFreeTeacherTT = TimeTableForm<TimeTableKind::FreeTeachers>;

}   // namespace views
