#pragma once
// The revenue and deduction type catalogues, one pair per language.

#include <QSet>
#include <QString>
#include <QStringList>

namespace db {

class Connection;

enum class TypeKind { Revenue, Deduction };

// The catalogue table of a kind and language ("eradat", "esteqaa_eng", ...).
QString catalogueTable(TypeKind kind, bool english);

// The pick-list items of a catalogue in code order: code, " - ", name.
QStringList typeListItems(Connection &c, TypeKind kind, bool english);

// The codes of the kind's types in either language's catalogue: a type added
// in one window is in that window's catalogue only.
QSet<QString> knownTypeCodes(Connection &c, TypeKind kind);

// Adds a type to a catalogue: code (two digits) and name, by position.
void insertType(Connection &c, TypeKind kind, bool english, const QString &code, const QString &name);

} // namespace db
