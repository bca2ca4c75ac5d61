#include "find/matches.h"

#include "data/connection.h"
#include "data/records.h"
#include "find/fold.h"
#include "i18n/find_texts.h"

namespace find {

namespace tx = i18n::find;

std::vector<Employee> readEmployees(db::Connection &c, const QStringList &sectors)
{
    std::vector<Employee> out;
    db::Rowset r = db::employeeList(c);
    for (; !r.atEnd(); r.next()) {
        Employee e{r.text(0), r.text(1), r.text(2), QString()};
        bool ok = false;
        const int at = e.sector.trimmed().toInt(&ok);
        if (ok && at >= 0 && at < sectors.size())
            e.sector = sectors[at];
        e.key = fold(e.name);
        out.push_back(std::move(e));
    }
    r.close();
    return out;
}

Matches::Matches(i18n::Lang lang, std::vector<Employee> employees, QObject *parent)
    : QAbstractTableModel(parent), m_lang(lang), m_all(std::move(employees))
{
    setTyped(QStringView());
}

void Matches::setTyped(QStringView typed)
{
    const QString wanted = fold(typed);
    beginResetModel();
    m_shown.clear();
    m_count = 0;
    for (int i = 0; i < int(m_all.size()); ++i) {
        const Employee &e = m_all[size_t(i)];
        if (!wanted.isEmpty() && !e.number.contains(wanted) && !e.key.contains(wanted))
            continue;
        if (m_count++ < kShown)
            m_shown.push_back(i);
    }
    endResetModel();
}

QString Matches::number(int row) const
{
    return row >= 0 && row < int(m_shown.size()) ? m_all[size_t(m_shown[size_t(row)])].number : QString();
}

int Matches::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int Matches::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant Matches::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    const Employee &e = m_all[size_t(m_shown[size_t(index.row())])];
    switch (index.column()) {
    case Number:
        return e.number;
    case Name:
        return e.name;
    default:
        return e.sector;
    }
}

QVariant Matches::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const i18n::Text *heads[] = {&tx::kNumberColumn, &tx::kNameColumn, &tx::kSectorColumn};
    return section >= 0 && section < 3 ? heads[section]->in(m_lang) : QVariant();
}

} // namespace find
