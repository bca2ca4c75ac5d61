#pragma once
// The one application-wide connection to varneth.mdb, or to a PostgreSQL
// server named by a libpq URI (data/server.h), and the rowsets read through it.
//
// Reopen rule: every statement first tests whether the connection is open and
// reopens it with the path of the first open when it is not, so a command may
// close the connection when it ends and the next statement still runs. A
// server's connection lost meanwhile is made again the same way.
//
// Every value goes in as a bound parameter; no text is ever spliced into SQL.

#include <QSqlDatabase>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

struct pg_conn; // libpq's connection

namespace db {

class Connection;
class RunBackup;

// The engine's own handle behind a driver's connection, when it is open and
// of the type named ("sqlite3*", or libpq's "pg_conn*"); null otherwise.
void *driverHandle(const QSqlDatabase &db, const char *type);

// A failing statement or open: the engine's source and description.
class Error : public std::runtime_error {
public:
    // What the program itself says of a failure, so that a window says it
    // in its own language (ui/failure.h); the description keeps the English
    // text the command-line tool prints.
    enum class Kind {
        Engine,         // the engine's words alone, as the cause
        CannotOpen,     // the database cannot be opened (a server not reached)
        ConnectionLost, // the server's connection went away: its transaction is lost
        RunUnderWay,    // another tax run holds the month; values: month, year
        RecordChanged,  // see `changed`; values: employee, and month, year for a monthly record
    };

    // An engine's failure: the description is the cause.
    Error(QString source, QString description, bool unusableFile = false);
    // An engine's failure in its own words (`cause`) on a database named as
    // messages name it (`database`, may be empty), which the description
    // names first.
    static Error fromEngine(QString source, QString database, QString cause, Kind kind = Kind::Engine);
    // One of the program's own refusals, with its English description and
    // the values its sentence names.
    static Error refusal(Kind kind, QString source, QString description, QStringList values = {});

    QString source;
    QString description;
    Kind kind = Kind::Engine;
    QStringList values;
    QString database; // as messages name it; empty where the failure names none
    QString cause;    // the engine's own words; empty for the program's own refusal
    // Set by open when the file itself is not the program's database (it is
    // missing, is no database, or lacks the tables as the program writes
    // them), as against a good file that is busy or failing.
    bool unusableFile = false;
    // Set when an update or delete was refused because another connection
    // changed the record since it was loaded (data/records.h).
    enum class Changed { No, Employee, Month };
    Changed changed = Changed::No;
};

// The rows of a query, standing on the first row (at end at once when there
// is none). Fields are read by zero-based position or by column name.
class Rowset {
public:
    Rowset() = default;
    explicit Rowset(std::shared_ptr<QSqlQuery> query);

    bool atEnd() const { return !m_onRow; }
    void next();
    void close();

    QVariant field(int position) const;
    QVariant field(const QString &column) const;
    // The field as text; null reads as an empty text.
    QString text(int position) const { return asText(field(position)); }
    QString text(const QString &column) const { return asText(field(column)); }
    // The field as a number; null or empty reads as 0.
    double number(int position) const { return asNumber(field(position)); }
    double number(const QString &column) const { return asNumber(field(column)); }

    static QString asText(const QVariant &value);
    static double asNumber(const QVariant &value);

private:
    std::shared_ptr<QSqlQuery> m_query;
    bool m_onRow = false;
};

// A statement prepared once and run many times (the batch run). It belongs to
// the connection that prepared it and stays valid while that connection is
// open.
class Statement {
public:
    Statement() = default;
    Rowset query(const QVariantList &params);
    void execute(const QVariantList &params);

private:
    friend class Connection;
    Statement(Connection *c, std::shared_ptr<QSqlQuery> q) : m_c(c), m_query(std::move(q)) {}
    void run(const QVariantList &params);
    Connection *m_c = nullptr;
    std::shared_ptr<QSqlQuery> m_query;
};

class Connection {
public:
    explicit Connection(QString connectionName = QStringLiteral("varneth"));
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The application-wide connection, created on first use.
    static Connection &app();

    // Opens the database file read-write, never creating it. The file must be
    // a database holding the program's tables and, unless it is opened only
    // to be read, writable; otherwise Error naming the file's full path, and
    // the connection stays closed. The path is kept for every later reopen.
    enum class Use { Write, ReadOnly };
    // A server's URI (data/server.h) opens that database instead; its
    // tables must be the program's, and the backups are the server's own.
    void open(const QString &path, Use use = Use::Write);
    bool isOpen() const;
    // Closes a file, so that nothing holds it between commands. A server's
    // connection stays open between commands (a new one for each would cost
    // the server a process and the network its round trips); it ends with
    // the object or the next open.
    void close();
    QString path() const { return m_path; }
    // Whether the database is on a PostgreSQL server rather than a file.
    bool isServer() const { return m_server; }
    // How messages name the database: the file's path, or the server's URI
    // without any password.
    QString shown() const { return m_shown; }

    // Runs a query and returns its rowset on the first row.
    Rowset query(const QString &sql, const QVariantList &params = {});
    // Runs an insert, update or delete; the affected-row count is returned
    // for the callers that want it.
    int execute(const QString &sql, const QVariantList &params = {});
    Statement prepare(const QString &sql);

    // Transactions, used through the Transaction guard below. At depth 0
    // they begin and end a transaction, deeper they are savepoints.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    // Tables of a later version of the program (schema::Table::addedLater)
    // that the file lacks: an older file opens without them, reading it
    // writes nothing, and the first write that needs one makes them all,
    // inside its transaction, by createMissing(). A table another
    // connection (another run) made since the open counts as there.
    bool lacks(const char *table);
    void createMissing();

    QSqlDatabase handle() const;
    // The engine's own handle, opened by the reopen rule, for a reader that
    // steps through many rows on the engine's C interface: an sqlite3 * for
    // a file, a PGconn * (libpq) on a server.
    void *engine();

    // Backups: once set on an open connection, a copy of the file as it is
    // is made in the background (data/safekeeping.h, RunBackup) while the
    // run reads. The first transaction waits for what is left of it (and
    // copies again when another connection has written since the copy
    // began); the first commit that changed rows gives it its backup name.
    // A run that changes nothing keeps none. Writes outside a transaction
    // run in one of their own while the backup is not kept. A backup that
    // cannot be written is handed to `failed` with the folder and the
    // reason, once, and the work goes on.
    using BackupFailed = std::function<void(const QString &folder, const QString &reason)>;
    void keepBackups(BackupFailed failed);
    // The end of a run's backups: a copy not kept is removed, and the
    // connection keeps no more backups.
    void dropBackups();

private:
    friend class Statement;
    void ensureOpen();
    // The error of a failing statement. When the engine undid the whole
    // transaction because of it (a full disk, an I/O error), the transaction
    // is lost: every later statement and the commit inside it give this
    // first error, and nothing runs outside the transaction by mistake.
    Error failed(const QSqlError &e);
    Error engineError(const QSqlError &e) const;
    // Whether a server's connection is known lost (the server went away);
    // serverGone() asks the server after a failure.
    bool serverLost();
    bool serverGone();
    // libpq's connection behind a server's open connection; null otherwise.
    ::pg_conn *serverHandle() const;
    // Closes the driver's connection and drops the statements prepared on it.
    void closeHandle();
    // After a failure outside a transaction: whether the server's connection
    // was lost and is made again, so the statement may run once more.
    bool reconnected();
    bool engineInTransaction();
    void checkWritable();
    void openHandle();
    // Runs one of the transaction statements, each prepared once per open.
    enum Control { Begin, Commit, Rollback, Savepoint, Release, RollbackTo };
    void control(Control kind, int depth);
    void checkTables();
    std::shared_ptr<QSqlQuery> run(const QString &sql, const QVariantList &params);
    // Backups, see keepBackups().
    bool backupPending() const;
    void startBackup();
    void prepareBackup();
    void keepBackup();
    qint64 dataVersion();

    QString m_name;
    QString m_path;
    QString m_shown;
    bool m_server = false;
    int m_depth = 0;
    bool m_keepBackups = false;
    bool m_backedUp = false; // kept, or its failure said
    BackupFailed m_backupFailed;
    std::unique_ptr<RunBackup> m_backup;
    qint64 m_backupVersion = 0; // the handle's data version when the copy began
    int m_handle = 0; // counts the opens of the engine's handle
    int m_backupHandle = -1; // the handle m_backupVersion was read on
    qint64 m_changesAtBegin = 0; // the rows changed before the transaction
    std::optional<Error> m_lost;
    QSqlDatabase m_db;
    QHash<int, std::shared_ptr<QSqlQuery>> m_control;
    QSet<QString> m_missing; // see lacks()
    QSet<QString> m_made;    // made by the transaction under way: missing again when it is undone
};

// All or nothing: the writes made while the guard lives are kept by
// commit(); a guard that ends without commit (an error was thrown) undoes
// them. Guards nest: an inner guard is a savepoint, so a failing inner step is
// undone while the work of the steps before it stays in the outer one.
class Transaction {
public:
    explicit Transaction(Connection &c = Connection::app());
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_c;
    bool m_done = false;
};

} // namespace db
