#pragma once
// A statement on a server's connection (Connection::engine() of a server)
// through libpq, for the code that reads or writes a whole month at once:
// the batch run and the totals reader. Values go as bound texts, never into
// the statement; a failure is thrown as db::Error naming the server.

#include "data/connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_result;

namespace db {

class ServerQuery {
public:
    // Runs `sql` with the values $1, $2, ... (a missing value is null).
    ServerQuery(Connection &c, const char *sql, const std::vector<std::optional<std::string>> &values = {});
    ~ServerQuery();
    ServerQuery(const ServerQuery &) = delete;
    ServerQuery &operator=(const ServerQuery &) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    std::string_view text(int row, int column) const;
    // A number field; null reads as 0.
    double real(int row, int column) const;
    // A truth field ("t" or "f").
    bool truth(int row, int column) const;

private:
    pg_result *m_result = nullptr;
};

// The server's text form of an array of texts, for unnest(): {"a","b"}.
// `items`: texts (std::string or std::string_view).
template <typename Texts>
std::string textArray(const Texts &items)
{
    std::string out = "{";
    for (const std::string_view item : items) {
        if (out.size() > 1)
            out += ',';
        out += '"';
        for (const char ch : item) {
            if (ch == '"' || ch == '\\')
                out += '\\';
            out += ch;
        }
        out += '"';
    }
    out += '}';
    return out;
}

} // namespace db
