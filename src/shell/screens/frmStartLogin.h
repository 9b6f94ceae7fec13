#pragma once
// The login window: checks the typed login id and password, stores the user, enables the menus of the
// user's "D" privilege rows and hands over to the main window. While no login exists at all, any
// non-empty pair opens the main window with only the user and privilege screens usable.

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class frmStartLogin : public QWidget {
    Q_OBJECT

public:
    explicit frmStartLogin(QWidget* parent = nullptr);

    // The OK action (the OK picture, Enter in the password box).
    void ImgOK_Click();
    // The first-run path (no login exists): the main window with the user screens' menus only.
    void NewInstallation();
    // Enables the menus of the user's keys (MenuKeys), shows the main window and closes this window.
    void LoadApplication(const QStringList& menuKeys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The check of the trimmed pair and the hand-over; a database failure is thrown to the OK action.
    void logIn(const QString& id, const QString& password);
    void showMainWindow();
    QLabel* picture(const QString& name, const QString& file, const QRect& geometry);

    QLabel* Image1;
    QLineEdit* txtLoginID;
    QLineEdit* txtPassword;
    QLabel* ImgOK;
    QLabel* ImgCancel;
    QLabel *ImgOK1, *ImgOK2, *ImgCancel1, *ImgCancel2;
    QPushButton* cmdExit;
};

}   // namespace shell
