#pragma once
// The care of the one data file: a consistent copy, compressed, in a
// `backups` folder beside it, kept by a rule of runs and days; the engine's
// integrity check; a backup put back in place.
//
// Backups are named after the file, a number and the universal date and time
// of the copy ("varneth-000012-20080214-093012Z.mdb.zst", zstd-compressed;
// earlier ones end in ".mdb" and are plain copies). The number, one above
// the highest any name in the folder carries, orders the backups as they were
// made, whatever the clock or the time zone say. Names of the former kind,
// stamped with the local time ("varneth-20080214-093012-250.mdb"), still count
// as backups, older than every numbered one. Only files named so are counted
// and removed; any other file in the folder is left alone.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace db {

// The keeping rule: the backups of the newest three runs that wrote, and the
// first backup of each of the newest seven days on which a run wrote (by the
// local calendar); the others go.
inline constexpr int kRunsKept = 3;
inline constexpr int kDaysKept = 7;

// The time backups are named by: the clock's universal time, or the time
// tests set (an invalid one returns to the clock).
QDateTime backupClock();
void setBackupClockForTests(const QDateTime &utc);

// The folder of a database file's backups: "backups" beside the file.
QString backupFolder(const QString &database);
// The backups of a database file, newest first.
QStringList backups(const QString &database);
// The newest backup; empty when there is none.
QString newestBackup(const QString &database);
// The newest backup that passes the engine's full check (as restore asks of
// a backup); empty when there is none.
QString newestSoundBackup(const QString &database);

// Whether a path names a backup (by its name, or compressed) rather than a
// database file.
bool isBackup(const QString &path);

// Removes one backup; every other keeps the state it holds.
void removeBackup(const QString &database, const QString &backup);

// Writes a consistent, compressed copy of the database file (open in this
// program or not) into its backups folder and removes the backups the
// keeping rule lets go (never the copy just written). Returns the copy's
// path. Throws Error with the engine's or the system's reason; nothing
// half-written is left under a backup name.
QString writeBackup(const QString &database);

// The backup of one run, copied from the moment it is made on a thread and
// a read connection of its own, under a name that is no backup's yet. The
// copy holds the file as it was when the copy began: the engine's read lock
// keeps a writer on another connection from changing the file under it
// (under a write-ahead log the reader keeps its own snapshot). A copy never
// kept is removed when the object ends.
class RunBackup {
public:
    explicit RunBackup(const QString &database);
    ~RunBackup();
    RunBackup(const RunBackup &) = delete;
    RunBackup &operator=(const RunBackup &) = delete;

    // Waits until the copy has read the file. A copy that failed says so at
    // keep().
    void wait();
    // Waits until the copy is on the disk, gives it its backup name and
    // removes the backups the keeping rule lets go. Returns its path; Error
    // when the copy failed.
    QString keep();
    bool kept() const;
    // Whether the copy is complete and holds the file as it is now, as the
    // file change counter of a file under a rollback journal shows. `engine`:
    // an sqlite3 handle on the file that holds its write lock. Not known
    // (false) under a write-ahead log.
    bool holdsState(void *engine);

private:
    struct State;
    std::unique_ptr<State> d;
};

// A backup as a file the engine can read: a compressed one expanded into a
// temporary folder for as long as the object lives, a plain one as it is.
// Error when it cannot be expanded (a damaged compressed backup).
class Expanded {
public:
    explicit Expanded(const QString &file);
    ~Expanded();
    Expanded(const Expanded &) = delete;
    Expanded &operator=(const Expanded &) = delete;
    QString path() const { return m_path; }

private:
    QString m_folder; // the temporary folder, empty for a plain file
    QString m_path;
};

// Why a path can be neither the database file nor a backup: it names a
// folder, a named pipe, a device or a socket, or the system cannot look at it.
// Empty for a regular file (also through symbolic links) and for a path that
// names nothing yet.
QString notARegularFile(const QString &path);

// The engine's integrity check, on a connection of its own that only reads.
// Unfinished: a journal beside the file holds a transaction of a run that
// stopped in the middle of a write; the next connection that may write rolls
// it back (the program and `varneth-cli compute` at their start), and only
// then can the file be checked. A file that begins as a database of the
// engine but whose header the engine cannot read is Damaged.
enum class Health { Sound, Damaged, NotDatabase, Unfinished };
struct Checkup {
    Health health;
    QString findings; // what the engine reported when the file is not sound
};
enum class CheckDepth { Quick, Full };
Checkup checkFile(const QString &path, CheckDepth depth);

// Whether a running program holds the database file: it keeps an exclusive
// flock() on it for the whole run. Returns a descriptor holding that lock for
// the caller (close it to let go), or -1 with errno EWOULDBLOCK when another
// process holds it, ENOENT when there is no such file, else the reason the
// file could not be opened.
int lockDatabaseFile(const QString &database);

// The copy of the file a restore replaced.
struct Kept {
    QString path; // empty when there was no file to replace
    // The copy does not pass the engine's full check: it is named so
    // ("varneth-…-damaged.mdb") and is no backup, neither counted nor removed.
    bool damaged = false;
};

// Puts a backup (compressed or plain) in place of the database file. The file it replaces (when
// there is one) is first kept as a backup of its own with the state its log
// gives it: a rollback journal or write-ahead log left beside it is folded
// into the kept copy (or, when the engine cannot fold it, kept beside the
// copy), and the restored file has no log beside it that the engine could
// play into it. When that cannot be done nothing is restored.
// Through a symbolic link, the file it points to is restored. Refused (Error) while the program has the file open. The
// backup itself must have been checked by the caller.
Kept restoreBackup(const QString &backup, const QString &database);

} // namespace db
