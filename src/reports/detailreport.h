#pragma once
// The detail report: one employee's month on one screen, the revenue items
// under the basic salary, the deduction items, the other figures of the
// monthly salary record and the tax. A month with more items than the
// thirteen lines of the table makes the table longer: no item is left out.

#include "i18n/texts.h"

#include <QList>
#include <QWidget>

#include <initializer_list>

class QLabel;
class QLineEdit;

namespace ui {
class FieldRules;
struct Check;
} // namespace ui

namespace find {
class EmployeeFinder;
}

namespace reports {

class CellGrid;

class DetailReport : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLines = 13;

    explicit DetailReport(i18n::Lang lang, QWidget *parent = nullptr);
    i18n::Lang lang() const { return m_lang; }

    // Fills the report for the month, year and employee number entered.
    void load_emp_data();
    // Empties and hides every data cell; the table returns to its 13 lines.
    void clear();
    void printPage();
    void saveAsPdf();

    // The lines of the table now (13, or more for a long month).
    int lines() const { return int(m_revenueName.size()); }

private:
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }
    void build();
    void registerFields();
    void addLine();
    void ensureLines(int count);
    // Fills a cell and shows it.
    static void fill(QLabel *cell, const QString &text);
    bool passes(std::initializer_list<ui::Check> checks);
    bool monthLeft();
    bool yearLeft();
    bool numberLeft();

    i18n::Lang m_lang;
    ui::FieldRules *m_rules = nullptr;
    QLineEdit *m_month = nullptr;
    QLineEdit *m_year = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    find::EmployeeFinder *m_finder = nullptr;
    CellGrid *m_grid = nullptr;
    QList<QLabel *> m_revenueName, m_revenueAmount, m_deductionName, m_deductionAmount;
    // The other figures: name and amount of each (Arabic four, English three).
    QList<QLabel *> m_otherName, m_otherAmount;
    QLabel *m_revenueTotal = nullptr;
    QLabel *m_deductionTotal = nullptr;
    QLabel *m_tax = nullptr;
    bool m_redirecting = false;
};

} // namespace reports
