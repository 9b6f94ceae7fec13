#pragma once
// Ending the program. Every end is immediate: no open screen is asked and none runs its exit handling.

#include <functional>

namespace shell {

// Leaves every event loop of the program, so that main() returns.
void EndProgram();

// For tests: what EndProgram does instead (an empty function restores the default).
void SetEndProgramHook(std::function<void()> hook);

}   // namespace shell
