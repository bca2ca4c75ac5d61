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
const QString kJournal = QStringLiteral("-journal");
const QString kWal = QStringLiteral("-wal");
const QString kWalIndex = QStringLiteral("-shm");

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

// The start of every name in the backups folder of a database file that
// carries a number: "varneth-000012-" for "varneth.mdb".
QString numberedStart(const QFileInfo &database)
{
    return QLatin1Char('^') + QRegularExpression::escape(database.completeBaseName()) +
           QStringLiteral("-([0-9]{6,})-");
}

// "varneth-000012-20080214-093012Z.mdb" for "varneth.mdb": the number, then
// the universal time of the copy.
QRegularExpression numberedName(const QFileInfo &database)
{
    return QRegularExpression(numberedStart(database) + QStringLiteral("[0-9]{8}-[0-9]{6}Z") +
                              QRegularExpression::escape(dotSuffix(database)) + QLatin1Char('$'));
}

// "varneth-20080214-093012-250.mdb": a name of the former kind, stamped with
// the local time.
QRegularExpression stampedName(const QFileInfo &database)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(database.completeBaseName()) +
                              QStringLiteral("-[0-9]{8}-[0-9]{6}-[0-9]{3}") +
                              QRegularExpression::escape(dotSuffix(database)) + QLatin1Char('$'));
}

// A new backup name in the folder: the number one above the highest any name
// there carries (a damaged copy's or a part's too), and the universal time
// now.
QString newBackupPath(const QString &database)
{
    const QFileInfo fi(database);
    const QDir folder(backupFolder(database));
    const QRegularExpression numbered(numberedStart(fi));
    qint64 number = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch())
            number = std::max(number, m.captured(1).toLongLong());
    const QString at = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (;;) {
        const QString path = folder.filePath(fi.completeBaseName() + QLatin1Char('-') +
                                             QString::number(++number).rightJustified(6, QLatin1Char('0')) +
                                             QLatin1Char('-') + at + QLatin1Char('Z') + dotSuffix(fi));
        if (!QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral(".part")))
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
void syncFile(const QString &path)
{
    const int fd = ::open(local(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw systemError();
    const bool ok = ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (!ok)
        throw systemError(err);
}

// Renames, replacing what has the new name.
void replaceFile(const QString &from, const QString &to)
{
    if (std::rename(local(from).constData(), local(to).constData()) != 0)
        throw systemError();
}

// All but the newest ten go; the copy this run made never does.
void removeOldBackups(const QString &database, const QString &made)
{
    const QStringList all = backups(database);
    for (qsizetype i = kBackupsKept; i < all.size(); ++i) {
        if (all[i] == made)
            continue;
        QFile::remove(all[i]);
        for (const QString &log : {kJournal, kWal}) // kept with a replaced file
            QFile::remove(all[i] + log);
    }
}

// A byte-for-byte copy on the disk; nothing is left of a copy that failed.
void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile source(from);
    try {
        if (!source.copy(to))
            throw Error(kSystem, source.errorString());
        syncFile(to);
    } catch (...) {
        QFile::remove(to);
        throw;
    }
}

// Removes a file; one that is not there is no error.
void removeFile(const QString &path)
{
    if (::unlink(local(path).constData()) != 0 && errno != ENOENT)
        throw systemError();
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
    const QString backup = newBackupPath(database);
    const QString part = backup + QStringLiteral(".part");
    Kept kept{backup};
    QString &path = kept.path;
    try {
        copyFile(file, part);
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
        for (const QString &log : {QString(), kJournal, kWal, kWalIndex})
            QFile::remove(part + log);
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
    const QRegularExpression numbered = numberedName(fi);
    const QRegularExpression stamped = stampedName(fi);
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
    const QString path = newBackupPath(database);
    const QString part = path + QStringLiteral(".part");
    try {
        Own source(database);
        if (!source.ok())
            throw Error(kEngine, engineText(source.error()));
        // A consistent copy of the committed state, taken under the engine's
        // read lock while other connections (this program's own) go on.
        QSqlQuery &q = source.query();
        if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
            throw Error(kEngine, engineText(q.lastError()));
        q.addBindValue(part);
        if (!q.exec())
            throw Error(kEngine, engineText(q.lastError()));
        syncFile(part);
        replaceFile(part, path);
    } catch (...) {
        QFile::remove(part);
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
    QFileInfo named(database);
    for (int links = 0; links < 40 && named.isSymLink(); ++links)
        named = QFileInfo(named.symLinkTarget());
    const QString file = named.absoluteFilePath();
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

    const QString incoming = file + QStringLiteral(".restoring");
    copyFile(backup, incoming);
    Kept kept;
    try {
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
