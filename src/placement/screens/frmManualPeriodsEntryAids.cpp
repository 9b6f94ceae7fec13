// The manual periods screen's aids: the group popups, the periods still to be filled and the free-slot
// finders, laid over the grids, each hidden again by its Close.

#include "data/Database.h"
#include "masters/screens/MasterCombo.h"
#include "placement/rules/PlacementAids.h"
#include "placement/screens/frmManualPeriodsEntry.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace placement {

using masters::comboCode;
using modVaviDizer::gcnnVaviDizer;
using shell::WeekGridView;

void frmManualPeriodsEntry::cmdCS_Click(QWidget* from) {
    refreshPopup(combined::Kind::Subject, CurrentCPGroupNo, fraCombined, msgCombined, cmdCombinedSubjectClose,
                 from);
}

void frmManualPeriodsEntry::cmdCC_Click(QWidget* from) {
    refreshPopup(combined::Kind::Class, CurrentCCGroupNo, fraCombinedClass, msgCombinedClass,
                 cmdCombinedClassClose, from);
}

void frmManualPeriodsEntry::cmdCT_Click(QWidget* from) {
    refreshPopup(combined::Kind::Teacher, CurrentCTGroupNo, fraCombinedTeacher, msgCombinedTeacher,
                 cmdCombinedTeacherClose, from);
}

// The list is read again only for a chosen allotment; the popup shows whenever its number names a group,
// with the list as it stands.
void frmManualPeriodsEntry::refreshPopup(combined::Kind kind, int number, QGroupBox* frame,
                                         WeekGridView* view, QPushButton* close, QWidget* from) {
    if (!chosenIsBlank(cboClass) && !chosenIsBlank(cboDivision) && !chosenIsBlank(cboSubject)) {
        const shell::WeekGrid g = groupPopupGrid(gcnnVaviDizer, kind, number);
        view->setGrid(g);
        placePopups();
        m_aidOpenedFrom[frame] = from;
        if (g.dataRows() > 1) {
            frame->show();
            frame->raise();
            close->setFocus();
        }
    }
    frame->setVisible(number > 0);
}

void frmManualPeriodsEntry::cmdPeriodsToBeFilled_Click() {
    if (chosenIsBlank(cboClass) || chosenIsBlank(cboDivision))
        return;
    fraPeriodsToBeFilled->show();
    fraPeriodsToBeFilled->raise();
    msgPeriodsToBeFilled->setGrid(
        periodsToBeFilledGrid(gcnnVaviDizer, comboCode(cboClass), comboCode(cboDivision)));
    aidTakesKeyboard(fraPeriodsToBeFilled, cmdPeriodsToBeFilledClose, cmdPeriodsToBeFilled);
}

void frmManualPeriodsEntry::cmdTeachersFree_Click() {
    if (CurrentCPGroupNo > 0)
        showFinder(fraTeachersFree, lblTeachersFree, cmdFreeTeachersClose, cmdTeachersFree, false);
}

void frmManualPeriodsEntry::cmdTeachersClassesFree_Click() {
    if (CurrentCPGroupNo > 0)
        showFinder(fraTeachersClassesFree, lblTeachersClassesFree, cmdTeachersClassesFreeClose,
                   cmdTeachersClassesFree, true);
}

void frmManualPeriodsEntry::showFinder(QFrame* frame, QLabel* label, QPushButton* close, QPushButton* button,
                                       bool classesToo) {
    const shell::WaitCursor wait;
    label->setText(Messages::displayText(freeSlotText(gcnnVaviDizer, m_week, CurrentCPGroupNo, classesToo)));
    label->adjustSize();
    frame->resize(label->width() + twips(100), label->height() + twips(550));
    close->move(frame->width() / 2 - close->width() / 2, label->height() + twips(200));
    frame->show();
    frame->raise();
    aidTakesKeyboard(frame, close, button);
}

std::array<std::pair<QPushButton*, QWidget*>, 6> frmManualPeriodsEntry::aidCloses() const {
    return {{{cmdCombinedSubjectClose, fraCombined},
             {cmdCombinedClassClose, fraCombinedClass},
             {cmdCombinedTeacherClose, fraCombinedTeacher},
             {cmdPeriodsToBeFilledClose, fraPeriodsToBeFilled},
             {cmdFreeTeachersClose, fraTeachersFree},
             {cmdTeachersClassesFreeClose, fraTeachersClassesFree}}};
}

void frmManualPeriodsEntry::aidTakesKeyboard(QWidget* frame, QPushButton* close, QWidget* from) {
    m_aidOpenedFrom[frame] = from;
    close->setFocus();
}

// The keyboard goes back before the aid goes: hiding the control that has it would hand it on along the
// tab order, through the lists whose leaving runs their handlers. Where another aid lies over the control
// the aid came from, the keyboard goes on to the next control in sight instead.
void frmManualPeriodsEntry::closeAid(QWidget* frame) {
    if (QWidget* back = m_aidOpenedFrom.value(frame); back && back->isEnabled() && back->isVisibleTo(this)) {
        if (underAid(back, frame))
            shell::FocusNextControl(this, back);
        else
            back->setFocus(Qt::OtherFocusReason);
    }
    frame->hide();
}

bool frmManualPeriodsEntry::underAid(const QWidget* control, const QWidget* except) const {
    const QWidget* held = control;   // the screen's own child that holds the control
    while (held->parentWidget() != this)
        held = held->parentWidget();
    const QRect area(control->mapTo(this, QPoint(0, 0)), control->size());
    // Siblings lie in the order of the screen's children, the last on top.
    const QObjectList& stack = children();
    for (const auto& [close, frame] : aidCloses())
        if (frame != except && frame != held && frame->isVisibleTo(this) &&
            stack.indexOf(frame) > stack.indexOf(held) && frame->geometry().intersects(area))
            return true;
    return false;
}

// A control lies partly or wholly under a shown aid: a list there would change unseen at a letter, a
// grid's current cell may be out of sight and Return would place or remove a period the user cannot see.
// The keyboard passes over such a control, both ways, until the aid is closed; a click still reaches what
// the user sees. While a free-slot finder is up it passes over the class and division lists as well,
// wherever the finder lies: leaving either list runs its handler again, which drops the subject whose
// free periods the finder shows.
void frmManualPeriodsEntry::passOverCoveredControls() {
    const bool finderUp = fraTeachersFree->isVisibleTo(this) || fraTeachersClassesFree->isVisibleTo(this);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->window() != window())
            continue;   // a list's popup
        const auto kept = m_passedOver.find(w);
        const bool covered =
            underAid(w, nullptr) || (finderUp && (w == cboClass || w == cboDivision));
        if (covered && kept == m_passedOver.end() && w->focusPolicy() != Qt::NoFocus) {
            m_passedOver.insert(w, w->focusPolicy());
            w->setFocusPolicy(Qt::NoFocus);
        } else if (!covered && kept != m_passedOver.end()) {
            w->setFocusPolicy(kept.value());
            m_passedOver.erase(kept);
        }
    }
    for (QWidget* f = QApplication::focusWidget(); f && f != this && isAncestorOf(f); f = f->parentWidget())
        if (m_passedOver.contains(f)) {
            shell::FocusNextControl(this, f);
            break;
        }
}

// The aids lie over the grids: the group members over the class grid, the combined teacher and the
// periods to be filled over the teacher grid, the finders at the left edge.
void frmManualPeriodsEntry::placePopups() {
    const QRect c = fraClass->geometry(), t = fraTeacher->geometry();
    // The class-divisions' panel shows its two columns whole (our font is wider than the one the panels
    // were drawn for); the members' panel beside it gives up what that takes.
    const int classFrame = fraCombinedClass->sizeHint().width() - msgCombinedClass->sizeHint().width();
    const int classWidth =
        std::max(c.width() - c.width() * 8565 / 11295, msgCombinedClass->narrowestWidth() + classFrame);
    const int subjectWidth = c.width() - classWidth;
    fraCombined->setGeometry(c.x(), c.y(), subjectWidth, c.height());
    fraCombinedClass->setGeometry(c.x() + subjectWidth, c.y(), c.width() - subjectWidth, c.height());
    const int teacherWidth = t.width() * 5220 / 11295;
    fraCombinedTeacher->setGeometry(t.x(), t.y(), teacherWidth, t.height());
    fraPeriodsToBeFilled->setGeometry(t.x() + teacherWidth, t.y(), t.width() - teacherWidth, t.height());
    fraTeachersFree->move(c.x(), 0);
    fraTeachersClassesFree->move(c.x(), c.bottom() - twips(600));
    passOverCoveredControls();
}

void frmManualPeriodsEntry::resizeEvent(QResizeEvent* event) {
    ChildScreen::resizeEvent(event);
    placePopups();
}

}   // namespace placement
