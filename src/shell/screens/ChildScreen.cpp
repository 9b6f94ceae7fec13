#include "shell/screens/ChildScreen.h"

#include "data/Database.h"
#include "data/HeldFolder.h"
#include "data/StickyFolder.h"
#include "shell/screens/BackgroundArea.h"
#include "shell/screens/CellEditors.h"
#include "shell/screens/DateBox.h"
#include "shell/screens/Guard.h"
#include "shell/screens/Messages.h"
#include "shell/screens/Refusals.h"
#include "shell/screens/ScopedOverride.h"
#include "shell/screens/ScreenCatalog.h"
#include "shell/screens/modVaviDizer.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <fcntl.h>

namespace shell {

namespace {
QList<ChildScreen*> gScreens;   // the loaded screens, oldest first
QPointer<QMainWindow> gMainWindow;
QPointer<ChildScreen> gActiveScreen;   // the screen that was last activated
QPointer<ChildScreen> gOpening;        // the screen ShowForm is bringing in front (it gives the keyboard)
QPointer<QWidget> gActiveWindow;       // the top-level window that was last activated
bool gActiveIsBox = false;
bool gPreviousWasBox = false;
bool gTookOverFromOther = false;   // the last activation followed another window of the program
// A screen closing is bringing the one under it back: that one is activated whatever box just closed (the
// closing screen's own question, "Do You Want To Exit ... ?", among them).
bool gBringingBack = false;

QMdiArea* mdiArea() { return gMainWindow ? qobject_cast<QMdiArea*>(gMainWindow->centralWidget()) : nullptr; }
}   // namespace

// Sees every key of the program before the focused control, hands those of a child screen to the
// screen, keeps track of the active top-level window, and keeps child windows from being dragged.
class ScreenKeys : public QObject {
public:
    static void install() {
        static ScreenKeys* keys = nullptr;
        if (!keys && qApp) {
            keys = new ScreenKeys(qApp);
            qApp->installEventFilter(keys);
        }
        WatchRefusals();
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::ShortcutOverride: {
            // The screen's own access keys (Sea&rch, &User Name) come before the main window's menus
            // that share their letter: the key then reaches the screen as a key press.
            ChildScreen* s = ScreenOf(w);
            if (s && s->isLoaded() && mnemonicTarget(s, static_cast<QKeyEvent*>(e))) {
                e->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            ChildScreen* s = ScreenOf(w);
            if (!s || !s->isLoaded())
                return false;
            // A key handler that fails has its failure shown and the key swallowed. A key that stands for
            // the click on a grid's cell is that click, before the screen's own keys.
            bool swallowed = true;
            Guarded([&] {
                swallowed =
                    CellBoxKey(w, static_cast<QKeyEvent*>(e)) || s->previewKey(w, static_cast<QKeyEvent*>(e));
            });
            if (swallowed) {
                e->accept();
                return true;
            }
            if (QWidget* target = mnemonicTarget(s, static_cast<QKeyEvent*>(e))) {
                activateMnemonic(target);
                return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            if (ChildScreen* s = ScreenOf(w); s && s->isLoaded()) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
                NoteCellEditor(s, w);
                CellBoxGridEntered(w, reason);
                if (w != s->m_keyboardAt) {
                    s->m_keyboardBefore = s->m_keyboardAt;
                    s->m_keyboardAt = w;
                    s->m_keyboardTakenBy = reason;
                }
            }
            return false;
        case QEvent::FocusOut:
            return CellEditorClosing(w);
        case QEvent::Show:
            // A box laid over a cell again while it kept the keyboard takes no new focus.
            if (ChildScreen* s = ScreenOf(w);
                s && s->isLoaded() && QApplication::focusWidget() &&
                (QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget())))
                NoteCellEditor(s, QApplication::focusWidget());
            return false;
        case QEvent::Hide:
            ForgetCellEditor(w);
            // A dialog closing while the program has the keyboard hands it to the window under it. An X11
            // session may already have taken the activation from the closing dialog: the program still
            // has the keyboard while the platform gives it one of its windows.
            if (w->isWindow() && qobject_cast<QDialog*>(w) &&
                (QApplication::activeWindow() || QGuiApplication::focusWindow()))
                QTimer::singleShot(
                    0, qApp, [closed = QPointer<QWidget>(w), parent = QPointer<QWidget>(w->parentWidget())] {
                        returnKeyboard(closed, parent);
                    });
            return false;
        case QEvent::WindowActivate:
            if (w->isWindow()) {
                // The same window again: the program comes back from another application.
                gTookOverFromOther = w != gActiveWindow;
                if (gTookOverFromOther) {
                    gPreviousWasBox = gActiveIsBox;
                    gActiveWindow = w;
                    gActiveIsBox = qobject_cast<QMessageBox*>(w) != nullptr;
                }
            }
            return false;
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // A click on a child screen's frame brings it forward, but a drag does not move it and a
            // double click does not maximise it.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && qobject_cast<ChildScreen*>(sub->widget()))
                return e->type() == QEvent::MouseButtonDblClick ||
                       static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton;
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // After a dialog closed: when no window of the program is left active (a dialog closed inside a
    // dialog that closed with it, the platform's own choice of a window that is gone), the open modal
    // dialog takes the keyboard, else the nearest open window under the closed one, else the main window.
    static void returnKeyboard(const QPointer<QWidget>& closed, const QPointer<QWidget>& parent) {
        if (closed && closed->isVisible())
            return;
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            return;
        QWidget* target = QApplication::activeModalWidget();
        for (QWidget* p = parent; !target && p; p = p->window()->parentWidget())
            if (p->window()->isVisible())
                target = p->window();
        if (!target)
            target = modVaviDizer::MainWindow();
        if (!target || !target->isVisible())
            return;
        target->activateWindow();
    }

    // The enabled, visible button or labelled box of the screen whose access key the key is.
    static QWidget* mnemonicTarget(ChildScreen* s, const QKeyEvent* k) {
        if (k->modifiers() != Qt::AltModifier || k->key() < Qt::Key_A || k->key() > Qt::Key_Z)
            return nullptr;
        const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(k->key())));
        auto usable = [s](QWidget* x) { return x && x->isEnabled() && x->isVisibleTo(s); };
        for (auto* b : s->findChildren<QAbstractButton*>())
            if (usable(b) && QKeySequence::mnemonic(b->text()) == pressed)
                return b;
        for (auto* l : s->findChildren<QLabel*>())
            if (usable(l) && usable(l->buddy()) && QKeySequence::mnemonic(l->text()) == pressed)
                return l;
        return nullptr;
    }
    // What Qt does for an access key of its own: a button is pressed, a label hands the focus on. A box
    // that refuses to be left stops the key there, as it stops a click on the button: the button is
    // pressed only when it got the keyboard without a word. Cancel, Exit and the buttons a box lets go to
    // quietly still act.
    static void activateMnemonic(QWidget* target) {
        if (auto* l = qobject_cast<QLabel*>(target)) {
            AskForKeyboard(l->buddy(), Qt::ShortcutFocusReason);
        } else if (auto* b = qobject_cast<QAbstractButton*>(target)) {
            const QPointer<QAbstractButton> button(b);
            if (AskForKeyboard(b, Qt::ShortcutFocusReason) && button)
                button->animateClick();
        }
    }
};

void embed(ChildScreen* s) {
    QMdiArea* area = mdiArea();
    auto* sub = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWidget(s);
    sub->setSystemMenu(nullptr);
    sub->setWindowTitle(s->caption());
    area->addSubWindow(sub);
    // The child window keeps the screen's own size (a screen that set none gets its size hint).
    if (s->minimumSize() != s->maximumSize()) {
        s->adjustSize();
        s->setFixedSize(s->size());
    }
    sub->ensurePolished();
    sub->resize(sub->minimumSizeHint());
    sub->setFixedSize(sub->size());
    s->m_subWindow = sub;
    modVaviDizer::CenterForm(s, area);
    QObject::connect(area, &QMdiArea::subWindowActivated, s, [s](QMdiSubWindow* active) {
        if (!active || active != s->m_subWindow)
            return;
        s->fireActivated();
        // Brought in front (a screen closed over it, Ctrl+Tab, Ctrl+F6): the area gives the keyboard back
        // to the control the screen last had, but leaves it nowhere when that one was turned off since.
        if (s->isLoaded() && s != gOpening && QApplication::activeWindow() == s->window())
            TakeKeyboard(s);
    });
}

ChildScreen::ChildScreen(const QString& formName, const QString& caption, int helpNumber, QWidget* parent)
    : QWidget(parent), m_formName(formName), m_caption(caption), m_helpNumber(helpNumber) {
    ScreenKeys::install();
    setObjectName(formName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    gScreens.append(this);
}

ChildScreen::~ChildScreen() { gScreens.removeOne(this); }

QPushButton* ChildScreen::addButton(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

bool ChildScreen::exitScreen() {
    if (!m_loaded)
        return false;
    if (!modVaviDizer::ConfirmExit(m_caption)) {
        keyboardBackFromExit();
        return false;
    }
    unloadScreen();
    return true;
}

void ChildScreen::keyboardBackFromExit() {
    // Exit took the keyboard by a click or its access key on the way to the question: the user stays, so
    // the keyboard goes back where they were typing (Esc never moved it).
    QWidget* exit = m_keyboardAt;
    QWidget* before = m_keyboardBefore;
    if (!m_loaded || !exit || focusWidget() != exit || exit->objectName() != QLatin1String("cmdExit") ||
        (m_keyboardTakenBy != Qt::MouseFocusReason && m_keyboardTakenBy != Qt::ShortcutFocusReason) ||
        !before || !isAncestorOf(before) || !before->isEnabled() || !before->isVisibleTo(this))
        return;
    // As it comes back after any box: no leaving of Exit, no way into the box.
    before->setFocus(Qt::ActiveWindowFocusReason);
}

void ChildScreen::unloadScreen() {
    if (!m_loaded)
        return;
    m_loaded = false;
    gScreens.removeOne(this);
    if (gActiveScreen == this)
        gActiveScreen = nullptr;
    unloading();
    m_closing = true;
    if (m_subWindow) {
        // The screen the area brings forward in its place comes back: it is activated (a screen that
        // reloads then shows what is stored) and takes the keyboard, even when the control it last had was
        // turned off meanwhile (the area would leave the keyboard nowhere).
        const ScopedOverride bringingBack(gBringingBack, true);
        m_subWindow->close();
        if (QMdiArea* area = mdiArea(); area && area->activeSubWindow())
            if (auto* next = qobject_cast<ChildScreen*>(area->activeSubWindow()->widget());
                next && next != this) {
                next->fireActivated();
                TakeKeyboard(next);
            }
    } else {
        close();
    }
    emit unloaded();
    modVaviDizer::SetBackground();
    if (m_restoresStatusBar)
        modVaviDizer::ShowStatusBar();
}

void ChildScreen::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    if (m_refusesClose) {
        event->ignore();
        return;
    }
    // A screen that may be closed from outside unloads as its Exit would, without the question.
    event->accept();
    m_closing = true;
    unloadScreen();
}

void ChildScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        StretchLastColumns(this);
        fireActivated();
    }
}

bool ChildScreen::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isWindow() && !ReturnedFromMessageBox())
        fireActivated();
    return QWidget::event(event);
}

void ChildScreen::fireActivated() {
    if (!m_loaded || gActiveScreen == this)
        return;
    gActiveScreen = this;
    // The first activation opens the screen, whatever came just before it: a question answered on the
    // way (the start's "wait again?", whose wait kept the program from settling since) leaves nothing
    // typed here to lose. A screen brought back as the one over it closes is the user coming back to
    // it, whatever that one asked on its way out. Only a box of its own closing is not.
    if (!m_activatedOnce || gBringingBack || !ActivatedByMessageBox()) {
        m_activatedOnce = true;
        activated();
    }
}

bool ChildScreen::previewKey(QWidget* target, QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (closeCellEditor(target))
            return true;
        auto* exit = findChild<QAbstractButton*>(QStringLiteral("cmdExit"));
        if (!exit || !exit->isEnabled())
            return false;
        exit->click();
        return true;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(event->modifiers() & Qt::ControlModifier)) {
        // Tab leaves a date box as it leaves any box; the arrow keys move between its day, month and year.
        // A box over a grid's cell is left for the control after (or before) its grid. Ctrl+Tab is the
        // main window's, moving between the open screens.
        const bool backwards = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget* from = GridOfCellBox(target);
        if (!from && qobject_cast<DateBox*>(target))
            from = target;
        if (from) {
            if (backwards)
                FocusPreviousControl(this, from);
            else
                FocusNextControl(this, from);
            return true;
        }
    }
    if (!m_keyPreview)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter moves on, on a button too (Space and the access keys press a button), past the add
        // buttons beside the lists to the next box that takes input.
        FocusNextInput(this, target);
        return true;
    }
    if (key == Qt::Key_F1) {
        if (m_helpNumber >= 0) {
            modVaviDizer::glngHelpScreenNo = m_helpNumber;
            modVaviDizer::ShowForm(QStringLiteral("frmHelp"));
        }
        return true;
    }
    const QString text = event->text();
    return (m_swallowApostrophe && text == QLatin1String("'")) ||
           (m_swallowDoubleQuote && text == QLatin1String("\""));
}

namespace {
constexpr char kPassedOverByEnter[] = "passedOverByEnter";

void focusAlongChain(QWidget* screen, QWidget* from, bool backwards, bool byEnter = false) {
    if (!from || !screen->isAncestorOf(from))
        from = screen;
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = backwards ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == from)
            return;
        // Past `from` is past its own parts too (a grid's boxes laid over its cells).
        const bool inside = from != screen && from->isAncestorOf(w);
        if (!inside && screen->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(screen) &&
            !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
            !(byEnter && w->property(kPassedOverByEnter).toBool())) {
            w->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}
}   // namespace

void FocusNextControl(QWidget* screen, QWidget* from) { focusAlongChain(screen, from, false); }

void FocusPreviousControl(QWidget* screen, QWidget* from) { focusAlongChain(screen, from, true); }

void FocusNextInput(QWidget* screen, QWidget* from) { focusAlongChain(screen, from, false, true); }

void PassedOverByEnter(QWidget* button) { button->setProperty(kPassedOverByEnter, true); }

void StretchLastColumns(QWidget* screen) {
    for (QTableView* grid : screen->findChildren<QTableView*>())
        if (!grid->horizontalHeader()->isHidden() && !grid->property(kColumnsKept).toBool())
            grid->horizontalHeader()->setStretchLastSection(true);
}

bool LeftByUser(QObject* watched, const QEvent* event, const Leaving& except) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || event->type() != QEvent::FocusOut || Messages::openCount() > 0)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        QApplication::activePopupWidget())
        return false;
    QWidget* to = QApplication::focusWidget();
    if (!to || to == control || control->isAncestorOf(to))
        return false;
    if (ChildScreen* screen = ScreenOf(control);
        screen ? !screen->isAncestorOf(to) : to->window() != control->window())
        return false;
    // Cancel and Exit throw away what is not saved: pressed by a click or by an access key, they take the
    // keyboard from a box that has nothing left to check. (Esc clicks Exit without moving the keyboard.)
    if ((reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) &&
        qobject_cast<QAbstractButton*>(to) &&
        (to->objectName() == QLatin1String("cmdCancel") || to->objectName() == QLatin1String("cmdExit")))
        return false;
    // Controls that see to the control themselves do so when they are pressed; Tab and Shift+Tab onto
    // them only move the keyboard, and leave.
    if (except.exceptInto && except.exceptInto->isAncestorOf(to) &&
        (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
        return false;
    if (except.onlyByTheUser && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::MouseFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
    // The control's check runs now: whatever asked the leaving, its answer is the control's own.
    CheckingLeaving(control, to, event);
    return true;
}

ChildScreen* ScreenOf(const QWidget* w) {
    for (auto* p = const_cast<QWidget*>(w); p; p = p->parentWidget()) {
        if (auto* s = qobject_cast<ChildScreen*>(p))
            return s;
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

const QWidget* LeavingScope(const QWidget* w) {
    if (const ChildScreen* screen = ScreenOf(w))
        return screen;
    return w->window();
}

bool ActivatedByMessageBox() { return Messages::openCount() > 0 || Messages::justClosed() || gActiveIsBox; }

bool ReturnedFromMessageBox() { return ActivatedByMessageBox() || gPreviousWasBox; }

bool ReturnedFromOtherWindow() { return gTookOverFromOther; }

// ShowForm's work, run under the guard.
void showScreen(ChildScreen* s);

}   // namespace shell

namespace modVaviDizer {

using shell::ChildScreen;

void SetMainWindow(QMainWindow* window) {
    shell::ScreenKeys::install();
    shell::gMainWindow = window;
}

QMainWindow* MainWindow() { return shell::gMainWindow; }

ChildScreen* FindForm(const QString& formName) {
    for (ChildScreen* s : shell::gScreens)
        if (s->isLoaded() && s->formName() == formName)
            return s;
    return nullptr;
}

QList<ChildScreen*> LoadedForms() { return shell::gScreens; }

ChildScreen* ShowForm(const QString& formName) {
    ChildScreen* s = FindForm(formName);
    // A screen whose load fails has its failure shown and does not open.
    if (!s && !shell::Guarded([&] { s = shell::CreateScreen(formName); }))
        return nullptr;
    if (s)
        ShowForm(s);
    return s;
}

void ShowForm(ChildScreen* s) {
    shell::Guarded([s] { shell::showScreen(s); });
}

ChildScreen* ShowFormAfresh(const QString& formName) {
    if (ChildScreen* open = FindForm(formName))
        open->unloadScreen();
    return ShowForm(formName);
}

}   // namespace modVaviDizer

namespace shell {

void TakeKeyboard(QWidget* screen) {
    if (!screen)
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && screen->isAncestorOf(focused))
        return;
    QWidget* w = screen->focusWidget();   // where the screen last had (or its load put) the focus
    if (auto* s = qobject_cast<ChildScreen*>(screen); !w && s && s->isAncestorOf(s->m_keyboardAt))
        w = s->m_keyboardAt;
    if (!w || !w->isEnabled() || !w->isVisibleTo(screen))
        FocusNextControl(screen, nullptr);
    else
        w->setFocus(Qt::ActiveWindowFocusReason);
}

void showScreen(ChildScreen* s) {
    using namespace modVaviDizer;
    if (!s || !s->isLoaded())
        return;
    QMdiArea* area = mdiArea();
    if (auto* bg = qobject_cast<BackgroundArea*>(area)) {
        const int n = BackgroundPictureNumber(true, IsSmallScreen());
        bg->setPicture(n, ExtractResource(n, gstrTempPath, QStringLiteral("jpg")));
    }
    // The control the screen's load gave the focus; moving the screen into its child window forgets it.
    const QPointer<QWidget> loadFocus = s->m_shownOnce ? nullptr : s->focusWidget();
    if (area) {
        if (!s->subWindow())
            embed(s);
        const ScopedOverride opening(gOpening, s);
        s->subWindow()->show();
        area->setActiveSubWindow(s->subWindow());
        s->subWindow()->raise();
    } else {
        // No main window: the screen is a fixed window of its own, in the middle of the screen.
        if (!s->isVisible() && QGuiApplication::primaryScreen()) {
            s->adjustSize();
            const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
            s->move(r.center() - QPoint(s->width() / 2, s->height() / 2));
        }
        s->show();
        s->raise();
        s->activateWindow();
    }
    s->fireActivated();
    // The screen takes the keyboard at once, so that its keys (Esc, the access keys, F1) work without a
    // click first.
    if (!s->isLoaded())
        return;
    if (loadFocus && loadFocus->isEnabled() && s->isAncestorOf(loadFocus))
        loadFocus->setFocus(Qt::ActiveWindowFocusReason);
    else
        TakeKeyboard(s);
}

}   // namespace shell

namespace modVaviDizer {

void CenterForm(QWidget* screen, QWidget* container) {
    if (!screen || !container)
        return;
    QWidget* moved = screen;
    if (auto* s = qobject_cast<ChildScreen*>(screen); s && s->subWindow())
        moved = s->subWindow();
    QSize inner = container->contentsRect().size();
    if (auto* area = qobject_cast<QMdiArea*>(container))
        inner = area->viewport()->size();
    moved->move((inner.width() - moved->width()) / 2, (inner.height() - moved->height()) / 2);
}

void ClearControls(QWidget* screen) {
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (auto* date = qobject_cast<shell::DateBox*>(w)) {
            date->setDate(QDate::currentDate());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The text boxes inside combo and spin boxes belong to those; a date box is cleared above.
            if (!qobject_cast<QComboBox*>(edit->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                edit->clear();
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
            text->clear();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                combo->setEditText(QStringLiteral(" "));
            else
                combo->setCurrentIndex(combo->findText(QStringLiteral(" ")));
        } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            const int fixedRows = grid->property("fixedRows").toInt();
            grid->setRowCount(fixedRows);
            grid->setRowCount(fixedRows + 1);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(false);
        }
    }
}

bool ConfirmExit(const QString& caption) {
    if (!gblnConfirmExit)
        return true;
    return Messages::show(QStringLiteral("Do You Want To Exit ") + caption + QStringLiteral(" ?"),
                          Messages::Icon::Information, Messages::Buttons::YesNo,
                          caption) == Messages::Answer::Yes;
}

bool IsChildFormOpen() { return !shell::gScreens.isEmpty(); }

bool IsOtherFormOpen(const QWidget* screen, const QString&) {
    for (ChildScreen* s : shell::gScreens)
        if (s != screen && s->formName() != QLatin1String("frmAboutUs"))
            return true;
    return false;
}

bool IsGenerationFormOpen() {
    return FindForm(QStringLiteral("frmCombinedSubjectEntry")) ||
           FindForm(QStringLiteral("frmAutoGenerationPhaseI"));
}

void SetBackground() {
    auto* bg = qobject_cast<shell::BackgroundArea*>(shell::mdiArea());
    if (!bg)
        return;
    const int n = BackgroundPictureNumber(IsChildFormOpen(), IsSmallScreen());
    bg->setPicture(n, ExtractResource(n, gstrTempPath, QStringLiteral("jpg")));
}

namespace {
const char* const kHiddenGroups[] = {"mnuMasters", "mnuVaviDizerEntry", "mnuReports"};

void setGroupsVisible(bool visible) {
    if (!MainWindow())
        return;
    for (const char* name : kHiddenGroups)
        if (auto* a = MainWindow()->findChild<QAction*>(QLatin1String(name)))
            a->setVisible(visible);
}

void setStatusBarVisible(bool visible) {
    if (!MainWindow())
        return;
    if (auto* bar = MainWindow()->findChild<QStatusBar*>(QStringLiteral("StatusBar1")))
        bar->setVisible(visible);
}
}   // namespace

void HideMenus() { setGroupsVisible(false); }

void ShowMenus() {
    if (!gblnSchoolSetupOpen)
        setGroupsVisible(true);
}

void HideStatusBar() { setStatusBarVisible(false); }

void ShowStatusBar() {
    if (!IsGenerationFormOpen())
        setStatusBarVisible(true);
}

bool IsSmallScreen(int widthPixels, int heightPixels) {
    const int w = widthPixels * 15, h = heightPixels * 15;
    return w >= 11000 && w <= 12500 && h >= 8500 && h <= 9500;
}

bool IsSmallScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && IsSmallScreen(screen->size().width(), screen->size().height());
}

int BackgroundPictureNumber(bool childOpen, bool smallScreen) {
    return childOpen ? (smallScreen ? 1004 : 1002) : (smallScreen ? 1003 : 1001);
}

namespace {
// Temp, held from its making to its removal: its pictures are made relative to it, never through its name.
data::HeldFolder& heldTemp() {
    static data::HeldFolder temp;
    return temp;
}
}   // namespace

void CreateTempFolder() {
    gstrTempPath = QDir(ApplicationFolder()).filePath(QStringLiteral("Temp"));
    heldTemp().release();
    // Another member's Temp that the folder's sticky bit keeps theirs is left as it is, pictures and all
    // (StickyFolder.h): the pictures are then read from the program itself.
    if (!data::mayRemoveWhole(gstrTempPath))
        return;
    data::removeTree(gstrTempPath);
    // Made new, never through whatever took the name meanwhile; without it the pictures are read from the
    // program itself (ExtractResource).
    try {
        heldTemp() = data::HeldFolder::makeNew(gstrTempPath);
    } catch (const data::DbError&) {
    }
}

void DeleteTempFolder() {
    heldTemp().release();
    if (!gstrTempPath.isEmpty() && data::mayRemoveWhole(gstrTempPath))
        data::removeTree(gstrTempPath);
}

void LetGoOfTempFolder() { heldTemp().release(); }

QString ExtractResource(int number, const QString& folder, const QString& extension) {
    const QString name = QString::number(number) + QLatin1Char('.') + extension;
    const QString resource = QStringLiteral(":/resources/") + name;
    if (folder.isEmpty())
        return resource;
    const QString path = QDir(folder).filePath(name);
    QFile in(resource);
    // Without the folder (it is made at start-up) the picture is read straight from the resources; Temp
    // is written only as the folder the start made and holds.
    const bool made = folder != gstrTempPath || heldTemp().isHeld();
    if (!made || !in.open(QIODevice::ReadOnly))
        return resource;
    int fd = -1;
    try {
        data::removeFile(path);
        fd = data::makeFile(path, O_WRONLY);
    } catch (const data::DbError&) {
    }
    QFile out;
    if (!data::openOnDescriptor(out, fd, QIODevice::WriteOnly))
        return resource;
    out.write(in.readAll());
    return path;
}

}   // namespace modVaviDizer
