#pragma once
// A PostgreSQL database named as its users already name one: a libpq
// connection URI ("postgresql://host:5432/payroll?sslmode=require",
// "postgresql:///payroll?host=/run/socket-dir",
// "postgresql:///payroll?service=office"), read by libpq's own parser and
// handed to Qt's PostgreSQL driver. A password never comes from here: libpq's
// password file and service file carry it.

#include "data/connection.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace db {

// The server's own words for a failure, on one line.
QString serverCause(const QSqlError &e);

// Whether a database name is a server's URI rather than a file's path.
bool isServerUri(const QString &name);

struct ServerAddress {
    QString host, database, user, options; // options: "key=value;..." for the driver
    int port = -1;
    QString error; // why the URI cannot be used; empty when it can
    // How messages name the server: the URI without any password.
    QString shown;
};

ServerAddress parseServerUri(const QString &uri);

// How messages name a database: a server by its URI without any password, a
// file by its path.
QString shownName(const QString &database);

// The driver's connection set up for the address (not opened).
void configure(QSqlDatabase &db, const ServerAddress &a);

// A connection of its own to the server a URI names, open while the object
// lives. Error, naming the server (never a password) and the cause, when the
// URI cannot be used or the server refuses the connection.
class ServerSession {
public:
    explicit ServerSession(const QString &uri);
    ~ServerSession();
    ServerSession(const ServerSession &) = delete;
    ServerSession &operator=(const ServerSession &) = delete;

    QSqlDatabase db() const;
    // The server named with a cause, as every message names it.
    Error failed(const QString &cause) const;
    // Whether its database holds tables (outside the server's own schemas).
    bool hasTables() const;

private:
    QString m_name, m_shown;
};

// What is wrong with the tables of the database on a server: a table or a
// column the program writes that is missing, or a column of another type
// (amounts must be double precision); empty when the tables are sound. A
// table a later version of the program added may be missing. Throws Error
// with the server's cause when it cannot be reached.
QStringList checkServerTables(const QString &uri);
// The same on an open connection; the tables of a later version of the
// program that are missing go to `missingLater`. Error with the server's
// cause when the columns cannot be read.
QStringList serverTableFindings(const QSqlDatabase &db, QSet<QString> *missingLater = nullptr);

} // namespace db
