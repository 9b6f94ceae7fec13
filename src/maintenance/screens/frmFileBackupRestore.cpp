/*
 * The screen that backs up or restores the main database, and the command that compacts it. Two
 * radio buttons choose the mode: one path box is fixed to the live database's path, and the other
 * is typed or browsed. runOperation checks the input in a fixed order and asks for confirmation.
 * It then runs BackupDatabase or RestoreDatabase on the program's shared connection, records the
 * success in a backup log kept in a side database, and reloads the details grid from that log.
 * After any failure, ConnectionIsBack makes sure the shared connection is open again, or ends the
 * program.
 */
#include "maintenance/screens/frmFileBackupRestore.h"

#include "data/Database.h"
#include "data/Dates.h"
#include "data/Workstations.h"
#include "maintenance/rules/BackupLog.h"
#include "maintenance/rules/DatabaseMaintenance.h"
#include "shell/screens/FileDialogs.h"
#include "shell/screens/Guard.h"
#include "shell/screens/KeyFilters.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Program.h"
#include "shell/screens/WaitCursor.h"
#include "shell/screens/modVaviDizer.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace maintenance {

namespace {

// The screen's heights with the details grid hidden and shown, passed through twips() as the width
// 9600 is.
constexpr int kNarrowHeight = 2940, kWideHeight = 6300;

// Each grid item carries only ItemIsEnabled, so it can be neither selected nor edited.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// After a restore or compaction the program must have its connection again; without one it cannot go
// on, and says so before it ends.
bool ConnectionIsBack() {
    // An already open connection is left untouched. Otherwise there is a single attempt to open it
    // with the main database kind and the settings' key. On failure the program is ended and false
    // is returned, so that callers skip their own error message.
    if (modVaviDizer::gcnnVaviDizer.isOpen())
        return true;
    try {
        data::openDatabase(modVaviDizer::gcnnVaviDizer, data::DatabaseKind::Main,
                           modVaviDizer::ApplicationFolder(), modVaviDizer::Settings().databaseKey);
        return true;
    } catch (const data::DbError& e) {
        Messages::critical(QStringLiteral("The Database Cannot Be Opened Again:\r%1\rThe Program Will Close.")
                               .arg(e.description()));
        shell::EndProgram();
        return false;
    }
}

}   // namespace

frmFileBackupRestore::frmFileBackupRestore()
    : ChildScreen(QStringLiteral("frmFileBackupRestore"),
                  QStringLiteral("Database Backup / Database Restore"), 42) {
    // The log is opened before the buttons exist, because optBackUp_Click at the end of the
    // constructor reads it through LoadDetailsGrid.
    modVaviDizer::OpenSideDatabase(m_log, data::DatabaseKind::BackupLog);
    m_databasePath = data::databasePath(data::DatabaseKind::Main, modVaviDizer::ApplicationFolder());

    optBackUp = new QRadioButton(QStringLiteral("Database Backup"), this);
    optBackUp->setObjectName(QStringLiteral("optBackUp"));
    optRecovery = new QRadioButton(QStringLiteral("Database Restore"), this);
    optRecovery->setObjectName(QStringLiteral("optRecovery"));
    txtSourcePath = new QLineEdit(this);
    txtSourcePath->setObjectName(QStringLiteral("txtSourcePath"));
    modVaviDizer::SetMaxLength(txtSourcePath, 300);
    txtDestinationPath = new QLineEdit(this);
    txtDestinationPath->setObjectName(QStringLiteral("txtDestinationPath"));
    modVaviDizer::SetMaxLength(txtDestinationPath, 300);
    cmdSourcePath = addButton(QStringLiteral("cmdSourcePath"), QStringLiteral("Browse..."), this);
    cmdDestPath = addButton(QStringLiteral("cmdDestPath"), QStringLiteral("Browse..."), this);
    cmdDetails = addButton(QStringLiteral("cmdDetails"), QStringLiteral("Details  >>"), this);
    cmdBackup = addButton(QStringLiteral("cmdBackup"), QStringLiteral(" Back      up"), this);
    auto* cmdCancel = addButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), this);
    auto* cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
    msgDetails = new QTableWidget(0, 3, this);
    msgDetails->setObjectName(QStringLiteral("msgDetails"));
    msgDetails->setHorizontalHeaderLabels(
        {QStringLiteral("Sl.No"), QStringLiteral("Date"), QStringLiteral("Destination Path")});
    // The header of the path column is aligned left, like that column's cells.
    msgDetails->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    msgDetails->verticalHeader()->hide();
    msgDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgDetails->setSelectionMode(QAbstractItemView::NoSelection);
    msgDetails->setColumnWidth(0, 50);
    msgDetails->setColumnWidth(1, twips(1250));
    msgDetails->horizontalHeader()->setStretchLastSection(true);

    auto* modes = new QHBoxLayout;
    modes->addWidget(optBackUp);
    modes->addWidget(optRecovery);
    modes->addStretch();
    auto* paths = new QGridLayout;
    paths->addWidget(new QLabel(QStringLiteral("Source :"), this), 0, 0);
    paths->addWidget(txtSourcePath, 0, 1);
    paths->addWidget(cmdSourcePath, 0, 2);
    paths->addWidget(new QLabel(QStringLiteral("Destination :"), this), 1, 0);
    paths->addWidget(txtDestinationPath, 1, 1);
    paths->addWidget(cmdDestPath, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDetails);
    buttons->addStretch();
    for (QPushButton* b : {cmdBackup, cmdCancel, cmdExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(paths);
    layout->addLayout(buttons);
    layout->addWidget(msgDetails, 1);
    // The screen starts narrow with the grid hidden; cmdDetails_Click switches between the two
    // heights.
    setFixedSize(twips(9600), twips(kNarrowHeight));
    msgDetails->hide();

    setTabOrder(optBackUp, optRecovery);
    setTabOrder(optRecovery, txtSourcePath);
    setTabOrder(txtSourcePath, cmdSourcePath);
    setTabOrder(cmdSourcePath, txtDestinationPath);
    setTabOrder(txtDestinationPath, cmdDestPath);
    setTabOrder(cmdDestPath, cmdBackup);
    setTabOrder(cmdBackup, cmdCancel);
    setTabOrder(cmdCancel, cmdExit);
    setTabOrder(cmdExit, cmdDetails);

    using shell::ConnectGuarded;
    ConnectGuarded(optBackUp, &QRadioButton::clicked, this, [this] { optBackUp_Click(); });
    ConnectGuarded(optRecovery, &QRadioButton::clicked, this, [this] { optRecovery_Click(); });
    ConnectGuarded(cmdSourcePath, &QPushButton::clicked, this, [this] { cmdSourcePath_Click(); });
    ConnectGuarded(cmdDestPath, &QPushButton::clicked, this, [this] { cmdDestPath_Click(); });
    ConnectGuarded(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    ConnectGuarded(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
    ConnectGuarded(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });

    // setChecked does not emit clicked, so the mode's setup is called by hand here.
    optBackUp->setChecked(true);
    optBackUp_Click();
}

bool frmFileBackupRestore::isBackupMode() const { return optBackUp->isChecked(); }

// In backup mode the source is the live database's path, read-only with its Browse button
// disabled, and only the destination may be typed or browsed.
void frmFileBackupRestore::optBackUp_Click() {
    msgDetails->horizontalHeaderItem(2)->setText(QStringLiteral("Destination Path"));
    LoadDetailsGrid();
    cmdBackup->setText(QStringLiteral(" Back      up"));
    txtSourcePath->setText(QDir::toNativeSeparators(m_databasePath));
    txtSourcePath->setReadOnly(true);
    cmdSourcePath->setEnabled(false);
    txtDestinationPath->clear();
    txtDestinationPath->setReadOnly(false);
    cmdDestPath->setEnabled(true);
}

// Restore mode is the mirror: the destination is fixed to the live database's path and the source
// is typed or browsed.
void frmFileBackupRestore::optRecovery_Click() {
    msgDetails->horizontalHeaderItem(2)->setText(QStringLiteral("Source Path"));
    LoadDetailsGrid();
    cmdBackup->setText(QStringLiteral("  Re Store"));
    txtSourcePath->clear();
    txtSourcePath->setReadOnly(false);
    cmdSourcePath->setEnabled(true);
    txtDestinationPath->setText(QDir::toNativeSeparators(m_databasePath));
    txtDestinationPath->setReadOnly(true);
    cmdDestPath->setEnabled(false);
}

void frmFileBackupRestore::browse(QLineEdit* box, bool existingFile) {
    shell::FileDialogRequest request;
    // A restore source must already exist, so it gets an Open dialog; a backup destination gets a
    // Save dialog. Both filter on the database suffix.
    request.kind = existingFile ? shell::FileDialogRequest::Kind::Open : shell::FileDialogRequest::Kind::Save;
    request.filter = QStringLiteral("*") + kDatabaseSuffix;
    // A cancelled dialog empties the box.
    box->setText(QDir::toNativeSeparators(shell::AskFileName(this, request)));
    box->setFocus();
}

void frmFileBackupRestore::cmdSourcePath_Click() { browse(txtSourcePath, true); }

void frmFileBackupRestore::cmdDestPath_Click() { browse(txtDestinationPath, false); }

void frmFileBackupRestore::cmdDetails_Click() {
    const bool show = msgDetails->isHidden();
    msgDetails->setVisible(show);
    // The height before the change is kept so that the child window grows or shrinks by the same
    // amount. Going from narrow to wide, for example, it grows by twips(kWideHeight) minus
    // twips(kNarrowHeight).
    const int before = height();
    setFixedSize(width(), twips(show ? kWideHeight : kNarrowHeight));
    // The child window holds a fixed size of its own: it grows and shrinks with the screen.
    if (QWidget* frame = subWindow())
        frame->setFixedSize(frame->width(), frame->height() + height() - before);
    cmdDetails->setText(show ? QStringLiteral("Cancel") : QStringLiteral("Details  >>"));
}

void frmFileBackupRestore::LoadDetailsGrid() {
    // Only the entries of the current mode are shown.
    const std::vector<LogEntry> entries = ReadLog(m_log, isBackupMode() ? LogKind::Backup : LogKind::Restore);
    // Setting the count to 0 first drops the items of the previous mode. With 3 entries the grid
    // then gets 4 rows: rows 0 to 2 are numbered 1 to 3, and row 3 is left empty.
    msgDetails->setRowCount(0);
    msgDetails->setRowCount(int(entries.size()) + 1);   // one empty row always ends the grid
    for (int n = 0; n < int(entries.size()); ++n) {
        const LogEntry& e = entries[size_t(n)];
        msgDetails->setItem(n, 0, cell(QString::number(n + 1), Qt::AlignCenter));
        msgDetails->setItem(n, 1, cell(data::displayDate(e.date), Qt::AlignCenter));
        msgDetails->setItem(n, 2, cell(e.path, Qt::AlignLeft | Qt::AlignVCenter));
    }
}

// Returns the screen to its starting state, which is backup mode with the live path as the source.
void frmFileBackupRestore::cmdCancel_Click() {
    txtSourcePath->clear();
    txtDestinationPath->clear();
    optBackUp->setChecked(true);
    optBackUp_Click();
}

void frmFileBackupRestore::cmdBackup_Click() {
    // Backup and restore share the one privilege code "B" of this screen.
    if (!modVaviDizer::CheckPrivilege(QStringLiteral("frmFileBackupRestore"), QStringLiteral("B"))) {
        Messages::information(QStringLiteral("You Have No Privilege To Take Backup Or Restore The Database"));
        return;
    }
    runOperation();
}

// The checks run in this order, each ending the operation on its first failure: empty boxes,
// suffix, same file, the program's own files, a folder as destination, a missing source, and the
// sticky-bit refusal. Only after all of them is the user asked anything.
void frmFileBackupRestore::runOperation() {
    const bool backup = isBackupMode();
    const QString source = txtSourcePath->text().trimmed();
    const QString destination = txtDestinationPath->text().trimmed();
    const QString folder = modVaviDizer::ApplicationFolder();
    // stop returns void, so each "return stop(...)" shows the message, focuses the offending box
    // and ends runOperation.
    auto stop = [](const QString& text, QLineEdit* box, Messages::Icon icon = Messages::Icon::Information) {
        Messages::show(text, icon);
        box->setFocus();
    };
    if (source.isEmpty())
        return stop(QStringLiteral("Enter Source Path"), txtSourcePath);
    if (destination.isEmpty())
        return stop(QStringLiteral("Enter Destination Path"), txtDestinationPath);
    const QString suffixText = QStringLiteral("Give File Name With %1 As Its Suffix").arg(kDatabaseSuffix);
    // endsWith compares case-sensitively here, so a name ending in ".DB" is refused. In restore
    // mode the destination, which is the live path, is not tested.
    if (!source.endsWith(kDatabaseSuffix))
        return stop(suffixText, txtSourcePath);
    if (backup && !destination.endsWith(kDatabaseSuffix))
        return stop(suffixText, txtDestinationPath);
    // SameFile is given the typed texts and resolves them itself, so two different spellings of
    // one file are also refused.
    if (SameFile(folder, source, destination))
        return stop(QStringLiteral("Source And Destination Paths Should Not Be Same"), txtSourcePath);
    // The database in use, its journal and the program's other files are never read or written as a
    // backup, whatever name or link leads to them.
    if (backup) {
        const QString own = OwnFileRefusal(folder, destination, Use::Destination);
        if (!own.isEmpty())
            return stop(own, txtDestinationPath);
        // A destination naming an existing folder is refused before any question, since a backup
        // needs a file name.
        if (QFileInfo(ResolvedPath(folder, destination)).isDir())
            return stop(QStringLiteral("'%1' Is A Folder.\rGive A File Name.").arg(destination),
                        txtDestinationPath);
    } else {
        const QString own = OwnFileRefusal(folder, source, Use::Source);
        if (!own.isEmpty())
            return stop(own, txtSourcePath);
    }
    // From here on the resolved paths are used for the file work, while the typed texts are kept
    // for the log.
    const QString sourcePath = ResolvedPath(folder, source);
    const QString destinationPath = ResolvedPath(folder, destination);
    // In backup mode this tests the live database's own path.
    if (!QFileInfo(sourcePath).isFile())
        return stop(QStringLiteral("Enter Source File Path Correctly"), txtSourcePath);

    // A step that the folder's sticky bit refuses is told before anything is asked.
    try {
        // Only the backup's destination is tested here; a restore's refusal comes later, after its
        // source has been checked.
        if (backup)
            RefuseBackupOverOthersFile(destinationPath);
    } catch (const data::DbError& e) {
        return stop(shell::FailureText(e), txtDestinationPath, Messages::Icon::Critical);
    }

    // Set when an existing file will be overwritten, which is always the case for a restore; it
    // adds the final "Old Database Will Be Lost" confirmation.
    bool replacing = false;
    if (backup) {
        if (QFileInfo::exists(destinationPath)) {
            const Messages::Answer a = Messages::show(
                QStringLiteral(
                    "File With The Given Name Already Exists\rDo You Want To Replace The Existing File "
                    "?\rFor Overwriting Click 'YES' Else Click 'NO' To Give Different Name"),
                Messages::Icon::Information, Messages::Buttons::YesNoCancel);
            if (a == Messages::Answer::Cancel)
                return;
            // No reopens the Save dialog for a new name and ends the operation, so Back up must be
            // pressed again.
            if (a == Messages::Answer::No)
                return cmdDestPath_Click();
            replacing = true;
        }
    } else {
        // Checked before anything is closed, whether or not the database file is there.
        const SourceCheck check = CheckRestoreSource(sourcePath, modVaviDizer::Settings().databaseKey);
        // NotOurs gets the program's own wording; for Unfit the check's problem text is shown
        // instead.
        if (check.verdict == SourceVerdict::NotOurs)
            return stop(
                QStringLiteral("The Source File Is Not A 'Plenor-VaviDizer' Database File. Select Correct "
                               "File"),
                txtSourcePath, Messages::Icon::Critical);
        if (check.verdict == SourceVerdict::Unfit)
            return stop(check.problem, txtSourcePath, Messages::Icon::Critical);
        try {
            // Asked after the source check and before the confirmation, so a restore that would be
            // refused never reaches the question.
            RefuseRestoreHere(folder);
        } catch (const data::DbError& e) {
            return Messages::critical(shell::FailureText(e));
        }
        if (!Messages::askYesNo(
                QStringLiteral("This Operation Will Delete Your Current Database And Restore The "
                               "Selected One\rThis Operation Cannot Be RolledBack\rFor Restoring "
                               "Click 'YES' Else Click 'NO' To Cancel This Operation"),
                Messages::Icon::Information))
            return;
        replacing = true;
    }
    // Cancelling here only reloads the grid and leaves the boxes as they are.
    if (replacing && Messages::show(QStringLiteral("Old Database Will Be Lost"), Messages::Icon::Information,
                                    Messages::Buttons::OkCancel) != Messages::Answer::Ok) {
        LoadDetailsGrid();
        return;
    }

    // BackupDatabase returns nothing, so a backup always leaves this at Done.
    Replacement done = Replacement::Done;
    try {
        // The wait cursor lives only inside the try block, so it is gone before any message below
        // is shown.
        const shell::WaitCursor wait;
        if (backup)
            BackupDatabase(modVaviDizer::gcnnVaviDizer, destinationPath,
                           modVaviDizer::Settings().databaseKey);
        else
            done = RestoreDatabase(modVaviDizer::gcnnVaviDizer, folder, sourcePath,
                                   modVaviDizer::Settings().databaseKey);
    } catch (const std::exception& e) {
        // A failed restore may have left the connection closed. When reopening also fails, the
        // program is already ending and no second message is shown.
        if (ConnectionIsBack())
            Messages::critical(shell::FailureText(e));
        return;
    }
    // Nothing was replaced in this case, so no log entry is written and the grid is not reloaded.
    if (done == Replacement::OtherWorkstations)
        return Messages::information(data::kOtherWorkstationsText);
    if (!backup) {
        // The school of the restored database, not of the one it replaced, even where it has none yet.
        modVaviDizer::ForgetSchool();
        // The timings are loaded before the details, in this order, after the school has been
        // forgotten.
        modVaviDizer::LoadSchoolTimings();
        modVaviDizer::LoadSchoolDetails();
    }
    Messages::information(backup ? QStringLiteral("Database Backup Completed")
                                 : QStringLiteral("Database Restore Completed"));
    // Written only after success, dated today, and holding the path as the user typed it: the
    // destination for a backup, the source for a restore.
    AddLogEntry(m_log, backup ? LogKind::Backup : LogKind::Restore, backup ? destination : source,
                QDate::currentDate());
    LoadDetailsGrid();
}

// Compaction is reached as a command rather than through the screen. The flow is: a refusal check,
// then one Ok/Cancel question, then CompactDatabase under a wait cursor, and finally the same
// connection recovery and workstation message as for a restore.
void CompactDatabaseCommand() {
    // Refused before the question where the step itself would refuse.
    try {
        RefuseCompactionHere(modVaviDizer::ApplicationFolder());
    } catch (const data::DbError& e) {
        return Messages::critical(shell::FailureText(e));
    }
    if (Messages::show(
            QStringLiteral("Before Compacting, All The Clients(If Applicable) Should Be Logged Out From "
                           "'Plenor-VaviDizer'\r\nDo You Want To Compact The Database ?"),
            Messages::Icon::Information, Messages::Buttons::OkCancel) != Messages::Answer::Ok)
        return;
    Replacement done = Replacement::Done;
    {
        // The wait cursor is held for the whole compaction and for any failure message shown from
        // the catch block.
        const shell::WaitCursor wait;
        try {
            done = CompactDatabase(modVaviDizer::gcnnVaviDizer, modVaviDizer::ApplicationFolder(),
                                   modVaviDizer::Settings().databaseKey);
        } catch (const std::exception& e) {
            if (ConnectionIsBack())
                Messages::critical(shell::FailureText(e));
            return;
        }
    }
    // OtherWorkstations means the database was left as it was, so no completion message is shown.
    if (done == Replacement::OtherWorkstations)
        return Messages::information(data::kOtherWorkstationsText);
    Messages::information(QStringLiteral("Database Compacting Completed"));
}

}   // namespace maintenance

#include "moc_frmFileBackupRestore.cpp"
