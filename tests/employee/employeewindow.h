#pragma once
// The main window on a fresh installed database with the employee-level
// panel opened through the menu, and the few moves a clerk makes on it:
// choosing, typing, leaving a field, clicking a command.

#include "app/mainwindow.h"
#include "data/connection.h"
#include "data/records.h"
#include "employee/employeepanel.h"
#include "support/testdb.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(i18n::Lang)

namespace employeetest {

using i18n::Lang;

inline QString u(const char *s)
{
    return QString::fromUtf8(s);
}

inline void langRows()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("ar") << Lang::Arabic;
    QTest::newRow("en") << Lang::English;
}

// A data row named by its language and `what`.
inline QTestData &row(Lang lang, const QString &what)
{
    return QTest::newRow(qPrintable((lang == Lang::Arabic ? QStringLiteral("ar ") : QStringLiteral("en ")) + what));
}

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

class EmployeeWindow {
public:
    explicit EmployeeWindow(Lang lang) : m_lang(lang)
    {
        db::Connection::app().open(testdb::install(m_dir.path()));
        window = std::make_unique<app::MainWindow>(lang);
        window->show();
        QApplication::setActiveWindow(window.get());
        ok = QTest::qWaitForWindowActive(window.get());
        panel = window->employeePanel();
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

    template <typename T = QWidget>
    T *get(const QString &name) const
    {
        const QList<T *> found = panel->findChildren<T *>(name);
        if (found.size() != 1)
            qWarning("no single control %s", qPrintable(name));
        return found.isEmpty() ? nullptr : found.first();
    }
    QLineEdit *edit(const QString &name) const { return get<QLineEdit>(name); }
    QComboBox *list(const QString &name) const { return get<QComboBox>(name); }
    QString text(const QString &name) const { return edit(name)->text(); }
    QString updateName() const { return arabic() ? QStringLiteral("cmd_update_emp") : QStringLiteral("cmd_update"); }

    static void click(QWidget *w)
    {
        if (w)
            QTest::mouseClick(w, Qt::LeftButton);
    }
    void click(const QString &name) const { click(get(name)); }

    // Puts the focus into a field as a click or Tab would.
    void focus(const QString &name) const
    {
        QWidget *w = get(name);
        w->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }
    // Leaves the field with the focus by Tab and lets the focus settle.
    static void leave()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(20);
    }
    // Chooses the item of a pick list whose text starts with `item`.
    void choose(const QString &name, const QString &item) const
    {
        QComboBox *c = list(name);
        int at = -1;
        for (int i = 0; i < c->count() && at < 0; ++i)
            if (c->itemText(i).startsWith(item))
                at = i;
        if (at < 0)
            qWarning("no item %s in %s", qPrintable(item), qPrintable(name));
        c->setCurrentIndex(at);
    }
    // Chooses in a pick list and leaves it, so its leave rule runs.
    void chooseAndLeave(const QString &name, const QString &item) const
    {
        focus(name);
        choose(name, item);
        leave();
    }
    // Types key by key into the emptied field (the focus is put there first).
    void type(const QString &name, const QString &typed) const
    {
        focus(name);
        QLineEdit *e = edit(name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar c : typed) {
            const Qt::Key key =
                c.unicode() < 0x80 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, e, key, QString(c), Qt::NoModifier);
        }
    }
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
