#pragma once
// A start on an X server the program cannot reach: Qt's X platform finds no server at the display it is
// given (the -display argument, else DISPLAY), and Qt, left with no platform, ends the process by abort()
// with advice to reinstall the program, and a core file in the working folder (often the school's folder)
// wherever core dumps are on. The program says instead which display cannot be opened and ends with status
// 1. A start on a platform that needs no display (QT_QPA_PLATFORM or -platform naming offscreen, say) is
// Qt's, as is any other failure of its start.

namespace app {

// Made in main() right before the application object, and ended right after it is made.
class DisplayAtStart {
public:
    // Reads the arguments before the application object takes Qt's own from them.
    DisplayAtStart(int argc, char** argv);
    ~DisplayAtStart();
    DisplayAtStart(const DisplayAtStart&) = delete;
    DisplayAtStart& operator=(const DisplayAtStart&) = delete;

    // Qt's start is done: its messages go as before.
    void end();

private:
    bool m_ended = false;
};

}   // namespace app
