#include "shell/screens/BusyWait.h"

#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"

namespace shell {

QString busyStartQuestion() {
    return QStringLiteral(
        "Another Workstation Is Saving To The Database Just Now.\rDo You Want To Wait For It "
        "Again ?");
}

bool WaitForTheDatabase(data::Database& db, const std::function<void()>& step, int waitMs) {
    const int usual = db.busyTimeout();
    for (;;) {
        try {
            const WaitCursor hourglass;
            db.setBusyTimeout(waitMs);
            step();
            db.setBusyTimeout(usual);
            return true;
        } catch (const data::DbError& e) {
            db.setBusyTimeout(usual);
            if (!e.isBusy())
                throw;
        }
        if (!Messages::askYesNo(busyStartQuestion()))
            return false;
    }
}

}   // namespace shell
