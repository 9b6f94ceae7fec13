#pragma once
// The help viewer: the help text of one screen (the one whose F1 opened it, or number 0 from the Help
// menu) and a two-level tree of every screen's title under its group, from which a title's text is
// shown by a double click or Enter. It reads its own connection to the help database, which it opens
// as it loads and closes as it unloads.

#include "data/Database.h"
#include "shell/screens/ChildScreen.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

class frmHelp : public ChildScreen {
    Q_OBJECT

public:
    // The viewer at the topic of glngHelpScreenNo, which goes back to 0. When the help database is
    // missing or cannot be read, a message says so and no viewer opens (nullptr).
    static ChildScreen* Create();

    // A double click or Enter on a node: a screen's title shows its text; a group heading does nothing.
    void ShowTopic(QTreeWidgetItem* node);

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void unloading() override;

private:
    explicit frmHelp(std::unique_ptr<data::Database> help);
    void showText(const QString& title, const QString& text);

    std::unique_ptr<data::Database> m_help;
    QTreeWidget* tvwDisplay;
    QLabel* lblName;
    QPlainTextEdit* txtDetail;
    QPushButton* cmdExit;
};

}   // namespace shell
