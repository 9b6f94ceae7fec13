#pragma once
// A list whose rows are chosen on purpose: a click on a row, or Enter or Space on the row the cursor is
// on. Moving the cursor through the list chooses nothing, so that the question a chosen row asks is not
// asked of every row passed on the way. The keyboard always finds a row to stand on: a list reached by
// Tab stands on its first row, and a search hands the keyboard to the first row it listed.
//
//   m_rowChoice = new shell::RowChoice(dgdDetails, [this](int row) { chooseRow(row); });
//   ...
//   bool frmX::previewKey(QWidget* target, QKeyEvent* event) {
//       return m_rowChoice->chooseByKey(target, event) || ChildScreen::previewKey(target, event);
//   }

#include <QObject>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace shell {

class RowChoice : public QObject {
public:
    // Lives as long as the list; a click on a row calls `choose` with the row, under the guard.
    RowChoice(QAbstractItemView* list, std::function<void(int row)> choose);

    // For the screen's previewKey, which sees Enter before the list does: Enter or Space on the list's
    // current row chooses it. True when the key chose a row (the key is then spent).
    bool chooseByKey(const QWidget* target, const QKeyEvent* event) const;

    // After a search filled the list: the keyboard goes to the list, on its first row. Nothing moves when
    // the list holds no row.
    void takeKeyboard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the first row current (at its first shown column) when no row is; chooses nothing.
    void standOnARow();

    QAbstractItemView* m_list;
    std::function<void(int)> m_choose;
};

}   // namespace shell
