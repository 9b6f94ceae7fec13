#include "shell/screens/Dialogs.h"

#include "shell/screens/ChildScreen.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace shell {

void CentreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->geometry().center() - window->rect().center());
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
