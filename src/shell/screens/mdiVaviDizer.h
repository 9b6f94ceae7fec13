#pragma once
// The program's main window: the work area in which every child screen opens, the menu bar, the status
// bar. It records the start and reads the options as it loads, shows the user and forces the school
// set-up while no school exists each time it is activated, and closes only through its Close menu.

#include <QMainWindow>

class QAction;
class QLabel;

namespace shell {

class BackgroundArea;

class mdiVaviDizer : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window and runs its load: the start row, the background picture, the confirm-exit
    // option, the school timings and the class-wise working days table.
    explicit mdiVaviDizer(QWidget* parent = nullptr);
    ~mdiVaviDizer() override;

    // The window of the program, created (and loaded) on first use.
    static mdiVaviDizer* Get();
    static mdiVaviDizer* Current();   // the existing one, or nullptr

    // The menu item or group of that name, or nullptr.
    QAction* menu(const QString& name) const;
    BackgroundArea* area() const { return m_area; }

    // Rebuilds the status bar and, while no school is set up, opens the school set-up (not after the user
    // declined to wait for a neighbour since the login).
    void Activate();

    // Menu handlers that tests and other screens reach.
    void openMenuItem(const QString& name);
    void mnuClose_Click();
    void mnufrmManualPeriodsEntry_Click();
    // Back to the login window: every screen closed, the menus as before a login, the window hidden
    // until the next login shows it again. Runs once the event loop is back, so a screen may ask for it.
    void returnToLogin();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Load();
    void LoadOptions();
    void openFirstScreen(const QString& formName);
    void buildMenus();

    BackgroundArea* m_area;
    bool m_shownOnce = false;
    bool m_sessionEnding = false;
    bool m_waitDeclined = false;   // the user chose not to wait for a neighbour since the login
};

}   // namespace shell
