/*
 * Maps form names to screen factories and menu item names to commands, using fixed static tables
 * that overrides set at run time can shadow. Each lookup tries the overrides first and then the
 * table, and an unknown name yields an empty function. Setting an override to an empty function
 * removes it, which lets the table's entry show through again.
 */
#include "shell/ScreenCatalog.h"

#include "shell/ChildScreen.h"

#include <QHash>

// Each screen's header, for the table below.
#include "masters/MasterScreen.h"

namespace shell {

namespace {

// form name -> the screen's factory; one line per screen.
const QHash<QString, ScreenFactory>& screenTable() {
    // Built on the first call and shared after that. Each factory is the make<> instance for one
    // screen type.
    static const QHash<QString, ScreenFactory> table{
        {QStringLiteral("frmStateMaster"), &make<masters::frmStateMaster>},
        {QStringLiteral("frmCityMaster"), &make<masters::frmCityMaster>},
        {QStringLiteral("frmBloodGroupMaster"), &make<masters::frmBloodGroupMaster>},
        {QStringLiteral("frmSalutationMaster"), &make<masters::frmSalutationMaster>},
        {QStringLiteral("frmSubjectMaster"), &make<masters::frmSubjectMaster>},
        {QStringLiteral("frmUtilUserMaster"), &make<masters::frmUtilUserMaster>},
    };
    return table;
}

// menu item -> what its click runs, for the items that open no child screen.
const QHash<QString, MenuCommand>& commandTable() {
    // The table is empty, so RunMenuCommand finds only commands set through SetMenuCommand.
    static const QHash<QString, MenuCommand> table{
    };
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

template <class F>
F lookUp(const QHash<QString, F>& overrides, const QHash<QString, F>& table, const QString& name) {
    // Example: an override for "frmCityMaster" wins over the table's entry until it is removed.
    if (auto it = overrides.constFind(name); it != overrides.constEnd())
        return *it;
    // QHash::value gives a default-constructed, empty function for a missing name.
    return table.value(name);
}

template <class F>
void setOverride(QHash<QString, F>& overrides, const QString& name, F f) {
    // An empty function removes the override rather than storing an empty one that would hide the
    // table's entry.
    if (f)
        overrides.insert(name, std::move(f));
    else
        overrides.remove(name);
}

} // namespace

ChildScreen* CreateScreen(const QString& formName) {
    const ScreenFactory f = lookUp(screenOverrides(), screenTable(), formName);
    // An unknown form name gives nullptr, and no screen is made.
    return f ? f() : nullptr;
}

bool HasScreen(const QString& formName) {
    return bool(lookUp(screenOverrides(), screenTable(), formName));
}

bool RunMenuCommand(const QString& menuName) {
    const MenuCommand c = lookUp(commandOverrides(), commandTable(), menuName);
    // The false result tells the caller that no command is set for this name.
    if (!c)
        return false;
    c();
    return true;
}

void SetScreenFactory(const QString& formName, ScreenFactory factory) {
    setOverride(screenOverrides(), formName, std::move(factory));
}

void SetMenuCommand(const QString& menuName, MenuCommand command) {
    setOverride(commandOverrides(), menuName, std::move(command));
}

} // namespace shell
