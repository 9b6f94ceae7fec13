/*
 * Sends files to the desktop's default program unless a DesktopRecorder is alive; one file-level
 * pointer tracks that recorder.
 */
#include "output/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace output {

namespace {
DesktopRecorder* gRecorder = nullptr;
}

DesktopRecorder::DesktopRecorder() { gRecorder = this; }
DesktopRecorder::~DesktopRecorder() {
    // Clears the pointer only if this recorder still holds it.
    if (gRecorder == this)
        gRecorder = nullptr;
}

bool openWithDesktop(const QString& path) {
    if (gRecorder) {
        gRecorder->opened << path;
        return gRecorder->opens;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}   // namespace output
