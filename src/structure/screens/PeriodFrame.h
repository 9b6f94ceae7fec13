#pragma once
// The school set-up's period frame: the grid of the periods of a day (number, name, minutes), the total
// of their minutes, Close, and the borderless minutes editor that floats over the minutes cells. Only the
// minutes are ever edited; a day holds at most 1440 minutes.

#include "structure/rules/SchoolSetupRules.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace structure {

class PeriodFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit PeriodFrame(QWidget* parent);

    PeriodRows rows() const;
    void showRows(const PeriodRows& rows);
    // Shows the total of the minutes, or refuses a day above 1440 minutes: the message, and the minutes
    // just typed taken out again.
    void CalculateTotalDuration();
    void showTotal();
    // Lays the minutes editor over the minutes of that period (from 1) and gives it the focus.
    void placeEditor(int period);
    void hideEditor();
    // The period the minutes editor lies over, 0 while none.
    int editorPeriod() const;
    QPushButton* closeButton() const { return cmdClose; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveControls(QLineEdit* ctrl, int row, int column);
    void minutesKey(int key);

    QTableWidget* msgPeriodDuration;
    QLabel* lblTotal;
    QPushButton* cmdClose;
    QLineEdit* txtDurationInMinutes;
    bool m_placing = false;   // the editor is being moved: the grid taking the focus meanwhile places none
};

}   // namespace structure
