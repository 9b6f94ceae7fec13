#pragma once
// `VaviDizer --set-utility-password`: a school sets its own password for the delete utilities. The
// password is asked twice and only its hash is stored, in VaviDizer.ini of the program's folder.

#include <QString>
#include <functional>
#include <ostream>

namespace app {

// Shows the prompt and returns the line typed (without echo on a terminal); a null text at the end of
// the input.
using AskLine = std::function<QString(const QString& prompt)>;

// Asks twice and stores the hash of the trimmed password, as the prompt compares it, in the settings of
// the folder, which is the program's folder as held (modVaviDizer::SetApplicationFolder): a refusal of
// the program's look at it, or a settings file that cannot take the hash, is told before anything is
// asked. Returns the exit code of the program: 0 when stored; 1 when the entries differ, are empty or
// cannot be stored, with the reason written to `out`.
int SetUtilityPassword(const QString& folder, const AskLine& ask, std::ostream& out);

// The terminal's own AskLine: reads standard input with echo off while it is a terminal.
QString AskOnTerminal(const QString& prompt);

}   // namespace app
