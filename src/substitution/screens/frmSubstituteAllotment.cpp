#include "substitution/screens/frmSubstituteAllotment.h"

#include "masters/rules/MasterLists.h"
#include "shell/screens/ComboBoxes.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"
#include "views/rules/TimeTables.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace substitution {

using modVaviDizer::gcnnVaviDizer;
using shell::ConnectGuarded;

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kDetailsText =
    QStringLiteral("If The Above Grid Column Is Filled With Color And Without Any Values Then\r"
                   "It Means That Vavidizer Has Been Removed For The Selected Teacher In 'Manual Vavidizer "
                   "Entry'\rYou Can Remove This By Clicking On The Blank Color Filled Column");

QComboBox* pickingList(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    return box;
}

int chosenCode(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

QLabel* swatch(const QString& name, shell::Shade shade, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name + QStringLiteral("Colour"));
    l->setFixedSize(28, 16);
    l->setStyleSheet(QStringLiteral("QLabel { background: #%1; border: 1px solid black; }")
                         .arg(shell::rgbOf(shade), 6, 16, QLatin1Char('0')));
    return l;
}

// A key that does something on a list, an option button, a grid or a button: not Esc (the screen's Exit),
// F1 (help), a modifier alone, nor a key with Ctrl (another screen) or Alt (an access key), but Alt+Up
// and Alt+Down, which open a list.
bool keyActsOnControl(const QKeyEvent& event) {
    const int key = event.key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Escape || key == Qt::Key_F1 ||
        (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr)
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    return !(modifiers & Qt::AltModifier) || key == Qt::Key_Up || key == Qt::Key_Down;
}

}   // namespace

frmSubstituteAllotment::frmSubstituteAllotment()
    : ChildScreen(QStringLiteral("frmSubstituteAllotment"), QStringLiteral("Substitute Allotment"), 18) {
    setFixedSize(780, 560);
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QGridLayout;
    const auto labelled = [&](const QString& text, QWidget* control, int row, int column) {
        auto* label = new QLabel(text, this);
        label->setBuddy(control);
        choices->addWidget(label, row, column);
        choices->addWidget(control, row, column + 1);
    };
    dtpLeave = new shell::DateBox(QStringLiteral("dtpLeave"), this);
    cboDay = pickingList(QStringLiteral("cboDay"), this);
    cboDay->setEnabled(false);
    cboTeacher = pickingList(QStringLiteral("cboTeacher"), this);
    cboLeave = pickingList(QStringLiteral("cboLeave"), this);
    labelled(QStringLiteral("Leave Date :"), dtpLeave, 0, 0);
    labelled(QStringLiteral("Day :"), cboDay, 0, 2);
    labelled(QStringLiteral("Teacher Name :"), cboTeacher, 1, 0);
    labelled(QStringLiteral("Leave :"), cboLeave, 1, 2);
    choices->setColumnStretch(1, 2);
    choices->setColumnStretch(3, 1);
    layout->addLayout(choices);

    auto* periodsRow = new QHBoxLayout;
    auto* rowLabels = new QVBoxLayout;
    rowLabels->setSpacing(0);
    for (const char* text : {"Period :", "Class :", "Division :", "Subject :"}) {
        m_rowLabels.push_back(new QLabel(QString::fromLatin1(text), this));
        rowLabels->addWidget(m_rowLabels.back());
    }
    rowLabels->addStretch(1);
    periodsRow->addLayout(rowLabels);
    msgPeriods = new shell::WeekGridView(this);
    msgPeriods->setObjectName(QStringLiteral("msgPeriods"));
    msgPeriods->setFixedHeight(112);
    periodsRow->addWidget(msgPeriods, 1);
    auto* details = new QVBoxLayout;
    auto* label4 = new QLabel(QStringLiteral("Column Blank - Color Filled"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setAlignment(Qt::AlignCenter);
    label4->setWordWrap(true);
    label4->setFrameShape(QFrame::Box);
    cmdDetails = addButton(QStringLiteral("cmdDetails"), QStringLiteral("Details"), this);
    details->addWidget(label4);
    details->addWidget(cmdDetails);
    periodsRow->addLayout(details);
    layout->addLayout(periodsRow);

    auto* periodChoice = new QHBoxLayout;
    cboPeriod = pickingList(QStringLiteral("cboPeriod"), this);
    cboPeriod->setMinimumWidth(90);
    auto* periodLabel = new QLabel(QStringLiteral("Period :"), this);
    periodLabel->setBuddy(cboPeriod);
    optSameClass = new QRadioButton(QStringLiteral("Same Class"), this);
    optSameClass->setObjectName(QStringLiteral("optSameClass"));
    optAllClasses = new QRadioButton(QStringLiteral("All Classes"), this);
    optAllClasses->setObjectName(QStringLiteral("optAllClasses"));
    optSameClass->setChecked(true);
    periodChoice->addWidget(periodLabel);
    periodChoice->addWidget(cboPeriod);
    periodChoice->addSpacing(20);
    periodChoice->addWidget(optSameClass);
    periodChoice->addWidget(optAllClasses);
    periodChoice->addStretch(1);
    layout->addLayout(periodChoice);

    msgTeachers = new shell::WeekGridView(this);
    msgTeachers->setObjectName(QStringLiteral("msgTeachers"));
    // A long name gives way, so that the figures and Allot stay in view.
    msgTeachers->setNameColumns({Name});
    layout->addWidget(msgTeachers, 1);

    auto* bottom = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        shell::Shade shade;
    } legend[] = {{"lblsubstituteAlloted", "Substitute Alloted", shell::Shade::LightGreen},
                  {"lblFirstHalfLeave", "FirstHalf Leave", shell::Shade::Lavender},
                  {"lblSecondHalfLeave", "Second Half Leave", shell::Shade::Rose},
                  {"lblFullDayLeave", "FullDayLeave", shell::Shade::LightBlue}};
    for (const auto& l : legend) {
        bottom->addWidget(swatch(QString::fromLatin1(l.name), l.shade, this));
        auto* caption = new QLabel(QString::fromLatin1(l.caption), this);
        caption->setObjectName(QString::fromLatin1(l.name));
        caption->setStyleSheet(QStringLiteral("QLabel { color: #0000C0; }"));
        bottom->addWidget(caption);
        bottom->addSpacing(8);
    }
    bottom->addStretch(1);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    bottom->addWidget(cmdCancel);
    bottom->addWidget(cmdExit);
    layout->addLayout(bottom);

    QWidget* order[] = {dtpLeave,      cboTeacher, cboDay,  cboLeave,   cboPeriod,   optSameClass,
                        optAllClasses, cmdCancel,  cmdExit, msgPeriods, msgTeachers, cmdDetails};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // A click that brings the screen back from another one gives the keyboard straight to the control
    // under it, never through the date box, and an option button or a list acts at once: the box is not
    // left, so each of these asks it for a waiting date itself.
    m_forTheDate = {cboTeacher,
                    cboLeave,
                    cboPeriod,
                    optSameClass,
                    optAllClasses,
                    msgPeriods,
                    msgTeachers,
                    msgPeriods->viewport(),
                    msgTeachers->viewport(),
                    cmdDetails};
    dtpLeave->installEventFilter(this);
    for (QObject* control : m_forTheDate)
        control->installEventFilter(this);

    // A choice runs its step also when it repeats the entry shown; a list set in code runs it through
    // choose().
    ConnectGuarded(cboTeacher, &QComboBox::activated, this, [this] { cboTeacher_Click(); });
    ConnectGuarded(cboLeave, &QComboBox::activated, this, [this] { cboLeave_Click(); });
    ConnectGuarded(cboPeriod, &QComboBox::activated, this, [this] { cboPeriod_Click(); });
    ConnectGuarded(optSameClass, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optSameClass_Click();
    });
    ConnectGuarded(optAllClasses, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optAllClasses_Click();
    });
    ConnectGuarded(msgPeriods, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex& i) { msgPeriods_Click(i.row(), i.column()); });
    ConnectGuarded(msgTeachers, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex& i) { msgTeachers_Click(i.row(), i.column()); });
    ConnectGuarded(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    // Load: today, the days and teachers with nothing chosen, both grids empty.
    {
        const QSignalBlocker quiet(cboDay);
        cboDay->addItem(kBlank, 0);
        const QStringList days = shell::dayNamesByCode(gcnnVaviDizer);
        for (int code = 1; code <= days.size(); ++code)
            if (!days[code - 1].isEmpty())
                cboDay->addItem(days[code - 1], code);
        cboDay->setCurrentIndex(-1);
    }
    FillTeacherCombo();
    {
        const QSignalBlocker quiet(cboLeave);
        cboLeave->addItem(kBlank, 0);
        cboLeave->addItem(QStringLiteral("First Half"), 1);
        cboLeave->addItem(QStringLiteral("Second Half"), 2);
        cboLeave->addItem(QStringLiteral("Full Day"), 0);
        cboLeave->setCurrentIndex(-1);
    }
    showPeriods(TeacherDay{});
    clearCandidates();
    dtpLeave->setFocus();
}

shell::Week frmSubstituteAllotment::currentWeek() const { return modVaviDizer::SchoolWeek(); }

Scope frmSubstituteAllotment::currentScope() const {
    return optSameClass->isChecked() ? Scope::SameClass : Scope::AllClasses;
}

PeriodChoice frmSubstituteAllotment::currentChoice() const {
    PeriodChoice c;
    c.date = dtpLeave->date();
    c.dayCode = chosenCode(cboDay);
    c.absentTeacher = chosenCode(cboTeacher);
    c.leave = LeaveType(chosenCode(cboLeave));
    c.period = shell::comboIsBlank(cboPeriod) ? 0 : chosenCode(cboPeriod);
    const LessonCodes codes = lessonCodesAt(msgPeriods->grid(), c.period - 1);
    c.classCode = codes.classCode;
    c.divisionCode = codes.divisionCode;
    c.subjectCode = codes.subjectCode;
    c.periodsOfDay = m_periodsOfDay;
    c.morningPeriods = currentWeek().morningPeriods;
    return c;
}

void frmSubstituteAllotment::choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    if (box == cboTeacher)
        cboTeacher_Click();
    else if (box == cboLeave)
        cboLeave_Click();
    else if (box == cboPeriod)
        cboPeriod_Click();
}

void frmSubstituteAllotment::chooseDay(int dayCode) {
    cboDay->setCurrentIndex(dayCode > 0 ? cboDay->findData(dayCode) : -1);
}

void frmSubstituteAllotment::FillTeacherCombo() {
    const QSignalBlocker quiet(cboTeacher);
    cboTeacher->clear();
    cboTeacher->addItem(kBlank, 0);
    for (const shell::ComboEntry& c : masters::teacherComboEntries(gcnnVaviDizer))
        cboTeacher->addItem(c.name, c.code);
    cboTeacher->setCurrentIndex(-1);
}

void frmSubstituteAllotment::showPeriods(const TeacherDay& day) {
    m_day = day;
    msgPeriods->setGrid(periodsGrid(day));
    // Each caption beside the row it names.
    for (int r = 0; r < int(m_rowLabels.size()); ++r)
        m_rowLabels[size_t(r)]->setFixedHeight(msgPeriods->rowHeight(r) +
                                               (r == 0 ? msgPeriods->frameWidth() : 0));
}

void frmSubstituteAllotment::clearCandidates() { msgTeachers->setGrid(candidatesGrid({})); }

void frmSubstituteAllotment::fillPeriodList(const std::vector<int>& periods, bool withBlank) {
    const QSignalBlocker quiet(cboPeriod);
    cboPeriod->clear();
    if (withBlank)
        cboPeriod->addItem(kBlank, 0);
    for (int p : periods)
        cboPeriod->addItem(QStringLiteral("P%1").arg(p), p);
    // The list stands on its blank entry, as every list does: the first Down goes to the first period.
    cboPeriod->setCurrentIndex(withBlank ? 0 : -1);
}

void frmSubstituteAllotment::ResetPeriods() {
    showPeriods(TeacherDay{});
    // The list ends on its blank entry, chosen. Resets come in twos (a date read, a Cancel: the teacher's
    // own reset, then theirs), and each would add another blank entry to the list it does not empty.
    int blank = cboPeriod->findData(0);
    if (blank < 0) {
        const QSignalBlocker quiet(cboPeriod);
        cboPeriod->addItem(kBlank, 0);
        blank = cboPeriod->count() - 1;
    }
    choose(cboPeriod, blank);
}

void frmSubstituteAllotment::dtpLeave_LostFocus() {
    choose(cboTeacher, 0);
    ResetPeriods();
    chooseDay(dayCodeOfDate(gcnnVaviDizer, dtpLeave->date()));
}

bool frmSubstituteAllotment::readWaitingDate() {
    if (!dtpLeave->waiting())
        return false;
    // The teacher, the day and the periods go back to those of the new date, as leaving the box puts
    // them: a substitute listed under the old date is never written, nor removed, under the new one. A
    // refusal gives the keyboard back to the box: that is no leaving of the control it came from.
    const shell::ScopedOverride quiet(m_quiet, true);
    if (dtpLeave->settle())
        dtpLeave_LostFocus();
    return true;
}

bool frmSubstituteAllotment::readsTheDateFirst(QObject* watched, QEvent* event) {
    if (std::find(m_forTheDate.begin(), m_forTheDate.end(), watched) == m_forTheDate.end())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (!readWaitingDate())
            return false;
        // The rest of the press (its drag and release) or of the scroll was aimed at what the old date
        // showed; a second click is a click of its own, on what the new date shows.
        shell::StopGesture(static_cast<QWidget*>(watched), event);
        return true;
    case QEvent::KeyPress:
        return keyActsOnControl(*static_cast<QKeyEvent*>(event)) && readWaitingDate();
    default:
        return false;
    }
}

void frmSubstituteAllotment::cboTeacher_Click() {
    choose(cboLeave, 0);
    ResetPeriods();
}

void frmSubstituteAllotment::cboDay_LostFocus() {
    showPeriods(TeacherDay{});
    clearCandidates();
    m_periodsOfDay = 0;
    if (shell::comboIsBlank(cboDay))
        return;
    showDay(teacherDay(gcnnVaviDizer, currentWeek(), dtpLeave->date(), chosenCode(cboDay),
                       chosenCode(cboTeacher)));
}

void frmSubstituteAllotment::showDay(const TeacherDay& day) {
    clearCandidates();
    m_periodsOfDay = day.periods;
    showPeriods(day);
    // A day off, or no leave type yet: no period can be chosen. With a half chosen, the list keeps to it
    // whenever the day is loaded again.
    if (day.periods == 0 || shell::comboIsBlank(cboLeave))
        fillPeriodList({}, false);
    else
        fillPeriodList(periodsToCover(day, LeaveType(chosenCode(cboLeave)), currentWeek().morningPeriods));
}

bool frmSubstituteAllotment::IsAssignedAsSubstitute() {
    return isAssignedAsSubstitute(gcnnVaviDizer, dtpLeave->date(), chosenCode(cboTeacher),
                                  LeaveType(chosenCode(cboLeave)));
}

void frmSubstituteAllotment::cboLeave_Click() {
    const bool chosen = !shell::comboIsBlank(cboLeave) && !shell::comboIsBlank(cboTeacher);
    if (chosen && IsAssignedAsSubstitute())
        return refuseLeaveType(kAssignedAsSubstituteText);
    if (chosen && !shell::comboIsBlank(cboDay)) {
        const LeaveType leave = LeaveType(chosenCode(cboLeave));
        const shell::Week week = currentWeek();
        // Asked before the day is loaded again, so that a refusal leaves the screen as the entry the list
        // goes back to had it.
        const TeacherDay day =
            teacherDay(gcnnVaviDizer, week, dtpLeave->date(), chosenCode(cboDay), chosenCode(cboTeacher));
        if (!periodsToCover(day, LeaveType::FullDay, 0).empty() &&
            hasCoverOutsideHalf(gcnnVaviDizer, week, dtpLeave->date(), chosenCode(cboDay),
                                chosenCode(cboTeacher), leave)) {
            refuseLeaveType(kCoverOutsideHalfText);
            m_quiet = true;
            cboLeave->setFocus();
            m_quiet = false;
            return;
        }
        showDay(day);
        if (!periodsToCover(m_day, LeaveType::FullDay, 0).empty()) {
            fillPeriodList(periodsToCover(m_day, leave, week.morningPeriods));
            clearCandidates();
        }
    }
    if (shell::comboIsBlank(cboLeave))
        fillPeriodList({}, false);
    m_leaveIndex = cboLeave->currentIndex();
    offerEveryLeaveType();
}

void frmSubstituteAllotment::refuseLeaveType(const QString& message) {
    Messages::information(message);
    // Passed over by the arrows: the next Down or Up goes on to the entry beyond it.
    if (auto* entries = qobject_cast<QStandardItemModel*>(cboLeave->model()))
        if (QStandardItem* refused = entries->item(cboLeave->currentIndex()))
            refused->setEnabled(false);
    const QSignalBlocker quiet(cboLeave);
    cboLeave->setCurrentIndex(m_leaveIndex);
}

void frmSubstituteAllotment::offerEveryLeaveType() {
    if (auto* entries = qobject_cast<QStandardItemModel*>(cboLeave->model()))
        for (int i = 0; i < entries->rowCount(); ++i)
            entries->item(i)->setEnabled(true);
}

void frmSubstituteAllotment::cboLeave_LostFocus() {
    if (shell::comboIsBlank(cboTeacher)) {
        Messages::information(QStringLiteral("Select Teacher"));
        m_quiet = true;
        cboTeacher->setFocus();
        m_quiet = false;
    } else if (shell::comboIsBlank(cboLeave)) {
        fillPeriodList({}, false);
    }
}

void frmSubstituteAllotment::MarkAllottedPeriods() {
    // The substitutions a refused leave type met may have changed: every type is offered again.
    offerEveryLeaveType();
    if (shell::comboIsBlank(cboTeacher) || shell::comboIsBlank(cboDay))
        m_day.covered.assign(m_day.covered.size(), false);
    else
        m_day.covered = coveredPeriods(gcnnVaviDizer, dtpLeave->date(), chosenCode(cboDay),
                                       chosenCode(cboTeacher), m_day.periods);
    showPeriods(m_day);
}

void frmSubstituteAllotment::cboPeriod_Click() {
    const bool periodChosen = !shell::comboIsBlank(cboPeriod);
    if (!periodChosen || shell::comboIsBlank(cboTeacher) || shell::comboIsBlank(cboDay))
        clearCandidates();
    else
        msgTeachers->setGrid(candidatesGrid(freeTeachers(gcnnVaviDizer, currentChoice(), currentScope())));
    if (periodChosen)
        MarkAllottedPeriods();
}

void frmSubstituteAllotment::optSameClass_Click() { cboPeriod_Click(); }

void frmSubstituteAllotment::optAllClasses_Click() {
    if (shell::comboIsBlank(cboPeriod)) {
        Messages::information(QStringLiteral("Select Period"));
        m_quiet = true;
        cboPeriod->setFocus();
        m_quiet = false;
    }
    cboPeriod_Click();
}

void frmSubstituteAllotment::msgTeachers_Click(int row, int column) {
    const shell::WeekGrid& grid = msgTeachers->grid();
    if (row < grid.headerRows() || row >= grid.rowCount())
        return;
    const int teacher = candidateCodeAt(grid, row);
    const PeriodChoice choice = currentChoice();
    if (column == AllotColumn && teacher > 0 && isOnLeaveInPeriod(gcnnVaviDizer, teacher, choice)) {
        Messages::information(kOnLeaveText);
        return;
    }
    if (!grid.text(row, Name).trimmed().isEmpty() && column == AllotColumn) {
        const QString allot = grid.text(row, AllotColumn).trimmed();
        if (allot == QLatin1String("NO") && grid.text(row, Available).toInt() > 0) {
            if (!Messages::askYesNo(QStringLiteral("Do You Want To Allot This Teacher As A Substitute ?"),
                                    Messages::Icon::Information))
                return;
            const AllotResult r =
                allotSubstitute(gcnnVaviDizer, currentWeek(), choice, currentScope(), teacher);
            if (r.outcome == AllotOutcome::OnLeave)
                Messages::information(kOnLeaveText);
            else if (r.outcome == AllotOutcome::LeaveRefused)
                Messages::information(refusalText(r.leaveRefusal));
            else if (r.outcome == AllotOutcome::Refused)
                Messages::information(r.refusal);
            // Whatever the outcome the list shows the rows as they are now (another workstation may
            // have taken the teacher or the period meanwhile).
            cboPeriod_Click();
            keepCurrentCell(teacher, row, column);
        } else if (allot == QLatin1String("YES") &&
                   grid.cell(row, AllotColumn).shade == shell::Shade::LightGreen) {
            if (!Messages::askYesNo(QStringLiteral("Do You Want To Remove This Substitution ?"),
                                    Messages::Icon::Information))
                return;
            // Another workstation may have taken it back meanwhile: the list then shows what is stored.
            if (removePeriodSubstitutes(gcnnVaviDizer, choice.date, choice.dayCode, choice.period,
                                        choice.absentTeacher) == 0)
                Messages::information(kSubstitutionGoneText);
            cboPeriod_Click();
            keepCurrentCell(teacher, row, column);
        }
    }
    MarkAllottedPeriods();
}

// The rebuilt list leaves the grid without a current cell: the keyboard stays on the row just changed
// (the teacher's row, wherever the list now has it), so that Space acts on it again at once.
void frmSubstituteAllotment::keepCurrentCell(int teacher, int row, int column) {
    const shell::WeekGrid& grid = msgTeachers->grid();
    for (int r = grid.headerRows(); r < grid.rowCount(); ++r)
        if (teacher > 0 && candidateCodeAt(grid, r) == teacher) {
            row = r;
            break;
        }
    if (row < grid.headerRows() || row >= grid.rowCount() || column >= grid.columnCount())
        return;
    msgTeachers->setCurrentIndex(msgTeachers->model()->index(row, column));
}

void frmSubstituteAllotment::msgPeriods_Click(int row, int column) {
    const shell::WeekGrid& grid = msgPeriods->grid();
    if (row < 1 || row >= grid.rowCount() || column < 0 || column >= grid.columnCount())
        return;
    if (grid.cell(row, column).shade != shell::Shade::LightGreen ||
        !grid.text(row, column).trimmed().isEmpty())
        return;
    const int period = grid.text(0, column).mid(1).toInt();
    if (!Messages::askYesNo(QStringLiteral("Do You Want To Delete This Substitute Allotment ?"),
                            Messages::Icon::Information))
        return;
    int removed = 0;
    try {
        removed = removePeriodSubstitutes(gcnnVaviDizer, dtpLeave->date(), chosenCode(cboDay), period,
                                          chosenCode(cboTeacher));
    } catch (const std::exception& e) {
        Messages::information(shell::FailureText(e));
        return;
    }
    Messages::information(removed > 0 ? QStringLiteral("Substitute Allotment Deleted")
                                      : QString(kSubstitutionGoneText));
    // The periods as stored, whoever took the substitute back, and with a period chosen its candidates
    // too: the substitute's count of substitutions went down with it.
    if (shell::comboIsBlank(cboPeriod))
        MarkAllottedPeriods();
    else
        cboPeriod_Click();
}

void frmSubstituteAllotment::cmdDetails_Click() { Messages::information(kDetailsText); }

void frmSubstituteAllotment::cmdCancel_Click() {
    {
        const QSignalBlocker quiet(dtpLeave);
        dtpLeave->setDate(QDate::currentDate());
    }
    choose(cboTeacher, 0);
    chooseDay(dayCodeOfDate(gcnnVaviDizer, dtpLeave->date()));
    {
        const QSignalBlocker quiet(cboPeriod);
        cboPeriod->clear();
        cboPeriod->addItem(kBlank, 0);
    }
    choose(cboPeriod, 0);
    ResetPeriods();
    if (optSameClass->isChecked())
        optSameClass_Click();
    else
        optSameClass->setChecked(true);
    // Back to the start: the keyboard on the date, the first thing to choose.
    m_quiet = true;
    dtpLeave->setFocus(Qt::OtherFocusReason);
    m_quiet = false;
}

bool frmSubstituteAllotment::leaving(QWidget* control) {
    if (control == dtpLeave)
        dtpLeave_LostFocus();
    else if (control == cboTeacher)
        cboDay_LostFocus();
    else if (control == cboLeave)
        cboLeave_LostFocus();
    return false;
}

bool frmSubstituteAllotment::eventFilter(QObject* watched, QEvent* event) {
    // A failure of the reading is shown, and the input goes no further either.
    bool readFirst = false;
    if (isLoaded() && (!shell::Guarded([&] { readFirst = readsTheDateFirst(watched, event); }) || readFirst))
        return true;
    // A control's lost-focus handling runs (not on the way to Cancel or Exit, which leave nothing to check).
    if (!m_quiet && isLoaded()) {
        auto* control = static_cast<QWidget*>(watched);
        if (shell::LeftByUser(control, event)) {
            m_quiet = true;
            shell::Guarded([&] { leaving(control); });
            m_quiet = false;
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

bool frmSubstituteAllotment::previewKey(QWidget* target, QKeyEvent* event) {
    // Before the keys of the grids and of every screen (Enter leaves a list, which loads the day).
    if (readsTheDateFirst(target, event))
        return true;
    // Space or Return in a grid does what a click on its current cell does; Return stays in the grid, so
    // that the next press acts on the cell again, as in every grid whose cells act.
    const int key = event->key();
    const bool acts = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (acts && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (target == msgTeachers || target == msgPeriods)) {
        auto* grid = static_cast<shell::WeekGridView*>(target);
        const QModelIndex current = grid->currentIndex();
        if (current.isValid()) {
            if (grid == msgTeachers)
                msgTeachers_Click(current.row(), current.column());
            else
                msgPeriods_Click(current.row(), current.column());
        }
        return true;
    }
    return ChildScreen::previewKey(target, event);
}

}   // namespace substitution

#include "moc_frmSubstituteAllotment.cpp"
