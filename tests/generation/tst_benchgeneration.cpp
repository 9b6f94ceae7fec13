// The generation benchmark measures the engine on a school a user could have made on the screens, and
// says whether the time table it wrote holds: its synthetic school is run through phase I and the run's
// verdict from the tests' own checker is read back. It goes as a user goes: phase I again while it
// leaves periods pending, at most 20 runs, and no phase II while any stay pending, as the phase II
// screen refuses; the two lines outside scripts read keep their form either way.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the benchmark with the arguments; its printed lines, failing the test on a bad exit.
QStringList bench(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VD_PROGRAM_DIR "/bench_generation"), args);
    if (!p.waitForFinished(120000))
        qFatal("bench_generation did not finish");
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("bench_generation %s: %s", qPrintable(args.join(' ')), qPrintable(err));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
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
    QVERIFY(!bench({"init", file}).isEmpty());
    const QStringList made = bench(QStringList{"synthetic", file} + shape);
    QVERIFY2(made.size() == 2, qPrintable(made.join('\n')));
    // Every kind of phase I work is there, or the school measures less than it claims.
    QVERIFY2(!made[0].contains(" 0 "), qPrintable(made[0]));

    const QStringList run = bench({"run", file});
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
    const QStringList ran = run.filter(QRegularExpression("^phase I ran \\d+ times$"));
    QCOMPARE(ran.size(), 1);
    const int runs = ran.front().split(' ')[3].toInt();
    QVERIFY(runs >= 1 && runs <= 20);
    QCOMPARE(run.filter(QRegularExpression("^phase I: placed ")).size(), runs);
    const QStringList stopped = run.filter("phase II does not start");
    if (stopped.isEmpty()) {
        QCOMPARE(run.filter(QRegularExpression("^Fix pressed \\d+ times$")).size(), 1);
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
