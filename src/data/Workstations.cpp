#include "data/Workstations.h"

#include "data/ByteLock.h"
#include "data/Database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace data {

Workstations::~Workstations() { leave(); }

QString Workstations::markerPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("VaviDizer.workstations"));
}

void Workstations::join(const QString& folder, int waitMs) {
    if (m_fd >= 0 && m_folder == folder)
        return;
    leave();
    const QString path = markerPath(folder);
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A marker that can only be read (a read-only folder or file) still takes the shared lock. When that
    // fails too, the first refusal is the one that says why: a folder the user may not write to leaves
    // no marker to read, and "no such file" would hide the cause.
    const int writeError = errno;
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbError(0,
                      QStringLiteral("The file %1 cannot be opened: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(writeError))));
    QElapsedTimer waited;
    waited.start();
    while (!tryByteLock(fd, F_RDLCK)) {
        if (waited.elapsed() >= waitMs) {
            ::close(fd);
            throw DbError(SQLITE_BUSY,
                          QStringLiteral("The database is being restored or compacted on another "
                                         "workstation. Try again when that is done."));
        }
        QThread::msleep(50);
    }
    m_fd = fd;
    m_folder = folder;
}

void Workstations::leave() {
    if (m_fd >= 0)
        ::close(m_fd);   // the lock goes with the open file
    m_fd = -1;
    m_folder.clear();
}

bool Workstations::becomeSole() { return m_fd >= 0 && tryByteLock(m_fd, F_WRLCK); }

void Workstations::shareAgain() {
    if (m_fd >= 0)
        tryByteLock(m_fd, F_RDLCK);
}

Workstations& Workstations::here() {
    static Workstations mine;
    return mine;
}

}   // namespace data
