#include "app/DisplayAtStart.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace app {

namespace {

QtMessageHandler gQtsHandler = nullptr;
bool gOnX = false;     // Qt tries its X platform
QByteArray gDisplay;   // the display it opens there

// An option of Qt's with its value ("-name value", or "--name value") on the command line: the last one
// given, as Qt takes them in turn.
std::optional<QByteArray> option(int argc, char** argv, const char* name) {
    std::optional<QByteArray> value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char* argument = argv[i];
        if (std::strncmp(argument, "--", 2) == 0)
            ++argument;
        if (argument[0] == '-' && std::strcmp(argument + 1, name) == 0)
            value = QByteArray(argv[++i]);
    }
    return value;
}

// Qt tries the platforms named in turn, each with its own arguments after a ':'; without a name, its own
// choice, which holds its X platform.
bool namesX(const QByteArray& platforms) {
    if (platforms.isEmpty())
        return true;
    for (const QByteArray& platform : platforms.split(';'))
        if (platform.split(':').first().trimmed().toLower() == "xcb")
            return true;
    return false;
}

bool opens(const QByteArray& display) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// Qt tells a start it cannot go on with as a fatal message, and aborts once the handler returns.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && gOnX && !opens(gDisplay)) {
        if (gDisplay.isEmpty())
            std::fputs("Plenor-VaviDizer cannot open a display: none is named (DISPLAY is not set).\n",
                       stderr);
        else
            std::fprintf(stderr, "Plenor-VaviDizer cannot open the display %s.\n", gDisplay.constData());
        // Nothing of the run is open yet, and the half-made application object must not be destroyed.
        std::_Exit(1);
    }
    gQtsHandler(type, context, text);
}

}   // namespace

DisplayAtStart::DisplayAtStart(int argc, char** argv) {
    gOnX = namesX(option(argc, argv, "platform").value_or(qgetenv("QT_QPA_PLATFORM")));
    gDisplay = option(argc, argv, "display").value_or(qgetenv("DISPLAY"));
    gQtsHandler = qInstallMessageHandler(&onMessage);
}

DisplayAtStart::~DisplayAtStart() { end(); }

void DisplayAtStart::end() {
    if (m_ended)
        return;
    m_ended = true;
    qInstallMessageHandler(gQtsHandler);
}

}   // namespace app
