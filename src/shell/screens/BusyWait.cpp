#include "shell/screens/BusyWait.h"

#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"

#include <QDateTime>

namespace shell {

namespace {
int gStartWaitMs = kStartWaitMs;
}   // namespace

int StartWaitMs() { return gStartWaitMs; }

ScopedOverride OverrideStartWait(int ms) { return {gStartWaitMs, ms}; }

QString busyStartQuestion() {
    return QStringLiteral(
        "Another Workstation Is Saving To The Database Just Now.\rDo You Want To Wait For It "
        "Again ?");
}

StartStepWait::StartStepWait(data::Database& db, int waitMs) : m_db(db), m_usual(db.waitDeadline()) {
    m_db.setWaitDeadline(QDateTime::currentMSecsSinceEpoch() + waitMs);
}

StartStepWait::~StartStepWait() { m_db.setWaitDeadline(m_usual); }

bool WaitForTheDatabase(data::Database& db, const std::function<void()>& step, int waitMs) {
    for (;;) {
        try {
            const WaitCursor hourglass;
            const StartStepWait wait(db, waitMs);
            step();
            return true;
        } catch (const data::DbError& e) {
            if (!e.isBusy())
                throw;
        }
        if (!Messages::askYesNo(busyStartQuestion()))
            return false;
    }
}

}   // namespace shell
