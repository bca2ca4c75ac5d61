#include "data/server.h"

#include "data/connection.h"
#include "data/schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>

namespace db {

QString serverCause(const QSqlError &e)
{
    return (e.databaseText().trimmed().isEmpty() ? e.driverText() : e.databaseText()).simplified();
}

bool isServerUri(const QString &name)
{
    return name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://"));
}

QString shownName(const QString &database)
{
    return isServerUri(database) ? parseServerUri(database).shown : database;
}

ServerAddress parseServerUri(const QString &uri)
{
    ServerAddress a;
    QUrl url(uri);
    url.setPassword(QString());
    a.shown = url.toString();
    char *error = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption *)> options(
        PQconninfoParse(uri.toUtf8().constData(), &error), PQconninfoFree);
    if (!options) {
        a.error = error ? QString::fromUtf8(error).simplified() : QStringLiteral("out of memory");
        PQfreemem(error);
        return a;
    }
    QStringList rest;
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromLatin1(o->keyword), value = QString::fromUtf8(o->val);
        if (key == QLatin1String("password"))
            a.error = QStringLiteral("a password does not belong in the address: libpq's password file or service "
                                     "file carries it");
        else if (key == QLatin1String("host"))
            a.host = value;
        else if (key == QLatin1String("port"))
            a.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            a.database = value;
        else if (key == QLatin1String("user"))
            a.user = value;
        else
            rest << key + QLatin1Char('=') + value;
    }
    a.options = rest.join(QLatin1Char(';'));
    return a;
}

void configure(QSqlDatabase &db, const ServerAddress &a)
{
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setDatabaseName(a.database);
    db.setUserName(a.user);
    db.setConnectOptions(a.options);
}

ServerSession::ServerSession(const QString &uri)
    : m_name(QStringLiteral("varneth-server-") + QUuid::createUuid().toString(QUuid::Id128))
{
    const ServerAddress a = parseServerUri(uri);
    m_shown = a.shown;
    if (!a.error.isEmpty())
        throw Error(QStringLiteral("PostgreSQL"), a.error);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    configure(db, a);
    if (!db.open()) {
        const Error e = failed(serverCause(db.lastError()));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw e;
    }
}

ServerSession::~ServerSession()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ServerSession::db() const
{
    return QSqlDatabase::database(m_name, false);
}

Error ServerSession::failed(const QString &cause) const
{
    return Error(QStringLiteral("PostgreSQL"), m_shown + QStringLiteral(": ") + cause.simplified());
}

bool ServerSession::hasTables() const
{
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                               "WHERE table_schema NOT IN ('pg_catalog', 'information_schema')")) ||
        !q.next())
        throw failed(serverCause(q.lastError()));
    return q.value(0).toInt() > 0;
}

QStringList serverTableFindings(const QSqlDatabase &db, QSet<QString> *missingLater)
{
    // The columns of every table, as the server folds unquoted names.
    QHash<QString, QHash<QString, QString>> found;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT table_name, column_name, data_type FROM information_schema.columns "
                                   "WHERE table_schema = current_schema()")))
            throw Error(QStringLiteral("PostgreSQL"), serverCause(q.lastError()));
        while (q.next())
            found[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toString());
    }
    QStringList findings;
    for (const schema::Table &t : schema::tables()) {
        const QString table = QString::fromLatin1(t.name).toLower();
        const auto columns = found.constFind(table);
        if (columns == found.constEnd()) {
            if (!t.addedLater)
                findings << QStringLiteral("the table %1 is missing").arg(QLatin1String(t.name));
            else if (missingLater)
                missingLater->insert(QString::fromLatin1(t.name));
            continue;
        }
        for (const schema::Column &c : t.columns) {
            const QString column = QString::fromLatin1(c.name).toLower();
            const QString want = qstrcmp(c.type, "REAL") == 0      ? QStringLiteral("double precision")
                                 : qstrcmp(c.type, "INTEGER") == 0 ? QStringLiteral("integer")
                                                                   : QStringLiteral("text");
            if (!columns->contains(column))
                findings << QStringLiteral("the column %1.%2 is missing").arg(QLatin1String(t.name), column);
            else if (columns->value(column) != want)
                findings << QStringLiteral("the column %1.%2 is %3, not %4")
                                .arg(QLatin1String(t.name), column, columns->value(column), want);
        }
    }
    return findings;
}

QStringList checkServerTables(const QString &uri)
{
    const ServerSession server(uri);
    try {
        return serverTableFindings(server.db());
    } catch (const Error &e) {
        throw server.failed(e.description);
    }
}

} // namespace db
