#pragma once
// Ends that come from outside the program: a signal that asks it to end (SIGTERM, as a desktop's logout
// or kill sends it; SIGHUP, as a closed terminal or session does; SIGINT, Ctrl+C on the terminal that
// started it), another program destroying one of its windows, and its X server going away. Each closes
// the run as the Close menu does, in its order, and asks nothing, so that nothing waits on a question at
// a logout: Temp goes first, and what an open screen holds unsaved is dropped, as at Close; a question on
// the screen at that moment is left with its safe answer (No, or Cancel).

#include <QAbstractNativeEventFilter>
#include <memory>

class QSocketNotifier;

namespace app {

// Made in main() once the application object stands, before anything of the run is opened, and kept
// for the run.
class OutsideEnds {
public:
    OutsideEnds();
    ~OutsideEnds();
    OutsideEnds(const OutsideEnds&) = delete;
    OutsideEnds& operator=(const OutsideEnds&) = delete;

    // An end from outside has been asked for: the run goes no further.
    static bool asked();

private:
    // Another program destroyed one of the program's X windows.
    class DestroyedWindows : public QAbstractNativeEventFilter {
    public:
        bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    };

    std::unique_ptr<QSocketNotifier> m_signals;
    DestroyedWindows m_windows;
};

// Made in main() before the application object, so that it goes last: a run that a signal ended ends by
// that signal once everything of it is closed and gone, as whoever sent it expects to see.
class EndsBySignal {
public:
    EndsBySignal() = default;
    ~EndsBySignal();
    EndsBySignal(const EndsBySignal&) = delete;
    EndsBySignal& operator=(const EndsBySignal&) = delete;
};

}   // namespace app
