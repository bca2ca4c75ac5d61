#include "data/connection.h"

#include "data/formats.h"
#include "data/safekeeping.h"
#include "data/schema.h"
#include "data/server.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>

#include <QSet>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

namespace {

const QString kSource = QStringLiteral("SQLite");
const QString kServerSource = QStringLiteral("PostgreSQL");
constexpr int kNotADatabase = 26; // SQLITE_NOTADB

Error sqlError(const QSqlError &e)
{
    QString desc = e.databaseText();
    if (desc.isEmpty())
        desc = e.driverText();
    return Error(kSource, desc);
}

} // namespace

void *driverHandle(const QSqlDatabase &db, const char *type)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), type) != 0)
        return nullptr;
    return *static_cast<void *const *>(h.constData());
}

Error::Error(QString src, QString desc, bool unusable)
    : std::runtime_error(QString(src + QStringLiteral(": ") + desc).toStdString()),
      source(std::move(src)), description(std::move(desc)), cause(description), unusableFile(unusable)
{
}

Error Error::fromEngine(QString source, QString database, QString cause, Kind kind)
{
    Error e(std::move(source), database.isEmpty() ? cause : database + QStringLiteral(": ") + cause);
    e.kind = kind;
    e.database = std::move(database);
    e.cause = std::move(cause);
    return e;
}

Error Error::refusal(Kind kind, QString source, QString description, QStringList values)
{
    Error e(std::move(source), std::move(description));
    e.kind = kind;
    e.values = std::move(values);
    e.cause.clear();
    return e;
}

// ---------------------------------------------------------------- Rowset

Rowset::Rowset(std::shared_ptr<QSqlQuery> query) : m_query(std::move(query))
{
    m_onRow = m_query->isActive() && m_query->isSelect() && m_query->next();
}

void Rowset::next()
{
    if (m_onRow)
        m_onRow = m_query->next();
}

void Rowset::close()
{
    if (m_query)
        m_query->finish();
    m_onRow = false;
}

QVariant Rowset::field(int position) const
{
    return m_onRow ? m_query->value(position) : QVariant();
}

QVariant Rowset::field(const QString &column) const
{
    return m_onRow ? m_query->value(column) : QVariant();
}

QString Rowset::asText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return fmt::plainDecimal(value.toDouble());
    // A server's truth value reads as the file's 1 or 0.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

double Rowset::asNumber(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return value.toDouble();
    default:
        return fmt::number(value.toString());
    }
}

// ---------------------------------------------------------------- Statement

void Statement::run(const QVariantList &params)
{
    if (m_c->m_lost)
        throw *m_c->m_lost;
    for (int i = 0; i < params.size(); ++i)
        m_query->bindValue(i, params[i]);
    if (!m_query->exec())
        throw m_c->failed(m_query->lastError());
}

Rowset Statement::query(const QVariantList &params)
{
    run(params);
    return Rowset(m_query);
}

void Statement::execute(const QVariantList &params)
{
    if (m_c->m_depth == 0 && m_c->backupPending()) {
        Transaction t(*m_c);
        execute(params);
        t.commit();
        return;
    }
    run(params);
    m_query->finish();
}

// ---------------------------------------------------------------- Connection

Connection::Connection(QString connectionName) : m_name(std::move(connectionName)) {}

Connection::~Connection()
{
    m_backup.reset();
    m_control.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
}

Connection &Connection::app()
{
    // Lives for the whole run and ends with the process.
    static Connection *c = new Connection();
    return *c;
}

QSqlDatabase Connection::handle() const
{
    return m_db;
}

void *Connection::engine()
{
    ensureOpen();
    void *const h = driverHandle(m_db, m_server ? "pg_conn*" : "sqlite3*");
    if (!h)
        throw Error(m_server ? kServerSource : kSource, QStringLiteral("the database driver has no handle of its engine"));
    return h;
}

void Connection::openHandle()
{
    if (m_server) {
        if (!m_db.isValid())
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        if (!m_db.isValid())
            throw Error(kServerSource, m_shown + QStringLiteral(": The PostgreSQL driver of Qt is not installed."));
        const ServerAddress a = parseServerUri(m_path);
        if (!a.error.isEmpty())
            throw Error(kServerSource, m_shown + QStringLiteral(": ") + a.error, true);
        configure(m_db, a);
        if (!m_db.open())
            throw Error::fromEngine(kServerSource, m_shown, serverCause(m_db.lastError()), Error::Kind::CannotOpen);
        ++m_handle;
        return;
    }
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    QSqlDatabase &db = m_db;
    if (!db.isValid())
        throw Error(kSource, QStringLiteral("The SQLite driver of Qt is not installed."));
    // Read-write without create: a missing file is an error, never a new
    // empty database.
    db.setDatabaseName(QUrl::fromLocalFile(m_path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        Error e = sqlError(db.lastError());
        e.kind = Error::Kind::CannotOpen;
        e.database = m_shown;
        throw e;
    }
    ++m_handle;
}

void Connection::open(const QString &path, Use use)
{
    m_control.clear();
    m_depth = 0;
    m_backedUp = false;
    m_backup.reset();
    m_lost.reset();
    m_missing.clear();
    m_made.clear();
    // An empty name would make the engine create a file of its own name.
    if (path.trimmed().isEmpty())
        throw Error(kSource, QStringLiteral("No database file was named."), true);
    if (m_db.isOpen()) {
        closeHandle();
    }
    if (m_db.isValid() && m_server != isServerUri(path)) {
        // Another engine's driver: the old one goes with its name.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_server = isServerUri(path);
    m_path = m_server ? path : QFileInfo(path).absoluteFilePath();
    m_shown = shownName(m_path);
    try {
        openHandle();
        checkTables();
        if (use == Use::Write && !m_server)
            checkWritable();
        if (m_keepBackups && !m_server)
            startBackup();
    } catch (const Error &e) {
        closeHandle();
        // Every refusal names the database it is about: a server's name
        // stands first already, as in its other messages.
        if (m_server)
            throw;
        throw Error(e.source, e.description + QStringLiteral(": ") + m_path,
                    e.unusableFile || !QFileInfo(m_path).isFile());
    }
}

// SQLite reads a file only at the first statement: a text file "opens" and
// fails here. A database without the program's tables is refused as well.
void Connection::checkTables()
{
    if (m_server) {
        QStringList findings;
        try {
            findings = serverTableFindings(m_db, &m_missing);
        } catch (const Error &e) {
            throw Error(kServerSource, m_shown + QStringLiteral(": ") + e.description);
        }
        if (!findings.isEmpty())
            throw Error(kServerSource,
                        m_shown + QStringLiteral(": the database does not hold the program's tables (%1)")
                                      .arg(findings.join(QStringLiteral("; "))),
                        true);
        return;
    }
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                               "WHERE m.type = 'table' ORDER BY m.name, p.cid"))) {
        Error e = sqlError(q.lastError());
        e.unusableFile = (q.lastError().nativeErrorCode().toInt() & 0xff) == kNotADatabase;
        throw e;
    }
    QHash<QString, QStringList> found;
    while (q.next())
        found[q.value(0).toString()].append(q.value(1).toString());
    for (const schema::Table &t : schema::tables()) {
        const auto it = found.constFind(QString::fromLatin1(t.name));
        if (it == found.constEnd() && t.addedLater) {
            m_missing.insert(QString::fromLatin1(t.name));
            continue;
        }
        if (it == found.constEnd())
            throw Error(kSource, QStringLiteral("The table %1 is missing from the database file")
                                     .arg(QString::fromLatin1(t.name)), true);
        // A table written by position must have exactly its columns; one
        // written by named columns may have more of its own.
        const QStringList &cols = *it;
        bool ok = t.writtenByName ? cols.size() >= qsizetype(t.columns.size())
                                  : cols.size() == qsizetype(t.columns.size());
        for (size_t i = 0; ok && i < t.columns.size(); ++i)
            ok = cols[qsizetype(i)].compare(QString::fromLatin1(t.columns[i].name), Qt::CaseInsensitive) == 0;
        if (!ok)
            throw Error(kSource,
                        QStringLiteral("The table %1 of the database file does not have exactly the columns "
                                       "the program writes")
                            .arg(QString::fromLatin1(t.name)),
                        true);
    }
}

// A file the program may not write (read-only for the user, or on a
// read-only disk) opens for reading all the same, and every save would fail
// later. The write lock and a change undone at once, which makes the engine
// write its journal beside the file, show that it can write.
void Connection::checkWritable()
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw sqlError(q.lastError());
    const bool ok = q.exec(QStringLiteral("PRAGMA user_version")) && q.next()
                    && q.exec(QStringLiteral("PRAGMA user_version = %1").arg(q.value(0).toLongLong()));
    const QSqlError e = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    if (!ok)
        throw sqlError(e);
}

bool Connection::lacks(const char *table)
{
    const QString name = QString::fromLatin1(table);
    if (!m_missing.contains(name))
        return false;
    const QString there = m_server ? QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = current_schema() "
                                                    "AND tablename = lower(?)")
                                   : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    if (query(there, {name}).atEnd())
        return true;
    m_missing.remove(name);
    return false;
}

void Connection::createMissing()
{
    if (m_missing.isEmpty())
        return;
    if (m_depth == 0)
        throw std::logic_error("tables are made inside the transaction of the write that needs them");
    for (const schema::Table &t : schema::tables())
        if (m_missing.contains(QString::fromLatin1(t.name)))
            for (const QString &sql :
                 schema::createStatements(t, m_server ? schema::Engine::PostgreSQL : schema::Engine::SQLite))
                run(sql, {})->finish();
    m_made += m_missing;
    m_missing.clear();
}

bool Connection::isOpen() const
{
    return m_db.isOpen();
}

Error Connection::engineError(const QSqlError &e) const
{
    if (!m_server)
        return sqlError(e);
    return Error::fromEngine(kServerSource, m_shown, serverCause(e));
}

// A failing statement inside a transaction on a server leaves the
// transaction to be undone by its guard (a savepoint's guard takes it back
// to the savepoint); only a lost connection loses it whole, and is said as
// such.
Error Connection::failed(const QSqlError &e)
{
    Error error = engineError(e);
    if (m_server && !m_lost && serverGone())
        error.kind = Error::Kind::ConnectionLost;
    if (m_depth > 0 && !m_lost && (m_server ? error.kind == Error::Kind::ConnectionLost : !engineInTransaction()))
        m_lost = error;
    return error;
}

PGconn *Connection::serverHandle() const
{
    return m_server ? static_cast<PGconn *>(driverHandle(m_db, "pg_conn*")) : nullptr;
}

bool Connection::serverLost()
{
    PGconn *const conn = serverHandle();
    return conn && PQstatus(conn) == CONNECTION_BAD;
}

// After a failure: the driver closes a connection it found lost; libpq may
// learn that the server ended it only at the next exchange, which a probe
// makes (inside a transaction the probe fails as the transaction has, and
// the connection stays).
bool Connection::serverGone()
{
    if (!m_server)
        return false;
    PGconn *const conn = serverHandle();
    if (!conn)
        return true;
    if (PQstatus(conn) != CONNECTION_BAD)
        PQclear(PQexec(conn, "SELECT 1"));
    return PQstatus(conn) == CONNECTION_BAD;
}

bool Connection::engineInTransaction()
{
    // BEGIN is refused inside a transaction; outside one it opens an empty
    // one, ended at once.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN")))
        return true;
    q.exec(QStringLiteral("ROLLBACK"));
    return false;
}

void Connection::close()
{
    if (m_depth > 0)
        throw std::logic_error("the connection cannot be closed inside a transaction");
    if (m_server)
        return;
    closeHandle();
}

void Connection::closeHandle()
{
    m_control.clear();
    m_db.close();
}

void Connection::ensureOpen()
{
    if (m_lost)
        throw *m_lost;
    // A server that went away and came back: a new connection, outside
    // any transaction (the lost one ended with the connection).
    if (m_depth == 0 && serverLost()) {
        closeHandle();
    }
    if (isOpen())
        return;
    if (m_path.isEmpty())
        throw Error(kSource, QStringLiteral("The database has not been opened."));
    openHandle();
}

std::shared_ptr<QSqlQuery> Connection::run(const QString &sql, const QVariantList &params)
{
    ensureOpen();
    auto q = std::make_shared<QSqlQuery>(handle());
    q->setForwardOnly(true);
    // A server prepares no statement that defines tables: one without
    // values runs as it stands.
    const auto exec = [&] {
        if (m_server && params.isEmpty())
            return q->exec(sql);
        if (!q->prepare(sql))
            return false;
        for (int i = 0; i < params.size(); ++i)
            q->bindValue(i, params[i]);
        return q->exec();
    };
    if (exec())
        return q;
    // Outside a transaction, a server that went away and came back since the
    // last statement is met with a new connection, once.
    if (m_depth == 0 && reconnected()) {
        q = std::make_shared<QSqlQuery>(handle());
        q->setForwardOnly(true);
        if (exec())
            return q;
    }
    throw failed(q->lastError());
}

bool Connection::reconnected()
{
    if (!serverGone())
        return false;
    closeHandle();
    try {
        openHandle();
    } catch (const Error &) {
        return false;
    }
    return true;
}

Rowset Connection::query(const QString &sql, const QVariantList &params)
{
    return Rowset(run(sql, params));
}

int Connection::execute(const QString &sql, const QVariantList &params)
{
    if (m_depth == 0 && backupPending()) {
        Transaction t(*this);
        const int n = execute(sql, params);
        t.commit();
        return n;
    }
    const auto q = run(sql, params);
    const int n = q->numRowsAffected();
    q->finish();
    return n;
}

Statement Connection::prepare(const QString &sql)
{
    ensureOpen();
    auto q = std::make_shared<QSqlQuery>(handle());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        throw failed(q->lastError());
    return Statement(this, std::move(q));
}

void Connection::control(Control kind, int depth)
{
    ensureOpen();
    static const char *const forms[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK", "SAVEPOINT sp%1", "RELEASE sp%1",
                                        "ROLLBACK TO sp%1"};
    const auto text = [&] {
        QString sql = QString::fromLatin1(forms[kind]);
        return sql.contains(QLatin1Char('%')) ? sql.arg(depth) : sql;
    };
    // A server's transaction statements run as they stand (it prepares
    // none of them), and its transaction takes its locks as it writes.
    if (m_server) {
        QSqlQuery q(m_db);
        if (q.exec(kind == Begin ? QStringLiteral("BEGIN") : text()))
            return;
        // A transaction begins on a new connection when the server went away
        // and came back since the last statement.
        if (kind == Begin && depth == 0 && reconnected() && QSqlQuery(m_db).exec(QStringLiteral("BEGIN")))
            return;
        throw failed(q.lastError());
    }
    std::shared_ptr<QSqlQuery> &q = m_control[kind * 1000 + depth];
    if (!q) {
        q = std::make_shared<QSqlQuery>(m_db);
        if (!q->prepare(text())) {
            const QSqlError e = q->lastError();
            q.reset();
            throw sqlError(e);
        }
    }
    if (!q->exec())
        throw failed(q->lastError());
    q->finish();
}

void Connection::begin()
{
    if (m_depth == 0) {
        control(Begin, 0);
        try {
            prepareBackup();
        } catch (...) {
            control(Rollback, 0);
            throw;
        }
    } else {
        control(Savepoint, m_depth);
    }
    ++m_depth;
}

void Connection::keepBackups(BackupFailed failed)
{
    // A server keeps its own backups.
    if (m_server)
        return;
    m_keepBackups = true;
    m_backupFailed = std::move(failed);
    if (!m_backup && !m_backedUp && isOpen())
        startBackup();
}

void Connection::dropBackups()
{
    m_keepBackups = false;
    m_backupFailed = nullptr;
    m_backup.reset();
}

bool Connection::backupPending() const
{
    return m_keepBackups && !m_backedUp && m_backup;
}

qint64 Connection::dataVersion()
{
    const Rowset r = query(QStringLiteral("PRAGMA data_version"));
    return r.field(0).toLongLong();
}

// The version first: a write by another connection after it, and before the
// copy's read lock, shows at prepareBackup().
void Connection::startBackup()
{
    m_backupVersion = dataVersion();
    m_backupHandle = m_handle;
    m_backup = std::make_unique<RunBackup>(m_path);
}

// At the start of a transaction, whose write lock keeps other connections
// from writing until it ends: the copy is complete and holds the file as it
// is now. The handle's data version tells while the handle lives (the
// reopen rule may have closed it since); else the file's change counter.
// A copy that may be older is made again.
void Connection::prepareBackup()
{
    if (!backupPending())
        return;
    m_backup->wait();
    const bool sameHandle = m_backupHandle == m_handle && dataVersion() == m_backupVersion;
    if (!sameHandle && !m_backup->holdsState(engine())) {
        m_backup.reset();
        startBackup();
        m_backup->wait();
    }
    m_changesAtBegin = sqlite3_total_changes64(static_cast<sqlite3 *>(engine()));
}

// Before the commit of a transaction that changed rows.
void Connection::keepBackup()
{
    if (!backupPending() || sqlite3_total_changes64(static_cast<sqlite3 *>(engine())) == m_changesAtBegin)
        return;
    m_backedUp = true;
    try {
        m_backup->keep();
    } catch (const Error &e) {
        if (m_backupFailed)
            m_backupFailed(backupFolder(m_path), e.description);
    }
}

void Connection::commit()
{
    if (m_lost)
        throw *m_lost;
    if (m_depth == 1) {
        keepBackup();
        control(Commit, 0);
        m_made.clear();
    }
    else
        control(Release, m_depth - 1);
    --m_depth;
}

void Connection::rollback()
{
    --m_depth;
    if (m_depth == 0) {
        m_missing += m_made;
        m_made.clear();
    }
    if (m_lost) {
        // The engine has undone the transaction already.
        if (m_depth == 0)
            m_lost.reset();
        return;
    }
    if (m_depth == 0) {
        control(Rollback, 0);
    } else {
        control(RollbackTo, m_depth);
        control(Release, m_depth);
    }
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection &c) : m_c(c)
{
    m_c.begin();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_c.rollback();
    } catch (...) {
        // The engine undoes an unfinished transaction itself when it cannot.
    }
}

void Transaction::commit()
{
    m_c.commit();
    m_done = true;
}

} // namespace db
