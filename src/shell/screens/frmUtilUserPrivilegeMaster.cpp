/*
 * Builds the logins and privileges screen and runs its checks as the user moves between boxes. The
 * constructor lays out the user and login boxes, the privilege tree and the copy frame, and hands
 * New, Edit, Save and Cancel to an EntryController whose save and reset callbacks call back into
 * this screen. Leaving a watched box goes through eventFilter: choosing a user loads that user's
 * stored login and ticks, and the login id and retyped password are checked on the spot. Ticking a
 * tree node spreads the tick to its descendants. While m_quiet is above zero, the itemChanged and
 * focus-leave handlers do nothing, so ticks, tree rebuilds and focus moves made by the screen
 * itself trigger none of them.
 */
#include "shell/screens/frmUtilUserPrivilegeMaster.h"

#include "shell/screens/ComboBoxes.h"
#include "shell/screens/EntryController.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/mdiVaviDizer.h"
#include "shell/screens/modVaviDizer.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

namespace shell {

using modVaviDizer::gcnnVaviDizer;

namespace {

const QString kFormName = QStringLiteral("frmUtilUserPrivilegeMaster");
constexpr int kHelpNumber = 41;
const QString kLogInNow =
    QStringLiteral("The Login Is Saved. Now Log In With Its Login ID And Password To Use The Program");

// Copies each user's code and name into a combo entry, keeping the list's order, and hands them to
// setComboEntries in one call.
void fillUsers(QComboBox* box, const std::vector<UserEntry>& users) {
    std::vector<ComboEntry> entries;
    for (const UserEntry& u : users)
        entries.push_back({u.code, u.name});
    setComboEntries(box, entries);
}

QGroupBox* frame(const QString& name, const QString& title, QWidget* parent) {
    auto* f = new QGroupBox(title, parent);
    f->setObjectName(name);
    return f;
}

}   // namespace

frmUtilUserPrivilegeMaster::frmUtilUserPrivilegeMaster()
    : ChildScreen(kFormName, QStringLiteral("User Privileges"), kHelpNumber) {
    setFixedSize(twips(9600), twips(8400));
    setSwallowDoubleQuote(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    Frame1 = frame(QStringLiteral("Frame1"), QString(), this);
    auto* entry = new QFormLayout(Frame1);
    dbcUserName = new QComboBox(Frame1);
    dbcUserName->setObjectName(QStringLiteral("dbcUserName"));
    cmdAddUserName = addButton(QStringLiteral("cmdAddUserName"), QString(), Frame1);
    cmdAddUserName->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    PassedOverByEnter(cmdAddUserName);
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(dbcUserName, 1);
    userRow->addWidget(cmdAddUserName);
    entry->addRow(QStringLiteral("User Name :"), userRow);
    // Each of the three line edits gets the same maximum length and key filter, so a box added to
    // this table gets both.
    const std::tuple<QLineEdit**, const char*, const char*> boxes[] = {
        {&txtLoginID, "txtLoginID", "Login ID :"},
        {&txtPassword, "txtPassword", "Password :"},
        {&txtRePassword, "txtRePassword", "Re-Type Password :"}};
    for (const auto& [box, name, label] : boxes) {
        *box = new QLineEdit(Frame1);
        (*box)->setObjectName(QLatin1String(name));
        (*box)->setMaxLength(kLoginBoxLength);
        // What the login window lets a user type, so that every login saved here can be typed there.
        modVaviDizer::SetKeyFilter(*box, modVaviDizer::KeyFilter::AlphaNumeric);
        entry->addRow(QLatin1String(label), *box);
    }
    // Only the two password boxes hide their text; the login id stays readable.
    txtPassword->setEchoMode(QLineEdit::Password);
    txtRePassword->setEchoMode(QLineEdit::Password);
    cboBlocked = new QComboBox(Frame1);
    cboBlocked->setObjectName(QStringLiteral("cboBlocked"));
    // The first item is a single space, so the box can show no choice; save passes the current
    // text unchanged, so SaveLogin receives " ", "NO" or "YES".
    cboBlocked->addItems({QStringLiteral(" "), QStringLiteral("NO"), QStringLiteral("YES")});
    entry->addRow(QStringLiteral("Blocked :"), cboBlocked);

    Frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("Copying Privileges"), this);
    auto* copy = new QFormLayout(Frame4);
    dbcFromUser = new QComboBox(Frame4);
    dbcFromUser->setObjectName(QStringLiteral("dbcFromUser"));
    dbcToUser = new QComboBox(Frame4);
    dbcToUser->setObjectName(QStringLiteral("dbcToUser"));
    cmdTransfer = addButton(QStringLiteral("cmdTransfer"), QStringLiteral("Copy"), Frame4);
    copy->addRow(QStringLiteral("From User :"), dbcFromUser);
    copy->addRow(QStringLiteral("To User :"), dbcToUser);
    copy->addRow(QString(), cmdTransfer);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addStretch(1);
    left->addWidget(Frame4);
    top->addLayout(left, 1);

    Frame2 = frame(QStringLiteral("Frame2"), QString(), this);
    tvwDisplay = new QTreeWidget(Frame2);
    tvwDisplay->setObjectName(QStringLiteral("tvwDisplay"));
    tvwDisplay->setHeaderHidden(true);
    tvwDisplay->setColumnCount(1);
    (new QVBoxLayout(Frame2))->addWidget(tvwDisplay);
    top->addWidget(Frame2, 1);
    // spreadTick sets the descendants' check states, and each of those emits itemChanged again;
    // m_quiet stops that from recursing, and it also stops rebuilt or loaded ticks from spreading.
    connect(tvwDisplay, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && m_quiet == 0)
            spreadTick(item);
    });

    auto* Frame3 = frame(QStringLiteral("Frame3"), QString(), this);
    auto* buttons = new QHBoxLayout(Frame3);
    cmdNew = addButton(QStringLiteral("cmdNew"), QStringLiteral("&New"), Frame3);
    cmdEdit = addButton(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), Frame3);
    cmdSave = addButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), Frame3);
    cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), Frame3);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), Frame3);
    for (QPushButton* b : {cmdNew, cmdEdit, cmdSave, cmdCancel, cmdExit})
        buttons->addWidget(b);
    layout->addWidget(Frame3);

    ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });
    ConnectGuarded(cmdTransfer, &QPushButton::clicked, this, [this] { cmdTransfer_Click(); });
    ConnectGuarded(cmdAddUserName, &QPushButton::clicked, this,
                   [] { modVaviDizer::ShowForm(QStringLiteral("frmUtilUserMaster")); });
    // Only these six widgets are watched; txtPassword is not, so the password match is checked
    // only when the re-type box is left.
    for (QWidget* w : std::initializer_list<QWidget*>{dbcUserName, txtLoginID, txtRePassword, cmdAddUserName,
                                                      dbcFromUser, dbcToUser})
        w->installEventFilter(this);

    // Each pair sets order[i - 1] before order[i], so these 15 widgets give 14 setTabOrder calls
    // in one chain.
    const QList<QWidget*> order{cmdNew,     dbcUserName, txtLoginID, txtPassword, txtRePassword,
                                cboBlocked, tvwDisplay,  cmdSave,    cmdEdit,     cmdCancel,
                                cmdExit,    dbcFromUser, dbcToUser,  cmdTransfer, cmdAddUserName};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The copy frame is usable only while no login is typed or shown.
    m_entry = new EntryController(
        this, {
                  .formName = kFormName,
                  .cmdNew = cmdNew,
                  .cmdEdit = cmdEdit,
                  .cmdSave = cmdSave,
                  .cmdCancel = cmdCancel,
                  .entry = {Frame1, Frame2},
                  .rowQuestion = QStringLiteral(
                      "Privilege Already Exists To This User. Do You Want To View The Details ?"),
                  .resetAfterRefusedSave = true,
                  .onNew = [this] { Frame4->setEnabled(false); },
                  .onEdit = [this] { Frame4->setEnabled(false); },
                  .save = [this](bool editing, int) { return save(editing); },
                  .onReset =
                      [this] {
                          // m_currentUserCode is cleared before the lists are refilled, so the
                          // next user chosen is loaded afresh by userBoxLeft instead of being
                          // taken as the one already shown.
                          ++m_quiet;
                          DisplayTreeView();
                          m_currentUserCode = 0;
                          LoadUserName();
                          LoadFromUSerName();
                          LoadToUserName();
                          Frame4->setEnabled(true);
                          --m_quiet;
                      },
              });

    // Load: idle, the three lists filled, the tree without a tick.
    LoadUserName();
    // The From list is filtered by whatever the To box holds, and is filled first; the To list is
    // then filtered by the From box's choice.
    LoadFromUSerName();
    LoadToUserName();
    DisplayTreeView();
}

// The read runs through Guarded, as every database call on this screen does.
void frmUtilUserPrivilegeMaster::LoadUserName() {
    Guarded([this] { fillUsers(dbcUserName, UserList(gcnnVaviDizer)); });
}

// Example: if the To box holds code 7, the From box never offers user 7.
void frmUtilUserPrivilegeMaster::LoadFromUSerName() {
    Guarded([this] { fillUsers(dbcFromUser, LoginUserList(gcnnVaviDizer, comboCode(dbcToUser))); });
}

void frmUtilUserPrivilegeMaster::LoadToUserName() {
    Guarded([this] { fillUsers(dbcToUser, LoginUserList(gcnnVaviDizer, comboCode(dbcFromUser))); });
}

// Nodes arrive in PrivilegeTree order: parentIndex 0 puts a node at the top, otherwise it hangs
// under m_nodes[parentIndex - 1], so each parent must come before its children. For example, a
// node with parentIndex 3 goes under m_nodes[2]. The node's own index is stored in UserRole, and
// ticks and showTicks find node n at m_nodes[n - 1]. m_quiet is raised because setCheckState emits
// itemChanged.
void frmUtilUserPrivilegeMaster::DisplayTreeView() {
    ++m_quiet;
    tvwDisplay->clear();
    m_nodes.clear();
    for (const PrivilegeNode& n : PrivilegeTree()) {
        auto* item = n.parentIndex == 0 ? new QTreeWidgetItem(tvwDisplay)
                                        : new QTreeWidgetItem(m_nodes[size_t(n.parentIndex - 1)]);
        item->setText(0, n.caption);
        item->setData(0, Qt::UserRole, n.index);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        m_nodes.push_back(item);
    }
    --m_quiet;
}

// Collects the UserRole index of every fully checked item; a partially checked item is not
// counted.
TickedNodes frmUtilUserPrivilegeMaster::ticks() const {
    TickedNodes t;
    for (const QTreeWidgetItem* item : m_nodes)
        if (item->checkState(0) == Qt::Checked)
            t.insert(item->data(0, Qt::UserRole).toInt());
    return t;
}

// Only adds ticks and never clears one, so callers rebuild the tree first, as userBoxLeft does.
void frmUtilUserPrivilegeMaster::showTicks(const TickedNodes& ticks) {
    ++m_quiet;   // a loaded login's ticks do not spread
    for (int index : ticks)
        m_nodes[size_t(index - 1)]->setCheckState(0, Qt::Checked);
    --m_quiet;
}

// The item's own state is copied to every index that Descendants returns. For example, unticking
// node 2 unticks each of Descendants(2). Parents are left as they are.
void frmUtilUserPrivilegeMaster::spreadTick(QTreeWidgetItem* item) {
    ++m_quiet;
    const Qt::CheckState state = item->checkState(0);
    for (int index : Descendants(item->data(0, Qt::UserRole).toInt()))
        m_nodes[size_t(index - 1)]->setCheckState(0, state);
    --m_quiet;
}

// Any LoginField not in the table gives nullptr, and showRefusal then moves no focus.
QWidget* frmUtilUserPrivilegeMaster::boxOf(LoginField field) const {
    const std::pair<LoginField, QWidget*> boxes[] = {
        {LoginField::UserName, dbcUserName}, {LoginField::LoginId, txtLoginID},
        {LoginField::Password, txtPassword}, {LoginField::RePassword, txtRePassword},
        {LoginField::Blocked, cboBlocked},   {LoginField::FromUser, dbcFromUser},
        {LoginField::ToUser, dbcToUser}};
    for (const auto& [f, box] : boxes)
        if (f == field)
            return box;
    return nullptr;
}

// The password boxes are cleared before the message when the result asks for it, and the focus
// goes back to the box the refusal names. Moving the focus makes the current box lose it, and
// m_quiet stops that loss from running the box's leave check again.
void frmUtilUserPrivilegeMaster::showRefusal(const LoginResult& result) {
    if (result.clearPasswords) {
        txtPassword->clear();
        txtRePassword->clear();
    }
    Messages::show(result.refusal.text, EntryController::iconOf(result.refusal.icon));
    if (QWidget* box = boxOf(result.refusal.focus)) {
        ++m_quiet;   // the box that loses the focus here has been checked already
        KeepKeyboard(box);
        --m_quiet;
    }
}

// Worked example for the user code: a blank box gives 0; a screen showing user 5's login gives 5;
// a new entry with user 9 picked gives 9.
EntryController::SaveResult frmUtilUserPrivilegeMaster::save(bool editing) {
    LoginEntry e;
    // A user box set back to blank names nobody, whatever login the screen showed before.
    e.userCode = comboIsBlank(dbcUserName) ? 0
                 : m_currentUserCode != 0  ? m_currentUserCode
                                           : comboCode(dbcUserName);
    e.loginId = txtLoginID->text();
    e.password = txtPassword->text();
    e.rePassword = txtRePassword->text();
    e.blocked = cboBlocked->currentText();
    e.ticks = ticks();
    e.editing = editing;
    // The logged-in user's code, which is 0 in a session entered before any login existed.
    e.createdBy = modVaviDizer::gintUserCode;
    const LoginResult result = SaveLogin(gcnnVaviDizer, e);
    // The password boxes are cleared whenever the result asks for it, whether the save went
    // through or not.
    if (result.clearPasswords) {
        txtPassword->clear();
        txtRePassword->clear();
    }
    if (!result.done)
        return EntryController::refusedSave(result.refusal, [this](LoginField f) { return boxOf(f); });
    EntryController::SaveResult r{true, result.message, nullptr, e.userCode};
    // A session entered before any login existed has only these screens: the login just made gives the
    // school its menus at the login window.
    if (result.done && modVaviDizer::gintUserCode == 0)
        r.afterSaved = [] {
            // returnToLogin only queues its work, so this message and the rest of the save finish
            // first.
            Messages::information(kLogInNow);
            if (mdiVaviDizer* main = mdiVaviDizer::Current())
                main->returnToLogin();
        };
    return r;
}

// The order of steps is: right to edit, CheckCopy, the optional question, CopyPrivileges, then a
// reset. Each database step runs through Guarded and stops the copy if it fails.
void frmUtilUserPrivilegeMaster::cmdTransfer_Click() {
    // Copying rewrites another user's rights: it takes the right to edit them.
    if (!m_entry->allowed(QStringLiteral("E")))
        return;
    const CopyRequest request{comboCode(dbcFromUser), dbcFromUser->currentText(), comboCode(dbcToUser),
                              dbcToUser->currentText()};
    CopyCheck check;
    if (!Guarded([&] { check = CheckCopy(gcnnVaviDizer, request); }))
        return;
    if (!check.done) {
        showRefusal(check);
        return;
    }
    // When CheckCopy sets askReplace, answering No stops the copy before anything is written.
    if (check.askReplace && !Messages::askYesNo(check.question, Messages::Icon::Information))
        return;
    LoginResult result;
    if (!Guarded([&] { result = CopyPrivileges(gcnnVaviDizer, request); }))
        return;   // rolled back: both users as they were
    if (!result.done) {
        showRefusal(result);
        return;
    }
    Messages::information(result.message);
    // The reset refills all three user lists and rebuilds the tree without ticks.
    m_entry->reset();
}

// A blank box, or the same user already shown, returns at once. Otherwise the user's stored login
// is read. With no login, the boxes are cleared and the user is kept, ready for a new login. With
// a login, chooseRow decides whether to show it; when it returns false, the screen is reset.
// m_quiet covers these steps because they clear boxes and move the focus.
void frmUtilUserPrivilegeMaster::userBoxLeft() {
    if (comboIsBlank(dbcUserName))
        return;
    const int code = comboCode(dbcUserName);
    if (code == m_currentUserCode)
        return;   // the login on the screen is this user's: nothing to load or ask again
    std::optional<StoredLogin> login;
    if (!Guarded([&] { login = LoadLogin(gcnnVaviDizer, code); }))
        return;
    ++m_quiet;
    if (!login) {
        // Whatever was typed for another user goes; the chosen user stays.
        modVaviDizer::ClearControls(this);
        // ClearControls also clears the user box, so the chosen code is set back.
        setComboCode(dbcUserName, code);
        m_currentUserCode = 0;
        DisplayTreeView();
    } else if (!m_entry->chooseRow(code, [&] {
                   txtLoginID->setText(login->loginId);
                   // The password is kept only as a hash: the boxes stay empty, and an edit that leaves
                   // them so keeps it.
                   txtPassword->clear();
                   txtRePassword->clear();
                   setComboText(cboBlocked, login->blocked ? QStringLiteral("YES") : QStringLiteral("NO"));
                   // Recording the user here makes leaving the box again with the same user return
                   // early.
                   m_currentUserCode = login->userCode;
                   DisplayTreeView();
                   // The tree is rebuilt just above, because showTicks only adds ticks.
                   showTicks(login->ticks);
                   Frame4->setEnabled(false);
               })) {
        m_entry->reset();
    }
    --m_quiet;
}

// Skipped while no user is chosen or the id is blank. Trimming is used only for the blank test;
// the untrimmed text and the chosen user's code go to LoginIdTaken.
void frmUtilUserPrivilegeMaster::loginIdLeft() {
    if (comboIsBlank(dbcUserName) || txtLoginID->text().trimmed().isEmpty())
        return;
    bool taken = false;
    if (!Guarded([&] { taken = LoginIdTaken(gcnnVaviDizer, txtLoginID->text(), comboCode(dbcUserName)); }))
        return;
    // The result is a refusal with no message that focuses the login id box and keeps the
    // passwords.
    if (taken)
        showRefusal({false, {}, {QStringLiteral("Login ID Already Exists"), LoginField::LoginId}, false});
}

// The texts are compared exactly, so two empty boxes pass. A mismatch clears both boxes and sends
// the focus to the first password box.
void frmUtilUserPrivilegeMaster::rePasswordLeft() {
    if (txtRePassword->text() != txtPassword->text())
        showRefusal({false, {}, {QStringLiteral("Password Does Not Match"), LoginField::Password}, true});
}

// Acts only while m_quiet is 0 and LeftByUser reports the user leaving the widget. The event is
// always passed on to ChildScreen::eventFilter, so the base class still sees it.
bool frmUtilUserPrivilegeMaster::eventFilter(QObject* watched, QEvent* event) {
    if (m_quiet == 0 && LeftByUser(watched, event)) {
        if (watched == dbcUserName)
            userBoxLeft();
        else if (watched == txtLoginID)
            loginIdLeft();
        else if (watched == txtRePassword)
            rePasswordLeft();
        else if (watched == cmdAddUserName) {
            // Users added meanwhile in the user master are offered; none is chosen.
            LoadUserName();
            // The list is reloaded because cmdAddUserName opens the user master.
            clearCombo(dbcUserName);
        } else if (watched == dbcFromUser) {
            // Neither copy box ever offers the user chosen in the other.
            LoadToUserName();
        } else if (watched == dbcToUser) {
            LoadFromUSerName();
        }
    }
    return ChildScreen::eventFilter(watched, event);
}

// Enter in the login id box with no user chosen is refused and consumed by returning true; every
// other key goes to ChildScreen::previewKey.
bool frmUtilUserPrivilegeMaster::previewKey(QWidget* target, QKeyEvent* event) {
    if (target == txtLoginID && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        comboIsBlank(dbcUserName)) {
        showRefusal({false, {}, {QStringLiteral("Select User Name"), LoginField::UserName}, false});
        return true;
    }
    return ChildScreen::previewKey(target, event);
}

}   // namespace shell

#include "moc_frmUtilUserPrivilegeMaster.cpp"
