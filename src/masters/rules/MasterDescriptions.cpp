// The six masters as data. Sizes are in twips (15 to a pixel), as the screens were laid out.

#include "masters/rules/MasterDescription.h"
#include "masters/rules/MasterRules.h"

namespace masters {

namespace {

// State uses one 30-character name field. Every other setting keeps its default: Characters
// filter, sorted by name, no parent.
MasterDescription makeState() {
    MasterDescription m;
    m.formName = QStringLiteral("frmStateMaster");
    m.caption = QStringLiteral("State Master");
    m.widthTwips = 4485;
    // At 15 twips to a pixel, 4485 × 5850 twips comes to 299 × 390 pixels.
    m.heightTwips = 5850;
    m.helpNo = 1;
    m.table = QStringLiteral("StateMaster");
    m.codeColumn = QStringLiteral("StateCode");
    m.fields = {{QStringLiteral("StateName"), QStringLiteral("txtStateName"), QStringLiteral("State Name :"),
                 30, QStringLiteral("State Name"), 3750, QStringLiteral("Enter State Name"),
                 QStringLiteral("State Name Already Exists")}};
    m.searchBoxName = QStringLiteral("txtSearchStateName");
    m.searchLabel = QStringLiteral("S&tate Name :");
    m.savedText = QStringLiteral("State Name Saved");
    m.updatedText = QStringLiteral("State Name Updated");
    m.deleteQuestion = QStringLiteral("Do You Want To Delete This State Name ?");
    return m;
}

// Salutation names and searches are both capped at 5 characters, and the default "Record Saved"
// and "Record Updated" texts are kept.
MasterDescription makeSalutation() {
    MasterDescription m;
    m.formName = QStringLiteral("frmSalutationMaster");
    m.caption = QStringLiteral("Salutation Master");
    m.widthTwips = 4470;
    m.heightTwips = 5895;
    m.helpNo = 7;
    m.table = QStringLiteral("SalutationMaster");
    m.codeColumn = QStringLiteral("SalutationCode");
    m.fields = {{QStringLiteral("SalutationName"), QStringLiteral("txtSalutationName"),
                 QStringLiteral("Salutation Name :"), 5, QStringLiteral("Salutation Name"), 3750,
                 QStringLiteral("Enter Salutation Name"), QStringLiteral("Salutation Name Already Exists")}};
    m.searchBoxName = QStringLiteral("txtSearchSalutationName");
    m.searchLabel = QStringLiteral("Salu&tation Name :");
    m.searchMaxLength = 5;
    m.deleteQuestion = QStringLiteral("Do You Want To Delete This Salutation Name ?");
    return m;
}

// Blood group accepts only alphanumeric keys. It resets like Cancel after a refused save, and it
// shows its delete message before resetting.
MasterDescription makeBloodGroup() {
    MasterDescription m;
    m.formName = QStringLiteral("frmBloodGroupMaster");
    m.caption = QStringLiteral("Blood Group Master");
    m.widthTwips = 4470;
    m.heightTwips = 5850;
    m.helpNo = 3;
    m.table = QStringLiteral("BloodGroupMaster");
    m.codeColumn = QStringLiteral("BloodGroupCode");
    m.fields = {{QStringLiteral("BloodGroupName"), QStringLiteral("txtBloodGroupName"),
                 QStringLiteral("Blood Group Name :"), 5, QStringLiteral("Blood Group Name"), 3720,
                 QStringLiteral("Enter Blood Group Name"),
                 QStringLiteral("Blood Group Name Already Exists")}};
    m.searchBoxName = QStringLiteral("txtSearchBloodGroupName");
    m.searchLabel = QStringLiteral("&Blood Group Name :");
    m.searchMaxLength = 5;
    m.keyFilter = KeyFilter::AlphaNumeric;
    m.deleteQuestion = QStringLiteral("Do You Want To Delete This Blood Group ?");
    m.resetAfterRefusedSave = true;
    m.deleteMessageBeforeReset = true;
    return m;
}

// City is the only master with a parent, so its names need be unique only within one state. Its
// grid name differs in case from the default, and any lookup by object name must use this
// spelling.
MasterDescription makeCity() {
    MasterDescription m;
    m.formName = QStringLiteral("frmCityMaster");
    m.caption = QStringLiteral("City Master");
    m.widthTwips = 5610;
    m.heightTwips = 6480;
    m.helpNo = 2;
    m.table = QStringLiteral("CityMaster");
    m.codeColumn = QStringLiteral("CityCode");
    // This is positional initialisation in ParentChoice's member order. Reordering those members
    // would silently attach these strings to the wrong fields.
    m.parent = ParentChoice{MasterList::State,
                            QStringLiteral("StateCode"),
                            QStringLiteral("dbcStateName"),
                            QStringLiteral("cmdAddStateName"),
                            QStringLiteral("frmStateMaster"),
                            QStringLiteral("State Name :"),
                            QStringLiteral("State Name"),
                            2400,
                            QStringLiteral("Select State Name")};
    // Also positional, in MasterField order: column, box, label, maximum length, grid title, grid
    // width (twips), empty text, duplicate text.
    m.fields = {{QStringLiteral("CityName"), QStringLiteral("txtCityName"), QStringLiteral("City Name :"), 30,
                 QStringLiteral("City Name"), 2400, QStringLiteral("Enter City Name"),
                 QStringLiteral("City Name Already Exists")}};
    m.gridName = QStringLiteral("dgddetails");
    m.searchBoxName = QStringLiteral("txtSearchCityName");
    m.searchLabel = QStringLiteral("C&ity Name :");
    m.deleteQuestion = QStringLiteral("Do You Want To Delete This City Name ?");
    m.resetAfterRefusedSave = true;
    return m;
}

// Subject has two fields. SubjectName comes first, so the grid is searched and sorted by it; the
// short name is capped at 3 characters.
MasterDescription makeSubject() {
    MasterDescription m;
    m.formName = QStringLiteral("frmSubjectMaster");
    m.caption = QStringLiteral("Subject Master");
    m.widthTwips = 5535;
    m.heightTwips = 6870;
    m.helpNo = 6;
    m.table = QStringLiteral("SubjectMaster");
    m.codeColumn = QStringLiteral("SubjectCode");
    m.fields = {{QStringLiteral("SubjectName"), QStringLiteral("txtSubjectName"),
                 QStringLiteral("Subject Name :"), 25, QStringLiteral("Subject Name"), 3000,
                 QStringLiteral("Enter Subject Name"), QStringLiteral("Subject Name Already Exists")},
                {QStringLiteral("SubjectShortName"), QStringLiteral("txtSubjectShort"),
                 QStringLiteral("Short Name :"), 3, QStringLiteral("Subject Short Name"), 1800,
                 QStringLiteral("Enter Subject Short Name"),
                 QStringLiteral("Subject Short Name Already Exists")}};
    m.searchBoxName = QStringLiteral("txtSubjectNameSearch");
    m.searchLabel = QStringLiteral("S&ubject Name :");
    m.searchMaxLength = 25;
    m.keyFilter = KeyFilter::AlphaNumeric;
    m.savedText = QStringLiteral("Subject Name Saved");
    m.updatedText = QStringLiteral("Subject Name Updated");
    m.deleteQuestion = QStringLiteral("Do You Want To Delete This Subject Name ?");
    // Runs inside the save's transaction after a subject is renamed.
    m.afterRename = &renameSubjectInSettings;
    return m;
}

// User swaps the two frame names (search in Frame4, buttons in Frame3) and uses a delete caption
// without an accelerator. It also swallows double quotes, lists rows in code order, and writes
// CreatedBy on insert only.
MasterDescription makeUser() {
    MasterDescription m;
    m.formName = QStringLiteral("frmUtilUserMaster");
    m.caption = QStringLiteral("User Master");
    m.widthTwips = 4530;
    m.heightTwips = 6210;
    m.helpNo = 40;
    m.table = QStringLiteral("UserMaster");
    m.codeColumn = QStringLiteral("UserCode");
    m.fields = {{QStringLiteral("UserName"), QStringLiteral("txtName"), QStringLiteral("User Name :"), 50,
                 QStringLiteral("User Name"), 3850, QStringLiteral("Enter User Name"),
                 QStringLiteral("User Name Already Exists")}};
    m.searchBoxName = QStringLiteral("txtSearchUserName");
    m.searchLabel = QStringLiteral("&User Name :");
    m.searchMaxLength = 50;
    m.searchFrameName = QStringLiteral("Frame4");
    m.buttonFrameName = QStringLiteral("Frame3");
    m.deleteCaption = QStringLiteral("Delete");
    m.deleteToolTip = QStringLiteral("Delete / Remove the Details");
    m.swallowDoubleQuote = true;
    m.sortByName = false;
    m.createdByColumn = QStringLiteral("CreatedBy");
    m.deleteQuestion = QStringLiteral("Do You Want To Delete This User ?");
    m.resetAfterRefusedSave = true;
    return m;
}

}   // namespace

// Each accessor builds its description on the first call and returns the same object every time
// after that.
const MasterDescription& stateMaster() {
    static const MasterDescription m = makeState();
    return m;
}
const MasterDescription& cityMaster() {
    static const MasterDescription m = makeCity();
    return m;
}
const MasterDescription& bloodGroupMaster() {
    static const MasterDescription m = makeBloodGroup();
    return m;
}
const MasterDescription& salutationMaster() {
    static const MasterDescription m = makeSalutation();
    return m;
}
const MasterDescription& subjectMaster() {
    static const MasterDescription m = makeSubject();
    return m;
}
const MasterDescription& userMaster() {
    static const MasterDescription m = makeUser();
    return m;
}

// These are pointers to the accessors' statics, so they compare equal to, say, &cityMaster(). The
// order is state, city, blood group, salutation, subject, user.
const std::vector<const MasterDescription*>& allMasters() {
    static const std::vector<const MasterDescription*> all{&stateMaster(),      &cityMaster(),
                                                           &bloodGroupMaster(), &salutationMaster(),
                                                           &subjectMaster(),    &userMaster()};
    return all;
}

}   // namespace masters
