// A server named by a libpq URI: what the address holds, refused addresses,
// and a real connection to a server the test starts itself.

#include "data/connection.h"
#include "data/records.h"
#include "data/schema.h"
#include "data/server.h"
#include "support/testdb.h"
#include "support/pgserver.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class TstServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void address_data();
    void address();
    void realServer();
    void installOnServer();
    void copyThereAndBack();
    void copyInTheReadmeOrder();
    void copyRefusesATargetWithData_data();
    void copyRefusesATargetWithData();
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

Run copy(const QString &from, const QString &to)
{
    QProcess p;
    p.start(QStringLiteral(VARNETH_CLI), {QStringLiteral("copy"), from, to});
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// An open connection of its own on a file or a server's database, for `use`.
void withDatabase(const QString &database, const std::function<void(QSqlQuery &)> &use)
{
    const QString name = QStringLiteral("look");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(db::isServerUri(database) ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
        if (db::isServerUri(database))
            db::configure(db, db::parseServerUri(database));
        else
            db.setDatabaseName(database);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        use(q);
    }
    QSqlDatabase::removeDatabase(name);
}

// What a copy must carry: every table's row count, and the revenue
// catalogue's rows.
QStringList contents(const QString &database)
{
    QStringList out;
    withDatabase(database, [&](QSqlQuery &q) {
        for (const db::schema::Table &t : db::schema::tables()) {
            if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t.name))) || !q.next())
                out << QStringLiteral("%1 unreadable").arg(QLatin1String(t.name));
            else
                out << QStringLiteral("%1 %2").arg(QLatin1String(t.name)).arg(q.value(0).toLongLong());
        }
        q.exec(QStringLiteral("SELECT erad_code, erad_name FROM eradat ORDER BY erad_code"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
    });
    return out;
}

// A file with an employee's month, his items and a revenue type of the
// employer's own, to be copied.
QString fileWithAMonth(const QString &folder)
{
    const QString file = testdb::install(folder);
    db::Connection c(QStringLiteral("fill"));
    c.open(file);
    db::insertEmployeeSeven(c, {"00007", "Ali", "1", "1", "14", "11", "1500.00"});
    db::insertMonthSeven(c, {"00007", "03", "2008"}, {"0", "1234.56", "333.33", "0.1", "0", "416.66", "1500.00"});
    db::insertItem(c, db::TypeKind::Revenue, {"00007", "03", "2008"}, "03", "1234.56");
    db::insertItem(c, db::TypeKind::Deduction, {"00007", "03", "2008"}, "05", "10.00");
    c.execute(QStringLiteral("INSERT INTO eradat VALUES ('23', 'Night allowance')"));
    c.close();
    return file;
}

// A database on the server owned by a role of its own that is no
// superuser, as `createuser` and `createdb --owner` make them; its URI
// names that role.
QString ownedDatabase(const testdb::PgServer &server, const QString &role, const QString &name)
{
    withDatabase(server.uri(QStringLiteral("postgres")), [&](QSqlQuery &q) {
        QVERIFY2(q.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role)), qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, role)), qPrintable(q.lastError().text()));
    });
    return QStringLiteral("postgresql:///%1?host=%2&user=%3").arg(name, db::parseServerUri(server.uri(name)).host, role);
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
// every table's rows the same, amounts to the bit; a copy again onto either,
// which hold the year now, refused.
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
    // Refused: a server's database and a file that hold the year.
    QCOMPARE(copy(file, uri).status, 1);
    QCOMPARE(copy(uri, back).status, 1);
}

// The steps of the README, by the owner of the database who is no
// superuser: the database made for him, varneth-install, then the copy onto
// it; every table comes across and the catalogues are the file's, with not
// a word on stderr. Back into a file varneth-install made, the same.
void TstServer::copyInTheReadmeOrder()
{
    testdb::PgServer server;
    QVERIFY(server.ok());
    const QString uri = ownedDatabase(server, QStringLiteral("clerk"), QStringLiteral("payroll"));
    QTemporaryDir dir;
    const QString file = fileWithAMonth(dir.path());
    Run r = install(uri);
    QVERIFY2(r.status == 0 && r.err.isEmpty(), qPrintable(r.err));

    r = copy(file, uri);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.err, QString());
    QCOMPARE(contents(uri), contents(file));

    const QString back = dir.filePath(QStringLiteral("back.mdb"));
    QCOMPARE(install(back).status, 0);
    r = copy(uri, back);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.err, QString());
    QCOMPARE(contents(back), contents(file));
}

void TstServer::copyRefusesATargetWithData_data()
{
    // The target installed by varneth-install, then given what it must not
    // hold; the table the refusal names.
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("table");
    QTest::newRow("an employee on the server") << true << "INSERT INTO employees (emp_num) VALUES ('00001')" << "employees";
    QTest::newRow("an employee in the file") << false << "INSERT INTO employees (emp_num) VALUES ('00001')" << "employees";
    QTest::newRow("a month's item on the server") << true << "INSERT INTO emp_eradat (emp_num) VALUES ('00001')" << "emp_eradat";
    QTest::newRow("a catalogue renamed") << true << "UPDATE esteqaa_eng SET esteq_name = 'Dues' WHERE esteq_code = '05'"
                                         << "esteqaa_eng";
    QTest::newRow("a catalogue with a type less") << false << "DELETE FROM eradat WHERE erad_code = '22'" << "eradat";
    QTest::newRow("a table of another program") << true << "CREATE TABLE notes (line text)" << "notes";
}

// A target that holds more than varneth-install put there is refused,
// naming the table, and left as it was.
void TstServer::copyRefusesATargetWithData()
{
    QFETCH(bool, onServer);
    QFETCH(QString, spoil);
    QFETCH(QString, table);
    testdb::PgServer server;
    QVERIFY(server.ok());
    QTemporaryDir dir;
    const QString file = fileWithAMonth(dir.path());
    const QString target = onServer ? server.createDatabase(QStringLiteral("payroll")) : dir.filePath(QStringLiteral("target.mdb"));
    QCOMPARE(install(target).status, 0);
    withDatabase(target, [&](QSqlQuery &q) { QVERIFY2(q.exec(spoil), qPrintable(q.lastError().text())); });
    const QStringList before = contents(target);

    const Run r = copy(file, target);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("table %1 ").arg(table)), qPrintable(r.err));
    QCOMPARE(contents(target), before);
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
