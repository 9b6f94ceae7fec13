#include "masters/screens/MasterCombo.h"

#include "data/Database.h"

#include <QComboBox>

namespace masters {

namespace {

const QString kBlank = QStringLiteral(" ");

}   // namespace

void setComboEntries(QComboBox* box, const std::vector<ComboEntry>& entries) {
    const QString before = box->currentText();
    {
        const QSignalBlocker quiet(box);
        box->clear();
        for (const ComboEntry& e : entries)
            box->addItem(e.name, e.code);
        int index = box->findText(before);
        if (index < 0)
            index = box->findText(kBlank);
        box->setCurrentIndex(index);
    }
    if (box->currentText() != before)
        emit box->currentTextChanged(box->currentText());
}

void fillMasterCombo(QComboBox* box, data::Database& db, MasterList list) {
    setComboEntries(box, masterComboEntries(db, list));
}

void fillCityCombo(QComboBox* box, data::Database& db, int stateCode) {
    box->setCurrentIndex(-1);
    setComboEntries(box, cityComboEntries(db, stateCode));
}

int comboCode(const QComboBox* box) {
    const int index = box->currentIndex();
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

void linkCityCombo(QComboBox* stateBox, QComboBox* cityBox, data::Database& db) {
    QObject::connect(stateBox, &QComboBox::currentTextChanged, cityBox,
                     [stateBox, cityBox, &db] { fillCityCombo(cityBox, db, comboCode(stateBox)); });
}

void showCity(QComboBox* stateBox, QComboBox* cityBox, data::Database& db, int cityCode) {
    const int stateCode = stateOfCity(db, cityCode);
    setComboCode(stateBox, stateCode);
    if (cityBox->findData(cityCode) < 0)
        fillCityCombo(cityBox, db, stateCode);
    setComboCode(cityBox, cityCode);
}

}   // namespace masters
