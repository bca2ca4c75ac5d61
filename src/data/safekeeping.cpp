#include "data/safekeeping.h"

#include "data/connection.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

const QString kEngine = QStringLiteral("SQLite");
const QString kSystem = QStringLiteral("System");

// SQLite's result codes that mean the file is not sound.
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
// The file needs a write that a read-only connection may not make.
constexpr int kSqliteReadOnly = 8;
// The file is no database of the engine.
constexpr int kSqliteNotADatabase = 26;

Error systemError(int err = errno)
{
    return Error(kSystem, QString::fromLocal8Bit(std::strerror(err)));
}

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// The logs the engine keeps beside a database file: the rollback journal,
// the write-ahead log and its index.
const QString kJournal = QStringLiteral("-journal"), kWal = QStringLiteral("-wal"), kWalIndex = QStringLiteral("-shm");
// A backup being put in place, beside the database file; a copy being
// written into the backups folder.
const QString kRestoring = QStringLiteral(".restoring"), kPart = QStringLiteral(".part");

// Patterns of backup names: a number and the universal time of the copy
// ("000012-20080214-093012Z"), or the local time as names were stamped
// before ("20080214-093012-250"); a part with the logs beside it.
const QString kNumbered = QStringLiteral("([0-9]{6,})-[0-9]{8}-[0-9]{6}Z");
const QString kStamped = QStringLiteral("[0-9]{8}-[0-9]{6}-[0-9]{3}");
const QString kPartEnd =
    QRegularExpression::escape(kPart) + QStringLiteral("(%1|%2|%3)?").arg(kJournal, kWal, kWalIndex);

// A short-lived connection of its own on a file (read-only unless told),
// closed and removed when it ends.
class Own {
public:
    enum Access { ReadOnly, ReadWrite };
    explicit Own(const QString &path, Access access = ReadOnly)
    {
        static QAtomicInt counter;
        m_name = QStringLiteral("varneth-safekeeping-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           (access == ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        m_ok = db.open();
        m_error = db.lastError();
    }
    ~Own() { QSqlDatabase::removeDatabase(m_name); }
    Own(const Own &) = delete;
    Own &operator=(const Own &) = delete;

    bool ok() const { return m_ok; }
    QSqlError error() const { return m_error; }
    // A query on the connection, held here so it ends before the connection.
    QSqlQuery &query()
    {
        if (!m_query) {
            m_query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_name, false));
            m_query->setForwardOnly(true);
        }
        return *m_query;
    }

private:
    QString m_name;
    bool m_ok = false;
    QSqlError m_error;
    std::unique_ptr<QSqlQuery> m_query;
};

// Whether a file begins with the name every database of the engine begins
// with.
bool startsAsDatabase(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

QString engineText(const QSqlError &e)
{
    return e.databaseText().isEmpty() ? e.driverText() : e.databaseText();
}

int engineCode(const QSqlError &e)
{
    return e.nativeErrorCode().toInt() & 0xff; // the primary code of an extended one
}

// ".mdb", or nothing for a file without a suffix.
QString dotSuffix(const QFileInfo &file)
{
    return file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
}

// A name in the backups folder of a database file: the file's base name, a
// dash, `middle`, the file's suffix, `end`; `middle` and `end` are patterns.
QRegularExpression backupFolderName(const QFileInfo &database, const QString &middle, const QString &end)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(database.completeBaseName()) +
                              QLatin1Char('-') + middle + QRegularExpression::escape(dotSuffix(database)) + end +
                              QLatin1Char('$'));
}

// A file made new (never one that was there) and held by an exclusive
// flock() while it is written: the next backup or restore removes a part or
// a file being restored only when no writer holds it, that is, when the
// backup or restore that made it was interrupted.
class Claim {
public:
    Claim() = default;
    ~Claim()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;

    // Makes the file and holds it; false when it is there already.
    bool take(const QString &path)
    {
        const QByteArray name = local(path);
        for (;;) {
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                return false;
            if (fd < 0)
                throw systemError();
            if (::flock(fd, LOCK_EX) != 0) {
                const int err = errno;
                ::close(fd);
                ::unlink(name.constData());
                throw systemError(err);
            }
            // A cleaner that came upon the new file before it was held has
            // removed it: made again.
            struct stat held {}, named {};
            if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                m_fd = fd;
                return true;
            }
            ::close(fd);
        }
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// A new backup name in the folder, its part made and held: the number one
// above the highest any name there carries (a damaged copy's or a part's
// too), and the universal time now.
QString newBackupPath(const QString &database, Claim &part)
{
    const QFileInfo fi(database);
    const QDir folder(backupFolder(database));
    const QRegularExpression numbered = backupFolderName(fi, QStringLiteral("([0-9]{6,})-.*"), QString());
    qint64 number = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch())
            number = std::max(number, m.captured(1).toLongLong());
    const QString at = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (;;) {
        const QString path = folder.filePath(fi.completeBaseName() + QLatin1Char('-') +
                                             QString::number(++number).rightJustified(6, QLatin1Char('0')) +
                                             QLatin1Char('-') + at + QLatin1Char('Z') + dotSuffix(fi));
        if (!QFileInfo::exists(path) && part.take(path + kPart))
            return path;
    }
}

// The backups folder, made when missing; Error when it cannot be written.
void prepareFolder(const QString &database)
{
    const QByteArray folder = local(backupFolder(database));
    if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
        throw systemError();
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        throw systemError();
    if (!S_ISDIR(st.st_mode))
        throw systemError(ENOTDIR);
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        throw systemError();
}

// Forces a written file onto the disk before it takes its final name.
void syncFile(const Claim &file)
{
    if (::fsync(file.fd()) != 0)
        throw systemError();
}

// Renames, replacing what has the new name.
void replaceFile(const QString &from, const QString &to)
{
    if (std::rename(local(from).constData(), local(to).constData()) != 0)
        throw systemError();
}

// Removes a copy and the logs beside it.
void removeCopy(const QString &path)
{
    for (const QString &log : {QString(), kJournal, kWal, kWalIndex})
        QFile::remove(path + log);
}

// All but the newest ten go; the copy this run made never does.
void removeOldBackups(const QString &database, const QString &made)
{
    const QStringList all = backups(database);
    for (qsizetype i = kBackupsKept; i < all.size(); ++i) {
        if (all[i] != made)
            removeCopy(all[i]);
    }
}

// A byte-for-byte copy into a file made for it, on the disk.
void copyInto(const QString &from, const Claim &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(kSystem, source.errorString());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = source.read(buffer.data(), buffer.size())) != 0;) {
        if (n < 0)
            throw Error(kSystem, source.errorString());
        for (qint64 done = 0; done < n;) {
            const ssize_t written = ::write(to.fd(), buffer.constData() + done, size_t(n - done));
            if (written < 0 && errno != EINTR)
                throw systemError();
            done += std::max<ssize_t>(written, 0);
        }
    }
    syncFile(to);
}

// Removes a file; one that is not there is no error.
void removeFile(const QString &path)
{
    if (::unlink(local(path).constData()) != 0 && errno != ENOENT)
        throw systemError();
}

// A byte-for-byte copy on the disk in place of `to`.
void copyFile(const QString &from, const QString &to)
{
    removeFile(to);
    Claim copy;
    if (!copy.take(to))
        throw systemError(EEXIST);
    copyInto(from, copy);
}

// Removes a file unless the writer of `owner` (the file itself, or the part
// whose log it is) holds that.
void removeUnheld(const QString &path, const QString &owner)
{
    const int fd = ::open(local(owner).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    QFile::remove(path);
    if (fd >= 0)
        ::close(fd);
}

// The file a path names, through symbolic links (the engine keeps the logs
// beside that file).
QString realFile(const QString &path)
{
    QFileInfo named(path);
    for (int links = 0; links < 40 && named.isSymLink(); ++links)
        named = QFileInfo(named.symLinkTarget());
    return named.absoluteFilePath();
}

// Removes what interrupted backups and restores left: parts in the backups
// folder with their logs, and a file being restored beside the database file.
void removeLeftovers(const QString &database)
{
    const QFileInfo fi(database);
    const QRegularExpression part =
        backupFolderName(fi, QStringLiteral("(?:%1|%2)").arg(kNumbered, kStamped), kPartEnd);
    const QDir folder(backupFolder(database));
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (part.match(name).hasMatch()) {
            const QString path = folder.filePath(name);
            removeUnheld(path, path.left(path.lastIndexOf(kPart) + kPart.size()));
        }
    }
    const QString restoring = realFile(database) + kRestoring;
    removeUnheld(restoring, restoring);
}

// The engine opens a copy, reading and writing: a rollback journal beside it
// is rolled back, a write-ahead log folded into the file and removed, and the
// copy is left in rollback mode, as VACUUM INTO writes every backup, so that
// reading it later leaves no log beside it. A log the engine cannot fold (the
// file is damaged) stays beside the copy.
void foldLog(const QString &copy)
{
    Own c(copy, Own::ReadWrite);
    if (c.ok())
        c.query().exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

// A copy of a file into its backups folder with the state its log beside it
// gives it: the file's bytes and the log's are copied (the file may be
// damaged, so the engine reads only the copy), the log then folded in or,
// when it cannot be, kept beside the copy. A copy that is not sound then is
// named as damaged.
Kept keepCopy(const QString &database, const QString &file)
{
    prepareFolder(database);
    Claim claim;
    const QString backup = newBackupPath(database, claim);
    const QString part = backup + kPart;
    Kept kept{backup};
    QString &path = kept.path;
    try {
        copyInto(file, claim);
        for (const QString &log : {kJournal, kWal})
            if (QFileInfo::exists(file + log))
                copyFile(file + log, part + log);
        foldLog(part);
        removeFile(part + kWalIndex);
        kept.damaged = checkFile(part, CheckDepth::Full).health != Health::Sound;
        if (kept.damaged) {
            const QFileInfo fi(backup);
            path = fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-damaged") + dotSuffix(fi));
        }
        replaceFile(part, path);
        for (const QString &log : {kJournal, kWal})
            if (QFileInfo::exists(part + log))
                replaceFile(part + log, path + log);
    } catch (...) {
        removeCopy(part);
        throw;
    }
    return kept;
}

} // namespace

QString backupFolder(const QString &database)
{
    return QFileInfo(database).absoluteDir().filePath(QStringLiteral("backups"));
}

QStringList backups(const QString &database)
{
    const QFileInfo fi(database);
    const QRegularExpression numbered = backupFolderName(fi, kNumbered, QString());
    const QRegularExpression stamped = backupFolderName(fi, kStamped, QString());
    const QDir folder(backupFolder(database));
    // By number; a name of the former kind (number 0) is older than every
    // numbered one, and such names sort by their stamps.
    QList<std::pair<qint64, QString>> found;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch())
            found.append({m.captured(1).toLongLong(), name});
        else if (stamped.match(name).hasMatch())
            found.append({0, name});
    }
    std::sort(found.begin(), found.end(), std::greater<>());
    QStringList paths;
    for (const auto &[number, name] : found)
        paths << folder.filePath(name);
    return paths;
}

QString newestBackup(const QString &database)
{
    const QStringList all = backups(database);
    return all.isEmpty() ? QString() : all.first();
}

QString newestSoundBackup(const QString &database)
{
    for (const QString &backup : backups(database))
        if (checkFile(backup, CheckDepth::Full).health == Health::Sound)
            return backup;
    return {};
}

QString writeBackup(const QString &database)
{
    prepareFolder(database);
    removeLeftovers(database);
    Claim claim;
    const QString path = newBackupPath(database, claim);
    const QString part = path + kPart;
    try {
        Own source(database);
        if (!source.ok())
            throw Error(kEngine, engineText(source.error()));
        // A consistent copy of the committed state, taken under the engine's
        // read lock while other connections (this program's own) go on, into
        // the empty part made for it.
        QSqlQuery &q = source.query();
        if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
            throw Error(kEngine, engineText(q.lastError()));
        q.addBindValue(part);
        if (!q.exec())
            throw Error(kEngine, engineText(q.lastError()));
        syncFile(claim);
        replaceFile(part, path);
    } catch (...) {
        removeCopy(part);
        throw;
    }
    removeOldBackups(database, path);
    return path;
}

QString notARegularFile(const QString &path)
{
    struct stat st {};
    if (::stat(local(path).constData(), &st) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISREG(st.st_mode))
        return {};
    return S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder, not a regular file")
                               : QStringLiteral("it is not a regular file");
}

Checkup checkFile(const QString &path, CheckDepth depth)
{
    if (const QString cause = notARegularFile(path); !cause.isEmpty())
        return {Health::NotDatabase, cause};
    if (!QFileInfo::exists(path))
        return {Health::NotDatabase, QString::fromLocal8Bit(std::strerror(ENOENT))};
    Own c(path);
    if (!c.ok())
        return {Health::NotDatabase, engineText(c.error())};
    QSqlQuery &q = c.query();
    const QString pragma = depth == CheckDepth::Quick ? QStringLiteral("PRAGMA quick_check")
                                                      : QStringLiteral("PRAGMA integrity_check");
    if (!q.exec(pragma)) {
        const int code = engineCode(q.lastError());
        // A connection that only reads cannot roll back the journal a run
        // left when it stopped in the middle of a write.
        if (code == kSqliteReadOnly && QFileInfo::exists(path + kJournal))
            return {Health::Unfinished, engineText(q.lastError())};
        // A file that starts as every database of the engine does, and yet
        // is none, has a damaged header (its page size, say).
        if (code == kSqliteNotADatabase && startsAsDatabase(path))
            return {Health::Damaged, QStringLiteral("the header is damaged: ") + engineText(q.lastError())};
        const bool damaged = code == kSqliteCorrupt || code == kSqliteIoErr;
        return {damaged ? Health::Damaged : Health::NotDatabase, engineText(q.lastError())};
    }
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    if (q.lastError().isValid()) {
        // The check itself stopped on a page it could not read.
        lines << engineText(q.lastError());
    }
    if (lines == QStringList{QStringLiteral("ok")})
        return {Health::Sound, QString()};
    return {Health::Damaged, lines.join(QStringLiteral("; ")).replace(QLatin1Char('\n'), QLatin1Char(' '))};
}

int lockDatabaseFile(const QString &database)
{
    // Not held up by a named pipe in the file's place.
    const int fd = ::open(local(database).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

Kept restoreBackup(const QString &backup, const QString &database)
{
    // A symbolic link stays as it is; the file it points to is restored (the
    // engine keeps its logs beside that file too). The backups are those of
    // the name the program is started with.
    const QString file = realFile(database);
    if (const QString cause = notARegularFile(file); !cause.isEmpty())
        throw Error(kSystem, cause);

    const int lock = lockDatabaseFile(file);
    if (lock < 0 && errno == EWOULDBLOCK)
        throw Error(kSystem, QStringLiteral("The program has the database file %1 open; end it first.").arg(database));
    if (lock < 0 && errno != ENOENT)
        throw systemError();
    // The lock is held until the restored file has taken the name, so the
    // program cannot start on the file in between.
    struct Unlock {
        int fd;
        ~Unlock()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } unlock{lock};

    removeLeftovers(database);
    const QString incoming = file + kRestoring;
    Claim claim;
    if (!claim.take(incoming))
        throw systemError(EEXIST);
    Kept kept;
    try {
        copyInto(backup, claim);
        if (lock >= 0) {
            kept = keepCopy(database, file);
            removeOldBackups(database, kept.path);
        }
        // The replaced file's logs are in the kept copy now; left here, the
        // engine would play them into the restored file.
        for (const QString &log : {kJournal, kWal, kWalIndex})
            removeFile(file + log);
        replaceFile(incoming, file);
    } catch (...) {
        QFile::remove(incoming);
        throw;
    }
    return kept;
}

} // namespace db
