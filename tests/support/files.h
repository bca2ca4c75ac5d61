#pragma once
// Files as bytes: their hash, a damaged copy, a lock held as the running
// program holds it on its database file.

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testfiles {

// Empty for what is not a regular file (a named pipe would keep the reader
// waiting).
inline QByteArray hash(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Writes `bytes` over a file at `offset`.
inline bool overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(offset))
        return false;
    return f.write(bytes) == bytes.size();
}

// Overwrites the head of a page (4096 bytes, counted from 1) of a database
// file: the engine can no longer read that page.
inline bool damagePage(const QString &path, int page)
{
    return overwrite(path, qint64(page - 1) * 4096, QByteArray(64, '\xff'));
}

// An exclusive flock() on a file for the life of the object, as the running
// program holds one on its database file.
class HeldLock {
public:
    explicit HeldLock(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;
    bool held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

} // namespace testfiles
