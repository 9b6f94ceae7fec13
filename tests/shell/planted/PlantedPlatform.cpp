// Offers itself to Qt as the platforms a start may ask for; it is no platform, so a start that loads it
// ends there, after its mark is left.

#include "PlantedMark.h"

#include <QObject>

namespace {
__attribute__((constructor)) void loaded() { planted::leaveMark("platforms"); }
}   // namespace

class PlantedPlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "platforms.json")
};

#include "PlantedPlatform.moc"
