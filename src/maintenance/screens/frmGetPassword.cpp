#include "maintenance/screens/frmGetPassword.h"

#include "shell/rules/Passwords.h"
#include "shell/rules/modVaviDizer.h"
#include "shell/screens/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maintenance {

namespace {
std::function<void(int)>& utilityHook() {
    static std::function<void(int)> hook;
    return hook;
}
}   // namespace

frmGetPassword::frmGetPassword(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetPassword"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setModal(true);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Password :"), this));
    layout->addWidget(txtPassword);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &frmGetPassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);   // Esc too, as a dialog's cancel
}

bool frmGetPassword::IsUtilityPassword(const QString& typed) {
    return shell::PasswordMatchesHash(modVaviDizer::Settings().utilityPasswordHash, typed.trimmed());
}

void frmGetPassword::SetUtilityHook(std::function<void(int)> hook) { utilityHook() = std::move(hook); }

void frmGetPassword::cmdOK_Click() {
    if (!IsUtilityPassword(txtPassword->text())) {
        Messages::information(QStringLiteral("Enter Correct Password"));
        txtPassword->setFocus();
        return;
    }
    const int value = intDeleteValue;
    if (utilityHook())
        utilityHook()(value);
    else
        RunDeleteUtility(value);
    intDeleteValue = 0;
    accept();
}

void RunDeleteUtility(int) {
    // The four delete utilities come with the database maintenance screens.
}

}   // namespace maintenance
