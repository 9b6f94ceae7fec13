/*
 * Paints a self-made animation and emits fsCommand strings as a movie's scripted commands would.
 * The picture is a gradient, a week grid filling with coloured periods, and a fading title. The
 * timer raises m_frame and repaints. play resets the frame, starts the timer and emits each start
 * command in order. Buttons sit in a centred row near the bottom, and each emits its own command
 * and argument when clicked.
 */
#include "shell/screens/Movie.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace shell {

Movie::Movie(const QSize& size, int framesPerSecond, const QString& title, const QList<Button>& buttons,
             const QList<QPair<QString, QString>>& startCommands, QWidget* parent)
    : QWidget(parent), m_title(title), m_startCommands(startCommands) {
    setFixedSize(size);
    // Integer division: for example 12 frames per second gives an 83 ms interval.
    m_timer.setInterval(1000 / framesPerSecond);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ++m_frame;
        update();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(b.name);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumSize(120, 36);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; font: bold 14px; background: rgba(255,255,255,40);"
            " border: 2px solid rgba(255,255,255,160); border-radius: 12px; padding: 6px 18px; }"
            "QPushButton:hover { background: rgba(255,200,80,200); color: #10284a; }"));
        // The lambda captures b by value, so it keeps its own copy of the command and argument.
        connect(button, &QPushButton::clicked, this, [this, b] { emit fsCommand(b.command, b.args); });
        row->addWidget(button);
        row->addSpacing(24);
    }
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(row);
    // Uses the height fixed above, so this must come after setFixedSize: for a height of 480 the
    // row sits 40 pixels above the bottom.
    layout->setContentsMargins(0, 0, 0, height() / 12);
}

void Movie::play() {
    m_frame = 0;
    // QTimer::start restarts a running timer, so calling play again starts the animation over.
    m_timer.start();
    for (const auto& c : m_startCommands)
        emit fsCommand(c.first, c.second);
}

void Movie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(16, 44, 90));
    g.setColorAt(1, QColor(36, 110, 160));
    p.fillRect(rect(), g);

    // A week's grid whose periods fall into place one after another.
    const int cols = 8, rows = 6;
    const QRectF area(width() * 0.12, height() * 0.30, width() * 0.76, height() * 0.38);
    const double cw = area.width() / cols, rh = area.height() / rows;
    const QColor colours[] = {QColor(230, 120, 90), QColor(90, 170, 200), QColor(140, 190, 110),
                              QColor(230, 190, 90), QColor(170, 130, 200)};
    // One cell every two frames, in a cycle of 72 steps (48 cells plus 24), so the full grid holds
    // for 24 steps before it empties. For example, frame 100 gives 50, and all 48 cells are
    // placed.
    const int placed = (m_frame / 2) % (cols * rows + 24);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const QRectF cell(area.left() + j * cw, area.top() + i * rh, cw, rh);
            p.setPen(QPen(QColor(255, 255, 255, 90), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
            const int index = i * cols + j;
            // Cells whose index is a multiple of 5 (0, 5, 10, …) stay empty. The colour cycles by
            // index*3 mod 5, so index 1 takes colours[3].
            if (index < placed && (index * 7) % 5 != 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(colours[(index * 3) % 5]);
                p.drawRoundedRect(cell.adjusted(3, 3, -3, -3), 4, 4);
            }
        }

    // The title fades in over the first 24 frames; at frame 12 its alpha is about 127.
    const double fade = std::min(1.0, m_frame / 24.0);
    p.setPen(QColor(255, 255, 255, int(255 * fade)));
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(height() / 10);
    p.setFont(f);
    p.drawText(QRectF(0, height() * 0.06, width(), height() * 0.16), Qt::AlignCenter, m_title);
    f.setBold(false);
    f.setPixelSize(height() / 30);
    p.setFont(f);
    p.setPen(QColor(220, 235, 250, int(230 * fade)));
    p.drawText(QRectF(0, height() * 0.20, width(), height() * 0.07), Qt::AlignCenter,
               QStringLiteral("School Time Table"));
}

}   // namespace shell

#include "moc_Movie.cpp"
