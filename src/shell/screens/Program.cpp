/*
 * Ends the run. EndProgram leaves the event loop unless a hook replaces it. EndOfRun tears down
 * the main window, any login windows, the main connection, the workstation entry and the temp
 * folder, once only. The last EndOfRun constructed is the one closeNow reaches. Its destructor
 * also closes, so leaving its scope finishes whatever was not closed yet.
 */
#include "shell/screens/Program.h"

#include "data/Workstations.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace shell {

namespace {
std::function<void()>& hook() {
    static std::function<void()> h;
    return h;
}

EndOfRun* gRun = nullptr;
}   // namespace

void EndProgram() {
    if (hook()) {
        hook()();
        return;
    }
    // Leaves the event loop with exit code 0.
    QCoreApplication::exit(0);
}

void CloseProgram() {
    // The temp folder is deleted before the event loop is asked to end.
    modVaviDizer::DeleteTempFolder();
    EndProgram();
}

ScopedOverride OverrideEndProgram(std::function<void()> instead) { return {hook(), std::move(instead)}; }

EndOfRun::EndOfRun() { gRun = this; }

EndOfRun::~EndOfRun() {
    close();
    // Clears the global only if no later EndOfRun has replaced it.
    if (gRun == this)
        gRun = nullptr;
}

void EndOfRun::closeNow() {
    if (gRun)
        gRun->close();
}

void EndOfRun::close() {
    if (m_closed)
        return;
    // Set before any teardown, so a close that re-enters during it returns at once.
    m_closed = true;
    delete mdiVaviDizer::Current();
    // A login window the program ended from (its Exit) is still up.
    QList<QPointer<QWidget>> logins;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<frmStartLogin*>(window))
            logins << window;
    for (const QPointer<QWidget>& login : logins)
        delete login.data();
    modVaviDizer::gcnnVaviDizer.close();
    data::Workstations::here().leave();
    modVaviDizer::LetGoOfTempFolder();
}

void SetEndProgramHook(std::function<void()> h) { hook() = std::move(h); }

}   // namespace shell
