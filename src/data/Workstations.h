#pragma once
// Which programs have the folder's database open. SQLite cannot see another workstation that holds the
// file open without reading or writing just now, yet replacing the file under it loses whatever that
// workstation saves afterwards (it goes on writing to the file that was replaced). So every program
// holds a shared lock on a marker file beside the database (VaviDizer.workstations) for as long as it
// runs, and a restore or compaction first turns its own into the only, exclusive one.
//
// The locks are the system's open-file-description locks: they belong to the open file, not to the
// process, so they end with it (also when it is killed), and two markers opened in one process count
// as two workstations (what the tests use).

#include <QString>

namespace data {

class Workstations {
public:
    Workstations() = default;
    ~Workstations();
    Workstations(const Workstations&) = delete;
    Workstations& operator=(const Workstations&) = delete;

    // The marker file of the folder.
    static QString markerPath(const QString& folder);

    // Takes the shared lock on the folder's marker (leaving any other folder's), made given to the
    // folder (FolderFiles.h) where there is none. While another workstation restores or compacts, waits
    // for it up to waitMs, then throws DbError saying so. A marker this user cannot open for writing is
    // refused by name (DbError): one opened for reading only could never become the sole one.
    void join(const QString& folder, int waitMs = 30000);
    void leave();
    QString folder() const { return m_folder; }

    // Turns the shared lock into the exclusive one: true when no other workstation holds the database
    // open. False leaves the shared lock as it was.
    bool becomeSole();
    // Back to the shared lock.
    void shareAgain();

    // This program's own marker.
    static Workstations& here();

private:
    int m_fd = -1;
    QString m_folder;
};

// Text of the refusal when other workstations have the database open.
inline constexpr QLatin1StringView kOtherWorkstationsText{
    "The Database Is Open On Another Workstation.\r"
    "All The Clients Should Be Logged Out From 'Plenor-VaviDizer' Before This Operation."};

}   // namespace data
