#include "shell/screens/frmSplash.h"

#include "data/Database.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"
#include "shell/rules/StartupRules.h"
#include "shell/screens/BusyWait.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Movie.h"
#include "shell/screens/Program.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/modVaviDizer.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <sys/stat.h>

namespace shell {

namespace {
// No one may write to the folder, by its modes.
bool isMarkedReadOnly(const data::HeldFolder& folder) {
    struct stat st {};
    return folder.isHeld() && ::fstat(folder.fd(), &st) == 0 && (st.st_mode & 0222) == 0;
}
}   // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      m_movie(new Movie(QSize(800, 600), 16, QStringLiteral("Plenor - VaviDizer"),
                        {{QStringLiteral("cmdEnter"), QStringLiteral("&Enter"), QStringLiteral("quit"),
                          QStringLiteral("enter")},
                         {QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), QStringLiteral("quit"),
                          QStringLiteral("true")}},
                        {{QStringLiteral("fullscreen"), QStringLiteral("true")},
                         {QStringLiteral("allowscale"), QStringLiteral("false")},
                         {QStringLiteral("showmenu"), QStringLiteral("false")}},
                        this)) {
    setObjectName(QStringLiteral("frmSplash"));
    m_movie->setObjectName(QStringLiteral("swfSplash"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    connect(m_movie, &Movie::fsCommand, this, &frmSplash::swfSplash_FSCommand);
}

frmSplash::~frmSplash() = default;

bool frmSplash::Load() {
    const QString folder = modVaviDizer::ApplicationFolder();
    // Told before anything of the folder is read, made or removed: the look was the program's first step.
    if (const QString refusal = data::programFolderRefusal(); !refusal.isEmpty()) {
        Messages::critical(refusal);
        return false;
    }
    // A folder marked read-only is refused whoever runs the program: the folder held is looked at, never
    // whatever another name above it leads to now.
    if (isMarkedReadOnly(data::programFolder())) {
        Messages::critical(QStringLiteral("Plenor-VaviDizer Cannot Write In Its Folder\r%1\rIt Needs Write "
                                          "Access To That Folder To Start.")
                               .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // A first start writes the database password into the settings file: where it may not, the file being
    // another member's in a folder whose sticky bit keeps it theirs, it is refused before Temp is made.
    try {
        data::refuseKeyWriteOfOthersFile(folder);
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        return false;
    }
    // A running copy holds the lock for as long as it runs, and no longer however it ends.
    m_lock = std::make_unique<RunningCopyLock>(folder);
    switch (m_lock->take()) {
    case RunningCopyLock::Taken::Here:
        return true;
    case RunningCopyLock::Taken::Nowhere:
        // No folder of the user's own takes the lock file: the second-copy test cannot be made, and a
        // start is not refused for that.
        m_lock.reset();
        return true;
    case RunningCopyLock::Taken::ByAnotherCopy:
        break;
    }
    m_lock.reset();
    Messages::information(QStringLiteral("Plenor-VaviDizer Is Already Open"));
    return false;
}

void frmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    modVaviDizer::CreateTempFolder();
    m_movie->play();
}

void frmSplash::swfSplash_FSCommand(const QString& command, const QString& args) {
    if (command != QLatin1String("quit"))
        return;
    if (args == QLatin1String("true"))
        EndProgram();
    else if (args == QLatin1String("enter"))
        ConnectDatabase();
}

void frmSplash::ConnectDatabase() {
    try {
        if (!WaitForTheDatabase(modVaviDizer::gcnnVaviDizer, [] { modVaviDizer::ConnectDatabase(); })) {
            EndProgram();
            return;
        }
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        EndProgram();
        return;
    }
    auto* login = new frmStartLogin;
    login->show();
    login->activateWindow();
    hide();
}

// Enter is the default button: Return presses it, unless the focus is on another button.
void frmSplash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (!focused)
            focused = findChild<QPushButton*>(QStringLiteral("cmdEnter"));
        if (focused) {
            focused->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void frmSplash::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_movie->move((width() - m_movie->width()) / 2, (height() - m_movie->height()) / 2);
}

}   // namespace shell

#include "moc_frmSplash.cpp"
