#pragma once
// The program's look on top of the platform's style, in one place for every screen:
//   - the control that has the keyboard always shows it: a frame in the highlight colour round a focused
//     push button, grid (table, tree, list) or combo box (the platform's own look shows nothing on some);
//   - every password box (QLineEdit in Password mode) echoes "*".

#include <QProxyStyle>

namespace shell {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

// Makes ProgramStyle the application's style (once; shell::Application does it as it starts).
void InstallProgramStyle();

}   // namespace shell
