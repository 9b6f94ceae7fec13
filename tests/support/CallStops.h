#pragma once
// A step of the program (FolderSteps.h) stopped by its tracer between two of its calls, so that a test
// changes what stands in a folder exactly there (a folder swapped for a link between the look at a name
// and its use) and lets the step go on: a race made certain, one point at a time; or one of its calls
// made to fail as the system may fail it. The points are the calls of one whole run of the step, traced
// once, each at every time it is made: a call made again and again the same way (a look at a journal's
// name each time the database library takes its lock) is a point at each time, `number` telling which,
// since what the step holds and does next differs from one time to the next. Each point is then a run of
// its own on a fresh folder. Only the step's first thread is traced: the program's steps on its folders
// are all made there.
//
// The tracer counts the step's own calls: it is attached once the step's process has started up and
// stopped itself right before the step begins (stepBegins), so that nothing the process's start-up does
// (the system's users and groups looked up, libraries and plugins found) moves a point. Where the step
// itself makes a call a varying number of times, a run may not reach the point at its number: it tells
// where it made that call instead (Reached), for a run again on a fresh folder.
//
//   const QList<testing::TracedCall> calls =
//       testing::tracedCalls(args, who, school, home, base, {"openat", "newfstatat"});
//   for (const testing::TracedCall& at : calls)
//       if (at.text.contains("Temp")) {
//           testing::Reached reached;
//           const testing::Child step =
//               testing::runStoppedAt(args, who, school, home, base, at, swap, &reached);
//           // not reached: run again on a fresh folder at reached.again
//       }

#include "support/FolderSteps.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace testing {

// One call of a step's first thread: the call's name, which of that thread's calls of that name it is,
// and the call as the tracer shows it (descriptors with the files they are open on), with `base` (the
// folder the run's files lie in, different in every run) written as "<base>" and descriptors' numbers
// left out, so that the same call of two runs reads the same; `time` tells which time that very call
// (the same text) is made.
struct TracedCall {
    QString name;
    int number = 0;
    QString text;
    int time = 1;
};

// The calls of `names` (strace's syscall names) the step's first thread makes in one whole run of it,
// from the step's own start, with what the step said; empty, with the step's words in `said`, when the
// tracer cannot run it.
QList<TracedCall> tracedCalls(const QStringList& args, Who who, const School& school, const QString& home,
                              const QString& base, const QStringList& names, Child* said = nullptr);

// Whether a run stopped (or failed) at the very call asked for: the same call, on the same files, made the
// same time, as in the whole run. Where it did not, `again` is that call at the number at which that run
// made it, or at which it may yet come, to be run again on a fresh folder.
struct Reached {
    bool there = false;
    TracedCall again;
};

// Whether a run reached the call `at`, from its calls of that name as its tracer showed them (each as the
// same in every run), in order, up to the one the tracer stopped, ended or failed it at where it did
// (`took`): the last.
Reached whetherReached(const TracedCall& at, const QStringList& calls, bool took);

// The step run again, stopped by its tracer once the call `at` is done: `whileStopped` runs then, and
// the step goes on to its end. What it said; `reached` tells whether it stopped at that very call, else
// the step is not to be judged.
Child runStoppedAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const std::function<void()>& whileStopped,
                   Reached* reached);

// The step run again with the call `at` failing, the system's error `error` ("EACCES") given in its place
// by the tracer: what it said; `reached` tells whether that very call was the one that failed.
Child runFailingAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const QString& error, Reached* reached);

// How many runs a point is given, each on a fresh folder, before it counts as one the step did not reach.
inline constexpr int kTriesAtAPoint = 3;

// What a race's row says of the points its runs did not reach (each told with what its last run said): a
// point not reached is not judged, so a row that reached no more than half its points says so, and fails;
// otherwise they are only warned of.
QStringList pointsNotReached(qsizetype reached, qsizetype points, const QStringList& notReached);

// Starts the step that `step` is prepared to run, and the tracer (strace) with `options` attached to the
// step's first thread once its process has started up, right before the step begins, so that what the
// tracer counts and shows are the step's own calls. False when either could not start or the step ended
// first.
bool startTraced(QProcess& step, QProcess& tracer, const QStringList& options);

// In the step's process, right before the step begins: where its test traces it (startTraced), lets the
// tracer attach to it and waits for it, stopped. The test's main() calls it for a step.
void stepBegins();

}   // namespace testing
