#pragma once
// Backups, restores, compactions and saves killed (SIGKILL, as a power cut or a killed process would end
// them) in a child: the test program started again with "--child" and the role's arguments, as
// VD_TEST_MAIN_WITH_CHILD(tst_..., killedfixture::runChild) starts it.

#include "data/Database.h"
#include "data/DatabaseFiles.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "shell/screens/modVaviDizer.h"
#include "support/Processes.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace killedfixture {

// A save that changes the school's rows and then every page of a long table, with a page cache too
// small to hold them: pages of the database file are written over before the save ends, their old
// contents kept in the journal beside it. Says so, then waits to be killed in the middle of it.
[[noreturn]] inline void saveUntilKilled() {
    using modVaviDizer::gcnnVaviDizer;
    gcnnVaviDizer.execScript("PRAGMA cache_size = 8");
    data::Transaction t(gcnnVaviDizer);
    gcnnVaviDizer.execute("DELETE FROM VaviDizer");
    gcnnVaviDizer.execute("UPDATE TeacherMaster SET TeacherName = TeacherName || ' (left)'");
    gcnnVaviDizer.execute("UPDATE AccessedDate SET AccessDate = upper(AccessDate)");
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

// The child: tries to begin a save on the folder's database ("try-write"); or opens the folder's database
// as the program does, says so, then restores the sources in
// turn (or compacts, or backs up to the file named) until it is killed; or saves and is killed before
// the save ends (into the file named, when one is); or, once told to on its input, restores the source
// and kills itself (SIGKILL) right after the step named; or compacts, what the test planted at the path
// named taking the compacted copy's name before the copy is renamed over the database (as another member
// may put a link there), and kills itself once the rename is done, before the database is put back.
inline int runChild(const QStringList& args) {
    using namespace maintenance;
    using modVaviDizer::gcnnVaviDizer;
    using testing::kTestKey;
    const QString folder = args.value(1);
    modVaviDizer::SetApplicationFolder(folder);
    if (args.value(0) == "try-write") {
        // Another workstation's try to begin a save on the folder's database, waiting a moment only: says
        // "busy" when a lock held on the file keeps it out, else "began".
        data::Database db;
        db.setBusyTimeout(200);
        try {
            db.open(data::databasePath(data::DatabaseKind::Main, folder), kTestKey);
            db.execScript("BEGIN IMMEDIATE");
            std::printf("began\n");
        } catch (const data::DbError& e) {
            std::printf("%s\n", e.isBusy() ? "busy" : qPrintable(e.description()));
        }
        return 0;
    }
    if (args.value(0) == "save" && !args.value(2).isEmpty()) {
        data::openDatabaseFile(gcnnVaviDizer, data::DatabaseKind::Main, args.value(2), kTestKey);
        saveUntilKilled();
    }
    modVaviDizer::ConnectDatabase();
    if (args.value(0) == "save")
        saveUntilKilled();
    std::printf("ready\n");
    std::fflush(stdout);
    if (args.value(0) == "compact-killed") {
        const QString part = data::databasePath(data::DatabaseKind::Main, folder) + ".part";
        SetCompactionStepForTests([planted = args.value(2), part](const QString& step) {
            if (step == "copy beside the database") {
                ::rename(QFile::encodeName(planted).constData(), QFile::encodeName(part).constData());
            } else if (step == "copy in place") {
                std::printf("killed once its copy took the database's name\n");
                std::fflush(stdout);
                ::raise(SIGKILL);
            }
        });
        CompactDatabase(gcnnVaviDizer, folder, kTestKey);
        return 0;
    }
    if (args.value(0) == "restore-killed") {
        SetRestoreStepForTests([after = args.value(3)](const QString& step) {
            if (step != after)
                return;
            std::printf("killed after %s\n", qPrintable(step));
            std::fflush(stdout);
            ::raise(SIGKILL);
        });
        char go[8];
        if (!std::fgets(go, sizeof go, stdin))
            return 4;
        RestoreDatabase(gcnnVaviDizer, folder, args.value(2), kTestKey);
        return 0;
    }
    for (int turn = 0;; ++turn) {
        if (args.value(0) == "backup") {
            try {
                BackupDatabase(gcnnVaviDizer, args.value(2), kTestKey);
            } catch (const data::DbError& e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.description()));
                return 3;
            }
            continue;
        }
        const Replacement done =
            args.value(0) == "compact"
                ? CompactDatabase(gcnnVaviDizer, folder, kTestKey)
                : RestoreDatabase(gcnnVaviDizer, folder, args.value(2 + turn % 2), kTestKey);
        if (done != Replacement::Done)
            return 2;
    }
}

// Starts the child with the arguments and, `ms` after it said it is ready, kills it (SIGKILL). True
// when it was killed so.
inline bool killedChild(const QStringList& args, int ms) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
    if (testing::lineFrom(child) != "ready") {
        qWarning() << child.readAllStandardError();
        return false;
    }
    QThread::msleep(ms);
    ::kill(pid_t(child.processId()), SIGKILL);
    return testing::ended(child) && child.exitStatus() == QProcess::CrashExit;
}

// The files a killed backup or compaction may leave in the folders (paths): hidden copies, journals,
// super-journals.
inline QStringList leftovers(const QStringList& folders) {
    QStringList found;
    for (const QString& folder : folders)
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            if (f.fileName().contains(".part") || f.fileName().contains("-journal") ||
                f.fileName().contains("-mj"))
                found << f.filePath();
    found.sort();
    return found;
}

}   // namespace killedfixture
