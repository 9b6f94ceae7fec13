#include "masters/screens/MasterCombo.h"

#include "data/Database.h"

#include <QComboBox>

namespace masters {

void fillMasterCombo(QComboBox* box, data::Database& db, MasterList list) {
    setComboEntries(box, masterComboEntries(db, list));
}

void fillCityCombo(QComboBox* box, data::Database& db, int stateCode) {
    box->setCurrentIndex(-1);
    setComboEntries(box, cityComboEntries(db, stateCode));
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
