#include "shell/screens/BackgroundArea.h"

#include <QPainter>

namespace shell {

BackgroundArea::BackgroundArea(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("mdiArea"));
    setBackground(palette().brush(QPalette::Dark));
}

void BackgroundArea::setPicture(int number, const QString& path) {
    m_number = number;
    m_picture = QPixmap(path);   // loaded afresh at every call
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
