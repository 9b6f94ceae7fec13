#include "support/CallStops.h"

#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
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

// The tracer's command line for a step: its first thread only, descriptors shown with their files.
QStringList tracer(const QString& log, const QStringList& names, const QString& inject = {}) {
    QStringList line{QStringLiteral("strace"),
                     QStringLiteral("-y"),
                     QStringLiteral("-qq"),
                     QStringLiteral("-o"),
                     log,
                     QStringLiteral("-e"),
                     QStringLiteral("trace=") + names.join(u',')};
    if (!inject.isEmpty())
        line << QStringLiteral("-e") << inject;
    return line;
}

// The process the tracer runs: its only child.
qint64 tracedProcess(qint64 tracer) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tracer));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toLongLong();
}

}   // namespace

QList<TracedCall> tracedCalls(const QStringList& args, Who who, const School& school, const QString& home,
                              const QString& base, const QStringList& names, Child* said) {
    // The log lies where the tracer, run as the step's user, may write it.
    QTemporaryDir logs(QDir(home).filePath(QStringLiteral("trace-XXXXXX")));
    const QString log = logs.filePath(QStringLiteral("calls"));
    if (who == Who::School && school.anotherUser)
        (void)giveTo(logs.path(), school.user, school.firstGroup, 0700);
    QProcess process;
    prepareStep(process, args, who, school, home, tracer(log, names));
    process.start();
    process.closeWriteChannel();
    const Child child = collected(process);
    if (said)
        *said = child;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TracedCall> calls;
    QHash<QString, int> counts;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QRegularExpressionMatch line = callLine().match(QString::fromUtf8(bytes));
        if (!line.hasMatch())
            continue;
        const QString name = line.captured(1);
        calls.append({name, ++counts[name], sameInEveryRun(name, line.captured(2), base)});
    }
    return calls;
}

namespace {

// The step under its tracer with the injection given; `reached` is asked, with the tracer's log so far,
// whether the call took what was injected: the text of the call, once it did (empty while it has not).
// `atCall` runs then, while the step is stopped or goes on, as the injection left it.
Child runInjected(const QStringList& args, Who who, const School& school, const QString& home,
                  const TracedCall& at, const QString& injection,
                  const std::function<QString(const QString& log)>& reached,
                  const std::function<void(const QString& call, qint64 pid)>& atCall) {
    QTemporaryDir logs(QDir(home).filePath(QStringLiteral("trace-XXXXXX")));
    const QString log = logs.filePath(QStringLiteral("calls"));
    if (who == Who::School && school.anotherUser)
        (void)giveTo(logs.path(), school.user, school.firstGroup, 0700);
    QProcess process;
    prepareStep(process, args, who, school, home,
                tracer(log, {at.name},
                       QStringLiteral("inject=%1:%2:when=%3").arg(at.name, injection).arg(at.number)));
    process.start();
    process.closeWriteChannel();
    const QDeadlineTimer deadline(kProcessWaitMs);
    QString call;
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly) && !(call = reached(QString::fromUtf8(file.readAll()))).isEmpty())
            break;
        process.waitForFinished(5);
    }
    if (call.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::ReadOnly))
            call = reached(QString::fromUtf8(file.readAll()));
    }
    atCall(call, process.state() == QProcess::NotRunning ? 0 : tracedProcess(process.processId()));
    return collected(process);
}

}   // namespace

Child runStoppedAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const std::function<void()>& whileStopped,
                   bool* stopped) {
    *stopped = false;
    // Stopped once the call is done, as its tracer tells it: the call just before the stop.
    const auto reached = [&](const QString& log) -> QString {
        const qsizetype stop = log.indexOf(QLatin1String("--- SIGSTOP"));
        if (stop < 0 || !log.contains(QLatin1String("--- stopped by SIGSTOP ---")))
            return {};
        QString last;
        for (const QString& line : log.left(stop).split(u'\n'))
            if (const QRegularExpressionMatch call = callLine().match(line); call.hasMatch())
                last = sameInEveryRun(call.captured(1), call.captured(2), base);
        return last;
    };
    return runInjected(args, who, school, home, at, QStringLiteral("signal=STOP"), reached,
                       [&](const QString& call, qint64 pid) {
                           if (pid <= 0 || call.isEmpty())
                               return;
                           *stopped = call == at.text;
                           if (*stopped)
                               whileStopped();
                           ::kill(pid_t(pid), SIGCONT);
                       });
}

Child runFailingAt(const QStringList& args, Who who, const School& school, const QString& home,
                   const QString& base, const TracedCall& at, const QString& error, bool* failed) {
    const auto reached = [&](const QString& log) -> QString {
        for (const QString& line : log.split(u'\n'))
            if (const QRegularExpressionMatch call = callLine().match(line);
                call.hasMatch() && line.endsWith(QLatin1String("(INJECTED)")))
                return sameInEveryRun(call.captured(1), call.captured(2), base);
        return {};
    };
    *failed = false;
    return runInjected(args, who, school, home, at, QStringLiteral("error=") + error, reached,
                       [&](const QString& call, qint64) { *failed = call == at.text; });
}

}   // namespace testing
