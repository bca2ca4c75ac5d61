#pragma once
// A PostgreSQL server of the tests' own: Debian's package, a cluster made
// with initdb in a temporary folder and started with pg_ctl, its Unix socket
// in that folder, no TCP port; run as the "postgres" user when the tests run
// as root (the server refuses to run as root); stopped and removed at the end.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace testdb {

class PgServer {
public:
    PgServer()
    {
        const QStringList found = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (found.isEmpty() || !m_dir.isValid())
            return;
        m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(found.last());
        if (::geteuid() == 0 && !run(QStringLiteral("/bin/chown"), {QStringLiteral("postgres:postgres"), m_dir.path()}, false))
            return;
        const QString data = m_dir.filePath(QStringLiteral("data"));
        m_ok = run(m_bin + QStringLiteral("initdb"),
                   {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-U"),
                    QStringLiteral("varneth"), QStringLiteral("--no-sync"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                    QStringLiteral("--locale=C.UTF-8")})
               && run(m_bin + QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), data, QStringLiteral("-o"),
                       QStringLiteral("-k %1 -c listen_addresses= -c fsync=off").arg(m_dir.path()), QStringLiteral("-l"),
                       m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("start")});
        m_started = m_ok;
    }
    ~PgServer()
    {
        if (m_started)
            run(m_bin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                                   QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    }
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    bool ok() const { return m_ok; }
    // A new empty database on the server; its URI, empty when it could not be made.
    QString createDatabase(const QString &name)
    {
        if (!run(m_bin + QStringLiteral("createdb"),
                 {QStringLiteral("-h"), m_dir.path(), QStringLiteral("-U"), QStringLiteral("varneth"), name}))
            return {};
        return uri(name);
    }
    QString uri(const QString &name) const
    {
        return QStringLiteral("postgresql:///%1?host=%2&user=varneth").arg(name, m_dir.path());
    }

private:
    // Runs a program of the server, as "postgres" when the tests are root.
    bool run(const QString &program, const QStringList &args, bool asServer = true)
    {
        QProcess p;
        if (asServer && ::geteuid() == 0)
            p.start(QStringLiteral("/usr/sbin/runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
        else
            p.start(program, args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    QString m_bin;
    bool m_ok = false;
    bool m_started = false;
};

} // namespace testdb
