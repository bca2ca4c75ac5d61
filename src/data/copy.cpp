#include "data/copy.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/server.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

namespace db {

namespace {

// How many rows one insert carries onto a server: one round trip for many
// rows, well under the server's limit of parameters.
constexpr int kRowsPerInsert = 200;

// A connection of its own on a file or a server, removed when it ends.
class Side {
public:
    explicit Side(const QString &target) : m_shown(target)
    {
        if (isServerUri(target)) {
            m_server = std::make_unique<ServerSession>(target);
            return;
        }
        m_name = QStringLiteral("varneth-copy-") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(target);
        if (!db.open())
            throw failedWith(db.lastError().text());
    }
    ~Side()
    {
        if (m_name.isEmpty())
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Side(const Side &) = delete;
    Side &operator=(const Side &) = delete;

    QSqlDatabase db() const { return m_server ? m_server->db() : QSqlDatabase::database(m_name, false); }
    bool server() const { return m_server != nullptr; }
    bool hasTables() const { return m_server && m_server->hasTables(); }
    QString source() const { return m_server ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }
    Error failed(const QSqlQuery &q) const { return failedWith(q.lastError().text()); }
    void run(QSqlQuery &q, const QString &sql) const
    {
        if (!q.exec(sql))
            throw failed(q);
    }

private:
    Error failedWith(const QString &cause) const
    {
        return m_server ? m_server->failed(cause) : Error(source(), m_shown + QStringLiteral(": ") + cause.trimmed());
    }

    QString m_name, m_shown;
    std::unique_ptr<ServerSession> m_server;
};

QStringList columnNames(const schema::Table &t)
{
    QStringList names;
    for (const schema::Column &c : t.columns)
        names << QLatin1String(c.name);
    return names;
}

// The rows of every table of the source into the target, inside the
// target's transaction; the rows copied.
qint64 copyRows(const Side &from, const Side &to)
{
    qint64 total = 0;
    QSqlQuery read(from.db()), write(to.db());
    read.setForwardOnly(true);
    for (const schema::Table &t : schema::tables()) {
        const QStringList names = columnNames(t);
        const QString table = QLatin1String(t.name);
        // A file made before a table existed has none of its rows.
        if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), table))) {
            if (t.addedLater)
                continue;
            throw from.failed(read);
        }
        const QString row = QStringLiteral("(") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                            QStringLiteral(")");
        const int perInsert = to.server() ? kRowsPerInsert : 1;
        QVariantList values;
        qint64 count = 0;
        int pending = 0;
        const auto flush = [&] {
            if (pending == 0)
                return;
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QStringLiteral(", "))) +
                                QStringList(pending, row).join(QStringLiteral(", "));
            if (!write.prepare(sql))
                throw to.failed(write);
            for (int i = 0; i < values.size(); ++i)
                write.bindValue(i, values[i]);
            if (!write.exec())
                throw to.failed(write);
            values.clear();
            pending = 0;
        };
        while (read.next()) {
            for (int c = 0; c < names.size(); ++c)
                values << read.value(c);
            ++count;
            if (++pending == perInsert)
                flush();
        }
        if (read.lastError().isValid())
            throw from.failed(read);
        flush();
        // Each table holds as many rows as the source's.
        if (!write.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) || !write.next())
            throw to.failed(write);
        if (write.value(0).toLongLong() != count)
            throw Error(to.source(), QStringLiteral("the table %1 holds %2 rows after the copy, not %3")
                                         .arg(table).arg(write.value(0).toLongLong()).arg(count));
        total += count;
    }
    return total;
}

} // namespace

CopyResult copyDatabase(const QString &from, const QString &to)
{
    CopyResult result;
    const bool toServer = isServerUri(to);
    if (!toServer && QFileInfo::exists(to)) {
        result.refused = QStringLiteral("%1 exists; the copy goes into a new file").arg(to);
        return result;
    }
    if (!isServerUri(from) && !QFileInfo::exists(from)) {
        result.refused = QStringLiteral("%1 does not exist").arg(from);
        return result;
    }
    const Side source(from);
    // A file target is written under a temporary name beside it and moved
    // into place only when whole.
    const QString temp = toServer ? QString()
                                  : QFileInfo(to).absolutePath() + QStringLiteral("/.varneth-copy-") +
                                        QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".tmp");
    if (!toServer)
        QFile::remove(temp);
    try {
        {
            const Side target(toServer ? to : temp);
            if (target.hasTables()) {
                result.refused = QStringLiteral("%1 has tables already; the copy goes into an empty database")
                                     .arg(parseServerUri(to).shown);
                return result;
            }
            QSqlQuery q(target.db());
            // The source reads one state from start to end.
            QSqlQuery s(source.db());
            source.run(s, source.server() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                          : QStringLiteral("BEGIN"));
            target.run(q, QStringLiteral("BEGIN"));
            try {
                schema::makeTables(q, toServer ? schema::Engine::PostgreSQL : schema::Engine::SQLite);
                q.finish();
                result.rows = copyRows(source, target);
                target.run(q, QStringLiteral("COMMIT"));
                // The server's planner learns the new rows at once, not at
                // its next automatic pass.
                if (toServer)
                    target.run(q, QStringLiteral("ANALYZE"));
            } catch (...) {
                q.exec(QStringLiteral("ROLLBACK"));
                s.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
            s.exec(QStringLiteral("ROLLBACK"));
        }
        if (!toServer && !QFile::rename(temp, to)) {
            QFile::remove(temp);
            result.rows = 0;
            result.refused = QStringLiteral("%1 exists; the copy goes into a new file").arg(to);
        }
    } catch (...) {
        if (!toServer)
            QFile::remove(temp);
        throw;
    }
    return result;
}

} // namespace db
