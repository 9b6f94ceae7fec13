#include "app/QtFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <climits>
#include <unistd.h>

namespace app {

QString ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const QString executable = QFile::decodeName(QByteArray(path, n));
    return executable.left(executable.lastIndexOf(u'/'));
}

void KeepQtOutOfTheFolder(const QString& folder) {
    // Qt adds the executable's folder to its plugin folders as the application object is made, and then
    // takes away what the program took away from the folders it found before: so the folder is among
    // those found before (through QT_PLUGIN_PATH, for this one look) and taken away from them.
    const QByteArray before = qgetenv("QT_PLUGIN_PATH");
    const QByteArray named = QFile::encodeName(folder);
    qputenv("QT_PLUGIN_PATH", before.isEmpty() ? named : named + ':' + before);
    QStringList paths = QCoreApplication::libraryPaths();
    paths.removeAll(QDir(folder).canonicalPath());
    paths.removeAll(QDir::cleanPath(folder));
    QCoreApplication::setLibraryPaths(paths);
    if (before.isEmpty())
        qunsetenv("QT_PLUGIN_PATH");
    else
        qputenv("QT_PLUGIN_PATH", before);
}

}   // namespace app
