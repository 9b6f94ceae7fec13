#pragma once
// Database backup and restore: backup copies the database in use to a file the user names; restore
// puts a chosen backup in its place. Each completed operation is logged in BackupRestoreDetails.db,
// whose entries the Details button shows.

#include "data/Database.h"
#include "shell/screens/ChildScreen.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace maintenance {

class frmFileBackupRestore : public shell::ChildScreen {
    Q_OBJECT

public:
    frmFileBackupRestore();

    bool isBackupMode() const;

private:
    void optBackUp_Click();
    void optRecovery_Click();
    void cmdSourcePath_Click();
    void cmdDestPath_Click();
    void cmdDetails_Click();
    void cmdBackup_Click();
    void cmdCancel_Click();
    void LoadDetailsGrid();
    void runOperation();
    void browse(QLineEdit* box, bool existingFile);

    QRadioButton* optBackUp;
    QRadioButton* optRecovery;
    QLineEdit* txtSourcePath;
    QLineEdit* txtDestinationPath;
    QPushButton* cmdSourcePath;
    QPushButton* cmdDestPath;
    QPushButton* cmdDetails;
    QPushButton* cmdBackup;
    QTableWidget* msgDetails;
    data::Database m_log;
    QString m_databasePath;
};

// The Compress Database Size menu: asks, compacts and reports.
void CompactDatabaseCommand();

}   // namespace maintenance
