#pragma once
// The main window on a fresh installed database with the employee-level
// panel opened through the menu, and the few moves a clerk makes on it:
// choosing, typing, leaving a field, clicking a command.

#include "app/mainwindow.h"
#include "data/connection.h"
#include "data/records.h"
#include "employee/employeepanel.h"
#include "support/clerk.h"
#include "support/testdb.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace employeetest {

using clerk::Lang;
using clerk::langRows;
using clerk::row;
using clerk::u;

// An employees row: number, name, sector, kind, percentages, basic salary,
// work period and leave month as stored.
struct Employee {
    QString number = QStringLiteral("00007");
    QString name = QStringLiteral("Ali");
    QString sector = QStringLiteral("1");
    QString jobKind = QStringLiteral("1");
    QString basicPercent = QStringLiteral("13.5");
    QString varPercent = QStringLiteral("11");
    QString basicSalary = QStringLiteral("1234.50");
    QString period = QStringLiteral("0");
    QString leaveMonth = QStringLiteral("00");
};

class EmployeeWindow : public clerk::PanelMoves {
public:
    explicit EmployeeWindow(Lang lang) : m_lang(lang)
    {
        db::Connection::app().open(testdb::install(m_dir.path()));
        window = std::make_unique<app::MainWindow>(lang);
        window->show();
        QApplication::setActiveWindow(window.get());
        ok = QTest::qWaitForWindowActive(window.get());
        panel = window->employeePanel();
        m_root = panel;
        click(window->findChild<QWidget *>(QStringLiteral("lbl_main_menu")));
        click(window->findChild<QWidget *>(QStringLiteral("lbl_emp_data")));
        ok = ok && panel->isVisible();
        ui::MessageBox::clearShown();
    }
    ~EmployeeWindow()
    {
        window.reset();
        db::Connection::app().close();
    }

    bool arabic() const { return m_lang == Lang::Arabic; }
    db::Connection &db() const { return db::Connection::app(); }

    QString updateName() const { return arabic() ? QStringLiteral("cmd_update_emp") : QStringLiteral("cmd_update"); }

    // Month and year of work, then the employee number typed and left: the load.
    void loadEmployee(const QString &typed, const QString &month = QStringLiteral("4"),
                      const QString &year = QStringLiteral("2008")) const
    {
        choose(QStringLiteral("cmb_month"), month);
        choose(QStringLiteral("cmb_year"), year);
        type(QStringLiteral("txt_emp_num"), typed);
        leave();
    }

    // Rows written with the program's own statements.
    void addEmployee(const Employee &e) const
    {
        db::insertEmployee(db(), {e.number, e.name, e.sector, e.jobKind, e.basicPercent, e.varPercent, e.basicSalary,
                                  e.period, e.leaveMonth});
    }
    // A monthly record with the given free section (empty: none) and the
    // other amounts.
    void addMonth(const QString &number, const QString &month, const QString &year, const QString &freeSection,
                  const QStringList &amounts = {}) const
    {
        // carenccy, erad_totl, este_tot, actual_payed, profit_share, exempt,
        // (free_section), tax, basic_sal
        QStringList a = amounts;
        while (a.size() < 8)
            a << QString();
        QVariantList twelve{number, month, year};
        for (int i = 0; i < 6; ++i)
            twelve << (a[i].isEmpty() ? QVariant() : QVariant(a[i]));
        twelve << (freeSection.isEmpty() ? QVariant() : QVariant(freeSection));
        for (int i = 6; i < 8; ++i)
            twelve << (a[i].isEmpty() ? QVariant() : QVariant(a[i]));
        db::insertMonth(db(), twelve);
    }

    std::unique_ptr<app::MainWindow> window;
    employee::EmployeePanel *panel = nullptr;
    bool ok = false;

private:
    Lang m_lang;
    QTemporaryDir m_dir;
};

} // namespace employeetest
