/*
 * Builds a master window from a MasterDescription: an entry frame with an optional parent combo
 * and add button plus one line edit per field, a grid over a QStandardItemModel, a search box and
 * the entry buttons. An EntryController drives the buttons and calls back save, remove and
 * onReset. LoadGrid rebuilds m_rows through listMaster and appends one model row per entry in the
 * same order, so a grid row number indexes m_rows directly. chooseRow copies a chosen row into the
 * boxes, and the event filter refreshes the parent list after its add button was used.
 */
#include "masters/screens/MasterScreen.h"
#include "masters/screens/MasterCombo.h"
#include "shell/screens/KeyFilters.h"

#include "data/Database.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/GridColumns.h"
#include "shell/screens/Guard.h"
#include "shell/screens/PictureButton.h"
#include "shell/screens/RowChoice.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace masters {

using modVaviDizer::gcnnVaviDizer;
using modVaviDizer::gintUserCode;

using shell::ConnectGuarded;
using shell::Guarded;

namespace {

QGroupBox* frame(const QString& name, const QString& title, QWidget* parent) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    return f;
}

}   // namespace

MasterScreen::MasterScreen(const MasterDescription& description, QWidget* parent)
    : ChildScreen(description.formName, description.caption, description.helpNo, parent), m_d(description) {
    // The description gives sizes in twips, and twips converts them to pixels.
    setFixedSize(twips(m_d.widthTwips), twips(m_d.heightTwips));
    setSwallowDoubleQuote(m_d.swallowDoubleQuote);
    auto* layout = new QVBoxLayout(this);

    Frame1 = frame(QStringLiteral("Frame1"), QString(), this);
    auto* entry = new QFormLayout(Frame1);
    if (m_d.parent) {
        const ParentChoice& p = *m_d.parent;
        m_parentBox = new QComboBox(Frame1);
        m_parentBox->setObjectName(p.comboName);
        m_addParent = addButton(p.addButtonName, QString(), Frame1);
        m_addParent->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        shell::PassedOverByEnter(m_addParent);
        auto* row = new QHBoxLayout;
        row->addWidget(m_parentBox, 1);
        row->addWidget(m_addParent);
        entry->addRow(p.label, row);
        // Changing the parent narrows or widens the grid to that parent's rows.
        ConnectGuarded(m_parentBox, &QComboBox::currentTextChanged, this, [this] { LoadGrid(); });
        ConnectGuarded(m_addParent, &QPushButton::clicked, this, [this] {
            // The flag tells eventFilter that the parent's master was opened, so the parent list
            // must be read again when focus leaves the button.
            m_addPressed = true;
            modVaviDizer::ShowForm(m_d.parent->addOpensForm);
        });
        m_addParent->installEventFilter(this);
    }
    for (const MasterField& f : m_d.fields) {
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(f.boxName);
        // The box stops typing at the column length; saveMaster still checks the length for other
        // callers.
        box->setMaxLength(f.maxLength);
        modVaviDizer::SetKeyFilter(box, m_d.keyFilter);
        entry->addRow(f.label, box);
        m_boxes.push_back(box);
    }
    layout->addWidget(Frame1);

    auto* Frame2 = frame(QStringLiteral("Frame2"), QString(), this);
    m_grid = new QTableView(Frame2);
    m_grid->setObjectName(m_d.gridName);
    m_model = new QStandardItemModel(this);
    QStringList headers;
    QList<int> widths;
    if (m_d.parent) {
        headers << m_d.parent->gridTitle;
        widths << m_d.parent->gridWidth;
    }
    for (const MasterField& f : m_d.fields) {
        headers << f.gridTitle;
        widths << f.gridWidth;
    }
    // The code is the last column, which is hidden below at headers.size() - 1.
    headers << m_d.codeColumn;   // hidden
    m_model->setHorizontalHeaderLabels(headers);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The header would otherwise raise the row height to its own minimum for the font.
    m_grid->verticalHeader()->setMinimumSectionSize(twips(250));
    m_grid->verticalHeader()->setDefaultSectionSize(twips(250));
    m_grid->setColumnHidden(int(headers.size()) - 1, true);
    // Widths are converted from twips before the columns are fitted into view.
    for (int& w : widths)
        w = twips(w);
    shell::KeepColumnsInView(m_grid, widths);
    (new QVBoxLayout(Frame2))->addWidget(m_grid);
    layout->addWidget(Frame2, 1);
    // RowChoice reports a grid row number, which chooseRow uses as an index into m_rows.
    m_rowChoice = new shell::RowChoice(m_grid, [this](int row) { chooseRow(row); });

    auto* search = frame(m_d.searchFrameName, QStringLiteral("Search"), this);
    auto* searchRow = new QHBoxLayout(search);
    auto* searchLabel = new QLabel(m_d.searchLabel, search);
    m_search = new QLineEdit(search);
    m_search->setObjectName(m_d.searchBoxName);
    m_search->setMaxLength(m_d.searchMaxLength);
    modVaviDizer::SetKeyFilter(m_search, m_d.keyFilter);
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addWidget(search);
    ConnectGuarded(m_search, &QLineEdit::textChanged, this, [this] { LoadGrid(); });

    auto* buttons = frame(m_d.buttonFrameName, QString(), this);
    const shell::EntryButtons row = shell::AddEntryButtons(buttons, m_d.deleteCaption);
    cmdNew = row.cmdNew;
    cmdEdit = row.cmdEdit;
    cmdDelete = row.cmdDelete;
    cmdDelete->setToolTip(m_d.deleteToolTip);
    cmdSave = row.cmdSave;
    cmdCancel = row.cmdCancel;
    cmdExit = row.cmdExit;
    layout->addWidget(buttons);
    ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    m_entry = new shell::EntryController(
        this, {
                  .formName = m_d.formName,
                  .cmdNew = cmdNew,
                  .cmdEdit = cmdEdit,
                  .cmdDelete = cmdDelete,
                  .cmdSave = cmdSave,
                  .cmdCancel = cmdCancel,
                  .entry = {Frame1},
                  .deleteQuestion = m_d.deleteQuestion,
                  .resetAfterRefusedSave = m_d.resetAfterRefusedSave,
                  .deletedMessageBeforeReset = m_d.deleteMessageBeforeReset,
                  .onNew = [this] { m_search->clear(); },
                  .save = [this](bool editing, int code) { return save(editing, code); },
                  .remove =
                      [this](int code) {
                          // A false from deleteMaster, when no row had the code, is reported as
                          // nothing done.
                          return deleteMaster(gcnnVaviDizer, m_d, code)
                                     ? shell::EntryController::RemoveResult{}
                                     : shell::EntryController::RemoveResult::nothingDone();
                      },
                  .onReset =
                      [this] {
                          // The grid and the parent list are both read again, so renames and
                          // deletes show after a save or delete.
                          LoadGrid();
                          fillParentCombo();
                      },
              });

    // Load: the idle state with every row listed (for a master with a parent, of every parent).
    fillParentCombo();
    // Filling the parent combo may change its text and run LoadGrid already; this call ensures the
    // grid is filled either way.
    LoadGrid();
}

bool MasterScreen::isEditMode() const { return m_entry->isEditMode(); }
int MasterScreen::selectedCode() const { return m_entry->selectedCode(); }

void MasterScreen::LoadGrid() {
    // Only the query runs guarded; the model is rebuilt from m_rows afterwards in any case.
    Guarded([this] {
        // A blank parent box counts as no parent chosen, so rows of every parent are listed.
        const bool parentChosen = m_parentBox && !comboIsBlank(m_parentBox);
        m_rows = listMaster(gcnnVaviDizer, m_d, m_search->text(), parentChosen,
                            m_parentBox ? comboCode(m_parentBox) : 0);
    });
    m_model->setRowCount(0);
    for (const MasterRow& r : m_rows) {
        // Items follow the header order: parent name, fields, then the hidden code.
        QList<QStandardItem*> items;
        if (m_d.parent)
            items << new QStandardItem(r.parentName);
        for (const QString& t : r.texts)
            items << new QStandardItem(t);
        items << new QStandardItem(QString::number(r.code));
        m_model->appendRow(items);
    }
    // No row is current after a refill: the cursor starts again from the top.
    m_grid->setCurrentIndex(QModelIndex());
}

void MasterScreen::fillParentCombo() {
    if (m_parentBox)
        Guarded([this] { fillMasterCombo(m_parentBox, gcnnVaviDizer, m_d.parent->list); });
}

bool MasterScreen::previewKey(QWidget* target, QKeyEvent* event) {
    return m_rowChoice->chooseByKey(target, event) || ChildScreen::previewKey(target, event);
}

void MasterScreen::chooseRow(int row) {
    // A row number outside m_rows is ignored.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    const MasterRow chosen = m_rows[size_t(row)];   // the grid may be refilled below
    m_entry->chooseRow(chosen.code, [&] {
        for (size_t i = 0; i < m_boxes.size(); ++i)
            m_boxes[i]->setText(chosen.texts.value(int(i)));
        if (m_parentBox)
            setComboText(m_parentBox, chosen.parentName);   // narrows the grid to that parent's rows
    });
}

MasterEntry MasterScreen::typedEntry() const {
    MasterEntry entry;
    // A blank parent box gives code 0, which saveMaster refuses with the parent's empty text.
    entry.parentCode = m_parentBox ? comboCode(m_parentBox) : 0;
    // The logged-in user's code is what insertRow writes into the created-by column, when the
    // master has one.
    entry.userCode = gintUserCode;
    for (const QLineEdit* box : m_boxes)
        entry.texts << box->text();
    return entry;
}

// Turns a refusal's field number into its widget: -1 is the parent box, an index is a line edit,
// and anything out of range gives no widget.
QWidget* MasterScreen::fieldBox(int field) const {
    if (field < 0)
        return m_parentBox;
    if (field < int(m_boxes.size()))
        return m_boxes[size_t(field)];
    return nullptr;
}

shell::EntryController::SaveResult MasterScreen::save(bool editing, int code) {
    const SaveResult result = saveMaster(gcnnVaviDizer, m_d, editing, code, typedEntry());
    if (!result.saved)
        return shell::EntryController::refusedSave(result.refusal, [this](int f) { return fieldBox(f); });
    // On success the controller gets the message and the code of the row that was saved or newly
    // drawn.
    return {true, result.message, nullptr, result.code};
}

bool MasterScreen::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the add button after it opened the parent's master: the parent list is read again, so
    // that rows added meanwhile are offered, and no parent is chosen. Passing over the button with
    // Enter or Tab keeps the parent just chosen; the way back from the master ends the refreshing.
    if (watched == m_addParent && event->type() == QEvent::FocusOut && m_addPressed) {
        fillParentCombo();
        clearCombo(m_parentBox);
        const QWidget* next = QApplication::focusWidget();
        // When focus moves to another window, such as the master just opened, the flag stays set,
        // so the next time focus leaves the button the list is refreshed again.
        if (next && isAncestorOf(next))
            m_addPressed = false;
    }
    return ChildScreen::eventFilter(watched, event);
}

}   // namespace masters

#include "moc_MasterScreen.cpp"
