/*
 * Opens the help viewer. Create reads and clears the global help screen number, then opens the
 * help database and loads the topic tree and the topic for that number. On a database error it
 * shows a message and returns nullptr, so no window opens. Otherwise the viewer takes ownership of
 * the open database, fills its tree with the group headings and their screen names, and shows the
 * topic if one was found. A double-click or Enter on a leaf looks up that screen's topic by name,
 * and unloading closes the database.
 */
#include "shell/screens/frmHelp.h"

#include "shell/rules/HelpRules.h"
#include "shell/screens/Messages.h"
#include "shell/screens/modVaviDizer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace shell {

namespace {
void showFailure(const data::DbError& e) {
    Messages::critical(QStringLiteral("The Help Cannot Be Shown.\r") + e.description());
}
}   // namespace

ChildScreen* frmHelp::Create() {
    const int number = int(modVaviDizer::glngHelpScreenNo);
    // The number is cleared before anything can fail, so a failed opening does not carry it over
    // to the next time help is opened.
    modVaviDizer::glngHelpScreenNo = 0;
    auto help = std::make_unique<data::Database>();
    std::vector<HelpGroup> tree;
    std::optional<HelpTopic> topic;
    try {
        OpenHelpDatabase(*help, modVaviDizer::ApplicationFolder(), modVaviDizer::Settings().databaseKey);
        tree = HelpTree(*help);
        topic = HelpTopicByNumber(*help, number);
    } catch (const data::DbError& e) {
        showFailure(e);
        return nullptr;
    }
    // The constructor only builds the widgets; the tree and the first topic are filled in here
    // from the data read above. The viewer then owns the database until unloading.
    auto* viewer = new frmHelp(std::move(help));
    for (const HelpGroup& group : tree) {
        auto* node = new QTreeWidgetItem(viewer->tvwDisplay, {group.heading});
        for (const QString& name : group.screenNames)
            new QTreeWidgetItem(node, {name});
    }
    // With no topic for the number (0 included), the title and text start empty.
    if (topic)
        viewer->showText(topic->screenName, topic->details);
    return viewer;
}

frmHelp::frmHelp(std::unique_ptr<data::Database> help)
    : ChildScreen(QStringLiteral("frmHelp"), QStringLiteral("VaviDizer - Help"), -1),
      m_help(std::move(help)) {
    setFixedSize(twips(11430), twips(7125));
    auto* lblScreens = new QLabel(QStringLiteral("SCREEN NAME"), this);
    lblScreens->setObjectName(QStringLiteral("Label1"));
    QFont bold = lblScreens->font();
    bold.setBold(true);
    lblScreens->setFont(bold);
    tvwDisplay = new QTreeWidget(this);
    tvwDisplay->setObjectName(QStringLiteral("tvwDisplay"));
    tvwDisplay->setHeaderHidden(true);
    tvwDisplay->setColumnCount(1);
    tvwDisplay->setFixedWidth(250);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setTextFormat(Qt::PlainText);   // an "&" in a title is shown, not taken as an access key
    lblName->setAlignment(Qt::AlignCenter);
    lblName->setFrameShape(QFrame::Box);
    lblName->setMinimumHeight(28);
    QFont heading = lblName->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 3);
    lblName->setFont(heading);
    lblName->setStyleSheet(QStringLiteral("QLabel { color: #007a00; }"));
    txtDetail = new QPlainTextEdit(this);
    txtDetail->setObjectName(QStringLiteral("txtDetail"));
    txtDetail->setReadOnly(true);
    txtDetail->setFocusPolicy(Qt::ClickFocus);   // Tab goes between the tree and Exit only
    txtDetail->installEventFilter(this);
    cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    cmdExit->setMinimumWidth(90);

    // Layout: column 0 holds the caption above the tree, which spans rows 1–2. Column 1 has the
    // title, bottom-aligned across rows 0–1 so it sits on the detail text in row 2. Exit is
    // centred across both columns in row 3, and row 2 takes the spare height.
    auto* grid = new QGridLayout(this);
    grid->addWidget(lblScreens, 0, 0);
    grid->addWidget(tvwDisplay, 1, 0, 2, 1);
    grid->addWidget(lblName, 0, 1, 2, 1, Qt::AlignBottom);
    grid->addWidget(txtDetail, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExit);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    setTabOrder(tvwDisplay, cmdExit);

    // The viewer closes without the confirm-exit question.
    connect(cmdExit, &QPushButton::clicked, this, &ChildScreen::unloadScreen);
    connect(tvwDisplay, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { ShowTopic(node); });
}

void frmHelp::showText(const QString& title, const QString& text) {
    lblName->setText(title);
    txtDetail->setPlainText(text);
}

void frmHelp::ShowTopic(QTreeWidgetItem* node) {
    // Only a leaf whose group has a non-empty heading shows a topic. Group nodes, top-level leaves
    // and a null current item (Enter with nothing selected) are ignored.
    if (!node || node->childCount() > 0 || !node->parent() || node->parent()->text(0).isEmpty())
        return;
    try {
        // A name with no topic leaves the title and text as they were.
        if (const std::optional<HelpTopic> topic = HelpTopicByName(*m_help, node->text(0)))
            showText(topic->screenName, topic->details);
    } catch (const data::DbError& e) {
        showFailure(e);
    }
}

bool frmHelp::previewKey(QWidget* target, QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter anywhere in the tree, including its viewport, shows the current topic and is consumed.
    // Every other key goes on to ChildScreen's handling.
    if (enter && (target == tvwDisplay || tvwDisplay->isAncestorOf(target))) {
        ShowTopic(tvwDisplay->currentItem());
        return true;
    }
    return ChildScreen::previewKey(target, event);
}

bool frmHelp::eventFilter(QObject* watched, QEvent* event) {
    // The text is only read: the focus never stays in it (it still scrolls with the wheel and its bar).
    if (watched == txtDetail && event->type() == QEvent::FocusIn)
        cmdExit->setFocus();
    return ChildScreen::eventFilter(watched, event);
}

// Closes the database the viewer has owned since Create, once the screen is unloading.
void frmHelp::unloading() { m_help->close(); }

}   // namespace shell

#include "moc_frmHelp.cpp"
