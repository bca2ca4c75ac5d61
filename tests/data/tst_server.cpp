// A server named by a libpq URI: what the address holds, refused addresses,
// and a real connection to a server the test starts itself.

#include "data/connection.h"
#include "data/records.h"
#include "data/server.h"
#include "support/testdb.h"
#include "support/pgserver.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TstServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void address_data();
    void address();
    void realServer();
    void installOnServer();
    void copyThereAndBack();
    void checkOnServer();
};

void TstServer::address_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("refused");
    QTest::newRow("host and ssl") << "postgresql://db.office:5433/payroll?sslmode=require" << "db.office" << 5433
                                  << "payroll" << "sslmode=require" << false;
    QTest::newRow("socket folder") << "postgresql:///payroll?host=/run/socket-dir" << "/run/socket-dir" << -1
                                   << "payroll" << "" << false;
    QTest::newRow("service") << "postgresql:///payroll?service=office" << "" << -1 << "payroll" << "service=office"
                             << false;
    QTest::newRow("password") << "postgresql://clerk:secret@db/payroll" << "db" << -1 << "payroll" << "" << true;
    QTest::newRow("unknown parameter") << "postgresql:///payroll?bogus=1" << "" << -1 << "" << "" << true;
}

void TstServer::address()
{
    QFETCH(QString, uri);
    QFETCH(bool, refused);
    QVERIFY(db::isServerUri(uri));
    const db::ServerAddress a = db::parseServerUri(uri);
    QCOMPARE(!a.error.isEmpty(), refused);
    QVERIFY2(!a.shown.contains(QLatin1String("secret")), qPrintable(a.shown));
    if (refused)
        return;
    QTEST(a.host, "host");
    QTEST(a.port, "port");
    QTEST(a.database, "database");
    QTEST(a.options, "options");
}

void TstServer::realServer()
{
    testdb::PgServer server;
    QVERIFY(server.ok());
    const QString uri = server.createDatabase(QStringLiteral("payroll"));
    QVERIFY(!uri.isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("server"));
        db::configure(db, db::parseServerUri(uri));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("SELECT ? || 'x', current_database()")));
        q.addBindValue(QStringLiteral("a'b"));
        QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
        QCOMPARE(q.value(0).toString(), QStringLiteral("a'bx"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("payroll"));
        // A database that is not there: the cause comes back, naming the socket.
        QSqlDatabase missing = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("missing"));
        db::configure(missing, db::parseServerUri(server.uri(QStringLiteral("nope"))));
        QVERIFY(!missing.open());
        QVERIFY2(missing.lastError().text().contains(QLatin1String("\"nope\" does not exist")),
                 qPrintable(missing.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("server"));
    QSqlDatabase::removeDatabase(QStringLiteral("missing"));
}

namespace {

struct Run {
    int status = -1;
    QString out, err;
};

Run install(const QString &target)
{
    QProcess p;
    p.start(QStringLiteral(VARNETH_INSTALL), {target});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

// varneth-install on a server: the tables with amounts as doubles and the
// catalogues in an empty database; a database with tables refused, nothing
// written; a database that is not there named with its cause.
void TstServer::installOnServer()
{
    testdb::PgServer server;
    QVERIFY(server.ok());
    const QString uri = server.createDatabase(QStringLiteral("payroll"));
    Run r = install(uri);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("check"));
        db::configure(db, db::parseServerUri(uri));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM eradat_eng")) && q.next());
        QCOMPARE(q.value(0).toInt(), 23);
        QVERIFY(q.exec(QStringLiteral("SELECT data_type FROM information_schema.columns "
                                      "WHERE table_name = 'emp_sal' AND column_name = 'tax'")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("double precision"));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'")) &&
                q.next());
        const int tables = q.value(0).toInt();
        QCOMPARE(tables, 12);

        r = install(uri);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QLatin1String("has tables already")), qPrintable(r.err));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM eradat_eng")) && q.next());
        QCOMPARE(q.value(0).toInt(), 23);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));

    r = install(server.uri(QStringLiteral("nope")));
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QLatin1String("postgresql:///nope")) && r.err.contains(QLatin1String("does not exist")),
             qPrintable(r.err));
}

// A file with a month on it copied onto a server and back into a new file:
// every table's rows the same, amounts to the bit; a target with tables or a
// file that exists refused, nothing written.
void TstServer::copyThereAndBack()
{
    testdb::PgServer server;
    QVERIFY(server.ok());
    const QString uri = server.createDatabase(QStringLiteral("payroll"));
    QTemporaryDir dir;
    const QString file = testdb::install(dir.path());
    {
        db::Connection c(QStringLiteral("fill"));
        c.open(file);
        db::insertEmployeeSeven(c, {"00007", "Ali", "1", "1", "14", "11", "1500.00"});
        db::insertMonthSeven(c, {"00007", "03", "2008"}, {"0", "1234.56", "333.33", "0.1", "0", "416.66", "1500.00"});
        db::insertItem(c, db::TypeKind::Revenue, {"00007", "03", "2008"}, "03", "1234.56");
        // Texts with the characters a bulk copy escapes, and figures whose
        // shortest exact text is long or far from 1.
        db::insertEmployeeSeven(c, {"00008", "Tab\tback\\slash\nline\rend \\N", "1", "1", "14", "11", "1500.00"});
        c.execute(QStringLiteral("UPDATE emp_sal SET exempt = 0.1 + 0.2, profit_share = 1e-300, erad_totl = -1.5e300"));
        c.close();
    }
    const auto copy = [](const QString &from, const QString &to) {
        QProcess p;
        p.start(QStringLiteral(VARNETH_CLI), {QStringLiteral("copy"), from, to});
        p.waitForFinished(120000);
        return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    Run r = copy(file, uri);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QString back = dir.filePath(QStringLiteral("back.mdb"));
    r = copy(uri, back);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const auto rows = [](const QString &path) {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(path);
            if (!db.open())
                return out;
            QSqlQuery q(db);
            for (const char *t : {"employees", "emp_sal", "emp_eradat", "eradat", "esteqaa_eng", "Insurance"}) {
                q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
                while (q.next()) {
                    QStringList line{QLatin1String(t)};
                    for (int i = 0; i < q.record().count(); ++i)
                        line << QStringLiteral("%1:%2").arg(QLatin1String(q.value(i).typeName()), q.value(i).toString());
                    out << line.join(QLatin1Char('|'));
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
        return out;
    };
    QCOMPARE(rows(back), rows(file));
    // Refused: a server database with tables, a file that exists.
    QCOMPARE(copy(file, uri).status, 1);
    QCOMPARE(copy(uri, back).status, 1);
}

// varneth-cli check on a server: sound after the installation; a column of
// another type and a missing table named; an unreachable database is 1.
void TstServer::checkOnServer()
{
    testdb::PgServer server;
    QVERIFY(server.ok());
    const QString uri = server.createDatabase(QStringLiteral("payroll"));
    QCOMPARE(install(uri).status, 0);
    const auto check = [](const QString &target) {
        QProcess p;
        p.start(QStringLiteral(VARNETH_CLI), {QStringLiteral("check"), target});
        p.waitForFinished(60000);
        return Run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    Run r = check(uri);
    QVERIFY2(r.status == 0 && r.out.contains(QLatin1String("is sound")), qPrintable(r.err));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("spoil"));
        db::configure(db, db::parseServerUri(uri));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE emp_sal ALTER COLUMN tax TYPE real")));
        QVERIFY(q.exec(QStringLiteral("DROP TABLE slices")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("spoil"));
    r = check(uri);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QLatin1String("emp_sal.tax is real, not double precision")) &&
                 r.err.contains(QLatin1String("the table slices is missing")),
             qPrintable(r.err));
    QCOMPARE(check(server.uri(QStringLiteral("nope"))).status, 1);
}

QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
