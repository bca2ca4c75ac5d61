#pragma once
// The tables of varneth.mdb and the installation of a new file with its
// filled type catalogues.

#include <QString>

#include <vector>

namespace db::schema {

struct Column {
    const char *name;
    const char *type; // TEXT for keys and codes, REAL for amounts
};

struct Table {
    const char *name;
    std::vector<Column> columns;          // in their stored order
    std::vector<const char *> uniqueKey;  // the columns a row is found by
    bool writtenByName = false;           // only by named columns: more columns do no harm
};

// The ten tables, in the order they are created.
const std::vector<Table> &tables();

// Creates a new database file at `path` with every table, its key index and
// the four catalogues filled. An existing file is never touched: the result
// is false and nothing is written. The file appears whole or not at all.
// Throws db::Error when the file cannot be written.
bool install(const QString &path);

} // namespace db::schema
