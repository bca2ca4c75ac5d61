#pragma once
// The employees the finder chooses from, read once when it opens, and the
// ones that match what the clerk has typed so far. At most kShown of them
// are rows of the model, whatever the size of the employer: the list shows
// those and says how many more match.

#include "i18n/texts.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Connection;
}

namespace find {

struct Employee {
    QString number; // five digits, as stored
    QString name;
    QString sector; // as the window's sector list shows it
    QString key;    // the name folded (fold.h)
};

// Every employee on file, by number, with the sector as the item of
// `sectors` at its stored position (the stored text when there is none).
// Throws db::Error.
std::vector<Employee> readEmployees(db::Connection &c, const QStringList &sectors);

class Matches : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kShown = 200;
    enum Column { Number, Name, Sector };

    Matches(i18n::Lang lang, std::vector<Employee> employees, QObject *parent = nullptr);

    // The employees whose number or name holds the folded `typed`; all of
    // them when it is empty.
    void setTyped(QStringView typed);
    // How many match, shown or not.
    qsizetype matchCount() const { return m_count; }
    // The number of the employee on a shown row.
    QString number(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    i18n::Lang m_lang;
    std::vector<Employee> m_all;
    std::vector<int> m_shown;
    qsizetype m_count = 0;
};

} // namespace find
