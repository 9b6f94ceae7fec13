#pragma once
// The database library's own files (the databases it makes and opens, their journals, the folder it syncs
// after a journal goes) follow the rules of HeldFolder.h: in a held folder, or below one, the library's
// unix layer reaches every name through the held folder, follows only the runner's links, makes a new
// name new, and gives what it makes the folder's modes. Every file it opens for a database is taken
// without waiting and checked on its descriptor to be a regular file, and a database of a held folder
// to be the file itself at its own name (openDatabaseAtItsName). Names anywhere else (its temporary
// files) are walked to from the root under the same rule.

#include <QString>

namespace data {

// Gives the library's unix layer the program's calls; once, before the first database is opened.
void putLibraryCallsInPlace();

// Why the library's last call in this thread was refused by the program's rules (another user's link at
// a name), and forgets it; empty when none was.
QString takeLibraryRefusal();
// Forgets a refusal a call left that nothing asked for.
void forgetLibraryRefusal();

}   // namespace data
