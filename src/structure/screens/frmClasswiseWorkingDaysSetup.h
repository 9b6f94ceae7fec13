#pragma once
// Each class's working days per week, in a grid of the classes by class code with a number box laid over
// the days cell being edited. Every activation re-seeds the table when the classes changed and reloads
// the grid (unsaved changes are dropped). The screen has no menu: the phase I settings screen opens it by
// its form name, modVaviDizer::ShowForm("frmClasswiseWorkingDaysSetup").

#include "shell/screens/ChildScreen.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace structure {

class frmClasswiseWorkingDaysSetup : public shell::ChildScreen {
    Q_OBJECT

public:
    frmClasswiseWorkingDaysSetup();

    // Re-seeds the table when needed and refills the grid; leaves the screen idle.
    void LoadData();
    // Lays the editor over the cell and focuses it.
    void MoveControls(QLineEdit* ctrl, int lngRowno, int lngColno);
    void HideControls();

private Q_SLOTS:
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void activated() override;

private:
    bool isClassRow(int row) const;
    void editCell(int row, int column);
    void editorTextChanged(const QString& text);
    void editorEnter();

    int m_schoolDays = 0;
    bool m_placing = false;   // the editor is being laid over a cell: its text is the cell's, not typed

    QWidget* fraClassDetails = nullptr;
    QTableWidget* msgClassDetails = nullptr;
    QLineEdit* txtWorkingDays = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
};

}   // namespace structure
