#pragma once
// Every table of a payroll database copied into another: a file onto a
// PostgreSQL server, or a server's database into a file (data/server.h names
// a server). The target takes every row in one transaction; each table's
// row count is checked against the source before the commit. The target is
// an empty database (a new file, a server's database without tables), made
// with the tables by the copy, or one as varneth-install left it, whose
// type catalogues the copy replaces with the source's; a target holding
// anything more is refused, naming the table. A new file appears whole or
// not at all.

#include <QString>

namespace db {

struct CopyResult {
    qint64 rows = 0;
    QString refused; // why nothing was copied; empty when the copy is done
};

// Throws db::Error when a statement fails: nothing of the copy stays.
CopyResult copyDatabase(const QString &from, const QString &to);

} // namespace db
