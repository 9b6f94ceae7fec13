#pragma once
// The first window of the program: refuses a second running copy, makes the temporary folder, plays the
// splash movie and, when the movie asks to enter, opens the database and shows the login window. It stays
// hidden for the rest of the run and holds the lock that marks the program as running.

#include <QWidget>
#include <memory>

namespace shell {

class Movie;
class RunningCopyLock;

class frmSplash : public QWidget {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    // Before the window is shown: false (after the message) when the superuser runs the program in a
    // folder it may not work in (FolderFiles.h), or another copy of the program runs on the same
    // database on this computer in this user session; nothing of the folder has been touched then.
    bool Load();

    Movie* swfSplash() const { return m_movie; }

    // The movie's commands: "quit" with "enter" opens the database and the login window, "quit" with
    // "true" ends the program; anything else is ignored.
    void swfSplash_FSCommand(const QString& command, const QString& args);
    void ConnectDatabase();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Movie* m_movie;
    std::unique_ptr<RunningCopyLock> m_lock;
    bool m_activated = false;
};

}   // namespace shell
