/*
 * Appends a line naming the kind to the file VD_PLANTED_MARKER names; it does nothing when that
 * variable is unset or empty or the file cannot be opened.
 */
#include "PlantedMark.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace planted {

void leaveMark(const char* kind) {
    const char* marker = std::getenv("VD_PLANTED_MARKER");
    if (!marker || !*marker)
        return;
    // Appending lets each plugin loaded in one start add its own line.
    const int fd = ::open(marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    const size_t length = std::strlen(kind);
    (void)!::write(fd, kind, length);
    (void)!::write(fd, "\n", 1);
    ::close(fd);
}

}   // namespace planted
