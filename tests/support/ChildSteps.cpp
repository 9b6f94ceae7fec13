/*
 * Runs steps of the program the way a user would, inside a test's child process, and reports each
 * outcome through say() so the parent can read it line by line. The helpers are independent of
 * each other. startToMainWindow registers the screens and sets the application folder; it must run
 * before anything that needs the main window or the folder's Temp. The password step and the print
 * step each drive their own command or dialog.
 */
#include "support/ChildSteps.h"

#include "app/ScreenTable.h"
#include "app/UtilityPasswordCommand.h"
#include "data/Workstations.h"
#include "output/Report.h"
#include "shell/screens/ReportPreview.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ChildSays.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <sstream>

namespace testing {

void saveOnce(data::Database& db) {
    // The row is inserted inside the transaction and committed before `t` goes out of scope, so
    // the step writes exactly one transaction.
    data::Transaction t(db);
    db.execute("INSERT INTO AccessedDate VALUES (?)", {QStringLiteral("2024-01-15")});
    t.commit();
}

bool startToMainWindow(const QString& folder) {
    app::RegisterScreens();
    modVaviDizer::SetApplicationFolder(folder);
    auto* splash = new shell::frmSplash;
    // When the splash refuses the folder, it is left unshown and no login is tried.
    if (!splash->Load()) {
        say("refused");
        return false;
    }
    splash->show();
    // After the splash's command, every visible top-level login window gets its two fields filled
    // and its OK pressed. When no login window is visible, no login happens, and the check below
    // decides.
    splash->swfSplash_FSCommand("quit", "enter");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* login = qobject_cast<shell::frmStartLogin*>(w); login && login->isVisible()) {
            login->findChild<QLineEdit*>("txtLoginID")->setText("first");
            login->findChild<QLineEdit*>("txtPassword")->setText("run");
            login->ImgOK_Click();
        }
    // Current() may be null, so the main window only counts when it exists and is visible.
    const shell::mdiVaviDizer* main = shell::mdiVaviDizer::Current();
    const bool shown = main && main->isVisible();
    say(shown ? "main window" : "no main window");
    return shown;
}

void setUtilityPassword(const QString& folder) {
    std::ostringstream out;
    // The prompt callback says "asked" each time it is called and always gives the same answer.
    // `out` collects what the command wrote, and it is only reported when the command returns a
    // nonzero code.
    const int code = app::SetUtilityPassword(
        folder,
        [](const QString&) {
            say("asked");
            return QStringLiteral("Secret 7");
        },
        out);
    say(code == 0 ? QString("password set") : "password: " + QString::fromStdString(out.str()).trimmed());
}

QString replaced(maintenance::Replacement done, const char* what) {
    return done == maintenance::Replacement::Done ? QString(what)
                                                  : QString("%1: %2").arg(what, data::kOtherWorkstationsText);
}

void printIntoTheFolder(const QString& folder) {
    output::Report report("drFolderRegister", "Register");
    report.detail.items.push_back(output::label("Monday"));
    output::showPreview(report);
    // The last preview dialog among the top-level widgets is the one the print goes through. Its
    // printer is switched to PDF output into Register.pdf in the folder before its widget prints.
    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<QPrintPreviewDialog*>(w))
            preview = found;
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(QDir(folder).filePath("Register.pdf"));
    preview->findChild<QPrintPreviewWidget*>()->print();
}

}   // namespace testing
