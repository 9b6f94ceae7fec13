/*
 * Draws the table's next code when the button first opens its master and again when that master
 * unloads, and offers the screen the last added code from the difference.
 */
#include "shell/screens/AddButton.h"

#include "shell/screens/ChildScreen.h"
#include "shell/screens/Guard.h"
#include "shell/screens/modVaviDizer.h"

#include <QPushButton>

namespace shell {

AddButton::AddButton(QPushButton* button, AddedMaster master, std::function<void(int added)> offer)
    : QObject(button), m_master(std::move(master)), m_offer(std::move(offer)) {
    PassedOverByEnter(button);
    ConnectGuarded(button, &QPushButton::clicked, this, [this] { open(); });
}

void AddButton::open() {
    // Pressed again while its master is still open: rows added since the first press still count.
    if (!m_open)
        m_nextCodeBeforeAdd =
            modVaviDizer::GenerateCode(modVaviDizer::gcnnVaviDizer, m_master.table, m_master.codeColumn);
    ChildScreen* opened = modVaviDizer::ShowForm(m_master.form);
    // A null result, or the master already waited for, adds no second unloaded connection.
    if (!opened || opened == m_open)
        return;
    m_open = opened;
    ConnectGuarded(opened, &ChildScreen::unloaded, this, [this] { closed(); });
}

void AddButton::closed() {
    m_open = nullptr;
    const int next =
        modVaviDizer::GenerateCode(modVaviDizer::gcnnVaviDizer, m_master.table, m_master.codeColumn);
    // Next code 8 before and 10 after offers 9, the highest code; next code still 8 offers 0.
    m_offer(next > m_nextCodeBeforeAdd ? next - 1 : 0);
}

}   // namespace shell
