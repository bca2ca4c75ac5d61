#include "app/instanceguard.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace app {

namespace {

// The user's runtime folder when the session has one, else the temporary
// folder with the user's id in the name.
QString defaultLockPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(QStringLiteral("varneth.lock"));
    return QDir::temp().filePath(QStringLiteral("varneth-%1.lock").arg(::getuid()));
}

} // namespace

InstanceGuard::InstanceGuard() : InstanceGuard(defaultLockPath()) {}

InstanceGuard::InstanceGuard(QString lockPath) : m_path(std::move(lockPath)) {}

InstanceGuard::~InstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceGuard::acquire()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true; // No place for a lock: never refuse the clerk's only copy.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

} // namespace app
