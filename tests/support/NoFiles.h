#pragma once
// What may stand at a name the program writes and is no regular file: a named pipe (opening it for
// writing waits for a reader for ever), a socket, and a link of the runner's to a device. The program
// refuses each by name; a test makes one, runs the step in a process of its own (so that a step that
// waits for ever is ended) and reads what the step said.
//
//   void tst_Foo::noFile_data() { testing::noFileRows(); }
//   QFETCH(QString, kind);
//   QVERIFY(testing::makeNoFile(path, kind));
//   const QString before = testing::whatStandsAt(path);

#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing {

// The rows: the kind made, and the words of the refusal for it ("it is a named pipe, not a regular
// file").
inline void noFileRows() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a named pipe") << "pipe"
                                  << "it is a named pipe, not a regular file";
    QTest::newRow("a socket") << "socket"
                              << "it is a socket, not a regular file";
    QTest::newRow("a link to a device") << "device"
                                        << "it is a device, not a regular file";
}

// Makes the kind of the rows above at the path: true when it stands there.
inline bool makeNoFile(const QString& path, const QString& kind) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == "pipe")
        return ::mkfifo(name.constData(), 0666) == 0;
    if (kind == "device")
        return QFile::link(QStringLiteral("/dev/null"), path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// What stands at the path, not following a link: its kind, mode and size, and where a link leads.
inline QString whatIsAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(st.st_mode, 0, 8)
        .arg(st.st_size)
        .arg(st.st_ino)
        .arg(QFile::symLinkTarget(path));
}

}   // namespace testing
