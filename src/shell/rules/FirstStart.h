#pragma once
// The step of the program's first start that makes the database key, for a caller that makes its
// database somewhere of its own (the generation benchmark): the same code under the same lock as
// OpenMainDatabase.

#include <QString>
#include <functional>

namespace modVaviDizer {

// What a caller makes with the key: `storeKey` must run after what it makes is made and before it takes
// its place (a database file its name), so that a refusal while making it leaves the settings as they
// were and no database is ever found without its key in the settings. A throw from `storeKey` is a
// refusal: what was made is thrown away.
using MakeWithKey = std::function<void(const QString& key, const std::function<void()>& storeKey)>;

// Under the application folder's setup lock, `make` makes what it needs with the folder's key; a new key
// where the settings hold none (refused, as OpenMainDatabase refuses, while a database of the folder
// exists without one), which goes into the settings when `make` stores it (at the latest once it has
// returned), still under the lock, so that callers starting together make one key. Returns the key.
// Throws data::DbError naming the file.
QString PrepareApplicationFolder(const MakeWithKey& make);

}   // namespace modVaviDizer
