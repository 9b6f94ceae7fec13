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
//   const QList<testing::TracedCall> calls =
//       testing::tracedCalls(args, who, school, home, base, {"openat", "newfstatat"});
//   for (const testing::TracedCall& at : calls)
//       if (at.text.contains("Temp")) {
//           bool stopped = false;
//           const testing::Child step =
//               testing::runStoppedAt(args, who, school, home, base, at, swap, &stopped);
//       }

#include "support/FolderSteps.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace testing {

// One call of a step's first thread: the call's name, which of that thread's calls of that name it is,
// and the call as the tracer shows it (descriptors with the files they are open on), with `base` (the
// folder the run's files lie in, different in every run) written as "<base>" and descriptors' numbers
// left out, so that the same call of two runs reads the same.
struct TracedCall {
    QString name;
    int number = 0;
    QString text;
};

// The calls of `names` (strace's syscall names) the step's first thread makes in one whole run of it,
// with what the step said; empty, with the step's words in `said`, when the tracer cannot run it.
QList<TracedCall> tracedCalls(const QStringList& args, Who who, const School& school, const QString& home,
                              const QString& base, const QStringList& names, Child* said = nullptr);

// The step run again, stopped by its tracer once the call `at` is done: `whileStopped` runs then, and
// the step goes on to its end. What it said; `stopped` tells whether it stopped at that very call (the
// same call, on the same files, as in the whole run), else the step is not to be judged.
Child runStoppedAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const std::function<void()>& whileStopped,
                   bool* stopped);

// The step run again with the call `at` failing, the system's error `error` ("EACCES") given in its place
// by the tracer: what it said; `failed` tells whether that very call was the one that failed.
Child runFailingAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const QString& error, bool* failed);

}   // namespace testing
