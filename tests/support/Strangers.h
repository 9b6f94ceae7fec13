#pragma once
// The users and groups the superuser's tests give files to, run steps as and put into folders' groups:
// numbers that no user and no group of this machine has (the system's user and group lists, as
// getpwuid() and getgrgid() read them, name none of them), so that a real user or group is never given a
// test's files or its refusals. Found at the first ask, the same for the whole run of a test program, each
// a number of its own; a user's first group has the user's number, which no group has either. The test
// hands them to every process it starts (its steps), which take them without a look of their own: a user
// or group added meanwhile changes neither the numbers nor what a step's start does.
//
//   const testing::Strangers& s = testing::strangers();
//   giveTo(folder, s.user, s.group, 02770);

#include <sys/types.h>

namespace testing {

struct Strangers {
    uid_t user = 0;      // a user, with a first group of its own number
    gid_t group = 0;     // a group, that neither of the two users is in by the system
    uid_t another = 0;   // a second user, with a first group of its own number
};

const Strangers& strangers();

}   // namespace testing
