#pragma once
// The delete utilities' password prompt: a modal dialog. The menu sets intDeleteValue (1 work
// allotments, 2 manual periods, 3 phase I periods, 4 phase II periods) and shows it with exec(); the
// right password runs that utility, sets intDeleteValue back to 0 and closes the prompt whatever the
// utility ended with. A wrong one leaves the prompt open with the text in the box, for another try.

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

    // What each of the four menu items does: sets intDeleteValue and shows a new prompt modally.
    static void Show(int deleteValue);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    QLineEdit* txtPassword;
};

// Runs the delete utility that the value names, with its refusal, question and messages; any other
// value runs nothing.
void RunDeleteUtility(int value);

}   // namespace maintenance
