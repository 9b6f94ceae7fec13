#include "support/Strangers.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cerrno>
#include <grp.h>
#include <optional>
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

// The numbers a test hands its steps, "user,group,another", so that they take the test's own: looked up
// again, they would name others where the machine's users or groups changed meanwhile, and the look would
// be calls of the step's start that a run before it did not make.
const char kHandedDown[] = "VD_TESTS_STRANGERS";

std::optional<Strangers> handedDown() {
    const QList<QByteArray> ids = qgetenv(kHandedDown).split(',');
    unsigned taken[3] = {};
    bool ok = ids.size() == 3;
    for (int i = 0; ok && i < 3; ++i)
        taken[i] = ids[i].toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return Strangers{uid_t(taken[0]), gid_t(taken[1]), uid_t(taken[2])};
}

}   // namespace

const Strangers& strangers() {
    static const Strangers found = [] {
        if (const std::optional<Strangers> given = handedDown())
            return *given;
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
        // Every process the test starts from now on takes them (its steps, and theirs in turn).
        qputenv(kHandedDown, QByteArray::number(taken[0]) + ',' + QByteArray::number(taken[1]) + ',' +
                                 QByteArray::number(taken[2]));
        return Strangers{uid_t(taken[0]), gid_t(taken[1]), uid_t(taken[2])};
    }();
    return found;
}

}   // namespace testing
