/*
 * Implements the lock screen and its unlock dialog. Lock runs a frameless modal frmStartLock over
 * the main window, cut to the rounded panel that lockPicture paints. Its key handler sends F10 to
 * ShowUnlock and Esc to AskToEnd, and both closeEvent and reject refuse to close until m_unlocked
 * is set. ShowUnlock runs frmStartUnlock modally. That dialog requires a non-empty trimmed id and
 * password, asks UnlockAccepted with the code of the user who logged in, and on acceptance lets
 * ShowUnlock set m_unlocked and accept, which ends Lock's exec.
 */
#include "shell/screens/frmStartLock.h"

#include "shell/rules/LockRules.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Dialogs.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/modVaviDizer.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace shell {

namespace {

// The lock picture: a light green panel with a dark brown rounded border and the lock's five lines.
QPixmap lockPicture() {
    // The 249 by 136 size matches the geometry Image1 is given in the constructor.
    QPixmap picture(249, 136);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(101, 51, 13), 4));
    p.setBrush(QColor(214, 245, 200));
    p.drawRoundedRect(QRectF(7, 8, 235, 124), 10, 10);
    QTextDocument text;
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(14);
    text.setDefaultFont(f);
    // The text width equals the panel width of 235, so align='center' centres each line inside the
    // panel.
    text.setTextWidth(235);
    text.setHtml(QStringLiteral(
        "<div align='center' style='color:#1e5a1e; line-height:110%'>Your Application Is Locked.<br>"
        "Press <b style='color:#e0400a'>F10</b> For Unlocking<br>or<br>"
        "<b style='color:#e0400a'>ESC</b> For Closing<br>The Application</div>"));
    // Centres the text block vertically in the 124-high panel. For example, a text height of 84
    // gives 8 + (124 - 84) / 2 = 28.
    p.translate(7, 8 + (124 - text.size().height()) / 2);
    text.drawContents(&p);
    return picture;
}

}   // namespace

frmStartLock::frmStartLock(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmStartLock"));
    setWindowTitle(QStringLiteral("Locked"));
    setModal(true);
    // Integer division gives a 243 by 131 window, smaller than the 249 by 136 picture.
    setFixedSize(3645 / 15, 1965 / 15);
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(lockPicture());
    // The offsets divide to -3 and -4, shifting the picture up and left. Its panel, drawn at (7,
    // 8) in the picture, lands at (4, 4) in the window and spans to about (239, 128).
    Image1->setGeometry(-45 / 15, -60 / 15, 249, 136);
    // Only the rounded panel of the picture stays visible.
    QBitmap shape(size());
    // In a mask, color0 pixels are cut away and color1 pixels stay, so the window starts fully cut
    // out.
    shape.fill(Qt::color0);
    QPainter p(&shape);
    // A QBitmap holds only two values, so each edge pixel is either kept or cut, with no blending.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    // The kept area runs from (3, 3) to about (240, 129). That covers the shifted panel at (4, 4)
    // to (239, 128) with its border, plus a margin of about one pixel.
    p.drawRoundedRect(QRect(3, 3, 241 - 3, 130 - 3), 10, 10);
    // The painter is ended before the bitmap is used as the mask.
    p.end();
    setMask(shape);
    CentreOnScreen(this);
}

void frmStartLock::Lock() {
    // The dialog lives on the stack with the main window as its parent, and exec blocks until
    // ShowUnlock calls accept.
    frmStartLock lock(modVaviDizer::MainWindow());
    lock.exec();
    modVaviDizer::SetBackground();
}

void frmStartLock::ShowUnlock() {
    frmStartUnlock dialog(this);
    // Any other result, whether Cancel, Esc, or a close of the unlock dialog, leaves the lock
    // screen up and waiting for another F10.
    if (dialog.exec() == QDialog::Accepted) {
        m_unlocked = true;
        accept();
        return;
    }
    modVaviDizer::SetBackground();
}

void frmStartLock::AskToEnd() {
    // Only Yes ends the program. No leaves the lock screen as it was.
    if (Messages::show(QStringLiteral("Do You Want To Close 'Plenor-VaviDizer' ?"),
                       Messages::Icon::Information, Messages::Buttons::YesNo) != Messages::Answer::Yes)
        return;
    CloseProgram();
}

void frmStartLock::keyPressEvent(QKeyEvent* event) {
    // Every key is accepted and none reaches QDialog's own handler. Esc therefore never triggers
    // the base reject, and keys other than F10 and Esc do nothing.
    event->accept();
    if (event->key() == Qt::Key_F10)
        ShowUnlock();
    else if (event->key() == Qt::Key_Escape)
        AskToEnd();
}

void frmStartLock::closeEvent(QCloseEvent* event) {
    // Only an unlock closes the lock screen.
    if (m_unlocked)
        event->accept();
    else
        event->ignore();
}

void frmStartLock::reject() {}

frmStartUnlock::frmStartUnlock(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmStartUnlock"));
    setWindowTitle(QStringLiteral("Unlock"));
    setModal(true);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Both boxes take at most 15 characters through the alphanumeric key filter, the same limits
    // the login window uses.
    for (QLineEdit** box : {&txtLoginID, &txtPassword}) {
        *box = new QLineEdit(frame);
        (*box)->setMaxLength(15);
        modVaviDizer::SetKeyFilter(*box, modVaviDizer::KeyFilter::AlphaNumeric);
    }
    txtLoginID->setObjectName(QStringLiteral("txtLoginID"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* cmdOK = ChildScreen::addButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), frame);
    auto* cmdCancel = ChildScreen::addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), frame);
    // Enter moves on from box to box; on a button it presses that button (keyPressEvent).
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Login ID :"), frame), 0, 0);
    grid->addWidget(txtLoginID, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password :"), frame), 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(frame);
    // Integer division gives a fixed size of 226 by 125.
    setFixedSize(3390 / 15, 1875 / 15);
    setTabOrder(txtLoginID, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmStartUnlock::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    CentreOnScreen(this);
    txtLoginID->setFocus();
}

void frmStartUnlock::cmdOK_Click() {
    // Trimming means a value of only spaces counts as empty, and surrounding spaces are not part
    // of the checked pair.
    const QString id = txtLoginID->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    if (id.isEmpty()) {
        Messages::information(QStringLiteral("Enter Login ID"));
        txtLoginID->setFocus();
        return;
    }
    if (password.isEmpty()) {
        Messages::information(QStringLiteral("Enter Password"));
        txtPassword->setFocus();
        return;
    }
    bool accepted = false;
    try {
        // The typed pair is checked together with gintUserCode, the code stored by the start-up
        // login.
        accepted = UnlockAccepted(modVaviDizer::gcnnVaviDizer, modVaviDizer::gintUserCode, id, password);
    } catch (const data::DbError& e) {
        // The lock stays: the user may try again once the database answers.
        Messages::critical(e.description());
        return;
    }
    if (!accepted) {
        Messages::information(QStringLiteral("Enter Correct Login ID / Password"));
        // A refused pair clears both boxes and keeps the dialog open. The code sets no limit on
        // the number of tries.
        txtLoginID->clear();
        txtPassword->clear();
        txtLoginID->setFocus();
        return;
    }
    // Returns Accepted to ShowUnlock's exec, which then releases the lock screen.
    accept();
}

void frmStartUnlock::keyPressEvent(QKeyEvent* event) {
    // Keys that EnterMovesOrPresses does not take go to QDialog's handler. Esc there runs this
    // dialog's reject, which is not overridden, and goes back to the lock screen.
    if (!EnterMovesOrPresses(this, event))
        QDialog::keyPressEvent(event);
}

}   // namespace shell

#include "moc_frmStartLock.cpp"
