#include "shell/screens/RowChoice.h"

#include "shell/screens/Guard.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace shell {

RowChoice::RowChoice(QAbstractItemView* list, std::function<void(int row)> choose)
    : QObject(list), m_list(list), m_choose(std::move(choose)) {
    ConnectGuarded(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_choose(index.row());
    });
}

bool RowChoice::chooseByKey(const QWidget* target, const QKeyEvent* event) const {
    const int key = event->key();
    if (target != m_list || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) ||
        !m_list->currentIndex().isValid())
        return false;
    m_choose(m_list->currentIndex().row());
    return true;
}

}   // namespace shell
