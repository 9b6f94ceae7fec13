/*
 * Keeps two registered tables (form name to screen factory, menu name to command) and two override
 * maps laid over them. Each is held in a function-local static, so it exists from first use. Every
 * lookup checks the override map first: an override that is present but empty masks the table's
 * entry, so CreateScreen gives nullptr and RunMenuCommand gives false for that name.
 * RegisterScreens replaces both tables whole and leaves the overrides as they are. Scoped
 * overrides remember the override they displace and put it back, or remove the name, when the
 * callback handed to ScopedOverride runs. The Set functions change the overrides with no restore.
 */
#include "shell/screens/ScreenCatalog.h"

#include "shell/screens/ChildScreen.h"

#include <QHash>
#include <QStringList>
#include <optional>

namespace shell {

namespace {

// What the application registered: form name -> factory, menu item -> command.
QHash<QString, ScreenFactory>& screenTable() {
    static QHash<QString, ScreenFactory> table;
    return table;
}

QHash<QString, MenuCommand>& commandTable() {
    static QHash<QString, MenuCommand> table;
    return table;
}

QHash<QString, ScreenFactory>& screenOverrides() {
    static QHash<QString, ScreenFactory> overrides;
    return overrides;
}

QHash<QString, MenuCommand>& commandOverrides() {
    static QHash<QString, MenuCommand> overrides;
    return overrides;
}

// A stand-in that is present but empty hides the table's entry (a scoped override of "no screen").
template <class F>
F lookUp(const QHash<QString, F>& overrides, const QHash<QString, F>& table, const QString& name) {
    if (auto it = overrides.constFind(name); it != overrides.constEnd())
        return *it;
    // A name absent from both maps yields a default-constructed, empty function.
    return table.value(name);
}

// Only the override map is remembered, not the table. Nested overrides of one name must be
// released in reverse order: with A then B on one name, releasing B restores A and releasing A
// removes the name, but releasing A first removes the name and then B brings A back.
template <class F> ScopedOverride scoped(QHash<QString, F>& overrides, const QString& name, F f) {
    std::optional<F> old;
    if (auto it = overrides.constFind(name); it != overrides.constEnd())
        old = *it;
    overrides.insert(name, std::move(f));
    // The lambda refers to the static map itself and copies the name and the previous value, so it
    // stays valid however long the returned object is kept.
    return ScopedOverride([&overrides, name, old = std::move(old)] {
        if (old)
            overrides.insert(name, *old);
        else
            overrides.remove(name);
    });
}

// Unlike scoped(), an empty function removes the override, unmasking the table entry, rather than
// hiding it.
template <class F> void setOverride(QHash<QString, F>& overrides, const QString& name, F f) {
    if (f)
        overrides.insert(name, std::move(f));
    else
        overrides.remove(name);
}

}   // namespace

void RegisterScreens(QHash<QString, ScreenFactory> screens, QHash<QString, MenuCommand> commands) {
    // Overrides are not cleared, so they keep masking entries across a re-registration.
    screenTable() = std::move(screens);
    commandTable() = std::move(commands);
}

ChildScreen* CreateScreen(const QString& formName) {
    const ScreenFactory f = lookUp(screenOverrides(), screenTable(), formName);
    return f ? f() : nullptr;
}

bool HasScreen(const QString& formName) { return bool(lookUp(screenOverrides(), screenTable(), formName)); }

QStringList ScreenNames() {
    // Overrides are not listed: a name reachable only through an override is missing here, and a
    // name hidden by an empty override still appears.
    QStringList names = screenTable().keys();
    names.sort();
    return names;
}

bool RunMenuCommand(const QString& menuName) {
    const MenuCommand c = lookUp(commandOverrides(), commandTable(), menuName);
    if (!c)
        return false;
    c();
    return true;
}

ScopedOverride OverrideScreen(const QString& formName, ScreenFactory factory) {
    return scoped(screenOverrides(), formName, std::move(factory));
}

ScopedOverride OverrideMenuCommand(const QString& menuName, MenuCommand command) {
    return scoped(commandOverrides(), menuName, std::move(command));
}

void SetScreenFactory(const QString& formName, ScreenFactory factory) {
    setOverride(screenOverrides(), formName, std::move(factory));
}

void SetMenuCommand(const QString& menuName, MenuCommand command) {
    setOverride(commandOverrides(), menuName, std::move(command));
}

}   // namespace shell
