#pragma once
// A small file system of its own (tmpfs) on a folder, for the tests of a full
// or read-only disk. Mounting needs root; where it is refused, mounted() is
// false and the test skips.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>

#include <sys/mount.h>
#include <unistd.h>

namespace testdb {

class SmallFs {
public:
    SmallFs(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallFs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFs(const SmallFs &) = delete;
    SmallFs &operator=(const SmallFs &) = delete;

    bool mounted() const { return m_mounted; }

    // Fills what room is left with one file, "filler": from now on every
    // write that needs more room fails, as on a full disk.
    bool fill()
    {
        QFile filler(QDir(m_folder).filePath(QStringLiteral("filler")));
        if (!m_mounted || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, '\0');
        while (filler.write(block) > 0) {
        }
        return true;
    }

    // From now on nothing on it can be written, not even by root.
    bool makeReadOnly()
    {
        return m_mounted && ::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs",
                                    MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

// A copy of `file` in `folder` that this process cannot write: the file's
// mode for a user, a read-only small file system for root (whom modes do not
// stop). Returns the copy's path, or an empty text where neither works; `fs`
// keeps the mount for as long as the test needs it.
inline QString readOnlyCopy(const QString &file, const QString &folder, std::unique_ptr<SmallFs> &fs)
{
    const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
    if (::geteuid() != 0) {
        QDir().mkpath(folder);
        if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup))
            return {};
        return copy;
    }
    fs = std::make_unique<SmallFs>(folder, 8 << 20);
    if (!fs->mounted() || !QFile::copy(file, copy) || !fs->makeReadOnly())
        return {};
    return copy;
}

} // namespace testdb
