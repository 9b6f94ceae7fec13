#pragma once
// The steps of a start that another workstation's writing may hold up (opening the database, the main
// window's start log): a start is never lost to a busy neighbour. The step waits with the hourglass for
// longer than a save does, then the user is asked whether to wait again.

#include "data/Database.h"

#include <functional>

namespace shell {

// How long a start step waits for another workstation before it asks.
constexpr int kStartWaitMs = 30000;

// "Another Workstation Is Saving To The Database Just Now. ... Wait For It Again ?"
QString busyStartQuestion();

// Runs the step on db, waiting up to waitMs for a neighbour's lock each time, and again as long as the
// user answers Yes. False when the user answered No; any other failure is thrown.
bool WaitForTheDatabase(data::Database& db, const std::function<void()>& step, int waitMs = kStartWaitMs);

}   // namespace shell
