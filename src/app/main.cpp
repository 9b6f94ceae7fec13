#include "shell/frmSplash.h"
#include "shell/mdiVaviDizer.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VaviDizer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/VaviDizer.png")));
    // The program ends only through its own ends (Close menu, splash Quit, login Exit, ...).
    QApplication::setQuitOnLastWindowClosed(false);

    shell::frmSplash splash;
    if (!splash.Load())
        return 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        splash.setGeometry(screen->geometry());
    splash.showFullScreen();
    const int code = QApplication::exec();
    delete shell::mdiVaviDizer::Current();
    return code;
}
