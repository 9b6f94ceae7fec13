#include "shell/screens/Dialogs.h"

#include "shell/screens/ChildScreen.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace shell {

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - window->rect().center());
}

int TitleFittingWidth(const QWidget* window) {
    // Title bars set their text in a bold face, often larger than the dialog's; the bar's icon and its
    // buttons take about as much again as a few words.
    QFont titleFont = window->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    constexpr int kBarControls = 150;
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + kBarControls;
}

bool EnterMovesOrPresses(QDialog* dialog, QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    event->accept();
    if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget()))
        button->click();
    else
        FocusNextControl(dialog, dialog->focusWidget());
    return true;
}

}   // namespace shell
