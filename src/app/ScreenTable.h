#pragma once
// The program's screen catalog: which class each form name opens and what each menu command runs.

namespace app {

// Hands both tables to the shell's catalog. main() calls it once; tests that open real screens too.
void RegisterScreens();

}   // namespace app
