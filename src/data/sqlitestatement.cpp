#include "data/sqlitestatement.h"

#include "data/connection.h"

namespace db {

namespace {

Error engineError(sqlite3 *db)
{
    return Error(QStringLiteral("SQLite"), QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql, Use use) : m_db(db)
{
    const unsigned flags = use == Use::Persistent ? SQLITE_PREPARE_PERSISTENT : 0;
    if (sqlite3_prepare_v3(db, sql, -1, flags, &m_s, nullptr) != SQLITE_OK)
        throw engineError(db);
}

void SqliteStatement::fail()
{
    const Error e = engineError(m_db);
    sqlite3_reset(m_s);
    throw e;
}

} // namespace db
