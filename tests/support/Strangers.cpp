#include "support/Strangers.h"

#include <QtGlobal>
#include <cerrno>
#include <grp.h>
#include <pwd.h>

namespace testing {

namespace {

// True when the lists say that no user and no group has the number; a list that could not be read (a
// directory service out of reach) says nothing, and the number is not taken.
bool noOnesNumber(unsigned id) {
    const auto notFound = [] {
        return errno == 0 || errno == ENOENT || errno == ESRCH || errno == EBADF || errno == EPERM;
    };
    errno = 0;
    if (::getpwuid(uid_t(id)) != nullptr || !notFound())
        return false;
    errno = 0;
    return ::getgrgid(gid_t(id)) == nullptr && notFound();
}

}   // namespace

const Strangers& strangers() {
    static const Strangers found = [] {
        // Above the numbers systems give their services and their first users, below the unprivileged
        // "nobody" (65534) and containers' ranges, so that the search ends soon on any machine.
        constexpr unsigned kFrom = 4242, kTo = 65000;
        unsigned taken[3] = {};
        int count = 0;
        for (unsigned id = kFrom; id < kTo && count < 3; ++id)
            if (noOnesNumber(id))
                taken[count++] = id;
        if (count < 3)
            qFatal("Fewer than three numbers from %u to %u are free of this machine's users and groups.",
                   kFrom, kTo);
        return Strangers{uid_t(taken[0]), gid_t(taken[1]), uid_t(taken[2])};
    }();
    return found;
}

}   // namespace testing
