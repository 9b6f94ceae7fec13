/*
 * Builds the privilege tree once from a static table and converts between ticked node indices and
 * stored (FormName, ButtonName) rows. build places each screen's button nodes directly after the
 * screen, so every subtree is a contiguous run, and Descendants relies on that. RowOfNode and
 * NodeOfRow translate both ways through one ending table. The tree and its key index are
 * function-local statics, built on first use and shared afterwards.
 */
#include "shell/rules/PrivilegeTree.h"

#include <QHash>
#include <stdexcept>

namespace shell {

namespace {

// The buttons a screen's node carries, as its children directly after it.
enum Buttons : unsigned {
    // These are bit flags, combined with | in kEntries. build tests them in the order New, Edit,
    // Delete.
    None = 0,
    New = 1,
    Edit = 2,
    Delete = 4,
    NewEdit = New | Edit,
    All = New | Edit | Delete
};

// A parent must be an earlier entry's key, or empty for a root, because build resolves parentIndex
// only from keys it has already added.
struct Entry {
    const char* key;
    const char* caption;
    const char* parent;
    unsigned buttons = None;
    // A single child of its own: the backup/restore button and the options' Save.
    const char* ownButtonKey = nullptr;
    const char* ownButtonCaption = nullptr;
};

// The tree as the menus stand; a screen's button nodes are expanded from its `buttons`.
const Entry kEntries[] = {
    {"Masters", "Master", ""},
    {"frmStateMaster", "State Master", "Masters", All},
    {"frmCityMaster", "City Master", "Masters", All},
    {"frmSchoolSetup", "School Setup", "Masters", NewEdit},
    {"frmClassSectionEntry", "Class Section Master", "Masters", NewEdit},
    {"frmBloodGroupMaster", "Blood Group Setup", "Masters", All},
    {"frmSubjectMaster", "Subject Master", "Masters", All},
    {"frmSalutationMaster", "Salutation Master", "Masters", All},
    {"frmTeacherMaster", "Teacher Master", "Masters", All},
    {"VaviDizerEntry", "VaviDizerEntry", ""},
    {"frmrptWorkAllotmentEntryFormat", "Work Allotment Entry Format", "VaviDizerEntry"},
    {"frmWorkAllotmentEntry", "Work Allotment Entry", "VaviDizerEntry", All},
    {"frmClassTeacherAllotmentEntry", "Class Teacher Allotment Entry", "VaviDizerEntry", All},
    {"frmCombinedSubjectEntry", "Combined Subject Entry", "VaviDizerEntry", All},
    {"frmCombinedClassEntry", "Combined Class Entry", "VaviDizerEntry", All},
    {"frmCombinedTeacherEntry", "Combined Teacher Entry", "VaviDizerEntry", All},
    {"frmManualPeriodsEntry", "Manual Periods Entry", "VaviDizerEntry"},
    {"frmAutoGenerationPhaseI", "Auto Generation Phase I", "VaviDizerEntry", All},
    {"frmAutoGenerationPhaseII", "Auto Generation Phase II", "VaviDizerEntry"},
    {"frmSubstituteAllotment", "Substitute Allotment", "VaviDizerEntry"},
    {"Reports", "Reports", ""},
    {"frmrptWorkAllottmentDetails", "Work Allottment Details", "Reports"},
    {"frmrptWorkAllotmentNonTalliedclasses", "Work Allottment Non Tallied Classes", "Reports"},
    {"frmrptTeacherTT", "Teacher VaviDizer", "Reports"},
    {"frmrptClassTT", "Class VaviDizer", "Reports"},
    {"frmrptClassTeacherTT", "Class Teacher VaviDizer", "Reports"},
    {"frmrptAllTeacherTT", "All Teacher VaviDizer", "Reports"},
    {"frmrptAllClassesTT", "All Class VaviDizer", "Reports"},
    {"frmrptFreeTeacherTT", "Free Teacher VaviDizer", "Reports"},
    {"frmrptTeacherwiseWorkingHours", "Teacherwise Working Hours", "Reports"},
    {"frmrptFreePeriodTeacherList", "Free Period Teacher List", "Reports"},
    {"frmrptConditionalPeriodsDisplay", "Conditional Periods Display", "Reports"},
    {"frmrptClassTeachersList", "Class Teachers List", "Reports"},
    {"frmrptSubjectList", "Subject List", "Reports"},
    {"frmrptTeachersList", "Teachers List", "Reports"},
    {"frmrptTeachersDetails", "Teacher Details", "Reports"},
    {"frmrptSubstituteList", "Substitute List", "Reports"},
    {"frmrptLeaveList", "Leave List", "Reports"},
    {"Utilities", "Utilities", ""},
    {"VaviDizerUtility", "VaviDizer Utility", "Utilities"},
    {"DeleteWorkAllotmentEntries", "Delete Work Allotment Entries", "VaviDizerUtility"},
    {"DeleteManualVaviDizerEntries", "Delete Manual VaviDizer Entries", "VaviDizerUtility"},
    {"DeleteAutoGenerationPhase1Entries", "Delete Auto Generation Phase 1 Entries", "VaviDizerUtility"},
    {"DeleteAutoGenerationPhase2Entries", "Delete Auto Generation Phase 2 Entries ", "VaviDizerUtility"},
    {"frmUtilUserMaster", "User Master", "Utilities", All},
    {"frmUtilUserPrivilegeMaster", "User Privileges", "Utilities", NewEdit},
    {"frmFileBackupRestore", "Database Backup Restore", "Utilities", None, "frmFileBackupRestoreBackup",
     "Back Up/Re store"},
    {"frmCompactDatabase", "Compress Database Size", "Utilities"},
    {"frmOptions", "Options", "Utilities", None, "frmOptionsSave", "Save"},
};

std::vector<PrivilegeNode> build() {
    std::vector<PrivilegeNode> nodes;
    QHash<QString, int> indexOf;
    auto add = [&](const QString& key, const QString& caption, const QString& parent) {
        // Indices are 1-based and follow the order of insertion. Masters becomes 1, frmStateMaster
        // 2, its New, Edit and Delete 3, 4 and 5, and frmCityMaster 6.
        const int index = int(nodes.size()) + 1;
        // A parent that has not been added yet would give parentIndex 0, the same as a root. So a
        // parent always has a smaller index than its children.
        nodes.push_back({index, key, caption, parent, parent.isEmpty() ? 0 : indexOf.value(parent)});
        indexOf.insert(key, index);
    };
    for (const Entry& e : kEntries) {
        const QString key = QLatin1String(e.key);
        add(key, QLatin1String(e.caption), QLatin1String(e.parent));
        static const std::pair<unsigned, const char*> kButtons[] = {
            {New, "New"}, {Edit, "Edit"}, {Delete, "Delete"}};
        // A button's key is the screen's key plus the caption, so frmStateMaster gets
        // frmStateMasterNew. kEndings later strips that same ending off.
        for (const auto& [bit, caption] : kButtons)
            if (e.buttons & bit)
                add(key + QLatin1String(caption), QLatin1String(caption), key);
        if (e.ownButtonKey)
            add(QLatin1String(e.ownButtonKey), QLatin1String(e.ownButtonCaption), key);
    }
    return nodes;
}

// The letter of a key's ending, tested in this order, the first match winning; "D" for any other key.
struct Ending {
    const char* ending;
    const char* letter;
};
// B matches frmFileBackupRestoreBackup and S matches frmOptionsSave. The flagged buttons end in
// New, Edit or Delete.
const Ending kEndings[] = {{"New", "N"}, {"Edit", "E"}, {"Backup", "B"}, {"Save", "S"}, {"Delete", "X"}};

// The key-to-index map that NodeOfRow uses, built on its first call from the finished tree.
const QHash<QString, int>& indexByKey() {
    static const QHash<QString, int> byKey = [] {
        QHash<QString, int> h;
        for (const PrivilegeNode& n : PrivilegeTree())
            h.insert(n.key, n.index);
        return h;
    }();
    return byKey;
}

}   // namespace

const std::vector<PrivilegeNode>& PrivilegeTree() {
    // Because this is a function-local static, the tree is built once, on the first call, and
    // every caller shares the same vector.
    static const std::vector<PrivilegeNode> nodes = build();
    return nodes;
}

const PrivilegeNode& PrivilegeNodeAt(int index) {
    const auto& nodes = PrivilegeTree();
    // Valid indices run from 1 to size. Anything else throws std::out_of_range, including 0.
    if (index < 1 || index > int(nodes.size()))
        throw std::out_of_range("privilege node index");
    return nodes[size_t(index - 1)];
}

const std::vector<int>& AdministratorNodes() {
    // These are the header's constants. They depend on the table's order, so moving an entry above
    // them shifts the nodes they should name.
    static const std::vector<int> nodes{kUtilitiesNode, kUserMasterNode, kPrivilegeScreenNode,
                                        kPrivilegeNewNode, kPrivilegeEditNode};
    return nodes;
}

PrivilegeRow RowOfNode(int index) {
    const PrivilegeNode& n = PrivilegeNodeAt(index);
    // A key with a button ending is stored as its parent's key plus the ending's letter. For
    // example, frmCityMasterDelete becomes (frmCityMaster, X).
    for (const Ending& e : kEndings)
        if (n.key.endsWith(QLatin1String(e.ending), Qt::CaseSensitive))
            return {n.parent, QLatin1String(e.letter)};
    // Groups, screens and functions store their own key with D.
    return {n.key, QStringLiteral("D")};
}

int NodeOfRow(const PrivilegeRow& row) {
    if (row.buttonName == QLatin1String("D"))
        return indexByKey().value(row.formName, 0);
    for (const Ending& e : kEndings)
        if (row.buttonName == QLatin1String(e.letter))
            return indexByKey().value(row.formName + QLatin1String(e.ending), 0);
    return 0;
}

std::vector<PrivilegeRow> RowsOfTicks(const TickedNodes& ticks) {
    std::vector<PrivilegeRow> rows;
    // std::set iterates in ascending order, so the rows come out in index order. An out-of-range
    // index throws from PrivilegeNodeAt.
    for (int index : ticks)
        rows.push_back(RowOfNode(index));
    return rows;
}

TickedNodes TicksOfRows(const std::vector<PrivilegeRow>& rows) {
    TickedNodes ticks;
    for (const PrivilegeRow& r : rows)
        if (const int index = NodeOfRow(r))
            ticks.insert(index);
    return ticks;
}

std::vector<int> Descendants(int index) {
    // A node's subtree is the run of nodes after it whose chain of parents reaches it.
    const auto& nodes = PrivilegeTree();
    // This call is made only for its range check, so a bad index throws before the loop starts.
    PrivilegeNodeAt(index);
    std::vector<int> below;
    for (int i = index + 1; i <= int(nodes.size()); ++i) {
        int p = nodes[size_t(i - 1)].parentIndex;
        // Climbs toward the roots. Parents have smaller indices and roots have parent 0, so the
        // climb always stops at or below index.
        while (p > index)
            p = nodes[size_t(p - 1)].parentIndex;
        // Because subtrees are contiguous, the first node outside this one ends the run.
        // Descendants(2) takes 3, 4 and 5, then stops at 6, whose parent is 1.
        if (p != index)
            break;
        below.push_back(i);
    }
    return below;
}

bool HoldsAdministratorNodes(const TickedNodes& ticks) {
    for (int index : AdministratorNodes())
        if (!ticks.count(index))
            return false;
    return true;
}

}   // namespace shell
