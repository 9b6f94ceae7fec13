#include "app/DisplayAtStart.h"
#include "app/OutsideEnds.h"
#include "app/QtFolders.h"
#include "app/ScreenTable.h"
#include "app/UtilityPasswordCommand.h"
#include "data/FolderFiles.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Program.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/modVaviDizer.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <cstring>
#include <iostream>

int main(int argc, char* argv[]) {
    // The first step: the program's folder is looked at once and held, before anything reads in it (Qt's
    // own start included); from here on every name in it is taken relative to it. A refusal of the look
    // is told once there is a window to tell it in.
    const QString folder = app::ExecutableFolder();
    modVaviDizer::SetApplicationFolder(folder);
    app::KeepQtOutOfTheFolder(modVaviDizer::ApplicationFolder());
    if (const QString refusal = data::programFolderRefusal(); !refusal.isEmpty())
        std::cerr << refusal.toStdString() << '\n';
    // On the terminal, without a window: a school sets the delete utilities' password.
    if (argc == 2 && std::strcmp(argv[1], "--set-utility-password") == 0) {
        QCoreApplication console(argc, argv);
        return app::SetUtilityPassword(modVaviDizer::ApplicationFolder(), &app::AskOnTerminal, std::cout);
    }
    // Made before the application object, so that it goes last: a run a signal ended then ends by it.
    const app::EndsBySignal endsBySignal;
    // The program's look, and the last guard against a failure reaching the event loop. A display that
    // cannot be opened is told, rather than left to Qt's abort.
    app::DisplayAtStart display(argc, argv);
    shell::Application application(argc, argv);
    display.end();
    QApplication::setApplicationName(QStringLiteral("VaviDizer"));
    // Screens have fixed sizes laid out for a small sans face of 8 points; the desktop's larger default
    // would cut captions short.
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/VaviDizer.png")));
    // The program ends only through its own ends (Close menu, splash Quit, login Exit, ...) and those from
    // outside.
    QApplication::setQuitOnLastWindowClosed(false);

    app::RegisterScreens();

    // From here on a signal that asks the program to end, another program destroying one of its windows
    // and the X server going away each end it as the Close menu does.
    const app::OutsideEnds outside;
    shell::frmSplash splash;
    // Closes what the run opens, in order, before the splash lets go of the running-copy lock and before
    // anything global goes: the connection's close still reaches the held folders through the program's
    // file layer.
    const shell::EndOfRun end;
    if (!splash.Load() || app::OutsideEnds::asked())
        return 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash.setGeometry(screen->geometry());
    splash.showFullScreen();
    return QApplication::exec();
}
