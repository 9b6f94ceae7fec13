/*
 * Draws a push button as the style's bevel and focus frame with a centred 16-pixel picture stacked
 * over its caption, and builds the entry screens' button row from it. paintEvent lets the style
 * draw the button with its text and icon removed, then draws the picture and caption itself.
 * sizeHint reserves room for that same stacked layout. AddEntryButtons gives each button its
 * object name and a standard style icon, and lays them out in a fixed order.
 */
#include "shell/screens/PictureButton.h"

#include <QStyle>

#include <QHBoxLayout>

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace shell {

namespace {
constexpr int kPicture = 16;
constexpr int kGap = 2;
constexpr int kMargin = 3;
}   // namespace

PictureButton::PictureButton(const QIcon& picture, const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setIcon(picture);
    setIconSize(QSize(kPicture, kPicture));
}

QSize PictureButton::sizeHint() const {
    const QFontMetrics fm(font());
    // The '&' marks the mnemonic and is not drawn, so it must not count toward the width.
    const QString shown = QString(text()).remove(QLatin1Char('&'));
    // Example: a caption 30 px wide in a font 16 px high gives 30+6+4 = 40 wide and 16+2+16+6+2 =
    // 42 high.
    return QSize(fm.horizontalAdvance(shown) + 2 * kMargin + 4,
                 kPicture + kGap + fm.height() + 2 * kMargin + 2);
}

// The minimum width holds only the picture and margins, so a squeezed button may clip its caption;
// the height stays that of sizeHint.
QSize PictureButton::minimumSizeHint() const { return QSize(kPicture + 2 * kMargin, sizeHint().height()); }

void PictureButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With text and icon cleared, the style draws only the bevel, the focus frame and the pressed
    // state, and the caption and picture are drawn below.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);   // the bevel and focus frame alone

    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatio(), mode);
    // Centres the block of picture, gap and one text line vertically inside the margins.
    const int top = inner.top() + (inner.height() - kPicture - kGap - fontMetrics().height()) / 2;
    p.drawPixmap(inner.left() + (inner.width() - kPicture) / 2, top, picture);
    const QRect textRect(inner.left(), top + kPicture + kGap, inner.width(), fontMetrics().height());
    // TextShowMnemonic underlines the letter after '&' instead of showing the ampersand.
    p.drawItemText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(),
                   caption, QPalette::ButtonText);
}

EntryButtons AddEntryButtons(QWidget* frame, const QString& deleteCaption, bool withSearch) {
    // Constructing the layout with frame as its parent installs it on the frame.
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(2);
    auto button = [&](const QString& name, const QString& text, QStyle::StandardPixmap picture) {
        auto* b = new PictureButton(frame->style()->standardIcon(picture), text, frame);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    EntryButtons b;
    b.cmdNew = button(QStringLiteral("cmdNew"), QStringLiteral("&New"), QStyle::SP_FileIcon);
    b.cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), QStyle::SP_FileDialogDetailedView);
    // The caption doubles as the switch, so each screen words its own Delete; optional buttons not
    // made stay null in the result.
    if (!deleteCaption.isEmpty())
        b.cmdDelete = button(QStringLiteral("cmdDelete"), deleteCaption, QStyle::SP_TrashIcon);
    b.cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStyle::SP_DialogSaveButton);
    b.cmdCancel =
        button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), QStyle::SP_DialogCancelButton);
    if (withSearch)
        b.cmdSearch =
            button(QStringLiteral("cmdSearch"), QStringLiteral("Sea&rch"), QStyle::SP_FileDialogContentsView);
    b.cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), QStyle::SP_DialogCloseButton);
    return b;
}

}   // namespace shell

#include "moc_PictureButton.cpp"
