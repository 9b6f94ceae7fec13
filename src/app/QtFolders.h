#pragma once
// Qt looks for its configuration (qt.conf) and its plugins in the executable's folder as well as in its
// own installed folders. Whoever may write to the program's folder could then have every user of the
// program, the superuser included, run code of theirs. So Qt's configuration is built into the program (a
// qt.conf naming Qt's installed folders, as this build found them), and the program's folder is taken off
// Qt's plugin folders before the application object is made and lists them.

#include <QString>

namespace app {

// The folder of the running executable, as the system tells it; empty when it cannot.
QString ExecutableFolder();

// Keeps Qt's start out of the folder: to be called before the application object is made.
void KeepQtOutOfTheFolder(const QString& folder);

}   // namespace app
