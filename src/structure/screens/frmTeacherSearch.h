#pragma once
// The teacher search: criteria (a part of the name, a least number of weekly periods, a state, a city), a
// grid of the teachers found, and a chosen row loaded into the teacher master, which is opened again when
// it was closed meanwhile. Reads only.

#include "shell/screens/ChildScreen.h"
#include "structure/rules/TeacherSearchRules.h"

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace shell {
class RowChoice;
}

namespace structure {

class frmTeacherSearch : public shell::ChildScreen {
    Q_OBJECT

public:
    frmTeacherSearch();

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private Q_SLOTS:
    void cmdSearch_Click();
    void cmdCancel_Click();

private:
    TeacherCriteria criteria() const;
    void showRows(const std::vector<TeacherFound>& rows);
    void chooseRow(int row);

    QLineEdit* txtTeacherName = nullptr;
    QLineEdit* txtPeriods = nullptr;
    QComboBox* dbcStateName = nullptr;
    QComboBox* dbcCityName = nullptr;
    QTableView* dgdDetails = nullptr;
    shell::RowChoice* m_rowChoice = nullptr;   // a row is chosen by a click, Enter or Space, not by moving
    QStandardItemModel* m_model = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    std::vector<TeacherFound> m_rows;   // what the grid shows, row for row
};

}   // namespace structure
