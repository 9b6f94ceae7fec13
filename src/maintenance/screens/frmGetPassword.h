#pragma once
// The delete utilities' password prompt: a modal dialog. The opener sets intDeleteValue (1 work
// allotments, 2 manual periods, 3 phase I periods, 4 phase II periods) and shows it with exec(); the
// right password runs that utility, sets intDeleteValue back to 0 and closes the prompt.

#include <QDialog>
#include <functional>

class QLineEdit;

namespace maintenance {

class frmGetPassword : public QDialog {
    Q_OBJECT

public:
    explicit frmGetPassword(QWidget* parent = nullptr);

    static inline int intDeleteValue = 0;

    // True when the trimmed text is the utilities' password (with case).
    static bool IsUtilityPassword(const QString& typed);

    // The utility that a value of intDeleteValue runs; tests put their own in place (empty: the default).
    static void SetUtilityHook(std::function<void(int)> hook);

private:
    void cmdOK_Click();
    QLineEdit* txtPassword;
};

// Runs the delete utility that the value names; any other value runs nothing.
void RunDeleteUtility(int value);

}   // namespace maintenance
