#include "shell/screens/mdiVaviDizer.h"

#include "shell/rules/MenuTree.h"
#include "shell/rules/StartupRules.h"
#include "shell/screens/AllotmentGate.h"
#include "shell/screens/BackgroundArea.h"
#include "shell/screens/BusyWait.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace shell {

using shell::ChildScreen;

namespace {
mdiVaviDizer* gWindow = nullptr;

// The screens whose opener hides the status bar; they show it again on their exit.
bool hidesStatusBar(const QString& menuName) {
    return menuName == QLatin1String("mnufrmCombinedSubjectEntry") ||
           menuName == QLatin1String("mnufrmAutoGenerationPhaseI");
}
}   // namespace

mdiVaviDizer::mdiVaviDizer(QWidget* parent) : QMainWindow(parent), m_area(new BackgroundArea(this)) {
    setObjectName(QStringLiteral("mdiVaviDizer"));
    setWindowTitle(QStringLiteral("Plenor - VaviDizer"));
    setWindowIcon(QIcon(QStringLiteral(":/resources/VaviDizer.png")));
    setCentralWidget(m_area);
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    setStatusBar(bar);
    buildMenus();
    modVaviDizer::SetMainWindow(this);
    // The desktop session may end the program; only the user's own closes are refused.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { m_sessionEnding = true; });
    Load();
    // Only a window whose load went through is the program's window; a failed load leaves none behind.
    gWindow = this;
}

mdiVaviDizer::~mdiVaviDizer() {
    if (gWindow == this)
        gWindow = nullptr;
    if (modVaviDizer::MainWindow() == this)
        modVaviDizer::SetMainWindow(nullptr);
}

mdiVaviDizer* mdiVaviDizer::Get() { return gWindow ? gWindow : new mdiVaviDizer; }
mdiVaviDizer* mdiVaviDizer::Current() { return gWindow; }

QAction* mdiVaviDizer::menu(const QString& name) const { return findChild<QAction*>(name); }

void mdiVaviDizer::buildMenus() {
    QHash<QString, QMenu*> groups;
    for (const MenuEntry& e : MenuTree()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        QMenu* parent = groups.value(QString::fromLatin1(e.parent));
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuEntry::Kind::Group: {
            QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            m->setObjectName(name);
            groups.insert(name, m);
            action = m->menuAction();
            break;
        }
        case MenuEntry::Kind::Separator:
            action = parent->addSeparator();
            break;
        case MenuEntry::Kind::Item:
        case MenuEntry::Kind::Command:
            action = parent ? parent->addAction(caption) : menuBar()->addAction(caption);
            ConnectGuarded(action, &QAction::triggered, this, [this, name] { openMenuItem(name); });
            break;
        }
        action->setObjectName(name);
        action->setEnabled(e.startsEnabled);
    }
}

void mdiVaviDizer::Load() {
    // A neighbour's saves hold the start up, never end it. Once the user declines to wait, the start
    // waits no more: what is still unread is left out, and the screen the window would open by itself
    // is left to its menu or the next login.
    m_waitDeclined =
        !WaitForTheDatabase(modVaviDizer::gcnnVaviDizer, [] { LogStart(modVaviDizer::gcnnVaviDizer); });
    const int picture = modVaviDizer::BackgroundPictureNumber(false, modVaviDizer::IsSmallScreen());
    m_area->setPicture(
        picture, modVaviDizer::ExtractResource(picture, modVaviDizer::gstrTempPath, QStringLiteral("jpg")));
    if (!m_waitDeclined)
        m_waitDeclined = !WaitForTheDatabase(modVaviDizer::gcnnVaviDizer, [this] {
            LoadOptions();
            modVaviDizer::LoadSchoolTimings();
        });
}

void mdiVaviDizer::LoadOptions() {
    if (const std::optional<bool> on = ReadConfirmExitOption(modVaviDizer::gcnnVaviDizer))
        modVaviDizer::gblnConfirmExit = *on;
}

void mdiVaviDizer::Activate() {
    QStatusBar* bar = statusBar();
    for (QLabel* old : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->removeWidget(old);
        delete old;
    }
    auto* panel = new QLabel(QStringLiteral("User Name : ") + modVaviDizer::gstrUserName.trimmed(), bar);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    bar->addWidget(panel, 1);
    // A wait the user declined holds until the next login: the activations that follow the start (the
    // window's own showing, the one a window manager sends once the login has closed) neither wait nor
    // ask again. What was left unread may well be a school that exists.
    if (!modVaviDizer::gblnSchoolSetupDone && !m_waitDeclined)
        openFirstScreen(QStringLiteral("frmSchoolSetup"));
}

// The screen the window opens by itself is a step of the start: its load is waited for as a whole, as
// the start's other steps are, so that a neighbour's save taken up while the screen is being built holds
// it up too instead of leaving it without its lists. A wait the user declined opens nothing, rather than
// a screen without what it could not read.
void mdiVaviDizer::openFirstScreen(const QString& formName) {
    ChildScreen* screen = modVaviDizer::FindForm(formName);
    if (!screen && !Guarded([&] {
            m_waitDeclined =
                !WaitForTheDatabase(modVaviDizer::gcnnVaviDizer, [&] { screen = CreateScreen(formName); });
        }))
        return;
    if (screen)
        modVaviDizer::ShowForm(screen);
}

void mdiVaviDizer::returnToLogin() {
    QTimer::singleShot(0, this, [this] {
        m_waitDeclined = false;   // the next login is a start of its own
        for (ChildScreen* screen : modVaviDizer::LoadedForms())
            screen->unloadScreen();
        for (const MenuEntry& e : MenuTree())
            if (QAction* item = menu(QString::fromLatin1(e.name)))
                item->setEnabled(e.startsEnabled);
        modVaviDizer::gintUserCode = 0;
        modVaviDizer::gstrUserName.clear();
        hide();
        auto* login = new frmStartLogin;
        login->show();
        login->activateWindow();
    });
}

void mdiVaviDizer::openMenuItem(const QString& name) {
    if (name == QLatin1String("mnuClose"))
        return mnuClose_Click();
    if (name == QLatin1String("mnufrmManualPeriodsEntry"))
        return mnufrmManualPeriodsEntry_Click();
    if (name == QLatin1String("mnuVaviDizerHelp"))
        modVaviDizer::glngHelpScreenNo = 0;
    for (const MenuEntry& e : MenuTree()) {
        if (name != QLatin1String(e.name))
            continue;
        const QString form = QString::fromLatin1(e.form);
        if (form.isEmpty()) {
            RunMenuCommand(name);
        } else if (HasScreen(form)) {
            if (!hidesStatusBar(name)) {
                modVaviDizer::ShowForm(form);
            } else {
                modVaviDizer::HideStatusBar();
                if (ChildScreen* screen = modVaviDizer::ShowForm(form))
                    screen->setRestoresStatusBar(true);
            }
        }
        return;
    }
}

void mdiVaviDizer::mnufrmManualPeriodsEntry_Click() {
    if (!HasScreen(QStringLiteral("frmManualPeriodsEntry")))
        return;
    if (!PassesAllotmentGate(
            QStringLiteral("Working Periods In Few Classes Are Not Properly Filled\r"
                           "You Can See These Details In 'WorkAllotment Details Report' Or "
                           "'WorkAllotment Non Tallied Classes Report'\r"
                           "Without Filling These Periods You Can Proceed With 'Manual Entry'\r"
                           "Do You Want To Proceed ?")))
        return;
    modVaviDizer::HideStatusBar();
    if (ChildScreen* screen = modVaviDizer::ShowForm(QStringLiteral("frmManualPeriodsEntry")))
        screen->setRestoresStatusBar(true);
}

void mdiVaviDizer::mnuClose_Click() {
    if (Messages::show(QStringLiteral("Do You Want To Close 'Plenor-VaviDizer' ?"),
                       Messages::Icon::Information, Messages::Buttons::OkCancel) != Messages::Answer::Ok)
        return;
    CloseProgram();
}

void mdiVaviDizer::closeEvent(QCloseEvent* event) {
    if (m_sessionEnding) {
        event->accept();
        EndProgram();
        return;
    }
    event->ignore();
    Messages::information(
        QStringLiteral("If You Want To Close 'Plenor - VaviDizer', Click On The Close Menu"));
}

void mdiVaviDizer::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        Activate();
    }
}

bool mdiVaviDizer::event(QEvent* event) {
    // Coming back from another window of the program, but not from a message box nor from another
    // application.
    if (event->type() == QEvent::WindowActivate && m_shownOnce && ReturnedFromOtherWindow() &&
        !ReturnedFromMessageBox())
        Activate();
    return QMainWindow::event(event);
}

}   // namespace shell

#include "moc_mdiVaviDizer.cpp"
