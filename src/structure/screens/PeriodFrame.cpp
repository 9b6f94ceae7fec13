#include "structure/screens/PeriodFrame.h"

#include "shell/screens/CellEditors.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace structure {

namespace {

constexpr int kMinutesColumn = 2;

QString cellText(int value) { return value ? QString::number(value) : QString(); }

int twips(int value) { return shell::ChildScreen::twips(value); }

}   // namespace

PeriodFrame::PeriodFrame(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("fraPeriodDetails"));
    auto* layout = new QVBoxLayout(this);
    msgPeriodDuration = new QTableWidget(0, 3, this);
    msgPeriodDuration->setObjectName(QStringLiteral("msgPeriodDuration"));
    msgPeriodDuration->setHorizontalHeaderLabels(
        {QStringLiteral("Sl.No."), QStringLiteral("Period Name "), QStringLiteral("Duration In Minutes ")});
    msgPeriodDuration->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    msgPeriodDuration->horizontalHeader()->setHighlightSections(false);
    msgPeriodDuration->horizontalHeader()->setStretchLastSection(true);
    msgPeriodDuration->verticalHeader()->hide();
    msgPeriodDuration->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgPeriodDuration->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid (for Close) rather than walking its cells; Return, F2 or a digit opens the
    // minutes box of the current period.
    msgPeriodDuration->setTabKeyNavigation(false);
    shell::OpenCellBoxesByKeys(msgPeriodDuration, {kMinutesColumn});
    msgPeriodDuration->setColumnWidth(0, twips(600));
    msgPeriodDuration->setColumnWidth(1, twips(1100));
    msgPeriodDuration->installEventFilter(this);
    layout->addWidget(msgPeriodDuration, 1);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("Total Duration In Minutes :"), this));
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    totalRow->addWidget(lblTotal, 1);
    layout->addLayout(totalRow);
    cmdClose = shell::ChildScreen::addButton(QStringLiteral("cmdClose"), QStringLiteral("C&lose"), this);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    cmdClose->installEventFilter(this);

    txtDurationInMinutes = new QLineEdit(msgPeriodDuration->viewport());
    txtDurationInMinutes->setObjectName(QStringLiteral("txtDurationInMinutes"));
    txtDurationInMinutes->setMaxLength(3);
    txtDurationInMinutes->setFrame(false);
    txtDurationInMinutes->setAlignment(Qt::AlignCenter);
    txtDurationInMinutes->hide();
    txtDurationInMinutes->installEventFilter(this);
    modVaviDizer::SetKeyFilter(txtDurationInMinutes, modVaviDizer::KeyFilter::Numbers);

    // Every change of the editor is the cell's new minutes ("045" is 45, 0 an empty cell).
    connect(txtDurationInMinutes, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int row = shell::BoxRow(txtDurationInMinutes);
        if (!isVisible() || row < 0)
            return;
        msgPeriodDuration->setItem(row, kMinutesColumn, new QTableWidgetItem(cellText(text.toInt())));
        msgPeriodDuration->item(row, kMinutesColumn)->setTextAlignment(Qt::AlignCenter);
        CalculateTotalDuration();
    });
    connect(msgPeriodDuration, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == kMinutesColumn)
            placeEditor(row + 1);
    });
    connect(msgPeriodDuration->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PeriodFrame::hideEditor);
    connect(msgPeriodDuration->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &PeriodFrame::hideEditor);
}

PeriodRows PeriodFrame::rows() const {
    PeriodRows rows;
    for (int r = 0; r < msgPeriodDuration->rowCount(); ++r) {
        auto text = [&](int c) {
            const QTableWidgetItem* item = msgPeriodDuration->item(r, c);
            return item ? item->text() : QString();
        };
        rows.push_back({text(0).toInt(), text(1), text(kMinutesColumn).toInt()});
    }
    return rows;
}

void PeriodFrame::showRows(const PeriodRows& rows) {
    msgPeriodDuration->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const PeriodRow& p = rows[size_t(r)];
        const QString texts[] = {cellText(p.number), p.name, cellText(p.minutes)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            msgPeriodDuration->setItem(r, c, item);
        }
    }
}

void PeriodFrame::showTotal() { lblTotal->setText(QString::number(totalMinutes(rows()))); }

void PeriodFrame::CalculateTotalDuration() {
    const BoxRule r = minutesTotal(rows());
    if (r.refused()) {
        Messages::information(r.message);
        // Emptying the editor empties the cell just typed and counts again.
        txtDurationInMinutes->clear();
        return;
    }
    showTotal();
}

void PeriodFrame::placeEditor(int period) { MoveControls(txtDurationInMinutes, period, kMinutesColumn); }

int PeriodFrame::editorPeriod() const { return shell::BoxRow(txtDurationInMinutes) + 1; }

// A scroll takes the grid from under the editor: the editor lets go, and the grid keeps the keyboard at the
// current period, as after Esc (shell/screens/CellEditors.h).
void PeriodFrame::hideEditor() { txtDurationInMinutes->hide(); }

void PeriodFrame::MoveControls(QLineEdit* ctrl, int row, int column) {
    if (row < 1 || row > msgPeriodDuration->rowCount())
        return;
    const QScopedValueRollback placing(m_placing, true);
    ctrl->hide();   // the focus it had passes to the grid meanwhile
    shell::LayBoxOverCell(ctrl, msgPeriodDuration, row - 1, column);
    {
        const QSignalBlocker quiet(ctrl);
        const QTableWidgetItem* item = msgPeriodDuration->item(row - 1, column);
        ctrl->setText(item ? item->text() : QString());
    }
    ctrl->show();
    if (ctrl->isVisible() && ctrl->isEnabled())
        ctrl->setFocus();
}

void PeriodFrame::minutesKey(int key) {
    const int last = msgPeriodDuration->rowCount();
    const int period = editorPeriod();
    if (key == Qt::Key_Up) {
        if (period > 1)
            placeEditor(period - 1);
    } else if (period >= last) {   // Enter or Down on the last period
        cmdClose->setFocus();
    } else {
        placeEditor(period + 1);
    }
}

bool PeriodFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDurationInMinutes && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
            minutesKey(key);
            return true;
        }
    } else if (watched == cmdClose && event->type() == QEvent::KeyPress) {
        // The screen's Enter-moves-on is off while the frame is open: Enter presses Close, as on any
        // focused button of the desktop.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdClose->click();
            return true;
        }
    } else if (watched == msgPeriodDuration && event->type() == QEvent::FocusIn) {
        // The grid entered by Tab, Shift+Tab or the mouse passes its focus on to the editor, over the
        // current period's minutes. The grid that takes the keyboard back from the editor closed by Esc
        // (or from another window) keeps it, so that the arrows move between the periods.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_placing)
            return QGroupBox::eventFilter(watched, event);
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason) {
            const int current = msgPeriodDuration->currentRow();
            placeEditor(current < 0 ? 1 : current + 1);
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

}   // namespace structure

#include "moc_PeriodFrame.cpp"
