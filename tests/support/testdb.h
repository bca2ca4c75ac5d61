#pragma once
// A real varneth.mdb made by the installation code, in a temporary folder.

#include "data/schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace testdb {

// Installs a new database file in `folder` (created when missing) and
// returns its path.
inline QString install(const QString &folder)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("varneth.mdb"));
    if (!db::schema::install(path))
        qFatal("test database exists already: %s", qPrintable(path));
    return path;
}

} // namespace testdb
