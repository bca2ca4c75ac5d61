#pragma once
// A statement on SQLite's C interface, for the code that steps through many
// rows or runs many small statements on the connection's engine handle
// (Connection::engine()): the batch run and the totals reader. What runs per
// row is inline here; a failure is thrown as db::Error (data/connection.h)
// with the source "SQLite" and the engine's message.

#include <QString>

#include <sqlite3.h>

#include <string_view>

namespace db {

class SqliteStatement {
public:
    // A statement run once or a few times, or one kept for a long run of
    // steps (the engine then keeps it out of its lookaside memory).
    enum class Use { Once, Persistent };

    // Prepares `sql` on `db`; Error when the engine refuses it.
    SqliteStatement(sqlite3 *db, const char *sql, Use use = Use::Once);
    ~SqliteStatement() { sqlite3_finalize(m_s); }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds a text to the parameter `i` (from 1) without copying it: the text
    // must stay until the last step of the statement with this binding.
    SqliteStatement &bind(int i, std::string_view text)
    {
        sqlite3_bind_text(m_s, i, text.data(), int(text.size()), SQLITE_STATIC);
        return *this;
    }

    SqliteStatement &bindReal(int i, double value)
    {
        sqlite3_bind_double(m_s, i, value);
        return *this;
    }
    SqliteStatement &bindInteger(int i, sqlite3_int64 value)
    {
        sqlite3_bind_int64(m_s, i, value);
        return *this;
    }
    SqliteStatement &bindNull(int i)
    {
        sqlite3_bind_null(m_s, i);
        return *this;
    }
    // Steps once: true on a row, false at the end. A failure is thrown with
    // the engine's message and leaves the statement reset.
    bool step()
    {
        const int rc = sqlite3_step(m_s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail();
    }
    // A write: stepped to its end and reset.
    void execute()
    {
        step();
        sqlite3_reset(m_s);
    }
    // A write whose failure is only told: true when it ran.
    bool tryExecute() noexcept
    {
        const int rc = sqlite3_step(m_s);
        sqlite3_reset(m_s);
        return rc == SQLITE_DONE;
    }
    // Ready to be bound and stepped again; the bindings stay.
    void reset() { sqlite3_reset(m_s); }

    // The fields of the current row, by zero-based column. The type is one of
    // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT and SQLITE_BLOB.
    int type(int column) const { return sqlite3_column_type(m_s, column); }
    bool isNull(int column) const { return type(column) == SQLITE_NULL; }
    double real(int column) const { return sqlite3_column_double(m_s, column); }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(m_s, column); }
    // The field as UTF-8, empty for null; valid until the next step or reset.
    std::string_view text(int column) const
    {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_s, column));
        return t ? std::string_view(t, size_t(sqlite3_column_bytes(m_s, column))) : std::string_view();
    }
    // The field as UTF-8 ending in a zero, without asking for its length;
    // null for null. Valid as long as text().
    const char *cText(int column) const { return reinterpret_cast<const char *>(sqlite3_column_text(m_s, column)); }
    // The same as a QString.
    QString string(int column) const
    {
        const std::string_view t = text(column);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }

private:
    // Throws the engine's message, the statement reset.
    [[noreturn]] void fail();
    sqlite3 *m_db;
    sqlite3_stmt *m_s = nullptr;
};

} // namespace db
