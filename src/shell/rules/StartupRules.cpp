/*
 * Holds the start-up decisions that need no window: a lock that tells a second running copy of the
 * same database apart, the login check, the user's menu keys, the start log row and the
 * confirm-exit option. RunningCopyLockName derives one file name from the database path, and
 * RunningCopyLockPath and RunningCopyLock both build on it, so every caller meets the same file.
 * The other functions each query the database passed in and share no state. LogStart, and a login
 * that matched an old hash, write inside a Transaction of their own.
 */
#include "shell/rules/StartupRules.h"

#include "data/Dates.h"
#include "data/FolderFiles.h"
#include "shell/rules/Passwords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace shell {

QString RunningCopyLockName(const QString& folder) {
    const QFileInfo info(folder);
    // canonicalFilePath is empty when the folder does not exist, so the absolute path stands in;
    // for an existing folder, two spellings of it give one name.
    const QString canonical =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QByteArray database = QDir(canonical).filePath(QStringLiteral("VaviDizer.db")).toUtf8();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(database, QCryptographicHash::Sha256).toHex().left(24));
    return QStringLiteral("VaviDizer-%1.lock").arg(name);
}

QString RunningCopyLockPath(const QString& folder) {
    const QString runtime = data::ownSessionFolder();
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(RunningCopyLockName(folder));
}

RunningCopyLock::RunningCopyLock(const QString& folder) : m_name(RunningCopyLockName(folder)) {}

RunningCopyLock::~RunningCopyLock() = default;

RunningCopyLock::Taken RunningCopyLock::take() {
    // A repeated take starts from nothing, so locks from an earlier call are dropped before the
    // folders are listed again.
    m_locks.clear();
    m_folders = data::ownSessionFolders(true);
    for (const data::HeldFolder& folder : m_folders) {
        auto lock = std::make_unique<data::FolderLock>(QDir(folder.path()).filePath(m_name));
        try {
            // A false take means the file is held already; every lock taken in earlier folders is
            // dropped too, so nothing stays held.
            if (!lock->take(0)) {
                m_locks.clear();
                m_folders.clear();
                return Taken::ByAnotherCopy;
            }
        } catch (const data::DbError&) {
            continue;   // a folder that takes no lock file (full, read-only) is passed over
        }
        m_locks.push_back(std::move(lock));
    }
    // m_folders stays filled beside the held locks; declared before m_locks, it is destroyed after
    // them.
    return m_locks.empty() ? Taken::Nowhere : Taken::Here;
}

LoginCheck CheckLogin(data::Database& db, const QString& loginId, const QString& password) {
    LoginCheck check;
    if (!db.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster"))) {
        check.result = LoginCheck::Result::FirstRun;
        return check;
    }
    const data::Rows rows = db.select(
        QStringLiteral("SELECT a.UserCode, a.Password, a.Block, b.UserName FROM UserPrivilegeMaster a "
                       "JOIN UserMaster b ON a.UserCode=b.UserCode WHERE a.LoginId=?"),
        {loginId});
    // The first row whose stored password matches decides; with none, the check keeps WrongPair
    // and user code 0.
    for (const data::Row& r : rows) {
        bool asTyped = false;
        if (!LoginPasswordMatches(r.toText(1), password, &asTyped))
            continue;
        if (asTyped) {
            // A hash from before logins ignored case: from now on the password matches in any case.
            const QString hash = HashLoginPassword(password);
            data::Transaction t(db);
            // The condition on the old hash makes the update touch only this user's row, and only
            // while it still holds the hash just checked.
            db.execute(
                QStringLiteral("UPDATE UserPrivilegeMaster SET Password=? WHERE UserCode=? AND Password=?"),
                {hash, r.toInt(0), r.toText(1)});
            t.commit();
        }
        // A null Block counts as blocked.
        const bool unblocked =
            !r.isNull(2) && r.toText(2).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
        check.result = unblocked ? LoginCheck::Result::Accepted : LoginCheck::Result::Blocked;
        check.userCode = r.toInt(0);
        check.userName = r.toText(3);
        return check;
    }
    return check;
}

QStringList MenuKeys(data::Database& db, int userCode) {
    QStringList keys;
    // ORDER BY rowid gives the rows in the order they were stored.
    for (const data::Row& r : db.select(QStringLiteral("SELECT FormName FROM UserPrivilegeDetails "
                                                       "WHERE UserCode=? AND ButtonName='D' ORDER BY rowid"),
                                        {userCode}))
        keys << r.toText(0);
    return keys;
}

void LogStart(data::Database& db) {
    // A transaction of its own, so that it takes its turn with the other workstations' saves.
    data::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO AccessedDate VALUES (?)"),
               {data::storedDate(QDate::currentDate())});
    t.commit();
}

std::optional<bool> ReadConfirmExitOption(data::Database& db) {
    const data::Rows rows = db.select(QStringLiteral("SELECT ExitPrompt FROM Options LIMIT 1"));
    if (rows.empty() || rows.front().isNull(0))
        return std::nullopt;
    const QString v = rows.front().toText(0);
    if (v == QLatin1String("Y"))
        return true;
    if (v == QLatin1String("N"))
        return false;
    return std::nullopt;
}

}   // namespace shell
