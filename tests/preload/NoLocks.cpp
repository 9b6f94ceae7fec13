// Loaded into a step of the program before the system's library (LD_PRELOAD): the system refuses a byte
// lock on any file whose name ends with the text in VD_NO_LOCKS_ON, with "No locks available", as a share
// without a lock service does. Every other call goes to the system as it is.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool isLockCall(int cmd) {
    return cmd == F_SETLK || cmd == F_SETLKW
#ifdef F_OFD_SETLK
           || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW
#endif
        ;
}

bool refused(int fd, int cmd) {
    const char* suffix = std::getenv("VD_NO_LOCKS_ON");
    if (!suffix || !*suffix || !isLockCall(cmd))
        return false;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    const size_t length = std::strlen(suffix);
    return size_t(n) >= length && std::strcmp(path + n - length, suffix) == 0;
}

using Fcntl = int (*)(int, int, ...);

int forward(const char* name, int fd, int cmd, void* arg) {
    if (refused(fd, cmd)) {
        errno = ENOLCK;
        return -1;
    }
    static Fcntl fcntlCall = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, "fcntl"));
    static Fcntl fcntl64Call = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, "fcntl64"));
    const Fcntl call = std::strcmp(name, "fcntl64") == 0 && fcntl64Call ? fcntl64Call : fcntlCall;
    return call(fd, cmd, arg);
}

}   // namespace

extern "C" int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return forward("fcntl", fd, cmd, arg);
}

extern "C" int fcntl64(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return forward("fcntl64", fd, cmd, arg);
}
