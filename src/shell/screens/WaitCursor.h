#pragma once
// The hourglass for as long as a step of a screen runs (a search, a fill, an export), restored however
// the step ends, a thrown failure included.

#include <QCursor>
#include <QGuiApplication>

namespace shell {

struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}   // namespace shell
