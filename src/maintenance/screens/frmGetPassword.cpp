/*
 * Password prompt for the delete utilities, plus the runner it starts. Show stores the chosen
 * value in the static intDeleteValue and runs a stack-held modal dialog. OK compares the typed
 * text with the hash kept in the settings file, then runs either the test hook or RunDeleteUtility
 * inside Guarded, resets the value and accepts. RunDeleteUtility checks for a refusal first, asks
 * Yes/No, applies the utility inside a try, and ends with the success text or the refusal message.
 */
#include "maintenance/screens/frmGetPassword.h"

#include "maintenance/rules/DeleteUtilities.h"
#include "shell/rules/Passwords.h"
#include "shell/screens/ChildScreen.h"
#include "shell/screens/Dialogs.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {
// The hook is a function-local static, built on first use, so SetUtilityHook and cmdOK_Click share
// one std::function. If it is left empty, OK falls back to RunDeleteUtility.
std::function<void(int)>& utilityHook() {
    static std::function<void(int)> hook;
    return hook;
}
}   // namespace

frmGetPassword::frmGetPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetPassword"));
    setWindowTitle(QStringLiteral("Enter Password"));
    // A fixed dialog without a close box: OK or Cancel (Esc) end it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setModal(true);
    auto* label = new QLabel(QStringLiteral("&Password :"), this);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    label->setBuddy(txtPassword);
    auto* cmdOK = shell::ChildScreen::addButton(QStringLiteral("cmdOK"), QStringLiteral("OK"), this);
    auto* cmdCancel =
        shell::ChildScreen::addButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);
    // Enter moves on from the box and presses a button that has the focus; no button is the default.
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(txtPassword, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Wide enough that the title bar shows the whole caption beside its buttons.
    txtPassword->setMinimumWidth(shell::TitleFittingWidth(this) - label->sizeHint().width());
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    shell::ConnectGuarded(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);   // Esc too, as a dialog's cancel
    adjustSize();
    shell::CentreOnScreen(this);
    txtPassword->setFocus();
}

bool frmGetPassword::IsUtilityPassword(const QString& typed) {
    // Read afresh: a password set with --set-utility-password while the program runs counts at once.
    const data::Settings settings = data::loadSettings(modVaviDizer::ApplicationFolder());
    return shell::PasswordMatchesHash(settings.utilityPasswordHash, typed.trimmed());
}

void frmGetPassword::SetUtilityHook(std::function<void(int)> hook) { utilityHook() = std::move(hook); }

// The value is stored before the dialog is built so that cmdOK_Click can read it. exec blocks
// until accept or reject, and the dialog is destroyed when Show returns.
void frmGetPassword::Show(int deleteValue) {
    intDeleteValue = deleteValue;
    frmGetPassword prompt(modVaviDizer::MainWindow());
    prompt.exec();
}

// If EnterMovesOrPresses does not handle the key, Qt's own handling applies, so Esc still rejects
// the dialog.
void frmGetPassword::keyPressEvent(QKeyEvent* event) {
    if (!shell::EnterMovesOrPresses(this, event))
        QDialog::keyPressEvent(event);
}

void frmGetPassword::cmdOK_Click() {
    if (!IsUtilityPassword(txtPassword->text())) {
        Messages::information(QStringLiteral("Enter Correct Password"));
        txtPassword->setFocus();
        return;
    }
    // The value is copied into a local so the lambda captures it rather than the static, which is
    // set back to 0 two lines later.
    const int value = intDeleteValue;
    // Whatever the utility ends with (done, refused, answered No, failed), the prompt closes.
    shell::Guarded([value] {
        if (utilityHook())
            utilityHook()(value);
        else
            RunDeleteUtility(value);
    });
    intDeleteValue = 0;
    accept();
}

// An unknown value returns without a message. The refusal is checked before the question, so a
// refused utility never asks. If ApplyDeleteUtility returns a refusal of its own, it reaches the
// same final message.
void RunDeleteUtility(int value) {
    const std::optional<DeleteUtility> utility = DeleteUtilityOf(value);
    if (!utility)
        return;
    data::Database& db = modVaviDizer::gcnnVaviDizer;
    DeleteRefusal refusal = DeleteRefusalOf(db, *utility);
    if (!refusal.refused()) {
        if (!Messages::askYesNo(DeleteQuestion(*utility), Messages::Icon::Information))
            return;
        try {
            refusal = ApplyDeleteUtility(db, *utility);
        } catch (const data::DbError& e) {
            Messages::critical(e.description());
            return;
        }
        if (!refusal.refused()) {
            Messages::information(DeleteSuccessText(*utility));
            return;
        }
    }
    // This is reached from both the early refusal and a refusal returned by the apply step.
    // withCancel only picks OK/Cancel over OK, and the answer is not read.
    Messages::show(refusal.text, Messages::Icon::Information,
                   refusal.withCancel ? Messages::Buttons::OkCancel : Messages::Buttons::Ok);
}

}   // namespace maintenance

#include "moc_frmGetPassword.cpp"
