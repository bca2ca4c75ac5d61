#pragma once
// The main window on a fresh installed database with the employer-level
// panel opened through the menu (Employer level, then Data entry), and the
// moves a clerk makes on it: choosing, typing, leaving a field, clicking a
// command or a grid row.

#include "app/mainwindow.h"
#include "data/connection.h"
#include "data/formats.h"
#include "data/records.h"
#include "employer/employerpanel.h"
#include "support/clerk.h"
#include "support/testdb.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace employertest {

using clerk::Lang;
using clerk::langRows;
using clerk::row;
using clerk::u;

// The month most tests work in.
inline const QString kMonth = QStringLiteral("04");
inline const QString kYear = QStringLiteral("2008");

// An employees row as the employer level stores it: number, name, sector,
// job type, percentages and basic salary; work period and leave month empty.
struct Employee {
    QString number = QStringLiteral("00007");
    QString name = QStringLiteral("Ali");
    QString sector = QStringLiteral("1");
    QString jobType = QStringLiteral("1");
    QString basicPercent = QStringLiteral("13.5");
    QString varPercent = QStringLiteral("11");
    QString basicSalary = QStringLiteral("1500.00");
};

class EmployerWindow : public clerk::PanelMoves {
public:
    explicit EmployerWindow(Lang lang) : m_lang(lang)
    {
        ui::MessageBox::setRecording(true);
        db::Connection::app().open(testdb::install(m_dir.path()));
        window = std::make_unique<app::MainWindow>(lang);
        window->show();
        QApplication::setActiveWindow(window.get());
        ok = QTest::qWaitForWindowActive(window.get());
        panel = window->employerPanel();
        m_root = panel;
        click(window->findChild<QWidget *>(QStringLiteral("lbl_main_menu")));
        click(window->findChild<QWidget *>(QStringLiteral("lbl_dist_data")));
        click(window->findChild<QWidget *>(QStringLiteral("lbl_data_entry")));
        ok = ok && panel->isVisible();
        ui::MessageBox::clearShown();
    }
    ~EmployerWindow()
    {
        window.reset();
        db::Connection::app().close();
    }

    bool arabic() const { return m_lang == Lang::Arabic; }
    db::Connection &db() const { return db::Connection::app(); }

    ui::Grid *grid(const QString &name) const { return get<ui::Grid>(name); }
    QString updateName() const { return arabic() ? QStringLiteral("cmd_update_dist") : QStringLiteral("cmd_updatedist"); }
    bool enabled(const QString &name) const { return get(name)->isEnabled(); }

    // Types into a field and leaves it.
    void typeAndLeave(const QString &name, const QString &typed) const
    {
        type(name, typed);
        leave();
    }
    // Month and year of work, then the employee number typed and left: the load.
    void loadEmployee(const QString &typed, const QString &month = QStringLiteral("4"),
                      const QString &year = QStringLiteral("2008")) const
    {
        choose(QStringLiteral("cmb_dist_month"), month);
        choose(QStringLiteral("cmb_dist_year"), year);
        typeAndLeave(QStringLiteral("txt_emp_num_dist"), typed);
    }

    // Chooses the type of the code, types the amount and clicks the add command.
    void addItem(bool revenue, const QString &code, const QString &amount) const
    {
        choose(revenue ? QStringLiteral("cmb_irad") : QStringLiteral("cmb_exemption"), code + QStringLiteral(" - "));
        type(revenue ? QStringLiteral("txt_irad_amt") : QStringLiteral("txt_exepmtion_amt"), amount);
        click(revenue ? QStringLiteral("cmd_add_irad") : QStringLiteral("cmd_add_exemption"));
    }
    // Clicks the grid row of the code, as a clerk picks the item to delete.
    bool clickRow(const QString &name, const QString &code) const
    {
        ui::Grid *g = grid(name);
        for (int r = 1; r < g->rowCount() - 1; ++r) {
            if (g->cell(r, 1).startsWith(code)) {
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, 1)).center());
                return true;
            }
        }
        return false;
    }
    // The codes a grid shows, in its order.
    QStringList gridCodes(const QString &name) const
    {
        ui::Grid *g = grid(name);
        QStringList codes;
        for (int r = 1; r < g->rowCount() - 1; ++r)
            codes << g->cell(r, 1).left(2);
        return codes;
    }

    // Rows written with the program's own statements.
    void addEmployee(const Employee &e) const
    {
        db::insertEmployeeSeven(db(), {e.number, e.name, e.sector, e.jobType, e.basicPercent, e.varPercent, e.basicSalary});
    }
    void insertItem(bool revenue, const QString &code, const QString &amount, const QString &number = QStringLiteral("00007"),
                    const QString &month = kMonth) const
    {
        db::insertItem(db(), revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction, {number, month, kYear}, code,
                       amount);
    }
    // An employer-level monthly record: currency, the revenue and deductions
    // totals, paid amount, profit share and basic salary.
    void insertMonth(const QStringList &seven, const QString &number = QStringLiteral("00007"),
                     const QString &month = kMonth) const
    {
        QVariantList values;
        for (const QString &v : seven)
            values << (v.isNull() ? QVariant() : QVariant(v));
        db::insertMonthSeven(db(), {number, month, kYear}, values);
    }
    // A stored item's amount in cents; -1 when the month has none of the code.
    qint64 itemCents(bool revenue, const QString &code, const QString &number = QStringLiteral("00007")) const
    {
        const QString sql = revenue ? QStringLiteral("SELECT erad_amt FROM emp_eradat WHERE emp_num = ? AND month = ? "
                                                     "AND year = ? AND erad_code = ?")
                                    : QStringLiteral("SELECT este_amt FROM emp_esteqaa WHERE emp_num = ? AND month = ? "
                                                     "AND year = ? AND este_code = ?");
        db::Rowset r = db().query(sql, {number, kMonth, kYear, code});
        return r.atEnd() ? -1 : qRound64(r.number(0) * 100);
    }
    // The month's emp_sal row: its columns as stored by name; empty when none.
    QVariantMap monthRow(const QString &number = QStringLiteral("00007"), const QString &month = kMonth) const
    {
        db::Rowset r = db::findMonth(db(), {number, month, kYear});
        QVariantMap row;
        if (r.atEnd())
            return row;
        for (const char *c : {"carenccy", "erad_totl", "este_tot", "actual_payed", "profit_share", "exempt",
                              "free_section", "tax", "basic_sal"})
            row.insert(QString::fromLatin1(c), r.field(QString::fromLatin1(c)));
        return row;
    }
    int count(const QString &sql) const { return db().query(sql).field(0).toInt(); }
    // The tax-calculation view, through the main menu's employer level.
    void openTaxView() const
    {
        click(window->findChild<QWidget *>(QStringLiteral("lbl_dist_data")));
        click(window->findChild<QWidget *>(QStringLiteral("lbl_dist_data")));
        click(window->findChild<QWidget *>(QStringLiteral("lbl_calc_tax")));
    }

    std::unique_ptr<app::MainWindow> window;
    employer::EmployerPanel *panel = nullptr;
    bool ok = false;

private:
    Lang m_lang;
    QTemporaryDir m_dir;
};

inline QString focused()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Everything stored for a month, a line per row, each value as the engine
// quotes it (in a file its type shows: '98.00' is no 98.0).
inline QStringList monthRows(const EmployerWindow &w, const QString &month)
{
    const struct {
        const char *table;
        const char *columns;
    } tables[] = {
        {"emp_sal", "emp_num, carenccy, erad_totl, este_tot, actual_payed, profit_share, exempt, free_section, tax, "
                    "basic_sal"},
        {"emp_eradat", "emp_num, erad_code, erad_amt"},
        {"emp_esteqaa", "emp_num, este_code, este_amt"},
        {"Insurance", "emp_num, basic_insurance_amt, var_insurance_amt"},
    };
    QStringList rows;
    for (const auto &t : tables) {
        QString quoted = QString::fromLatin1(t.columns);
        // A server's columns have one type each: its quoting shows the value.
        quoted.replace(QRegularExpression(QStringLiteral("(\\w+)")),
                       testdb::onServer() ? QStringLiteral("quote_nullable(\\1)") : QStringLiteral("quote(\\1)"));
        quoted.replace(QStringLiteral(", "), QStringLiteral(" || '|' || "));
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE month = ? AND year = '2008' ORDER BY 1")
                                .arg(quoted, QLatin1String(t.table));
        for (db::Rowset r = w.db().query(sql, {month}); !r.atEnd(); r.next())
            rows << QLatin1String(t.table) + QLatin1Char(' ') + r.text(0);
    }
    return rows;
}

} // namespace employertest
