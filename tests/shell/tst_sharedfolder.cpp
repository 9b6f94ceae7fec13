// Several workstations on one shared folder, each a process of its own: this test program starts itself
// again as a workstation (the program's start-up: running-copy test, database, login window and, on the
// first run, the main window) or as a writer that saves without a pause, and reads what they print.
// Each workstation gets a user session of its own (its own runtime folder), as on another computer.

#include "app/ScreenTable.h"
#include "data/DatabaseFiles.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmStartLogin.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The program's start on the folder, as far as the first window a user works in. `readFirst`: the
// settings are read (and kept, as the start keeps them) before the start begins, and it says so.
int workstation(const QString& folder, bool toMainWindow, bool hold, bool readFirst) {
    app::RegisterScreens();
    modVaviDizer::SetApplicationFolder(folder);
    if (readFirst) {
        const bool keyed = !modVaviDizer::Settings().databaseKey.isEmpty();
        say(keyed ? "settings read with a key" : "settings read without a key");
    }
    Messages::Script script;
    script.setOnShow([](const Messages::Shown& box) {
        say("message: " + Messages::displayText(box.text).replace('\n', ' '));
    });
    script.ok(3);
    const shell::ScopedOverride end = shell::OverrideEndProgram([] {
        say("ended");
        std::_Exit(4);
    });
    shell::frmSplash splash;
    if (!splash.Load()) {
        say("refused");
        return 3;
    }
    splash.show();
    splash.swfSplash_FSCommand("quit", "enter");
    shell::frmStartLogin* login = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<shell::frmStartLogin*>(w); l && l->isVisible())
            login = l;
    if (!login) {
        say("no login window");
        return 5;
    }
    say("login");
    if (toMainWindow) {
        login->findChild<QLineEdit*>("txtLoginID")->setText("first");
        login->findChild<QLineEdit*>("txtPassword")->setText("run");
        login->ImgOK_Click();
        const shell::mdiVaviDizer* main = shell::mdiVaviDizer::Current();
        say(main && main->isVisible() ? "main window" : "no main window");
    }
    if (hold) {
        say("holding");
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 0;
    }
    return 0;
}

// Saves one row after the other, each in a transaction of its own, for the given time.
int writer(const QString& folder, int milliseconds) {
    data::Database db;
    data::openDatabase(db, data::DatabaseKind::Main, folder, data::loadSettings(folder).databaseKey);
    say("writing");
    QElapsedTimer clock;
    clock.start();
    int saves = 0;
    while (clock.elapsed() < milliseconds) {
        try {
            data::Transaction t(db);
            db.execute("INSERT INTO AccessedDate VALUES (?)", {QString::number(saves)});
            t.commit();
            ++saves;
        } catch (const data::DbError& e) {
            say(QString("failed after %1 saves: %2").arg(saves).arg(e.description()));
            return 1;
        }
    }
    say(QString("saved %1").arg(saves));
    return 0;
}

// A folder as the program ships: the settings without a key, no database yet.
void newFolder(const QString& folder) {
    const QString ini = data::settingsPath(folder);
    QFile::remove(ini);
    QVERIFY(QFile::copy(VD_SETTINGS_TEMPLATE, ini));
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
}

// A process of this program in one of the roles above, in a user session of its own unless one is given.
class Role {
public:
    Role(const QStringList& args, const QString& runtime = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.isEmpty() ? m_runtime.path() : runtime);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), args);
    }
    ~Role() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    QString runtime() const { return m_runtime.path(); }
    // Waits until the process prints the line (true) or ends or the time is up.
    bool waitFor(const QString& line, int ms = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (!lines().contains(line) && clock.elapsed() < ms) {
            if (m_process.state() == QProcess::NotRunning)
                return lines().contains(line);
            m_process.waitForReadyRead(100);
        }
        return lines().contains(line);
    }
    QStringList finish() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(60000);
        return lines();
    }
    QStringList lines() {
        m_output += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_output.split('\n', Qt::SkipEmptyParts);
    }
    QString said() { return lines().join(" | "); }

private:
    QTemporaryDir m_runtime;
    QProcess m_process;
    QString m_output;
};

}   // namespace

class tst_SharedFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStartsTogetherMakeOneKeyAndOneFile();
    void firstStartsThatWaitedForTheSetupOpenOneDatabase();
    void runningCopyIsPerSession_data();
    void runningCopyIsPerSession();
    void writersAndAStartTakeTurns();
};

void tst_SharedFolder::firstStartsTogetherMakeOneKeyAndOneFile() {
    for (int round = 0; round < 6; ++round) {
        QTemporaryDir dir;
        newFolder(dir.path());
        {
            Role a({"--workstation", dir.path()});
            Role b({"--workstation", dir.path()});
            QVERIFY2(a.finish().contains("login"), qPrintable(a.said()));
            QVERIFY2(b.finish().contains("login"), qPrintable(b.said()));
        }
        const QString key = data::loadSettings(dir.path()).databaseKey;
        QCOMPARE(key.size(), 20);
        for (auto kind :
             {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog}) {
            data::Database db;
            db.open(data::databasePath(kind, dir.path()), key);
        }
        QCOMPARE(QDir(dir.path()).entryList({"*.new"}), QStringList());
    }
}

// Both starts have read the settings without a key and wait for the folder's setup lock, which this
// test holds; let go, one makes the key and the files, and the other, having waited, opens them with
// that key instead of refusing a folder whose settings hold one by then.
void tst_SharedFolder::firstStartsThatWaitedForTheSetupOpenOneDatabase() {
    QTemporaryDir dir;
    newFolder(dir.path());
    auto setup = std::make_unique<data::FolderSetupLock>(dir.path());
    Role a({"--workstation", dir.path(), "--read-first"});
    Role b({"--workstation", dir.path(), "--read-first"});
    QVERIFY2(a.waitFor("settings read without a key"), qPrintable(a.said()));
    QVERIFY2(b.waitFor("settings read without a key"), qPrintable(b.said()));
    setup.reset();
    const QStringList byA = a.finish(), byB = b.finish();
    QVERIFY2(byA.contains("login"), qPrintable(byA.join(" | ")));
    QVERIFY2(byB.contains("login"), qPrintable(byB.join(" | ")));
    QCOMPARE(byA.filter("message:"), QStringList());
    QCOMPARE(byB.filter("message:"), QStringList());
    const QString key = data::loadSettings(dir.path()).databaseKey;
    QCOMPARE(key.size(), 20);
    for (auto kind : {data::DatabaseKind::Main, data::DatabaseKind::Help, data::DatabaseKind::BackupLog}) {
        data::Database db;
        data::openDatabase(db, kind, dir.path(), key);
    }
    QCOMPARE(QDir(dir.path()).entryList({"*.new"}), QStringList());
}

void tst_SharedFolder::runningCopyIsPerSession_data() {
    QTest::addColumn<bool>("sameSession");
    QTest::addColumn<bool>("lockLeftInFolder");
    QTest::addColumn<QString>("second");
    QTest::newRow("another workstation") << false << false << "login";
    QTest::newRow("another workstation, a lock of an old copy in the folder") << false << true << "login";
    QTest::newRow("the same session") << true << false << "refused";
}

void tst_SharedFolder::runningCopyIsPerSession() {
    QFETCH(bool, sameSession);
    QFETCH(bool, lockLeftInFolder);
    QFETCH(QString, second);
    QTemporaryDir dir;
    newFolder(dir.path());
    if (lockLeftInFolder) {
        // What a copy on another computer left in the shared folder when it crashed.
        QFile lock(QDir(dir.path()).filePath("VaviDizer.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nVaviDizer\nanother-workstation\n");
    }
    Role first({"--workstation", dir.path(), "--hold"});
    QVERIFY2(first.waitFor("holding"), qPrintable(first.said()));
    Role other({"--workstation", dir.path()}, sameSession ? first.runtime() : QString());
    const QStringList said = other.finish();
    QVERIFY2(said.contains(second), qPrintable(said.join(" | ")));
    if (second == "refused")
        QVERIFY2(said.contains("message: Plenor-VaviDizer Is Already Open"), qPrintable(said.join(" | ")));
}

// Two workstations save one row after the other without a pause while a third one starts: both get
// through in turn, and the start reaches its main window.
void tst_SharedFolder::writersAndAStartTakeTurns() {
    QTemporaryDir dir;
    newFolder(dir.path());
    {
        Role made({"--workstation", dir.path()});
        QVERIFY2(made.finish().contains("login"), qPrintable(made.said()));
    }
    // Longer than a save waits for the lock, so that a writer shut out all along would fail.
    const QString time = QString::number(data::Database::kDefaultBusyTimeoutMs + 1500);
    Role a({"--writer", dir.path(), time});
    Role b({"--writer", dir.path(), time});
    QVERIFY2(a.waitFor("writing"), qPrintable(a.said()));
    QVERIFY2(b.waitFor("writing"), qPrintable(b.said()));
    Role start({"--workstation", dir.path(), "--main"});
    QVERIFY2(start.finish().contains("main window"), qPrintable(start.said()));
    const QStringList byA = a.finish(), byB = b.finish();
    QVERIFY2(byA.size() == 2 && byA[1].startsWith("saved "), qPrintable(a.said()));
    QVERIFY2(byB.size() == 2 && byB[1].startsWith("saved "), qPrintable(b.said()));
    const int saves = byA[1].mid(6).toInt() + byB[1].mid(6).toInt();
    data::Database db;
    data::openDatabase(db, data::DatabaseKind::Main, dir.path(), data::loadSettings(dir.path()).databaseKey);
    QCOMPARE(db.scalar("SELECT count(*) FROM AccessedDate").toInt(), saves + 1);   // and the start's log
}

int main(int argc, char* argv[]) {
    const QByteArray role = argc >= 3 ? QByteArray(argv[1]) : QByteArray();
    if (role == "--writer" && argc >= 4) {
        QCoreApplication app(argc, argv);
        return writer(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    shell::Application app(argc, argv);
    if (role == "--workstation") {
        const QStringList args = app.arguments();
        return workstation(args[2], args.contains("--main"), args.contains("--hold"),
                           args.contains("--read-first"));
    }
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const shell::ScopedOverride strict = testing::StrictMessages();
    tst_SharedFolder tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_sharedfolder.moc"
