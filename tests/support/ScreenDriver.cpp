#include "support/ScreenDriver.h"

#include "shell/screens/ChildScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace testing {

ScreenDriver::ScreenDriver(const QString& formName) : m_screen(modVaviDizer::ShowForm(formName)) {
    if (m_screen && !QTest::qWaitForWindowActive(m_screen->window()))
        qWarning() << "the window of" << formName << "did not become active";
}

ScreenDriver::~ScreenDriver() {
    if (m_screen)
        m_screen->unloadScreen();
    delete m_screen.data();
}

QPushButton* ScreenDriver::button(const QString& name) const { return child<QPushButton>(name); }

QLineEdit* ScreenDriver::box(const QString& name) const { return child<QLineEdit>(name); }

void ScreenDriver::click(const QString& buttonName) const {
    QTest::mouseClick(button(buttonName), Qt::LeftButton);
}

void ScreenDriver::type(QLineEdit* box, const QString& text) const {
    box->clear();
    QTest::keyClicks(box, text);
}

void ScreenDriver::key(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    QWidget* target = focused();
    if (!target) {
        qWarning() << "no control has the focus for" << key;
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

void ScreenDriver::keys(const QString& text) const {
    for (const QChar c : text)
        if (QWidget* target = focused())
            QTest::keyClicks(target, QString(c));
}

QWidget* ScreenDriver::focused() const { return QApplication::focusWidget(); }

QString ScreenDriver::focusedName() const { return focused() ? focused()->objectName() : QString(); }

QStringList ScreenDriver::tabRing() const {
    QStringList met{focusedName()};
    for (int k = 0; k < 40; ++k) {
        key(Qt::Key_Tab);
        if (focusedName() == met.front())
            break;
        met << focusedName();
    }
    return met;
}

QStringList ScreenDriver::column(const QAbstractItemView* grid, int column) {
    QStringList texts;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        texts << grid->model()->index(r, column).data().toString();
    return texts;
}

QStringList ScreenDriver::items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

void ScreenDriver::clickCell(QAbstractItemView* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void AnswerNextMessageBox(QMessageBox::StandardButton answer, RealBox* seen) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, seen, tries] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++*tries > 1000) {   // no box came: give up rather than wait for ever
                qWarning("AnswerNextMessageBox: no message box opened");
                timer->deleteLater();
                timer->stop();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen->seen = true;
        seen->text = box->text();
        seen->title = box->windowTitle();
        seen->icon = box->icon();
        seen->width = box->width();
        if (QAbstractButton* b = box->button(answer))
            b->click();
        else
            box->reject();
    });
    timer->start();
}

}   // namespace testing
