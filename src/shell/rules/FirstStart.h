#pragma once
// The step of the program's first start that makes the database key, for a caller that makes its
// database somewhere of its own (the generation benchmark): the same code under the same lock as
// OpenMainDatabase.

#include <QString>
#include <functional>

namespace modVaviDizer {

// Under the application folder's setup lock, the settings get a new key when they hold none (refused,
// as OpenMainDatabase refuses, while a database of the folder exists without one); then `make` makes
// what it needs with the key, still under the lock, so that callers starting together make one key.
// Returns the key. Throws data::DbError naming the file.
QString PrepareApplicationFolder(const std::function<void(const QString& key)>& make);

}   // namespace modVaviDizer
