#pragma once
// The groups of the user running the tests, for cases a user who is not the superuser can see too: a
// file of another group of its own.

#include <climits>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

namespace testing {

// A group the user running the tests belongs to besides its own (the effective one); none when it
// belongs to that one only.
inline std::optional<gid_t> anotherGroupOfTheUser() {
    gid_t groups[NGROUPS_MAX];
    const int count = ::getgroups(NGROUPS_MAX, groups);
    for (int i = 0; i < count; ++i)
        if (groups[i] != ::getegid())
            return groups[i];
    return std::nullopt;
}

}   // namespace testing
