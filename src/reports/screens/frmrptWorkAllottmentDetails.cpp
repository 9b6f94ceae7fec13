/*
 * Fills a tree with either classes and their divisions or teachers, depending on the chosen
 * option, and stores each node's kind, codes and names as item data. Ticking a class ticks its
 * divisions, and Select All ticks or unticks every node. Ticks set by code are fenced by
 * m_settingTicks, so itemChanged does not rerun the node handler for them. View and Print refuse
 * when nothing is ticked, then build from the ticked divisions or teachers together with the
 * week's periods. Changing an option, a tick or Select All clears the shown grid.
 */
#include "reports/screens/frmrptWorkAllottmentDetails.h"

#include "masters/rules/MasterLists.h"
#include "output/AllotmentLayouts.h"
#include "shell/screens/Guard.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace reports {

using modVaviDizer::gcnnVaviDizer;

namespace {

// What a tree node stands for, kept in its item data: never read back from its text.
enum Role { KindRole = Qt::UserRole, CodeRole, DivisionRole, ClassNameRole, DivisionNameRole };
// Stored under KindRole, the kind lets tickedDivisions skip class nodes, so a ticked class adds
// nothing by itself; only its ticked divisions count.
enum NodeKind { ClassNode, DivisionNode, TeacherNode };

QTreeWidgetItem* node(NodeKind kind, const QString& text) {
    // The item has no parent at this point; the tree owns it once it is added as a top-level item
    // or a child. Every node starts unticked and user-checkable.
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KindRole, kind);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// The grid before View: three columns without header, two empty lines.
shell::WeekGrid emptyBlocks() {
    shell::WeekGrid g = shell::WeekGrid::headerless(3);
    g.addRow();
    g.addRow();
    return g;
}

}   // namespace

frmrptWorkAllottmentDetails::frmrptWorkAllottmentDetails()
    : RegisterScreen({.formName = QStringLiteral("frmrptWorkAllottmentDetails"),
                      .caption = QStringLiteral("Work Allottment Details"),
                      .helpNumber = 19,
                      .widthTwips = 9000,
                      .heightTwips = 8700,
                      .emptyGrid = emptyBlocks,
                      .cancelBeforePrint = true}) {
    auto* row = new QHBoxLayout(choices());
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    optClasswise = new QRadioButton(QStringLiteral("Classwise"), choices());
    optClasswise->setObjectName(QStringLiteral("optClasswise"));
    optTeacherwise = new QRadioButton(QStringLiteral("Teacherwise"), choices());
    optTeacherwise->setObjectName(QStringLiteral("optTeacherwise"));
    chkSelectall = new QCheckBox(QStringLiteral("Select All"), choices());
    chkSelectall->setObjectName(QStringLiteral("chkSelectall"));
    left->addWidget(optClasswise);
    left->addWidget(optTeacherwise);
    left->addSpacing(12);
    left->addWidget(chkSelectall);
    left->addStretch();
    row->addLayout(left);

    tvwDisplay = new QTreeWidget(choices());
    tvwDisplay->setObjectName(QStringLiteral("tvwDisplay"));
    tvwDisplay->setHeaderHidden(true);
    tvwDisplay->setFixedHeight(twips(2700));
    row->addWidget(tvwDisplay, 1);
    setTabOrder(optClasswise, optTeacherwise);
    setTabOrder(optTeacherwise, chkSelectall);
    setTabOrder(chkSelectall, tvwDisplay);
    setTabOrder(tvwDisplay, grid());

    // The option is set before the connections are made, so the class tree is built once, by
    // fillTree, without a handler running.
    optClasswise->setChecked(true);
    fillTree();

    shell::ConnectGuarded(optClasswise, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optClasswise_Click();
    });
    shell::ConnectGuarded(optTeacherwise, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optTeacherwise_Click();
    });
    shell::ConnectGuarded(chkSelectall, &QCheckBox::toggled, this, [this] { chkSelectall_Click(); });
    // itemChanged fires for any change to an item, including setCheckState and setData. While
    // m_settingTicks is raised, only ticks made by the user reach tvwDisplay_NodeCheck.
    shell::ConnectGuarded(tvwDisplay, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_settingTicks)
            tvwDisplay_NodeCheck(item);
    });
}

bool frmrptWorkAllottmentDetails::classwise() const { return optClasswise->isChecked(); }

void frmrptWorkAllottmentDetails::fillTree() {
    // The flag stays raised while the tree is rebuilt, so items being added and filled do not go
    // through the node handler.
    m_settingTicks = true;
    tvwDisplay->clear();
    if (classwise()) {
        // The division's class and division names are stored apart from its "class/division" text,
        // so tickedDivisions never has to split that text.
        for (const ClassChoice& c : classChoices(gcnnVaviDizer)) {
            QTreeWidgetItem* cls = node(ClassNode, c.name);
            cls->setData(0, CodeRole, c.code);
            tvwDisplay->addTopLevelItem(cls);
            for (const shell::ComboEntry& d : c.divisions) {
                QTreeWidgetItem* div = node(DivisionNode, c.name + QLatin1Char('/') + d.name);
                div->setData(0, CodeRole, c.code);
                div->setData(0, DivisionRole, d.code);
                div->setData(0, ClassNameRole, c.name);
                div->setData(0, DivisionNameRole, d.name);
                cls->addChild(div);
            }
            // Classes open expanded, so their divisions can be ticked directly.
            cls->setExpanded(true);
        }
    } else {
        for (const shell::ComboEntry& t : masters::teacherComboEntries(gcnnVaviDizer)) {
            QTreeWidgetItem* teacher = node(TeacherNode, t.name);
            teacher->setData(0, CodeRole, t.code);
            tvwDisplay->addTopLevelItem(teacher);
        }
    }
    m_settingTicks = false;
}

void frmrptWorkAllottmentDetails::resetView() {
    clearView();
    // If Select All was ticked, unticking it runs chkSelectall_Click, which unticks every node
    // unless blnNodeUnchecked is raised.
    chkSelectall->setChecked(false);
}

void frmrptWorkAllottmentDetails::optClasswise_Click() {
    fillTree();
    resetView();
}

void frmrptWorkAllottmentDetails::optTeacherwise_Click() {
    fillTree();
    resetView();
}

// Along with the result, this raises blnNodeUnchecked whenever any node is unticked; the caller
// relies on that before it unticks Select All.
bool frmrptWorkAllottmentDetails::AnyNodeUnchecked() {
    bool found = false;
    for (QTreeWidgetItemIterator it(tvwDisplay); *it; ++it)
        if ((*it)->checkState(0) == Qt::Unchecked) {
            blnNodeUnchecked = true;
            found = true;
        }
    return found;
}

void frmrptWorkAllottmentDetails::tvwDisplay_NodeCheck(QTreeWidgetItem* changed) {
    // A class takes its divisions along; a division never changes its class.
    m_settingTicks = true;
    // The children take the parent's new state. A division or a teacher has no children, so for
    // them this loop does nothing.
    for (int i = 0; i < changed->childCount(); ++i)
        changed->child(i)->setCheckState(0, changed->checkState(0));
    m_settingTicks = false;
    // Example: Select All ticks three teachers and the user unticks one. The flag is raised here,
    // Select All's handler sees it is unticked with the flag set, and it returns, leaving the
    // other two ticked. Ticking every node by hand does not tick Select All.
    if (AnyNodeUnchecked())
        chkSelectall->setChecked(false);
    clearView();
}

void frmrptWorkAllottmentDetails::chkSelectall_Click() {
    const bool ticked = chkSelectall->isChecked();
    // Unticked by a node just unticked: the other nodes keep their ticks.
    if (!ticked && blnNodeUnchecked)
        return;
    // Reached when Select All is ticked or when the user unticks it directly; the hold is dropped
    // and every node follows.
    blnNodeUnchecked = false;
    m_settingTicks = true;
    // The walk covers every node, classes and divisions alike.
    for (QTreeWidgetItemIterator it(tvwDisplay); *it; ++it)
        (*it)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
    clearView();
}

std::vector<ClassDivisionChoice> frmrptWorkAllottmentDetails::tickedDivisions() const {
    std::vector<ClassDivisionChoice> chosen;
    // The Checked filter visits only ticked nodes, at every depth.
    for (QTreeWidgetItemIterator it(tvwDisplay, QTreeWidgetItemIterator::Checked); *it; ++it)
        if ((*it)->data(0, KindRole).toInt() == DivisionNode)
            chosen.push_back({(*it)->data(0, CodeRole).toInt(), (*it)->data(0, DivisionRole).toInt(),
                              (*it)->data(0, ClassNameRole).toString(),
                              (*it)->data(0, DivisionNameRole).toString()});
    return chosen;
}

std::vector<shell::ComboEntry> frmrptWorkAllottmentDetails::tickedTeachers() const {
    std::vector<shell::ComboEntry> chosen;
    // No kind test is made, because in teacherwise mode every node is a teacher.
    for (QTreeWidgetItemIterator it(tvwDisplay, QTreeWidgetItemIterator::Checked); *it; ++it)
        chosen.push_back({(*it)->data(0, CodeRole).toInt(), (*it)->text(0)});
    return chosen;
}

void frmrptWorkAllottmentDetails::refuseWithoutTicks() const {
    // An iterator started with the Checked filter dereferences to null when no node is ticked.
    if (!*QTreeWidgetItemIterator(tvwDisplay, QTreeWidgetItemIterator::Checked))
        refuse(classwise() ? QStringLiteral("Select Class(es)") : QStringLiteral("Select Teacher(s)"));
}

shell::WeekGrid frmrptWorkAllottmentDetails::view() {
    // The grid is emptied before the check, so a refused View leaves the empty blocks rather than
    // the previous result.
    grid()->setGrid(emptyBlocks());
    refuseWithoutTicks();
    const int week = modVaviDizer::SchoolWeek().periodsPerWeek();
    return classwise() ? classAllotmentBlocks(gcnnVaviDizer, tickedDivisions(), week)
                       : teacherAllotmentBlocks(gcnnVaviDizer, tickedTeachers(), week);
}

Printout frmrptWorkAllottmentDetails::print() {
    refuseWithoutTicks();
    // The footers and the blank periods of the rows from the one week the grid's blocks show too.
    const int week = modVaviDizer::SchoolWeek().periodsPerWeek();
    // Only the classwise rows take the week; the teacherwise rows get it through the layout alone.
    if (classwise())
        return {output::drWorkAllotmentDetails(classwiseAllotmentRows(gcnnVaviDizer, tickedDivisions(), week),
                                               week),
                QStringLiteral("WORK ALLOTMENT DETAILS"), QStringLiteral("Classwise List")};
    return {output::drWorkAllotmentDetails1(teacherwiseAllotmentRows(gcnnVaviDizer, tickedTeachers()), week),
            QStringLiteral("WORK ALLOTMENT DETAILS"), QStringLiteral("Teacherwise List")};
}

QWidget* frmrptWorkAllottmentDetails::cancel() {
    // The tree is rebuilt for whichever option is current; cancel does not switch back to
    // Classwise, it only returns that button.
    fillTree();
    // The hold is cleared before resetView, so Select All's handler, if it runs, unticks normally.
    blnNodeUnchecked = false;
    resetView();
    return optClasswise;
}

}   // namespace reports

#include "moc_frmrptWorkAllottmentDetails.cpp"
