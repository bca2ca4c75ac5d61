#pragma once
// The tables of varneth.mdb and the installation of a new file with its
// filled type catalogues.

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <vector>

namespace db::schema {

struct Column {
    const char *name;
    const char *type; // TEXT for keys and codes, REAL for amounts, INTEGER for counts
};

struct Table {
    const char *name;
    std::vector<Column> columns;          // in their stored order
    std::vector<const char *> uniqueKey;  // the columns a row is found by
    bool writtenByName = false;           // only by named columns: more columns do no harm
    // Added after the first files were made: a file without it is still the
    // program's file, and the table is made by the first write that needs it.
    bool addedLater = false;
};

// The ten tables and the two of the month's state, in the order they are
// created.
const std::vector<Table> &tables();
const Table &table(const char *name);

// The engines the tables are made on.
enum class Engine { SQLite, PostgreSQL };

// The statements that make a table and its key index; a table or index that
// exists already is left as it is. Amounts are IEEE doubles on both engines
// (the server's "double precision"), so that both store the same values.
QStringList createStatements(const Table &t, Engine engine = Engine::SQLite);

// Creates a new database file at `path` with every table, its key index and
// the four catalogues filled. An existing file is never touched: the result
// is false and nothing is written. The file appears whole or not at all.
// Throws db::Error when the file cannot be written.
bool install(const QString &path);

// Makes the tables, key indexes and filled catalogues in an empty database on
// a PostgreSQL server named by its URI (data/server.h), in one transaction.
// False, with nothing written, when the database has tables already. Throws
// db::Error with the server's cause when it cannot be reached or written.
bool installOnServer(const QString &uri);

// The tables and their indexes, the catalogues empty, on an open connection
// inside its transaction.
void makeTables(QSqlQuery &q, Engine engine);

} // namespace db::schema
