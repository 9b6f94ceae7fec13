#pragma once
// A graphical command button: its picture above its caption, as the entry screens' buttons are drawn.
// Still a QPushButton, so it clicks, takes the focus, shows its mnemonic and is found like any other.

#include <QPushButton>

namespace shell {

class PictureButton : public QPushButton {
    Q_OBJECT

public:
    PictureButton(const QIcon& picture, const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The row of entry buttons of the entry screens, each a picture button named as the screens name it.
struct EntryButtons {
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;   // only where the screen deletes
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSearch = nullptr;   // only where the screen has a search
    QPushButton* cmdExit = nullptr;
};
// Lays New, Edit, Delete (when deleteCaption is not empty), Save, Cancel, Search (when withSearch) and
// Exit out in a row on the frame, which must have no layout yet.
EntryButtons AddEntryButtons(QWidget* frame, const QString& deleteCaption = QString(),
                             bool withSearch = false);

}   // namespace shell
