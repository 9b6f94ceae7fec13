// Two first starts beside each other on one new folder, over and over: each round a new folder holding
// only the settings template, and two children of this process that wait on one pipe and, released
// together when it is closed, run the start's database connection (ConnectDatabase) there. Prints every
// start refused, then the count and the rounds a second. Several runs side by side press harder:
//
//     for i in 1 2 3 4 5 6; do build/bench/bench_firststarts 1200 & done; wait

#include "data/DatabaseFiles.h"
#include "shell/screens/modVaviDizer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: waits until `go` is closed, connects, writes what refused it (nothing when none) to
// `said`, and ends.
[[noreturn]] void start(const QString& folder, int go, int said) {
    char c;
    while (read(go, &c, 1) > 0) {
    }
    QByteArray refusal;
    try {
        modVaviDizer::SetApplicationFolder(folder);
        modVaviDizer::ConnectDatabase();
    } catch (const data::DbError& e) {
        refusal = e.description().toUtf8() + '\n';
    }
    if (!refusal.isEmpty() && write(said, refusal.constData(), size_t(refusal.size())) < 0)
        _exit(2);
    _exit(refusal.isEmpty() ? 0 : 1);
}

}   // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    int refused = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir dir;
        const QString ini = data::settingsPath(dir.path());
        if (!QFile::copy(QStringLiteral(VD_SETTINGS_TEMPLATE), ini))
            return 2;
        data::restrictToOwner(ini);
        int go[2], said[2];
        if (pipe(go) != 0 || pipe(said) != 0)
            return 2;
        std::array<pid_t, 2> starts{};
        for (pid_t& child : starts) {
            child = fork();
            if (child == 0) {
                close(go[1]);
                close(said[0]);
                start(dir.path(), go[0], said[1]);
            }
        }
        close(go[0]);
        close(said[1]);
        close(go[1]);   // both released at once
        for (pid_t child : starts) {
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++refused;
        }
        char text[4096];
        const ssize_t n = read(said[0], text, sizeof text - 1);
        close(said[0]);
        if (n > 0) {
            text[n] = 0;
            std::printf("round %d: %s", round, text);
        }
    }
    std::printf("refused %d of %d starts in %d rounds; %.1f rounds a second\n", refused, 2 * rounds, rounds,
                rounds * 1000.0 / double(clock.elapsed()));
    return 0;
}
