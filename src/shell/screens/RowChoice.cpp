#include "shell/screens/RowChoice.h"

#include "shell/screens/Guard.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTableView>

namespace shell {

RowChoice::RowChoice(QAbstractItemView* list, std::function<void(int row)> choose)
    : QObject(list), m_list(list), m_choose(std::move(choose)) {
    ConnectGuarded(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            m_choose(index.row());
    });
    m_list->installEventFilter(this);
}

bool RowChoice::chooseByKey(const QWidget* target, const QKeyEvent* event) const {
    const int key = event->key();
    if (target != m_list || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) ||
        !m_list->currentIndex().isValid())
        return false;
    m_choose(m_list->currentIndex().row());
    return true;
}

void RowChoice::takeKeyboard() {
    if (!m_list->model() || m_list->model()->rowCount(m_list->rootIndex()) == 0)
        return;
    standOnARow();
    m_list->setFocus(Qt::OtherFocusReason);
}

void RowChoice::standOnARow() {
    const QAbstractItemModel* model = m_list->model();
    if (!model || m_list->currentIndex().isValid() || model->rowCount(m_list->rootIndex()) == 0)
        return;
    // The code columns are hidden: the cursor stands on the first column the user sees.
    int column = 0;
    if (const auto* table = qobject_cast<const QTableView*>(m_list))
        while (column + 1 < model->columnCount(m_list->rootIndex()) && table->isColumnHidden(column))
            ++column;
    m_list->setCurrentIndex(model->index(0, column, m_list->rootIndex()));
}

bool RowChoice::eventFilter(QObject* watched, QEvent* event) {
    // Reached by the keyboard (a click makes the row it hits current itself): Enter and Space have a
    // row to choose at once, and the user sees where the cursor stands.
    if (watched == m_list && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        standOnARow();
    return QObject::eventFilter(watched, event);
}

}   // namespace shell
