#pragma once
// Hands a file the program wrote (a workbook) to the desktop's default program for it.

#include <QString>
#include <QStringList>

namespace output {

// Opens the file with the desktop's default program; false when none could be started.
bool openWithDesktop(const QString& path);

// While a DesktopRecorder lives, openWithDesktop starts nothing: it records each path and answers
// `opens`, so tests never launch a program. Recorders do not nest.
class DesktopRecorder {
public:
    DesktopRecorder();
    ~DesktopRecorder();
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    bool opens = true;
    QStringList opened;
};

}   // namespace output
