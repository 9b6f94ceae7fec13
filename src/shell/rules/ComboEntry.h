#pragma once
// One entry of a list box that names rows by code: the code a screen stores, the name it shows.

#include <QString>

namespace shell {

struct ComboEntry {
    int code = 0;
    QString name;
};

}   // namespace shell
