#pragma once
// An add button beside a list opens the master that adds rows to the list, as the master's menu would
// but without a privilege check. When that master closes (by mouse or keyboard, whichever window is
// active then), the screen reads its list again and chooses the row added there last, or keeps its choice
// when none was added: `offer` gets that row's code, 0 for none.
//
//   new shell::AddButton(cmdAddState, {"frmStateMaster", "StateMaster", "StateCode"},
//                        [this](int added) { masters::offerAdded(dbcStateName, ..., added); });

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QPushButton;

namespace shell {

class ChildScreen;

// The master's screen and the table and code column of the rows it adds (names from a fixed list in code).
struct AddedMaster {
    QString form;
    QString table;
    QString codeColumn;
};

class AddButton : public QObject {
public:
    // Lives as long as the button; `offer` runs under the guard.
    AddButton(QPushButton* button, AddedMaster master, std::function<void(int added)> offer);

private:
    void open();
    void closed();

    AddedMaster m_master;
    std::function<void(int)> m_offer;
    QPointer<ChildScreen> m_open;   // the master this button opened and waits for
    int m_nextCodeBeforeAdd = 0;    // the master's next code when the button opened it
};

}   // namespace shell
