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
#include "support/testdb.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(i18n::Lang)

namespace employertest {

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

class EmployerWindow {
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
    ui::Grid *grid(const QString &name) const { return get<ui::Grid>(name); }
    QString text(const QString &name) const { return edit(name)->text(); }
    QString updateName() const { return arabic() ? QStringLiteral("cmd_update_dist") : QStringLiteral("cmd_updatedist"); }
    bool enabled(const QString &name) const { return get(name)->isEnabled(); }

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

} // namespace employertest
