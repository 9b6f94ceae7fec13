/*
 * Implements the screen every register shares. The constructor lays out the choices area, the grid
 * (framed when the description gives a caption) and a row of four buttons, then wires them to the
 * View, Cancel, Print and Exit steps. View and Print call the derived view() and print() inside a
 * try: refuse() throws Refused to stop the step with an information box, and a std::exception
 * shows a failure. Within RegisterScreen only clearView and showGrid set the grid and Print's
 * enabled state, so Print follows the grid shown.
 */
#include "reports/screens/RegisterScreen.h"

#include "reports/rules/RegisterGrid.h"
#include "shell/screens/Guard.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/WeekGridView.h"
#include "shell/screens/modVaviDizer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <optional>

namespace reports {

namespace {

// How refuse() stops a step; caught by the step that called the hook.
struct Refused {
    // Refused does not derive from std::exception, so the std::exception handlers never take it;
    // only the Refused handlers in the View and Print steps do.
    QString text;
};

}   // namespace

RegisterScreen::RegisterScreen(const RegisterDescription& description, QWidget* parent)
    : ChildScreen(description.formName, description.caption, description.helpNumber, parent),
      m_d(description) {
    setFixedSize(twips(m_d.widthTwips), twips(m_d.heightTwips));
    setRefusesClose(m_d.refusesClose);
    auto* layout = new QVBoxLayout(this);

    m_choices = new QWidget(this);
    m_choices->setObjectName(QStringLiteral("fraChoices"));
    layout->addWidget(m_choices);

    m_grid = new shell::WeekGridView(this);
    m_grid->setObjectName(QStringLiteral("msgDetails"));
    m_grid->setFitToWidth(true);
    if (m_d.gridCaption.isEmpty()) {
        layout->addWidget(m_grid, 1);
    } else {
        auto* frame = new QGroupBox(m_d.gridCaption, this);
        frame->setObjectName(QStringLiteral("fraDetails"));
        (new QVBoxLayout(frame))->addWidget(m_grid);
        layout->addWidget(frame, 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdView = addButton(QStringLiteral("cmdView"), QStringLiteral("&View"), this);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    cmdPrint = addButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    // The array fixes both the left-to-right row and the Tab order, and buttonsAfterChoices walks
    // it again.
    m_buttonOrder = m_d.cancelBeforePrint ? std::array{cmdView, cmdCancel, cmdPrint, cmdExit}
                                          : std::array{cmdView, cmdPrint, cmdCancel, cmdExit};
    for (QPushButton* b : m_buttonOrder)
        buttons->addWidget(b);
    // Tab meets the buttons as the row shows them, not as they were made.
    for (size_t i = 1; i < m_buttonOrder.size(); ++i)
        setTabOrder(m_buttonOrder[i - 1], m_buttonOrder[i]);
    buttons->addStretch();
    layout->addLayout(buttons);

    shell::ConnectGuarded(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
    shell::ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    shell::ConnectGuarded(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    shell::ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    // View also needs a grid, so a register without a grid keeps only Cancel, Print and Exit.
    cmdView->setVisible(m_d.hasView && m_d.hasGrid);
    m_grid->setVisible(m_d.hasGrid);
    clearView();
}

QRadioButton* RegisterScreen::addOption(QBoxLayout* layout, const QString& name, const QString& caption) {
    auto* option = new QRadioButton(caption, layout->parentWidget());
    option->setObjectName(name);
    layout->addWidget(option);
    return option;
}

void RegisterScreen::refuse(const QString& text) { throw Refused{text}; }

void RegisterScreen::clearView() {
    m_grid->setGrid(m_d.emptyGrid ? m_d.emptyGrid() : shell::WeekGrid::headerless(1));
    // Print stays enabled only for a register without a grid, whose printout does not wait for a
    // View.
    cmdPrint->setEnabled(!m_d.hasGrid);
}

void RegisterScreen::showGrid(const shell::WeekGrid& grid) {
    m_grid->setGrid(grid);
    // listed is virtual, so a register can decide what counts as a line; by default that is
    // hasLines.
    cmdPrint->setEnabled(m_d.printWithoutLines || listed(grid));
}

bool RegisterScreen::listed(const shell::WeekGrid& grid) const { return hasLines(grid); }

void RegisterScreen::buttonsAfterChoices(QWidget* lastChoice) {
    QWidget* previous = lastChoice;
    for (QPushButton* b : m_buttonOrder) {
        setTabOrder(previous, b);
        previous = b;
    }
    setTabOrder(previous, m_grid);
}

void RegisterScreen::cmdView_Click() {
    // The grid is held in an optional so it can leave the try block, which ends the WaitCursor's
    // scope, before it is shown.
    std::optional<shell::WeekGrid> shown;
    try {
        const shell::WaitCursor wait;
        shown = view();
    } catch (const Refused& r) {
        Messages::information(r.text);
        return;
    } catch (const std::exception& e) {
        // Whatever the grid held before no longer stands for the database: it goes, with Print.
        clearView();
        Messages::critical(shell::FailureText(e));
        return;
    }
    // A refusal never gets here, so it leaves the grid and Print as they were.
    showGrid(*shown);
    if (!listed(*shown) && !m_d.nothingFoundText.isEmpty())
        Messages::information(m_d.nothingFoundText);
    if (cmdPrint->isEnabled() && m_d.viewFocusesPrint)
        cmdPrint->setFocus();
}

void RegisterScreen::cmdPrint_Click() {
    try {
        const shell::WaitCursor wait;
        // print() runs first, so a refusal or a failure to read rows comes before the school
        // details are loaded or a preview opens.
        Printout p = print();
        // The heading lines as the school's row holds them now, read for this print.
        modVaviDizer::LoadSchoolDetails();
        output::SetReportHeading(
            p.report,
            {modVaviDizer::gstrSchoolName, modVaviDizer::gstrSchoolAddress, modVaviDizer::gstrSchoolCity},
            p.heading, p.subHeading);
        output::showPreview(p.report, this);
    } catch (const Refused& r) {
        Messages::information(r.text);
    } catch (const std::exception& e) {
        // Unlike View, a failed Print leaves the grid and Print's state untouched, so it can be
        // tried again.
        Messages::show(shell::FailureText(e), m_d.printFailureIcon);
    }
}

QWidget* RegisterScreen::cancel() {
    modVaviDizer::ClearControls(this);
    return cmdView;
}

void RegisterScreen::cmdCancel_Click() {
    clearView();
    QWidget* next = cancel();
    // A cancel() that returns nullptr leaves the focus where it was.
    if (next)
        next->setFocus();
}

// The register's own controls are made after the grid and the buttons, so the keyboard met the grid
// first: a register whose load gave none of its choices the focus opens on its first choice.
void RegisterScreen::focusFirstChoice() {
    // If the constructor already gave a choice the focus, that choice keeps it; the walk below
    // runs only when the focus is elsewhere or nowhere.
    if (QWidget* f = focusWidget(); f && m_choices->isAncestorOf(f))
        return;
    // Walks the focus chain from m_choices and stops on a full circle or a null. It takes the
    // first descendant that accepts Tab focus, is enabled and would be visible.
    for (QWidget* w = m_choices->nextInFocusChain(); w && w != m_choices; w = w->nextInFocusChain())
        if (m_choices->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(this)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void RegisterScreen::showEvent(QShowEvent* event) {
    // Only the first show moves the focus, so a later show keeps wherever the user left it.
    if (!m_shown) {
        m_shown = true;
        focusFirstChoice();
    }
    ChildScreen::showEvent(event);
}

bool RegisterScreen::previewKey(QWidget* target, QKeyEvent* event) {
    // With enterMovesFocus off, Return and Enter return false before ChildScreen::previewKey is
    // reached, so ChildScreen's Enter handling does not apply on this screen.
    if (!m_d.enterMovesFocus && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return false;
    return ChildScreen::previewKey(target, event);
}

}   // namespace reports

#include "moc_RegisterScreen.cpp"
