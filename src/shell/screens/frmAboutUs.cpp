#include "shell/screens/frmAboutUs.h"

#include "shell/screens/Movie.h"

#include <QMdiSubWindow>

namespace shell {

frmAboutUs::frmAboutUs()
    : ChildScreen(QStringLiteral("frmAboutUs"), QStringLiteral("About Us"), -1),
      m_movie(new Movie(QSize(twips(7860), twips(6330)), 16, QStringLiteral("Plenor - VaviDizer"),
                        {{QStringLiteral("cmdClose"), QStringLiteral("&Close"), QStringLiteral("quit"),
                          QStringLiteral("quit")}},
                        {}, this)) {
    setFixedSize(twips(8010), twips(6510));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_movie->setObjectName(QStringLiteral("swfAboutUs"));
    m_movie->move(twips(60), twips(90));
    connect(m_movie, &Movie::fsCommand, this, &frmAboutUs::swfAboutUs_FSCommand);
    m_movie->play();
}

void frmAboutUs::swfAboutUs_FSCommand(const QString&, const QString& args) {
    if (args != QLatin1String("quit"))
        return;
    // The box goes out of sight at once but is unloaded only after the animation's signal has returned.
    if (subWindow())
        subWindow()->hide();
    else
        hide();
    QMetaObject::invokeMethod(this, &ChildScreen::unloadScreen, Qt::QueuedConnection);
}

bool frmAboutUs::event(QEvent* event) {
    // Placed in its child window: that window gets no title bar or frame.
    if (event->type() == QEvent::ParentChange)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    return ChildScreen::event(event);
}

}   // namespace shell

#include "moc_frmAboutUs.cpp"
