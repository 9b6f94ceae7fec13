#pragma once
// A folder with the sticky bit (a group's folder set up with chmod 3770) keeps each user's files there
// their own: the system lets a user replace or remove a name in it only where that user owns what stands
// there, or the folder. So in such a folder a step of the program that would replace or remove another
// member's file either does its work without replacing it (a database's journal emptied in place, a
// register written into the file that stands there, another member's Temp left as it is) or is refused
// by name before it makes anything: the file, its owner, the sticky bit and who may do it. This is where
// the program looks which it is.

#include <QString>
#include <QStringList>
#include <optional>

namespace data {

// Why the runner may not replace or remove what stands at the path (a link is itself): its folder has the
// sticky bit, and neither what stands there nor the folder is the runner's. Said of the file as "it"
// ("it belongs to the user U, and its folder F has the sticky bit, ...: only ... may replace or remove
// it"). nullopt where the runner may, where nothing stands there, and for the superuser.
std::optional<QString> othersFileRefusal(const QString& path);

// Throws DbError for the first of the paths that the runner may not replace or remove (othersFileRefusal),
// saying `refused` ("The database cannot be restored"), the file, its owner, the sticky bit and who may
// do the step; nothing where the runner may replace or remove them all.
void refuseOthersFiles(const QString& refused, const QStringList& paths);

// True where the runner may replace or remove what stands at the path as far as a sticky bit goes.
bool mayReplaceOrRemove(const QString& path);

// The same for a folder and what is in it: a sticky folder made by another member (Temp, made sticky in
// a sticky folder) keeps what that member made in it theirs, even from the owner of the folder above.
bool mayRemoveWhole(const QString& folder);

// True when the file's folder has the sticky bit: the database library's journals there stay beside
// their database and are emptied in place, never removed, since a journal is made by whoever writes first
// and every member writes through it.
bool keepsJournalsInPlace(const QString& file);

}   // namespace data
