#pragma once
// Every table of a payroll database copied into a new one: a file onto a
// PostgreSQL server, or a server's database into a file (data/server.h names
// a server). The target is made with the tables and takes every row in one
// transaction; each table's row count is checked against the source before
// the commit. A file target appears whole or not at all; a server target
// must have no tables.

#include <QString>

namespace db {

struct CopyResult {
    qint64 rows = 0;
    QString refused; // why nothing was copied; empty when the copy is done
};

// Throws db::Error when a statement fails: nothing of the copy stays.
CopyResult copyDatabase(const QString &from, const QString &to);

} // namespace db
