#include "shell/screens/BackgroundArea.h"

#include "data/Database.h"
#include "data/HeldFolder.h"

#include <QFile>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <fcntl.h>

namespace shell {

BackgroundArea::BackgroundArea(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("mdiArea"));
    setBackground(palette().brush(QPalette::Dark));
    // By default the area brings forward the screen opened after the one that closes (or the first one
    // opened): the screen it uncovers is the one that was in front before it.
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // The keys that move between the windows of a document program, wherever the keyboard is in the
    // main window.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, &QMdiArea::activateNextSubWindow);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), this);
    previous->setContext(Qt::WindowShortcut);
    connect(previous, &QShortcut::activated, this, &QMdiArea::activatePreviousSubWindow);
}

namespace {
// The picture in the file: a resource, or a file of a held folder (Temp), read through that folder under
// its rules (HeldFolder.h), never through whatever its name leads to now, and only where it is a regular
// file. A null picture where it cannot be read.
QPixmap pictureIn(const QString& path) {
    if (path.startsWith(u':'))
        return QPixmap(path);
    QFile file;
    try {
        if (!data::openOnDescriptor(file, data::openRegularFile(path, O_RDONLY), QIODevice::ReadOnly))
            return {};
    } catch (const data::DbError&) {
        return {};
    }
    QPixmap picture;
    picture.loadFromData(file.readAll());
    return picture;
}
}   // namespace

void BackgroundArea::setPicture(int number, const QString& path) {
    m_number = number;
    m_picture = pictureIn(path);   // loaded afresh at every call
    viewport()->update();
}

void BackgroundArea::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(viewport());
    const QSize size = m_picture.size().scaled(viewport()->size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(
        QPoint((viewport()->width() - size.width()) / 2, (viewport()->height() - size.height()) / 2), size);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(target, m_picture);
}

}   // namespace shell

#include "moc_BackgroundArea.cpp"
