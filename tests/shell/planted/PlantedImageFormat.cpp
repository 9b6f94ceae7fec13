// Offers itself to Qt as a reader of the pictures the program shows; it reads none.

#include "PlantedMark.h"

#include <QObject>

namespace {
__attribute__((constructor)) void loaded() { planted::leaveMark("imageformats"); }
}   // namespace

class PlantedImageFormat : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "imageformats.json")
};

#include "PlantedImageFormat.moc"
