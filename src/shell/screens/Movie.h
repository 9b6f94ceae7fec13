#pragma once
// A small animated picture of our own that plays in place of a movie and sends the commands a movie
// would: each of its buttons sends its command with its argument, and it sends its start commands as it
// begins to play.

#include <QList>
#include <QPair>
#include <QTimer>
#include <QWidget>

namespace shell {

class Movie : public QWidget {
    Q_OBJECT

public:
    struct Button {
        QString name;   // objectName, for tests
        QString caption;
        QString command;
        QString args;
    };

    Movie(const QSize& size, int framesPerSecond, const QString& title, const QList<Button>& buttons,
          const QList<QPair<QString, QString>>& startCommands, QWidget* parent = nullptr);

    void play();
    int frame() const { return m_frame; }

Q_SIGNALS:
    void fsCommand(const QString& command, const QString& args);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QList<QPair<QString, QString>> m_startCommands;
    QTimer m_timer;
    int m_frame = 0;
};

}   // namespace shell
