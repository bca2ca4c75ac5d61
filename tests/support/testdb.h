#pragma once
// A real database made by the installation code: a varneth.mdb file in a
// temporary folder or, when the test runs with VARNETH_TEST_ENGINE=postgresql,
// a new database on a PostgreSQL server of the test program's own
// (testdb::PgServer), named by its URI. The tests of data, runs and reports
// run on both engines through this one switch.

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
        static int made = 0;
        const QString uri = server().createDatabase(QStringLiteral("t%1").arg(++made));
        if (uri.isEmpty() || !db::schema::installOnServer(uri))
            qFatal("no test database could be made on the server");
        return uri;
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("varneth.mdb"));
    if (!db::schema::install(path))
        qFatal("test database exists already: %s", qPrintable(path));
    return path;
}

} // namespace testdb

// Skips a test that is about the database file itself when the run is on a
// server.
#define VARNETH_FILE_ONLY()                                                                                             \
    do {                                                                                                                \
        if (testdb::onServer())                                                                                         \
            QSKIP("about the database file");                                                                           \
    } while (false)
