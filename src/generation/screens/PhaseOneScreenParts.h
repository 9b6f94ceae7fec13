#pragma once
// What the three source files of the phase I screen share: its fixed texts and colours, the hourglass
// pointer, and reading and writing grid cells as text (a cell never written reads as empty).

#include "generation/rules/PhaseOneSettings.h"

#include <QColor>
#include <QGuiApplication>
#include <QString>
#include <QTableWidget>

namespace generation::phaseonescreen {

inline constexpr QLatin1StringView kFormName{"frmAutoGenerationPhaseI"};
inline constexpr QLatin1StringView kNo{"No"};
inline constexpr QLatin1StringView kYes{"YES"};
inline constexpr QLatin1StringView kPendingSource{"AutoGenPhaseI"};

// Rows that may hold a setting: teachers rows 0..6, subjects rows 0..2; the row below stays empty.
constexpr int kTeacherRows = kMaxFreeTeachers;
constexpr int kSubjectRows = kMaxFreeSubjects;

// The validity colours, on the grid's cells and on the legend's swatches.
inline const QColor kYellow(255, 255, 225);
inline const QColor kGreen(225, 255, 225);
inline const QColor kRed(255, 200, 200);

struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

inline QString textAt(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

inline void setTextAt(QTableWidget* grid, int row, int col, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, col)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(col == 0 ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                    : Qt::Alignment(Qt::AlignCenter));
    grid->setItem(row, col, item);
}

// Cuts the grid to its one empty row.
inline void emptyGrid(QTableWidget* grid) {
    grid->setRowCount(0);
    grid->setRowCount(1);
}

}   // namespace generation::phaseonescreen
