#pragma once
// The hourglass for as long as a long step (a search, filling a grid, an export) runs, restored however
// the step ends.

#include <QGuiApplication>

namespace shell {

struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}   // namespace shell
