#pragma once
// What the second phase needs of the first before it may run, done without a window each time its
// screen opens: the teachers' free periods worked out afresh (each teacher named in the first phase's
// teacher settings marked), the class-wise working days seeded again when they no longer list every
// class, the first phase's settings saved as the option "NO" with nobody set when none are saved, and
// the first phase's work list (AutoGenPhase1) rebuilt from the saved settings, so that it says what
// phase I still has to place. It shows nothing and draws no random number; what fails is told back.

#include <QString>
#include <QStringList>

namespace data {
class Database;
}

namespace generation {

struct Preparation {
    QStringList failures;         // what failed, in order, each as its own description
    bool workListBuilt = false;   // AutoGenPhase1 was rebuilt: phase I's pending periods can be judged
};

// The whole preparation, in the order above; each step's failure is rolled back, told and the next
// step goes on.
Preparation prepareFirstPhase(data::Database& db);

// Only the free periods and the work list, as the second phase's Process brings them up to date before
// it looks at what phase I left pending (allotments or placed periods may have changed since the
// screen opened).
Preparation refreshFirstPhaseWorkList(data::Database& db);

}   // namespace generation
