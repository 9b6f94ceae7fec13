#include "data/Workstations.h"

#include "data/ByteLock.h"
#include "data/Database.h"
#include "data/FolderFiles.h"
#include "data/HeldFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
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
    // Only a marker opened for writing can become the sole one: one the user can only read is refused by
    // name here, not met later as a workstation that never leaves.
    const int fd = openOrMakeLockFile(path);
    if (fd < 0)
        throw DbError(0, folderNotWritableText(folder, errno));
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            if (tryLockOrThrow(fd, F_RDLCK, path))
                break;
        } catch (const DbError&) {
            ::close(fd);
            throw;
        }
        if (waited.elapsed() >= waitMs) {
            ::close(fd);
            throw DbError(SQLITE_BUSY,
                          QStringLiteral("The database is being restored or compacted on another "
                                         "workstation. Try again when that is done."),
                          BusyWith::Replacing);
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

bool Workstations::becomeSole() { return m_fd >= 0 && tryLockOrThrow(m_fd, F_WRLCK, markerPath(m_folder)); }

void Workstations::shareAgain() {
    if (m_fd >= 0)
        tryByteLock(m_fd, F_RDLCK);
}

Workstations& Workstations::here() {
    static Workstations mine;
    return mine;
}

}   // namespace data
