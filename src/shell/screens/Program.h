#pragma once
// Ending the program. Every end is immediate: no open screen is asked and none runs its exit handling.
// Whichever way it ends (the Close menu, the splash's Quit, the login's Exit, a refusal at start, a signal
// from outside, ...), main() returns, and what the run opened is closed there, in order, while everything
// it uses still stands (EndOfRun).

#include "shell/screens/ScopedOverride.h"

#include <functional>

namespace shell {

// Leaves every event loop of the program, so that main() returns.
void EndProgram();
// The user's own end (the Close menu, School Setup's Quit, the lock screen's Yes, an end from the desktop
// taken as Close): Temp is removed, then the program ends.
void CloseProgram();

// For tests: what EndProgram does instead while the override lives.
ScopedOverride OverrideEndProgram(std::function<void()> instead);

// What a run opened, closed as main() returns, however it returns: made in main() after the splash, so
// that it goes first. In turn: the program's windows (each screen with its own connections), the shared
// connection, then this program's place among the workstations (while the file was open it counted), then
// Temp's hold. The splash lets go of the running-copy lock after it, once nothing of the folder is open:
// a copy started meanwhile is refused rather than finding this one half closed. The program's folder
// stays held to the process's end.
class EndOfRun {
public:
    EndOfRun();
    ~EndOfRun();
    EndOfRun(const EndOfRun&) = delete;
    EndOfRun& operator=(const EndOfRun&) = delete;

    // Closes the run now, in the same order, for an end after which main() never returns (the process
    // ended from within, as Qt ends it when its X server is gone); the running-copy lock goes with the
    // process. Nothing where no run is open, or once it is closed.
    static void closeNow();

private:
    void close();
    bool m_closed = false;
};

// The same without a scope (an empty function restores the default); kept for older tests, prefer the
// override above.
void SetEndProgramHook(std::function<void()> hook);

}   // namespace shell
