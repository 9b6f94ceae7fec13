#pragma once
// Backup, restore and compaction of the main database. The live file is never written in place: a
// copy is written beside it under a temporary name, checked, forced to the disk and only then renamed
// over it, so that a failure or a crash at any moment leaves one whole database, the old or the new.
//
// The connection passed in is the program's own on the live database. Backup copies from it while it
// stays open (a consistent copy even while others write). Restore and compaction close it, replace the
// file and open it again on the new one; they refuse (OtherWorkstations) while another program has the
// database open, since a program holding the replaced file would go on saving into it, unseen.

#include "data/Database.h"

#include <QString>
#include <functional>

namespace maintenance {

// What every database file of the program ends with; backup and restore paths must too.
inline constexpr QLatin1StringView kDatabaseSuffix{".db"};

// The compaction's files in the application folder: the database as it was before the last compaction,
// and the compacted copy. Both stay there until the next compaction replaces them.
QString CompactionBackupPath(const QString& folder);
QString CompactionCopyPath(const QString& folder);

// The path as the program uses it: a relative one counts from the application folder; "." and ".." are
// resolved, and the links at the name that the link rule follows (data::ownLinksFollowed); a folder on
// the way is walked under the rule by the step that goes there.
QString ResolvedPath(const QString& folder, const QString& typed);
// True when the two paths name one file (resolved, or the same file under another name).
bool SameFile(const QString& folder, const QString& a, const QString& b);

// When the path is one of the program's own files, the refusal that names it; empty otherwise. A
// restore source may not be the live database or one of its journal and temporary files; a backup
// destination may not be any file the program keeps in its folder.
enum class Use { Source, Destination };
QString OwnFileRefusal(const QString& folder, const QString& path, Use use);

// A restore source as the check found it, without writing to it.
enum class SourceVerdict {
    Fit,       // opens with the key, holds TTCODE, sound, a schema version this program knows
    NotOurs,   // does not open with the key (or is no database), or has no TTCODE
    Unfit,     // one of the program's, but damaged, from a newer program or missing tables, or one the
               // program's rules refuse by name (a link of another user's, a named pipe): `problem`
};
struct SourceCheck {
    SourceVerdict verdict = SourceVerdict::NotOurs;
    QString problem;   // names the file
};
SourceCheck CheckRestoreSource(const QString& path, const QString& key);

// Where the folder's sticky bit keeps a file that the step would replace or remove another member's
// (data/StickyFolder.h), or, for a restore and a compaction, where the database is not the file itself at
// its own name (a link there, or a second name: data/HeldFolder.h), throws data::DbError saying so, as
// the step itself then does; nothing otherwise. The screens ask so before they ask the user anything, and
// the steps again before they make anything.
void RefuseBackupOverOthersFile(const QString& destination);
void RefuseRestoreHere(const QString& folder);
void RefuseCompactionHere(const QString& folder);

// Writes a new keyed copy of the live database at the destination, replacing a file there only once
// the copy is whole and checked. Throws (data::DbError, std::runtime_error) naming what failed ("Invalid
// File Name" for a name the folder's file system refuses); the destination is then as it was. The
// hidden copies that backups into the same folder left when they were killed are removed first.
void BackupDatabase(data::Database& live, const QString& destination, const QString& key);

// For tests only: called with the path of a backup's copy or of the compacted copy once it is written
// and before it is checked, so that a test can spoil the copy the check must catch. The program never
// sets it; an empty function takes it away.
void SetCopyWrittenForTests(std::function<void(const QString& copy)> spoil);

// For tests only: called with the name of each step of a restore as the step is done, so that a test
// can end the process between two steps, as a kill or a power cut may. The program never sets it.
void SetRestoreStepForTests(std::function<void(const QString& step)> reached);
// The same for a compaction's last steps: "copy beside the database" (the compacted copy written to the
// database's part, before it is renamed over the database), "copy in place" (renamed).
void SetCompactionStepForTests(std::function<void(const QString& step)> reached);

enum class Replacement { Done, OtherWorkstations };

// Replaces the live database with a copy of the source, brought up to the current schema version, and
// opens `live` on it. The live file stays as it was until the checked copy is renamed over it; on a
// failure before that, `live` is open again on the old file. A save that a workstation killed in the
// middle of it left in the old file is undone there, and its journal gone for good, before the rename,
// so that a kill or a power cut at any moment leaves the old database whole or the restored one. The
// copy a killed restore left beside the database is removed first, with its journal. Throws naming what
// failed.
Replacement RestoreDatabase(data::Database& live, const QString& folder, const QString& source,
                            const QString& key);

// Compacts the live database: keeps it in CompactionBackupPath, writes the compacted copy to
// CompactionCopyPath, checks that the copy holds every row, puts it in place and opens `live` on it. A
// save that a workstation killed in the middle of it left in the file is undone before anything is copied.
// When the compacted database will not open, the one from before is put back and opened, and the refusal
// says what stood at the database's name in place of the copy, never to remove the name, which is the
// school's again; where it cannot be put back, it says where the school is and how to put it back. The
// files a killed compaction (or copy) left in the folder are removed first.
Replacement CompactDatabase(data::Database& live, const QString& folder, const QString& key);

}   // namespace maintenance
