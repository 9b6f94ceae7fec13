#pragma once
// The main window's menu bar, in display order: each entry's name (the objectName of its QAction, which
// the login matches against the privilege keys), caption, the entry it hangs under, whether it starts
// enabled, and the form its click opens.

#include <QString>
#include <vector>

namespace shell {

struct MenuEntry {
    enum class Kind { Group, Item, Separator, Command };
    const char* name;
    const char* caption;
    const char* parent;   // "" for the menu bar
    Kind kind;
    bool startsEnabled;
    const char* form;   // the form an item opens ("" when its click does something else)
};

const std::vector<MenuEntry>& MenuTree();

}   // namespace shell
