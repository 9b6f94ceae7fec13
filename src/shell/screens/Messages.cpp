#include "shell/screens/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace Messages {

namespace {
Script* gScript = nullptr;
int gOpen = 0;
bool gJustClosed = false;

Answer defaultAnswer(Buttons b) {
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    }
    return Answer::Ok;
}

QMessageBox::Icon qtIcon(Icon i) {
    switch (i) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
}   // namespace

QString displayText(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int openCount() { return gOpen; }
bool justClosed() { return gJustClosed; }

Script::Script() { gScript = this; }
Script::~Script() {
    if (gScript == this)
        gScript = nullptr;
}

QStringList Script::texts() const {
    QStringList l;
    for (const Shown& s : shown)
        l << s.text;
    return l;
}

Answer show(const QString& text, Icon icon, Buttons buttons, const QString& title) {
    const Shown shown{text, title, icon, buttons};
    if (gScript) {
        gScript->shown.append(shown);
        ++gOpen;
        if (gScript->m_onShow)
            gScript->m_onShow(shown);
        --gOpen;
        if (gScript->m_answers.empty())
            return defaultAnswer(buttons);
        const Answer a = gScript->m_answers.front();
        gScript->m_answers.pop_front();
        return a;
    }

    QMessageBox box(qtIcon(icon), title, displayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *ok = nullptr, *cancel = nullptr, *yes = nullptr, *no = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        ok = box.addButton(QMessageBox::Ok);
        box.setEscapeButton(ok);
        break;
    case Buttons::OkCancel:
        ok = box.addButton(QMessageBox::Ok);
        cancel = box.addButton(QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setEscapeButton(no);
        break;
    case Buttons::YesNoCancel:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        cancel = box.addButton(QMessageBox::Cancel);
        break;
    }
    ++gOpen;
    box.exec();
    --gOpen;
    gJustClosed = true;
    QTimer::singleShot(0, [] { gJustClosed = false; });

    QAbstractButton* clicked = box.clickedButton();
    if (clicked == ok)
        return Answer::Ok;
    if (clicked == yes)
        return Answer::Yes;
    if (clicked == no)
        return Answer::No;
    if (clicked == cancel)
        return Answer::Cancel;
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

}   // namespace Messages
