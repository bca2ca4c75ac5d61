#include "data/safekeeping.h"

#include "data/connection.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>
#include <xxhash.h>
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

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
// written into the backups folder; the plain copy a write-ahead log file is
// first copied into, beside that.
const QString kRestoring = QStringLiteral(".restoring"), kPart = QStringLiteral(".part"),
              kPlain = QStringLiteral("-plain");
// A compressed backup ends so, after the file's suffix.
const QString kCompressed = QStringLiteral(".zst");
// How hard the backups are compressed: zstd's fastest levels already give
// most of the room back, at the speed the file is read.
constexpr int kCompressionLevel = 1;

// Patterns of backup names: a number and the universal time of the copy
// ("000012-20080214-093012Z"), or the local time as names were stamped
// before ("20080214-093012-250"); a part with the logs beside it.
const QString kNumbered = QStringLiteral("([0-9]{6,})-[0-9]{8}-[0-9]{6}Z");
const QString kStamped = QStringLiteral("[0-9]{8}-[0-9]{6}-[0-9]{3}");
const QString kPartEnd = QStringLiteral("(%1)?").arg(QRegularExpression::escape(kCompressed)) +
                         QRegularExpression::escape(kPart) + QStringLiteral("(%1)?").arg(kPlain) +
                         QStringLiteral("(%1|%2|%3)?").arg(kJournal, kWal, kWalIndex);
// A backup's name ends: compressed or plain.
const QString kBackupEnd = QStringLiteral("(%1)?").arg(QRegularExpression::escape(kCompressed));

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
    const QRegularExpression numbered = backupFolderName(fi, QStringLiteral("([0-9]{6,})-.*"), QStringLiteral(".*"));
    qint64 number = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch())
            number = std::max(number, m.captured(1).toLongLong());
    const QString at = backupClock().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (;;) {
        const QString path = folder.filePath(fi.completeBaseName() + QLatin1Char('-') +
                                             QString::number(++number).rightJustified(6, QLatin1Char('0')) +
                                             QLatin1Char('-') + at + QLatin1Char('Z') + dotSuffix(fi) + kCompressed);
        if (!QFileInfo::exists(path) && part.take(path + kPart))
            return path;
    }
}

// The backups folder, made when missing; Error when it cannot be written.
// Returns whether it was made.
bool prepareFolder(const QString &database)
{
    const QByteArray folder = local(backupFolder(database));
    const bool made = ::mkdir(folder.constData(), 0777) == 0;
    if (!made && errno != EEXIST)
        throw systemError();
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        throw systemError();
    if (!S_ISDIR(st.st_mode))
        throw systemError(ENOTDIR);
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        throw systemError();
    return made;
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
// The newest backup, a whole compressed copy that every older one leads to
// as a patch, has a twin beside it: the same bytes in a file of their own,
// read when the backup itself cannot be, so that one damaged file does not
// take every state with it.
const QString kTwin = QStringLiteral(".twin");

QString twinOf(const QString &backup)
{
    return backup + kTwin;
}

void removeCopy(const QString &path)
{
    for (const QString &log : {QString(), kJournal, kWal, kWalIndex, kTwin})
        QFile::remove(path + log);
}

// The local day a backup was made on, by its name: the universal time of a
// numbered one, the local time of one of the former kind.
QDate backupDay(const QString &path)
{
    static const QRegularExpression numbered(QStringLiteral("-[0-9]{6,}-([0-9]{8}-[0-9]{6})Z\\.[^/]*$"));
    static const QRegularExpression stamped(QStringLiteral("-([0-9]{8})-[0-9]{6}-[0-9]{3}\\.[^/]*$"));
    if (const QRegularExpressionMatch m = numbered.match(path); m.hasMatch()) {
        QDateTime at = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
        at.setTimeSpec(Qt::UTC);
        return at.toLocalTime().date();
    }
    if (const QRegularExpressionMatch m = stamped.match(path); m.hasMatch())
        return QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
    return {};
}

// The keeping rule over backups, newest first: the newest runs' backups, the
// first backup of each of the newest days with backups, and the copy this
// run made stay.
std::set<QString> keptByRule(const QStringList &all, const QString &made)
{
    std::set<QString> keep(all.begin(), all.begin() + std::min<qsizetype>(kRunsKept, all.size()));
    keep.insert(made);
    // Walking from the newest, the last backup seen of a day is its first.
    std::map<QDate, QString> firstOfDay;
    std::vector<QDate> days; // newest first
    for (const QString &backup : all) {
        const QDate day = backupDay(backup);
        if (!firstOfDay.count(day)) {
            if (qsizetype(days.size()) == kDaysKept)
                break;
            days.push_back(day);
        }
        firstOfDay[day] = backup;
    }
    for (const auto &[day, backup] : firstOfDay)
        keep.insert(backup);
    return keep;
}

void writeAll(int fd, const char *data, size_t n)
{
    for (size_t done = 0; done < n;) {
        const ssize_t written = ::write(fd, data + done, n - done);
        if (written < 0 && errno != EINTR)
            throw systemError();
        done += size_t(std::max<ssize_t>(written, 0));
    }
}

// The first bytes of every zstd frame.
const QByteArray kZstdMagic("\x28\xb5\x2f\xfd", 4);

// A backup kept as a patch begins with a frame zstd skips (its magic
// 0x184D2A5E), holding what the patch is about; a zstd frame encoded
// against the state of the newer backup it names follows.
const QByteArray kPatchMagic("\x5e\x2a\x4d\x18", 4);
const QByteArray kPatchTag("varneth patch 1\n");

bool isCompressed(const QString &path)
{
    if (path.endsWith(kCompressed))
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    return head == kZstdMagic || head == kPatchMagic;
}

Error zstdError(size_t code)
{
    return Error(QStringLiteral("zstd"), QString::fromLatin1(ZSTD_getErrorName(code)));
}

// A whole copy is compressed in chunks of kChunk bytes, each a zstd frame of
// its own with its checksum, and ends with its index, a frame zstd skips (its
// magic 0x184D2A5F): where each chunk's frame begins, and the size and
// XXH3-128 of the whole state. `zstd -d` expands the frames as one. The next
// run's copy takes over the frame of a chunk that has not changed instead of
// compressing it again, and finds the blocks that differ chunk by chunk.
constexpr qint64 kChunk = 1 << 20;
constexpr quint32 kBlock = 4096;
static_assert(kChunk % kBlock == 0);
const QByteArray kIndexMagic("\x5f\x2a\x4d\x18", 4);
const QByteArray kIndexTag("varneth index 1\n");

void appendLittleEndian32(QByteArray &to, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        to.append(char(v >> (8 * i) & 0xff));
}

void appendLittleEndian64(QByteArray &to, quint64 v)
{
    for (int i = 0; i < 8; ++i)
        to.append(char(v >> (8 * i) & 0xff));
}

quint32 littleEndian32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

quint64 littleEndian64(const char *p)
{
    return quint64(littleEndian32(p)) | quint64(littleEndian32(p + 4)) << 32;
}

QByteArray canonical(XXH128_hash_t h)
{
    XXH128_canonical_t c;
    XXH128_canonicalFromHash(&c, h);
    return QByteArray(reinterpret_cast<const char *>(c.digest), sizeof c.digest);
}

// What a whole copy's index holds.
struct Index {
    quint64 size = 0;           // of the state
    QByteArray hash;            // XXH3-128 of the state
    std::vector<quint64> frames; // where each chunk's frame begins, then where the index begins
};

// Writes a whole copy, chunk by chunk (each kChunk bytes but the last),
// through `out`; one compression context and buffer for all of them.
class WholeWriter {
public:
    explicit WholeWriter(std::function<void(const char *, size_t)> out)
        : m_out(std::move(out)), m_z(ZSTD_createCCtx()), m_hash(XXH3_createState()),
          m_buffer(ZSTD_compressBound(size_t(kChunk)))
    {
        if (!m_z || !m_hash)
            throw systemError(ENOMEM);
        ZSTD_CCtx_setParameter(m_z, ZSTD_c_compressionLevel, kCompressionLevel);
        ZSTD_CCtx_setParameter(m_z, ZSTD_c_checksumFlag, 1);
        XXH3_128bits_reset(m_hash);
    }
    ~WholeWriter()
    {
        ZSTD_freeCCtx(m_z);
        XXH3_freeState(m_hash);
    }
    WholeWriter(const WholeWriter &) = delete;
    WholeWriter &operator=(const WholeWriter &) = delete;

    // The next chunk; `frame`, when given, is a frame that expands to it.
    void add(const char *data, size_t n, std::optional<QByteArrayView> frame = std::nullopt)
    {
        if (m_index.size % kChunk != 0 || n > size_t(kChunk))
            throw Error(kSystem, QStringLiteral("a chunk of the copy is out of step"));
        if (!frame) {
            const size_t made = ZSTD_compress2(m_z, m_buffer.data(), m_buffer.size(), data, n);
            if (ZSTD_isError(made))
                throw zstdError(made);
            frame = QByteArrayView(m_buffer.data(), qsizetype(made));
        }
        m_index.frames.push_back(m_written);
        m_out(frame->data(), size_t(frame->size()));
        m_written += quint64(frame->size());
        XXH3_128bits_update(m_hash, data, n);
        m_index.size += n;
    }

    void finish()
    {
        m_index.frames.push_back(m_written);
        m_index.hash = canonical(XXH3_128bits_digest(m_hash));
        QByteArray body = kIndexTag;
        appendLittleEndian64(body, m_index.size);
        body += m_index.hash;
        appendLittleEndian32(body, quint32(kChunk));
        appendLittleEndian32(body, quint32(m_index.frames.size()));
        for (quint64 at : m_index.frames)
            appendLittleEndian64(body, at);
        // The frame's whole length last, so that it is found from the end.
        QByteArray frame = kIndexMagic;
        appendLittleEndian32(frame, quint32(body.size() + 4));
        frame += body;
        appendLittleEndian32(frame, quint32(frame.size() + 4));
        m_out(frame.constData(), size_t(frame.size()));
    }

private:
    std::function<void(const char *, size_t)> m_out;
    ZSTD_CCtx *m_z;
    XXH3_state_t *m_hash;
    std::vector<char> m_buffer;
    quint64 m_written = 0;
    Index m_index;
};

// Reads up to n bytes; fewer only at the end of the file.
qint64 readFull(QFile &f, char *into, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        const qint64 got = f.read(into + done, n - done);
        if (got < 0)
            throw Error(kSystem, f.errorString());
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// A file compressed as a whole copy into files made for it.
void compressInto(const QString &from, const Claim &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(kSystem, source.errorString());
    WholeWriter z([&](const char *data, size_t n) { writeAll(to.fd(), data, n); });
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (qint64 n; (n = readFull(source, buffer.data(), kChunk)) != 0;)
        z.add(buffer.constData(), size_t(n));
    z.finish();
}

// The index at the end of a whole copy's bytes: nothing for a copy without
// one (made before indexes) or one whose index does not hold together.
std::optional<Index> readIndex(int fd)
{
    struct stat st {};
    char tail[4];
    if (::fstat(fd, &st) != 0 || st.st_size < 12 || ::pread(fd, tail, 4, st.st_size - 4) != 4)
        return std::nullopt;
    const quint32 length = littleEndian32(tail);
    if (length < 12 || length > quint64(st.st_size))
        return std::nullopt;
    QByteArray frame(qsizetype(length), Qt::Uninitialized);
    if (::pread(fd, frame.data(), length, st.st_size - length) != qint64(length))
        return std::nullopt;
    if (!frame.startsWith(kIndexMagic) || littleEndian32(frame.constData() + 4) != length - 8 ||
        frame.mid(8, kIndexTag.size()) != kIndexTag)
        return std::nullopt;
    const char *p = frame.constData() + 8 + kIndexTag.size();
    const char *end = frame.constData() + length - 4;
    auto left = [&](qint64 n) { return end - p >= n; };
    if (!left(8 + 16 + 8))
        return std::nullopt;
    Index index;
    index.size = littleEndian64(p);
    index.hash = QByteArray(p + 8, 16);
    const quint32 chunk = littleEndian32(p + 24), frames = littleEndian32(p + 28);
    p += 32;
    if (chunk != kChunk || frames != (index.size + kChunk - 1) / kChunk + 1 || !left(qint64(frames) * 8))
        return std::nullopt;
    for (quint32 i = 0; i < frames; ++i, p += 8)
        index.frames.push_back(littleEndian64(p));
    if (p != end || index.frames.back() != quint64(st.st_size) - length ||
        !std::is_sorted(index.frames.begin(), index.frames.end()))
        return std::nullopt;
    return index;
}

// A whole copy's state checked as it expands: against the size and hash its
// index gives or, for a copy made before indexes (one frame), the size its
// frame gives.
class WholeCheck {
public:
    explicit WholeCheck(QFile &f) : m_index(readIndex(f.handle())), m_hash(XXH3_createState())
    {
        if (!m_hash)
            throw systemError(ENOMEM);
        XXH3_128bits_reset(m_hash);
        // A frame header takes at most 18 bytes.
        const QByteArray head = f.peek(18);
        m_size = m_index ? m_index->size : ZSTD_getFrameContentSize(head.constData(), size_t(head.size()));
    }
    ~WholeCheck() { XXH3_freeState(m_hash); }
    WholeCheck(const WholeCheck &) = delete;
    WholeCheck &operator=(const WholeCheck &) = delete;

    // The size it expands to; not known (ZSTD_CONTENTSIZE_UNKNOWN or _ERROR)
    // for a frame that does not say it.
    unsigned long long size() const { return m_size; }
    void add(const char *data, size_t n)
    {
        if (m_index)
            XXH3_128bits_update(m_hash, data, n);
        m_done += n;
    }
    void finish() const
    {
        const bool known = m_size != ZSTD_CONTENTSIZE_UNKNOWN && m_size != ZSTD_CONTENTSIZE_ERROR;
        if (known && m_done != m_size)
            throw damaged(m_done < m_size ? "it ends too soon" : "it goes on after its end");
        if (m_index && canonical(XXH3_128bits_digest(m_hash)) != m_index->hash)
            throw damaged("it does not expand to the state it holds");
    }

    static Error damaged(const char *why)
    {
        return Error(kSystem, QStringLiteral("the compressed backup is damaged: ") + QString::fromLatin1(why));
    }

private:
    std::optional<Index> m_index;
    XXH3_state_t *m_hash;
    unsigned long long m_size = 0, m_done = 0;
};

QByteArray readBackup(const QString &path);

// A file's bytes, expanded when it is compressed, into a file made for them,
// on the disk. A compressed file that does not expand whole (damaged or cut
// short) is an Error.
void copyOne(const QString &from, const Claim &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw Error(kSystem, source.errorString());
    if (source.peek(4) == kPatchMagic) {
        const QByteArray state = readBackup(from);
        writeAll(to.fd(), state.constData(), size_t(state.size()));
        syncFile(to);
        return;
    }
    const bool compressed = source.peek(4) == kZstdMagic;
    if (!compressed && from.endsWith(kCompressed))
        throw Error(kSystem, QStringLiteral("the compressed backup is damaged: it does not begin as zstd data"));
    std::optional<WholeCheck> check;
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> z(compressed ? ZSTD_createDCtx() : nullptr, ZSTD_freeDCtx);
    if (compressed)
        check.emplace(source);
    std::vector<char> out(ZSTD_DStreamOutSize());
    auto put = [&](const char *data, size_t n) {
        check->add(data, n);
        writeAll(to.fd(), data, n);
    };
    size_t pending = 0; // zstd's hint: more of the frame is wanted
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (qint64 n; (n = source.read(buffer.data(), buffer.size())) != 0;) {
        if (n < 0)
            throw Error(kSystem, source.errorString());
        if (!compressed) {
            writeAll(to.fd(), buffer.constData(), size_t(n));
            continue;
        }
        ZSTD_inBuffer in{buffer.constData(), size_t(n), 0};
        while (in.pos < in.size) {
            ZSTD_outBuffer o{out.data(), out.size(), 0};
            pending = ZSTD_decompressStream(z.get(), &o, &in);
            if (ZSTD_isError(pending))
                throw WholeCheck::damaged(ZSTD_getErrorName(pending));
            put(out.data(), o.pos);
        }
    }
    // What zstd still holds is flushed; a frame cut short leaves it wanting
    // more.
    while (compressed && pending != 0) {
        ZSTD_inBuffer in{nullptr, 0, 0};
        ZSTD_outBuffer o{out.data(), out.size(), 0};
        pending = ZSTD_decompressStream(z.get(), &o, &in);
        if (ZSTD_isError(pending) || (o.pos == 0 && pending != 0))
            throw WholeCheck::damaged("it ends too soon");
        put(out.data(), o.pos);
    }
    if (check)
        check->finish();
    syncFile(to);
}

// As copyOne; a backup that cannot be expanded is expanded from its twin,
// when it has one.
void copyInto(const QString &from, const Claim &to)
{
    try {
        copyOne(from, to);
    } catch (const Error &) {
        if (!QFileInfo::exists(twinOf(from)) || ::ftruncate(to.fd(), 0) != 0 || ::lseek(to.fd(), 0, SEEK_SET) != 0)
            throw;
        copyOne(twinOf(from), to);
    }
}

// ------------------------------------------------------------ backup chains
//
// The newest backup is a whole compressed copy, kept twice (see kTwin). Each
// older one made since backups are patches is kept as a patch against the
// state of the newer backup it names: the blocks of its state that differ
// from that state, compressed, so that it takes the room of what the runs
// between them changed. Removing the oldest breaks no chain; a backup removed
// from the middle has the one that named it re-encoded against its own
// reference first. A re-encode is made from states whose hashes were checked
// (the run's copy and the backup before it, see Reverse, or states expanded
// whole), written under the backup's name with ".part" added, read back and
// compared with what was encoded, forced onto the disk and only then renamed
// over the backup: at every moment each backup restores its state.

// How many of the newest kept backups are whole copies.
constexpr int kWholeKept = 1;

// What a patch holds before its frame.
struct PatchHeader {
    QString reference;  // the file name of the newer backup, in the same folder
    QByteArray hash;    // XXH3-128 of the state the patch decodes to
    qint64 size = -1;   // its size in bytes
};

QByteArray stateHash(const QByteArray &state)
{
    return canonical(XXH3_128bits(state.constData(), size_t(state.size())));
}

QByteArray headerFrame(const PatchHeader &h)
{
    const QByteArray body = kPatchTag + "reference " + QFile::encodeName(h.reference) + "\nxxh3-128 " +
                            h.hash.toHex() + "\nsize " + QByteArray::number(h.size) + "\n";
    QByteArray frame = kPatchMagic;
    const quint32 n = quint32(body.size());
    for (int i = 0; i < 4; ++i)
        frame.append(char(n >> (8 * i) & 0xff));
    return frame + body;
}

// The header of a patch, read from its first bytes; nothing for a whole copy
// or a plain one. Error for a patch whose header cannot be read.
std::optional<PatchHeader> patchHeader(const QByteArray &head)
{
    if (!head.startsWith(kPatchMagic))
        return std::nullopt;
    auto damaged = [] { return Error(kSystem, QStringLiteral("the compressed backup is damaged: its header cannot be read")); };
    if (head.size() < 8)
        throw damaged();
    const quint32 n = littleEndian32(head.constData() + 4);
    const QByteArray body = head.mid(8, n);
    if (body.size() != qsizetype(n) || !body.startsWith(kPatchTag))
        throw damaged();
    PatchHeader h;
    for (const QByteArray &line : body.mid(kPatchTag.size()).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space), value = line.mid(space + 1);
        if (key == "reference")
            h.reference = QFile::decodeName(value);
        else if (key == "xxh3-128")
            h.hash = QByteArray::fromHex(value);
        else if (key == "size")
            h.size = value.toLongLong();
    }
    if (h.reference.isEmpty() || h.reference.contains(QLatin1Char('/')) || h.hash.size() != 16 || h.size < 0)
        throw damaged();
    return h;
}

std::optional<PatchHeader> patchHeaderOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(kSystem, f.errorString());
    return patchHeader(f.read(4096));
}

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(kSystem, f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError)
        throw Error(kSystem, f.errorString());
    return bytes;
}

// Expands the zstd frames of a backup's bytes, after a patch's header.
QByteArray decompress(const QByteArray &bytes)
{
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> z(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!z)
        throw systemError(ENOMEM);
    const size_t header = bytes.startsWith(kPatchMagic) && bytes.size() >= 8
                              ? qMin<size_t>(8 + littleEndian32(bytes.constData() + 4), size_t(bytes.size()))
                              : 0;
    const char *from = bytes.constData() + header;
    const size_t n = size_t(bytes.size()) - header;
    auto damaged = [](const char *why) {
        return Error(kSystem, QStringLiteral("the compressed backup is damaged: ") + QString::fromLatin1(why));
    };
    // A frame that says its size (every one written here) is expanded in one
    // step, straight into its place.
    const unsigned long long size = ZSTD_getFrameContentSize(from, n);
    if (size != ZSTD_CONTENTSIZE_UNKNOWN && size != ZSTD_CONTENTSIZE_ERROR && ZSTD_findFrameCompressedSize(from, n) == n) {
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        const size_t made = ZSTD_decompressDCtx(z.get(), out.data(), size_t(out.size()), from, n);
        if (ZSTD_isError(made) || made != size)
            throw damaged(ZSTD_isError(made) ? ZSTD_getErrorName(made) : "it ends too soon");
        return out;
    }
    QByteArray out;
    std::vector<char> buffer(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in{from, n, 0};
    size_t pending = 1;
    while (in.pos < in.size || pending != 0) {
        ZSTD_outBuffer o{buffer.data(), buffer.size(), 0};
        const size_t before = in.pos;
        pending = ZSTD_decompressStream(z.get(), &o, &in);
        if (ZSTD_isError(pending))
            throw damaged(ZSTD_getErrorName(pending));
        out.append(buffer.data(), qsizetype(o.pos));
        if (o.pos == 0 && in.pos == before && pending != 0)
            throw damaged("it ends too soon");
    }
    return out;
}

// A patch's content: the block size, the number of blocks that differ from
// the reference, their numbers, then the blocks themselves (the last block of
// the state may be short), all in little-endian order. Blocks are the engine's
// usual page size (kBlock); any size decodes.

QByteArray blockDiff(const QByteArray &state, const QByteArray &reference)
{
    const qsizetype size = state.size();
    std::vector<quint32> differ;
    for (qsizetype at = 0; at < size; at += kBlock) {
        const qsizetype n = qMin<qsizetype>(kBlock, size - at);
        if (at + n > reference.size() || std::memcmp(state.constData() + at, reference.constData() + at, size_t(n)) != 0)
            differ.push_back(quint32(at / kBlock));
    }
    QByteArray out;
    out.reserve(qsizetype(8 + differ.size() * (4 + kBlock)));
    appendLittleEndian32(out, kBlock);
    appendLittleEndian32(out, quint32(differ.size()));
    for (quint32 b : differ)
        appendLittleEndian32(out, b);
    for (quint32 b : differ) {
        const qsizetype at = qsizetype(b) * kBlock;
        out.append(state.constData() + at, qMin<qsizetype>(kBlock, size - at));
    }
    return out;
}

// Walks a patch's content for a state of `size` bytes: `use(at, bytes, n)`
// for each block, in the content's order. Returns the block size. Error when
// the content does not fit the size.
template <typename Use>
quint32 walkDiff(const QByteArray &diff, qint64 size, Use use)
{
    auto damaged = [] { return Error(kSystem, QStringLiteral("the compressed backup is damaged: its blocks do not fit")); };
    if (diff.size() < 8)
        throw damaged();
    const quint32 block = littleEndian32(diff.constData()), count = littleEndian32(diff.constData() + 4);
    if (block == 0 || qint64(count) > (diff.size() - 8) / 4)
        throw damaged();
    qint64 from = 8 + qint64(count) * 4;
    for (quint32 i = 0; i < count; ++i) {
        const qint64 at = qint64(littleEndian32(diff.constData() + 8 + 4 * i)) * block;
        if (at >= size)
            throw damaged();
        const qint64 n = qMin<qint64>(block, size - at);
        if (from + n > diff.size())
            throw damaged();
        use(at, diff.constData() + from, n);
        from += n;
    }
    if (from != diff.size())
        throw damaged();
    return block;
}

// The state of `size` bytes a patch's content makes of its reference (taken
// over, so that a reference no one else holds is changed in place).
QByteArray applyDiff(const QByteArray &diff, QByteArray reference, qint64 size)
{
    QByteArray state = std::move(reference);
    const qsizetype had = state.size();
    state.resize(qsizetype(size));
    if (had < size)
        std::memset(state.data() + had, 0, size_t(size - had));
    char *to = state.data();
    walkDiff(diff, size, [to](qint64 at, const char *bytes, qint64 n) { std::memcpy(to + at, bytes, size_t(n)); });
    return state;
}

// The content of a patch of `size` bytes against the state a patch of
// `throughSize` bytes (`through`) leads from: the patch's own blocks, and
// those of `through` it did not need, cut to the patch's size. Both states
// are what they were; only the reference moves one step on. Error when the
// blocks do not line up.
QByteArray reachThrough(const QByteArray &diff, qint64 size, const QByteArray &through, qint64 throughSize)
{
    std::map<quint32, QByteArrayView> blocks;
    const quint32 block = walkDiff(diff, size, [&](qint64 at, const char *bytes, qint64 n) {
        blocks.emplace(quint32(at / kBlock), QByteArrayView(bytes, n));
    });
    std::map<quint32, QByteArrayView> more;
    const quint32 throughBlock = walkDiff(through, throughSize, [&](qint64 at, const char *bytes, qint64 n) {
        more.emplace(quint32(at / kBlock), QByteArrayView(bytes, n));
    });
    if (block != kBlock || throughBlock != kBlock)
        throw Error(kSystem, QStringLiteral("the patches' blocks differ in size"));
    for (const auto &[number, bytes] : more) {
        const qint64 at = qint64(number) * kBlock;
        if (at >= size || blocks.count(number))
            continue;
        const qint64 n = qMin<qint64>(kBlock, size - at);
        if (bytes.size() < n)
            throw Error(kSystem, QStringLiteral("a block of the patch passed through is short"));
        blocks.emplace(number, bytes.first(n));
    }
    QByteArray out;
    appendLittleEndian32(out, kBlock);
    appendLittleEndian32(out, quint32(blocks.size()));
    for (const auto &[number, bytes] : blocks)
        appendLittleEndian32(out, number);
    for (const auto &[number, bytes] : blocks)
        out.append(bytes.data(), bytes.size());
    return out;
}

// The state a patch holds, against the state of its reference; checked
// against the size and hash its header gives.
QByteArray expandPatch(const QByteArray &bytes, const PatchHeader &h, QByteArray reference)
{
    QByteArray state = applyDiff(decompress(bytes), std::move(reference), h.size);
    if (stateHash(state) != h.hash)
        throw Error(kSystem, QStringLiteral("the compressed backup is damaged: it does not decode to the state it holds"));
    return state;
}

// A state as a patch against `reference`, or whole without one: the bytes of
// the file, and what its zstd frame holds.
struct Encoded {
    QByteArray bytes, content;
};

// A patch of the content and header.
Encoded encodePatch(const QByteArray &content, const PatchHeader &header)
{
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx *)> z(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!z)
        throw systemError(ENOMEM);
    ZSTD_CCtx_setParameter(z.get(), ZSTD_c_compressionLevel, kCompressionLevel);
    ZSTD_CCtx_setParameter(z.get(), ZSTD_c_checksumFlag, 1);
    QByteArray out = headerFrame(header);
    const qsizetype at = out.size();
    out.resize(at + qsizetype(ZSTD_compressBound(size_t(content.size()))));
    const size_t n = ZSTD_compress2(z.get(), out.data() + at, size_t(out.size() - at), content.constData(),
                                    size_t(content.size()));
    if (ZSTD_isError(n))
        throw zstdError(n);
    out.resize(at + qsizetype(n));
    return {out, content};
}

Encoded encode(const QByteArray &state, const QByteArray *reference, const QString &referenceName)
{
    if (reference)
        return encodePatch(blockDiff(state, *reference), PatchHeader{referenceName, stateHash(state), state.size()});
    QByteArray out;
    WholeWriter z([&](const char *data, size_t n) { out.append(data, qsizetype(n)); });
    for (qsizetype at = 0; at < state.size(); at += kChunk)
        z.add(state.constData() + at, size_t(std::min<qsizetype>(kChunk, state.size() - at)));
    z.finish();
    return {out, state};
}

// The state a backup holds, its chain of patches decoded from the newest
// whole copy it leads to; each patch's result checked against its hash.
QByteArray decodeBackup(const QString &path, int depth = 0);

// A whole compressed copy's state, expanded from the file straight into its
// place.
QByteArray expandWhole(QFile &f)
{
    WholeCheck check(f);
    const unsigned long long size = check.size();
    if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR)
        return decompress(f.readAll());
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx *)> z(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!z)
        throw systemError(ENOMEM);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    ZSTD_outBuffer o{out.data(), size_t(out.size()), 0};
    QByteArray buffer(kChunk, Qt::Uninitialized);
    size_t pending = 0;
    for (qint64 n; (n = f.read(buffer.data(), buffer.size())) != 0;) {
        if (n < 0)
            throw Error(kSystem, f.errorString());
        ZSTD_inBuffer in{buffer.constData(), size_t(n), 0};
        while (in.pos < in.size) {
            pending = ZSTD_decompressStream(z.get(), &o, &in);
            if (ZSTD_isError(pending))
                throw WholeCheck::damaged(ZSTD_getErrorName(pending));
        }
    }
    if (pending != 0)
        throw WholeCheck::damaged("it ends too soon");
    check.add(out.constData(), o.pos);
    check.finish();
    return out;
}

QByteArray decodeOne(const QString &path, int depth)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(kSystem, f.errorString());
    if (f.peek(4) == kZstdMagic)
        return expandWhole(f);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError)
        throw Error(kSystem, f.errorString());
    if (!bytes.startsWith(kZstdMagic) && !bytes.startsWith(kPatchMagic)) {
        if (path.endsWith(kCompressed))
            throw Error(kSystem, QStringLiteral("the compressed backup is damaged: it does not begin as zstd data"));
        return bytes; // a plain copy
    }
    const std::optional<PatchHeader> h = patchHeader(bytes.left(4096));
    if (!h)
        return decompress(bytes);
    const QString reference = QFileInfo(path).dir().filePath(h->reference);
    if (depth > 1000 || !QFileInfo::exists(reference))
        throw Error(kSystem, QStringLiteral("the compressed backup is damaged: the backup it is a patch against, "
                                            "%1, is missing").arg(h->reference));
    return expandPatch(bytes, *h, decodeBackup(reference, depth + 1));
}

// A backup's state, from its twin when the backup itself cannot be read.
QByteArray decodeBackup(const QString &path, int depth)
{
    try {
        return decodeOne(path, depth);
    } catch (const Error &) {
        if (!QFileInfo::exists(twinOf(path)))
            throw;
        return decodeOne(twinOf(path), depth);
    }
}

// An exclusive flock() on the backups folder while its chains change, a
// shared one while a chain is decoded, so that a reader never finds a
// reference gone.
class FolderLock {
public:
    FolderLock(const QString &folder, bool exclusive)
        : m_fd(::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd;
};

// The state a backup (or a plain file) holds, read under the folder's shared
// lock.
QByteArray readBackup(const QString &path)
{
    const FolderLock lock(QFileInfo(path).absolutePath(), false);
    return decodeBackup(path);
}

// A file as it is on the disk: the moment it was last changed and which file
// it is, to tell whether a folder changed since a plan was made.
struct Seen {
    dev_t dev;
    ino_t ino;
    off_t size;
    timespec changed;
    bool operator==(const Seen &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<Seen> seen(const QString &path)
{
    struct stat st {};
    if (::stat(local(path).constData(), &st) != 0)
        return std::nullopt;
    return Seen{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

// A backup re-encoded as a patch before the plan that puts it in place: its
// bytes and content, the size of its state, and the backup as it was read.
struct Given {
    Encoded patch;
    qint64 size;
    Seen seen;
};

// The newest backup before the run's, a whole copy with an index, as the
// run's copy streams past it chunk by chunk: each of its chunks expanded
// (only one held at a time) and compared with the copy's. A chunk that has
// not changed gives the copy its frame; of one that has, the blocks that
// differ are taken. What it collects is the backup as a patch against the
// copy, kept only when the backup's state, hashed on the way, is the one its
// index names.
class Reverse {
public:
    // Nothing when the backup is no whole copy with an index.
    static std::unique_ptr<Reverse> open(const QString &backup)
    {
        const int fd = ::open(local(backup).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        std::unique_ptr<Reverse> r(new Reverse(fd));
        struct stat st {};
        std::optional<Index> index = readIndex(fd);
        if (!index || ::fstat(fd, &st) != 0 || !r->m_z || !r->m_hash)
            return nullptr;
        r->m_seen = Seen{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
        r->m_index = std::move(*index);
        return r;
    }
    ~Reverse()
    {
        ::close(m_fd);
        ZSTD_freeDCtx(m_z);
        XXH3_freeState(m_hash);
    }
    Reverse(const Reverse &) = delete;
    Reverse &operator=(const Reverse &) = delete;

    // The copy's chunks, in order from the first. Returns the backup's frame
    // of the chunk when it expands to the very same bytes.
    std::optional<QByteArrayView> chunk(const char *data, size_t n)
    {
        const quint64 c = m_copyChunks++;
        if (!load(c))
            return std::nullopt;
        const size_t had = length(c);
        if (had == n && std::memcmp(m_chunk.data(), data, n) == 0) {
            XXH3_128bits_update(m_hash, data, n);
            return QByteArrayView(m_in.data(), qsizetype(m_in.size()));
        }
        for (size_t at = 0; at < had; at += kBlock) {
            const size_t len = std::min<size_t>(kBlock, had - at);
            if (at + len > n || std::memcmp(m_chunk.data() + at, data + at, len) != 0)
                take(c, at, len);
            else
                XXH3_128bits_update(m_hash, data + at, len);
        }
        return std::nullopt;
    }

    // Once copied: the backup as a patch against the copy, named
    // `reference`; nothing when the patch does not make its state.
    std::optional<Given> finish(const QString &reference)
    {
        for (quint64 c = m_copyChunks; c + 1 < m_index.frames.size(); ++c)
            if (load(c))
                for (size_t at = 0; at < length(c); at += kBlock)
                    take(c, at, std::min<size_t>(kBlock, length(c) - at));
        if (m_failed || canonical(XXH3_128bits_digest(m_hash)) != m_index.hash)
            return std::nullopt;
        QByteArray content;
        content.reserve(qsizetype(8 + 4 * m_differ.size()) + m_blocks.size());
        appendLittleEndian32(content, kBlock);
        appendLittleEndian32(content, quint32(m_differ.size()));
        for (quint32 b : m_differ)
            appendLittleEndian32(content, b);
        content += m_blocks;
        return Given{encodePatch(content, PatchHeader{reference, m_index.hash, qint64(m_index.size)}),
                     qint64(m_index.size), m_seen};
    }

private:
    explicit Reverse(int fd) : m_fd(fd), m_z(ZSTD_createDCtx()), m_hash(XXH3_createState())
    {
        if (m_hash)
            XXH3_128bits_reset(m_hash);
    }

    size_t length(quint64 chunk) const { return size_t(std::min<quint64>(kChunk, m_index.size - chunk * kChunk)); }

    // The backup's chunk expanded, its frame held; false when there is no
    // such chunk or it cannot be expanded (then no patch is made).
    bool load(quint64 chunk)
    {
        if (m_failed || chunk + 1 >= m_index.frames.size())
            return false;
        const quint64 from = m_index.frames[chunk], to = m_index.frames[chunk + 1];
        m_in.resize(size_t(to - from));
        m_chunk.resize(size_t(kChunk));
        const size_t made = ::pread(m_fd, m_in.data(), m_in.size(), off_t(from)) == ssize_t(m_in.size())
                                ? ZSTD_decompressDCtx(m_z, m_chunk.data(), m_chunk.size(), m_in.data(), m_in.size())
                                : 0;
        m_failed = ZSTD_isError(made) || made != length(chunk);
        return !m_failed;
    }

    // A block of the loaded chunk, at `at` in it, taken into the patch.
    void take(quint64 chunk, size_t at, size_t n)
    {
        const char *bytes = m_chunk.data() + at;
        m_differ.push_back(quint32((chunk * kChunk + at) / kBlock));
        m_blocks.append(bytes, qsizetype(n));
        XXH3_128bits_update(m_hash, bytes, n);
    }

    int m_fd;
    ZSTD_DCtx *m_z;
    XXH3_state_t *m_hash;
    Seen m_seen{};
    Index m_index;
    std::vector<char> m_in, m_chunk;
    quint64 m_copyChunks = 0;
    bool m_failed = false;
    std::vector<quint32> m_differ;
    QByteArray m_blocks;
};

// How the backups of a folder become what the keeping rule keeps, each kept
// `.zst` backup a patch against the next newer kept one (the newest whole),
// and the others removed. Planned in two steps: the re-encodes are written
// and verified under names of their own (prepare), then put in place and the
// backups let go removed (apply), so that the work can be done before the
// run's backup has its name, and the renames after.
class Settlement {
public:
    // `all`: the backups, newest first, the first of them `made` when it is
    // named (a whole copy not yet on the disk under its name); `keep`: those
    // that stay.
    Settlement(QStringList all, std::set<QString> keep, QString made = {})
        : m_all(std::move(all)), m_keep(std::move(keep)), m_made(std::move(made))
    {
    }
    Settlement(const Settlement &) = delete;
    Settlement &operator=(const Settlement &) = delete;
    ~Settlement() { discard(); }

    // `previous`: the backup after `made`, given as a patch against it. An
    // Error when a re-encode needs the state of `made`.
    void prepare(const std::optional<Given> &previous = std::nullopt)
    {
        discard();
        m_seen.clear();
        const qsizetype n = m_all.size();
        // What each is now: plain, whole, or a patch against a name.
        std::vector<int> form(size_t(n), 0); // 0 plain, 1 whole, 2 patch
        QStringList reference(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (i == 0 && !m_made.isEmpty()) {
                form[0] = 1;
                continue;
            }
            m_seen.emplace_back(m_all[i], seen(m_all[i]));
            try {
                if (!isCompressed(m_all[i]))
                    continue;
                const std::optional<PatchHeader> h = patchHeaderOf(m_all[i]);
                form[size_t(i)] = h ? 2 : 1;
                if (h)
                    reference[i] = h->reference;
            } catch (const Error &) {
                form[size_t(i)] = -1; // unreadable: left as it is
            }
        }
        // What each kept one should be.
        std::vector<bool> redo(size_t(n), false);
        QStringList target(n); // the reference it should have; empty: whole
        QString newerKept;
        qsizetype last = -1;
        int kept = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (!m_keep.count(m_all[i]))
                continue;
            if (++kept > kWholeKept)
                target[i] = newerKept;
            if (form[size_t(i)] > 0) {
                const bool is = target[i].isEmpty() ? form[size_t(i)] == 1 : reference[i] == target[i];
                redo[size_t(i)] = !is;
                if (!is)
                    last = i;
            }
            newerKept = QFileInfo(m_all[i]).fileName();
        }
        // The backup after the run's, given as a patch against it, as the
        // plan found it.
        if (previous && n > 1 && redo[1] && target[1] == QFileInfo(m_all[0]).fileName() &&
            m_seen.front().first == m_all[1] && m_seen.front().second == previous->seen) {
            write(m_all[1], [&] { return previous->patch; }, target[1], previous->size);
            redo[1] = !m_parts.count(m_all[1]);
        }
        // A patch whose reference goes moves on through the patches between
        // without expanding a state; the states are walked only as far as
        // the re-encodes that need them.
        last = -1;
        for (qsizetype i = 0; i < n; ++i) {
            if (redo[size_t(i)] && form[size_t(i)] == 2 && !target[i].isEmpty() && reach(m_all[i], target[i], int(n)))
                redo[size_t(i)] = false;
            if (redo[size_t(i)])
                last = i;
        }
        if (last >= 0 && !m_made.isEmpty())
            throw Error(kSystem, QStringLiteral("the re-encodes need the state of the run's backup"));
        // The states, walked from the newest; the newer one and the newer
        // kept one held.
        QByteArray newer, newerKeptState;
        QString newerName;
        bool known = false, keptKnown = false;
        for (qsizetype i = 0; i <= last; ++i) {
            const QString name = QFileInfo(m_all[i]).fileName();
            QByteArray state;
            bool have = false;
            try {
                if (form[size_t(i)] == 2 && known && reference[i] == newerName) {
                    const std::optional<PatchHeader> h = patchHeaderOf(m_all[i]);
                    state = expandPatch(readWhole(m_all[i]), *h, std::move(newer));
                } else {
                    state = decodeBackup(m_all[i]);
                }
                have = true;
                if (redo[size_t(i)] && (target[i].isEmpty() || keptKnown))
                    rewrite(m_all[i], state, target[i].isEmpty() ? nullptr : &newerKeptState, target[i]);
            } catch (const Error &) {
                // Left as it is; the backups behind it keep what they name.
            }
            newer = state;
            newerName = name;
            known = have;
            if (m_keep.count(m_all[i])) {
                newerKeptState = state;
                keptKnown = have;
            }
        }
        // The reference each backup has once the re-encodes are in place.
        m_reference.clear();
        for (qsizetype i = 0; i < n; ++i)
            m_reference[QFileInfo(m_all[i]).fileName()] = m_parts.count(m_all[i]) ? target[i] : reference[i];
    }

    // The re-encodes put in place, the backups the rule lets go removed
    // (never one a kept backup still names). False, with nothing changed,
    // when the folder is not as the plan found it.
    bool apply(const QString &database, const QString &made = {})
    {
        QStringList now = backups(database);
        if (now != m_all)
            return false;
        for (const auto &[path, was] : m_seen)
            if (path != made && seen(path) != was)
                return false;
        for (auto &[path, part] : m_parts)
            replaceFile(path + kPart, path);
        m_parts.clear();
        // A backup a kept one still names, through any chain, stays.
        std::set<QString> named;
        for (const QString &backup : m_all)
            for (QString at = m_keep.count(backup) ? m_reference[QFileInfo(backup).fileName()] : QString();
                 !at.isEmpty() && named.insert(at).second; at = m_reference[at]) {
            }
        for (const QString &backup : m_all)
            if (!m_keep.count(backup) && !named.count(QFileInfo(backup).fileName()))
                removeCopy(backup);
        return true;
    }

private:
    void rewrite(const QString &path, const QByteArray &state, const QByteArray *reference, const QString &referenceName)
    {
        write(path, [&] { return encode(state, reference, referenceName); }, reference ? referenceName : QString(),
              state.size());
    }

    // Writes a backup's re-encode beside it, read back and checked.
    void write(const QString &path, const std::function<Encoded()> &encoded, const QString &referenceName, qint64 size)
    {
        auto part = std::make_unique<Claim>();
        if (!part->take(path + kPart))
            return; // another process re-encodes it
        try {
            const Encoded e = encoded();
            writeAll(part->fd(), e.bytes.constData(), size_t(e.bytes.size()));
            syncFile(*part);
            // Read back from the disk and expanded: the frame holds what was
            // encoded, the header names the reference and the state.
            const QByteArray written = readWhole(path + kPart);
            const std::optional<PatchHeader> h = patchHeader(written.left(4096));
            if (written != e.bytes || h.has_value() == referenceName.isEmpty() ||
                (h && (h->reference != referenceName || h->size != size)) || decompress(written) != e.content)
                throw Error(kSystem, QStringLiteral("the re-encoded backup does not decode to its state"));
        } catch (...) {
            QFile::remove(path + kPart);
            throw;
        }
        m_parts[path] = std::move(part);
    }

    // A patch whose reference goes: its blocks and those of the patches it
    // passes through on the way to `target`, without expanding any state.
    // False when the way is not made of readable patches.
    bool reach(const QString &path, const QString &target, int hops)
    {
        try {
            const std::optional<PatchHeader> h = patchHeaderOf(path);
            if (!h)
                return false;
            QByteArray content = decompress(readWhole(path));
            const QDir folder = QFileInfo(path).dir();
            for (QString at = h->reference; at != target; --hops) {
                const QString through = folder.filePath(at);
                const std::optional<PatchHeader> x = patchHeaderOf(through);
                if (!x || hops <= 0)
                    return false;
                content = reachThrough(content, h->size, decompress(readWhole(through)), x->size);
                at = x->reference;
            }
            write(path, [&] { return encodePatch(content, PatchHeader{target, h->hash, h->size}); }, target, h->size);
            return m_parts.count(path) > 0;
        } catch (const Error &) {
            return false;
        }
    }

    void discard()
    {
        for (auto &[path, part] : m_parts)
            QFile::remove(path + kPart);
        m_parts.clear();
    }

    QStringList m_all;
    std::set<QString> m_keep;
    QString m_made;
    std::vector<std::pair<QString, std::optional<Seen>>> m_seen;
    std::map<QString, std::unique_ptr<Claim>> m_parts; // backup -> its re-encode, held
    std::map<QString, QString> m_reference; // by file name; empty: none
};

void removeUnheld(const QString &path, const QString &owner);

// The newest backup, when a whole compressed copy, given its twin; every
// other twin, and what an interrupted twin's writing left, removed. Under
// the folder's exclusive lock.
void settleTwins(const QString &database)
{
    const QStringList all = backups(database);
    QString newest;
    try {
        if (!all.isEmpty() && all[0].endsWith(kCompressed) && !patchHeaderOf(all[0]))
            newest = all[0];
    } catch (const Error &) {
        // A patch whose header cannot be read has no twin.
    }
    const QDir folder(backupFolder(database));
    const QString anyTwin = QStringLiteral("*") + kTwin;
    for (const QString &name : folder.entryList({anyTwin, anyTwin + kPart}, QDir::Files | QDir::Hidden)) {
        const QString path = folder.filePath(name);
        if (name.endsWith(kPart))
            removeUnheld(path, path);
        else if (path != twinOf(newest))
            QFile::remove(path);
    }
    if (newest.isEmpty() || QFileInfo::exists(twinOf(newest)))
        return;
    const QString twin = twinOf(newest);
    Claim part;
    if (!part.take(twin + kPart))
        return; // another process writes it
    try {
        const QByteArray bytes = readWhole(newest);
        writeAll(part.fd(), bytes.constData(), size_t(bytes.size()));
        syncFile(part);
        replaceFile(twin + kPart, twin);
    } catch (...) {
        QFile::remove(twin + kPart);
        throw;
    }
}

// The folder set right at once, the new backup `made` (when given) counted as
// the run's: kept by the rule, chains re-encoded.
void settleBackups(const QString &database, const QString &made)
{
    const FolderLock lock(backupFolder(database), true);
    const QStringList all = backups(database);
    Settlement s(all, keptByRule(all, made));
    s.prepare();
    s.apply(database);
    settleTwins(database);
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
// when it cannot be, kept beside the copy. A sound copy is compressed; one
// that is not sound stays plain, named as damaged.
Kept keepCopy(const QString &database, const QString &file)
{
    prepareFolder(database);
    Claim claim;
    const QString backup = newBackupPath(database, claim);
    const QString part = backup + kPart, plain = part + kPlain;
    Kept kept{backup};
    QString &path = kept.path;
    try {
        Claim plainCopy;
        if (!plainCopy.take(plain))
            throw systemError(EEXIST);
        copyInto(file, plainCopy);
        for (const QString &log : {kJournal, kWal})
            if (QFileInfo::exists(file + log))
                copyFile(file + log, plain + log);
        foldLog(plain);
        removeFile(plain + kWalIndex);
        kept.damaged = checkFile(plain, CheckDepth::Full).health != Health::Sound;
        if (kept.damaged) {
            const QFileInfo fi(backup.chopped(kCompressed.size()));
            path = fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-damaged") + dotSuffix(fi));
            replaceFile(plain, path);
            for (const QString &log : {kJournal, kWal})
                if (QFileInfo::exists(plain + log))
                    replaceFile(plain + log, path + log);
        } else {
            compressInto(plain, claim);
            syncFile(claim);
            replaceFile(part, path);
            removeCopy(plain);
        }
    } catch (...) {
        removeCopy(plain);
        removeCopy(part);
        throw;
    }
    return kept;
}

// The file change counter in a database header: every commit under a
// rollback journal counts it up.
quint32 changeCounter(const char *header)
{
    const auto *b = reinterpret_cast<const unsigned char *>(header) + 24;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

// A state of `size` bytes, read chunk by chunk through `read(at, into, n)`
// into one buffer, written as a whole copy through `out`; each chunk
// compared by `reverse` too.
void streamWhole(qint64 size, const std::function<void(qint64, char *, qint64)> &read,
                 const std::function<void(const char *, size_t)> &out, const std::atomic<bool> &stop, Reverse *reverse)
{
    WholeWriter z(out);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (qint64 at = 0; at < size; at += kChunk) {
        if (stop)
            throw Error(kSystem, QStringLiteral("the copy was stopped"));
        const qint64 n = std::min(kChunk, size - at);
        read(at, buffer.data(), n);
        z.add(buffer.constData(), size_t(n),
              reverse ? reverse->chunk(buffer.constData(), size_t(n)) : std::nullopt);
    }
    z.finish();
}

// The file as the engine's read lock holds it, compressed onto `to`: read
// through the engine's own handle of the file, so that no descriptor of this
// process opens and closes the file (that would drop every lock the process
// holds on it). Under a write-ahead log the file alone is not the state: the
// engine writes its snapshot into a plain copy beside the part first.
// `counter`: the file change counter of the state copied, under a rollback
// journal (under a write-ahead log it is not kept up). The copy is written
// onto `to` and, when it is a descriptor, onto `twin`; `reverse` sees it go
// past.
void copyLiveFile(const QString &database, const QString &part, const Claim &to, int twin,
                  const std::atomic<bool> &stop, std::optional<quint32> &counter, Reverse *reverse)
{
    auto out = [&](const char *data, size_t n) {
        writeAll(to.fd(), data, n);
        if (twin >= 0)
            writeAll(twin, data, n);
    };
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(database);
    const auto close = qScopeGuard([&] { sqlite3_close(db); });
    auto fail = [&] { return Error(kEngine, QString::fromUtf8(sqlite3_errmsg(db))); };
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw fail();
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) != SQLITE_OK)
        throw fail();
    const bool wal = sqlite3_step(st) == SQLITE_ROW &&
                     qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (wal) {
        const QString plain = part + kPlain;
        const auto remove = qScopeGuard([&] { removeCopy(plain); });
        const QByteArray into = plain.toUtf8();
        if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr) != SQLITE_OK)
            throw fail();
        sqlite3_bind_text(st, 1, into.constData(), int(into.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw fail();
        QFile source(plain);
        if (!source.open(QIODevice::ReadOnly))
            throw Error(kSystem, source.errorString());
        streamWhole(
            source.size(),
            [&](qint64, char *into, qint64 n) {
                if (readFull(source, into, n) != n)
                    throw Error(kSystem, QStringLiteral("the copy ends too soon"));
            },
            out, stop, reverse);
        return;
    }
    // A read transaction: the shared lock, held to its end, keeps every
    // writer from changing the file.
    if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw fail();
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw fail();
    streamWhole(
        size,
        [&](qint64 at, char *into, qint64 n) {
            if (file->pMethods->xRead(file, into, int(n), at) != SQLITE_OK)
                throw fail();
            if (at == 0 && n >= 100)
                counter = changeCounter(into);
        },
        out, stop, reverse);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

std::mutex g_clockMutex;
QDateTime g_clock; // set by tests

} // namespace

QString backupFolder(const QString &database)
{
    return QFileInfo(database).absoluteDir().filePath(QStringLiteral("backups"));
}

QStringList backups(const QString &database)
{
    const QFileInfo fi(database);
    const QRegularExpression numbered = backupFolderName(fi, kNumbered, kBackupEnd);
    const QRegularExpression stamped = backupFolderName(fi, kStamped, kBackupEnd);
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

QDateTime backupClock()
{
    const std::lock_guard lock(g_clockMutex);
    return g_clock.isValid() ? g_clock : QDateTime::currentDateTimeUtc();
}

void setBackupClockForTests(const QDateTime &utc)
{
    const std::lock_guard lock(g_clockMutex);
    g_clock = utc.toUTC();
}

void removeBackup(const QString &database, const QString &backup)
{
    const FolderLock lock(backupFolder(database), true);
    const QStringList all = backups(database);
    std::set<QString> keep(all.begin(), all.end());
    keep.erase(backup);
    Settlement s(all, keep);
    s.prepare();
    s.apply(database);
    settleTwins(database);
}

QString writeBackup(const QString &database)
{
    RunBackup backup(database);
    return backup.keep();
}

struct RunBackup::State {
    QString database;
    QString path; // the backup's name, once it is kept
    QString part;
    Claim claim;
    Claim twin; // its twin's part, when it could be made
    bool twinPlaced = false; // the twin has its name
    std::thread copier;
    std::atomic<bool> stop{false};
    std::optional<Error> error; // written by the copier before `copied`
    std::optional<Error> syncError; // written by the copier before `synced`
    std::mutex mutex;
    std::condition_variable changed;
    bool copied = false; // the copy is complete, or failed
    bool synced = false; // the copy is on the disk, or failed
    bool kept = false;
    bool madeFolder = false; // removed again, when left empty, with a copy not kept
    std::optional<quint32> counter; // the copied state's file change counter

    void set(bool State::*flag)
    {
        {
            const std::lock_guard lock(mutex);
            this->*flag = true;
        }
        changed.notify_all();
    }

    // On the copier's thread: the copy and its twin, compared as they
    // stream with the newest backup before, which becomes a patch against
    // the copy; the copy forced onto the disk while the run goes on, before
    // it may be kept; then the re-encodes the backups before it need once it
    // is kept, prepared while the run goes on and put in place once it is
    // kept (or, when the folder changed meanwhile or a re-encode needs more
    // than the copy gave, made again then); nothing when it is not.
    void work()
    {
        std::unique_ptr<Reverse> reverse;
        try {
            if (const QStringList all = backups(database); !all.isEmpty())
                reverse = Reverse::open(all[0]);
            copyLiveFile(database, part, claim, twin.fd(), stop, counter, reverse.get());
        } catch (const Error &e) {
            error = e;
        }
        set(&State::copied);
        if (!error) {
            try {
                syncFile(claim);
            } catch (const Error &e) {
                syncError = e;
            }
        }
        set(&State::synced);
        if (error || syncError)
            return;
        // The twin on the disk before it takes its name; one that cannot be
        // is made again from the backup.
        const bool twinWritten = twin.fd() >= 0 && ::fsync(twin.fd()) == 0;
        const QString folder = backupFolder(database);
        std::unique_ptr<Settlement> plan;
        try {
            const std::optional<Given> previous = reverse ? reverse->finish(QFileInfo(path).fileName()) : std::nullopt;
            reverse.reset();
            const FolderLock lock(folder, true);
            QStringList all = backups(database); // the copy among them once it is kept
            all.removeAll(path);
            all.prepend(path);
            plan = std::make_unique<Settlement>(all, keptByRule(all, path), path);
            plan->prepare(previous);
        } catch (const Error &) {
            plan.reset();
        }
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return kept || stop; });
            if (!kept)
                return;
        }
        try {
            const FolderLock lock(folder, true);
            twinPlaced = twinWritten && std::rename(local(twinOf(path) + kPart).constData(),
                                                    local(twinOf(path)).constData()) == 0;
            if (!plan || !plan->apply(database, path)) {
                plan.reset();
                const QStringList all = backups(database);
                Settlement again(all, keptByRule(all, path));
                again.prepare();
                again.apply(database);
            }
            settleTwins(database);
        } catch (const Error &) {
            // The backups stay as they are, each restoring its state.
        }
    }
};

RunBackup::RunBackup(const QString &database) : d(std::make_unique<State>())
{
    d->database = database;
    try {
        d->madeFolder = prepareFolder(database);
        removeLeftovers(database);
        d->path = newBackupPath(database, d->claim);
        d->part = d->path + kPart;
        d->twin.take(twinOf(d->path) + kPart);
    } catch (const Error &e) {
        d->error = e;
        d->copied = d->synced = true;
        return;
    }
    d->copier = std::thread([s = d.get()] { s->work(); });
}

RunBackup::~RunBackup()
{
    {
        const std::lock_guard lock(d->mutex);
        if (!d->kept)
            d->stop = true;
    }
    d->changed.notify_all();
    if (d->copier.joinable())
        d->copier.join();
    if (!d->kept && !d->part.isEmpty())
        removeCopy(d->part);
    if (d->twin.fd() >= 0 && !d->twinPlaced)
        QFile::remove(twinOf(d->path) + kPart);
    if (!d->kept && d->madeFolder)
        ::rmdir(local(backupFolder(d->database)).constData());
}

void RunBackup::wait()
{
    std::unique_lock lock(d->mutex);
    d->changed.wait(lock, [this] { return d->copied; });
}

QString RunBackup::keep()
{
    {
        std::unique_lock lock(d->mutex);
        d->changed.wait(lock, [this] { return d->synced; });
    }
    if (d->kept)
        return d->path;
    if (d->error)
        throw *d->error;
    if (d->syncError)
        throw *d->syncError;
    replaceFile(d->part, d->path);
    d->set(&State::kept);
    return d->path;
}

bool RunBackup::kept() const
{
    return d->kept;
}

bool RunBackup::holdsState(void *engine)
{
    wait();
    sqlite3_file *file = nullptr;
    char header[100];
    return d->counter && !d->error &&
           sqlite3_file_control(static_cast<sqlite3 *>(engine), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
           file && file->pMethods && file->pMethods->xRead(file, header, sizeof header, 0) == SQLITE_OK &&
           changeCounter(header) == *d->counter;
}

Expanded::Expanded(const QString &file) : m_path(file)
{
    if (!isCompressed(file))
        return;
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("varneth-backup-XXXXXX")));
    if (!folder.isValid())
        throw Error(kSystem, folder.errorString());
    folder.setAutoRemove(false);
    m_folder = folder.path();
    QString name = QFileInfo(file).fileName();
    if (name.endsWith(kCompressed))
        name.chop(kCompressed.size());
    m_path = QDir(m_folder).filePath(name);
    try {
        Claim expanded;
        if (!expanded.take(m_path))
            throw systemError(EEXIST);
        copyInto(file, expanded);
    } catch (...) {
        QDir(m_folder).removeRecursively();
        throw;
    }
}

Expanded::~Expanded()
{
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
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
    if (isCompressed(path)) {
        try {
            const Expanded expanded(path);
            return checkFile(expanded.path(), depth);
        } catch (const Error &e) {
            return {Health::Damaged, e.description};
        }
    }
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
            settleBackups(database, kept.path);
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

bool isBackup(const QString &path)
{
    return backupDay(path).isValid() || path.endsWith(kCompressed);
}

} // namespace db

