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

}   // namespace shell
