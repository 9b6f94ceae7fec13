// Loaded into a step of the program before the system's library (LD_PRELOAD): once, right after the
// step's first look at a name, its first opening or its making of it, or right before that opening, the
// name is taken by a link (or whatever else) another user put beside it, as that user could do at that very
// moment in a folder of its group. So a race between a look and the use that follows is met every time, not
// one time in many. VD_SWAP_AFTER says when and what:
//
//   look/NAME/PLANTED   after the first look at NAME (fstatat, any flags), PLANTED is renamed over NAME
//   make/NAME/PLANTED   after NAME is first made new (openat with O_CREAT and O_EXCL), the same
//   open/NAME/PLANTED   after NAME is first opened as it stands (openat without O_CREAT), the same
//   opening/NAME/PLANTED  right before NAME is first opened as it stands (openat without O_CREAT):
//                         between the step's last look at it and its open, the moment no look can see
//
// NAME and PLANTED are names of one folder, the folder the call names; PLANTED is whatever the test made
// there (a link, a named pipe, a folder). Every call goes to the system as it is.

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Swap {
    std::string when, name, planted;
};

// What VD_SWAP_AFTER asks; an empty `when` where it asks nothing.
const Swap& swap() {
    static const Swap asked = [] {
        Swap s;
        const char* text = std::getenv("VD_SWAP_AFTER");
        if (!text)
            return s;
        const std::string all(text);
        const size_t first = all.find('/'), second = all.find('/', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return s;
        s.when = all.substr(0, first);
        s.name = all.substr(first + 1, second - first - 1);
        s.planted = all.substr(second + 1);
        return s;
    }();
    return asked;
}

std::atomic<bool> done{false};

// At `call` on `path` (relative to `dirfd`): the planted name takes the name, once.
void swapAt(const char* call, int dirfd, const char* path) {
    const Swap& s = swap();
    if (s.when != call || !path || done.load())
        return;
    const char* slash = std::strrchr(path, '/');
    const std::string last = slash ? slash + 1 : path;
    if (last != s.name)
        return;
    if (done.exchange(true))
        return;
    const std::string folder = slash ? std::string(path, size_t(slash - path) + 1) : std::string();
    // A folder takes the place of a file only once the file is gone. The step sees the errno of its own
    // call.
    const int saved = errno;
    if (::renameat(dirfd, (folder + s.planted).c_str(), dirfd, path) != 0 && errno == ENOTDIR) {
        ::unlinkat(dirfd, path, 0);
        ::renameat(dirfd, (folder + s.planted).c_str(), dirfd, path);
    }
    errno = saved;
}

template <typename Call> Call next(const char* name) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}   // namespace

extern "C" int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    static const auto call = next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    const int rc = call(dirfd, path, st, flags);
    swapAt("look", dirfd, path);
    return rc;
}

extern "C" int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
    static const auto call = next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    const int rc = call(dirfd, path, st, flags);
    swapAt("look", dirfd, path);
    return rc;
}

namespace {
int openatAndSwap(const char* symbol, int dirfd, const char* path, int flags, va_list args) {
    const mode_t mode = (flags & (O_CREAT | __O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    const auto call = next<int (*)(int, const char*, int, ...)>(symbol);
    if (!(flags & O_CREAT))
        swapAt("opening", dirfd, path);
    const int fd = call(dirfd, path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL))
        swapAt("make", dirfd, path);
    else if (fd >= 0 && !(flags & O_CREAT))
        swapAt("open", dirfd, path);
    return fd;
}
}   // namespace

extern "C" int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = openatAndSwap("openat", dirfd, path, flags, args);
    va_end(args);
    return fd;
}

extern "C" int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = openatAndSwap("openat64", dirfd, path, flags, args);
    va_end(args);
    return fd;
}
