#pragma once
// One running copy per logged-in user. The guard holds an advisory lock on a
// file of the user's own; the system releases the lock when the process ends,
// so a copy that crashed never leaves it stuck.

#include <QString>

namespace app {

class InstanceGuard {
public:
    // The lock file of the current user.
    InstanceGuard();
    explicit InstanceGuard(QString lockPath);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // True when this process now holds the lock (or held it already); false
    // when another running copy holds it.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace app
