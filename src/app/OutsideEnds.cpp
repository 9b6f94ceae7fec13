#include "app/OutsideEnds.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Program.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QWindow>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace app {

namespace {

// The signals that ask a program to end.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The signal handler's one way into the program: a byte into this pair of sockets, which the event loop
// reads. The pair stays open for the process's life, so that a late signal never writes into a descriptor
// the program has meanwhile opened for something else.
int gSignalled[2] = {-1, -1};

// The signal that asked for the end; 0 while none did.
int gEndingSignal = 0;
bool gAsked = false;

// Only what may be called in a signal handler: the write, and errno kept for the code it interrupted.
void onEndSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(gSignalled[1], &byte, 1);
    errno = saved;
}

// As the Close menu: Temp goes, then every event loop is left, so that the open questions take their safe
// answers and main() closes the rest in its order (shell::EndOfRun).
void endAsClose() {
    if (gAsked)
        return;
    gAsked = true;
    shell::CloseProgram();
}

void takeTheSignals() {
    unsigned char number = 0;
    while (::read(gSignalled[0], &number, 1) == 1)
        if (gEndingSignal == 0)
            gEndingSignal = number;
    if (gEndingSignal != 0)
        endAsClose();
}

// Qt's X platform ends the process with exit(1) as soon as it finds its connection to the X server
// broken, once it has said so through the message handler: the last moment at which the program stands
// whole. The run is closed there, as at Close, before exit() takes away what the close needs.
QtMessageHandler gQtsHandler = nullptr;

// That word is a warning without a category of its own, which Qt's logging rules (QT_LOGGING_RULES, a
// logging configuration file) may switch off before any handler hears it. So the program keeps such
// warnings coming to its handler whatever the rules say, and the handler passes on only what the rules
// let through: the user's rules decide what is said, never whether the run is closed.
QLoggingCategory::CategoryFilter gQtsFilter = nullptr;
std::atomic_bool gWarningsSaid{true};

bool isDefaultCategory(const char* name) { return name && std::strcmp(name, "default") == 0; }

void keepWarningsHeard(QLoggingCategory* category) {
    gQtsFilter(category);
    if (!isDefaultCategory(category->categoryName()))
        return;
    gWarningsSaid = category->isWarningEnabled();
    category->setEnabled(QtWarningMsg, true);
}

bool xServerGone() {
    const auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x && x->connection() && xcb_connection_has_error(x->connection());
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtWarningMsg || gWarningsSaid || !isDefaultCategory(context.category))
        gQtsHandler(type, context, text);
    static bool closed = false;
    if (closed || !qApp || QThread::currentThread() != qApp->thread() || !xServerGone())
        return;
    closed = true;
    gAsked = true;
    modVaviDizer::DeleteTempFolder();
    shell::EndOfRun::closeNow();
}

}   // namespace

// A window the program destroys itself has left Qt before the server tells of it; one that another
// program destroyed (xdotool windowclose, say) is still Qt's, which would wait for it for good: a
// question's box would never be answered, the main window never come back, and the run would hold its
// locks with no window to end it by.
bool OutsideEnds::DestroyedWindows::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const xcb_window_t destroyed = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == destroyed) {
            endAsClose();
            break;
        }
    return false;
}

OutsideEnds::OutsideEnds() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalled) == 0) {
        m_signals = std::make_unique<QSocketNotifier>(gSignalled[0], QSocketNotifier::Read);
        QObject::connect(m_signals.get(), &QSocketNotifier::activated, [] { takeTheSignals(); });
        for (const int number : kEndSignals) {
            struct sigaction before {};
            // A signal ignored by whoever started the program (nohup, a shell's job in the background)
            // stays ignored.
            if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
                continue;
            struct sigaction on {};
            on.sa_handler = &onEndSignal;
            sigemptyset(&on.sa_mask);
            on.sa_flags = SA_RESTART;
            ::sigaction(number, &on, nullptr);
        }
    }
    QCoreApplication::instance()->installNativeEventFilter(&m_windows);
    gQtsHandler = qInstallMessageHandler(&onMessage);
    // Qt runs a filter over every category as it is installed, so the one it wraps is known first (the
    // rules' own filter stands meanwhile).
    gQtsFilter = QLoggingCategory::installFilter(nullptr);
    QLoggingCategory::installFilter(&keepWarningsHeard);
}

OutsideEnds::~OutsideEnds() {
    QLoggingCategory::installFilter(gQtsFilter);
    qInstallMessageHandler(gQtsHandler);
    QCoreApplication::instance()->removeNativeEventFilter(&m_windows);
}

bool OutsideEnds::asked() { return gAsked; }

EndsBySignal::~EndsBySignal() {
    const int number = gEndingSignal;
    if (number == 0)
        return;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(number, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
}

}   // namespace app
