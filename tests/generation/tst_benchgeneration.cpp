// The generation benchmark measures the engine on a school a user could have made on the screens, and
// says whether the time table it wrote holds: its synthetic school is run through phase I and the run's
// verdict from the tests' own checker is read back. The school is made through the program's own saves,
// none of them refused (a combined class only with a class-division that exists). The run goes as a
// user goes: phase I again while it leaves periods pending, at most 20 runs, and no phase II while any
// stay pending, as the phase II screen refuses; Fix pressed again while any of the last three presses
// placed something, each press printed; the two lines outside scripts read keep their form either way.

#include "support/Processes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the benchmark printed: its lines, and what it said on the error output when it failed.
struct Printed {
    QStringList lines;
    QString failure;   // empty after a normal exit with code 0
};

// Runs the benchmark with the arguments.
Printed bench(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VD_PROGRAM_DIR "/bench_generation"), args);
    if (!testing::ended(p))
        qFatal("bench_generation did not finish");
    Printed printed{QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), {}};
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        printed.failure = QStringLiteral("bench_generation %1 (exit %2): %3")
                              .arg(args.join(' '))
                              .arg(p.exitCode())
                              .arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return printed;
}

// Fix is pressed while periods are pending and any of the last three presses placed something (left
// fewer pending than before it); a press never leaves more pending, and each is printed.
void checkFixPresses(const QStringList& run) {
    const QRegularExpression phaseTwo("^phase II: placed \\d+; pending (\\d+)$");
    const QRegularExpression press(
        "^Fix press (\\d+): placed \\d+ of which fill \\d+, took away \\d+; pending (\\d+)$");
    const QRegularExpression pressed("^Fix pressed (\\d+) times$");
    QCOMPARE(run.filter(phaseTwo).size(), 1);
    QCOMPARE(run.filter(pressed).size(), 1);
    const int presses = pressed.match(run.filter(pressed).front()).captured(1).toInt();
    QList<qint64> pending{phaseTwo.match(run.filter(phaseTwo).front()).captured(1).toLongLong()};
    const QStringList pressLines = run.filter(press);
    QCOMPARE(pressLines.size(), presses);
    for (int i = 0; i < presses; ++i) {
        const QRegularExpressionMatch m = press.match(pressLines[i]);
        QCOMPARE(m.captured(1).toInt(), i + 1);
        pending << m.captured(2).toLongLong();
        QVERIFY2(pending.last() <= pending[i], qPrintable(pressLines[i]));
        // Pressed only while any of the three presses before it placed something.
        QVERIFY2(i < 3 || pending[i - 3] > pending[i], qPrintable(pressLines[i]));
    }
    // The last press left nothing pending, or none of the last three placed anything.
    QVERIFY2(pending.last() == 0 || (presses >= 3 && pending[presses - 3] == pending.last()),
             qPrintable(run.join('\n')));
}

}   // namespace

class tst_BenchGeneration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void syntheticSchoolIsSound_data();
    void syntheticSchoolIsSound();
};

void tst_BenchGeneration::syntheticSchoolIsSound_data() {
    QTest::addColumn<QStringList>("shape");
    // The last class is a twelfth one: it has no next class to be combined with.
    QTest::newRow("README's school") << QStringList{"--classes", "60", "--teachers", "120",  "--days", "6",
                                                    "--periods", "8",  "--share",    "0.95", "--seed", "1"};
    QTest::newRow("short week, full share")
        << QStringList{"--classes", "24", "--teachers", "40", "--days", "5",
                       "--periods", "7",  "--share",    "1",  "--seed", "3"};
    QTest::newRow("few teachers") << QStringList{"--classes", "30", "--teachers", "45",  "--days", "6",
                                                 "--periods", "9",  "--share",    "0.8", "--seed", "2"};
    // Phase I leaves periods pending after each of its 20 runs here, so phase II never starts.
    QTest::newRow("README's school, seed 7")
        << QStringList{"--classes", "60", "--teachers", "120",  "--days", "6",
                       "--periods", "8",  "--share",    "0.95", "--seed", "7"};
}

void tst_BenchGeneration::syntheticSchoolIsSound() {
    QFETCH(QStringList, shape);
    QTemporaryDir dir;
    const QString file = dir.filePath("school.db");
    const Printed init = bench({"init", file});
    QVERIFY2(init.failure.isEmpty(), qPrintable(init.failure));
    const Printed synthetic = bench(QStringList{"synthetic", file} + shape);
    QVERIFY2(synthetic.failure.isEmpty(), qPrintable(synthetic.failure));
    const QStringList made = synthetic.lines;
    QVERIFY2(made.size() == 2, qPrintable(made.join('\n')));
    // Every kind of phase I work is there, or the school measures less than it claims.
    QVERIFY2(!made[0].contains(" 0 "), qPrintable(made[0]));

    const Printed ran = bench({"run", file});
    QVERIFY2(ran.failure.isEmpty(), qPrintable(ran.failure));
    const QStringList run = ran.lines;
    QVERIFY2(run.size() >= 3, qPrintable(run.join('\n')));
    QCOMPARE(run[run.size() - 2], QString("checker: the time table is sound"));
    const QRegularExpression last(
        "^placed \\d+ of \\d+ periods; phase I [\\d.]+ ms; phase II ([\\d.]+) ms; fix ([\\d.]+) ms$");
    const QRegularExpressionMatch timings = last.match(run.last());
    QVERIFY2(timings.hasMatch(), qPrintable(run.last()));
    const QRegularExpression counts(
        "^phase I placed \\d+; phase II placed (\\d+); fix placed (\\d+) of which "
        "fill (\\d+); pending \\d+$");
    const QStringList countLines = run.filter(counts);
    QCOMPARE(countLines.size(), 1);

    // Phase I runs again only while it leaves periods pending; phase II starts only when none are.
    const QStringList runsLine = run.filter(QRegularExpression("^phase I ran \\d+ times$"));
    QCOMPARE(runsLine.size(), 1);
    const int runs = runsLine.front().split(' ')[3].toInt();
    QVERIFY(runs >= 1 && runs <= 20);
    QCOMPARE(run.filter(QRegularExpression("^phase I: placed ")).size(), runs);
    const QStringList stopped = run.filter("phase II does not start");
    if (stopped.isEmpty()) {
        checkFixPresses(run);
        return;
    }
    QCOMPARE(runs, 20);
    QCOMPARE(timings.captured(1), QString("0.0"));
    QCOMPARE(timings.captured(2), QString("0.0"));
    QVERIFY2(countLines.front().contains("phase II placed 0; fix placed 0 of which fill 0;"),
             qPrintable(countLines.front()));
    QVERIFY(run.filter("Fix pressed").isEmpty());
}

QTEST_GUILESS_MAIN(tst_BenchGeneration)
#include "tst_benchgeneration.moc"
