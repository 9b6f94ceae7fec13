#pragma once
// Every file dialog of the program goes through here, so that tests can answer it.

#include "shell/screens/ScopedOverride.h"

#include <QString>
#include <functional>

class QWidget;

namespace shell {

struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;   // Open: an existing file; Save: any name
    QString filter;                                     // "*.db"
};

// Shows the dialog modally; the chosen path, or an empty text when it was cancelled. A Save dialog
// does not ask about an existing file: the screen asks its own question.
QString AskFileName(QWidget* parent, const FileDialogRequest& request);

// For tests: every dialog is answered by `answer` while the override lives.
ScopedOverride OverrideFileDialog(std::function<QString(const FileDialogRequest&)> answer);

}   // namespace shell
