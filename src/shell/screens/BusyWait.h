#pragma once
// The steps of a start that another workstation's writing may hold up (opening the database, the login's
// reads, the main window's start log, the first screen it opens): a start is never lost to a busy
// neighbour. The step waits with the hourglass for longer than a save does, then the user is asked
// whether to wait again.

#include "data/Database.h"
#include "shell/screens/ScopedOverride.h"

#include <functional>

namespace shell {

// How long a start step waits for another workstation before it asks.
constexpr int kStartWaitMs = 30000;
// The wait in force: kStartWaitMs, unless a test has put a shorter one in place for a while.
int StartWaitMs();
ScopedOverride OverrideStartWait(int ms);

// The question after a wait: what the other workstation is doing, and whether to wait for it, or (asked
// before in the same step) to wait for it again.
QString busyStartQuestion(data::BusyWith with = data::BusyWith::Saving, bool again = false);

// Runs the step on db, waiting up to waitMs in all for a neighbour's lock, counted from the step's
// start, and runs it again as long as the user answers Yes. False when the user answered No; any other
// failure is thrown.
bool WaitForTheDatabase(data::Database& db, const std::function<void()>& step, int waitMs = StartWaitMs());

// For as long as it lives, the statements on db wait for a neighbour's lock until waitMs after it was
// made, all of them together (for a step that shows its own failures, such as a screen's load): a
// neighbour that lets go and takes the database again between the step's reads does not make the step
// wait longer.
class StartStepWait {
public:
    explicit StartStepWait(data::Database& db, int waitMs = StartWaitMs());
    ~StartStepWait();
    StartStepWait(const StartStepWait&) = delete;
    StartStepWait& operator=(const StartStepWait&) = delete;

private:
    data::Database& m_db;
    qint64 m_usual;
};

}   // namespace shell
