#pragma once
// The catalog through which the main window and the screens open screens by form name, and menus run
// the commands that open no child screen. The application registers its two tables at start-up
// (src/app/ScreenTable.cpp, one line per screen); a name the tables do not hold opens or runs nothing.
// The shell itself knows no screen.

#include "shell/screens/ScopedOverride.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

class ChildScreen;

using ScreenFactory = std::function<ChildScreen*()>;
using MenuCommand = std::function<void()>;

template <class Screen> ChildScreen* make() { return new Screen(); }

// Replaces the tables (the application, once at start; tests that open real screens).
void RegisterScreens(QHash<QString, ScreenFactory> screens, QHash<QString, MenuCommand> commands);

// A new instance of the form, or nullptr when the catalog has none.
ChildScreen* CreateScreen(const QString& formName);
bool HasScreen(const QString& formName);
// The form names of the application's table, sorted.
QStringList ScreenNames();

// Runs the command of a menu item ("mnuLock", "mnufrmCompactDatabase"); false when there is none.
bool RunMenuCommand(const QString& menuName);

// For tests: a factory or command in place of (or beside) the table's while the override lives; an empty
// one hides the table's.
ScopedOverride OverrideScreen(const QString& formName, ScreenFactory factory);
ScopedOverride OverrideMenuCommand(const QString& menuName, MenuCommand command);

// The same without a scope (an empty one takes the stand-in out again); prefer the overrides above.
void SetScreenFactory(const QString& formName, ScreenFactory factory);
void SetMenuCommand(const QString& menuName, MenuCommand command);

}   // namespace shell
