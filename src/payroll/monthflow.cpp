#include "payroll/monthflow.h"

#include "payroll/carry.h"
#include "payroll/monthtotals.h"

#include "data/catalogues.h"
#include "data/formats.h"
#include "tax/insurance.h"
#include "tax/laws.h"
#include "ui/checks.h"
#include "ui/failure.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace payroll {

namespace tx = i18n::levels;
using items::Refusal;

namespace {

QString fixed(const char *text)
{
    return QString::fromLatin1(text);
}

// Selects a stored position; an empty value, no number or a position the
// list does not have selects nothing.
void selectPosition(QComboBox *list, const QString &stored)
{
    bool ok = false;
    const int at = stored.trimmed().toInt(&ok);
    list->setCurrentIndex(ok && at >= 0 && at < list->count() ? at : -1);
}

// Selects the item that reads as the stored text. Any other value selects
// nothing: the choice of the employee shown before must not stay.
void selectText(QComboBox *list, const QString &stored)
{
    list->setCurrentIndex(stored.isEmpty() ? -1 : list->findText(stored));
}

// The field's text of a stored amount, `empty` when the value is empty.
QString storedAmount(const db::Rowset &r, const char *column, const QString &empty)
{
    const QString t = r.text(QLatin1String(column));
    return t.isEmpty() ? empty : t;
}

// A month as one text, for remembering what was typed for it.
QString monthId(const db::MonthKey &key)
{
    return key.employee + QLatin1Char('/') + key.month + QLatin1Char('/') + key.year;
}

std::optional<Master> readMaster(db::Connection &c, const QString &number)
{
    db::Rowset r = db::findEmployee(c, number);
    if (r.atEnd())
        return std::nullopt;
    const auto column = [&r](const char *name) { return r.text(QLatin1String(name)); };
    Master m{column("emp_name"),
             column("sector"),
             column("emp_status"),
             column("basic_insureance_percent"),
             column("var_insureance_percent"),
             column("basic_sal"),
             column("work_period"),
             column("leave_month")};
    r.close();
    return m;
}

} // namespace

QHBoxLayout *commandRowUnderMarker(QWidget *band, MonthFields &fields, int margin)
{
    auto *rows = new QVBoxLayout(band);
    rows->setContentsMargins(8, margin, 8, margin);
    rows->setSpacing(2);
    auto *l = new QLabel(band);
    l->setObjectName(QStringLiteral("lbl_carried"));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(160, 60, 0));
    l->setPalette(p);
    l->hide();
    rows->addWidget(l);
    fields.carried = l;
    auto *h = new QHBoxLayout;
    rows->addLayout(h);
    return h;
}

MonthDifferences monthDifferences(items::Level level)
{
    MonthDifferences d;
    d.dateChangeLoadsEmployee = level == items::Level::Employee;
    d.itemDeleteStoresMonth = level == items::Level::Employer;
    d.deleteClearsPanel = level == items::Level::Employer;
    return d;
}

MonthFlow::MonthFlow(QWidget *panel, i18n::Lang lang, items::Level level, const i18n::LevelTexts &texts,
                     MonthFields &fields, MonthView &view)
    : m_panel(panel), m_lang(lang), m_level(level), m_tx(texts), m_f(fields), m_view(view)
{
}

MonthFlow::~MonthFlow()
{
    // A carried month never saved is undone with its transaction.
    m_carried.reset();
}

void MonthFlow::connectFields()
{
    for (QComboBox *date : {m_f.month, m_f.year})
        QObject::connect(date, &QComboBox::currentIndexChanged, m_panel, [this] { dateChanged(); });
    QObject::connect(m_f.save, &QPushButton::clicked, m_panel, [this] { writeMaster(Write::Save); });
    QObject::connect(m_f.update, &QPushButton::clicked, m_panel, [this] { writeMaster(Write::Update); });
    for (const int kind : {1, 2}) {
        const ItemFields &it = items(kind);
        QObject::connect(it.grid, &ui::Grid::rowClicked, m_panel, [this, kind](int row) { gridClicked(kind, row); });
        QObject::connect(it.add, &QPushButton::clicked, m_panel, [this, kind] { addItem(kind == 1); });
        QObject::connect(it.remove, &QPushButton::clicked, m_panel, [this, kind] { deleteItem(kind == 1); });
    }
    QObject::connect(m_f.saveMonth, &ui::LabelButton::clicked, m_panel, [this] { saveMonth(); });
    QObject::connect(m_f.updateMonth, &ui::LabelButton::clicked, m_panel, [this] { updateMonth(); });
    QObject::connect(m_f.deleteMonth, &ui::LabelButton::clicked, m_panel, [this] { deleteMonth(); });
    QObject::connect(m_f.fromLastMonth, &ui::LabelButton::clicked, m_panel, [this] { fromLastMonth(); });
    // Ctrl+L while the command is on the screen.
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), m_f.fromLastMonth);
    QObject::connect(key, &QShortcut::activated, m_panel, [this] { fromLastMonth(); });
    m_f.fromLastMonth->setToolTip(tx::kFromLastMonthTip.in(m_lang));
    m_f.carried->hide();
    markStored(Stored::All);
}

// ------------------------------------------------------------ shared helpers

db::MonthKey MonthFlow::monthKey() const
{
    return db::monthKey(m_f.number->text(), ui::chosen(m_f.month), ui::chosen(m_f.year));
}

const tax::LawVersion &MonthFlow::law() const
{
    return tax::lawFor(m_f.year->currentText().toInt(), m_f.month->currentText().toInt());
}

void MonthFlow::statementFailed(const db::Error &e)
{
    // A record another clerk changed since it was loaded: nothing was
    // written, and the panel shows the record as it is now.
    if (e.changed != db::Error::Changed::No) {
        const db::MonthKey key = monthKey();
        ui::MessageBox::information(m_panel, e.changed == db::Error::Changed::Employee
                                                 ? tx::kMasterChanged.in(m_lang).arg(key.employee)
                                                 : tx::kMonthChanged.in(m_lang).arg(key.employee, key.month, key.year));
        dropCarried();
        load();
        return;
    }
    ui::MessageBox::information(m_panel, ui::failureText(e, m_lang));
    // A carried month does not outlive a failing statement: the clerk starts
    // it again from a known state.
    dropCarried();
}

void MonthFlow::focusAfterLeave(QWidget *field)
{
    QTimer::singleShot(0, field, [this, field] { redirect([field] { field->setFocus(Qt::OtherFocusReason); }); });
}

void MonthFlow::redirect(const std::function<void()> &move)
{
    m_redirecting = true;
    move();
    m_redirecting = false;
}

QString MonthFlow::zero() const
{
    return fixed(arabic() ? tx::kZero : tx::kZeroPadded);
}

bool MonthFlow::numberGiven() const
{
    // Number 0 ("00000") is no employee's: no load could open his records.
    return fmt::number(m_f.number->text()) != 0;
}

void MonthFlow::closeConnection()
{
    db::Connection &c = db::Connection::app();
    if (!c.inTransaction())
        c.close();
}

QHash<const QWidget *, QString> MonthFlow::fieldTexts() const
{
    // "", "0" and "0.00" are the same empty amount.
    const auto normal = [](const QString &t) {
        bool number = false;
        const double value = t.toDouble(&number);
        return t.isEmpty() ? QStringLiteral("0") : number ? QString::number(std::llround(value * 100)) : t;
    };
    // The totals follow the items, which are stored as they are added.
    const QSet<const QWidget *> skipped{m_f.number,        m_f.month,         m_f.year,         m_f.revenue.type,
                                        m_f.deduction.type, m_f.revenue.total, m_f.deduction.total};
    QHash<const QWidget *, QString> texts;
    // The panel's own fields: not a list's editor, nor a dialog's field.
    for (const QLineEdit *e : m_panel->findChildren<QLineEdit *>())
        if (!skipped.contains(e) && !qobject_cast<const QComboBox *>(e->parentWidget()) && e->window() == m_panel->window())
            texts.insert(e, normal(e->text()));
    for (const QComboBox *b : m_panel->findChildren<QComboBox *>())
        if (!skipped.contains(b) && b->window() == m_panel->window())
            texts.insert(b, b->currentText());
    return texts;
}

QList<QWidget *> MonthFlow::monthFields() const
{
    return QList<QWidget *>{m_f.paid, m_f.profit, m_f.currency, m_f.revenue.amount, m_f.deduction.amount}
           + m_view.ownMonthFields();
}

void MonthFlow::markStored(Stored which)
{
    const QHash<const QWidget *, QString> now = fieldTexts();
    if (which == Stored::All) {
        m_storedTexts = now;
        return;
    }
    const QList<QWidget *> month = monthFields();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (month.contains(const_cast<QWidget *>(it.key())) == (which == Stored::Month))
            m_storedTexts.insert(it.key(), it.value());
}

bool MonthFlow::unsaved() const
{
    const QHash<const QWidget *, QString> now = fieldTexts();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto stored = m_storedTexts.constFind(it.key());
        if (stored == m_storedTexts.cend() ? !(it.value().isEmpty() || it.value() == QLatin1String("0"))
                                           : *stored != it.value())
            return true;
    }
    return false;
}

// ------------------------------------------------------------------ the load

bool MonthFlow::dateChosen()
{
    for (const auto &[list, message] : {std::pair{m_f.month, &tx::kMonthMissing}, std::pair{m_f.year, &tx::kYearMissing}}) {
        if (list->currentIndex() < 0) {
            ui::MessageBox::information(m_panel, message->in(m_lang));
            focusAfterLeave(list);
            return false;
        }
    }
    return true;
}

void MonthFlow::load()
{
    if (!dateChosen() || !numberGiven() || !leavingCarried())
        return;
    keepTyped();
    m_view.loadStarting();
    try {
        db::Connection &c = db::Connection::app();
        const std::optional<Master> found = readMaster(c, monthKey().employee);
        m_masterVersion = found ? db::employeeVersion(c, monthKey().employee) : QString();
        if (!found) {
            // Nothing of an employee on file shown before stays for the new
            // one: the panel as New leaves it, with the number typed. What
            // the clerk typed for a new employee stays, whatever number he
            // gives him.
            const QString typed = m_f.number->text();
            const bool reset = m_recordShown;
            if (reset)
                m_view.showNewNumber();
            m_recordShown = false;
            m_f.number->setText(typed);
            m_f.save->setEnabled(true);
            // A number not on file may still have items of the month.
            loadMonth(c);
            m_view.monthLoaded(c, false);
            markStored(reset ? Stored::All : Stored::Month);
            return;
        } else {
            m_recordShown = true;
            showMaster(*found);
            fillGrid(1);
            fillGrid(2);
            if (!m_view.showMaster(c, *found))
                return;
            m_f.save->setEnabled(false);
            m_f.update->setEnabled(true);
            showStoredMonth(c);
        }
        m_view.monthLoaded(c, true);
        markStored(Stored::All);
    } catch (const db::Error &e) {
        statementFailed(e);
    }
}

void MonthFlow::showMaster(const Master &m)
{
    m_f.name->setText(m.name);
    selectPosition(m_f.sector, m.sector);
    selectPosition(m_f.jobKind, m.jobKind);
    m_f.basicSalary->setText(m.basicSalary.isEmpty() ? zero() : m.basicSalary);
    selectText(m_f.basicRate, m.basicRate);
    selectText(m_f.varRate, m.varRate);
}

void MonthFlow::loadMonth(db::Connection &c)
{
    fillGrid(1);
    fillGrid(2);
    showStoredMonth(c);
}

void MonthFlow::showStoredMonth(db::Connection &c)
{
    // Without a record the figures of the employee or month shown before go,
    // and the totals stay as the fills wrote them from this month's items.
    db::Rowset r = db::findMonth(c, monthKey());
    if (r.atEnd()) {
        m_monthVersion.clear();
        clearMonthFigures();
        return;
    }
    m_monthVersion = db::monthVersion(c, monthKey());
    m_shownMonth = monthId(monthKey());
    m_shownStored = true;
    const QString zero = this->zero();
    m_f.revenue.total->setText(storedAmount(r, "erad_totl", zero));
    m_f.deduction.total->setText(storedAmount(r, "este_tot", zero));
    m_f.profit->setText(storedAmount(r, "profit_share", zero));
    m_f.paid->setText(storedAmount(r, "actual_payed", zero));
    selectPosition(m_f.currency, r.text(QStringLiteral("carenccy")));
    m_view.showMonth(&r);
    r.close();
}

void MonthFlow::clearMonthFigures()
{
    // The figures of a month without a record: the profit share its stored
    // item 09 gives, the rest as the clerk left them for this month, if he
    // did.
    const db::MonthKey key = monthKey();
    m_shownMonth = monthId(key);
    m_shownStored = false;
    const Typed typed = m_typed.value(m_shownMonth);
    const std::optional<QString> profit = items::storedProfitShare(db::Connection::app(), key);
    m_f.paid->setText(typed.paid.isEmpty() ? fixed(tx::kZero) : typed.paid);
    m_f.profit->setText(profit ? *profit : typed.profit.isEmpty() ? fixed(tx::kZero) : typed.profit);
    // A new month's currency is that of the employee's latest month, until
    // the clerk chooses another.
    if (typed.currency >= 0)
        m_f.currency->setCurrentIndex(typed.currency);
    else
        selectPosition(m_f.currency, db::latestCurrency(db::Connection::app(), key));
    m_view.showMonth(nullptr);
}

void MonthFlow::keepTyped()
{
    if (!m_shownMonth.isEmpty() && !m_shownStored)
        m_typed.insert(m_shownMonth, {m_f.paid->text(), m_f.profit->text(), m_f.currency->currentIndex()});
}

void MonthFlow::dateChanged()
{
    // The figures on the panel are the previous month's: the employee's
    // chosen month comes in their place. No command may write the figures
    // of one month into the record of another.
    if (m_f.month->currentIndex() < 0 || m_f.year->currentIndex() < 0 || !numberGiven() || !leavingCarried())
        return;
    if (monthDifferences(m_level).dateChangeLoadsEmployee) {
        load();
        return;
    }
    keepTyped();
    try {
        loadMonth(db::Connection::app());
        markStored(Stored::Month);
    } catch (const db::Error &e) {
        statementFailed(e);
    }
}

void MonthFlow::clearPanel()
{
    dropCarried();
    // The level's own fields first: a field that turns the tax command on as
    // it changes must find the month already gone.
    m_view.clearOwnFields();
    m_recordShown = false;
    m_shownMonth.clear();
    m_f.number->clear();
    m_f.name->clear();
    for (QComboBox *list : {m_f.sector, m_f.jobKind, m_f.basicRate, m_f.varRate, m_f.currency, m_f.revenue.type,
                            m_f.deduction.type})
        list->setCurrentIndex(-1);
    m_f.revenue.amount->setText(fixed(tx::kZero));
    m_f.deduction.amount->setText(fixed(tx::kZero));
    m_f.revenue.total->setText(fixed(tx::kZero));
    m_f.deduction.total->setText(fixed(tx::kFixedMonthlyExemption));
    clearGrid(1);
    clearGrid(2);
    markStored(Stored::All);
}

// ------------------------------------------------------------------ item grids

ItemFields &MonthFlow::items(int kind)
{
    return kind == 1 ? m_f.revenue : m_f.deduction;
}

GridSelection &MonthFlow::selection(int kind)
{
    return kind == 1 ? m_revenueSelection : m_deductionSelection;
}

void MonthFlow::initGrid(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    const i18n::Text *headers[3] = {&tx::kGridSerial, kind == 1 ? &tx::kGridRevenue : &m_tx.gridDeduction,
                                    &m_tx.gridAmount};
    ui::Grid *g = items(kind).grid;
    g->setRowCount(2);
    for (int c = 0; c < 3; ++c) {
        g->setColumnWidthTwips(c, kItemColumnTwips[c]);
        g->setCell(0, c, headers[c]->in(m_lang));
    }
}

void MonthFlow::clearGrid(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    ui::Grid *g = items(kind).grid;
    g->setRowCount(2);
    for (int c = 0; c < 3; ++c) {
        g->setColumnWidthTwips(c, kItemColumnTwips[c]);
        g->setCell(1, c, QString());
    }
    // The rows a selection pointed at are gone: a delete must not act on it,
    // nor may the grid show a row as chosen.
    selection(kind) = {};
    g->clearSelection();
}

void MonthFlow::fillGrid(int kind)
{
    if (kind != 1 && kind != 2)
        return;
    clearGrid(kind);
    const bool revenue = kind == 1;
    fillItemGrid(items(kind).grid, items(kind).total, revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction,
                 !arabic(), monthKey(), revenue ? 0.0 : fmt::number(fixed(tx::kFixedMonthlyExemption)));
    closeConnection();
}

bool MonthFlow::addGridRow(int kind)
{
    const ItemFields &it = items(kind);
    return appendItemRow(it.grid, it.type, it.amount);
}

void MonthFlow::gridClicked(int kind, int row)
{
    if (!selectItemRow(items(kind).grid, row, selection(kind)))
        ui::MessageBox::information(m_panel, tx::kInvalidRecord.in(m_lang));
}

// ----------------------------------------------------------------------- items

namespace {

// What an add reads from the panel.
items::ItemInput itemInput(const MonthFields &f, const ItemFields &it)
{
    items::ItemInput in;
    in.employee = f.number->text();
    in.month = ui::chosen(f.month);
    in.year = ui::chosen(f.year);
    in.type = ui::chosen(it.type);
    in.amount = it.amount->text();
    in.basicSalary = f.basicSalary->text();
    in.basicRate = ui::chosen(f.basicRate);
    in.variableRate = ui::chosen(f.varRate);
    in.sector = ui::chosen(f.sector);
    return in;
}

} // namespace

bool MonthFlow::addRevenue()
{
    items::AddResult r;
    try {
        r = items::addRevenue(db::Connection::app(), m_level, m_lang, itemInput(m_f, m_f.revenue));
    } catch (const db::Error &e) {
        statementFailed(e);
        return false;
    }
    const Refusal no = r.refusal;
    if (!ui::passChecks(m_panel, m_lang,
                        {
                            {no == Refusal::NoEmployee, tx::kItemNoEmployee, m_f.number},
                            {no == Refusal::NoMonth, tx::kMonthMissing, m_f.month},
                            {no == Refusal::NoYear, tx::kYearMissing, m_f.year},
                            {no == Refusal::NoType, m_tx.noRevenueType, m_f.revenue.type},
                            {no == Refusal::NoAmount, m_tx.noRevenueAmount, m_f.revenue.amount},
                            {no == Refusal::BasicPayNotBelowSalary, m_tx.basicPayNotBelowSalary, m_f.revenue.amount, true},
                            {no == Refusal::Duplicate, m_tx.revenueDuplicate, m_f.revenue.type},
                        })
        || !r.ok())
        return false;
    // The profit share of the month follows a revenue item 09.
    if (r.profitShare)
        m_f.profit->setText(*r.profitShare);
    return true;
}

bool MonthFlow::addDeduction()
{
    items::AddResult r;
    try {
        r = items::addDeduction(db::Connection::app(), itemInput(m_f, m_f.deduction));
    } catch (const db::Error &e) {
        statementFailed(e);
        return false;
    }
    // The capped insurance amount stands in the box even when a later check
    // refuses the item.
    if (r.cappedAmount)
        m_f.deduction.amount->setText(*r.cappedAmount);
    const Refusal no = r.refusal;
    if (no == Refusal::NoVariableWages && items::differences(m_level, m_lang).noVariableWagesClearsRevenueType)
        m_f.revenue.type->setCurrentIndex(-1);
    return ui::passChecks(m_panel, m_lang,
                          {
                              {no == Refusal::NoEmployee, tx::kItemNoEmployee, m_f.number},
                              {no == Refusal::NoMonth, tx::kMonthMissing, m_f.month},
                              {no == Refusal::NoYear, tx::kYearMissing, m_f.year},
                              {no == Refusal::NoType, m_tx.noDeductionType, m_f.deduction.type},
                              {no == Refusal::NoAmount, m_tx.noDeductionAmount, m_f.deduction.amount},
                              {no == Refusal::NoBasicRate, m_tx.noBasicRate, m_f.basicRate},
                              {no == Refusal::NoBasicSalary, m_tx.basicSalaryFirst, m_f.basicSalary, true},
                              {no == Refusal::NoVariableRate, m_tx.noVariableRate, m_f.varRate},
                              {no == Refusal::NoVariableWages, tx::kVariableWagesFirst, m_f.revenue.type, true},
                              {no == Refusal::InsurancePaid, m_tx.insurancePaid, nullptr},
                              {no == Refusal::StampDutyNotPublic, tx::kStampPublicOnly, nullptr},
                              {no == Refusal::Duplicate, m_tx.deductionDuplicate, m_f.deduction.type},
                          })
           && r.ok();
}

void MonthFlow::addItem(bool revenue)
{
    if (carryLeftBehind())
        return;
    const int kind = revenue ? 1 : 2;
    ItemFields &it = items(kind);
    if (!revenue && items::revenueBelowDeductions(m_f.revenue.total->text(), m_f.deduction.total->text()))
        ui::MessageBox::information(m_panel, tx::kRevenuesBelowDeductions.in(m_lang));
    // The add sets a stored month's totals with the item: the record's new
    // version is the panel's own write unless another clerk had changed it.
    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    bool ownVersion = false;
    try {
        ownVersion = m_shownStored && m_shownMonth == monthId(key) && db::monthVersion(c, key) == m_monthVersion;
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    if (revenue ? addRevenue() : addDeduction()) {
        if (addGridRow(kind)) {
            // The total grows by the amount added, written with three decimals.
            it.total->setText(fmt::amount000(fmt::number(it.total->text()) + fmt::number(it.amount->text())));
            it.amount->clear();
            it.type->setCurrentIndex(-1);
        }
        if (ownVersion) {
            try {
                m_monthVersion = db::monthVersion(c, key);
            } catch (const db::Error &) {
                // The next update finds the record changed and shows it again.
            }
        }
        if (items::differences(m_level, m_lang).enablesTaxCommand)
            m_view.itemsChanged();
    }
    closeConnection();
}

void MonthFlow::deleteItem(bool revenue)
{
    if (carryLeftBehind())
        return;
    const int kind = revenue ? 1 : 2;
    const GridSelection chosen = selection(kind);
    if (!chosen.selected) {
        ui::MessageBox::information(m_panel, (revenue ? m_tx.chooseRevenue : m_tx.chooseDeduction).in(m_lang));
        return;
    }
    const bool storesMonth = monthDifferences(m_level).itemDeleteStoresMonth;
    const QString profitShare = m_f.profit->text();
    db::Connection &c = db::Connection::app();
    try {
        // A stored month takes the new totals with the delete, in one
        // transaction; one that could not be rewritten stops the delete
        // before anything is written.
        const db::MonthKey key = monthKey();
        const bool stored = !m_f.number->text().isEmpty() && !db::findMonth(c, key).atEnd();
        if (stored && storesMonth
            && !ui::passChecks(m_panel, m_lang, {{m_f.currency->currentIndex() < 0, tx::kNoCurrency, m_f.currency}}))
            return;
        db::Transaction all(c);
        // The record is the one loaded, or the delete changes nothing.
        if (stored)
            db::checkMonthUnchanged(c, key, m_monthVersion);
        if (revenue) {
            // The grids are counted as they stand, before the refill.
            items::deleteRevenue(c, m_level, m_lang,
                                 {key, chosen.code, m_f.revenue.grid->rowCount(), m_f.deduction.grid->rowCount()});
            fillGrid(1);
            fillGrid(2);
        } else {
            items::deleteDeduction(c, key, chosen.code);
            fillGrid(2);
            if (items::differences(m_level, m_lang).deductionDeleteRefillsRevenue)
                fillGrid(1);
        }
        if (m_f.number->text().isEmpty()) {
            all.commit();
            ui::MessageBox::information(m_panel, m_tx.itemDeleteNoNumber.in(m_lang));
            return;
        }
        if (revenue && items::resetsProfitShare(chosen.code))
            m_f.profit->setText(QStringLiteral("0"));
        // The item rules set the stored totals with the delete.
        if (stored && storesMonth)
            writeMonth(c, key, Write::Update);
        else if (stored)
            tax::writeInsurance(c, key.employee, key.month, key.year, tax::InsuranceWrite::Update);
        all.commit();
        if (stored)
            m_monthVersion = db::monthVersion(c, key);
        if (stored && storesMonth) {
            markStored(Stored::Month);
            ui::MessageBox::information(m_panel, tx::kItemDeleted.in(m_lang));
        }
    } catch (const db::Error &e) {
        // Nothing of the delete was kept: the panel shows the month as stored.
        m_f.profit->setText(profitShare);
        statementFailed(e);
        try {
            fillGrid(1);
            fillGrid(2);
        } catch (const db::Error &) {
        }
        return;
    }
    if (items::differences(m_level, m_lang).enablesTaxCommand)
        m_view.itemsChanged();
    closeConnection();
}

// --------------------------------------------------------------- master record

void MonthFlow::writeMaster(Write mode)
{
    // The master record is no part of a carried month: it would be stored
    // or undone with it.
    if (refusedWhileCarried())
        return;
    const bool save = mode == Write::Save;
    if (!ui::passChecks(
            m_panel, m_lang,
            {
                {!numberGiven(), tx::kNumberMissing, m_f.number},
                {m_f.name->text().trimmed().isEmpty(), tx::kNameMissing, m_f.name},
                {m_f.sector->currentIndex() < 0, save ? tx::kSaveSectorMissing : tx::kUpdateSectorMissing, m_f.sector},
                {m_f.jobKind->currentIndex() < 0, tx::kJobKindMissing, m_f.jobKind},
                {m_f.basicRate->currentIndex() < 0, save ? tx::kSaveInsuranceMissing : tx::kUpdateBasicInsuranceMissing,
                 m_f.basicRate},
                {m_f.varRate->currentIndex() < 0, save ? tx::kSaveInsuranceMissing : tx::kUpdateVarInsuranceMissing,
                 m_f.varRate},
                {save && fmt::cents(fmt::number(m_f.basicSalary->text())) == 0, tx::kBasicSalaryMissing,
                 m_f.basicSalary},
            })
        || (save && !m_view.masterReady()))
        return;

    const QString number = fmt::fiveDigits(m_f.number->text());
    const bool employeeLevel = m_level == items::Level::Employee;
    const auto write = [&](db::Connection &c) {
        const QVariantList values =
            QVariantList{fmt::name(m_f.name->text()),        fmt::oneDigit(m_f.sector->currentText()),
                         fmt::oneDigit(m_f.jobKind->currentText()), m_f.basicRate->currentText(),
                         m_f.varRate->currentText(),           fmt::amount00(fmt::number(m_f.basicSalary->text()))}
            + m_view.ownMasterValues();
        if (save && employeeLevel)
            db::insertEmployee(c, QVariantList{number} + values);
        else if (save)
            db::insertEmployeeSeven(c, QVariantList{number} + values);
        else {
            db::checkEmployeeUnchanged(c, number, m_masterVersion);
            if (employeeLevel)
                db::updateEmployee(c, number, values);
            else
                db::updateEmployeeSix(c, number, values);
        }
    };
    const MasterTexts texts{save ? m_tx.masterSaved : tx::kUpdated, save ? m_tx.saveFailedHead : m_tx.updateFailedHead,
                            save ? m_tx.saveFailedTail : m_tx.updateFailedTail};
    bool written = false;
    try {
        written = payroll::writeMaster(m_panel, m_lang, mode, number, write, texts);
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    if (!written)
        return;
    markStored(Stored::Master);
    try {
        m_masterVersion = db::employeeVersion(db::Connection::app(), number);
    } catch (const db::Error &) {
        // The next update finds the record changed and shows it again.
    }
    if (save) {
        m_f.update->setEnabled(true);
        m_view.masterSaved();
    }
}

bool MonthFlow::basicSalaryLeft()
{
    // Passing through on the way to where a rule sends the focus is no
    // leaving.
    if (m_redirecting)
        return true;
    const QString t = m_f.basicSalary->text();
    if (t.isEmpty() || fmt::cents(fmt::number(t)) == 0) {
        ui::MessageBox::information(m_panel, m_tx.badBasicSalary.in(m_lang));
        return false;
    }
    return true;
}

// -------------------------------------------------------------- monthly record

void MonthFlow::writeMonth(db::Connection &c, const db::MonthKey &key, Write mode)
{
    const bool save = mode == Write::Save;
    const auto amount = save ? ui::amount00 : ui::amount0;
    const QVariantList figures = QVariantList{fmt::oneDigit(m_f.currency->currentText()), amount(m_f.revenue.total),
                                              amount(m_f.deduction.total), amount(m_f.paid), amount(m_f.profit)}
                                 + m_view.ownMonthValues(amount) + QVariantList{ui::amount00(m_f.basicSalary)};
    const bool employeeLevel = m_level == items::Level::Employee;
    if (save && employeeLevel)
        db::insertMonth(c, key.values() + figures);
    else if (save)
        db::insertMonthSeven(c, key, figures);
    else if (employeeLevel)
        db::updateMonth(c, key, figures);
    else
        db::updateMonthSeven(c, key, figures);
    // The totals are those of the items as stored, whatever the boxes show
    // (another clerk may have added one since they were filled).
    storeMonthTotals(c, key);
    tax::writeInsurance(c, key.employee, key.month, key.year,
                        save ? tax::InsuranceWrite::Insert : tax::InsuranceWrite::Update);
}

void MonthFlow::saveMonth()
{
    if (carryLeftBehind())
        return;
    // A record without its month or year would be found by no load, no run
    // and no report.
    if (!ui::passChecks(m_panel, m_lang,
                        {
                            {!numberGiven(), m_tx.saveNoNumber, nullptr},
                            {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                            {m_f.year->currentIndex() < 0, tx::kYearMissing, m_f.year},
                            {m_f.currency->currentIndex() < 0, m_tx.saveNoCurrency, m_f.currency},
                        }))
        return;

    db::Connection &c = db::Connection::app();
    const db::MonthKey key = monthKey();
    try {
        if (!db::findMonth(c, key).atEnd()) {
            ui::MessageBox::information(m_panel, tx::kMonthAddedBefore.in(m_lang));
            return;
        }
        if (!m_view.monthReady())
            return;
        db::Transaction both(c);
        writeMonth(c, key, Write::Save);
        both.commit();
        // A carried month is stored with its record, items and all.
        if (m_carried) {
            m_carried->commit();
            m_carried.reset();
            m_f.carried->hide();
        }
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    m_typed.remove(monthId(key));
    ui::MessageBox::information(m_panel, m_tx.monthSaved.in(m_lang));
    clearPanel();
    m_view.monthSaved();
    closeConnection();
}

bool MonthFlow::monthStored(const i18n::Text &notSaved)
{
    if (!ui::passChecks(m_panel, m_lang,
                        {
                            {m_f.number->text().isEmpty(), tx::kEnterNumber, nullptr},
                            {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                            {m_f.year->currentIndex() < 0, tx::kYearMissing, m_f.year},
                        }))
        return false;
    if (db::findMonth(db::Connection::app(), monthKey()).atEnd()) {
        ui::MessageBox::information(m_panel, notSaved.in(m_lang));
        return false;
    }
    return true;
}

void MonthFlow::updateMonth()
{
    if (carryLeftBehind())
        return;
    db::Connection &c = db::Connection::app();
    try {
        if (!monthStored(m_tx.updateNotSaved)
            || !ui::passChecks(m_panel, m_lang, {{m_f.currency->currentIndex() < 0, tx::kNoCurrency, m_f.currency}})
            || !m_view.monthReady())
            return;
        db::Transaction both(c);
        db::checkMonthUnchanged(c, monthKey(), m_monthVersion);
        writeMonth(c, monthKey(), Write::Update);
        both.commit();
        markStored(Stored::Month);
        m_monthVersion = db::monthVersion(c, monthKey());
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    ui::MessageBox::information(m_panel, m_tx.monthUpdated.in(m_lang));
    closeConnection();
}

void MonthFlow::deleteMonth()
{
    if (carryLeftBehind())
        return;
    db::Connection &c = db::Connection::app();
    try {
        if (!monthStored(m_tx.deleteNotSaved))
            return;
        const db::MonthKey key = monthKey();
        const QString employee = QString(key.employee + QLatin1Char(' ') + m_f.name->text()).trimmed();
        if (!ui::MessageBox::confirm(m_panel, tx::kConfirmDeleteMonth.in(m_lang).arg(employee, key.month, key.year)))
            return;
        // The monthly record goes with its insurance record; the items, the
        // bracket usage record and the employee stay.
        db::Transaction both(c);
        db::checkMonthUnchanged(c, key, m_monthVersion);
        db::deleteMonth(c, key);
        both.commit();
    } catch (const db::Error &e) {
        statementFailed(e);
        return;
    }
    ui::MessageBox::information(m_panel, m_tx.monthDeleted.in(m_lang));
    markStored(Stored::Month);
    if (monthDifferences(m_level).deleteClearsPanel)
        clearPanel();
    closeConnection();
}

// ------------------------------------------------- the month from the month before

void MonthFlow::fromLastMonth()
{
    if (refusedWhileCarried()
        || !ui::passChecks(m_panel, m_lang,
                           {
                               {!numberGiven(), tx::kEnterNumber, m_f.number},
                               {m_f.month->currentIndex() < 0, tx::kMonthMissing, m_f.month},
                               {m_f.year->currentIndex() < 0, tx::kYearMissing, m_f.year},
                           }))
        return;
    const db::MonthKey key = monthKey();
    // The command may come before the number typed has been left: the load
    // comes first.
    if (m_shownMonth != monthId(key))
        load();
    if (!ui::passChecks(m_panel, m_lang, {{!m_recordShown || m_shownMonth != monthId(key), tx::kCarryNoEmployee, m_f.number}}))
        return;
    db::Connection &c = db::Connection::app();
    try {
        if (!ui::passChecks(m_panel, m_lang,
                            {
                                {!db::findMonth(c, key).atEnd(), tx::kCarryMonthOnFile, nullptr},
                                {db::monthHasItems(c, key), tx::kCarryMonthHasItems, nullptr},
                            }))
            return;
        const QString from = db::latestMonthBefore(c, key);
        if (from.isEmpty()) {
            ui::MessageBox::information(m_panel, tx::kCarryNoEarlierMonth.in(m_lang).arg(key.year));
            closeConnection();
            return;
        }
        const db::MonthKey previous{key.employee, from, key.year};
        db::Rowset before = db::findMonth(c, previous);
        const QString currency = before.text(QStringLiteral("carenccy"));
        const QString paid = storedAmount(before, "actual_payed", zero());
        const QString profit = storedAmount(before, "profit_share", zero());
        before.close();

        auto held = std::make_unique<db::Transaction>(c);
        const ItemsCarried n = carryItems(c, previous, itemInput(m_f, m_f.revenue), m_level, m_lang, knownTypes(c));
        m_carried = std::move(held);
        m_carriedMonth = monthId(key);
        m_carriedFrom = from;
        fillGrid(1);
        fillGrid(2);
        selectPosition(m_f.currency, currency);
        m_f.paid->setText(paid);
        m_f.profit->setText(profit);
        m_f.carried->setText(tx::kCarriedMarker.in(m_lang).arg(from));
        m_f.carried->show();
        if (items::differences(m_level, m_lang).enablesTaxCommand)
            m_view.itemsChanged();
        QString said = tx::kCarriedFrom.in(m_lang).arg(from).arg(n.carried);
        if (n.leftOut)
            said += tx::kCarriedLeftOut.in(m_lang).arg(n.leftOut);
        ui::MessageBox::information(m_panel, said);
    } catch (const db::Error &e) {
        statementFailed(e);
    }
}

bool MonthFlow::refusedWhileCarried()
{
    if (!m_carried)
        return false;
    ui::MessageBox::information(m_panel, tx::kCarrySaveFirst.in(m_lang).arg(m_carriedFrom));
    return true;
}

bool MonthFlow::mayLeave()
{
    if (m_carried)
        return ui::MessageBox::confirm(m_panel, tx::kCarryExitQuestion.in(m_lang).arg(m_carriedFrom));
    return !unsaved() || ui::MessageBox::confirm(m_panel, tx::kUnsavedExitQuestion.in(m_lang));
}

bool MonthFlow::carryLeftBehind()
{
    return m_carried && leavingCarried();
}

bool MonthFlow::leavingCarried()
{
    if (m_carried && monthId(monthKey()) == m_carriedMonth)
        return false;
    dropCarried();
    return true;
}

void MonthFlow::panelHidden(const QHideEvent *e)
{
    // A window minimized keeps the carried month; a closing window's month
    // goes without a word.
    if (!e->spontaneous())
        dropCarried(!m_panel->window()->isVisible());
}

void MonthFlow::dropCarried(bool quietly)
{
    if (!m_carried)
        return;
    const QString from = m_carriedFrom;
    const bool shown = monthId(monthKey()) == m_carriedMonth;
    m_carried.reset();
    // Nothing of the carried boxes is kept as the clerk's typing.
    m_typed.remove(m_carriedMonth);
    if (!shown)
        m_shownMonth.clear();
    m_carriedMonth.clear();
    m_carriedFrom.clear();
    m_f.carried->hide();
    if (!quietly)
        ui::MessageBox::information(m_panel, tx::kCarriedDropped.in(m_lang).arg(from));
    // The panel shows the month as it is stored again.
    if (shown) {
        try {
            loadMonth(db::Connection::app());
        } catch (const db::Error &) {
            // The grids show none of the items undone.
            clearGrid(1);
            clearGrid(2);
        }
        closeConnection();
    }
}

} // namespace payroll
