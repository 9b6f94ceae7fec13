#pragma once
// Ending the program. Every end is immediate: no open screen is asked and none runs its exit handling.

#include "shell/screens/ScopedOverride.h"

#include <functional>

namespace shell {

// Leaves every event loop of the program, so that main() returns.
void EndProgram();

// For tests: what EndProgram does instead while the override lives.
ScopedOverride OverrideEndProgram(std::function<void()> instead);

// The same without a scope (an empty function restores the default); kept for older tests, prefer the
// override above.
void SetEndProgramHook(std::function<void()> hook);

}   // namespace shell
