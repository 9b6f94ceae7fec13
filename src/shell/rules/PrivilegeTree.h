#pragma once
// The fixed list of everything a login can be granted: the menu groups, the screens and functions the
// menus open, and the buttons of those screens, as one tree in a fixed order. A ticked node is stored as
// one UserPrivilegeDetails row (FormName, ButtonName): a button node gives its screen's form name and
// its letter ("N", "E", "X", "B", "S"), every other node its own key and "D". A "D" row enables the menu
// "mnu" + key at login; the other letters answer CheckPrivilege. The tree is built here, never read
// from the database.

#include <QString>
#include <set>
#include <vector>

namespace shell {

struct PrivilegeNode {
    int index;         // 1..96, the order of the tree; a node's descendants directly follow it
    QString key;       // unique, compared with case
    QString caption;   // the text shown
    QString parent;    // the key of the node it hangs under; empty for the four roots
    int parentIndex;   // 0 for the roots
};

// The 96 nodes in index order (the node of index i is at position i - 1).
const std::vector<PrivilegeNode>& PrivilegeTree();
const PrivilegeNode& PrivilegeNodeAt(int index);

// The nodes that the first login must hold and that no save may leave without an unblocked holder:
// the Utilities menu, the user master, the privilege screen and its New and Edit buttons.
inline constexpr int kUtilitiesNode = 79;
inline constexpr int kUserMasterNode = 85;
inline constexpr int kPrivilegeScreenNode = 89;
inline constexpr int kPrivilegeNewNode = 90;
inline constexpr int kPrivilegeEditNode = 91;
const std::vector<int>& AdministratorNodes();

// The ticked nodes of a login, by index (iterated in index order).
using TickedNodes = std::set<int>;

struct PrivilegeRow {
    QString formName;
    QString buttonName;
    bool operator==(const PrivilegeRow&) const = default;
};

// The row a ticked node is stored as.
PrivilegeRow RowOfNode(int index);
// The node a stored row ticks; 0 when it matches no key (exactly, with case).
int NodeOfRow(const PrivilegeRow& row);
// The rows of the ticked nodes, in index order.
std::vector<PrivilegeRow> RowsOfTicks(const TickedNodes& ticks);
// The nodes the rows tick; rows that match no key tick nothing.
TickedNodes TicksOfRows(const std::vector<PrivilegeRow>& rows);

// Every node below the node (its children, their children and so on), in index order. A tick or untick
// by the user spreads to exactly these; the nodes above never change.
std::vector<int> Descendants(int index);

// True when the ticks hold every administrator node.
bool HoldsAdministratorNodes(const TickedNodes& ticks);

}   // namespace shell
