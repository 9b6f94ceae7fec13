/*
 * Turns another workstation's busy lock during a start step into a wait-and-ask loop. Each attempt
 * sets an absolute wait deadline on the database through StartStepWait, which puts the usual one
 * back when it ends. Tests replace the start wait for a while through OverrideStartWait.
 */
#include "shell/screens/BusyWait.h"

#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"

#include <QDateTime>
#include <algorithm>
#include <iterator>
#include <optional>

namespace shell {

namespace {
int gStartWaitMs = kStartWaitMs;
}   // namespace

int StartWaitMs() { return gStartWaitMs; }

ScopedOverride OverrideStartWait(int ms) { return {gStartWaitMs, ms}; }

QString busyStartQuestion(data::BusyWith with, bool again) {
    // What the other workstation is doing, the first time and once asked already.
    struct Doing {
        data::BusyWith with;
        const char* now;
        const char* still;
    };
    static const Doing doings[] = {
        {data::BusyWith::Saving, "Is Saving To The Database Just Now", "Is Still Saving To The Database"},
        {data::BusyWith::SettingUp, "Is Setting Up The Program's Folder Just Now",
         "Is Still Setting Up The Program's Folder"},
        {data::BusyWith::WritingSettings, "Is Writing The Settings File Just Now",
         "Is Still Writing The Settings File"},
        {data::BusyWith::Replacing, "Is Restoring Or Compacting The Database Just Now",
         "Is Still Restoring Or Compacting The Database"},
    };
    const Doing& d = *std::find_if(std::begin(doings), std::end(doings),
                                   [with](const Doing& x) { return x.with == with; });
    // Saving, asked again, gives "Another Workstation Is Still Saving To The Database.\rDo You
    // Want To Wait For It Again ?".
    return QStringLiteral("Another Workstation %1.\rDo You Want To Wait For It%2 ?")
        .arg(QLatin1String(again ? d.still : d.now), again ? QStringLiteral(" Again") : QString());
}

StartStepWait::StartStepWait(data::Database& db, int waitMs) : m_db(db), m_usual(db.waitDeadline()) {
    // The deadline is absolute, so with 30000 ms every statement of the step shares those 30
    // seconds rather than each getting its own.
    m_db.setWaitDeadline(QDateTime::currentMSecsSinceEpoch() + waitMs);
}

StartStepWait::~StartStepWait() { m_db.setWaitDeadline(m_usual); }

bool WaitForTheDatabase(data::Database& db, const std::function<void()>& step, int waitMs) {
    std::optional<data::BusyWith> asked;   // what the last question was about
    for (;;) {
        data::BusyWith with = data::BusyWith::Saving;
        try {
            // Both end with the try block, before the question is asked.
            const WaitCursor hourglass;
            const StartStepWait wait(db, waitMs);
            step();
            return true;
        } catch (const data::DbError& e) {
            if (!e.isBusy())
                throw;
            with = e.busyWith();
        }
        // The again wording appears only when the same kind of activity blocks twice in a row; a
        // different kind is asked as new.
        if (!Messages::askYesNo(busyStartQuestion(with, asked == with)))
            return false;
        asked = with;
    }
}

}   // namespace shell
