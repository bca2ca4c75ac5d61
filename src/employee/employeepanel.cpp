/*
 * Builds the employee panel as four stacked bands and keeps its exemption fields in step with the
 * tax law version that m_flow reports. The builders put the widgets into m_f, which m_flow is also
 * given, or into the panel's own members. A change of month or year, a clearing of the panel and a
 * new general exemption all end in showLawFigures, which writes the law's figures and decides
 * whether the general exemption can be typed. The builders have to run before anything that
 * clears, registers or orders the fields, since that code uses the widget pointers without a
 * check.
 */
#include "employee/employeepanel.h"

#include "data/calendar.h"
#include "data/catalogues.h"
#include "data/connection.h"
#include "data/formats.h"
#include "find/finder.h"
#include "i18n/employee_texts.h"
#include "tax/laws.h"
#include "ui/fields.h"
#include "ui/geometry.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace employee {

namespace tx = i18n::employee;
using i18n::Lang;
using ui::FieldKind;

namespace {

// A box the clerk reads but does not type in is tinted.
void showOnly(QLineEdit *e, bool readOnly)
{
    e->setReadOnly(readOnly);
    if (!readOnly) {
        // A default palette drops the tint set below, so the box takes its inherited colours
        // again. showLawFigures needs this way back, as it switches the same box in both
        // directions.
        e->setPalette(QPalette());
        return;
    }
    // Starts from the box's own palette and changes the Base role alone, so the text and selection
    // colours stay as they were.
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(232, 238, 248));
    e->setPalette(pal);
}

// Characters of a type's name the closed type lists show.
constexpr int kTypeListChars = 16;
// Rows an item grid shows without scrolling: the header, four items and the
// trailing empty row.
constexpr int kVisibleGridRows = 6;

QFrame *band(QWidget *parent, const char *name)
{
    QFrame *f = ui::band(parent, QString::fromLatin1(name));
    // A light veil over the gradient keeps the captions readable.
    f->setAutoFillBackground(true);
    // White with an alpha of 70 out of 255 covers about 27 percent, so the gradient still shows
    // through. The Window role is painted here only because automatic background filling is on.
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255, 70));
    f->setPalette(pal);
    return f;
}

// Makes a closed list. An empty `items` means that the entries come later: the box then gets a
// fixed width in characters, because there is nothing to measure yet.
QComboBox *pick(QWidget *parent, const char *name, const QStringList &items)
{
    QComboBox *c = ui::pickList(parent, QString::fromLatin1(name), items);
    // A list of fixed items shows the chosen one whole; the type lists,
    // filled later with long names, show a few characters in the box and
    // their items whole in the drop-down.
    if (items.isEmpty()) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(kTypeListChars);
    } else {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    // Widens the drop-down to its longest entry plus the scroll bar, which would otherwise cover
    // the ends of long entries. For a list still empty this measures no entry, so fill_type_lists
    // does it again once the entries are in.
    c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + c->view()->verticalScrollBar()->sizeHint().width());
    return c;
}

QLineEdit *box(QWidget *parent, const char *name, bool readOnly, const QString &text = QString())
{
    QLineEdit *e = ui::textBox(parent, QString::fromLatin1(name), text);
    e->setMinimumWidth(70);
    showOnly(e, readOnly);
    return e;
}

QLabel *cap(QWidget *parent, const QString &name, const i18n::Text &text, Lang lang)
{
    return ui::caption(parent, name, text.in(lang));
}

} // namespace

// m_flow is constructed before any builder has put a widget into m_f. The body therefore builds
// the bands first, and only then prepares the grids, clears the fields and connects the signals.
EmployeePanel::EmployeePanel(Lang lang, QWidget *parent)
    : ui::Panel(QStringLiteral("pic_emp_data"), parent), m_lang(lang),
      m_flow(this, lang, payroll::items::Level::Employee, tx::kLevelTexts, m_f, *this)
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(3, 4, 3, 4);
    root->setSpacing(4);

    QFrame *master = band(this, "fra_emp_record");
    QFrame *items = band(this, "fra_emp_items");
    QFrame *month = band(this, "fra_emp_month");
    QFrame *commands = band(this, "fra_emp_commands");
    buildMasterBand(master);
    buildItemsBand(items);
    buildMonthBand(month);
    buildCommandRow(commands);
    root->addWidget(master);
    // The only band with a stretch factor: extra window height goes to the item grids, and the
    // other three keep their natural height.
    root->addWidget(items, 1);
    root->addWidget(month);
    root->addWidget(commands);

    // Figures in the Arabic window stand at the right edge of their boxes,
    // whatever the direction of the text in them.
    if (arabic())
        for (QLineEdit *e : findChildren<QLineEdit *>())
            e->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);

    // Needs the widgets of all four bands. A builder moved below this point would leave the set-up
    // working on pointers that are not yet filled.
    init_grid(1);
    init_grid(2);
    clear_emp_panel();
    // clearOwnFields turns these two buttons off in the English window alone; here they start
    // disabled in both languages.
    m_f.save->setEnabled(false);
    m_f.update->setEnabled(false);
    m_calculate->setEnabled(false);

    connectMonthCommands();
    // Another month or year can fall under another law version. These signals are connected after
    // the set-up, so filling and clearing the lists above does not set off showLawFigures through
    // them.
    for (QComboBox *date : {m_f.month, m_f.year})
        connect(date, &QComboBox::currentIndexChanged, this, &EmployeePanel::showLawFigures);
}

// Lays the master record on a grid of eight columns, captions mostly in the even ones and fields
// in the odd ones. Inside the builders the parameter `band` hides the helper function of the same
// name.
void EmployeePanel::buildMasterBand(QWidget *band)
{
    const Lang l = m_lang;
    auto *g = new QGridLayout(band);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);

    m_f.month = pick(band, "cmb_month", i18n::monthItems());
    m_f.year = pick(band, "cmb_year", calendar::yearItems());
    auto *date = new QHBoxLayout;
    date->setSpacing(6);
    date->addWidget(m_f.month);
    date->addWidget(m_f.year);
    date->addStretch(1);
    g->addWidget(cap(band, QStringLiteral("cap_date"), tx::kDate, l), 0, 0);
    g->addLayout(date, 0, 1, 1, 7);

    m_f.number = box(band, "txt_emp_num", false);
    m_f.number->setMaxLength(5);
    m_f.name = box(band, "txt_emp_name", false);
    // The finder is built on the number box, so the box must exist first. The finder's button then
    // shares a grid cell with it, and registerFields hands the finder the field rules.
    m_finder = new find::EmployeeFinder(m_f.number, l, i18n::sectorItemsEmployee().in(l));
    auto *number = new QHBoxLayout;
    number->setSpacing(2);
    number->addWidget(m_f.number, 1);
    number->addWidget(m_finder->button());
    g->addWidget(cap(band, QStringLiteral("cap_emp_num"), tx::kEmpNum, l), 1, 0);
    g->addLayout(number, 1, 1);
    g->addWidget(cap(band, QStringLiteral("cap_emp_name"), tx::kEmpName, l), 1, 2);
    g->addWidget(m_f.name, 1, 3, 1, 5);

    m_f.sector = pick(band, "cmb_sector", i18n::sectorItemsEmployee().in(l));
    m_f.jobKind = pick(band, "cmb_job_kind", i18n::jobKindItems().in(l));
    g->addWidget(cap(band, QStringLiteral("cap_sector"), tx::kSector, l), 2, 0);
    g->addWidget(m_f.sector, 2, 1, 1, 3);
    g->addWidget(cap(band, QStringLiteral("cap_job_kind"), tx::kJobKind, l), 2, 4);
    g->addWidget(m_f.jobKind, 2, 5, 1, 3);

    // The object names run against the order on screen: Combo2 is the basic rate and Combo1 the
    // variable one. Code that looks widgets up by name must keep to this.
    m_f.basicRate = pick(band, "Combo2", i18n::basicInsuranceItems());
    m_f.basicRate->setToolTip(tx::kBasicInsuranceTip.in(l));
    m_f.varRate = pick(band, "Combo1", i18n::variableInsuranceItems());
    m_f.varRate->setToolTip(tx::kVarInsuranceTip.in(l));
    m_period = pick(band, "cmb_period", i18n::workPeriodItems().in(l));
    g->addWidget(cap(band, QStringLiteral("cap_basic_insurance"), tx::kBasicInsurance, l), 3, 0);
    g->addWidget(m_f.basicRate, 3, 1);
    g->addWidget(cap(band, QStringLiteral("cap_var_insurance"), tx::kVarInsurance, l), 3, 2);
    g->addWidget(m_f.varRate, 3, 3);
    g->addWidget(cap(band, QStringLiteral("cap_period"), tx::kPeriod, l), 3, 4);
    g->addWidget(m_period, 3, 5);

    // The leave month, its caption and its frame come and go together.
    auto *frame = new QFrame(band);
    // This object name is taken from a text by language, like those of the leave caption and the
    // update button. A lookup by name has to use the panel's own language.
    frame->setObjectName(tx::kLeaveMonthFrameName.in(l));
    frame->setFrameShape(QFrame::Box);
    auto *leave = new QHBoxLayout(frame);
    leave->setContentsMargins(4, 1, 4, 1);
    leave->setSpacing(4);
    m_leaveFrame = frame;
    m_leaveCaption = ui::caption(frame, tx::kLeaveMonthCaptionName.in(l), tx::kLeaveMonth.in(l));
    m_leaveMonth = ui::textBox(frame, QStringLiteral("Text4"));
    m_leaveMonth->setMaxLength(2);
    m_leaveMonth->setFixedWidth(36);
    leave->addWidget(m_leaveCaption);
    leave->addWidget(m_leaveMonth);
    g->addWidget(frame, 3, 6, 1, 2, Qt::AlignLeading | Qt::AlignVCenter);

    m_f.basicSalary = box(band, "txt_emp_basic_sal", false);
    m_f.save = ui::command(band, QStringLiteral("cmd_save_empdata"), tx::kSave.in(l));
    m_f.update = ui::command(band, tx::kUpdateName.in(l), tx::kUpdate.in(l));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(m_f.update);
    buttons->addWidget(m_f.save);
    g->addWidget(cap(band, QStringLiteral("cap_basic_sal"), tx::kBasicSalary, l), 4, 0);
    g->addWidget(m_f.basicSalary, 4, 1);
    g->addLayout(buttons, 4, 4, 1, 4);

    // Spare width goes to the odd columns, which hold fields, so the captions stay as narrow as
    // their texts.
    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);
}

// Builds the revenue half and the deduction half with one loop over a table of names and texts, so
// a change to the layout reaches both halves alike.
void EmployeePanel::buildItemsBand(QWidget *band)
{
    const Lang l = m_lang;
    // Both grids show their three columns whole side by side: the margins
    // and the gap between the halves take what the 745 pixels leave.
    auto *h = new QHBoxLayout(band);
    h->setContentsMargins(2, 5, 2, 5);
    h->setSpacing(4);

    // The first six members are references to the pointers in m_f, so an assignment to half.type
    // in the loop fills m_f.revenue.type or m_f.deduction.type. A const Half still allows this,
    // since const does not reach through a reference. The arrays are read by position: `names`
    // runs type, amount, add, grid, remove, total; `captionNames` type, amount, total; `texts`
    // type, amount, add, remove, total.
    struct Half {
        QComboBox *&type;
        QLineEdit *&amount;
        QPushButton *&add;
        ui::Grid *&grid;
        QPushButton *&remove;
        QLineEdit *&total;
        const char *names[6];
        const char *captionNames[3];
        const i18n::Text *texts[5];
    };
    const Half halves[2] = {
        {m_f.revenue.type, m_f.revenue.amount, m_f.revenue.add, m_f.revenue.grid, m_f.revenue.remove, m_f.revenue.total,
         {"cmb_erad_type", "txt_erad_amount", "cmd_erad_add", "MSFlexGrid1", "cmd_erad_delete", "txt_erad_egmaly"},
         {"cap_erad_type", "cap_erad_amount", "cap_erad_egmaly"},
         {&tx::kRevenue, &tx::kRevenueAmount, &tx::kAddRevenue, &tx::kDeleteRevenue, &tx::kTotalRevenues}},
        {m_f.deduction.type, m_f.deduction.amount, m_f.deduction.add, m_f.deduction.grid, m_f.deduction.remove, m_f.deduction.total,
         {"cmb_esteqta3_type", "txt_esteqta3_amount", "cmd_esteqta3_add", "MSFlexGrid2", "cmd_este_delete",
          "txt_esteqta3_egmaly"},
         {"cap_esteqta3_type", "cap_esteqta3_amount", "cap_esteqta3_egmaly"},
         {&tx::kDeduction, &tx::kDeductionAmount, &tx::kAddDeduction, &tx::kDeleteDeduction, &tx::kTotalDeductions}},
    };

    for (const Half &half : halves) {
        auto *g = new QGridLayout;
        g->setHorizontalSpacing(5);
        g->setVerticalSpacing(4);

        // The empty list selects the fixed character width in pick(). The entries come from the
        // database in fill_type_lists.
        half.type = pick(band, half.names[0], {});
        g->addWidget(ui::caption(band, QString::fromLatin1(half.captionNames[0]), half.texts[0]->in(l)), 0, 0);
        g->addWidget(half.type, 0, 1, 1, 2);

        half.amount = box(band, half.names[1], false);
        half.add = ui::command(band, QString::fromLatin1(half.names[2]), half.texts[2]->in(l));
        g->addWidget(ui::caption(band, QString::fromLatin1(half.captionNames[1]), half.texts[1]->in(l)), 1, 0);
        g->addWidget(half.amount, 1, 1);
        g->addWidget(half.add, 1, 2);

        half.grid = new ui::Grid(QString::fromLatin1(half.names[3]), band);
        // The width is fixed to what itemGridWidth gives for the columns, so no horizontal bar is
        // wanted; one would also take height from the visible rows.
        half.grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int frame = 2 * half.grid->frameWidth();
        half.grid->setFixedWidth(payroll::itemGridWidth(half.grid));
        // The header is counted as one row of the default height. With rows of 24 pixels and a
        // frame of 1 pixel on each side, the minimum is 6 * 24 + 2 = 146 pixels.
        half.grid->setMinimumHeight(kVisibleGridRows * half.grid->verticalHeader()->defaultSectionSize() + frame);
        half.grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        g->addWidget(half.grid, 2, 0, 1, 3);

        half.remove = ui::command(band, QString::fromLatin1(half.names[4]), half.texts[3]->in(l));
        half.total = box(band, half.names[5], true);
        half.total->setMaximumWidth(90);
        auto *foot = new QHBoxLayout;
        foot->setSpacing(5);
        foot->addWidget(half.remove);
        foot->addStretch(1);
        foot->addWidget(ui::caption(band, QString::fromLatin1(half.captionNames[2]), half.texts[4]->in(l)));
        foot->addWidget(half.total);
        g->addLayout(foot, 3, 0, 1, 3);
        g->setColumnStretch(1, 1);
        // The grid's row takes the height that the band gains from the root layout; the entry rows
        // and the foot stay as they are.
        g->setRowStretch(2, 1);

        h->addLayout(g);
    }
}

void EmployeePanel::buildMonthBand(QWidget *band)
{
    const Lang l = m_lang;
    auto *g = new QGridLayout(band);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);

    // Puts a caption and its field side by side, counting in pairs of columns: pair 0 fills
    // columns 0 and 1, pair 3 fills columns 6 and 7.
    auto place = [&](QWidget *field, const char *captionName, const i18n::Text &caption, int row, int pair) {
        g->addWidget(cap(band, QString::fromLatin1(captionName), caption, l), row, 2 * pair);
        g->addWidget(field, row, 2 * pair + 1);
    };

    // The constant is only the first text of the box; showLawFigures replaces it with the personal
    // exemption of the law version.
    m_fixedExemption = box(band, "Text3", true, QString::fromLatin1(tx::kFixedMonthlyExemption));
    m_f.paid = box(band, "txt_box", false);
    m_allowance = box(band, "txt_percent", true);
    m_net = box(band, "txt_safy", true);
    place(m_fixedExemption, "cap_monthly_exemption", tx::kMonthlyExemption, 0, 0);
    place(m_f.paid, "cap_box", tx::kActualPaid, 0, 1);
    place(m_allowance, "cap_percent", tx::kAllowance, 0, 2);
    place(m_net, "cap_safy", tx::kNet, 0, 3);

    // The English window lets the clerk set the general exemption by hand.
    m_generalExemption = box(band, "txt_e3faa", arabic());
    m_carried = box(band, "Text1", true);
    m_f.profit = box(band, "txt_profit", false);
    m_taxBase = box(band, "txt_we3aa", true);
    place(m_generalExemption, "cap_e3faa", tx::kGeneralExemption, 1, 0);
    place(m_carried, "cap_text1", tx::kCarriedExemption, 1, 1);
    place(m_f.profit, "cap_profit", tx::kProfitShare, 1, 2);
    place(m_taxBase, "cap_we3aa", tx::kTaxBase, 1, 3);

    m_tax = box(band, "txt_tax_amount", true);
    m_f.currency = pick(band, "cmb_currency", i18n::currencyItems().in(l));
    m_calculate = ui::command(band, QStringLiteral("Command1"), tx::kCalculateTax.in(l));
    place(m_tax, "cap_tax_amount", tx::kTax, 2, 0);
    place(m_f.currency, "cap_currency", tx::kCurrency, 2, 1);
    g->addWidget(m_calculate, 2, 5, 1, 3, Qt::AlignTrailing | Qt::AlignVCenter);

    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);
}

// Builds the row of text commands. Those kept in m_f are within the reach of m_flow; the one that
// clears is the panel's own member.
void EmployeePanel::buildCommandRow(QWidget *band)
{
    QHBoxLayout *h = payroll::commandRowUnderMarker(band, m_f, 4);
    h->setSpacing(40);
    h->addStretch(1);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(12);
    // Adds the label to the row as it makes it, so the order of the calls below is the order on
    // screen.
    auto entry = [&](const char *name, const i18n::Text &caption) {
        auto *b = new ui::LabelButton(QString::fromLatin1(name), caption.in(m_lang), band);
        b->setFont(f);
        b->setAlignment(Qt::AlignCenter);
        b->setMinimumWidth(70);
        QPalette pal = b->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        b->setPalette(pal);
        h->addWidget(b);
        return b;
    };
    m_f.saveMonth = entry("lbl_save", tx::kSaveLabel);
    m_f.updateMonth = entry("lbl_update", tx::kUpdateLabel);
    m_f.deleteMonth = entry("lbl_delete", tx::kDeleteLabel);
    m_lblClear = entry("lbl_Clear", tx::kNewLabel);
    m_f.fromLastMonth = entry("lbl_from_last_month", tx::kFromLastMonth);
    h->addStretch(1);
}

void EmployeePanel::hideEvent(QHideEvent *e)
{
    // The flow gets the event before the base class does its own handling.
    m_flow.panelHidden(e);
    ui::Panel::hideEvent(e);
}

// Gives each input its kind of checking. It is called on a finished panel, as it reads the widget
// pointers from m_f and the finder.
void EmployeePanel::registerFields(ui::FieldRules &rules)
{
    for (QComboBox *list : {m_f.month, m_f.year, m_f.sector, m_f.jobKind, m_f.basicRate, m_f.varRate, m_period,
                            m_f.revenue.type, m_f.deduction.type, m_f.currency})
        rules.add(list, FieldKind::PickList);
    rules.requireChoice(m_f.year, tx::kYearRequired.in(m_lang));

    rules.add(m_f.number, FieldKind::EmployeeNumber);
    rules.add(m_f.name, arabic() ? FieldKind::ArabicText : FieldKind::LatinText);
    rules.add(m_leaveMonth, FieldKind::TwoDigit);
    // The general exemption is registered as an amount in both languages, although the Arabic
    // window and the later law versions keep it read-only. The rule is thus in place whenever
    // showLawFigures opens the box for typing.
    for (QLineEdit *amount : {m_f.basicSalary, m_f.paid, m_f.profit, m_generalExemption})
        rules.add(amount, FieldKind::Amount);
    rules.add(m_f.revenue.amount, FieldKind::ItemAmount);
    rules.add(m_f.deduction.amount, FieldKind::ItemAmount);
    for (QLineEdit *shown : {m_f.revenue.total, m_f.deduction.total, m_fixedExemption, m_allowance, m_net, m_carried,
                             m_taxBase, m_tax})
        rules.add(shown, FieldKind::Display);
    if (arabic())
        rules.setEnterReformats(m_carried);
    registerMasterRecord(rules);
    registerMonthCommands(rules);
    m_finder->leaveBy(rules);
}

// Lists the fields in the order for the panel's language. The two windows differ around the save
// button, the general exemption, and the currency and calculate pair, so a new field needs its
// place checked in both.
QList<QWidget *> EmployeePanel::fieldOrder() const
{
    QList<QWidget *> order{m_f.month,        m_f.year,       m_f.number, m_f.name,       m_f.sector,    m_f.jobKind,
                           m_f.basicRate, m_f.varRate, m_period, m_leaveMonth, m_f.basicSalary};
    if (arabic())
        order << m_f.update << m_f.save;
    else
        order << m_f.save;
    order << m_f.revenue.type << m_f.revenue.amount << m_f.revenue.add << m_f.deduction.type << m_f.deduction.amount
          << m_f.deduction.add << m_f.paid;
    // The English window returns this field from trailingFields instead, so it appears once in
    // either language. The two conditions must stay opposite.
    if (arabic())
        order << m_generalExemption;
    order << m_carried << m_f.profit;
    if (arabic())
        order << m_calculate << m_f.currency;
    else
        order << m_f.currency << m_calculate;
    order << m_f.revenue.remove << m_f.deduction.remove << m_f.revenue.total << m_f.deduction.total << m_f.revenue.grid
          << m_f.deduction.grid;
    return order;
}

QList<QWidget *> EmployeePanel::trailingFields() const
{
    if (arabic())
        return {};
    return {m_generalExemption};
}

// The box and its caption are children of the frame, yet each gets the flag itself, so all three
// give the same answer when asked whether they are hidden.
void EmployeePanel::showLeaveMonth(bool shown)
{
    m_leaveMonth->setVisible(shown);
    m_leaveCaption->setVisible(shown);
    m_leaveFrame->setVisible(shown);
}

// Puts the panel's own state and fields back to those of an empty record: the flags, the figures,
// the exemption, the leave month and the work period.
void EmployeePanel::clearOwnFields()
{
    m_monthLoaded = false;
    m_taxComputed = false;
    m_taxFromFile = false;
    m_f.basicSalary->setText(QString::fromLatin1(tx::kZeroPadded));
    // The fixed exemption is not in this list, because setGeneralExemption below ends in
    // showLawFigures, which writes it.
    for (QLineEdit *e : {m_f.paid, m_allowance, m_net, m_f.profit, m_taxBase, m_tax, m_carried})
        e->setText(QString::fromLatin1(tx::kZero));
    // Goes through the setter so that m_periodExemption is reset too. With the box alone reset,
    // coming back from a later law version's month would bring up the previous employee's
    // exemption again.
    setGeneralExemption(QString::fromLatin1(tx::kOrdinaryGeneralExemption));
    showLeaveMonth(false);
    if (!arabic())
        m_leaveMonth->clear();
    // An index of -1 means no choice, so an empty record does not show the first work period as if
    // it had been picked.
    m_period->setCurrentIndex(-1);
    if (!arabic()) {
        m_f.save->setEnabled(false);
        m_f.update->setEnabled(false);
    }
    // From here on windowActivated may put the ordinary exemption back.
    m_employeeLoaded = false;
}

void EmployeePanel::fill_type_lists()
{
    db::Connection &c = db::Connection::app();
    const auto fill = [&](QComboBox *list, db::TypeKind kind) {
        // Emptied first, so that a repeated call replaces the entries and does not double them.
        list->clear();
        list->addItems(db::typeListItems(c, kind, !arabic()));
        // A combo box that was empty selects its first entry when entries are added. This takes
        // the selection away, so the clerk has to choose a type.
        list->setCurrentIndex(-1);
        QAbstractItemView *v = list->view();
        // Measured after the entries are in: a longest entry of 240 pixels and a scroll bar of 17
        // give a drop-down at least 257 wide, however narrow the box is.
        v->setMinimumWidth(v->sizeHintForColumn(0) + v->verticalScrollBar()->sizeHint().width());
    };
    fill(m_f.revenue.type, db::TypeKind::Revenue);
    fill(m_f.deduction.type, db::TypeKind::Deduction);
    // Closed after the second list, since both fills read through this connection.
    c.close();
}

void EmployeePanel::windowActivated()
{
    // Only a cleared panel goes back to the ordinary monthly exemption; the
    // exemption a loaded employee's work period gave must survive a visit
    // to a report window.
    if (!m_employeeLoaded)
        setGeneralExemption(QString::fromLatin1(tx::kOrdinaryGeneralExemption));
}

// Remembers the exemption under any law version, but writes it to the box only under the 2005
// rules. Under a later version the box keeps that law's figure, and the remembered text waits
// until the month goes back.
void EmployeePanel::setGeneralExemption(const QString &text)
{
    // Stored before showLawFigures runs, which may copy it into the box.
    m_periodExemption = text;
    if (m_flow.law().method == tax::Method::Monthly2005)
        m_generalExemption->setText(text);
    showLawFigures();
}

// Brings both exemption boxes in line with the current law version. It may be called repeatedly:
// under unchanged 2005 rules it leaves the text of the general exemption alone, so a figure typed
// by hand survives a change of month.
void EmployeePanel::showLawFigures()
{
    const tax::LawVersion &law = m_flow.law();
    // Read before m_shownLaw is overwritten, and false on the first call, when the pointer is
    // still null. Going from a 2005-rules month to a later version and back gives false, false,
    // true, and only the last of these restores the exemption.
    const bool fromLater = m_shownLaw && m_shownLaw->method != tax::Method::Monthly2005;
    // Keeps the address, not a copy, so the version returned by law() has to live at least until
    // the next call.
    m_shownLaw = &law;
    // "333.33" under the 2005 rules.
    m_fixedExemption->setText(fmt::amount0(tax::monthlyPersonalExemption(law)));
    if (law.method == tax::Method::Monthly2005) {
        // Back from a later version's month: the work period's exemption
        // again (within the 2005 rules the field keeps what it shows).
        if (fromLater)
            m_generalExemption->setText(m_periodExemption);
        // The English window lets the clerk set it by hand.
        showOnly(m_generalExemption, arabic());
        // Leaves here so that the later versions' figure and read-only state below do not
        // overwrite the box.
        return;
    }
    // Under a later version the law sets this figure, so it replaces whatever the box showed,
    // typed figures included. m_periodExemption stays untouched for the way back.
    m_generalExemption->setText(tax::ordinaryFreeSection(law));
    showOnly(m_generalExemption, true);
}

QComboBox *EmployeePanel::monthList() const
{
    return m_f.month;
}

} // namespace employee
