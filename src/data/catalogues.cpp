#include "data/catalogues.h"

#include "data/connection.h"

#include <QSet>

namespace db {

QString catalogueTable(TypeKind kind, bool english)
{
    const QString base = kind == TypeKind::Revenue ? QStringLiteral("eradat") : QStringLiteral("esteqaa");
    return english ? base + QStringLiteral("_eng") : base;
}

QStringList typeListItems(Connection &c, TypeKind kind, bool english)
{
    // The table name comes from the two fixed names above, never from input.
    const QString code = kind == TypeKind::Revenue ? QStringLiteral("erad_code") : QStringLiteral("esteq_code");
    QStringList items;
    for (Rowset r = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(catalogueTable(kind, english), code));
         !r.atEnd(); r.next())
        items << r.text(0) + QStringLiteral(" - ") + r.text(1);
    return items;
}

QSet<QString> knownTypeCodes(Connection &c, TypeKind kind)
{
    QSet<QString> codes;
    for (const bool english : {false, true})
        for (Rowset r = c.query(QStringLiteral("SELECT * FROM %1").arg(catalogueTable(kind, english))); !r.atEnd(); r.next())
            codes << r.text(0);
    return codes;
}

void insertType(Connection &c, TypeKind kind, bool english, const QString &code, const QString &name)
{
    c.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(catalogueTable(kind, english)), {code, name});
}

} // namespace db
