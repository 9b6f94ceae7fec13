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

void SetEndProgramHook(std::function<void()> h) { hook() = std::move(h); }

}   // namespace shell
