#pragma once
// Every working screen is a ChildScreen: a fixed-size child window of the main window with one shared
// instance, opened through ShowForm and closed only through its Exit button (or Esc). A screen is
// written like this:
//
//   class frmStateMaster : public shell::ChildScreen {
//       Q_OBJECT
//   public:
//       frmStateMaster() : ChildScreen(QStringLiteral("frmStateMaster"), QStringLiteral("State Master"), 1) {
//           setFixedSize(twips(4485), twips(5850));
//           auto* cmdExit = addButton(QStringLiteral("cmdExit"), QStringLiteral("E&xit"), this);
//           shell::ConnectGuarded(cmdExit, &QPushButton::clicked, this, [this] { exitScreen(); });
//           ... controls, each with its control name as objectName ...
//           modVaviDizer::SetKeyFilter(txtStateName, modVaviDizer::KeyFilter::Characters);
//       }
//   };
//
// (every handler through ConnectGuarded, shell/screens/Guard.h, so that a failure is shown and the program
// goes on; an entry screen composes shell::EntryController) and one line in src/app/ScreenTable.cpp:
// {"frmStateMaster", &make<masters::frmStateMaster>}. Menus and
// other screens open it with modVaviDizer::ShowForm("frmStateMaster"), which creates it (centred) or brings
// the open one forward, under the guard (a screen whose load fails is not opened), and gives it the
// keyboard. The base gives it the keys of every screen: Enter moves to the next control (also
// from a button), the apostrophe is swallowed, F1 opens help at the screen's number, Esc
// clicks "cmdExit"; on a grid whose click lays a box over a cell (shell::OpenCellBoxesByKeys,
// shell/screens/CellEditors.h) Return, F2 and typing stand for that click. Exit asks ConfirmExit with the
// caption; on Yes the screen unloads, releases its instance and the background is set again. Every other
// close is refused. Without a main window (in tests) ShowForm shows the screen as a window of its own.

#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QMainWindow;
class QPushButton;

namespace shell {
class ChildScreen;
}
namespace modVaviDizer {
void ShowForm(shell::ChildScreen* screen);
}

namespace shell {

class ChildScreen : public QWidget {
    Q_OBJECT

public:
    // helpNumber < 0: F1 opens no help.
    ChildScreen(const QString& formName, const QString& caption, int helpNumber, QWidget* parent = nullptr);
    ~ChildScreen() override;

    const QString& formName() const { return m_formName; }
    const QString& caption() const { return m_caption; }
    int helpNumber() const { return m_helpNumber; }

    // Loaded: created and not yet unloaded (visible or hidden).
    bool isLoaded() const { return m_loaded; }
    QMdiSubWindow* subWindow() const { return m_subWindow; }

    // Pixels of a size given in twips (15 twips to a pixel).
    static int twips(int value) { return value / 15; }

    // Options, set in the constructor. Keys previewed (Enter, apostrophe, F1; on by default); the double
    // quote swallowed too (off); the status bar shown again after Exit (off; the main window turns it on
    // for the screens whose menu hides the bar); other closes refused (on).
    void setKeyPreview(bool on) { m_keyPreview = on; }
    void setSwallowApostrophe(bool on) { m_swallowApostrophe = on; }
    void setSwallowDoubleQuote(bool on) { m_swallowDoubleQuote = on; }
    void setRestoresStatusBar(bool on) { m_restoresStatusBar = on; }
    void setRefusesClose(bool on) { m_refusesClose = on; }

    // A push button with objectName and caption, parented to `parent`.
    static QPushButton* addButton(const QString& name, const QString& text, QWidget* parent);

public Q_SLOTS:
    // The Exit button: ConfirmExit with the caption, then unloadScreen(). Returns whether it unloaded. On
    // No the keyboard goes back to the control the user was in when Exit took it (a click, its access key).
    bool exitScreen();
    // Unloads without a question: the instance is released, unloading() runs, the window goes, the
    // background is set again (and the status bar shown again when the screen restores it).
    void unloadScreen();

Q_SIGNALS:
    void unloaded();

protected:
    // The screen became the active child screen: when first shown (also right after a message box) and
    // when the user comes back to it from another screen, also when the screen over it closes after its
    // own question. A message box of this screen closing does not count.
    virtual void activated() {}
    // Runs once while the screen unloads, after it stopped counting as loaded.
    virtual void unloading() {}
    // Sees every key pressed on the screen before its controls do; true swallows the key. The default
    // is the keys of every screen (Enter, apostrophe, F1, Esc); override to add a screen's own and call it.
    virtual bool previewKey(QWidget* target, QKeyEvent* event);
    // Esc in a box laid over a grid's cell (a list, a text box, the grid's own editor): the box closes,
    // the screen's grids and the box hold again what they held when the box took the keyboard, and the
    // grid has the keyboard at that cell. False when `target` lies in no such box.
    bool closeCellEditor(QWidget* target);
    // After closeCellEditor put the grids back: a screen brings up to date what it keeps beside them.
    virtual void cellEditCancelled() {}

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class ScreenKeys;
    friend void embed(ChildScreen*);
    friend void showScreen(ChildScreen*);
    friend void TakeKeyboard(QWidget*);
    void fireActivated();
    void keyboardBackFromExit();

    QString m_formName;
    QString m_caption;
    int m_helpNumber;
    bool m_loaded = true;
    bool m_closing = false;
    bool m_shownOnce = false;
    bool m_activatedOnce = false;
    bool m_keyPreview = true;
    bool m_swallowApostrophe = true;
    bool m_swallowDoubleQuote = false;
    bool m_restoresStatusBar = false;
    bool m_refusesClose = true;
    QPointer<QMdiSubWindow> m_subWindow;
    QPointer<QWidget> m_keyboardAt;                             // the control that last took the keyboard
    QPointer<QWidget> m_keyboardBefore;                         // the one that had it before
    Qt::FocusReason m_keyboardTakenBy = Qt::OtherFocusReason;   // how m_keyboardAt took it
};

// Gives the screen the keyboard: to the control it last had focused (or its load focused), else to its
// first control in tab order; nothing moves when the focus is on the screen already. The control is
// remembered also when the screen's window in the main window forgot it as another screen came in front.
void TakeKeyboard(QWidget* screen);

// Every grid of the screen with a header row ends in a column that takes what is left of the grid's
// width (no empty header beside the last column); a grid whose columns KeepColumnsInView keeps
// (property kColumnsKept) is left to it. Done for every screen as it is first shown.
inline constexpr char kColumnsKept[] = "columnsKept";
void StretchLastColumns(QWidget* screen);

// Moves the focus from `from` to the next control of the screen in tab order (wrapping round).
void FocusNextControl(QWidget* screen, QWidget* from);
// The same backwards, as Shift+Tab goes.
void FocusPreviousControl(QWidget* screen, QWidget* from);
// Where Enter moves: as FocusNextControl, passing over the add buttons beside the lists.
void FocusNextInput(QWidget* screen, QWidget* from);
// Marks an add button beside a list (it opens the master that adds rows to the list): Enter passes over
// it to the next box that takes input, so that what is typed next is not lost on the button; Tab and
// Shift+Tab still reach it.
void PassedOverByEnter(QWidget* button);

// What a screen does not count as leaving a control, beyond what no screen counts (see LeftByUser).
struct Leaving {
    // The controls inside this one (a row of buttons) see to the control themselves when they are pressed
    // (a click, an access key); Tab and Shift+Tab onto them still leave.
    const QWidget* exceptInto = nullptr;
    // Only the user's own moves leave (Tab, Shift+Tab, a click, an access key, which is a click), not the
    // screen moving the keyboard itself.
    bool onlyByTheUser = false;
};

// True when `event` is `control` losing the keyboard to another control of its screen (its window when it
// is on none) by the user: the one rule for every control whose leaving runs a check or a handler. Never
// when a message box is up, another window or screen takes the keyboard for a while, or a popup takes it:
// a list opened by its keys takes it twice, the popup window and then the list inside it, and neither is
// the user leaving the list; a screen brought in front (by Ctrl+Tab, Ctrl+F6 or a menu) leaves this one as
// it is. Nor for the keyboard going into the control's own parts. Nor for Cancel or Exit ("cmdCancel",
// "cmdExit") taking it by a click or an access key: they throw away what is not saved, so nothing is
// checked on the way to them (Tab and Enter onto them still leave). A screen's own exceptions are named at
// its call in `except`; a screen that moves the keyboard itself keeps its own quiet flag.
bool LeftByUser(QObject* control, const QEvent* event, const Leaving& except = {});

// The child screen the widget lies on (the widget itself when it is one); nullptr when it lies on a window
// of its own.
ChildScreen* ScreenOf(const QWidget* w);
// Where leaving a control counts: the screen it lies on, or its window when it is on none.
const QWidget* LeavingScope(const QWidget* w);

// True while a message box is on screen or has just closed: a screen becoming active then is not the
// user coming back to it.
bool ActivatedByMessageBox();
// The same for a top-level window's activation: also true when the window active before it was a box.
bool ReturnedFromMessageBox();
// True when the top-level window just activated took over from another window of the program; false when
// the program comes back to the same window from another application.
bool ReturnedFromOtherWindow();

// The main window as the screen routines see it: its QMdiArea is the central widget (a BackgroundArea),
// its menus are QActions named "mnu...", its status bar is named "StatusBar1".
class BackgroundArea;

}   // namespace shell

namespace modVaviDizer {

// The main window the screens open in; nullptr while there is none (screens are then windows of their own).
void SetMainWindow(QMainWindow* window);
QMainWindow* MainWindow();

// The loaded instance of a form, or nullptr.
shell::ChildScreen* FindForm(const QString& formName);
// Every loaded child screen, in the order they were created.
QList<shell::ChildScreen*> LoadedForms();

// Opens the form's shared instance (created through the screen catalog when not loaded) and brings it
// forward; the background turns to the picture with child screens. A form that the catalog does not
// know opens nothing and returns nullptr.
shell::ChildScreen* ShowForm(const QString& formName);
// The same for a screen made by the caller.
void ShowForm(shell::ChildScreen* screen);
// Opens the form as ShowForm does, for a screen that reads what it shows only as it loads (a list of
// what is pending or over the week): an instance still open from an earlier look is closed first, so
// that the screen shows the database as it is now.
shell::ChildScreen* ShowFormAfresh(const QString& formName);

// Places the screen in the middle of the container's inner area.
void CenterForm(QWidget* screen, QWidget* container);
// Empties text boxes, sets combo boxes to " ", cuts grids to their header rows and one empty row
// (property "fixedRows" counts header rows held as grid rows), sets dates to today, unticks check boxes.
void ClearControls(QWidget* screen);
// With the confirm-exit option on, asks "Do You Want To Exit <caption> ?"; true when the screen may close.
bool ConfirmExit(const QString& caption);

bool IsChildFormOpen();
bool IsOtherFormOpen(const QWidget* screen, const QString& formName = QString());
bool IsGenerationFormOpen();

void SetBackground();
void HideMenus();
void ShowMenus();
void HideStatusBar();
void ShowStatusBar();

// The screen counts as 800 by 600 when its width lies between 11000 and 12500 twips and its height
// between 8500 and 9500 (both inclusive).
bool IsSmallScreen(int widthPixels, int heightPixels);
bool IsSmallScreen();
// The background picture for the main window: 1001/1003 without child screens, 1002/1004 with them.
int BackgroundPictureNumber(bool childOpen, bool smallScreen);

// The temporary folder of the application folder ("Temp"), made afresh at start-up.
void CreateTempFolder();
void DeleteTempFolder();
// Lets go of Temp, leaving it as it is, as the program ends by a way that keeps it.
void LetGoOfTempFolder();
// Writes the built-in resource "<number>.<extension>" into the folder; returns the file's path.
QString ExtractResource(int number, const QString& folder, const QString& extension);

}   // namespace modVaviDizer
