#include "shell/Messages.h"
#include "shell/modVaviDizer.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VaviDizer"));
    try {
        modVaviDizer::ConnectDatabase();
        modVaviDizer::LoadSchoolTimings();
    } catch (const data::DbError& e) {
        Messages::critical(e.description());
        return 1;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plenor - VaviDizer"));
    window.setCentralWidget(new QMdiArea(&window));
    window.showMaximized();
    return app.exec();
}
