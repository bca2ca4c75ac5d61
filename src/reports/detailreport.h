#pragma once
// The detail report: one employee's month on one screen, the revenue items
// under the basic salary, the deduction items, the other figures of the
// monthly salary record and the tax. A month with more items than the
// thirteen lines of the table makes the table longer: no item is left out.

#include "i18n/texts.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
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
class PrintedPages;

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
    // The slips of the month and year entered (checked as on leaving their
    // fields) into one PDF file chosen by the clerk, with a progress dialog.
    void saveSlips();

    // The numbers of the employees with a monthly record of the month (two
    // digits) of the year, in number order. A failing statement throws
    // db::Error.
    static QStringList slipNumbers(const QString &month, const QString &year);
    // The slips of the month of the year: the page of each employee of
    // `numbers` in turn, as the window shows it, added to `pages`. `step` is
    // told the pages done after each and stops the run by returning false.
    // False when a page could not be drawn or the run was stopped; a failing
    // statement throws db::Error. The window is left on the last page.
    bool addSlips(PrintedPages &pages, const QString &month, const QString &year, const QStringList &numbers,
                  const std::function<bool(int done)> &step = {});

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
    bool monthPasses();
    bool yearPasses();
    // The report of the number, month and year in the fields; a failing
    // statement throws db::Error.
    void loadMonth();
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
