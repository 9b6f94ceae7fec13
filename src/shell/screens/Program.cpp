#include "shell/screens/Program.h"

#include <QCoreApplication>

namespace shell {

namespace {
std::function<void()>& hook() {
    static std::function<void()> h;
    return h;
}
}   // namespace

void EndProgram() {
    if (hook()) {
        hook()();
        return;
    }
    QCoreApplication::exit(0);
}

ScopedOverride OverrideEndProgram(std::function<void()> instead) { return {hook(), std::move(instead)}; }

void SetEndProgramHook(std::function<void()> h) { hook() = std::move(h); }

}   // namespace shell
