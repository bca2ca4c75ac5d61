#pragma once
// A PostgreSQL server of the tests' own: Debian's package, a cluster made
// with initdb in a temporary folder and started with pg_ctl, its Unix socket
// in that folder, no TCP port; run as the "postgres" user when the tests run
// as root (the server refuses to run as root); stopped and removed at the end,
// and stopped at once when the test program aborts or crashes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace testdb {

class PgServer {
public:
    // The tests' server skips the flush to disk at each commit; a durable
    // one flushes as an installed server does (for the benchmarks, timed
    // against a file that is flushed at each commit).
    enum class Flush { Skipped, AsInstalled };

    explicit PgServer(Flush flush = Flush::Skipped) : m_flush(flush)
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
               && start();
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
    // Stops the server (its connections are ended) and starts it again, as
    // a server that goes away and comes back.
    bool stop()
    {
        return run(m_bin + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                                                      QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                                      QStringLiteral("stop")});
    }
    bool start()
    {
        const bool started =
            run(m_bin + QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-o"),
                 QStringLiteral("-k %1 -c listen_addresses=%2")
                     .arg(m_dir.path(), m_flush == Flush::Skipped ? QStringLiteral(" -c fsync=off") : QString()),
                 QStringLiteral("-l"),
                 m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("start")});
        if (started)
            stopOnCrash();
        return started;
    }
    // A new database on the server, empty or a copy of the database
    // `from`; its URI, empty when it could not be made. The files are copied
    // as they are, the quickest way for the small databases of the tests.
    QString createDatabase(const QString &name, const QString &from = QString())
    {
        const QString connection = QStringLiteral("pgserver-") + m_dir.path();
        {
            QSqlDatabase admin = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                                     : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            admin.setHostName(m_dir.path());
            admin.setUserName(QStringLiteral("varneth"));
            admin.setDatabaseName(QStringLiteral("postgres"));
            if (!admin.isOpen() && !admin.open())
                return {};
            QSqlQuery q(admin);
            const bool made = q.exec(QStringLiteral("CREATE DATABASE %1 %2 STRATEGY FILE_COPY")
                                         .arg(name, from.isEmpty() ? QString() : QStringLiteral("TEMPLATE ") + from));
            // The server may be stopped and started by a test: the next
            // database comes on a new connection.
            admin.close();
            if (!made)
                return {};
        }
        return uri(name);
    }
    QString uri(const QString &name) const
    {
        return QStringLiteral("postgresql:///%1?host=%2&user=varneth").arg(name, m_dir.path());
    }

private:
    // A test program that aborts (a failed check of Qt Test, an unhandled
    // exception) or crashes runs no destructor: its server is told to stop
    // at once (SIGQUIT) from the signal's handler.
    static inline volatile sig_atomic_t s_postmaster = 0;
    static void stopServer(int sig)
    {
        if (s_postmaster > 0)
            ::kill(pid_t(s_postmaster), SIGQUIT);
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    void stopOnCrash()
    {
        QFile pidFile(m_dir.filePath(QStringLiteral("data/postmaster.pid")));
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        s_postmaster = sig_atomic_t(pidFile.readLine().trimmed().toInt());
        for (const int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGTERM, SIGINT})
            std::signal(sig, &PgServer::stopServer);
    }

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

    Flush m_flush;
    QTemporaryDir m_dir;
    QString m_bin;
    bool m_ok = false;
    bool m_started = false;
};

} // namespace testdb
