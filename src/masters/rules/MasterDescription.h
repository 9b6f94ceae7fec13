#pragma once
// A reference master (states, cities, blood groups, salutations, subjects, users) described as data: its
// table, its boxes and its texts. One screen (MasterScreen) and one set of rules (MasterRules) serve all
// of them; what sets one master apart from another is a value here, never a copy of the screen.

#include "masters/rules/MasterLists.h"
#include "shell/rules/KeyFilter.h"

#include <QString>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace masters {

using modVaviDizer::KeyFilter;

// One name box of the entry frame and the column it writes. The first field is the name the grid is
// searched and sorted by.
struct MasterField {
    QString column;    // "SubjectName"
    QString boxName;   // "txtSubjectName"
    QString label;     // "Subject Name :"
    int maxLength = 30;
    QString gridTitle;       // the grid's column heading
    int gridWidth = 0;       // twips
    QString emptyText;       // "Enter Subject Name"
    QString duplicateText;   // "Subject Name Already Exists"
};

// The master every row belongs to (a city's state), chosen in a combo box of the master combo convention.
// Names are unique only among the rows of one parent.
struct ParentChoice {
    MasterList list;         // which master the combo offers
    QString column;          // the parent's code column in this table
    QString comboName;       // "dbcStateName"
    QString addButtonName;   // "cmdAddStateName": opens the parent's own master screen
    QString addOpensForm;    // "frmStateMaster"
    QString label;           // "State Name :"
    QString gridTitle;       // "State Name"
    int gridWidth = 0;
    QString emptyText;   // "Select State Name"
};

// Runs inside the save's transaction, after an existing row was renamed (the subject master carries the
// new name into the phase I setting tables).
using RenameHook = void (*)(data::Database& db, int code, const QString& oldName, const QString& newName);

struct MasterDescription {
    QString formName;   // class name, objectName and the privilege form name
    QString caption;
    int widthTwips = 0;
    int heightTwips = 0;
    int helpNo = 0;

    QString table;
    QString codeColumn;
    std::optional<ParentChoice> parent;
    std::vector<MasterField> fields;

    QString gridName = QStringLiteral("dgdDetails");
    QString searchBoxName;
    QString searchLabel;
    int searchMaxLength = 30;
    QString searchFrameName = QStringLiteral("Frame3");
    QString buttonFrameName = QStringLiteral("Frame4");
    QString deleteCaption = QStringLiteral("&Delete");
    QString deleteToolTip;

    KeyFilter keyFilter = KeyFilter::Characters;   // both the name boxes and the search box
    bool swallowDoubleQuote = false;               // besides the apostrophe, which every master swallows
    bool sortByName = true;                        // false: rows come in the order of their codes

    // Written once by the insert with the logged-in user's code, never changed by an edit.
    QString createdByColumn;

    QString savedText = QStringLiteral("Record Saved");
    QString updatedText = QStringLiteral("Record Updated");
    QString deleteQuestion;

    bool resetAfterRefusedSave =
        false;   // reset as Cancel does after the save text of a refused relationship
    bool deleteMessageBeforeReset = false;   // "Record Deleted" first, then the reset

    RenameHook afterRename = nullptr;
};

// The six masters.
const MasterDescription& stateMaster();
const MasterDescription& cityMaster();
const MasterDescription& bloodGroupMaster();
const MasterDescription& salutationMaster();
const MasterDescription& subjectMaster();
const MasterDescription& userMaster();

const std::vector<const MasterDescription*>& allMasters();

}   // namespace masters
