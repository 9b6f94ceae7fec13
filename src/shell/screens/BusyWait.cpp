#include "shell/screens/BusyWait.h"

#include "shell/screens/Messages.h"
#include "shell/screens/WaitCursor.h"

#include <QDateTime>
#include <optional>

namespace shell {

namespace {
int gStartWaitMs = kStartWaitMs;
}   // namespace

int StartWaitMs() { return gStartWaitMs; }

ScopedOverride OverrideStartWait(int ms) { return {gStartWaitMs, ms}; }

QString busyStartQuestion(data::BusyWith with, bool again) {
    QString doing;
    switch (with) {
    case data::BusyWith::Saving:
        doing = again ? QStringLiteral("Is Still Saving To The Database")
                      : QStringLiteral("Is Saving To The Database Just Now");
        break;
    case data::BusyWith::SettingUp:
        doing = again ? QStringLiteral("Is Still Setting Up The Program's Folder")
                      : QStringLiteral("Is Setting Up The Program's Folder Just Now");
        break;
    case data::BusyWith::WritingSettings:
        doing = again ? QStringLiteral("Is Still Writing The Settings File")
                      : QStringLiteral("Is Writing The Settings File Just Now");
        break;
    case data::BusyWith::Replacing:
        doing = again ? QStringLiteral("Is Still Restoring Or Compacting The Database")
                      : QStringLiteral("Is Restoring Or Compacting The Database Just Now");
        break;
    }
    return QStringLiteral("Another Workstation %1.\rDo You Want To Wait For It%2 ?")
        .arg(doing, again ? QStringLiteral(" Again") : QString());
}

StartStepWait::StartStepWait(data::Database& db, int waitMs) : m_db(db), m_usual(db.waitDeadline()) {
    m_db.setWaitDeadline(QDateTime::currentMSecsSinceEpoch() + waitMs);
}

StartStepWait::~StartStepWait() { m_db.setWaitDeadline(m_usual); }

bool WaitForTheDatabase(data::Database& db, const std::function<void()>& step, int waitMs) {
    std::optional<data::BusyWith> asked;   // what the last question was about
    for (;;) {
        data::BusyWith with = data::BusyWith::Saving;
        try {
            const WaitCursor hourglass;
            const StartStepWait wait(db, waitMs);
            step();
            return true;
        } catch (const data::DbError& e) {
            if (!e.isBusy())
                throw;
            with = e.busyWith();
        }
        if (!Messages::askYesNo(busyStartQuestion(with, asked == with)))
            return false;
        asked = with;
    }
}

}   // namespace shell
