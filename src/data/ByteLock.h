#pragma once
// A lock on one byte of a file (the first unless told otherwise), held by the open file description rather
// than by the process, so that two connections of one process exclude each other as two workstations do.
// Never waits.

#include <cerrno>
#include <fcntl.h>

namespace data {

// type: F_RDLCK, F_WRLCK or F_UNLCK. True when the lock is taken (or let go). `offset`: the byte locked.
inline bool tryByteLock(int fd, short type, off_t offset = 0) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    int rc;
    do
#ifdef F_OFD_SETLK
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
#else
        rc = ::fcntl(fd, F_SETLK, &lock);
#endif
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

}   // namespace data
