#pragma once
// The one screen of every register and list (the allotment registers, the lists of teachers and subjects,
// the leave and substitute registers, ...). A register is
//   - its rules: the rows of its grid and of its printed layout, read by a function of its part's rules
//     that takes a connection and values (reports/rules/, substitution/rules/, ...);
//   - its layout: an output::Report made from those rows (output/*Layouts.h);
//   - a description of its screen (RegisterDescription) and, when the user chooses something first, the
//     controls it puts into choices();
//   - one line in src/app/ScreenTable.cpp.
//
// What every register does the same way is done here, once:
//   View    hourglass; view() gives the grid to show (header, lines, the one empty line that ends it);
//           Print is enabled, and takes the focus (unless the description says otherwise), when the
//           grid shows a line (or always, when the description says so), else disabled. "Nothing found" is
//           told when the description has a text for it. A failure to read shows its own description
//           (critical) and leaves the grid empty and Print disabled.
//   Print   hourglass; print() builds the layout afresh with rows read now, with its heading and
//           sub-heading; the school's heading lines are read and set; the layout's one preview window
//           shows it (modeless; printing and PDF from there). A failure shows its own description with the
//           description's icon, and the screen stays usable.
//   Cancel  the grid goes back to its empty state and Print is disabled; then cancel() resets the
//           register's controls (by default ClearControls on the screen; a register that fills its grid
//           itself may fill it again here) and the focus goes to View (or where cancel() says).
//   Exit    (and Esc) ConfirmExit with the caption; F1 opens help at the help number; Enter moves to the
//           next control unless the description says otherwise (all from shell::ChildScreen).
// Either hook may refuse with a message instead ("Select Teacher(s)"): refuse() shows it as an
// information box and the step stops there, changing nothing more.
//
// A register with nothing to choose is a description and two functions (see ListRegister below):
//
//   const ListRegister& nonTallied() {
//       static const ListRegister d{
//           {"frmrptWorkAllotmentNonTalliedclasses", "Work Allotment Non Tallied Classes", 20, ...},
//           [] { return reports::nonTalliedGrid(rows()); },
//           [] { return Printout{output::drWorkAllotmentNonTalliedClasses(rows()), "...", ""}; }};
//       return d;
//   }
//   using frmrptWorkAllotmentNonTalliedclasses = ListRegisterForm<&nonTallied>;
//
// A register with choices derives from RegisterScreen, builds its controls into choices() in its
// constructor, and overrides view(), print() and, when its controls need more than ClearControls,
// cancel(); a change of choice that makes the grid stale calls clearView(). A register without View
// fills its grid with showGrid() itself; one without a grid prints straight from its choices.

#include "output/Report.h"
#include "shell/rules/WeekGrid.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"

#include <QString>
#include <array>
#include <functional>
#include <stdexcept>

class QBoxLayout;
class QPushButton;
class QRadioButton;

namespace shell {
class WeekGridView;
}

namespace reports {

struct RegisterDescription {
    QString formName;   // "frmrptSubjectList"
    QString caption;    // the window's caption, also the confirm-exit question's
    int helpNumber = -1;
    int widthTwips = 7000;
    int heightTwips = 5400;
    // The grid before any View (and after Cancel): its header and one empty line, or no line at all
    // for a grid without header.
    std::function<shell::WeekGrid()> emptyGrid{};
    // Told in an information box when View finds nothing; empty: nothing is told.
    QString nothingFoundText{};
    // Print is enabled by every View, even one that found nothing.
    bool printWithoutLines = false;
    // Enter moves to the next control (the usual way of the screens).
    bool enterMovesFocus = true;
    // Closes only through Exit (or Esc).
    bool refusesClose = true;
    // The icon a failed Print is shown with.
    Messages::Icon printFailureIcon = Messages::Icon::Critical;
    // A View that enabled Print gives it the focus.
    bool viewFocusesPrint = true;
    // No View button: the register fills its grid itself, with showGrid() (on a change of choice).
    bool hasView = true;
    // No grid (nor View): Print goes straight to the printout and is enabled at all times.
    bool hasGrid = true;
    // The buttons read View, Cancel, Print, Exit, left to right and in the Tab order; otherwise View,
    // Print, Cancel, Exit.
    bool cancelBeforePrint = false;
    // The caption of the frame round the grid ("List of Subjects"); no frame when empty.
    QString gridCaption{};
};

// What Print hands to the preview: the layout with its rows, and the report's two heading lines.
struct Printout {
    output::Report report;
    QString heading;
    QString subHeading;
};

class RegisterScreen : public shell::ChildScreen {
    Q_OBJECT

public:
    explicit RegisterScreen(const RegisterDescription& description, QWidget* parent = nullptr);

    const RegisterDescription& description() const { return m_d; }

protected:
    // The place above the grid where a register puts the controls the user chooses with (a plain
    // widget without layout: the register gives it one). Hidden while it holds nothing.
    QWidget* choices() const { return m_choices; }
    shell::WeekGridView* grid() const { return m_grid; }
    QPushButton* viewButton() const { return cmdView; }
    QPushButton* printButton() const { return cmdPrint; }

    // The grid View shows.
    virtual shell::WeekGrid view() = 0;
    // The layout Print previews, with rows read now.
    virtual Printout print() = 0;
    // Puts the register's own controls back to their start (by default ClearControls on the screen) and
    // gives the control that takes the focus after Cancel (by default View).
    virtual QWidget* cancel();
    // Whether the grid lists anything (Print enabled, nothing-found not told); by default any text below
    // its header.
    virtual bool listed(const shell::WeekGrid& grid) const;

    // An option button of the choices, with its control name and caption, added to the layout and
    // parented to the layout's widget.
    static QRadioButton* addOption(QBoxLayout* layout, const QString& name, const QString& caption);

    // Stops View or Print with this information box.
    [[noreturn]] static void refuse(const QString& text);

    // The grid back to its empty state and Print disabled: what a change of choice does.
    void clearView();
    // Puts a grid on screen as View does (Print as its lines say); for registers that fill their grid
    // without View (on a change of choice).
    void showGrid(const shell::WeekGrid& grid);
    // Tab goes from the last choice on to the buttons, in their row's order, and reaches the grid after
    // them (the grid was made before the choices, so Tab met it between them and View).
    void buttonsAfterChoices(QWidget* lastChoice);

    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusFirstChoice();
    void cmdView_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();

    RegisterDescription m_d;
    QWidget* m_choices = nullptr;
    shell::WeekGridView* m_grid = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    std::array<QPushButton*, 4> m_buttonOrder{};   // as the row shows them
    bool m_shown = false;
};

// A register with nothing to choose: the grid View shows and the printout, each read afresh.
struct ListRegister {
    RegisterDescription screen;
    std::function<shell::WeekGrid()> view;
    std::function<Printout()> print;
};

class ListRegisterScreen : public RegisterScreen {
    Q_OBJECT

public:
    explicit ListRegisterScreen(const ListRegister& r) : RegisterScreen(r.screen), m_r(r) {}

protected:
    shell::WeekGrid view() override { return m_r.view(); }
    Printout print() override { return m_r.print(); }

private:
    const ListRegister& m_r;
};

// The screen class of one list register, for the screen catalog.
template <const ListRegister& (*Describe)()> class ListRegisterForm : public ListRegisterScreen {
public:
    ListRegisterForm() : ListRegisterScreen(Describe()) {}
};

}   // namespace reports
