/*
 * Builds copies of the system user and group lists with extra entries for the stranger ids the
 * steps ask for, and lays them over /etc/passwd and /etc/group in a mount namespace of the calling
 * process. giveStepsAccounts writes the copies, tests the mounting in a forked child, and keeps
 * the View in the slot given() returns only once that test passes. enterTheStepsAccounts reads
 * that slot, so it mounts nothing until then.
 */
#include "support/Accounts.h"

#include "support/Strangers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing {

namespace {

// The copies of the lists the steps see, in a folder every user may read; none while no view is given.
struct View {
    // QTemporaryDir fills in the XXXXXX and removes the folder when the View is destroyed.
    QTemporaryDir folder{QDir(QStringLiteral("/tmp")).filePath(QStringLiteral("vd-accounts-XXXXXX"))};
    // Paths of the copies, already encoded for mount().
    QByteArray passwd;
    QByteArray group;
};

std::unique_ptr<View>& given() {
    static std::unique_ptr<View> view;
    return view;
}

bool writeCopy(const QString& from, const QString& to, const QByteArray& added) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes = in.readAll();
    // Without this, the first added entry would join the last line of the system list.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes += added;
    // Opens the copy to every user, so steps no longer running as superuser can still read it.
    return out.write(bytes) == bytes.size() && out.flush() &&
           ::chmod(QFile::encodeName(to).constData(), 0644) == 0;
}

}   // namespace

bool giveStepsAccounts(const Accounts& accounts, QString* why) {
    // Dropped first, so that a refused call leaves no view behind.
    given().reset();
    if (!accounts.user && !accounts.another)
        return true;
    const auto refused = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (::geteuid() != 0)
        return refused(QStringLiteral("Only the superuser can give steps a view of their own of the user "
                                      "and group lists."));
    auto view = std::make_unique<View>();
    if (!view->folder.isValid() || ::chmod(QFile::encodeName(view->folder.path()).constData(), 0755) != 0)
        return refused(QStringLiteral("No folder for the steps' user and group lists could be made."));
    const Strangers& s = strangers();
    QByteArray users, groups, members;
    // For an id n, this adds "n:x:n:n::/nonexistent:/usr/sbin/nologin" and a group "n:x:n:".
    for (const auto& [has, id] : {std::pair{accounts.user, s.user}, std::pair{accounts.another, s.another}}) {
        if (!has)
            continue;
        const QByteArray n = QByteArray::number(id);
        users += n + ":x:" + n + ':' + n + "::/nonexistent:/usr/sbin/nologin\n";
        groups += n + ":x:" + n + ":\n";
        members += (members.isEmpty() ? "" : ",") + n;
    }
    const QByteArray g = QByteArray::number(s.group);
    // With both accounts, the shared group lists both ids, as in "n1,n2".
    groups += g + ":x:" + g + ':' + members + '\n';
    view->passwd = QFile::encodeName(view->folder.filePath(QStringLiteral("passwd")));
    view->group = QFile::encodeName(view->folder.filePath(QStringLiteral("group")));
    if (!writeCopy(QStringLiteral("/etc/passwd"), QFile::decodeName(view->passwd), users) ||
        !writeCopy(QStringLiteral("/etc/group"), QFile::decodeName(view->group), groups))
        return refused(QStringLiteral("The steps' user and group lists could not be written."));
    // Tried once here, in a process of its own, so that a system that refuses it is told now.
    const pid_t pid = ::fork();
    if (pid == 0) {
        given() = std::move(view);
        // _Exit skips destructors, so the child's View does not delete the folder the parent
        // keeps.
        std::_Exit(enterTheStepsAccounts() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return refused(QStringLiteral("The system refuses a mount namespace for the steps' user and group "
                                      "lists."));
    given() = std::move(view);
    return true;
}

bool enterTheStepsAccounts() {
    const View* view = given().get();
    if (!view)
        return true;
    // Making "/" private first keeps the bind mounts from spreading to the parent's mounts.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(view->passwd.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(view->group.constData(), "/etc/group", nullptr, MS_BIND, nullptr) == 0;
}

}   // namespace testing
