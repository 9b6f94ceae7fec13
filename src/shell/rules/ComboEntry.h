#pragma once
// One entry of a list that names rows by code: the code a screen stores, the name it shows. Every list
// of master rows is made of these.

#include <QString>

namespace shell {

struct ComboEntry {
    int code = 0;
    QString name;
    bool operator==(const ComboEntry&) const = default;
};

}   // namespace shell
