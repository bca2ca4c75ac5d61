#include "data/copy.h"

#include "data/connection.h"
#include "data/schema.h"
#include "data/server.h"
#include "data/sqlitestatement.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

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
    bool onServer() const { return m_server != nullptr; }
    QString source() const { return m_server ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }
    Error failed(const QSqlQuery &q) const
    {
        return failedWith(m_server ? serverCause(q.lastError()) : q.lastError().text());
    }
    void run(QSqlQuery &q, const QString &sql) const
    {
        if (!q.exec(sql))
            throw failed(q);
    }
    Error failedWith(const QString &cause) const
    {
        return m_server ? m_server->failed(cause) : Error(source(), m_shown + QStringLiteral(": ") + cause.trimmed());
    }
    // The engine's handle behind the driver.
    PGconn *server() const { return static_cast<PGconn *>(driverHandle(db(), "pg_conn*")); }
    sqlite3 *file() const { return static_cast<sqlite3 *>(driverHandle(db(), "sqlite3*")); }
    Error serverFailed() const { return failedWith(QString::fromUtf8(PQerrorMessage(server())).simplified()); }

private:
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

// ------------------------------------------------ between a file and a server
//
// Between a file and a server the rows go through each engine's own bulk
// path: SQLite's C interface on the file, the server's COPY in its text
// form on the server. Every value keeps its type and its exact figure: a
// number goes as the shortest text that reads back as the same double (the
// server writes its own the same way), a text byte for byte.

// A field of COPY's text form: backslash, tab, newline and carriage return
// escaped.
void appendEscaped(std::string &line, std::string_view text)
{
    for (const char ch : text) {
        switch (ch) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += ch;
        }
    }
}

template <typename Number>
void appendNumber(std::string &line, Number n)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    line.append(digits, size_t(end - digits));
}

// The table's columns in their stored order, as a statement lists them.
QString columnList(const schema::Table &t)
{
    return columnNames(t).join(QStringLiteral(", "));
}

// The start of an insert into the table, up to its rows' values.
QString insertInto(const schema::Table &t)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(QLatin1String(t.name), columnList(t));
}

// One row's placeholders for an insert into the table: "(?, ?, ...)".
QString placeholders(const schema::Table &t)
{
    return QStringLiteral("(") + QStringList(qsizetype(t.columns.size()), QStringLiteral("?")).join(QStringLiteral(", "))
           + QStringLiteral(")");
}

// The statement that reads every row of a table, its columns in their
// stored order.
std::string selectAll(const schema::Table &t)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(columnList(t), QLatin1String(t.name)).toStdString();
}

// Starts a COPY (`sql`) on the server; false when it did not start.
bool startCopy(PGconn *server, const std::string &sql, ExecStatusType copying)
{
    PGresult *started = PQexec(server, sql.c_str());
    const bool ok = PQresultStatus(started) == copying;
    PQclear(started);
    return ok;
}

// The results a COPY ends with, read to the last: whether it ended well.
bool copyEnded(PGconn *server)
{
    bool ok = true;
    while (PGresult *r = PQgetResult(server)) {
        ok = ok && PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
    }
    return ok;
}

qint64 fileToServer(const Side &from, const Side &to, const schema::Table &t)
{
    SqliteStatement read(from.file(), selectAll(t).c_str(), SqliteStatement::Use::Persistent);
    PGconn *const server = to.server();
    if (!startCopy(server, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(QLatin1String(t.name), columnList(t)).toStdString(),
                   PGRES_COPY_IN))
        throw to.serverFailed();
    const int columns = int(t.columns.size());
    std::string buffer;
    qint64 rows = 0;
    const auto send = [&] {
        if (!buffer.empty() && PQputCopyData(server, buffer.data(), int(buffer.size())) != 1)
            throw to.serverFailed();
        buffer.clear();
    };
    try {
        while (read.step()) {
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    buffer += '\t';
                switch (read.type(c)) {
                case SQLITE_NULL: buffer += "\\N"; break;
                case SQLITE_INTEGER: appendNumber(buffer, read.integer(c)); break;
                case SQLITE_FLOAT: appendNumber(buffer, read.real(c)); break;
                default: appendEscaped(buffer, read.text(c));
                }
            }
            buffer += '\n';
            ++rows;
            if (buffer.size() > (1 << 16))
                send();
        }
        send();
    } catch (...) {
        PQputCopyEnd(server, "the copy's source failed");
        copyEnded(server);
        throw;
    }
    if (PQputCopyEnd(server, nullptr) != 1 || !copyEnded(server))
        throw to.serverFailed();
    return rows;
}

// A field of COPY's text form read back: the escapes undone.
void unescape(std::string_view field, std::string &into)
{
    into.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            into += field[i];
            continue;
        }
        switch (const char next = field[++i]) {
        case 'b': into += '\b'; break;
        case 'f': into += '\f'; break;
        case 'n': into += '\n'; break;
        case 'r': into += '\r'; break;
        case 't': into += '\t'; break;
        case 'v': into += '\v'; break;
        default: into += next;
        }
    }
}

qint64 serverToFile(const Side &from, const Side &to, const schema::Table &t)
{
    PGconn *const server = from.server();
    SqliteStatement write(to.file(),
                          QString(insertInto(t) + placeholders(t)).toStdString().c_str(),
                          SqliteStatement::Use::Persistent);
    if (!startCopy(server, "COPY (" + selectAll(t) + ") TO STDOUT", PGRES_COPY_OUT))
        throw from.serverFailed();
    const size_t columns = t.columns.size();
    std::vector<std::string> fields(columns);
    qint64 rows = 0;
    const auto bad = [&](std::string_view line) {
        return from.failedWith(QStringLiteral("a row of %1 cannot be read: %2")
                                   .arg(QLatin1String(t.name), QString::fromUtf8(line.data(), qsizetype(line.size()))));
    };
    char *data = nullptr;
    int length;
    try {
        while ((length = PQgetCopyData(server, &data, 0)) > 0) {
            std::unique_ptr<char, void (*)(void *)> held(data, PQfreemem);
            std::string_view line(data, size_t(length));
            if (line.ends_with('\n'))
                line.remove_suffix(1);
            size_t at = 0;
            for (size_t c = 0; c < columns; ++c) {
                const size_t tab = c + 1 < columns ? line.find('\t', at) : line.size();
                if (tab == std::string_view::npos || (c + 1 == columns && line.find('\t', at) != std::string_view::npos))
                    throw bad(line);
                const std::string_view field = line.substr(at, tab - at);
                at = tab + 1;
                const int param = int(c) + 1;
                if (field == "\\N") {
                    write.bindNull(param);
                    continue;
                }
                const char *const type = t.columns[c].type;
                const bool isReal = qstrcmp(type, "REAL") == 0;
                if (isReal || qstrcmp(type, "INTEGER") == 0) {
                    const char *const end = field.data() + field.size();
                    double real = 0;
                    sqlite3_int64 integer = 0;
                    const auto r = isReal ? std::from_chars(field.data(), end, real)
                                          : std::from_chars(field.data(), end, integer);
                    if (r.ec != std::errc() || r.ptr != end)
                        throw bad(line);
                    if (isReal)
                        write.bindReal(param, real);
                    else
                        write.bindInteger(param, integer);
                } else {
                    unescape(field, fields[c]);
                    write.bind(param, fields[c]);
                }
            }
            write.execute();
            ++rows;
        }
    } catch (...) {
        // The rest of the copy is read and dropped, so the connection can
        // take the rollback.
        while (PQgetCopyData(server, &data, 0) > 0)
            PQfreemem(data);
        copyEnded(server);
        throw;
    }
    // -1 is the copy's end; anything else a failure.
    if (!copyEnded(server) || length != -1)
        throw from.serverFailed();
    return rows;
}

// Through the drivers, between two files or two servers: many rows to an
// insert on a server.
qint64 throughDrivers(const Side &from, const Side &to, const schema::Table &t)
{
    QSqlQuery read(from.db()), write(to.db());
    read.setForwardOnly(true);
    const int columns = int(t.columns.size());
    if (!read.exec(QString::fromStdString(selectAll(t))))
        throw from.failed(read);
    const QString insert = insertInto(t), row = placeholders(t);
    const int perInsert = to.onServer() ? kRowsPerInsert : 1;
    QVariantList values;
    qint64 count = 0;
    int pending = 0;
    const auto flush = [&] {
        if (pending == 0)
            return;
        if (!write.prepare(insert + QStringList(pending, row).join(QStringLiteral(", "))))
            throw to.failed(write);
        for (int i = 0; i < values.size(); ++i)
            write.bindValue(i, values[i]);
        if (!write.exec())
            throw to.failed(write);
        values.clear();
        pending = 0;
    };
    while (read.next()) {
        for (int c = 0; c < columns; ++c)
            values << read.value(c);
        ++count;
        if (++pending == perInsert)
            flush();
    }
    if (read.lastError().isValid())
        throw from.failed(read);
    flush();
    return count;
}

// The rows of every table of the source into the target, inside the
// target's transaction; the rows copied.
qint64 copyRows(const Side &from, const Side &to)
{
    qint64 total = 0;
    const QStringList present = from.db().tables();
    QSqlQuery write(to.db());
    for (const schema::Table &t : schema::tables()) {
        const QString table = QLatin1String(t.name);
        // A file made before a table existed has none of its rows.
        if (t.addedLater && !present.contains(table, Qt::CaseInsensitive))
            continue;
        const qint64 count = !from.onServer() && to.onServer()   ? fileToServer(from, to, t)
                             : from.onServer() && !to.onServer() ? serverToFile(from, to, t)
                                                                 : throughDrivers(from, to, t);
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

// ------------------------------------------------ what the target holds
//
// A target is an empty database, or one as varneth-install left it: the
// tables and their indexes, every table empty but the four type catalogues,
// which hold what it fills them with. The copy replaces those catalogues
// with the source's. Anything more is someone's data, and the copy is
// refused, naming its table.

// The tables varneth-install fills.
constexpr const char *kCatalogues[] = {"eradat", "eradat_eng", "esteqaa", "esteqaa_eng"};

bool isCatalogue(const schema::Table &t)
{
    for (const char *name : kCatalogues)
        if (qstrcmp(t.name, name) == 0)
            return true;
    return false;
}

// A catalogue's rows, each as its code and name, in code order.
QStringList catalogueRows(const Side &side, const schema::Table &t)
{
    QSqlQuery q(side.db());
    q.setForwardOnly(true);
    side.run(q, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY 1")
                    .arg(QLatin1String(t.columns[0].name), QLatin1String(t.columns[1].name), QLatin1String(t.name)));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('\t') + q.value(1).toString();
    return rows;
}

// The catalogues as varneth-install fills them, read from a file it makes
// aside.
QHash<QString, QStringList> installedCatalogues()
{
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("installed.mdb"));
    if (!dir.isValid() || !schema::install(file))
        throw Error(QStringLiteral("SQLite"), QStringLiteral("the installed catalogues cannot be made in %1").arg(dir.path()));
    const Side installed(file);
    QHash<QString, QStringList> rows;
    for (const schema::Table &t : schema::tables())
        if (isCatalogue(t))
            rows.insert(QLatin1String(t.name), catalogueRows(installed, t));
    return rows;
}

// The tables of the target outside the engine's own, as the engine names
// them; on a server those of another schema than its current one
// qualified by their schema.
QStringList targetTables(const Side &target)
{
    QSqlQuery q(target.db());
    q.setForwardOnly(true);
    target.run(q, target.onServer() ? QStringLiteral("SELECT CASE WHEN table_schema = current_schema() THEN table_name "
                                                     "ELSE table_schema || '.' || table_name END "
                                                     "FROM information_schema.tables "
                                                     "WHERE table_schema NOT IN ('pg_catalog', 'information_schema')")
                                    : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

struct TargetState {
    bool empty = false;       // no tables at all: the copy makes them
    QString beyond;           // what it holds beyond the installation; empty when nothing
    QStringList missingLater; // tables of a later version it lacks, made by the copy
};

// What the target holds, inside its transaction. On a server the program's
// tables are locked against other writers from here to the commit (a
// file's transaction holds its write lock already).
TargetState lookAt(const Side &target)
{
    TargetState state;
    const QStringList present = targetTables(target);
    if (present.isEmpty()) {
        state.empty = true;
        return state;
    }
    QStringList ours;
    for (const schema::Table &t : schema::tables())
        ours << QLatin1String(t.name);
    for (const QString &name : present)
        if (!ours.contains(name, Qt::CaseInsensitive)) {
            state.beyond = QStringLiteral("the table %1 is not the program's").arg(name);
            return state;
        }
    // The program's tables, each there or of a later version; on a server
    // their columns' types too (amounts are doubles).
    QStringList findings;
    if (target.onServer()) {
        try {
            findings = serverTableFindings(target.db());
        } catch (const Error &e) {
            throw target.failedWith(e.description);
        }
    }
    QStringList there;
    for (const schema::Table &t : schema::tables()) {
        const QString table = QLatin1String(t.name);
        if (present.contains(table, Qt::CaseInsensitive))
            there << table;
        else if (t.addedLater)
            state.missingLater << table;
        else if (!target.onServer())
            findings << QStringLiteral("the table %1 is missing").arg(table);
    }
    if (!findings.isEmpty()) {
        state.beyond = findings.join(QStringLiteral("; "));
        return state;
    }
    QSqlQuery q(target.db());
    q.setForwardOnly(true);
    if (target.onServer())
        target.run(q, QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(there.join(QStringLiteral(", "))));
    const QHash<QString, QStringList> installed = installedCatalogues();
    for (const QString &table : there) {
        const schema::Table &t = schema::table(table.toLatin1().constData());
        if (isCatalogue(t)) {
            if (catalogueRows(target, t) != installed.value(table)) {
                state.beyond = QStringLiteral("the table %1 is not the catalogue varneth-install fills").arg(table);
                return state;
            }
            continue;
        }
        target.run(q, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table));
        if (q.next()) {
            state.beyond = QStringLiteral("the table %1 has rows").arg(table);
            return state;
        }
    }
    return state;
}

// The target made ready for the rows, inside its transaction: an empty one
// gets the tables, an installed one the tables of a later version it lacks,
// and its catalogues are emptied for the source's.
void prepareTarget(const Side &target, const TargetState &state)
{
    QSqlQuery q(target.db());
    const schema::Engine engine = target.onServer() ? schema::Engine::PostgreSQL : schema::Engine::SQLite;
    if (state.empty) {
        schema::makeTables(q, engine);
        return;
    }
    for (const QString &table : state.missingLater)
        for (const QString &sql : schema::createStatements(schema::table(table.toLatin1().constData()), engine))
            target.run(q, sql);
    for (const char *catalogue : kCatalogues)
        target.run(q, QStringLiteral("DELETE FROM %1").arg(QLatin1String(catalogue)));
}

// The statistics pass after a copy onto a server, over the program's own
// tables alone, named from its schema: the database's owner may vacuum
// those, and the server's own catalogues are its automatic pass's.
QString analyzeTables()
{
    QStringList names;
    for (const schema::Table &t : schema::tables())
        names << QLatin1String(t.name);
    return QStringLiteral("VACUUM (ANALYZE) ") + names.join(QStringLiteral(", "));
}

// Whether source and target are one database: the copy would wait on its
// own lock.
bool sameDatabase(const QString &from, const QString &to)
{
    if (isServerUri(from) || isServerUri(to))
        return from == to;
    return QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath();
}

} // namespace

CopyResult copyDatabase(const QString &from, const QString &to)
{
    CopyResult result;
    if (!isServerUri(from) && !QFileInfo::exists(from)) {
        result.refused = QStringLiteral("%1 does not exist").arg(from);
        return result;
    }
    const bool toServer = isServerUri(to);
    // A new file is written under a temporary name beside it and moved into
    // place only when whole; a file that exists takes the copy as a
    // server's database does, in one transaction.
    const bool newFile = !toServer && !QFileInfo::exists(to);
    if (!newFile && sameDatabase(from, to)) {
        result.refused = QStringLiteral("%1 is the copy's source").arg(shownName(to));
        return result;
    }
    const Side source(from);
    const QString temp = !newFile ? QString()
                                  : QFileInfo(to).absolutePath() + QStringLiteral("/.varneth-copy-") +
                                        QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".tmp");
    if (newFile)
        QFile::remove(temp);
    try {
        {
            const Side target(newFile ? temp : to);
            QSqlQuery q(target.db());
            // The source reads one state from start to end.
            QSqlQuery s(source.db());
            source.run(s, source.onServer() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                                          : QStringLiteral("BEGIN"));
            // A file's write lock from the start: nothing else writes to it
            // between the look at what it holds and the commit.
            target.run(q, toServer ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
            try {
                const TargetState state = lookAt(target);
                if (!state.beyond.isEmpty()) {
                    q.exec(QStringLiteral("ROLLBACK"));
                    s.exec(QStringLiteral("ROLLBACK"));
                    result.refused = QStringLiteral("%1 holds more than varneth-install puts there (%2); the copy goes "
                                                    "into an empty database or one as varneth-install made it")
                                         .arg(shownName(to), state.beyond);
                    return result;
                }
                prepareTarget(target, state);
                result.rows = copyRows(source, target);
                target.run(q, QStringLiteral("COMMIT"));
                // At once rather than at the server's next automatic pass:
                // its planner learns the new rows, and their pages are
                // marked all-visible, so that what an index holds (a month's
                // revenue items for the run) is read from the index alone.
                // The copy is whole already; should this fail, the server's
                // own pass does it later.
                if (toServer)
                    q.exec(analyzeTables());
            } catch (...) {
                q.exec(QStringLiteral("ROLLBACK"));
                s.exec(QStringLiteral("ROLLBACK"));
                throw;
            }
            s.exec(QStringLiteral("ROLLBACK"));
        }
        if (newFile && !QFile::rename(temp, to)) {
            QFile::remove(temp);
            result.rows = 0;
            result.refused = QStringLiteral("%1 exists; the copy goes into a new file or one varneth-install made").arg(to);
        }
    } catch (...) {
        if (newFile)
            QFile::remove(temp);
        throw;
    }
    return result;
}

} // namespace db
