#include "app/UtilityPasswordCommand.h"

#include "data/DatabaseFiles.h"
#include "data/FolderFiles.h"
#include "shell/rules/Passwords.h"
#include "shell/rules/SharedRoutines.h"

#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace app {

int SetUtilityPassword(const QString& folder, const AskLine& ask, std::ostream& out) {
    const auto refused = [&out](const data::DbError& e) {
        out << e.description().toStdString() << "\nNothing was changed.\n";
        return 1;
    };
    // The superuser in a folder it may not work in, or a settings file that cannot take the hash, is
    // told before a password is typed for nothing.
    // The folder is looked at and held as the program's first step does, where it is not the one held.
    if (QDir::cleanPath(folder) != QDir::cleanPath(modVaviDizer::ApplicationFolder()))
        modVaviDizer::SetApplicationFolder(folder);
    try {
        if (const QString refusal = data::programFolderRefusal(); !refusal.isEmpty())
            throw data::DbError(0, refusal);
        data::checkUtilityPasswordHashStorable(folder);
    } catch (const data::DbError& e) {
        return refused(e);
    }
    const QString first = ask(QStringLiteral("New password for the delete utilities: "));
    if (first.isNull()) {
        out << "No password was given; nothing was changed.\n";
        return 1;
    }
    const QString password = first.trimmed();
    if (password.isEmpty()) {
        out << "The password must not be empty; nothing was changed.\n";
        return 1;
    }
    if (ask(QStringLiteral("Type it again: ")).trimmed() != password) {
        out << "The two entries differ; nothing was changed.\n";
        return 1;
    }
    try {
        data::storeUtilityPasswordHash(folder, shell::HashPassword(password));
    } catch (const data::DbError& e) {
        return refused(e);
    }
    out << "The password of the delete utilities is stored in "
        << QDir::toNativeSeparators(data::settingsPath(folder)).toStdString() << ".\n";
    return 0;
}

QString AskOnTerminal(const QString& prompt) {
    std::cout << prompt.toStdString() << std::flush;
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    else
        std::cout << '\n';
    return got ? QString::fromStdString(line) : QString();
}

}   // namespace app
