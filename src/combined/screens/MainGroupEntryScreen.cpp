/*
 * Builds the one screen behind both combined teacher entry and combined class entry, its kind
 * fixed at construction: the teacher kind adds teacher-subject pairs to a main allotment, the
 * class kind class-division pairs. The main allotment is picked down the class, division and
 * subject lists, each pick refilling the lists after it, and the subject pick fills the teacher
 * and period labels. The add lists then append rows to msgDetails, and the rows read back through
 * listed() feed the rule calls (checkAdd, removeLocked, groupLocked) and the save. setMode moves
 * the screen among Idle, New, Edit and View, while IsEditMode stays set from Edit until Cancel.
 * m_quiet keeps the subject's leave check from running on focus moves the code makes itself, and
 * m_handOver keeps the lock check quiet while a searched group loads.
 */
#include "combined/screens/MainGroupEntryScreen.h"

#include "allotment/rules/WorkAllotmentLists.h"
#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/GridColumns.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace combined {

using masters::comboCode;
using masters::comboIsBlank;
using masters::setComboEntries;
using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;
using shell::Guarded;

namespace {

// The blank entry every list starts with; blankList stores it with the code 0.
const QString kBlank = QStringLiteral(" ");
// The two name columns are shown. The two code columns stay hidden and carry the codes that
// listed() reads back.
enum GroupGridColumn { colName1, colName2, colCode1, colCode2, columnCount };

// Any kind but Teacher opens the class search.
QString searchFormOf(Kind kind) {
    return kind == Kind::Teacher ? QStringLiteral("frmCombinedTeacherEntrySearch")
                                 : QStringLiteral("frmCombinedClassEntrySearch");
}

}   // namespace

MainGroupEntryScreen::MainGroupEntryScreen(Kind kind, const QString& formName, const QString& caption,
                                           int helpNumber, int heightTwips)
    : GroupEntryScreen(formName, caption, helpNumber), m_kind(kind) {
    const bool teacherKind = kind == Kind::Teacher;
    setFixedSize(twips(6000), twips(heightTwips));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(0);

    auto list = [](const QString& name, QWidget* parent) {
        auto* box = new QComboBox(parent);
        box->setObjectName(name);
        return box;
    };
    // The label is made in the list's own parent frame and tied to it as buddy, so it is laid out
    // and enabled with that frame.
    auto labelFor = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, buddy->parentWidget());
        l->setBuddy(buddy);
        return l;
    };
    // A read-only value box: a sunken panel filled white, at least 315 twips high.
    auto valueLabel = [](const QString& name, QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
        l->setMinimumHeight(twips(315));
        return l;
    };

    fraMain = new QGroupBox(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    auto* main = new QGridLayout(fraMain);
    cboClass = list(QStringLiteral("cboClass"), fraMain);
    cboDivision = list(QStringLiteral("cboDivision"), fraMain);
    cboSubject = list(QStringLiteral("cboSubject"), fraMain);
    lblTeacherName = valueLabel(QStringLiteral("lblTeacherName"), fraMain);
    lblNoOfSectionPeriods = valueLabel(QStringLiteral("lblNoOfSectionPeriods"), fraMain);
    cboClass->setFixedWidth(twips(1410));
    cboDivision->setFixedWidth(twips(1410));
    cboSubject->setFixedWidth(twips(2550));
    lblNoOfSectionPeriods->setFixedWidth(twips(1485));
    main->addWidget(labelFor(QStringLiteral("Class :"), cboClass), 0, 0);
    main->addWidget(cboClass, 0, 1, Qt::AlignLeft);
    main->addWidget(labelFor(QStringLiteral("Division :"), cboDivision), 1, 0);
    main->addWidget(cboDivision, 1, 1, Qt::AlignLeft);
    main->addWidget(labelFor(QStringLiteral("Subject :"), cboSubject), 2, 0);
    main->addWidget(cboSubject, 2, 1, Qt::AlignLeft);
    main->addWidget(new QLabel(QStringLiteral("Teacher :"), fraMain), 3, 0);
    main->addWidget(lblTeacherName, 3, 1);
    main->addWidget(new QLabel(QStringLiteral("No. Of Periods :"), fraMain), 4, 0);
    main->addWidget(lblNoOfSectionPeriods, 4, 1, Qt::AlignLeft);
    main->setColumnStretch(1, 1);
    layout->addWidget(fraMain);

    fraAdd = new QGroupBox(this);
    fraAdd->setObjectName(QStringLiteral("fraAdd"));
    auto* add = new QGridLayout(fraAdd);
    // The add lists mean teacher then subject for the teacher kind, and class then division for
    // the class kind. In both kinds, a pick in addList1 refills addList2.
    addList1 = list(teacherKind ? QStringLiteral("cboTeacherAdd") : QStringLiteral("cboClassAdd"), fraAdd);
    addList2 = list(teacherKind ? QStringLiteral("cboSubjectAdd") : QStringLiteral("cboDivisionAdd"), fraAdd);
    cmdAdd = addButton(QStringLiteral("cmdAdd"), QString(), fraAdd);
    cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdAdd->setToolTip(QStringLiteral("Add"));
    cmdAdd->setFixedSize(twips(315) + 4, twips(315) + 4);
    if (teacherKind) {
        addList2->setFixedWidth(twips(2700));
        add->addWidget(labelFor(QStringLiteral("Teacher :"), addList1), 0, 0);
        add->addWidget(addList1, 0, 1, 1, 2);
        add->addWidget(labelFor(QStringLiteral("Subject :"), addList2), 1, 0);
        add->addWidget(addList2, 1, 1, Qt::AlignLeft);
        add->addWidget(cmdAdd, 1, 2, Qt::AlignLeft);
        add->setColumnStretch(2, 1);
    } else {
        addList1->setFixedWidth(twips(1410));
        addList2->setFixedWidth(twips(1410));
        add->addWidget(labelFor(QStringLiteral("Class :"), addList1), 0, 0);
        add->addWidget(addList1, 0, 1);
        add->addWidget(labelFor(QStringLiteral("Division :"), addList2), 0, 2);
        add->addWidget(addList2, 0, 3);
        add->addWidget(cmdAdd, 0, 4);
        add->setColumnStretch(5, 1);
    }
    layout->addWidget(fraAdd);

    fraDisplay = new QGroupBox(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));
    auto* display = new QVBoxLayout(fraDisplay);
    display->setContentsMargins(3, 3, 3, 3);
    // The table starts with one row because the grid always ends in an empty row. appendRow fills
    // that row, and listed() and msgDetails_Click leave it out.
    msgDetails = new QTableWidget(1, columnCount, fraDisplay);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    const QStringList headers =
        teacherKind ? QStringList{QStringLiteral("Teacher Name"), QStringLiteral("Subject Name"),
                                  QStringLiteral("Teacher Code"), QStringLiteral("SubjectCode")}
                    : QStringList{QStringLiteral("Class Name"), QStringLiteral("Division Name"),
                                  QStringLiteral("Class Code"), QStringLiteral("DivisionCode")};
    msgDetails->setHorizontalHeaderLabels(headers);
    msgDetails->horizontalHeaderItem(colName1)->setTextAlignment(
        teacherKind ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    msgDetails->verticalHeader()->hide();
    msgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    msgDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    msgDetails->setTabKeyNavigation(false);
    msgDetails->verticalHeader()->setDefaultSectionSize(twips(285));
    // The codes stay in the table for listed() but are never shown.
    msgDetails->setColumnHidden(colCode1, true);
    msgDetails->setColumnHidden(colCode2, true);
    // Each column as wide as its header with the spaces the screen has always padded it with.
    const QFontMetrics fm = msgDetails->fontMetrics();
    // Example: the teacher kind's first column is as wide as "Teacher Name" followed by 53 spaces,
    // measured in the table's font.
    const int pad1 = teacherKind ? 53 : 41;
    const int pad2 = teacherKind ? 22 : 38;
    shell::KeepColumnsInView(msgDetails, {fm.horizontalAdvance(headers[0] + QString(pad1, ' ')),
                                          fm.horizontalAdvance(headers[1] + QString(pad2, ' ')), 0, 0});
    display->addWidget(msgDetails);
    layout->addWidget(fraDisplay, 1);

    auto* buttons = new QGroupBox(this);
    buttons->setObjectName(QStringLiteral("fraButtons"));
    const shell::EntryButtons row = shell::AddEntryButtons(buttons, QStringLiteral("&Delete"), true);
    cmdNew = row.cmdNew;
    cmdEdit = row.cmdEdit;
    cmdDelete = row.cmdDelete;
    cmdSave = row.cmdSave;
    cmdCancel = row.cmdCancel;
    cmdSearch = row.cmdSearch;
    cmdExit = row.cmdExit;
    buttons->layout()->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buttons);

    setTabOrder(cboClass, cboDivision);
    setTabOrder(cboDivision, cboSubject);
    setTabOrder(cboSubject, addList1);
    setTabOrder(addList1, addList2);
    setTabOrder(addList2, cmdAdd);
    setTabOrder(cmdAdd, msgDetails);
    setTabOrder(msgDetails, cmdNew);

    // activated fires only on a user's choice, not on a change made in code, which is why pick()
    // calls these handlers itself.
    ConnectGuarded(cboClass, &QComboBox::activated, this, [this] { cboClass_Click(); });
    ConnectGuarded(cboDivision, &QComboBox::activated, this, [this] { cboDivision_Click(); });
    ConnectGuarded(cboSubject, &QComboBox::activated, this, [this] { cboSubject_Click(); });
    ConnectGuarded(addList1, &QComboBox::activated, this, [this] { addList1_Click(); });
    ConnectGuarded(addList2, &QComboBox::activated, this, [this] { addList2_Click(); });
    ConnectGuarded(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    ConnectGuarded(msgDetails, &QTableWidget::cellClicked, this, [this](int r) { msgDetails_Click(r); });
    ConnectGuarded(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    ConnectGuarded(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ConnectGuarded(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    ConnectGuarded(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectGuarded(cmdSearch, &QPushButton::clicked, this,
                   [this] { modVaviDizer::ShowForm(searchFormOf(m_kind)); });
    // Exit is connected directly, without the guard the other buttons use.
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::exitScreen);
    // The subject list is watched so eventFilter can check it when the user leaves it.
    cboSubject->installEventFilter(this);

    // Load: every list with its blank entry; the classes with an allotment and the whole add list.
    blankList(cboDivision);
    blankList(cboSubject);
    blankList(addList2);
    // The class list holds only mainClassEntries. The teacher kind's add list gets a blank entry
    // added, while the class kind's class entries are used as they come.
    setComboEntries(cboClass, mainClassEntries(gcnnVaviDizer));
    setComboEntries(addList1, teacherKind
                                  ? masters::withBlankEntry(masters::teacherComboEntries(gcnnVaviDizer))
                                  : allotment::classEntries(gcnnVaviDizer));
    // Index -1 leaves both lists showing nothing although they hold entries.
    cboClass->setCurrentIndex(-1);
    addList1->setCurrentIndex(-1);
    // Add stays off until addList2_Click finds both add lists picked.
    cmdAdd->setEnabled(false);
    setMode(Mode::Idle);
}

// ---- lists

void MainGroupEntryScreen::pick(QComboBox* box, const QString& text) {
    // Runs the list's handler after setting the text, as a user choice would, so every refill and
    // check cascades the same way. A box outside this chain only has its text set.
    masters::setComboText(box, text);
    if (box == cboClass)
        cboClass_Click();
    else if (box == cboDivision)
        cboDivision_Click();
    else if (box == cboSubject)
        cboSubject_Click();
    else if (box == addList1)
        addList1_Click();
    else if (box == addList2)
        addList2_Click();
}

// Empties a list down to the blank entry (code 0) and selects nothing.
void MainGroupEntryScreen::blankList(QComboBox* box) {
    box->clear();
    box->addItem(kBlank, 0);
    box->setCurrentIndex(-1);
}

bool MainGroupEntryScreen::mainPicked() const {
    return !comboIsBlank(cboClass) && !comboIsBlank(cboDivision) && !comboIsBlank(cboSubject);
}

// The teacher is not taken from a list but from MainTeacherCode, which cboSubject_Click sets from
// the allotment found.
Allotment MainGroupEntryScreen::currentMain() const {
    return {MainTeacherCode, comboCode(cboClass), comboCode(cboDivision), comboCode(cboSubject)};
}

// Bundles the main allotment with its names, group numbers and editing flag for the rule calls; an
// empty periods label gives 0.
MainPick MainGroupEntryScreen::mainPick() const {
    MainPick p;
    p.main = currentMain();
    p.className = cboClass->currentText();
    p.divisionName = cboDivision->currentText();
    p.subjectName = cboSubject->currentText();
    p.teacherName = lblTeacherName->text();
    p.periods = lblNoOfSectionPeriods->text().trimmed().toInt();
    p.cpGroupNo = MainCPGroupNo;
    p.editing = IsEditMode;
    p.number = m_groupNo;
    return p;
}

void MainGroupEntryScreen::emptyLabels() {
    lblTeacherName->clear();
    lblNoOfSectionPeriods->clear();
}

// ---- the main lists

// In the edit mode a pick that would change a group whose periods are placed resets the screen. The
// teacher screen takes the pairs in the class-division the group was opened from, the class screen the
// class-divisions with the subject picked now; either way the stored group counts as a whole.
bool MainGroupEntryScreen::lockCheckFires() {
    // Outside edit mode, and while loadChosenGroup picks the lists, a pick never counts as a
    // change.
    if (!IsEditMode || m_handOver)
        return false;
    // Codes of 0 in the base leave those parts open: the teacher kind keys on the old
    // class-division only, the class kind on the main teacher and the subject picked now.
    const Allotment base = m_kind == Kind::Teacher ? Allotment{0, m_oldMain.classCode, m_oldMain.division, 0}
                                                   : Allotment{MainTeacherCode, 0, 0, comboCode(cboSubject)};
    if (!groupLocked(gcnnVaviDizer, m_kind, base, listed(), m_groupNo))
        return false;
    // The message comes first, then Cancel, which turns IsEditMode off so the picks it makes do
    // not land here again; returning true tells the caller to stop.
    Messages::information(texts::kGroupPlaced);
    cmdCancel_Click();
    return true;
}

void MainGroupEntryScreen::cboClass_Click() {
    // The class kind's base needs the subject, so with no subject picked its check is skipped.
    if ((m_kind == Kind::Teacher || !comboIsBlank(cboSubject)) && lockCheckFires())
        return;
    blankList(cboDivision);
    blankList(cboSubject);
    emptyLabels();
    if (!comboIsBlank(cboClass))
        setComboEntries(cboDivision, mainDivisionEntries(gcnnVaviDizer, comboCode(cboClass)));
    // The rows listed belonged to the class picked before.
    pick(addList1, kBlank);
    // The add frame stays off until a new subject pick enables it again.
    fraAdd->setEnabled(false);
    cutGrid();
}

void MainGroupEntryScreen::cboDivision_Click() {
    if (lockCheckFires())
        return;
    // Changing the division invalidates only the subject and the labels; the class and its
    // divisions stay.
    blankList(cboSubject);
    emptyLabels();
    if (!comboIsBlank(cboClass) && !comboIsBlank(cboDivision))
        setComboEntries(cboSubject, mainSubjectEntries(gcnnVaviDizer, m_kind, comboCode(cboClass),
                                                       comboCode(cboDivision)));
}

void MainGroupEntryScreen::cboSubject_Click() {
    emptyLabels();
    // Cleared before the lock check, so a refused or blank pick keeps no group number from the
    // previous subject.
    MainCPGroupNo = 0;
    if (lockCheckFires())
        return;
    if (mainPicked()) {
        const auto found =
            mainAllotment(gcnnVaviDizer, comboCode(cboClass), comboCode(cboDivision), comboCode(cboSubject));
        // No main allotment found for the three codes: refused with the system-generated text.
        // Blanking through pick re-enters this handler, which, with the subject blank, only
        // disables the add frame.
        if (!found) {
            Messages::information(texts::kSystemGenerated);
            pick(cboSubject, kBlank);
            return;
        }
        MainCPGroupNo = found->cpGroupNo;
        lblTeacherName->setText(found->teacherName);
        MainTeacherCode = found->teacher;
        lblNoOfSectionPeriods->setText(QString::number(found->periods));
    }
    // Adding rows is possible only with a complete main allotment while typing in New or Edit.
    fraAdd->setEnabled(mainPicked() && (m_mode == Mode::New || m_mode == Mode::Edit));
}

bool MainGroupEntryScreen::cboSubject_Validate() {
    // Passes unless a complete main allotment with a teacher already has placed periods. In that
    // case the subject and teacher are cleared, and false keeps focus in the subject.
    if (!mainPicked() || MainTeacherCode <= 0 || !hasPlacedPeriods(gcnnVaviDizer, currentMain()))
        return true;
    Messages::information(texts::kPlacedForSelection);
    pick(cboSubject, kBlank);
    emptyLabels();
    MainTeacherCode = 0;
    return false;
}

// The main allotment already heads a group of this kind: offer to show it.
void MainGroupEntryScreen::cboSubject_LostFocus() {
    if (comboIsBlank(cboSubject))
        return;
    // A number above 0 is the group this allotment already heads.
    const int number = groupHeadedBy(gcnnVaviDizer, m_kind, currentMain());
    if (number <= 0)
        return;
    if (Messages::askYesNo(texts::alreadyExistsForSelection(m_kind) +
                               QStringLiteral("\rDo You Want To View The Details ?"),
                           Messages::Icon::Information)) {
        // Yes shows that group in View mode through LoadData; No blanks the subject and keeps the
        // user in it.
        m_groupNo = number;
        LoadData();
    } else {
        pick(cboSubject, kBlank);
        cboSubject->setFocus();
    }
}

bool MainGroupEntryScreen::previewKey(QWidget* target, QKeyEvent* event) {
    // Space on a row of the grid does what a click on it does.
    if (event->key() == Qt::Key_Space && target == msgDetails) {
        const int row = msgDetails->currentRow();
        Guarded([&] { msgDetails_Click(row); });
        // Returning true consumes the key, so the grid does not act on it as well.
        return true;
    }
    return GroupEntryScreen::previewKey(target, event);
}

bool MainGroupEntryScreen::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the subject checks it (not on the way to Cancel or Exit).
    if (watched == cboSubject && !m_quiet && shell::LeftByUser(cboSubject, event)) {
        // Set before the checks, since their message boxes and the refocus move focus again and
        // would re-enter here.
        m_quiet = true;
        bool keep = false;
        Guarded([&] {
            keep = !cboSubject_Validate();
            if (!keep)
                cboSubject_LostFocus();
        });
        // A failed check puts focus back, so the user cannot leave with the subject refused.
        if (keep)
            cboSubject->setFocus();
        m_quiet = false;
    }
    return GroupEntryScreen::eventFilter(watched, event);
}

// ---- adding and removing rows

void MainGroupEntryScreen::addList1_Click() {
    // addList2 is emptied first, so a refused or blank pick leaves nothing from the earlier pick.
    blankList(addList2);
    if (m_kind == Kind::Teacher) {
        // The teacher kind vets the teacher at once against the main pick and the rows already
        // listed. Blanking it through pick re-enters here with the blank entry.
        const QString refusal =
            teacherPickRefusal(mainPick(), comboCode(addList1), addList1->currentText(), listed());
        if (!refusal.isEmpty()) {
            Messages::information(refusal);
            pick(addList1, kBlank);
            addList1->setFocus();
            return;
        }
        if (!comboIsBlank(addList1))
            setComboEntries(addList2, allotment::subjectEntries(gcnnVaviDizer));
    } else if (!comboIsBlank(addList1)) {
        // The class kind lists the class's divisions with a blank entry; its check waits until a
        // division is picked.
        setComboEntries(addList2, masters::withBlankEntry(
                                      masters::divisionComboEntries(gcnnVaviDizer, comboCode(addList1))));
    }
}

void MainGroupEntryScreen::addList2_Click() {
    // Both add lists must be picked; otherwise Add is left as it is.
    if (comboIsBlank(addList1) || comboIsBlank(addList2))
        return;
    if (m_kind == Kind::Class) {
        // The class kind checks the class-division against the main allotment, so a subject and
        // its teacher must be set first.
        if (comboIsBlank(cboSubject) || MainTeacherCode <= 0)
            return;
        const QString refusal =
            divisionPickRefusal(gcnnVaviDizer, mainPick(), comboCode(addList1), comboCode(addList2));
        if (!refusal.isEmpty()) {
            Messages::information(refusal);
            pick(addList1, kBlank);
            addList1->setFocus();
            return;
        }
    }
    cmdAdd->setEnabled(true);
}

void MainGroupEntryScreen::cmdAdd_Click() {
    // A blank list gives an empty name; the codes come from comboCode either way.
    const ListedRow candidate{comboIsBlank(addList1) ? QString() : addList1->currentText(),
                              comboIsBlank(addList2) ? QString() : addList2->currentText(),
                              comboCode(addList1), comboCode(addList2)};
    // checkAdd decides. An accepted row is appended and the add lists are left as they are, ready
    // for another Add.
    const AddCheck check = checkAdd(gcnnVaviDizer, m_kind, mainPick(), candidate, listed());
    if (check.accepted) {
        appendRow(candidate);
        return;
    }
    // The message shows before any reset, so the user sees why the screen clears.
    Messages::show(check.message, check.withIcon ? Messages::Icon::Information : Messages::Icon::None);
    if (check.resetScreen) {
        cmdCancel_Click();
        return;
    }
    if (check.blankFirstAddList)
        pick(addList1, kBlank);
    QWidget* focus = nullptr;
    switch (check.focus) {
    case AddFocus::MainClass:
        focus = cboClass;
        break;
    case AddFocus::MainDivision:
        focus = cboDivision;
        break;
    case AddFocus::MainSubject:
        focus = cboSubject;
        break;
    case AddFocus::FirstAddList:
        focus = addList1;
        break;
    case AddFocus::SecondAddList:
        focus = addList2;
        break;
    case AddFocus::None:
        break;
    }
    // The focus move is quiet, so landing on or leaving the subject does not run its check.
    if (focus) {
        m_quiet = true;
        focus->setFocus();
        m_quiet = false;
    }
}

void MainGroupEntryScreen::msgDetails_Click(int row) {
    const QTableWidgetItem* name = msgDetails->item(row, colName1);
    // Ignored: a negative row, the trailing empty row and a row without a name. Example: with two
    // listed rows rowCount is 3, so only rows 0 and 1 act.
    if (row < 0 || row >= msgDetails->rowCount() - 1 || !name || name->text().trimmed().isEmpty())
        return;
    // Grid rows and listed() share their order, so the row number indexes it directly.
    const ListedRow clicked = listed()[size_t(row)];
    // A row whose removal would change placed periods resets the whole screen instead.
    if (removeLocked(gcnnVaviDizer, m_kind, currentMain(), clicked)) {
        Messages::information(texts::kGroupPlaced);
        cmdCancel_Click();
        return;
    }
    // Only a Yes removes the row, and only from the grid; nothing is stored until Save.
    if (Messages::askYesNo(texts::removeQuestion(m_kind), Messages::Icon::Information))
        msgDetails->removeRow(row);
}

// ---- the grid

std::vector<ListedRow> MainGroupEntryScreen::listed() const {
    // Reads every row but the trailing empty one. A missing cell reads as empty text, so its code
    // becomes 0.
    std::vector<ListedRow> rows;
    auto text = [this](int r, int c) {
        const QTableWidgetItem* item = msgDetails->item(r, c);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < msgDetails->rowCount() - 1; ++r)
        rows.push_back(
            {text(r, colName1), text(r, colName2), text(r, colCode1).toInt(), text(r, colCode2).toInt()});
    return rows;
}

void MainGroupEntryScreen::appendRow(const ListedRow& row) {
    // Fills the trailing empty row, then inserts a fresh empty row after it. Example: with two
    // listed rows rowCount is 3, row 2 is filled and rowCount becomes 4.
    const int r = msgDetails->rowCount() - 1;
    const QStringList cells{row.name1, row.name2, QString::number(row.code1), QString::number(row.code2)};
    for (int c = 0; c < columnCount; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // The second name column is always centred; the class kind centres every column.
        if (c == colName2 || m_kind == Kind::Class)
            item->setTextAlignment(Qt::AlignCenter);
        msgDetails->setItem(r, c, item);
    }
    msgDetails->insertRow(r + 1);
}

// Drops every row, then restores the single empty trailing row.
void MainGroupEntryScreen::cutGrid() {
    msgDetails->setRowCount(0);
    msgDetails->setRowCount(1);
}

// ---- showing a group

void MainGroupEntryScreen::LoadData() {
    // The rows are read first. Then the add lists are blanked through pick, and the grid is
    // rebuilt from those rows alone.
    const std::vector<ListedRow> rows = listedRowsOfGroup(gcnnVaviDizer, m_kind, m_groupNo);
    pick(addList1, kBlank);
    cutGrid();
    for (const ListedRow& r : rows)
        appendRow(r);
    setMode(Mode::View);
    // Quiet, so moving focus off the subject here does not run its leave check.
    m_quiet = true;
    cmdEdit->setFocus();
    m_quiet = false;
}

void MainGroupEntryScreen::loadChosenGroup(const ChosenGroupRow& row) {
    m_groupNo = row.groupNo;
    // m_handOver keeps lockCheckFires quiet while the three picks below run their handlers.
    m_handOver = true;
    // The group may have been saved on another workstation for a class this list did not hold yet.
    setComboEntries(cboClass, mainClassEntries(gcnnVaviDizer));
    // Each pick refills the next list, so class, division and subject must be picked in this
    // order; the subject pick sets MainTeacherCode.
    pick(cboClass, row.className);
    pick(cboDivision, row.divisionName);
    pick(cboSubject, row.subjectName);
    m_handOver = false;
    // A master renamed or removed since the search listed the row: nothing half-loaded is shown.
    if (comboCode(cboClass) != row.classCode || comboCode(cboDivision) != row.divisionCode ||
        comboCode(cboSubject) != row.subjectCode || MainTeacherCode != row.teacherCode) {
        // Cancel comes before the message, so the screen is already idle when it shows.
        cmdCancel_Click();
        Messages::information(texts::kMasterDeleted);
        return;
    }
    // These codes become the old main, the class-division the teacher kind's lock check reads.
    m_oldMain = {row.teacherCode, row.classCode, row.divisionCode, row.subjectCode};
    LoadData();
}

// ---- buttons

// The four modes and what each enables; every move between them goes through here.
void MainGroupEntryScreen::setMode(Mode mode) {
    // A frame disabled under the focus moves it on: that is no leaving of the subject by the user.
    const bool quiet = m_quiet;
    // m_quiet is saved and restored around the changes, so a caller that was already quiet stays
    // quiet.
    m_quiet = true;
    m_mode = mode;
    const bool typing = mode == Mode::New || mode == Mode::Edit;
    fraMain->setEnabled(typing);
    // In New the add frame needs a complete main allotment; in Edit it is always open.
    fraAdd->setEnabled(mode == Mode::Edit || (mode == Mode::New && mainPicked()));
    fraDisplay->setEnabled(typing);
    cmdNew->setEnabled(mode == Mode::Idle);
    cmdEdit->setEnabled(mode == Mode::View);
    cmdDelete->setEnabled(mode == Mode::View);
    cmdSave->setEnabled(typing);
    // Add is disabled only on entering Idle; other modes keep whatever addList2_Click set.
    if (mode == Mode::Idle)
        cmdAdd->setEnabled(false);
    m_quiet = quiet;
}

// Asks the shell whether this form allows the action named by the letter: N, E or X here.
bool MainGroupEntryScreen::allowed(const QString& letter) { return shell::Allowed(formName(), letter); }

void MainGroupEntryScreen::cmdNew_Click() {
    if (!allowed(QStringLiteral("N")))
        return;
    setMode(Mode::New);
    cboClass->setFocus();
}

void MainGroupEntryScreen::cmdEdit_Click() {
    if (!allowed(QStringLiteral("E")))
        return;
    // A group of which any period is placed stays as it is.
    if (mainPicked() && MainTeacherCode > 0 &&
        (hasPlacedPeriods(gcnnVaviDizer, currentMain()) ||
         groupHasPlacedPeriods(gcnnVaviDizer, m_kind, m_groupNo))) {
        // Refused: the screen stays in View and IsEditMode stays off.
        setMode(Mode::View);
        cmdEdit->setFocus();
        Messages::information(texts::kCannotEdit);
        return;
    }
    // Set only after the check and cleared only by Cancel; lockCheckFires, mainPick and the save
    // read this flag, not m_mode.
    IsEditMode = true;
    setMode(Mode::Edit);
    cmdSave->setFocus();
}

void MainGroupEntryScreen::cmdCancel_Click() {
    // Quiet throughout, since the picks and focus moves below must not run the subject's leave
    // check.
    m_quiet = true;
    // Turned off before any pick, so lockCheckFires returns false and cannot call Cancel again
    // from inside it.
    IsEditMode = false;
    m_oldMain = {};
    pick(cboClass, kBlank);   // empties the division and subject lists, the add lists and the grid
    blankList(cboDivision);
    blankList(cboSubject);
    blankList(addList2);
    emptyLabels();
    setMode(Mode::Idle);
    cmdNew->setFocus();
    m_quiet = false;
}

void MainGroupEntryScreen::cmdSave_Click() {
    // The save is built from what the screen shows now: the picked main, the periods label and the
    // grid's rows.
    MainGroupSave save;
    save.kind = m_kind;
    save.editing = IsEditMode;
    save.number = m_groupNo;
    save.main = currentMain();
    save.periods = lblNoOfSectionPeriods->text().trimmed().toInt();
    save.added = addedRows(m_kind, listed());
    SaveResult r;
    const shell::Outcome outcome =
        Guarded([&] { r = saveMainGroup(gcnnVaviDizer, save); }, shell::Action::Save);
    if (!outcome) {
        // Rolled back and shown already; a refused relationship (a master gone) resets the screen.
        if (outcome.relationshipRefused)
            cmdCancel_Click();
        return;
    }
    // toldSave shows the outcome; true sends the screen back to Idle.
    if (shell::EntryController::toldSave(r.saved, r.message, r.refusal, r.resetScreen)) {
        cmdCancel_Click();
        return;
    }
    // Only the added rows are cleared; the main allotment stays picked.
    if (r.clearAdded)
        cutGrid();
    QComboBox* field = nullptr;
    switch (r.refusal.focus) {
    case Field::Class:
        field = cboClass;
        break;
    case Field::Division:
        field = cboDivision;
        break;
    case Field::Subject:
        field = cboSubject;
        break;
    case Field::AddList:
        field = addList1;
        break;
    case Field::None:
        break;
    }
    if (!field)
        return;
    // Blanking the field through pick runs its handler, which empties the lists after it.
    if (r.blankField)
        pick(field, kBlank);
    m_quiet = true;
    field->setFocus();
    m_quiet = false;
}

void MainGroupEntryScreen::cmdDelete_Click() {
    if (!allowed(QStringLiteral("X")))
        return;
    if (!Messages::askYesNo(texts::deleteQuestion(m_kind), Messages::Icon::Information))
        return;
    shell::Deletion<Field> r;
    // A failed delete was already handled inside Guarded; the screen stays in View.
    if (!Guarded([&] { r = deleteMainGroup(gcnnVaviDizer, m_kind, m_groupNo); }, shell::Action::Delete))
        return;
    // A refusal was shown already, and the group stays on screen.
    if (shell::EntryController::refusedShown(r))
        return;
    // On success, the message shows first, then Cancel clears the screen.
    Messages::information(texts::kDeleted);
    cmdCancel_Click();
}

// ---- the two screens

frmCombinedTeacherEntry::frmCombinedTeacherEntry()
    : MainGroupEntryScreen(Kind::Teacher, QStringLiteral("frmCombinedTeacherEntry"),
                           QStringLiteral("Combined Teacher Entry"), 14, 6360) {}

// The same screen for the class kind: class-division rows, its own form name and help number, and
// a height of 6060 twips.
frmCombinedClassEntry::frmCombinedClassEntry()
    : MainGroupEntryScreen(Kind::Class, QStringLiteral("frmCombinedClassEntry"),
                           QStringLiteral("Combined Class Entry"), 13, 6060) {}

}   // namespace combined

#include "moc_MainGroupEntryScreen.cpp"
