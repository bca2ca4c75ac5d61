#include "data/server.h"

#include <QStringList>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>

namespace db {

bool isServerUri(const QString &name)
{
    return name.startsWith(QLatin1String("postgresql://")) || name.startsWith(QLatin1String("postgres://"));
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
        a.error = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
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

} // namespace db
