#pragma once
// Waits on another process of a test: a child it started, a neighbour it runs beside, or a tool it
// reads a file with. A busy machine (builds and other suites beside the tests) may take many times as
// long as a quiet one to start a process, to hear a line from it or to see it end, so each wait allows
// minutes: only a process that never gets there runs it out, and no verdict hangs on the machine's speed.
//
//   QProcess child;
//   child.start(program, args);
//   QCOMPARE(testing::lineFrom(child), QByteArray("ready"));
//   ...
//   QVERIFY(testing::ended(child));

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>

namespace testing {

// The longest a test waits for another process to start, to say a line or to end.
inline constexpr int kProcessWaitMs = 5 * 60 * 1000;

// The process's next whole line without its line end, once it has said it; empty when it did not start,
// ended first or said nothing whole in time.
inline QByteArray lineFrom(QProcess& process) {
    const QDeadlineTimer deadline(kProcessWaitMs);
    if (!process.waitForStarted(int(deadline.remainingTime())))
        return {};
    while (!process.canReadLine())
        if (!process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    return process.readLine().trimmed();
}

// True when the process ran and has ended (by itself or killed) within the wait.
inline bool ended(QProcess& process) {
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(kProcessWaitMs);
    return process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
}

}   // namespace testing
