#include "support/CallStops.h"

#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

namespace testing {

namespace {

// The call's name and its first two arguments (a descriptor and a name, mostly), without descriptors'
// numbers and with the run's folder as "<base>": what tells the same call of two runs.
QString sameInEveryRun(const QString& name, const QString& arguments, const QString& base) {
    QStringList parts;
    QString part;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < arguments.size() && parts.size() < 2; ++i) {
        const QChar c = arguments.at(i);
        if (quoted) {
            part += c;
            if (c == u'\\' && i + 1 < arguments.size())
                part += arguments.at(++i);
            else if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'{' || c == u'[' || c == u'<' || c == u'(')
            ++depth;
        else if (c == u'}' || c == u']' || c == u'>' || c == u')') {
            if (depth == 0) {
                parts << part.trimmed();
                part.clear();
                break;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << part.trimmed();
            part.clear();
            continue;
        }
        part += c;
    }
    if (!part.isEmpty() && parts.size() < 2)
        parts << part.trimmed();
    static const QRegularExpression descriptor(QStringLiteral("\\b\\d+<"));
    // A buffer's address, and what the tracer says of what it holds (how many entries a listing gave).
    static const QRegularExpression buffer(QStringLiteral("0x[0-9a-f]+|\\s*/\\*.*\\*/"));
    // The random parts of names the program makes (a settings copy, a backup's part file).
    static const QRegularExpression random(
        QStringLiteral("(unfinished-)[a-z0-9]{12}|(\\.)[A-Za-z0-9]{6}(\\.part)"));
    QString text = name + u'(' + parts.join(QStringLiteral(", ")) + u')';
    // The working folder, which the tracer shows with AT_FDCWD, is the step's home; the folder as a path,
    // and as the name the folder above holds it by.
    static const QRegularExpression workingFolder(QStringLiteral("AT_FDCWD<[^>]*>"));
    text.replace(workingFolder, QStringLiteral("AT_FDCWD"))
        .replace(base, QStringLiteral("<base>"))
        .replace(QFileInfo(base).fileName(), QStringLiteral("<base>"))
        .replace(descriptor, QStringLiteral("<"))
        .replace(buffer, QString());
    return text.replace(random, QStringLiteral("\\1\\2*\\3"));
}

const QRegularExpression& callLine() {
    static const QRegularExpression line(QStringLiteral(R"(^(\w+)\((.*)$)"));
    return line;
}

// The tracer's options for a step: descriptors shown with their files, the calls named, and what it
// injects.
QStringList tracer(const QString& log, const QStringList& names, const QString& inject = {}) {
    QStringList line{QStringLiteral("-y"), QStringLiteral("-o"), log, QStringLiteral("-e"),
                     QStringLiteral("trace=") + names.join(u',')};
    if (!inject.isEmpty())
        line << QStringLiteral("-e") << inject;
    return line;
}

// The calls the tracer's log shows, each as the same in every run, in order; those before `end` only.
QStringList callsIn(const QString& log, const QString& base, qsizetype end = -1) {
    QStringList calls;
    for (const QString& line : log.left(end < 0 ? log.size() : end).split(u'\n'))
        if (const QRegularExpressionMatch call = callLine().match(line); call.hasMatch())
            calls << sameInEveryRun(call.captured(1), call.captured(2), base);
    return calls;
}

// Reads what the process has said on its current channel until it has said `words`: false when it ended
// or the deadline passed first.
bool hasSaid(QProcess& process, const QByteArray& words, const QDeadlineTimer& deadline) {
    QByteArray heard;
    while (!heard.contains(words)) {
        if (deadline.hasExpired())
            return false;
        if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning &&
            process.bytesAvailable() == 0)
            return false;
        heard += process.readAll();
    }
    return true;
}

const char kTracedFromTheStep[] = "VD_TESTS_TRACED_FROM_THE_STEP";

// The step prepared, run under its tracer with the options to its end; `whileRunning` is asked, with the
// tracer's log so far and the step's process, whether it is done with the step, until it is or the step
// ends. What the step said, and the tracer's whole log; empty when the tracer could not run it.
Child runTraced(const QStringList& args, Who who, const School& school, const QString& home,
                const QStringList& options, const QString& log,
                const std::function<bool(const QString& log, qint64 pid)>& whileRunning, QString* wholeLog) {
    QProcess step, tracing;
    prepareStep(step, args, who, school, home);
    const bool traced = startTraced(step, tracing, options);
    step.closeWriteChannel();
    const QDeadlineTimer deadline(kProcessWaitMs);
    while (traced && step.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly) &&
            whileRunning(QString::fromUtf8(file.readAll()), step.processId()))
            break;
        step.waitForFinished(5);
    }
    const Child child = collected(step);
    // The log is whole once the tracer has ended, as it does with the step.
    if (!ended(tracing))
        tracing.kill();
    tracing.waitForFinished();
    QFile file(log);
    *wholeLog = traced && file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    return child;
}

}   // namespace

bool startTraced(QProcess& step, QProcess& tracer, const QStringList& options) {
    QProcessEnvironment env = step.processEnvironment();
    if (env.isEmpty())
        env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kTracedFromTheStep), QStringLiteral("1"));
    step.setProcessEnvironment(env);
    step.start();
    const QDeadlineTimer deadline(kProcessWaitMs);
    const auto failed = [&] {
        step.kill();
        tracer.kill();
        return false;
    };
    if (!step.waitForStarted(int(deadline.remainingTime())))
        return false;
    const qint64 pid = step.processId();
    // Stopped by itself, its start-up done.
    while (processState(pid) != 'T') {
        if (step.state() == QProcess::NotRunning || deadline.hasExpired())
            return failed();
        step.waitForFinished(2);
    }
    // The tracer says when it has the step's first thread in hand; only then may the step go on, so that
    // it makes no call untraced.
    tracer.setReadChannel(QProcess::StandardError);
    tracer.start(QStringLiteral("strace"), options + QStringList{QStringLiteral("-p"), QString::number(pid)});
    if (!hasSaid(tracer, "Process " + QByteArray::number(pid) + " attached", deadline))
        return failed();
    ::kill(pid_t(pid), SIGCONT);
    return true;
}

void stepBegins() {
    if (!qEnvironmentVariableIsSet(kTracedFromTheStep))
        return;
    // The steps this one starts in turn are not traced.
    qunsetenv(kTracedFromTheStep);
    // Where the system lets only a process's forebears trace it (Yama's ptrace_scope 1), the tracer is none.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    ::raise(SIGSTOP);
}

Reached whetherReached(const TracedCall& at, const QStringList& calls, bool took) {
    Reached reached;
    reached.again = at;
    int times = 0;
    for (qsizetype i = 0; i < calls.size(); ++i)
        if (calls[i] == at.text && ++times == at.time) {
            reached.there = took && i == calls.size() - 1;
            reached.again.number = int(i) + 1;
            return reached;
        }
    reached.again.number = int(calls.size()) + at.time - times;
    return reached;
}

QStringList pointsNotReached(qsizetype reached, qsizetype points, const QStringList& notReached) {
    if (reached * 2 > points) {
        if (!notReached.isEmpty())
            qWarning("Not reached in %d runs each, so not judged:\n%s", kTriesAtAPoint,
                     qPrintable(notReached.join(u'\n')));
        return {};
    }
    return {QStringLiteral("only %1 of %2 points were reached; not in %3 runs each:\n")
                .arg(reached)
                .arg(points)
                .arg(kTriesAtAPoint) +
            notReached.join(u'\n')};
}

QList<TracedCall> tracedCalls(const QStringList& args, Who who, const School& school, const QString& home,
                              const QString& base, const QStringList& names, Child* said) {
    // The log lies in a folder of the test's own, which the tracer, run as the test's user, may write.
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("calls"));
    QString wholeLog;
    const Child child = runTraced(
        args, who, school, home, tracer(log, names), log, [](const QString&, qint64) { return false; },
        &wholeLog);
    if (said)
        *said = child;
    QList<TracedCall> calls;
    QHash<QString, int> counts, times;
    for (const QString& line : wholeLog.split(u'\n')) {
        const QRegularExpressionMatch call = callLine().match(line);
        if (!call.hasMatch())
            continue;
        const QString name = call.captured(1), text = sameInEveryRun(name, call.captured(2), base);
        calls.append({name, ++counts[name], text, ++times[text]});
    }
    return calls;
}

Child runStoppedAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const std::function<void()>& whileStopped,
                   Reached* reached) {
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("calls"));
    // Where the step stopped once the call was done, as its tracer tells it: the signal it injected, then
    // the stop (an earlier stop is the one the step made itself for the tracer to attach); -1 before.
    const auto stoppedAt = [](const QString& log) -> qsizetype {
        const qsizetype stop = log.indexOf(QLatin1String("--- SIGSTOP {"));
        return stop >= 0 && log.indexOf(QLatin1String("--- stopped by SIGSTOP ---"), stop) > stop ? stop : -1;
    };
    bool there = false;
    QString wholeLog;
    const Child child = runTraced(
        args, who, school, home,
        tracer(log, {at.name}, QStringLiteral("inject=%1:signal=STOP:when=%2").arg(at.name).arg(at.number)),
        log,
        [&](const QString& sofar, qint64 pid) {
            const qsizetype stop = stoppedAt(sofar);
            if (stop < 0)
                return false;
            there = whetherReached(at, callsIn(sofar, base, stop), true).there;
            if (there)
                whileStopped();
            ::kill(pid_t(pid), SIGCONT);
            return true;
        },
        &wholeLog);
    const qsizetype stop = stoppedAt(wholeLog);
    *reached = whetherReached(at, callsIn(wholeLog, base, stop), stop >= 0);
    // Judged only where the test's work was done while it stood there.
    reached->there = reached->there && there;
    return child;
}

Child runFailingAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const QString& error, Reached* reached) {
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("calls"));
    QString wholeLog;
    const Child child = runTraced(
        args, who, school, home,
        tracer(log, {at.name},
               QStringLiteral("inject=%1:error=%2:when=%3").arg(at.name, error).arg(at.number)),
        log, [](const QString&, qint64) { return false; }, &wholeLog);
    // The calls up to the one that failed, as the tracer marks it.
    const qsizetype injected = wholeLog.indexOf(QLatin1String("(INJECTED)"));
    *reached = whetherReached(at, callsIn(wholeLog, base, injected), injected >= 0);
    return child;
}

}   // namespace testing
