/*
 * Builds the frameless start-up login window: two text boxes over a background picture, plus OK
 * and Cancel pictures that light up under the pointer. The OK action (a left click on the OK
 * picture, or Enter in the password box) requires a non-empty trimmed pair and calls logIn. Inside
 * one WaitForTheDatabase call, logIn checks whether any UserPrivilegeMaster row exists, checks the
 * pair, and for an accepted pair loads school timings and the user's menu keys. With no rows,
 * NewInstallation opens the main window with three menus enabled. With an accepted pair, the user
 * globals are set and LoadApplication enables the user's menus. Both paths finish in
 * showMainWindow.
 */
#include "shell/screens/frmStartLogin.h"

#include "shell/rules/StartupRules.h"
#include "shell/screens/BusyWait.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace shell {

frmStartLogin::frmStartLogin(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmStartLogin"));
    setWindowTitle(QStringLiteral("Login"));
    // With this attribute, the close in showMainWindow also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Integer division gives a fixed size of 331 by 192.
    setFixedSize(4965 / 15, 2880 / 15);

    // A thin fixed border round the picture.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(10, 30, 60));
    setPalette(pal);
    // The rectangle comes from the fixed size set just above. The 2-pixel inset on each side lets
    // the dark blue background show as the border.
    Image1 = picture(QStringLiteral("Image1"), QStringLiteral("login.jpg"), rect().adjusted(2, 2, -2, -2));
    for (QLineEdit** box : {&txtLoginID, &txtPassword}) {
        *box = new QLineEdit(this);
        (*box)->setMaxLength(15);
        (*box)->setStyleSheet(
            QStringLiteral("QLineEdit { color: blue; background: white; font-weight: bold; }"));
        modVaviDizer::SetKeyFilter(*box, modVaviDizer::KeyFilter::AlphaNumeric);
    }
    txtLoginID->setObjectName(QStringLiteral("txtLoginID"));
    // Placed absolutely with no layout, over the fields of the background picture.
    txtLoginID->setGeometry(110, 52, 190, 24);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(110, 92, 190, 24);

    // The visible buttons start with their normal pictures, the same files as ImgOK1 and
    // ImgCancel1.
    ImgOK = picture(QStringLiteral("ImgOK"), QStringLiteral("ok1.png"), QRect(58, 142, 90, 30));
    ImgCancel = picture(QStringLiteral("ImgCancel"), QStringLiteral("cancel1.png"), QRect(183, 142, 90, 30));
    // The buttons' normal and highlighted pictures wait outside the visible area.
    ImgOK1 = picture(QStringLiteral("ImgOK1"), QStringLiteral("ok1.png"), QRect(400, 0, 90, 30));
    ImgOK2 = picture(QStringLiteral("ImgOK2"), QStringLiteral("ok2.png"), QRect(400, 40, 90, 30));
    ImgCancel1 = picture(QStringLiteral("ImgCancel1"), QStringLiteral("cancel1.png"), QRect(400, 80, 90, 30));
    ImgCancel2 =
        picture(QStringLiteral("ImgCancel2"), QStringLiteral("cancel2.png"), QRect(400, 120, 90, 30));
    // Mouse tracking delivers moves with no button held. Filtering Image1 as well means a move
    // over the background resets both buttons to normal.
    for (QLabel* l : {Image1, ImgOK, ImgCancel}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
    }
    ImgOK->setCursor(Qt::PointingHandCursor);
    ImgCancel->setCursor(Qt::PointingHandCursor);

    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // At x 400 the button lies beyond the window's 331-pixel width. The Esc shortcut below clicks
    // it.
    cmdExit->setGeometry(400, 160, 80, 24);
    // With no focus, Tab and focus stay on the two boxes.
    cmdExit->setFocusPolicy(Qt::NoFocus);
    connect(cmdExit, &QPushButton::clicked, this, [] { EndProgram(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdExit, &QPushButton::click);

    connect(txtLoginID, &QLineEdit::returnPressed, this,
            [this] { txtPassword->setFocus(Qt::TabFocusReason); });
    // Enter in the login box moves focus to the password box, and Enter there runs the OK action.
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmStartLogin::ImgOK_Click);
    setTabOrder(txtLoginID, txtPassword);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    txtLoginID->setFocus();
}

QLabel* frmStartLogin::picture(const QString& name, const QString& file, const QRect& geometry) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setPixmap(QPixmap(QStringLiteral(":/resources/") + file));
    // Scaling fits each file to its given rectangle, whatever the file's own size.
    l->setScaledContents(true);
    l->setGeometry(geometry);
    return l;
}

bool frmStartLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // The picture under the pointer lights up; the other one goes back to normal.
        const bool overOK = watched == ImgOK, overCancel = watched == ImgCancel;
        // For example, over ImgOK the OK button takes ImgOK2's picture while Cancel takes
        // ImgCancel1's. Over Image1 both buttons get their normal pictures.
        ImgOK->setPixmap((overOK ? ImgOK2 : ImgOK1)->pixmap());
        ImgCancel->setPixmap((overCancel ? ImgCancel2 : ImgCancel1)->pixmap());
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ImgOK) {
            ImgOK_Click();
            // Returning true consumes the release. Other events and other buttons fall through to
            // the base filter.
            return true;
        }
        if (watched == ImgCancel) {
            // The Cancel picture ends the program directly, with no question.
            EndProgram();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmStartLogin::ImgOK_Click() {
    if (txtLoginID->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Enter Login ID"));
        txtLoginID->setFocus();
        return;
    }
    if (txtPassword->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("Enter Password"));
        txtPassword->setFocus();
        return;
    }
    // The boxes are read again, trimmed, only after both have passed the emptiness checks.
    const QString id = txtLoginID->text().trimmed();
    const QString password = txtPassword->text().trimmed();
    try {
        logIn(id, password);
    } catch (const data::DbError& e) {
        // A database the login or the main window's load cannot read or write stops the program, as at
        // start-up.
        Messages::critical(e.description());
        // Any DbError thrown by logIn, including one from the main window's setup, ends the
        // program after the message.
        EndProgram();
    }
}

void frmStartLogin::logIn(const QString& id, const QString& password) {
    // Stored before anything is read, so it holds the typed id even when the login then fails.
    modVaviDizer::gstrLoginID = id;
    // What the login reads is one step of the start: a neighbour's save holds it up (the hourglass, then
    // the question whether to wait again), never ends the program. A login the user chose not to wait
    // for stays on this window.
    bool firstRun = false;
    LoginCheck check;
    QStringList menuKeys;
    // The lambda fills firstRun, check and menuKeys by reference, stopping at the first stage that
    // fails. On a false return the window stays open and nothing is changed except gstrLoginID.
    if (!WaitForTheDatabase(modVaviDizer::gcnnVaviDizer, [&] {
            firstRun =
                !modVaviDizer::gcnnVaviDizer.exists(QStringLiteral("SELECT 1 FROM UserPrivilegeMaster"));
            if (firstRun)
                return;
            check = CheckLogin(modVaviDizer::gcnnVaviDizer, id, password);
            if (check.result != LoginCheck::Result::Accepted)
                return;
            modVaviDizer::LoadSchoolTimings();
            menuKeys = MenuKeys(modVaviDizer::gcnnVaviDizer, check.userCode);
        }))
        return;
    if (firstRun) {
        NewInstallation();
        return;
    }
    switch (check.result) {
    case LoginCheck::Result::FirstRun:   // a login removed meanwhile: as the first run
    case LoginCheck::Result::WrongPair:
        Messages::information(QStringLiteral("Enter Correct Login ID And Password"));
        txtLoginID->clear();
        txtPassword->clear();
        txtLoginID->setFocus();
        return;
    case LoginCheck::Result::Blocked:
        Messages::information(QStringLiteral("Your ID Has Been Blocked. Contact Administrator"));
        // The connection is closed before the program ends.
        modVaviDizer::gcnnVaviDizer.close();
        EndProgram();
        return;
    case LoginCheck::Result::Accepted:
        break;
    }
    modVaviDizer::gstrUserName = check.userName;
    modVaviDizer::gintUserCode = check.userCode;
    modVaviDizer::gstrLoginID = id;
    // The menu keys were read inside the same wait as the check, for the same user code.
    LoadApplication(menuKeys);
}

void frmStartLogin::NewInstallation() {
    mdiVaviDizer* main = mdiVaviDizer::Get();
    // These three menu names are enabled by literal name, without a lookup check.
    for (const char* name : {"mnuUtilities", "mnufrmUtilUserMaster", "mnufrmUtilUserPrivilegeMaster"})
        main->menu(QLatin1String(name))->setEnabled(true);
    showMainWindow();
}

void frmStartLogin::LoadApplication(const QStringList& menuKeys) {
    mdiVaviDizer* main = mdiVaviDizer::Get();
    for (const QString& key : menuKeys)
        if (QAction* item = main->menu(QStringLiteral("mnu") + key))
            item->setEnabled(true);
    showMainWindow();
}

void frmStartLogin::showMainWindow() {
    mdiVaviDizer* main = mdiVaviDizer::Get();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());   // also where no window manager maximises it
    // The geometry is set before showMaximized so the window fills the available area even if
    // maximising has no effect.
    main->showMaximized();
    // The window takes the keyboard as the active window, also where no window manager hands it over:
    // the menus' access keys only reach the active window.
    main->raise();
    main->activateWindow();
    // This must be the last step, because the close deletes this window.
    close();
}

}   // namespace shell

#include "moc_frmStartLogin.cpp"
