// On every screen that checks a box as it is left, a wrong value is typed into such a box and the keyboard
// left there. Cancel and Exit throw away what is not saved: by a click, by its access key or by Esc, no
// message on the way, the entry cancelled (or the screen closed) and nothing written. Whatever else asks to
// leave the box is stopped there: Save by its access key or pressed with the mouse, a turn of the wheel over
// another date box, a list or a spin box, a scroll of a grid or a key that would move the grid under a box
// laid over its cell. The box's one message, the keyboard back in the box, no button left pressed, no value
// stepped, no grid moved, nothing written.

#include "allotment/AllotmentFixture.h"
#include "allotment/ClassTeacherFixture.h"
#include "allotment/screens/frmWorkAllotmentEntry.h"
#include "combined/CombinedFixture.h"
#include "data/RuntimeTables.h"
#include "shell/LoginFixture.h"
#include "shell/screens/ComboBoxes.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "structure/SchoolFixture.h"
#include "structure/screens/OptionalDateEdit.h"
#include "structure/screens/frmTeacherMaster.h"
#include "support/Gestures.h"
#include "support/RowText.h"
#include "support/ScreenDriver.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>

using Messages::Answer;
using modVaviDizer::gcnnVaviDizer;

namespace {

// Every row of every table, for "nothing was written".
QStringList everything() {
    QStringList all;
    for (const data::Row& table :
         gcnnVaviDizer.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                             "NOT LIKE 'sqlite%' ORDER BY name")))
        for (const QString& row : testing::tableRows(gcnnVaviDizer, table.toText(0)))
            all << table.toText(0) + QLatin1Char(':') + row;
    return all;
}

QString shownIn(const QWidget* box) {
    if (const auto* text = qobject_cast<const QLineEdit*>(box))
        return text->text();
    if (const auto* list = qobject_cast<const QComboBox*>(box))
        return list->currentText();
    return {};
}

// A screen left with a wrong value in a box that is checked when it is left, the keyboard in that box.
struct WrongValue {
    std::unique_ptr<testing::ScreenDriver> driver;
    QPointer<QWidget> box{};
    QString value;
    bool overCell = false;   // the box lies over a grid's cell: the first Esc closes it
    // Leaving the box is refused by a message answered so, the keyboard then in keptIn (else the box).
    Answer refusal = Answer::Ok;
    QPointer<QWidget> keptIn{};
    // The box tells and puts its old value back, but lets the keyboard go where it was asked to.
    bool letsGo = false;
    // The box keeps what it refused (a number box that empties itself, a list that chooses its old entry
    // again or two password boxes emptied have nothing left to refuse): the next press is refused too.
    bool refusesAgain = false;
    // A value the box lets go of, where a test mends it.
    QString mended{};
    // The screen's own date box and list beside the box, where it has them.
    QPointer<QWidget> otherDate{};
    QPointer<QWidget> list{};
};

// Focus given as the user gives it, and the text typed after it.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A teacher in Edit, the periods of a row with 3 placed periods typed as 2 (fewer than placed).
WrongValue workAllotment(testing::TestDatabase& t, bool manyRows) {
    using namespace allotmentfixture;
    addSchool(t);
    t.addAllotment(Anna, ClassI, 1, Maths, 4);
    t.addAllotment(Anna, ClassII, 2, Science, 4);
    // Rows enough for the grid to scroll, below the row edited.
    for (int c = 3; manyRows && c <= 8; ++c) {
        t.addClass(c, QStringLiteral("C%1").arg(c), 1);
        for (const int subject : {Maths, English, Science})
            t.addAllotment(Anna, c, 1, subject, 1);
    }
    place(t.db(), Anna, ClassII, 2, Science, 3);
    WrongValue wrong{.driver =
                         std::make_unique<testing::ScreenDriver>(QStringLiteral("frmWorkAllotmentEntry")),
                     .value = QStringLiteral("2"),
                     .overCell = true};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdNew"));
    w.keys(QStringLiteral("Anna"));
    w.key(Qt::Key_Return);
    w.click(QStringLiteral("cmdEdit"));
    auto* grid = w.child<QTableWidget>(QStringLiteral("msgDetails"));
    testing::ScreenDriver::clickCell(grid, 1, allotment::frmWorkAllotmentEntry::colPeriods);
    wrong.box = w.box(QStringLiteral("txtPeriods"));
    wrong.mended = QStringLiteral("4");
    typeInto(w.box(QStringLiteral("txtPeriods")), wrong.value);
    return wrong;
}

WrongValue workAllotment(testing::TestDatabase& t) { return workAllotment(t, false); }

// Teacher Master's joining date (ticked) and state list, beside the box.
void teacherMasterBeside(WrongValue& wrong) {
    testing::ScreenDriver& w = *wrong.driver;
    auto* joining = w.child<structure::OptionalDateEdit>(QStringLiteral("dtpJoining"));
    joining->tickBox()->setChecked(true);
    wrong.otherDate = joining->dateBox();
    wrong.list = w.child<QComboBox>(QStringLiteral("dbcStateName"));
}

// A teacher in Edit whose weekly periods are typed below the 18 allotted to him.
WrongValue teacherMaster(testing::TestDatabase& t) {
    t.addSalutation(1, QStringLiteral("Mrs"));
    t.addState(1, QStringLiteral("State 1"));
    t.setSchool(5, 6, 6);
    t.addSubject(1, QStringLiteral("Maths"), QStringLiteral("MAT"));
    t.addClass(1, QStringLiteral("I"), 1);
    t.addTeacher(1, QStringLiteral("Anu"), QStringLiteral("AN"), 20);
    t.addAllotment(1, 1, 1, 1, 18);
    WrongValue wrong{.driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmTeacherMaster")),
                     .value = QStringLiteral("17")};
    testing::ScreenDriver& w = *wrong.driver;
    auto* s = qobject_cast<structure::frmTeacherMaster*>(w.screen());
    s->intOldTeacherCode = 1;
    s->LoadData();
    w.click(QStringLiteral("cmdEdit"));
    teacherMasterBeside(wrong);
    wrong.box = w.box(QStringLiteral("txtNoOfPeriods"));
    typeInto(w.box(QStringLiteral("txtNoOfPeriods")), wrong.value);
    return wrong;
}

// A new teacher whose birth date is typed as 45/08/1980.
WrongValue teacherBirthDate(testing::TestDatabase& t) {
    t.addSalutation(1, QStringLiteral("Mrs"));
    t.addState(1, QStringLiteral("State 1"));
    t.setSchool(5, 6, 6);
    WrongValue wrong{.driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmTeacherMaster")),
                     .value = QStringLiteral("45/08/1980")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdNew"));
    teacherMasterBeside(wrong);
    auto* birth = w.child<structure::OptionalDateEdit>(QStringLiteral("dtpDOB"));
    birth->tickBox()->setChecked(true);
    wrong.box = birth->dateBox();
    wrong.refusesAgain = true;
    typeInto(birth->dateBox(), wrong.value);
    return wrong;
}

// User Privileges in New for Mina, who has no login yet; Asha's login id is `taken`.
std::unique_ptr<testing::ScreenDriver> newLoginForMina(testing::TestDatabase& t, const QString& taken) {
    loginfixture::addLogin(t, 1, QStringLiteral("Asha"), taken, QStringLiteral("secret"), QStringLiteral("N"),
                           loginfixture::adminTicks());
    t.addUser(2, QStringLiteral("Mina"));
    modVaviDizer::gintUserCode = 1;
    auto driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmUtilUserPrivilegeMaster"));
    driver->click(QStringLiteral("cmdNew"));
    auto* user = driver->child<QComboBox>(QStringLiteral("dbcUserName"));
    user->setFocus(Qt::TabFocusReason);
    shell::setComboText(user, QStringLiteral("Mina"));
    return driver;
}

// A new login whose password typed again differs.
WrongValue userPrivileges(testing::TestDatabase& t) {
    WrongValue wrong{.driver = newLoginForMina(t, QStringLiteral("asha")), .value = QStringLiteral("px")};
    testing::ScreenDriver& w = *wrong.driver;
    typeInto(w.box(QStringLiteral("txtLoginID")), QStringLiteral("mina"));
    typeInto(w.box(QStringLiteral("txtPassword")), QStringLiteral("pw"));
    wrong.box = w.box(QStringLiteral("txtRePassword"));
    wrong.keptIn = w.box(QStringLiteral("txtPassword"));   // both typed again
    typeInto(w.box(QStringLiteral("txtRePassword")), wrong.value);
    return wrong;
}

// A new login for a second user whose login id is the first user's.
WrongValue userLoginTaken(testing::TestDatabase& t) {
    WrongValue wrong{.driver = newLoginForMina(t, QStringLiteral("ravi")), .value = QStringLiteral("ravi")};
    testing::ScreenDriver& w = *wrong.driver;
    wrong.box = w.box(QStringLiteral("txtLoginID"));
    wrong.refusesAgain = true;
    typeInto(w.box(QStringLiteral("txtLoginID")), wrong.value);
    return wrong;
}

// A new combined entry on a main allotment whose periods are placed already.
WrongValue combinedEntry(testing::TestDatabase& t, const QString& formName) {
    using namespace combinedfixture::numbered;
    addSchool(t);
    place(t.db(), D);
    WrongValue wrong{.driver = std::make_unique<testing::ScreenDriver>(formName),
                     .value = QStringLiteral("Subject 2")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdNew"));
    for (const auto& [name, entry] : {std::pair{"cboClass", "Class 1"}, {"cboDivision", "A"}})
        testing::ScreenDriver::pickEntry(w.child<QComboBox>(QLatin1String(name)), QLatin1String(entry));
    auto* subject = w.child<QComboBox>(QStringLiteral("cboSubject"));
    subject->setFocus(Qt::TabFocusReason);
    testing::ScreenDriver::pickEntry(subject, wrong.value);
    wrong.box = subject;
    return wrong;
}

WrongValue combinedClassEntry(testing::TestDatabase& t) {
    return combinedEntry(t, QStringLiteral("frmCombinedClassEntry"));
}

WrongValue combinedTeacherEntry(testing::TestDatabase& t) {
    return combinedEntry(t, QStringLiteral("frmCombinedTeacherEntry"));
}

// A stored school in Edit with periods placed on its sixth day, its working days typed as 5.
WrongValue schoolSetup(testing::TestDatabase& t) {
    schoolfixture::addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    schoolfixture::place(6, 6);
    shell::mdiVaviDizer* window = shell::mdiVaviDizer::Get();
    window->show();
    window->activateWindow();
    WrongValue wrong{.driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmSchoolSetup")),
                     .value = QStringLiteral("5")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdEdit"));
    wrong.box = w.box(QStringLiteral("txtNoOfWorkingDays"));
    typeInto(w.box(QStringLiteral("txtNoOfWorkingDays")), wrong.value);
    return wrong;
}

// A stored school in Edit with its eighth period placed, its periods per day typed as 6: told, the 8 put
// back, and the keyboard let go.
WrongValue schoolPeriodsPerDay(testing::TestDatabase& t) {
    schoolfixture::addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    schoolfixture::place(1, 8);
    shell::mdiVaviDizer* window = shell::mdiVaviDizer::Get();
    window->show();
    window->activateWindow();
    WrongValue wrong{.driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmSchoolSetup")),
                     .value = QStringLiteral("6")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdEdit"));
    wrong.box = w.box(QStringLiteral("txtPeriodsPerDay"));
    wrong.letsGo = true;
    typeInto(w.box(QStringLiteral("txtPeriodsPerDay")), wrong.value);
    return wrong;
}

// Ten A's entry in Edit, its teacher changed to one who is class teacher of Nine A.
WrongValue classTeacherAllotment(testing::TestDatabase& t) {
    using namespace classteacherfixture;
    addSchool(t);
    for (const auto& [teacher, cls, period] : {std::tuple{Zed, Ten, 0}, {Amy, Nine, 6}})
        gcnnVaviDizer.execute(QStringLiteral("UPDATE TeacherMaster SET ClassCode = ?, DivisionCode = 1, "
                                             "SubjectCode = ?, PeriodCode = ? WHERE TeacherCode = ?"),
                              {cls, Maths, period, teacher});
    WrongValue wrong{
        .driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmClassTeacherAllotmentEntry")),
        .value = QStringLiteral("Amy")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdNew"));
    w.choose(QStringLiteral("cboClass"), QStringLiteral("Ten"));
    w.key(Qt::Key_Return);
    w.choose(QStringLiteral("cboDivision"), QStringLiteral("A"));   // Ten A's entry is shown
    QSignalSpy edit(w.button(QStringLiteral("cmdEdit")), &QPushButton::clicked);
    w.key(Qt::Key_E, Qt::AltModifier);
    if (edit.isEmpty())
        edit.wait();
    wrong.box = w.child<QComboBox>(QStringLiteral("cboTeacher"));
    wrong.refusal = Answer::No;   // not shown Nine A's entry instead
    w.choose(QStringLiteral("cboTeacher"), wrong.value);
    return wrong;
}

// Stored classes XI, with `divisions`, and XII in Edit, a name to be typed wrong as `value`.
WrongValue classesInEdit(testing::TestDatabase& t, int divisions, const QString& value) {
    t.addClass(1, QStringLiteral("XI"), divisions, 1);
    t.addClass(2, QStringLiteral("XII"), 1, 2);
    WrongValue wrong{.driver =
                         std::make_unique<testing::ScreenDriver>(QStringLiteral("frmClassSectionEntry")),
                     .value = value,
                     .overCell = true};
    wrong.refusesAgain = true;
    wrong.driver->click(QStringLiteral("cmdClose"));   // the instructions over the screen
    wrong.driver->click(QStringLiteral("cmdEdit"));
    return wrong;
}

// Stored classes in Edit, the second one renamed as the first.
WrongValue classesAndDivisions(testing::TestDatabase& t) {
    WrongValue wrong = classesInEdit(t, 2, QStringLiteral("XI"));
    testing::ScreenDriver& w = *wrong.driver;
    testing::ScreenDriver::clickCell(w.child<QTableWidget>(QStringLiteral("msgClassDetails")), 1, 1);
    wrong.box = w.box(QStringLiteral("txtClassName"));
    wrong.mended = QStringLiteral("XV");
    typeInto(w.box(QStringLiteral("txtClassName")), wrong.value);
    return wrong;
}

// The same screens with rows enough for their grids to scroll.
WrongValue workAllotmentScrolling(testing::TestDatabase& t) { return workAllotment(t, true); }

void classesEnoughToScroll(testing::TestDatabase& t) {
    for (int c = 3; c <= 30; ++c)
        t.addClass(c, QStringLiteral("C%1").arg(c), 1, c);
}

WrongValue classesScrolling(testing::TestDatabase& t) {
    classesEnoughToScroll(t);
    return classesAndDivisions(t);
}

// Stored classes in Edit, the first one's second division named as its first (told as it is typed), with
// divisions enough for its grid to scroll and classes enough for the class grid beside it.
WrongValue divisionsScrolling(testing::TestDatabase& t) {
    classesEnoughToScroll(t);
    WrongValue wrong = classesInEdit(t, 20, QStringLiteral("A"));
    testing::ScreenDriver& w = *wrong.driver;
    testing::ScreenDriver::clickCell(w.child<QTableWidget>(QStringLiteral("msgClassDetails")), 0, 1);
    testing::ScreenDriver::clickCell(w.child<QTableWidget>(QStringLiteral("msgDivisionDetails")), 1, 1);
    wrong.box = w.box(QStringLiteral("txtDivisionName"));
    wrong.mended = QStringLiteral("Z");
    Messages::Script typing;
    typing.ok();   // "Division Name Already Exists", as the name is typed
    typeInto(w.box(QStringLiteral("txtDivisionName")), wrong.value);
    return wrong;
}

// Classwise Working Days in Edit, a class's days open in their box (a number the box refuses as it is
// typed, so nothing is left to refuse when it is left).
WrongValue classwiseDaysScrolling(testing::TestDatabase& t) {
    t.setSchool(6, 8, 5);
    data::ensureClasswiseWorkingDaysTable(gcnnVaviDizer);
    for (int c = 1; c <= 30; ++c)
        t.addClass(c, QStringLiteral("C%1").arg(c), 1);
    WrongValue wrong{
        .driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmClasswiseWorkingDaysSetup")),
        .value = QStringLiteral("5")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdEdit"));
    testing::ScreenDriver::clickCell(w.child<QTableWidget>(QStringLiteral("msgClassDetails")), 1, 2);
    wrong.box = w.box(QStringLiteral("txtWorkingDays"));
    wrong.mended = QStringLiteral("4");
    typeInto(w.box(QStringLiteral("txtWorkingDays")), wrong.value);
    return wrong;
}

// School Setup in Edit, its periods per day raised to 16: the first period's minutes open in their box
// over the period details (a number the box refuses as it is typed).
WrongValue schoolPeriodsScrolling(testing::TestDatabase& t) {
    schoolfixture::addPlaces(t);
    t.setSchool(6, 8, 8, 4, 1);
    shell::mdiVaviDizer* window = shell::mdiVaviDizer::Get();
    window->show();
    window->activateWindow();
    WrongValue wrong{.driver = std::make_unique<testing::ScreenDriver>(QStringLiteral("frmSchoolSetup")),
                     .value = QStringLiteral("40")};
    testing::ScreenDriver& w = *wrong.driver;
    w.click(QStringLiteral("cmdEdit"));
    typeInto(w.box(QStringLiteral("txtPeriodsPerDay")), QStringLiteral("16"));
    QTest::keyClick(w.box(QStringLiteral("txtPeriodsPerDay")), Qt::Key_Tab);
    wrong.box = w.box(QStringLiteral("txtDurationInMinutes"));
    wrong.mended = QStringLiteral("45");
    typeInto(w.box(QStringLiteral("txtDurationInMinutes")), wrong.value);
    return wrong;
}

using Entry = WrongValue (*)(testing::TestDatabase&);
const QList<std::pair<const char*, Entry>> kScreens{
    {"Work Allotment Entry", &workAllotment},
    {"Teacher Master", &teacherMaster},
    {"Teacher Master's Date Of Birth", &teacherBirthDate},
    {"User Privileges", &userPrivileges},
    {"User Privileges' Login ID", &userLoginTaken},
    {"Combined Class Entry", &combinedClassEntry},
    {"Combined Teacher Entry", &combinedTeacherEntry},
    {"School Setup", &schoolSetup},
    {"School Setup's Periods Per Day", &schoolPeriodsPerDay},
    {"Class Teacher Allotment", &classTeacherAllotment},
    {"Classes and Divisions", &classesAndDivisions},
};

// The screens whose grids hide the box over a cell when they scroll; with whether the box refuses
// anything as it is left (the others refuse a number as it is typed) and another grid of the screen whose
// scroll hides the box too.
struct Scrolling {
    const char* name;
    Entry entry;
    bool refusesLeaving;
    const char* neighbour = nullptr;
    bool ownScrollHides = true;   // a scroll of the box's own grid hides it (else the box scrolls with it)
};
const QList<Scrolling> kScrolling{
    {"Classes and Divisions", &classesScrolling, true},
    {"Classes and Divisions' division names", &divisionsScrolling, true, "msgClassDetails", false},
    {"Work Allotment Entry", &workAllotmentScrolling, true},
    {"Classwise Working Days", &classwiseDaysScrolling, false},
    {"School Setup's period details", &schoolPeriodsScrolling, false},
};

enum class Way { CancelClicked, CancelByKey, ExitClicked, ExitByKey, Esc };

// What asks to leave the box.
enum class Ask { SaveByKey, SavePressed, WheelOverDate, WheelOverList, WheelOverSpinBox };

bool within(const QWidget* w, const QWidget* container) {
    return w && container && (w == container || container->isAncestorOf(w));
}

// The control an input is aimed at.
enum class Target { TheBox, Grid, Date, List, Spin, Save, Step, Pad, DeleteRow };

// Every other control a wrong value must not let the user reach, each of a kind the user changes: the
// screen's own date box and list where it has them, else ones put on the screen for the test, and a
// spin box, a grid (one of whose cells was clicked before, another being current), a button that only
// Qt's own shortcut presses ("Step &7") and a pad that takes a finger, a stylus and a touchpad itself,
// beside the screen's Save.
struct Within {
    QPointer<QWidget> date;
    QPointer<QComboBox> list;
    QPointer<QSpinBox> spin;
    QPointer<QTableWidget> grid;
    QPointer<QPushButton> save;
    QPointer<QPushButton> step;
    QPointer<testing::InputPad> pad;
    QPointer<QWidget> deleteRow;   // the screen's Delete Row box, where it has one
    int cellClicks = 0;
    int cellDoubleClicks = 0;
    int steps = 0;

    explicit Within(const WrongValue& wrong) {
        QWidget* screen = wrong.driver->screen();
        const QRect kept(wrong.box->mapTo(screen, QPoint(0, 0)), wrong.box->size());
        QPoint at(4, 4);
        int rowHeight = 0;
        // Laid out from the top left, row by row, clear of the box that refuses.
        auto put = [&](QWidget* w) {
            w->adjustSize();
            for (int tries = 0; tries < 40; ++tries) {
                if (at.x() + w->width() > screen->width()) {
                    at = QPoint(4, at.y() + rowHeight + 4);
                    rowHeight = 0;
                }
                if (!QRect(at, w->size()).adjusted(-2, -2, 2, 2).intersects(kept))
                    break;
                at.rx() += 24;
            }
            w->move(at);
            w->show();
            w->raise();
            at.rx() += w->width() + 4;
            rowHeight = std::max(rowHeight, w->height());
        };
        date = wrong.otherDate;
        if (!date) {
            auto* box = new shell::DateBox(QStringLiteral("dtpBeside"), screen);
            box->setDate(QDate(2026, 12, 14));
            put(box);
            date = box;
        }
        list = qobject_cast<QComboBox*>(wrong.list);
        if (!list) {
            list = new QComboBox(screen);
            list->setObjectName(QStringLiteral("cboBeside"));
            list->addItems({QStringLiteral(" "), QStringLiteral("State 1")});
            put(list);
        }
        spin = new QSpinBox(screen);
        spin->setObjectName(QStringLiteral("spnBeside"));
        spin->setValue(5);
        put(spin);
        step = new QPushButton(QStringLiteral("Step &7"), screen);
        step->setObjectName(QStringLiteral("cmdStep"));
        QObject::connect(step, &QPushButton::clicked, step, [this] { ++steps; });
        put(step);
        pad = new testing::InputPad(screen);
        pad->setObjectName(QStringLiteral("padBeside"));
        put(pad);
        grid = new QTableWidget(3, 3, screen);
        grid->setObjectName(QStringLiteral("msgBeside"));
        for (int r = 0; r < 3; ++r) {
            grid->setRowHeight(r, 20);
            for (int c = 0; c < 3; ++c) {
                grid->setColumnWidth(c, 40);
                grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 3 + c)));
            }
        }
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setFixedSize(grid->horizontalHeader()->length() + grid->verticalHeader()->width() + 6,
                           grid->verticalHeader()->length() + grid->horizontalHeader()->height() + 6);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(grid, &QTableWidget::cellClicked, grid, [this] { ++cellClicks; });
        QObject::connect(grid, &QTableWidget::cellDoubleClicked, grid, [this] { ++cellDoubleClicks; });
        put(grid);
        // Save is let through where the screen's buttons check the box themselves; what it stored is
        // what counts.
        save = wrong.driver->button(QStringLiteral("cmdSave"));
        deleteRow = screen->findChild<QLineEdit*>(QStringLiteral("txtDeleteSlNo"));
        // A cell clicked before, straight to the grid (the keyboard stays in the box): the grid keeps it as
        // pressed; another cell is then made current.
        testing::ClickedBefore(grid, cellAt(1, 1));
        grid->setCurrentCell(0, 0);
    }
    QPoint cellAt(int row, int column) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    QWidget* of(Target target, QWidget* box) const {
        switch (target) {
        case Target::TheBox:
            return box;
        case Target::Grid:
            return grid->viewport();
        case Target::Date:
            return date;
        case Target::List:
            return list;
        case Target::Spin:
            return spin;
        case Target::Save:
            return save;
        case Target::Step:
            return step;
        case Target::Pad:
            return pad;
        case Target::DeleteRow:
            return deleteRow;
        }
        return nullptr;
    }
    // Where on the control the input is aimed: the grid's cell clicked before, else the middle.
    QPoint point(Target target, QWidget* control) const {
        return target == Target::Grid ? cellAt(1, 1) : control->rect().center();
    }
    QStringList values() const {
        return {shownIn(date),
                list->currentText(),
                spin->text(),
                QStringLiteral("current %1,%2").arg(grid->currentRow()).arg(grid->currentColumn()),
                QStringLiteral("cells clicked %1, twice %2").arg(cellClicks).arg(cellDoubleClicks),
                QStringLiteral("steps %1").arg(steps),
                pad->counts(),
                save->isDown() ? QStringLiteral("Save down") : QString(),
                QApplication::activePopupWidget() ? QStringLiteral("a popup open") : QString()};
    }
};

// The screen set up as `entry` does it, telling nothing on the way.
std::unique_ptr<WrongValue> setUpQuietly(Entry entry, testing::TestDatabase& t) {
    const Messages::Script quiet;
    return std::make_unique<WrongValue>(entry(t));
}

// What asked the leaving the box refused first, if anything did.
enum class RefusedBy { Nothing, Click, Tab, ShiftTab, Enter, ScreenClick };

// What scrolls a grid that carries the box over a cell: a turn of the wheel over it (with the keyboard in
// the box, or lent to the menu bar after a menu closed by Esc, or by Alt alone), a click on its scroll
// bar (and so lent), its scroll bar's handle drawn down (so lent), two fingers drawn up it (from a cell
// clear of the box, or from the box itself, which asks nothing as they touch it), a touchpad's scroll over
// it, a turn of the wheel over another grid of its screen.
enum class Scroll {
    Wheel,
    WheelLent,
    WheelLentByAlt,
    ScrollBar,
    ScrollBarLent,
    ScrollBarLentByAlt,
    HandleLent,
    HandleLentByAlt,
    Pan,
    PanFromTheBox,
    TouchpadScroll,
    Neighbour,
    WheelUpAtTheTop,   // a turn up while the grid shows its first row: it has nowhere to go
};

// Whether the scroll comes with the keyboard lent to the menu bar, and by Alt alone; nothing when it is not
// lent.
std::optional<bool> byAlt(Scroll scroll) {
    switch (scroll) {
    case Scroll::WheelLent:
    case Scroll::ScrollBarLent:
    case Scroll::HandleLent:
        return false;
    case Scroll::WheelLentByAlt:
    case Scroll::ScrollBarLentByAlt:
    case Scroll::HandleLentByAlt:
        return true;
    default:
        return std::nullopt;
    }
}

const char* refusedByName(RefusedBy by) {
    switch (by) {
    case RefusedBy::Nothing:
        return "not read yet";
    case RefusedBy::Click:
        return "refused by a click on the other date box";
    case RefusedBy::Tab:
        return "refused by Tab";
    case RefusedBy::ShiftTab:
        return "refused by Shift+Tab";
    case RefusedBy::Enter:
        return "refused by Enter";
    case RefusedBy::ScreenClick:
        return "refused by a click on another cell of its grid";
    }
    return "";
}

// A point low on the grid's viewport, clear of the box over its cell, where the window shows the viewport.
QPoint lowOn(const QAbstractItemView* grid) {
    const QWidget* viewport = grid->viewport();
    for (int y = viewport->height() - 8; y > 0; y -= 4)
        for (int x = 4; x < viewport->width(); x += 8) {
            const QPoint at(x, y);
            if (viewport->window()->childAt(viewport->mapTo(viewport->window(), at)) == viewport)
                return at;
        }
    return {4, viewport->height() - 8};
}

// The middle of the scroll bar's handle, in the bar's coordinates.
QPoint handleOf(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()
        ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
        .center();
}

// The grid the box lies over, on its viewport.
QWidget* gridUnder(QWidget* box) {
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view;
    return nullptr;
}

QMessageBox::StandardButton realButton(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// The name a test row gives a grid, a list or a header: its own, or its grid's.
QString viewName(const QAbstractItemView* view) {
    if (const auto* header = qobject_cast<const QHeaderView*>(view))
        return header->parentWidget()->objectName() + (header->orientation() == Qt::Horizontal
                                                           ? QStringLiteral("'s column header")
                                                           : QStringLiteral("'s row header"));
    return view->objectName().isEmpty() ? QStringLiteral("(unnamed)") : view->objectName();
}

// True when Qt gives no control of the screen the keyboard for a press on the view: as Qt does, from the
// control pressed (the view's viewport) up to the screen, none takes it by a click, itself and the control
// it hands the keyboard on to.
bool pressTakesNoKeyboard(const QAbstractItemView* view, const QWidget* screen) {
    for (const QWidget* w = view->viewport(); w && w != screen; w = w->parentWidget()) {
        const QWidget* taker = w;
        while (taker->focusProxy())
            taker = taker->focusProxy();
        if ((w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
            (taker->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return false;
    }
    return true;
}

// Where a press on the view acts, on its viewport: on a header, the edge of a column (or row) the user may
// draw wider; on a grid or list, the middle of a cell that is not the current one and that no box covers,
// in the current cell's column first.
std::optional<QPoint> pressPoint(const QAbstractItemView* view) {
    const QWidget* viewport = view->viewport();
    if (const auto* header = qobject_cast<const QHeaderView*>(view)) {
        for (int v = 0; v + 1 < header->count(); ++v) {
            const int s = header->logicalIndex(v);
            if (header->isSectionHidden(s) || header->sectionResizeMode(s) != QHeaderView::Interactive)
                continue;
            const int edge = header->sectionViewportPosition(s) + header->sectionSize(s) - 1;
            const QPoint at = header->orientation() == Qt::Horizontal ? QPoint(edge, viewport->height() / 2)
                                                                      : QPoint(viewport->width() / 2, edge);
            if (viewport->rect().contains(at))
                return at;
        }
        return std::nullopt;
    }
    const QAbstractItemModel* model = view->model();
    if (!model)
        return std::nullopt;
    const QModelIndex current = view->currentIndex();
    for (const bool sameColumn : {true, false})
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            for (int c = 0; c < model->columnCount(view->rootIndex()); ++c) {
                const QModelIndex index = model->index(r, c, view->rootIndex());
                const QPoint at = view->visualRect(index).center();
                if (sameColumn != (c == current.column()) || index == current ||
                    !(model->flags(index) & Qt::ItemIsEnabled) || !viewport->rect().contains(at) ||
                    viewport->childAt(at) || view->indexAt(at) != index)
                    continue;
                return at;
            }
    return std::nullopt;
}

// Every grid, list and header of the screen that acts on a press that Qt gives no control of the screen the
// keyboard for, with where a press on it acts.
QList<std::pair<QAbstractItemView*, QPoint>> pressedWithoutKeyboard(QWidget* screen) {
    QList<std::pair<QAbstractItemView*, QPoint>> views;
    for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>())
        if (view->window() == screen->window() && view->isVisibleTo(screen) && view->isEnabled() &&
            pressTakesNoKeyboard(view, screen))
            if (const std::optional<QPoint> at = pressPoint(view))
                views.append({view, *at});
    return views;
}

// What the user sees of every grid, list and header of the screen: the current cell and the cells chosen,
// the widths of the columns and rows.
QStringList viewsOf(const QWidget* screen) {
    QStringList seen;
    for (const QAbstractItemView* view : screen->findChildren<QAbstractItemView*>()) {
        if (const auto* header = qobject_cast<const QHeaderView*>(view)) {
            QStringList sizes;
            for (int s = 0; s < header->count(); ++s)
                sizes << QString::number(header->sectionSize(s));
            seen << viewName(view) + QStringLiteral(": ") + sizes.join(QLatin1Char(','));
            continue;
        }
        QStringList chosen;
        if (view->selectionModel())
            for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
                chosen << QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
        chosen.sort();
        seen << QStringLiteral("%1: current %2,%3, chosen %4")
                    .arg(viewName(view))
                    .arg(view->currentIndex().row())
                    .arg(view->currentIndex().column())
                    .arg(chosen.join(QLatin1Char(' ')));
    }
    return seen;
}

// The main window shown and active, for the screens to open in.
shell::mdiVaviDizer* showMainWindow() {
    shell::mdiVaviDizer* window = shell::mdiVaviDizer::Get();
    window->show();
    window->activateWindow();
    return window;
}

// A screen taller than the main window's room starts above it: its top is brought into sight.
void topInSight(shell::ChildScreen* screen) {
    if (QMdiSubWindow* sub = screen->subWindow(); sub && sub->y() < 0)
        sub->move(sub->x(), 0);
}

// The main window made as large as the screen needs, the screen at its top left, wholly in sight.
void wholeInSight(shell::ChildScreen* screen) {
    QMdiSubWindow* sub = screen->subWindow();
    if (!sub || !sub->parentWidget())
        return;
    QWidget* window = sub->window();
    const QSize room = sub->parentWidget()->size();
    const QSize needed = sub->size() + QSize(8, 8);
    if (room.width() < needed.width() || room.height() < needed.height())
        window->resize(window->size() + needed.expandedTo(room) - room);
    sub->move(0, 0);
}

// A grid of a screen taller than the main window's room is brought into sight, its top and bottom.
void gridInSight(shell::ChildScreen* screen, const QWidget* grid) {
    QMdiSubWindow* sub = screen->subWindow();
    if (!sub || !sub->parentWidget())
        return;
    const int bottom = grid->mapTo(sub, QPoint(0, grid->height())).y();
    if (sub->y() + bottom > sub->parentWidget()->height())
        sub->move(sub->x(), sub->parentWidget()->height() - bottom);
}

// The grid under the box of a screen of kScrolling, the screen active and the keyboard in the box; nullptr,
// the test failed, otherwise.
QAbstractItemView* gridCarrying(const WrongValue& wrong) {
    [&] {
        QVERIFY(wrong.driver->screen() && wrong.box);
        QVERIFY(QTest::qWaitForWindowActive(wrong.driver->screen()->window()));
        QCOMPARE(wrong.driver->focused(), wrong.box.data());
        QVERIFY(qobject_cast<QAbstractItemView*>(gridUnder(wrong.box)));
    }();
    return QTest::currentTestFailed() ? nullptr : qobject_cast<QAbstractItemView*>(gridUnder(wrong.box));
}

// A text box's text, cursor and selection; nothing for another control.
QStringList placeIn(const QLineEdit* box) {
    if (!box)
        return {};
    return {box->text(), QStringLiteral("cursor %1").arg(box->cursorPosition()),
            QStringLiteral("selected %1 from %2").arg(box->selectionLength()).arg(box->selectionStart())};
}

// The box over a cell of a grid, asked by a scroll of `grid` or a key typed in it (`ask`, which fails the
// test where it cannot be given). Refusing, it is asked again while it keeps what it refused: each time
// its one message, the bar where it was, every grid and its current cell as they were, the box over its
// cell with the keyboard (and what it refused), nothing written. Mended first, it is asked once, lets go
// without a word, and `letGo` looks at what the scroll or key did then.
void asksTheBoxOverACell(const WrongValue& wrong, const QAbstractItemView* grid, bool mended,
                         const std::function<void()>& ask, const std::function<void(int scrolled)>& letGo) {
    const QScrollBar* bar = grid->verticalScrollBar();
    QTRY_VERIFY2(bar->maximum() > bar->minimum() && bar->isVisible(),
                 qPrintable(QStringLiteral("the grid has no rows to scroll: %1 to %2, %3 rows, %4 high")
                                .arg(bar->minimum())
                                .arg(bar->maximum())
                                .arg(grid->model()->rowCount())
                                .arg(grid->viewport()->height())));
    const int scrolled = bar->value();
    auto* text = qobject_cast<QLineEdit*>(wrong.box.data());
    if (mended)
        text->setText(wrong.mended);
    if (text)
        text->selectAll();   // as the box opens over its cell, so that what is typed replaces it
    const QStringList place = placeIn(text);
    const QStringList views = viewsOf(wrong.driver->screen());
    const QStringList stored = everything();
    Messages::Script script;
    for (int k = 1; k <= (mended ? 1 : 2); ++k) {
        if (!mended)
            script.answer(wrong.refusal);
        ask();
        if (QTest::currentTestFailed())
            return;
        if (mended) {
            QCOMPARE(script.shown.size(), 0);
            letGo(scrolled);
            return;
        }
        QCOMPARE(script.shown.size(), k);
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(viewsOf(wrong.driver->screen()), views);
        QVERIFY(wrong.box->isVisible());
        QCOMPARE(wrong.driver->focused(), wrong.keptIn ? wrong.keptIn.data() : wrong.box.data());
        if (wrong.refusesAgain) {
            QCOMPARE(shownIn(wrong.box), wrong.value);
            QCOMPARE(placeIn(text), place);
        }
        QCOMPARE(everything(), stored);
        if (!wrong.refusesAgain)
            return;   // nothing left to refuse the next one
    }
}

// Every screen closed, the main window gone.
void closeEverything() {
    for (shell::ChildScreen* s : modVaviDizer::LoadedForms())
        s->unloadScreen();
    delete shell::mdiVaviDizer::Current();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}   // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(RefusedBy)
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Scroll)
Q_DECLARE_METATYPE(testing::Gesture)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(testing::LentKeyboard::Place)

class tst_CancelNeverChecks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { m_db = std::make_unique<testing::TestDatabase>(); }
    void cleanup() {
        closeEverything();
        m_db.reset();
    }

    void wrongValueThrownAway_data();
    void wrongValueThrownAway();
    void refusalStopsWhatAskedToLeave_data();
    void refusalStopsWhatAskedToLeave();
    void refusalStopsEveryInput_data();
    void refusalStopsEveryInput();
    void refusalHoldsWhileTheKeyboardIsLent_data();
    void refusalHoldsWhileTheKeyboardIsLent();
    void aScrollAsksTheBoxOverACell_data();
    void aScrollAsksTheBoxOverACell();
    void aKeyTypedInTheBoxOverACellAsksIt_data();
    void aKeyTypedInTheBoxOverACellAsksIt();
    void aFingerOnTheBoxOverACellIsTheBoxs_data();
    void aFingerOnTheBoxOverACellIsTheBoxs();
    void aRefusalBySaveHoldsWhileTheKeyboardIsLent_data();
    void aRefusalBySaveHoldsWhileTheKeyboardIsLent();
    void aPressTakingNoKeyboardAsksTheBox_data();
    void aPressTakingNoKeyboardAsksTheBox();

private:
    std::unique_ptr<testing::TestDatabase> m_db;
};

void tst_CancelNeverChecks::wrongValueThrownAway_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<Way>("way");
    const std::pair<const char*, Way> ways[] = {{"Cancel clicked", Way::CancelClicked},
                                                {"Alt+C", Way::CancelByKey},
                                                {"Exit clicked", Way::ExitClicked},
                                                {"Alt+X", Way::ExitByKey},
                                                {"Esc", Way::Esc}};
    for (int s = 0; s < kScreens.size(); ++s)
        for (const auto& [name, way] : ways)
            QTest::addRow("%s, %s", kScreens[s].first, name) << s << way;
}

void tst_CancelNeverChecks::wrongValueThrownAway() {
    QFETCH(int, screen);
    QFETCH(Way, way);
    Messages::Script script;
    WrongValue wrong = kScreens[screen].second(*m_db);
    testing::ScreenDriver& w = *wrong.driver;
    QVERIFY(w.screen() && wrong.box);
    QCOMPARE(script.texts(), QStringList());
    QCOMPARE(w.focused(), wrong.box.data());
    QCOMPARE(shownIn(wrong.box), wrong.value);
    const QStringList stored = everything();

    // Exit asks its own question (the one box of the way out), answered Yes.
    const bool exits = way != Way::CancelClicked && way != Way::CancelByKey;
    modVaviDizer::gblnConfirmExit = exits;
    if (exits)
        script.answer(Answer::Yes);
    const QPointer<shell::ChildScreen> s = w.screen();
    const QString caption = s->caption();
    QPushButton* cancel = w.button(QStringLiteral("cmdCancel"));
    QPushButton* save = w.button(QStringLiteral("cmdSave"));
    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    switch (way) {
    case Way::CancelClicked:
        w.click(QStringLiteral("cmdCancel"));
        break;
    case Way::CancelByKey:
        w.key(Qt::Key_C, Qt::AltModifier);
        QVERIFY(!cancelled.isEmpty() || cancelled.wait());   // the key clicks a moment later
        break;
    case Way::ExitClicked:
        w.click(QStringLiteral("cmdExit"));
        break;
    case Way::ExitByKey: {
        QSignalSpy closed(s.data(), &shell::ChildScreen::unloaded);
        w.key(Qt::Key_X, Qt::AltModifier);
        QVERIFY(!closed.isEmpty() || closed.wait());
        break;
    }
    case Way::Esc:
        w.key(Qt::Key_Escape);
        if (wrong.overCell) {
            QVERIFY(s && s->isLoaded());
            QVERIFY(!wrong.box->isVisible());
            w.key(Qt::Key_Escape);
        }
        break;
    }

    QCOMPARE(script.texts(), exits ? QStringList{"Do You Want To Exit " + caption + " ?"} : QStringList());
    if (exits) {
        QVERIFY(!s || !s->isLoaded());
    } else {
        QVERIFY(s && s->isLoaded());
        QVERIFY(!save->isEnabled());
        QVERIFY(shownIn(wrong.box) != wrong.value);
    }
    QCOMPARE(everything(), stored);
}

void tst_CancelNeverChecks::refusalStopsWhatAskedToLeave_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<Ask>("ask");
    const std::pair<const char*, Ask> asks[] = {{"Save by its access key", Ask::SaveByKey},
                                                {"Save pressed", Ask::SavePressed},
                                                {"the wheel over another date box", Ask::WheelOverDate},
                                                {"the wheel over a list", Ask::WheelOverList},
                                                {"the wheel over a spin box", Ask::WheelOverSpinBox}};
    for (int s = 0; s < kScreens.size(); ++s)
        for (const auto& [name, ask] : asks)
            QTest::addRow("%s, %s", kScreens[s].first, name) << s << ask;
}

void tst_CancelNeverChecks::refusalStopsWhatAskedToLeave() {
    QFETCH(int, screen);
    QFETCH(Ask, ask);
    Messages::Script script;
    WrongValue wrong = kScreens[screen].second(*m_db);
    testing::ScreenDriver& w = *wrong.driver;
    QVERIFY(w.screen() && wrong.box);
    const Within beside(wrong);
    QCOMPARE(w.focused(), wrong.box.data());
    const QStringList stored = everything();
    const QStringList values = beside.values();
    QPushButton* save = w.button(QStringLiteral("cmdSave"));
    QVERIFY(save->isEnabled());

    script.answer(wrong.refusal);   // the box's refusal, and nothing after it
    QWidget* asked = save;
    switch (ask) {
    case Ask::SaveByKey:
        w.key(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!save->isDown());   // a press the key started has ended in its click
        break;
    case Ask::SavePressed:
        QTest::mousePress(save, Qt::LeftButton);
        // A press the box refused does not push the button down (its release would click it).
        QVERIFY(script.shown.isEmpty() || !save->isDown());
        QTest::mouseRelease(save, Qt::LeftButton);
        break;
    default:
        asked = beside.of(ask == Ask::WheelOverDate   ? Target::Date
                          : ask == Ask::WheelOverList ? Target::List
                                                      : Target::Spin,
                          wrong.box);
        QVERIFY(testing::ScreenDriver::turnWheel(asked, -1));
        break;
    }
    QCOMPARE(script.shown.size(), 1);
    QVERIFY(!save->isDown());
    QCOMPARE(beside.values(), values);
    if (wrong.letsGo)
        QVERIFY2(within(w.focused(), asked), qPrintable(w.focusedName()));
    else
        QCOMPARE(w.focused(), wrong.keptIn ? wrong.keptIn.data() : wrong.box.data());
    QCOMPARE(everything(), stored);
}

// One table over the refusing boxes and every kind of input Qt delivers, each by every mouse button
// where it is the mouse's, aimed at the controls it changes; each refusal a real message box, which stays
// up longer than a double click takes. The kind's one message (the Menu key opens the box's own menu,
// which is no leaving; each press of a double click or a double tap asks on its own), nothing changed
// anywhere, the window active and the keyboard in the box; then a turn of the wheel over the list and a
// click on the other date box are refused as well.
void tst_CancelNeverChecks::refusalStopsEveryInput_data() {
    using testing::Gesture;
    QTest::addColumn<int>("screen");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Target>("target");
    // What each gesture is aimed at: the controls whose value it would change.
    auto targets = [](Gesture g) -> QList<std::pair<Target, const char*>> {
        switch (g) {
        case Gesture::Click:
        case Gesture::DoubleClick:
        case Gesture::Drag:
        case Gesture::ContextMenu:
            return {{Target::Grid, "a grid's cell clicked before"}, {Target::Date, "the other date box"}};
        case Gesture::Wheel:
        case Gesture::TouchpadScroll:
            return {{Target::Date, "the other date box"},
                    {Target::List, "the list"},
                    {Target::Spin, "the spin box"}};
        case Gesture::SidewaysWheel:
            return {{Target::List, "the list"}};
        case Gesture::MenuKey:
            return {{Target::TheBox, "the box"}};
        case Gesture::Shortcut:
            return {{Target::Step, "its button"}};
        case Gesture::Drop:
            return {{Target::Date, "the other date box"}};
        case Gesture::AccessKey:
            return {{Target::Save, "Save"}};
        case Gesture::Tap:
        case Gesture::DoubleTap:
        case Gesture::MovingFinger:
        case Gesture::Pan:
            return {{Target::Grid, "a grid's cell clicked before"}};
        case Gesture::Stroke:
        case Gesture::Pinch:
            return {{Target::Pad, "a pad"}};
        }
        return {};
    };
    const QList<Gesture> gestures = testing::EveryGesture();
    for (int s = 0; s < kScreens.size(); ++s)
        for (const Gesture g : gestures)
            for (const auto& [target, targetName] : targets(g))
                for (const auto& [button, name] : testing::ByEveryButton(g))
                    QTest::addRow("%s, %s on %s", kScreens[s].first, qPrintable(name), targetName)
                        << s << g << button << target;
}

void tst_CancelNeverChecks::refusalStopsEveryInput() {
    using testing::Gesture;
    QFETCH(int, screen);
    QFETCH(Gesture, gesture);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Target, target);
    const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScreens[screen].second, *m_db);
    testing::ScreenDriver& w = *wrong->driver;
    QVERIFY(w.screen() && wrong->box);
    const Within within(*wrong);
    QVERIFY(QTest::qWaitForWindowActive(w.screen()->window()));
    QCOMPARE(w.focused(), wrong->box.data());
    QWidget* keeper = wrong->keptIn ? wrong->keptIn.data() : wrong->box.data();
    const QStringList stored = everything();
    const QStringList values = within.values();

    testing::RealBoxes boxes;
    const QMessageBox::StandardButton refusal = realButton(wrong->refusal);
    for (int k = 0; k < 3; ++k)
        boxes.answer(refusal);
    QWidget* aimed = within.of(target, wrong->box);
    testing::Deliver(gesture, button, aimed, within.point(target, aimed));
    if (target == Target::Grid)
        aimed = within.grid;
    if (QTest::currentTestFailed())
        return;
    // The second press of a double click or a double tap is a gesture of its own, however long the
    // message before it stayed up: it asks the box again.
    const bool twice = gesture == Gesture::DoubleClick || gesture == Gesture::DoubleTap;
    if (gesture == Gesture::MenuKey) {
        // The box's own menu, if it has one; no leaving.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(boxes.texts, QStringList());
    } else if (twice && wrong->refusesAgain) {
        QTRY_COMPARE(boxes.texts.size(), 2);
    } else {
        QTRY_COMPARE(boxes.texts.size(), 1);
    }
    if (twice && !wrong->refusesAgain) {
        // Nothing left to refuse: the second press acts on the control it was aimed at, as any press (a
        // right one opens the control's own menu, which the double click then closes).
        QCOMPARE(everything(), stored);
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        if (button != Qt::RightButton)
            QVERIFY2(::within(w.focused(), aimed), qPrintable(w.focusedName()));
        return;
    }
    QCOMPARE(within.values(), values);
    QCOMPARE(everything(), stored);
    QCOMPARE(QApplication::activeWindow(), w.screen()->window());
    if (wrong->letsGo && gesture != Gesture::MenuKey) {
        QVERIFY2(::within(w.focused(), aimed), qPrintable(w.focusedName()));
        return;
    }
    QCOMPARE(w.focused(), gesture == Gesture::MenuKey ? wrong->box.data() : keeper);

    // And the next input is asked for again, while the box holds the wrong value (a box that puts its
    // old value back, or empties itself, has nothing left to refuse).
    int told = int(boxes.texts.size());
    for (const Target next : {Target::List, Target::Date}) {
        if ((w.focused() != keeper && w.focused() != wrong->box) || shownIn(wrong->box) != wrong->value)
            break;
        QWidget* control = within.of(next, wrong->box);
        testing::Deliver(next == Target::List ? Gesture::Wheel : Gesture::Click, Qt::LeftButton, control,
                         within.point(next, control));
        QTRY_COMPARE(int(boxes.texts.size()), told + 1);
        told = int(boxes.texts.size());
        QCOMPARE(within.values(), values);
        QCOMPARE(QApplication::activeWindow(), w.screen()->window());
        if (!wrong->letsGo)
            QCOMPARE(w.focused(), keeper);
    }
    QCOMPARE(everything(), stored);
}

// A refusing box in the main window, refused once (a date box also before its first refusal, its text
// not read yet), holds wherever the keyboard is lent meanwhile: the menu bar (its Help menu opened by a
// click and closed by one Esc), another window of the program or nobody. It holds whatever asked the
// leaving it refused: a click on the other date box, Tab, Enter, or a click on a cell of its grid, which
// takes no keyboard by a click and whose press asks the box itself. A turn of the wheel over the list,
// a click on the grid's cell clicked before or a text dropped onto the other date box is refused as if the
// box had the keyboard: its one message, nothing changed, the window active and the keyboard back in the
// box; then the next input is refused too. A refusing box not asked yet, the keyboard lent from it to the
// menu bar, is asked by the same input as when the keyboard comes back from another program, and by a
// click on a control that takes the keyboard by a click (the other date box, the screen's Delete Row box):
// the boxes laid over a grid's cell.
void tst_CancelNeverChecks::refusalHoldsWhileTheKeyboardIsLent_data() {
    using testing::Gesture;
    using Place = testing::LentKeyboard::Place;
    QTest::addColumn<int>("screen");
    QTest::addColumn<RefusedBy>("by");
    QTest::addColumn<Place>("lent");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Target>("target");
    // A date box, and boxes that keep what they refused (a number box that empties itself, or a list that
    // chooses its old entry again, has nothing left to refuse).
    const std::pair<const char*, RefusedBy> boxes[] = {{"Teacher Master's Date Of Birth", RefusedBy::Nothing},
                                                       {"Teacher Master's Date Of Birth", RefusedBy::Click},
                                                       {"Classes and Divisions", RefusedBy::Click},
                                                       {"Classes and Divisions", RefusedBy::Tab},
                                                       {"Classes and Divisions", RefusedBy::ShiftTab},
                                                       {"Classes and Divisions", RefusedBy::Enter},
                                                       {"Classes and Divisions", RefusedBy::ScreenClick},
                                                       {"User Privileges' Login ID", RefusedBy::Tab},
                                                       {"User Privileges' Login ID", RefusedBy::ShiftTab},
                                                       {"User Privileges' Login ID", RefusedBy::Enter}};
    using Input = std::tuple<Gesture, Target, const char*>;
    const Input inputs[] = {{Gesture::Wheel, Target::List, "the wheel over the list"},
                            {Gesture::Click, Target::Grid, "a click on a grid's cell clicked before"},
                            {Gesture::Drop, Target::Date, "a text dropped on the other date box"}};
    for (const auto& [screenName, by] : boxes) {
        const auto at = std::find_if(kScreens.begin(), kScreens.end(), [name = screenName](const auto& s) {
            return qstrcmp(s.first, name) == 0;
        });
        QVERIFY(at != kScreens.end());
        for (const auto& [place, placeName] : testing::LentKeyboard::places()) {
            if (place == Place::AnotherProgram)
                continue;
            for (const auto& [gesture, target, inputName] : inputs)
                QTest::addRow("%s, %s, lent to %s, %s", screenName, refusedByName(by), qPrintable(placeName),
                              inputName)
                    << int(at - kScreens.begin()) << by << place << gesture << target;
        }
    }
    const Input takingTheKeyboard[] = {{Gesture::Click, Target::Date, "a click on the other date box"},
                                       {Gesture::Click, Target::DeleteRow, "a click on the Delete Row box"}};
    for (int s = 0; s < kScreens.size(); ++s) {
        bool deleteRow = false;
        bool overCell = false;
        {
            testing::TestDatabase t;
            const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScreens[s].second, t);
            QVERIFY(wrong->driver->screen());
            overCell = wrong->overCell;
            deleteRow = wrong->driver->screen()->findChild<QLineEdit*>(QStringLiteral("txtDeleteSlNo"));
            closeEverything();
        }
        if (!overCell)
            continue;
        for (const Place place : {Place::MenuBar, Place::MenuBarByAlt})
            for (const auto& inputList :
                 {std::span<const Input>(inputs), std::span<const Input>(takingTheKeyboard)})
                for (const auto& [gesture, target, inputName] : inputList)
                    if (target != Target::DeleteRow || deleteRow)
                        QTest::addRow(
                            "%s, %s, lent to %s, %s", kScreens[s].first, refusedByName(RefusedBy::Nothing),
                            place == Place::MenuBar ? "the menu bar" : "the menu bar by Alt alone", inputName)
                            << s << RefusedBy::Nothing << place << gesture << target;
    }
}

void tst_CancelNeverChecks::refusalHoldsWhileTheKeyboardIsLent() {
    using testing::Gesture;
    QFETCH(int, screen);
    QFETCH(RefusedBy, by);
    QFETCH(testing::LentKeyboard::Place, lent);
    QFETCH(Gesture, gesture);
    QFETCH(Target, target);
    shell::mdiVaviDizer* window = showMainWindow();
    const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScreens[screen].second, *m_db);
    testing::ScreenDriver& w = *wrong->driver;
    QVERIFY(w.screen() && wrong->box);
    QCOMPARE(w.screen()->window(), window);
    wholeInSight(w.screen());
    const Within within(*wrong);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(w.focused(), wrong->box.data());
    QWidget* keeper = wrong->keptIn ? wrong->keptIn.data() : wrong->box.data();
    const QStringList stored = everything();

    testing::RealBoxes boxes;
    const QMessageBox::StandardButton refusal = realButton(wrong->refusal);
    for (int k = 0; k < 3; ++k)
        boxes.answer(refusal);
    int told = 0;
    switch (by) {
    case RefusedBy::Nothing:
        break;
    case RefusedBy::Click:
        testing::Deliver(Gesture::Click, Qt::LeftButton, within.date, within.date->rect().center());
        break;
    case RefusedBy::Tab:
        QTest::keyClick(wrong->box, Qt::Key_Tab);
        break;
    case RefusedBy::ShiftTab:
        QTest::keyClick(wrong->box, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case RefusedBy::Enter:
        QTest::keyClick(wrong->box, Qt::Key_Return);
        break;
    case RefusedBy::ScreenClick: {
        // Another cell of the grid the box lies over.
        QTableWidget* grid = qobject_cast<QTableWidget*>(gridUnder(wrong->box));
        QVERIFY(grid);
        const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
        testing::Deliver(Gesture::Click, Qt::LeftButton, grid->viewport(), cell);
        break;
    }
    }
    if (by != RefusedBy::Nothing) {
        told = 1;
        QTRY_COMPARE(int(boxes.texts.size()), told);
        QCOMPARE(w.focused(), keeper);
    }
    const QStringList values = within.values();

    testing::LentKeyboard keyboard;
    QVERIFY(keyboard.lend(lent, window, window->menu(QStringLiteral("mnuHelp"))));
    QWidget* aimed = within.of(target, wrong->box);
    testing::Deliver(gesture, Qt::LeftButton, aimed, within.point(target, aimed));
    ++told;
    QTRY_COMPARE(int(boxes.texts.size()), told);
    QCOMPARE(within.values(), values);
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(w.focused(), keeper);
    QCOMPARE(everything(), stored);
    if (!wrong->refusesAgain)
        return;   // nothing left to refuse the next one
    QCOMPARE(shownIn(wrong->box), wrong->value);

    testing::Deliver(Gesture::Wheel, Qt::NoButton, within.list, within.list->rect().center());
    ++told;
    QTRY_COMPARE(int(boxes.texts.size()), told);
    QCOMPARE(within.values(), values);
    QCOMPARE(w.focused(), keeper);
    QCOMPARE(everything(), stored);
}

// A scroll of a grid would take it from under the box laid over one of its cells: it is input to another
// control of the screen, however it is asked (see Scroll), the keyboard in the box or lent to the menu bar,
// and so is a scroll of another grid of the screen that hides the box too. A box that refuses refuses the
// scroll with its message: the grids and their current cells stay as they were, the box stays over its
// cell with the keyboard, its text, cursor and selection, nothing is written; the next scroll is refused
// too. A box that lets go lets the scroll go on as before, the box taken away (every grid scrolls, the
// period details too). A turn that has nowhere to go leaves a box that lets go as it was, its text
// selected, so that what is typed next replaces it.
void tst_CancelNeverChecks::aScrollAsksTheBoxOverACell_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<Scroll>("scroll");
    QTest::addColumn<bool>("mended");
    const std::pair<Scroll, const char*> inputs[] = {
        {Scroll::Wheel, "a turn of the wheel over the grid"},
        {Scroll::WheelLent, "a turn of the wheel over the grid, the keyboard lent to the menu bar"},
        {Scroll::WheelLentByAlt,
         "a turn of the wheel over the grid, the keyboard lent to the menu bar by Alt"},
        {Scroll::ScrollBar, "a click on its scroll bar"},
        {Scroll::ScrollBarLent, "a click on its scroll bar, the keyboard lent to the menu bar"},
        {Scroll::ScrollBarLentByAlt, "a click on its scroll bar, the keyboard lent to the menu bar by Alt"},
        {Scroll::HandleLent, "its scroll bar's handle drawn down, the keyboard lent to the menu bar"},
        {Scroll::HandleLentByAlt,
         "its scroll bar's handle drawn down, the keyboard lent to the menu bar by Alt"},
        {Scroll::Pan, "two fingers drawn up the grid"},
        {Scroll::PanFromTheBox, "two fingers drawn up from the box"},
        {Scroll::TouchpadScroll, "two fingers drawn down a touchpad over the grid"},
        {Scroll::Neighbour, "a turn of the wheel over the grid beside"},
        {Scroll::WheelUpAtTheTop, "a turn of the wheel up over the grid at its top"}};
    // The keyboard is lent from the boxes that refuse what they hold as they are left.
    const auto lent = [](Scroll scroll) { return byAlt(scroll).has_value(); };
    for (int s = 0; s < kScrolling.size(); ++s)
        for (const auto& [scroll, inputName] : inputs)
            for (const bool mended : {false, true})
                if ((mended || kScrolling[s].refusesLeaving) &&
                    (!lent(scroll) || kScrolling[s].refusesLeaving) &&
                    (scroll != Scroll::WheelUpAtTheTop || !kScrolling[s].refusesLeaving) &&
                    (scroll != Scroll::Neighbour || kScrolling[s].neighbour))
                    QTest::addRow("%s, %s, %s", kScrolling[s].name, inputName,
                                  mended ? "the box letting go" : "the box refusing")
                        << s << scroll << mended;
}

void tst_CancelNeverChecks::aScrollAsksTheBoxOverACell() {
    using testing::Gesture;
    QFETCH(int, screen);
    QFETCH(Scroll, scroll);
    QFETCH(bool, mended);
    const std::optional<bool> lentByAlt = byAlt(scroll);
    const bool lent = lentByAlt.has_value();
    shell::mdiVaviDizer* window = lent ? showMainWindow() : nullptr;
    const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScrolling[screen].entry, *m_db);
    testing::ScreenDriver& w = *wrong->driver;
    QVERIFY(w.screen() && wrong->box);
    if (window)
        wholeInSight(w.screen());
    QVERIFY(QTest::qWaitForWindowActive(w.screen()->window()));
    QCOMPARE(w.focused(), wrong->box.data());
    auto* grid = qobject_cast<QAbstractItemView*>(
        scroll == Scroll::Neighbour ? w.child<QWidget>(QLatin1String(kScrolling[screen].neighbour))
                                    : gridUnder(wrong->box));
    QVERIFY(grid);
    if (window)
        gridInSight(w.screen(), grid);
    QScrollBar* bar = grid->verticalScrollBar();
    if (scroll == Scroll::WheelUpAtTheTop) {
        // Nothing moves: the box, mended, is asked nothing or lets go, and keeps its text, cursor and
        // selection, so that what is typed next still replaces it.
        QTRY_VERIFY(bar->maximum() > bar->minimum() && bar->isVisible());
        QCOMPARE(bar->value(), bar->minimum());
        auto* text = qobject_cast<QLineEdit*>(wrong->box.data());
        QVERIFY(text);
        text->setText(wrong->mended);
        text->selectAll();
        const QStringList place = placeIn(text);
        const QStringList views = viewsOf(w.screen());
        Messages::Script script;
        QVERIFY(testing::ScreenDriver::turnWheel(grid->viewport(), lowOn(grid), 1, Qt::Vertical));
        QCOMPARE(script.shown.size(), 0);
        QCOMPARE(bar->value(), bar->minimum());
        QVERIFY(text->isVisible());
        QCOMPARE(w.focused(), wrong->box.data());
        QCOMPARE(placeIn(text), place);
        QCOMPARE(viewsOf(w.screen()), views);
        QTest::keyClicks(text, wrong->mended);
        QCOMPARE(text->text(), wrong->mended);
        QCOMPARE(script.shown.size(), 0);
        return;
    }
    const auto ask = [&] {
        testing::LentKeyboard keyboard;
        if (lent)
            QVERIFY(keyboard.lend(*lentByAlt ? testing::LentKeyboard::Place::MenuBarByAlt
                                             : testing::LentKeyboard::Place::MenuBar,
                                  window, window->menu(QStringLiteral("mnuHelp"))));
        switch (scroll) {
        case Scroll::Wheel:
        case Scroll::WheelLent:
        case Scroll::WheelLentByAlt:
        case Scroll::Neighbour:
            testing::Deliver(Gesture::Wheel, Qt::NoButton, grid->viewport(), lowOn(grid));
            break;
        case Scroll::WheelUpAtTheTop:
            break;
        case Scroll::TouchpadScroll:
            testing::Deliver(Gesture::TouchpadScroll, Qt::NoButton, grid->viewport(), lowOn(grid));
            break;
        case Scroll::Pan:
            testing::Deliver(Gesture::Pan, Qt::NoButton, grid->viewport(), lowOn(grid));
            break;
        case Scroll::PanFromTheBox:
            testing::Deliver(Gesture::Pan, Qt::NoButton, wrong->box, QPoint(4, wrong->box->height() / 2));
            break;
        case Scroll::ScrollBar:   // the bar's groove above its lower arrow: a page down
        case Scroll::ScrollBarLent:
        case Scroll::ScrollBarLentByAlt:
            testing::Deliver(Gesture::Click, Qt::LeftButton, bar,
                             QPoint(bar->width() / 2, bar->height() - 2 * bar->width()));
            break;
        case Scroll::HandleLent:
        case Scroll::HandleLentByAlt: {   // drawn down by half the bar, as far as a page or more
            QWidget* top = bar->window();
            const QPoint from = bar->mapTo(top, handleOf(bar));
            const QPoint to = from + QPoint(0, bar->height() / 2);
            QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, from);
            QTest::mouseMove(top->windowHandle(), from + QPoint(0, 2));
            QTest::mouseMove(top->windowHandle(), to);
            QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, to);
            break;
        }
        }
    };
    const QModelIndex current = grid->currentIndex();
    asksTheBoxOverACell(*wrong, grid, mended, ask, [&](int scrolled) {
        QVERIFY(bar->value() != scrolled);
        // A finger Qt hands on to the grid as a press moves its current cell too, which ends the box.
        QCOMPARE(wrong->box->isVisible(), scroll != Scroll::Neighbour && !kScrolling[screen].ownScrollHides &&
                                              grid->currentIndex() == current);
    });
}

// A key typed in the box that the box leaves to the grid under it (it types nothing with it) and that
// moves the grid's current cell or scrolls it would take the grid from under the box, as a scroll does:
// it asks the box, as Tab and Shift+Tab, which leave it for the control after or before its grid (Exit,
// in the button row, stands before the class list), do. Refused, its one message, the grids and their
// current cells as they were, the box over its cell with its text and the keyboard, nothing written; the
// next such key is refused too. Let go, the key moves the grid as before.
void tst_CancelNeverChecks::aKeyTypedInTheBoxOverACellAsksIt_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("mended");
    const std::tuple<Qt::Key, Qt::KeyboardModifiers, const char*, bool> keys[] = {
        // and whether it moves the grid down from the box, so that a box that lets go lets it go on
        {Qt::Key_PageDown, Qt::NoModifier, "Page Down", true},
        {Qt::Key_PageUp, Qt::NoModifier, "Page Up", false},
        {Qt::Key_End, Qt::ControlModifier, "Ctrl+End", true},
        {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home", false},
        {Qt::Key_Down, Qt::NoModifier, "Down", false},
        {Qt::Key_Up, Qt::NoModifier, "Up", false},
        {Qt::Key_Tab, Qt::NoModifier, "Tab", false},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", false}};
    for (int s = 0; s < kScrolling.size(); ++s)
        for (const auto& [key, modifiers, keyName, down] : keys)
            for (const bool mended : {false, true})
                if (mended ? down : kScrolling[s].refusesLeaving)
                    QTest::addRow("%s, %s, %s", kScrolling[s].name, keyName,
                                  mended ? "the box letting go" : "the box refusing")
                        << s << int(key) << int(modifiers) << mended;
}

void tst_CancelNeverChecks::aKeyTypedInTheBoxOverACellAsksIt() {
    QFETCH(int, screen);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, mended);
    const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScrolling[screen].entry, *m_db);
    QAbstractItemView* grid = gridCarrying(*wrong);
    if (!grid)
        return;
    const QModelIndex current = grid->currentIndex();
    asksTheBoxOverACell(
        *wrong, grid, mended,
        [&] { QTest::keyClick(wrong->box, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); },
        [&](int scrolled) {
            QVERIFY(grid->verticalScrollBar()->value() != scrolled || grid->currentIndex() != current);
        });
}

// A finger or a stylus on the box laid over a cell is input to the box itself, which has the keyboard (Qt
// hands it on to the grid under the box, as the box takes neither): it asks nothing, the box keeps the
// keyboard and its text, the grids stay as they were.
void tst_CancelNeverChecks::aFingerOnTheBoxOverACellIsTheBoxs_data() {
    using testing::Gesture;
    QTest::addColumn<int>("screen");
    QTest::addColumn<Gesture>("gesture");
    for (int s = 0; s < kScrolling.size(); ++s)
        for (const Gesture g : {Gesture::Tap, Gesture::Stroke})
            if (kScrolling[s].refusesLeaving)
                QTest::addRow("%s, %s on the box", kScrolling[s].name, qPrintable(testing::GestureName(g)))
                    << s << g;
}

void tst_CancelNeverChecks::aFingerOnTheBoxOverACellIsTheBoxs() {
    QFETCH(int, screen);
    QFETCH(testing::Gesture, gesture);
    const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScrolling[screen].entry, *m_db);
    testing::ScreenDriver& w = *wrong->driver;
    QAbstractItemView* grid = gridCarrying(*wrong);
    if (!grid)
        return;
    QTRY_VERIFY(grid->verticalScrollBar()->isVisible());   // laid out, its last column as wide as it stays
    const QStringList views = viewsOf(w.screen());
    const QStringList stored = everything();
    Messages::Script script;
    testing::Deliver(gesture, Qt::NoButton, wrong->box, QPoint(4, wrong->box->height() / 2));
    QCOMPARE(script.shown.size(), 0);
    QCOMPARE(w.focused(), wrong->box.data());
    QCOMPARE(shownIn(wrong->box), wrong->value);
    QCOMPARE(viewsOf(w.screen()), views);
    QCOMPARE(everything(), stored);
}

// A login id another workstation took meanwhile, found by Save's own check (the keyboard in the password
// box typed again, whose leaving checks nothing of the login id): Save, clicked or by its access key, is
// refused with its message, and the login id box keeps the keyboard as a box refused as it is left does.
// Wherever the keyboard is lent then, a click on another control of the screen asks the box again: its
// message, the keyboard back in it, nothing written.
void tst_CancelNeverChecks::aRefusalBySaveHoldsWhileTheKeyboardIsLent_data() {
    using Place = testing::LentKeyboard::Place;
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<Place>("lent");
    for (const auto& [ask, askName] :
         {std::pair{Ask::SavePressed, "Save clicked"}, std::pair{Ask::SaveByKey, "Save by its access key"}})
        for (const auto& [place, placeName] : testing::LentKeyboard::places())
            if (place != Place::AnotherProgram)
                QTest::addRow("%s, lent to %s", askName, qPrintable(placeName)) << ask << place;
}

void tst_CancelNeverChecks::aRefusalBySaveHoldsWhileTheKeyboardIsLent() {
    QFETCH(Ask, ask);
    QFETCH(testing::LentKeyboard::Place, lent);
    shell::mdiVaviDizer* window = showMainWindow();
    WrongValue wrong{newLoginForMina(*m_db, QStringLiteral("asha")), {}, QStringLiteral("mina")};
    testing::ScreenDriver& w = *wrong.driver;
    QVERIFY(w.screen());
    topInSight(w.screen());
    wrong.box = w.box(QStringLiteral("txtLoginID"));
    {
        const Messages::Script quiet;
        typeInto(w.box(QStringLiteral("txtLoginID")), wrong.value);
        typeInto(w.box(QStringLiteral("txtPassword")), QStringLiteral("pw"));
        typeInto(w.box(QStringLiteral("txtRePassword")), QStringLiteral("pw"));
        shell::setComboText(w.child<QComboBox>(QStringLiteral("cboBlocked")), QStringLiteral("NO"));
    }
    gcnnVaviDizer.execute(
        QStringLiteral("UPDATE UserPrivilegeMaster SET LoginId = 'mina' WHERE UserCode = 1"));
    const Within within(wrong);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(w.focusedName(), QStringLiteral("txtRePassword"));
    const QStringList stored = everything();
    const QStringList values = within.values();

    testing::RealBoxes boxes;
    boxes.answer(QMessageBox::Ok);
    boxes.answer(QMessageBox::Ok);
    if (ask == Ask::SaveByKey)
        w.key(Qt::Key_S, Qt::AltModifier);
    else
        w.click(QStringLiteral("cmdSave"));
    QTRY_COMPARE(boxes.texts, QStringList{"Login ID Already Exists"});
    QTRY_COMPARE(w.focused(), wrong.box.data());

    testing::LentKeyboard keyboard;
    QVERIFY(keyboard.lend(lent, window, window->menu(QStringLiteral("mnuHelp"))));
    testing::Deliver(testing::Gesture::Click, Qt::LeftButton, within.date, within.date->rect().center());
    QTRY_COMPARE(boxes.texts, QStringList(2, "Login ID Already Exists"));
    QCOMPARE(within.values(), values);
    QCOMPARE(shownIn(wrong.box), wrong.value);
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(w.focused(), wrong.box.data());
    QCOMPARE(everything(), stored);
}

// A grid or list that takes no keyboard by a click acts on a press all the same: its current cell moves,
// as the edge of a column drawn in its header widens the column. Qt gives the keyboard to no control for
// such a press, so the press asks the box itself, by every button, a double click (each press asking), the
// context menu, a finger and a stylus: refused, the box's one message, every grid as it was, the box with its
// text and the keyboard, nothing written. Mended, the press goes on as before: the current cell moves (into
// the box the screen lays over it) or the column widens. The grids are those of each refusing screen that the
// rule finds, on a screen of its own and in the main window.
void tst_CancelNeverChecks::aPressTakingNoKeyboardAsksTheBox_data() {
    using testing::Gesture;
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("inMainWindow");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("mended");
    QList<std::pair<Gesture, Qt::MouseButton>> onACell;
    for (const auto& [button, name] : testing::ByEveryButton(Gesture::Click))
        onACell.append({Gesture::Click, button});
    for (const Gesture g : {Gesture::DoubleClick, Gesture::ContextMenu, Gesture::Tap, Gesture::Stroke})
        onACell.append({g, g == Gesture::DoubleClick ? Qt::LeftButton : Qt::NoButton});
    const QList<std::pair<Gesture, Qt::MouseButton>> onAHeader{{Gesture::Drag, Qt::LeftButton}};
    auto rowName = [](Gesture g, Qt::MouseButton button) {
        const QList<std::pair<Qt::MouseButton, QString>> names = testing::ByEveryButton(g);
        const auto at =
            std::find_if(names.begin(), names.end(), [button](const auto& n) { return n.first == button; });
        return at == names.end() ? testing::GestureName(g) : at->second;
    };
    for (int s = 0; s < kScreens.size(); ++s) {
        QList<std::pair<QString, bool>> views;   // and whether it is a header
        bool mendable = false;
        {
            testing::TestDatabase t;
            const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScreens[s].second, t);
            QVERIFY(wrong->driver->screen());
            mendable = !wrong->mended.isEmpty();
            for (const auto& [view, at] : pressedWithoutKeyboard(wrong->driver->screen()))
                views.append({viewName(view), qobject_cast<QHeaderView*>(view) != nullptr});
            closeEverything();
        }
        for (const auto& [view, header] : views)
            for (const bool inMainWindow : {false, true})
                for (const bool mended : {false, true})
                    for (const auto& [g, button] : header ? onAHeader : onACell)
                        if (!mended || (mendable && button == Qt::LeftButton && g != Gesture::DoubleClick))
                            QTest::addRow("%s, %s, %s on it%s, %s", kScreens[s].first, qPrintable(view),
                                          qPrintable(rowName(g, button)),
                                          inMainWindow ? ", in the main window" : "",
                                          mended ? "the box mended" : "the box refusing")
                                << s << view << inMainWindow << g << button << mended;
    }
}

void tst_CancelNeverChecks::aPressTakingNoKeyboardAsksTheBox() {
    using testing::Gesture;
    QFETCH(int, screen);
    QFETCH(QString, view);
    QFETCH(bool, inMainWindow);
    QFETCH(Gesture, gesture);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, mended);
    if (inMainWindow)
        showMainWindow();
    const std::unique_ptr<WrongValue> wrong = setUpQuietly(kScreens[screen].second, *m_db);
    testing::ScreenDriver& w = *wrong->driver;
    QVERIFY(w.screen() && wrong->box);
    QCOMPARE(w.screen()->window() == shell::mdiVaviDizer::Current(), inMainWindow);
    topInSight(w.screen());
    QVERIFY(QTest::qWaitForWindowActive(w.screen()->window()));
    QCOMPARE(w.focused(), wrong->box.data());
    const QList<std::pair<QAbstractItemView*, QPoint>> found = pressedWithoutKeyboard(w.screen());
    const auto aimed = std::find_if(found.begin(), found.end(),
                                    [&view](const auto& v) { return viewName(v.first) == view; });
    QVERIFY(aimed != found.end());
    QAbstractItemView* grid = aimed->first;
    const QPoint at = aimed->second;
    const auto* header = qobject_cast<QHeaderView*>(grid);
    const int section = header ? header->logicalIndexAt(at) : -1;
    const int width = header ? header->sectionSize(section) : 0;
    const QModelIndex cell = header ? QModelIndex() : grid->indexAt(at);
    if (mended)
        qobject_cast<QLineEdit*>(wrong->box.data())->setText(wrong->mended);
    QWidget* keeper = wrong->keptIn ? wrong->keptIn.data() : wrong->box.data();
    const QStringList views = viewsOf(w.screen());
    const QStringList stored = everything();
    QSignalSpy clicked(grid, &QAbstractItemView::clicked);

    Messages::Script script;
    const bool twice = gesture == Gesture::DoubleClick && wrong->refusesAgain;
    const int told = mended ? 0 : twice ? 2 : 1;
    for (int k = 0; k < told; ++k)
        script.answer(wrong->refusal);
    testing::Deliver(gesture, button, grid->viewport(), at);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(script.shown.size(), told);
    QCOMPARE(script.pending(), 0);
    if (mended) {
        if (header) {
            // The column drawn wider, the keyboard where a press on a header leaves it: in the box.
            QVERIFY(header->sectionSize(section) != width);
            QCOMPARE(w.focused(), wrong->box.data());
            return;
        }
        // The cell is clicked, the current cell moves to its row, the keyboard into the box the screen
        // lays over the current cell, where it lays one.
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(grid->currentIndex().row(), cell.row());
        const QPoint current = grid->visualRect(grid->currentIndex()).center();
        if (QWidget* box = grid->viewport()->childAt(current); box && box->isVisible())
            QVERIFY2(within(w.focused(), box), qPrintable(w.focusedName()));
        return;
    }
    QCOMPARE(viewsOf(w.screen()), views);
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(shownIn(wrong->box), wrong->value);
    QCOMPARE(QApplication::activeWindow(), w.screen()->window());
    QCOMPARE(w.focused(), keeper);
    QCOMPARE(everything(), stored);
}

VD_TEST_MAIN(tst_CancelNeverChecks)
#include "tst_cancelneverchecks.moc"
