#pragma once
// One employee's month on a panel of either level, written once: the load of
// a number's record and month (and what a number not on file, a month
// without a record and a change of month leave on the panel), the item grids
// with their adds and deletes, Save and Update of the master record, and
// Save, Update and Delete of the monthly record with its insurance record.
//
// The flow reads and writes the panel's fields (MonthFields) and asks the
// panel (MonthView) for what only its level has: the employee level's work
// period and computed tax, the employer level's focus moves. Where the levels
// or their windows behave otherwise and no hook says it, MonthDifferences
// does, each point decided in one place.

#include "data/connection.h"
#include "data/records.h"
#include "i18n/level_texts.h"
#include "payroll/itemgrid.h"
#include "payroll/itemrules.h"
#include "payroll/masterwrite.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class Grid;
class LabelButton;
} // namespace ui

namespace tax {
struct LawVersion;
}

namespace payroll {

// One half of the items band: a kind's type list, amount box, commands,
// grid and total box.
struct ItemFields {
    QComboBox *type = nullptr;
    QLineEdit *amount = nullptr;
    QPushButton *add = nullptr;
    ui::Grid *grid = nullptr;
    QPushButton *remove = nullptr;
    QLineEdit *total = nullptr;
};

// The fields both levels' panels have, filled in as the panel builds them.
struct MonthFields {
    QComboBox *month = nullptr;
    QComboBox *year = nullptr;
    QLineEdit *number = nullptr;
    QLineEdit *name = nullptr;
    QComboBox *sector = nullptr;
    QComboBox *jobKind = nullptr;
    QComboBox *basicRate = nullptr;
    QComboBox *varRate = nullptr;
    QLineEdit *basicSalary = nullptr;
    QPushButton *save = nullptr;   // of the master record
    QPushButton *update = nullptr; // of the master record
    ItemFields revenue;
    ItemFields deduction;
    QLineEdit *paid = nullptr;
    QLineEdit *profit = nullptr;
    QComboBox *currency = nullptr;
    // Save, Update and Delete of the monthly record.
    ui::LabelButton *saveMonth = nullptr;
    ui::LabelButton *updateMonth = nullptr;
    ui::LabelButton *deleteMonth = nullptr;
    // The month from the employee's latest earlier month, and the marker
    // shown while such a month waits for Save.
    ui::LabelButton *fromLastMonth = nullptr;
    QLabel *carried = nullptr;
};

// The layout of a panel's command band: the marker a panel shows while a
// carried month waits for Save (lbl_carried, hidden until then, put into
// `fields`) above the returned row for the commands.
QHBoxLayout *commandRowUnderMarker(QWidget *band, MonthFields &fields, int margin);

// The employee's record as stored, read whole before the grid fills run.
struct Master {
    QString name, sector, jobKind, basicRate, varRate, basicSalary, period, leaveMonth;
};

// What only the panel's level has, asked by the flow at fixed points.
class MonthView {
public:
    virtual ~MonthView() = default;

    // A load is about to read a number's month: what the panel computed for
    // the month shown before goes.
    virtual void loadStarting() {}
    // A number not on file: the panel as New leaves it (the flow puts the
    // typed number back).
    virtual void showNewNumber() = 0;
    // The level's own part of a record on file, after the shared fields and
    // the grid fills; false stops the load before the month's figures.
    virtual bool showMaster(db::Connection &, const Master &) { return true; }
    // The month's stored figures only this level shows; `stored` is null for
    // a month without a record.
    virtual void showMonth(const db::Rowset *) {}
    // The load is over; `onFile` tells whether the number's record was found.
    virtual void monthLoaded(db::Connection &, bool) {}

    // The master record's columns this level stores after the basic salary.
    virtual QVariantList ownMasterValues() { return {}; }
    // The checks of the master record's Save after the shared ones.
    virtual bool masterReady() { return true; }
    // The master record was saved.
    virtual void masterSaved() {}

    // The monthly record's columns this level stores after profit_share, in
    // the form Save or Update writes an amount.
    virtual QVariantList ownMonthValues(QString (*amount)(const QLineEdit *)) const = 0;
    // The checks of Save and Update of the monthly record after the shared
    // ones.
    virtual bool monthReady() { return true; }

    // The monthly record was saved and the panel cleared: what the level
    // keeps of an employee beyond the shared fields goes too.
    virtual void monthSaved() {}

    // The fields only this level has that Save or Update of the monthly
    // record stores (the others of its own are the master record's).
    virtual QList<QWidget *> ownMonthFields() const { return {}; }

    // An item add or delete went through.
    virtual void itemsChanged() {}
    // The fields only this level has, back at their empty state.
    virtual void clearOwnFields() = 0;
};

// The points where the levels' month entry differs and no hook says it.
struct MonthDifferences {
    // A change of month or year loads the whole employee again (employee
    // level); elsewhere only the month's grids and figures.
    bool dateChangeLoadsEmployee = false;
    // An item deleted from a stored month rewrites the whole monthly record
    // in the delete's transaction, after the record's checks, and says so
    // (employer level); elsewhere only the totals change, the tax and the
    // carried exemption waiting for the tax command and Update.
    bool itemDeleteStoresMonth = false;
    // Delete of the monthly record empties the panel (employer level).
    bool deleteClearsPanel = false;
};
MonthDifferences monthDifferences(items::Level level);

class MonthFlow {
public:
    MonthFlow(QWidget *panel, i18n::Lang lang, items::Level level, const i18n::LevelTexts &texts, MonthFields &fields,
              MonthView &view);
    ~MonthFlow();

    // Connects the shared fields' commands and the month and year lists to
    // the flow, once the panel has built them.
    void connectFields();

    // ---- the load

    // Leaving the number: the employee's record, the month's items and the
    // stored figures.
    void load();
    // Another month or year chosen with a number on the panel.
    void dateChanged();
    // The shared fields back at their empty state, then the level's own.
    void clearPanel();
    // The month's figures a load without a stored record leaves.
    void clearMonthFigures();

    // ---- item grids and items

    void initGrid(int kind);
    // Empties the revenue (1) or deduction (2) grid and forgets its
    // selection; other kinds do nothing.
    void clearGrid(int kind);
    // Refills the grid of the employee, month and year on the panel with its
    // totals box.
    void fillGrid(int kind);
    // Appends the row of the item just added; false without a type or amount.
    bool addGridRow(int kind);
    // A click on row `row` of the grid.
    void gridClicked(int kind, int row);
    void addItem(bool revenue);
    void deleteItem(bool revenue);

    // ---- master record

    void writeMaster(Write mode);
    // Leaving the basic salary; false keeps the focus in the field.
    bool basicSalaryLeft();

    // ---- monthly record

    void saveMonth();
    void updateMonth();
    void deleteMonth();

    // ---- the month from the month before

    // Fills the month on the panel, which has neither a record nor items,
    // with the items (through the item rules) and the currency, paid amount
    // and profit share of the employee's latest earlier month of the year
    // with a record. The items are written inside a transaction held until
    // Save of the month commits it: nothing is stored until then, and the
    // clerk's adds, deletes and the tax command meanwhile go into it too.
    void fromLastMonth();
    // A carried month waits for Save; the month it came from.
    bool carryPending() const { return m_carried != nullptr; }
    QString carriedFrom() const { return m_carriedFrom; }
    // Asks before a carried month waiting for Save, or a change typed and
    // not stored, is lost with the panel (the program's exit); true when
    // there is none or the clerk agrees.
    bool mayLeave();
    // Undoes a carried month not saved, saying so unless `quietly` (nothing
    // when there is none). The panels call it when they are hidden or leave
    // the month entry.
    void dropCarried(bool quietly = false);
    // The panel was hidden: leaving it leaves a carried month.
    void panelHidden(const QHideEvent *e);

    // ---- shared helpers for the panels

    // The employee, month and year on the panel as a key.
    db::MonthKey monthKey() const;
    // The version of the tax law in force for the month on the panel (the
    // first version while no year is chosen).
    const tax::LawVersion &law() const;
    // A failing statement: the engine's words reach the clerk and the
    // command stops with the screen as it stands.
    void statementFailed(const db::Error &e);
    // Moves the focus to `field` once the focus change under way is done;
    // the fields the focus passes meanwhile run no leave check that asks
    // redirecting().
    void focusAfterLeave(QWidget *field);
    // Runs `move`, a focus move of a rule, marked as such.
    void redirect(const std::function<void()> &move);
    bool redirecting() const { return m_redirecting; }
    // The empty figure a load shows for a stored empty amount.
    QString zero() const;

private:
    bool arabic() const { return m_lang == i18n::Lang::Arabic; }
    // The revenue half (kind 1) or the deduction half (any other kind).
    ItemFields &items(int kind);
    GridSelection &selection(int kind);
    // The month's grids and stored figures.
    void loadMonth(db::Connection &c);
    // The month's stored figures; without a record, the cleared ones.
    void showStoredMonth(db::Connection &c);
    bool dateChosen();
    void showMaster(const Master &m);
    bool addRevenue();
    bool addDeduction();
    // Writes the monthly record and its insurance record.
    void writeMonth(db::Connection &c, const db::MonthKey &key, Write mode);
    // The checks before Update or Delete look the month up, then the look-up:
    // true when the month is stored.
    bool monthStored(const i18n::Text &notSaved);
    // Keeps what the clerk typed into the month's figures of the month shown,
    // when it has no record yet, for when he comes back to it.
    void keepTyped();
    // A number other than 0 is in the number field.
    bool numberGiven() const;
    // A carried month waits for Save and the panel is about to leave it for
    // another employee or month: it is undone, said so. False when the
    // panel still shows the carried month.
    bool leavingCarried();
    // Refuses a command that must not run inside a carried month's
    // transaction, saying so.
    bool refusedWhileCarried();
    // A month command with another employee or month on the panel than the
    // carried one (a number typed and not yet left): the carried month is
    // undone, said so, and the command stops (true).
    bool carryLeftBehind();
    // Closes the connection unless a command's transaction is running.
    void closeConnection();
    // The texts of the fields a clerk types or chooses in (not the number,
    // month, year, type lists or item totals), amounts as whole cents; and
    // the fields a write of the monthly record stores.
    QHash<const QWidget *, QString> fieldTexts() const;
    QList<QWidget *> monthFields() const;
    // The fields as they are now count as stored: all of them, or the
    // monthly record's only, or all but those.
    enum class Stored { All, Month, Master };
    void markStored(Stored which);
    bool unsaved() const;

    QWidget *m_panel;
    i18n::Lang m_lang;
    items::Level m_level;
    const i18n::LevelTexts &m_tx;
    MonthFields &m_f;
    MonthView &m_view;
    GridSelection m_revenueSelection;
    GridSelection m_deductionSelection;
    bool m_redirecting = false;
    // The master fields show a record on file (not the clerk's typing for a
    // new employee, nor an empty panel).
    bool m_recordShown = false;
    // The month whose figures the panel shows (employee, month and year
    // joined; empty when none), and whether it has a record.
    QString m_shownMonth;
    bool m_shownStored = false;
    // The versions of the master and monthly records as the panel loaded or
    // last wrote them (on a server; empty in a file): an update or delete
    // of a record another clerk changed since is refused.
    QString m_masterVersion;
    QString m_monthVersion;
    // The paid amount, profit share and currency the clerk left on months
    // without a record, by month as m_shownMonth names it.
    struct Typed {
        QString paid;
        QString profit;
        int currency = -1;
    };
    QHash<QString, Typed> m_typed;
    // The fields' texts as last loaded or stored (fieldTexts()).
    QHash<const QWidget *, QString> m_storedTexts;
    // A month carried from an earlier one: its transaction, held until Save,
    // the month it stands for (as m_shownMonth names it) and the month it
    // came from.
    std::unique_ptr<db::Transaction> m_carried;
    QString m_carriedMonth;
    QString m_carriedFrom;
};

} // namespace payroll
