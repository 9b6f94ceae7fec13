#pragma once
// The users and groups the superuser's tests run steps as are numbers no user or group of this machine has
// (Strangers.h), so that no real user is ever given a test's files. The program tells a number the system
// keeps no account of (a member whose account was removed) apart from a member of the folder's group. A
// test whose steps stand for members with accounts gives them a view of their own of the system's user and
// group lists: each step runs in a mount namespace of its own, where copies of /etc/passwd and /etc/group
// that also hold those users (named by their numbers, so that what the program says of them reads as it
// does of a number, and the folder's group with both as members) stand over the machine's. The machine's
// own lists are never changed, and the test program itself sees them as they are.
//
//   testing::giveStepsAccounts({.user = true, .another = true});   // prepareStep's steps see them
//   testing::giveStepsAccounts({});                                 // the machine's lists again

#include <QString>

namespace testing {

// Which of the strangers the steps' lists hold as accounts: the school's user (Strangers::user), the
// second member (Strangers::another); the folder's group (Strangers::group) holds those that are.
struct Accounts {
    bool user = false;
    bool another = false;
};

// Gives the steps that prepareStep starts from now on the view of the lists with the accounts (none: the
// machine's lists as they are). Only the superuser can: false, with the reason in `why`, for anyone else
// or where the system refuses a namespace.
bool giveStepsAccounts(const Accounts& accounts, QString* why = nullptr);

// In a step's process, between its fork and its exec (prepareStep's child modifier): enters the view given
// last, if any. Only calls that are safe there. False where the system refused it.
bool enterTheStepsAccounts();

}   // namespace testing
