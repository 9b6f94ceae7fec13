/*
 * Refills combo boxes and reads or chooses their entries by name or by code (kept as item data),
 * with " " as the blank choice.
 */
#include "shell/screens/ComboBoxes.h"

#include <QComboBox>

namespace shell {

namespace {

const QString kBlank = QStringLiteral(" ");

}   // namespace

void setComboEntries(QComboBox* box, const std::vector<ComboEntry>& entries) {
    const QString before = box->currentText();
    {
        // Signals stay blocked while the list is emptied and refilled, so listeners never see the
        // passing empty text.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const ComboEntry& e : entries)
            box->addItem(e.name, e.code);
        int index = box->findText(before);
        if (index < 0)
            index = box->findText(kBlank);
        box->setCurrentIndex(index);
    }
    // For example, "Delhi" no longer listed leaves " " chosen, and one currentTextChanged follows.
    if (box->currentText() != before)
        emit box->currentTextChanged(box->currentText());
}

int comboCode(const QComboBox* box) {
    const int index = box->currentIndex();
    // Index -1, meaning nothing is chosen, reads as code 0.
    return index < 0 ? 0 : box->itemData(index).toInt();
}

bool comboIsBlank(const QComboBox* box) { return box->currentText().trimmed().isEmpty(); }

void setComboText(QComboBox* box, const QString& name) { box->setCurrentIndex(box->findText(name)); }

void clearCombo(QComboBox* box) { setComboText(box, kBlank); }

bool setComboCode(QComboBox* box, int code) {
    const int index = box->findData(code);
    box->setCurrentIndex(index);
    return index >= 0;
}

}   // namespace shell
