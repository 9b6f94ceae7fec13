#include "app/QtFolders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <climits>
#include <fcntl.h>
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
    // takes away what the program took away from the folders it found before. Those come from
    // QT_PLUGIN_PATH alone, which Qt splits at every ':', so the folder goes in under a name that holds
    // none whatever the folder's own name holds: the system's name for a descriptor of the folder, which Qt
    // turns into the folder's true path as it turns the executable's. The folder itself is only opened to
    // be named, nothing in it is reached.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const QByteArray named =
        fd >= 0 ? QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd) : QFile::encodeName(folder);
    const QByteArray before = qgetenv("QT_PLUGIN_PATH");
    qputenv("QT_PLUGIN_PATH", before.isEmpty() ? named : named + ':' + before);
    QStringList paths = QCoreApplication::libraryPaths();
    for (const QString& name : {QDir(QFile::decodeName(named)).canonicalPath(), QDir(folder).canonicalPath(),
                                QDir::cleanPath(folder)})
        if (!name.isEmpty())
            paths.removeAll(name);
    QCoreApplication::setLibraryPaths(paths);
    if (fd >= 0)
        ::close(fd);
    if (before.isEmpty())
        qunsetenv("QT_PLUGIN_PATH");
    else
        qputenv("QT_PLUGIN_PATH", before);
}

}   // namespace app
