#pragma once
// The lock screen and its unlock dialog. The Lock menu covers the program with the lock screen, a small
// rounded modal window that blocks the main window and every child screen: F10 asks for the login again
// (frmStartUnlock), Esc offers to end the program, and every other key does nothing. Work left open on
// the screens behind it continues after the unlock.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class frmStartLock : public QDialog {
    Q_OBJECT

public:
    explicit frmStartLock(QWidget* parent = nullptr);

    // The Lock menu: shows a new lock screen over the main window and returns once it is unlocked (or the
    // program ends).
    static void Lock();

    bool isUnlocked() const { return m_unlocked; }

    // F10: the unlock dialog; an accepted pair closes the lock screen.
    void ShowUnlock();
    // Esc: "Do You Want To Close ...", Yes ends the program as the Close menu does.
    void AskToEnd();

    // Refused: only an unlock closes the lock screen.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_unlocked = false;
};

class frmStartUnlock : public QDialog {
    Q_OBJECT

public:
    explicit frmStartUnlock(QWidget* parent = nullptr);

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* txtLoginID;
    QLineEdit* txtPassword;
};

}   // namespace shell
