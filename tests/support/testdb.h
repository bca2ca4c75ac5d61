#pragma once
// A real database made by the installation code: a varneth.mdb file in a
// temporary folder or, when the test runs with VARNETH_TEST_ENGINE=postgresql,
// a new database on a PostgreSQL server of the test program's own
// (testdb::PgServer), named by its URI. The tests of data, runs and reports
// run on both engines through this one switch.

#include "data/connection.h"
#include "data/schema.h"
#include "pgserver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace testdb {

// Whether this run of the tests is on a server.
inline bool onServer()
{
    return qgetenv("VARNETH_TEST_ENGINE") == "postgresql";
}

// The server of this run of the tests, started at its first use and
// stopped when the program ends.
inline PgServer &server()
{
    static PgServer s;
    if (!s.ok())
        qFatal("the tests' PostgreSQL server could not be started");
    return s;
}

// Installs a new database (in `folder`, created when missing, for a file)
// and returns its path or URI.
inline QString install(const QString &folder)
{
    if (onServer()) {
        // Installed once; every test's database is a copy of it.
        static const bool installed = [] {
            const QString uri = server().createDatabase(QStringLiteral("installed"));
            return !uri.isEmpty() && db::schema::installOnServer(uri);
        }();
        static int made = 0;
        const QString uri = installed ? server().createDatabase(QStringLiteral("t%1").arg(++made), QStringLiteral("installed"))
                                      : QString();
        if (uri.isEmpty())
            qFatal("no test database could be made on the server");
        return uri;
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("varneth.mdb"));
    if (!db::schema::install(path))
        qFatal("test database exists already: %s", qPrintable(path));
    return path;
}

// Whether a command left the connection as it should: a file closed, a
// server's connection open or closed alike (it stays between commands).
inline bool released(const db::Connection &c)
{
    return onServer() || !c.isOpen();
}

// Makes every `event` (INSERT, UPDATE or DELETE) of a row of `table` fail
// with `message`, on either engine; `when` limits it to the rows it holds
// for (a condition on NEW).
inline void refuse(db::Connection &c, const QString &event, const QString &table, const QString &message,
                   const QString &when = QString())
{
    if (c.isServer()) {
        c.execute(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN RAISE EXCEPTION '%2'; END $$")
                      .arg(table.toLower(), message));
        c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW %3 EXECUTE FUNCTION refuse_%4()")
                      .arg(event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when),
                           table.toLower()));
        return;
    }
    c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                  .arg(event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(when), message));
}

// Takes the refusal of refuse() away again.
inline void allow(db::Connection &c, const QString &table)
{
    c.execute(c.isServer() ? QStringLiteral("DROP TRIGGER refuse ON %1").arg(table) : QStringLiteral("DROP TRIGGER refuse"));
}

} // namespace testdb

// Skips a test that is about the database file itself when the run is on a
// server.
#define VARNETH_FILE_ONLY()                                                                                             \
    do {                                                                                                                \
        if (testdb::onServer())                                                                                         \
            QSKIP("about the database file");                                                                           \
    } while (false)
