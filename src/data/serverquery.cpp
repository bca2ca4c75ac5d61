#include "data/serverquery.h"

#include <libpq-fe.h>

#include <charconv>

namespace db {

ServerQuery::ServerQuery(Connection &c, const char *sql, const std::vector<std::optional<std::string>> &values)
{
    auto *const conn = static_cast<PGconn *>(c.engine());
    std::vector<const char *> texts;
    texts.reserve(values.size());
    for (const std::optional<std::string> &v : values)
        texts.push_back(v ? v->c_str() : nullptr);
    m_result = PQexecParams(conn, sql, int(texts.size()), nullptr, texts.data(), nullptr, nullptr, 0);
    const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    const QString cause = QString::fromUtf8(m_result ? PQresultErrorMessage(m_result) : PQerrorMessage(conn)).simplified();
    PQclear(m_result);
    m_result = nullptr;
    throw Error::fromEngine(QStringLiteral("PostgreSQL"), c.shown(), cause,
                            PQstatus(conn) == CONNECTION_BAD ? Error::Kind::ConnectionLost : Error::Kind::Engine);
}

ServerQuery::~ServerQuery()
{
    PQclear(m_result);
}

int ServerQuery::rows() const
{
    return PQntuples(m_result);
}

bool ServerQuery::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

std::string_view ServerQuery::text(int row, int column) const
{
    return std::string_view(PQgetvalue(m_result, row, column), size_t(PQgetlength(m_result, row, column)));
}

double ServerQuery::real(int row, int column) const
{
    // Read as the server wrote it, whatever the process's locale.
    if (isNull(row, column))
        return 0;
    const std::string_view t = text(row, column);
    double value = 0;
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

bool ServerQuery::truth(int row, int column) const
{
    return !isNull(row, column) && PQgetvalue(m_result, row, column)[0] == 't';
}

} // namespace db
