#pragma once
// The main window's work area: the child screens' QMdiArea with the background picture drawn behind them.
// A screen that closes hands the front to the screen the user had there before it; Ctrl+Tab (the area's
// own), Ctrl+F6 and Ctrl+Shift+F6 move between the open screens.

#include <QMdiArea>
#include <QPixmap>

namespace shell {

class BackgroundArea : public QMdiArea {
    Q_OBJECT

public:
    explicit BackgroundArea(QWidget* parent = nullptr);

    // Shows the picture loaded from the resource path, or from the file of a held folder (Temp) through
    // that folder; number says which one it is.
    void setPicture(int number, const QString& path);
    int pictureNumber() const { return m_number; }
    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number = 0;
    QPixmap m_picture;
};

}   // namespace shell
