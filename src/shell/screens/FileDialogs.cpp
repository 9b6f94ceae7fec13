/*
 * Routes every open or save file dialog through AskFileName, which answers from a test override
 * when one is installed and otherwise shows the platform dialog.
 */
#include "shell/screens/FileDialogs.h"

#include <QFileDialog>

namespace shell {

namespace {
// Empty unless an override is alive, in which case AskFileName returns its answer without showing
// a dialog.
std::function<QString(const FileDialogRequest&)> gAnswer;
}   // namespace

QString AskFileName(QWidget* parent, const FileDialogRequest& request) {
    if (gAnswer)
        return gAnswer(request);
    const QString& filter = request.filter;
    if (request.kind == FileDialogRequest::Kind::Open)
        return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    // Overwrite confirmation is turned off so the screen can ask its own question.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

ScopedOverride OverrideFileDialog(std::function<QString(const FileDialogRequest&)> answer) {
    return ScopedOverride(gAnswer, std::move(answer));
}

}   // namespace shell
