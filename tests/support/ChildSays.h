#pragma once
// A test's child process (the test program started again in a role of its own) tells its parent what it
// meets, line by line on its standard output: what a step came to, every message box the program shows
// (each answered Ok) and the program's end.
//
//   testing::SaysWhatItMeets told(3);   // up to three boxes
//   testing::say("ready");

#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace testing {

inline void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// For as long as it lives: each box shown is said ("message: " and its text on one line) and answered
// Ok, up to `boxes`; the program's end is said ("ended") and ends the process (exit code 4).
class SaysWhatItMeets {
public:
    explicit SaysWhatItMeets(int boxes)
        : m_end(shell::OverrideEndProgram([] {
              say("ended");
              std::_Exit(4);
          })) {
        m_script.setOnShow([](const Messages::Shown& box) {
            say("message: " + Messages::displayText(box.text).replace('\n', ' '));
        });
        m_script.ok(boxes);
    }

private:
    Messages::Script m_script;
    shell::ScopedOverride m_end;
};

}   // namespace testing
