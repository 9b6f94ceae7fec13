/*
 * Prints teacher details with no grid and no View. One option chooses an address list or a list by
 * date of birth, wedding date or joining date, and a checklist with a Select All box above it
 * picks the teachers. chkSelectall_Click and lstTeacherName_ItemCheck keep the box and the ticks
 * in step through blnItemUnchecked, while m_settingTicks keeps ticks set in bulk from reaching
 * lstTeacherName_ItemCheck. print() collects the ticked codes and refuses when there are none.
 */
#include "reports/screens/frmrptTeachersDetails.h"

#include "masters/rules/MasterLists.h"
#include "output/ListLayouts.h"
#include "reports/rules/AllotmentRegisters.h"
#include "shell/screens/Guard.h"
#include "shell/screens/modVaviDizer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

using modVaviDizer::gcnnVaviDizer;

namespace {

// What each date register prints: its heading and the caption of its date column.
struct DateRegister {
    TeacherDate date;
    const char* heading;
    const char* caption;
};
// Each date option maps to its TeacherDate, heading and column caption. print() falls back to
// kBirth whenever neither Wedding nor Joining is checked.
constexpr DateRegister kBirth{TeacherDate::Birth, "TEACHERS LIST BASED ON DATE OF BIRTH", "DOB"};
constexpr DateRegister kJoining{TeacherDate::Joining, "TEACHERS LIST BASED ON JOINING DATE", "Joining Date"};
constexpr DateRegister kWedding{TeacherDate::Wedding, "TEACHERS LIST BASED ON WEDDING DATE", "WeddingDate"};

}   // namespace

// With hasGrid false, RegisterScreen hides the grid and View, and its clearView keeps Print
// enabled, so Print is the only step.
frmrptTeachersDetails::frmrptTeachersDetails()
    : RegisterScreen({.formName = QStringLiteral("frmrptTeachersDetails"),
                      .caption = QStringLiteral("Teachers Details"),
                      .helpNumber = 33,
                      .widthTwips = 7200,
                      .heightTwips = 6600,
                      .hasGrid = false}) {
    auto* column = new QVBoxLayout(choices());
    column->setContentsMargins(0, 0, 0, 0);
    auto* options = new QHBoxLayout;
    column->addLayout(options);
    optDateofBirth = addOption(options, QStringLiteral("optDateofBirth"), QStringLiteral("Date of Birth"));
    optWeddingDate = addOption(options, QStringLiteral("optWeddingDate"), QStringLiteral("Wedding Date"));
    optJoiningDate = addOption(options, QStringLiteral("optJoiningDate"), QStringLiteral("Joining Date"));
    optAddress = addOption(options, QStringLiteral("optAddress"), QStringLiteral("Address"));

    auto* teachers = new QGridLayout;
    chkSelectall = new QCheckBox(QStringLiteral("Select All"), choices());
    chkSelectall->setObjectName(QStringLiteral("chkSelectall"));
    auto* Label1 = new QLabel(QStringLiteral("Teacher Name :"), choices());
    Label1->setObjectName(QStringLiteral("Label1"));
    lstTeacherName = new QListWidget(choices());
    lstTeacherName->setObjectName(QStringLiteral("lstTeacherName"));
    Label1->setBuddy(lstTeacherName);
    teachers->addWidget(chkSelectall, 0, 1);
    teachers->addWidget(Label1, 1, 0, Qt::AlignTop);
    teachers->addWidget(lstTeacherName, 1, 1);
    teachers->setColumnStretch(1, 1);
    column->addLayout(teachers, 1);

    setTabOrder(optDateofBirth, optWeddingDate);
    setTabOrder(optWeddingDate, optJoiningDate);
    setTabOrder(optJoiningDate, optAddress);
    setTabOrder(optAddress, chkSelectall);
    setTabOrder(chkSelectall, lstTeacherName);
    // The Tab chain ends at Print, the first button this screen shows.
    setTabOrder(lstTeacherName, printButton());

    // Every teacher (the row of code 0 stands for none and is no teacher), none ticked.
    for (const shell::ComboEntry& t : masters::teacherComboEntries(gcnnVaviDizer)) {
        auto* item = new QListWidgetItem(t.name, lstTeacherName);
        // The teacher's code is kept in UserRole; FindTeacherCode reads it back from each ticked
        // item.
        item->setData(Qt::UserRole, t.code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (lstTeacherName->count() > 0)
        lstTeacherName->setCurrentRow(0);
    optDateofBirth->setChecked(true);
    optDateofBirth->setFocus();

    shell::ConnectGuarded(chkSelectall, &QCheckBox::toggled, this, [this] { chkSelectall_Click(); });
    shell::ConnectGuarded(lstTeacherName, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_settingTicks)
            lstTeacherName_ItemCheck(item);
    });
}

void frmrptTeachersDetails::setAllTicks(bool ticked) {
    // While this flag is set, the itemChanged handler skips lstTeacherName_ItemCheck, so clearing
    // every tick does not set blnItemUnchecked.
    m_settingTicks = true;
    for (int i = 0; i < lstTeacherName->count(); ++i)
        lstTeacherName->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
}

void frmrptTeachersDetails::chkSelectall_Click() {
    const bool ticked = chkSelectall->isChecked();
    // Unticked because one teacher was: the others keep their ticks.
    if (!ticked && blnItemUnchecked)
        return;
    blnItemUnchecked = false;
    setAllTicks(ticked);
}

void frmrptTeachersDetails::lstTeacherName_ItemCheck(QListWidgetItem* item) {
    // itemChanged also fires for changes other than a tick, and a new tick needs no action, so
    // only an unticked item goes on.
    if (item->checkState() != Qt::Unchecked)
        return;
    blnItemUnchecked = true;
    chkSelectall->setChecked(false);
}

std::vector<int> frmrptTeachersDetails::FindTeacherCode() const {
    std::vector<int> codes;
    for (int i = 0; i < lstTeacherName->count(); ++i)
        if (lstTeacherName->item(i)->checkState() == Qt::Checked)
            codes.push_back(lstTeacherName->item(i)->data(Qt::UserRole).toInt());
    return codes;
}

// View is hidden when there is no grid, so nothing on this screen calls this; it returns a bare
// one-line grid to meet the pure virtual.
shell::WeekGrid frmrptTeachersDetails::view() { return shell::WeekGrid::headerless(1); }

Printout frmrptTeachersDetails::print() {
    const std::vector<int> codes = FindTeacherCode();
    if (codes.empty())
        refuse(QStringLiteral("Select Teacher Name"));
    // Address uses its own layout and rows and ignores the date options.
    if (optAddress->isChecked())
        return {output::drTeachersAddress(teacherAddressRows(gcnnVaviDizer, codes)),
                QStringLiteral("TEACHERS LIST BASED ON ADDRESS"), QString()};
    const DateRegister& chosen = optWeddingDate->isChecked()   ? kWedding
                                 : optJoiningDate->isChecked() ? kJoining
                                                               : kBirth;
    output::Report r = output::drTeachersDetails(teacherDateRows(gcnnVaviDizer, codes, chosen.date));
    // The one date column shows the date chosen, under its own caption.
    r.control(QStringLiteral("Section2"), QStringLiteral("Label3")).text = QLatin1String(chosen.caption);
    r.control(QStringLiteral("Section1"), QStringLiteral("Text3")).text = teacherDateColumn(chosen.date);
    return {std::move(r), QLatin1String(chosen.heading), QString()};
}

QWidget* frmrptTeachersDetails::cancel() {
    modVaviDizer::ClearControls(this);
    blnItemUnchecked = false;
    // Clearing the flag first lets a checked Select All's toggle reach setAllTicks(false). The
    // setAllTicks call below covers a box that was already unchecked, where no toggle comes.
    chkSelectall->setChecked(false);
    optDateofBirth->setChecked(true);
    setAllTicks(false);
    // The focus stays where it was.
    return nullptr;
}

}   // namespace reports

#include "moc_frmrptTeachersDetails.cpp"
