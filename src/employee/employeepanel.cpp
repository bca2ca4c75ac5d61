#include "employee/employeepanel.h"

#include "data/catalogues.h"
#include "data/connection.h"
#include "i18n/employee_texts.h"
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

// Widths of the serial, type and amount columns of both item grids.
constexpr int kColumnTwips[3] = {500, 3000, 1900};
// Characters of a type's name the closed type lists show.
constexpr int kTypeListChars = 16;
// Rows an item grid shows without scrolling: the header, four items and the
// trailing empty row.
constexpr int kVisibleGridRows = 6;

QFrame *band(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    // A light veil over the gradient keeps the captions readable.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255, 70));
    f->setPalette(pal);
    return f;
}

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
    c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + c->view()->verticalScrollBar()->sizeHint().width());
    return c;
}

QLineEdit *box(QWidget *parent, const char *name, bool readOnly, const QString &text = QString())
{
    QLineEdit *e = ui::textBox(parent, QString::fromLatin1(name), text);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(70);
    if (readOnly) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, QColor(232, 238, 248));
        e->setPalette(pal);
    }
    return e;
}

QLabel *cap(QWidget *parent, const QString &name, const i18n::Text &text, Lang lang)
{
    return ui::caption(parent, name, text.in(lang));
}

} // namespace

EmployeePanel::EmployeePanel(Lang lang, QWidget *parent)
    : ui::Panel(QStringLiteral("pic_emp_data"), parent), m_lang(lang)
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
    root->addWidget(items, 1);
    root->addWidget(month);
    root->addWidget(commands);

    // Figures in the Arabic window stand at the right edge of their boxes,
    // whatever the direction of the text in them.
    if (arabic())
        for (QLineEdit *e : findChildren<QLineEdit *>())
            e->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);

    init_grid(1);
    init_grid(2);
    clear_emp_panel();
    m_save->setEnabled(false);
    m_update->setEnabled(false);
    m_calculate->setEnabled(false);

    connectGrids();
    connectMasterRecord();
    connectMonthCommands();
}

void EmployeePanel::buildMasterBand(QWidget *band)
{
    const Lang l = m_lang;
    auto *g = new QGridLayout(band);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);

    m_month = pick(band, "cmb_month", i18n::monthItems());
    m_year = pick(band, "cmb_year", i18n::yearItems());
    auto *date = new QHBoxLayout;
    date->setSpacing(6);
    date->addWidget(m_month);
    date->addWidget(m_year);
    date->addStretch(1);
    g->addWidget(cap(band, QStringLiteral("cap_date"), tx::kDate, l), 0, 0);
    g->addLayout(date, 0, 1, 1, 7);

    m_number = box(band, "txt_emp_num", false);
    m_number->setMaxLength(5);
    m_name = box(band, "txt_emp_name", false);
    g->addWidget(cap(band, QStringLiteral("cap_emp_num"), tx::kEmpNum, l), 1, 0);
    g->addWidget(m_number, 1, 1);
    g->addWidget(cap(band, QStringLiteral("cap_emp_name"), tx::kEmpName, l), 1, 2);
    g->addWidget(m_name, 1, 3, 1, 5);

    m_sector = pick(band, "cmb_sector", i18n::sectorItemsEmployee().in(l));
    m_jobKind = pick(band, "cmb_job_kind", i18n::jobKindItems().in(l));
    g->addWidget(cap(band, QStringLiteral("cap_sector"), tx::kSector, l), 2, 0);
    g->addWidget(m_sector, 2, 1, 1, 3);
    g->addWidget(cap(band, QStringLiteral("cap_job_kind"), tx::kJobKind, l), 2, 4);
    g->addWidget(m_jobKind, 2, 5, 1, 3);

    m_basicPercent = pick(band, "Combo2", i18n::basicInsuranceItems());
    m_basicPercent->setToolTip(tx::kBasicInsuranceTip.in(l));
    m_varPercent = pick(band, "Combo1", i18n::variableInsuranceItems());
    m_varPercent->setToolTip(tx::kVarInsuranceTip.in(l));
    m_period = pick(band, "cmb_period", i18n::workPeriodItems().in(l));
    g->addWidget(cap(band, QStringLiteral("cap_basic_insurance"), tx::kBasicInsurance, l), 3, 0);
    g->addWidget(m_basicPercent, 3, 1);
    g->addWidget(cap(band, QStringLiteral("cap_var_insurance"), tx::kVarInsurance, l), 3, 2);
    g->addWidget(m_varPercent, 3, 3);
    g->addWidget(cap(band, QStringLiteral("cap_period"), tx::kPeriod, l), 3, 4);
    g->addWidget(m_period, 3, 5);

    // The leave month, its caption and its frame come and go together.
    auto *frame = new QFrame(band);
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

    m_basicSalary = box(band, "txt_emp_basic_sal", false);
    m_save = ui::command(band, QStringLiteral("cmd_save_empdata"), tx::kSave.in(l));
    m_update = ui::command(band, tx::kUpdateName.in(l), tx::kUpdate.in(l));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(m_update);
    buttons->addWidget(m_save);
    g->addWidget(cap(band, QStringLiteral("cap_basic_sal"), tx::kBasicSalary, l), 4, 0);
    g->addWidget(m_basicSalary, 4, 1);
    g->addLayout(buttons, 4, 4, 1, 4);

    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);
}

void EmployeePanel::buildItemsBand(QWidget *band)
{
    const Lang l = m_lang;
    // Both grids show their three columns whole side by side: the margins
    // and the gap between the halves take what the 745 pixels leave.
    auto *h = new QHBoxLayout(band);
    h->setContentsMargins(2, 5, 2, 5);
    h->setSpacing(4);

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
        {m_revenueType, m_revenueAmount, m_revenueAdd, m_revenueGrid, m_revenueDelete, m_revenueTotal,
         {"cmb_erad_type", "txt_erad_amount", "cmd_erad_add", "MSFlexGrid1", "cmd_erad_delete", "txt_erad_egmaly"},
         {"cap_erad_type", "cap_erad_amount", "cap_erad_egmaly"},
         {&tx::kRevenue, &tx::kRevenueAmount, &tx::kAddRevenue, &tx::kDeleteRevenue, &tx::kTotalRevenues}},
        {m_deductionType, m_deductionAmount, m_deductionAdd, m_deductionGrid, m_deductionDelete, m_deductionTotal,
         {"cmb_esteqta3_type", "txt_esteqta3_amount", "cmd_esteqta3_add", "MSFlexGrid2", "cmd_este_delete",
          "txt_esteqta3_egmaly"},
         {"cap_esteqta3_type", "cap_esteqta3_amount", "cap_esteqta3_egmaly"},
         {&tx::kDeduction, &tx::kDeductionAmount, &tx::kAddDeduction, &tx::kDeleteDeduction, &tx::kTotalDeductions}},
    };

    for (const Half &half : halves) {
        auto *g = new QGridLayout;
        g->setHorizontalSpacing(5);
        g->setVerticalSpacing(4);

        half.type = pick(band, half.names[0], {});
        g->addWidget(ui::caption(band, QString::fromLatin1(half.captionNames[0]), half.texts[0]->in(l)), 0, 0);
        g->addWidget(half.type, 0, 1, 1, 2);

        half.amount = box(band, half.names[1], false);
        half.add = ui::command(band, QString::fromLatin1(half.names[2]), half.texts[2]->in(l));
        g->addWidget(ui::caption(band, QString::fromLatin1(half.captionNames[1]), half.texts[1]->in(l)), 1, 0);
        g->addWidget(half.amount, 1, 1);
        g->addWidget(half.add, 1, 2);

        half.grid = new ui::Grid(QString::fromLatin1(half.names[3]), band);
        half.grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        int columns = 0;
        for (int twips : kColumnTwips)
            columns += ui::px(twips);
        const int frame = 2 * half.grid->frameWidth();
        half.grid->setFixedWidth(columns + frame);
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

    auto place = [&](QWidget *field, const char *captionName, const i18n::Text &caption, int row, int pair) {
        g->addWidget(cap(band, QString::fromLatin1(captionName), caption, l), row, 2 * pair);
        g->addWidget(field, row, 2 * pair + 1);
    };

    m_fixedExemption = box(band, "Text3", true, QString::fromLatin1(tx::kFixedMonthlyExemption));
    m_paid = box(band, "txt_box", false);
    m_allowance = box(band, "txt_percent", true);
    m_net = box(band, "txt_safy", true);
    place(m_fixedExemption, "cap_monthly_exemption", tx::kMonthlyExemption, 0, 0);
    place(m_paid, "cap_box", tx::kActualPaid, 0, 1);
    place(m_allowance, "cap_percent", tx::kAllowance, 0, 2);
    place(m_net, "cap_safy", tx::kNet, 0, 3);

    // The English window lets the clerk set the general exemption by hand.
    m_generalExemption = box(band, "txt_e3faa", arabic());
    m_carried = box(band, "Text1", true);
    m_profit = box(band, "txt_profit", false);
    m_taxBase = box(band, "txt_we3aa", true);
    place(m_generalExemption, "cap_e3faa", tx::kGeneralExemption, 1, 0);
    place(m_carried, "cap_text1", tx::kCarriedExemption, 1, 1);
    place(m_profit, "cap_profit", tx::kProfitShare, 1, 2);
    place(m_taxBase, "cap_we3aa", tx::kTaxBase, 1, 3);

    m_tax = box(band, "txt_tax_amount", true);
    m_currency = pick(band, "cmb_currency", i18n::currencyItems().in(l));
    m_calculate = ui::command(band, QStringLiteral("Command1"), tx::kCalculateTax.in(l));
    place(m_tax, "cap_tax_amount", tx::kTax, 2, 0);
    place(m_currency, "cap_currency", tx::kCurrency, 2, 1);
    g->addWidget(m_calculate, 2, 5, 1, 3, Qt::AlignTrailing | Qt::AlignVCenter);

    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);
}

void EmployeePanel::buildCommandRow(QWidget *band)
{
    auto *h = new QHBoxLayout(band);
    h->setContentsMargins(8, 4, 8, 4);
    h->setSpacing(40);
    h->addStretch(1);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(12);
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
    m_lblSave = entry("lbl_save", tx::kSaveLabel);
    m_lblUpdate = entry("lbl_update", tx::kUpdateLabel);
    m_lblDelete = entry("lbl_delete", tx::kDeleteLabel);
    m_lblClear = entry("lbl_Clear", tx::kNewLabel);
    h->addStretch(1);
}

void EmployeePanel::registerFields(ui::FieldRules &rules)
{
    for (QComboBox *list : {m_month, m_year, m_sector, m_jobKind, m_basicPercent, m_varPercent, m_period,
                            m_revenueType, m_deductionType, m_currency})
        rules.add(list, FieldKind::PickList);
    rules.requireChoice(m_year, tx::kYearRequired.in(m_lang));

    rules.add(m_number, FieldKind::EmployeeNumber);
    rules.add(m_name, arabic() ? FieldKind::ArabicText : FieldKind::LatinText);
    rules.add(m_leaveMonth, FieldKind::TwoDigit);
    for (QLineEdit *amount : {m_basicSalary, m_paid, m_profit, m_generalExemption})
        rules.add(amount, FieldKind::Amount);
    rules.add(m_revenueAmount, FieldKind::ItemAmount);
    rules.add(m_deductionAmount, FieldKind::ItemAmount);
    for (QLineEdit *shown : {m_revenueTotal, m_deductionTotal, m_fixedExemption, m_allowance, m_net, m_carried,
                             m_taxBase, m_tax})
        rules.add(shown, FieldKind::Display);
    if (arabic())
        rules.setEnterReformats(m_carried);
    registerMasterRecord(rules);
    registerMonthCommands(rules);
}

QList<QWidget *> EmployeePanel::fieldOrder() const
{
    QList<QWidget *> order{m_month,        m_year,       m_number, m_name,       m_sector,    m_jobKind,
                           m_basicPercent, m_varPercent, m_period, m_leaveMonth, m_basicSalary};
    if (arabic())
        order << m_update << m_save;
    else
        order << m_save;
    order << m_revenueType << m_revenueAmount << m_revenueAdd << m_deductionType << m_deductionAmount
          << m_deductionAdd << m_paid;
    if (arabic())
        order << m_generalExemption;
    order << m_carried << m_profit;
    if (arabic())
        order << m_calculate << m_currency;
    else
        order << m_currency << m_calculate;
    order << m_revenueDelete << m_deductionDelete << m_revenueTotal << m_deductionTotal << m_revenueGrid
          << m_deductionGrid;
    return order;
}

QList<QWidget *> EmployeePanel::trailingFields() const
{
    if (arabic())
        return {};
    return {m_generalExemption};
}

ui::Grid *EmployeePanel::grid(int kind) const
{
    switch (kind) {
    case 1:
        return m_revenueGrid;
    case 2:
        return m_deductionGrid;
    default:
        return nullptr;
    }
}

void EmployeePanel::init_grid(int kind)
{
    ui::Grid *g = grid(kind);
    if (!g)
        return;
    const QString headers[3] = {tx::kGridSerial.in(m_lang),
                                (kind == 1 ? tx::kGridRevenue : tx::kGridDeduction).in(m_lang),
                                tx::kGridAmount.in(m_lang)};
    g->setRowCount(2);
    for (int c = 0; c < 3; ++c) {
        g->setColumnWidthTwips(c, kColumnTwips[c]);
        g->setCell(0, c, headers[c]);
    }
}

void EmployeePanel::clear_grid(int kind)
{
    ui::Grid *g = grid(kind);
    if (!g)
        return;
    g->setRowCount(2);
    for (int c = 0; c < 3; ++c) {
        g->setColumnWidthTwips(c, kColumnTwips[c]);
        g->setCell(1, c, QString());
    }
    g->clearSelection();
}

void EmployeePanel::showLeaveMonth(bool shown)
{
    m_leaveMonth->setVisible(shown);
    m_leaveCaption->setVisible(shown);
    m_leaveFrame->setVisible(shown);
}

void EmployeePanel::clear_emp_panel()
{
    m_monthLoaded = false;
    m_taxComputed = false;
    const QString zero = QString::fromLatin1(tx::kZero);
    m_number->clear();
    m_name->clear();
    m_sector->setCurrentIndex(-1);
    m_varPercent->setCurrentIndex(-1);
    m_basicPercent->setCurrentIndex(-1);
    m_basicSalary->setText(QString::fromLatin1(tx::kZeroPadded));
    m_jobKind->setCurrentIndex(-1);
    m_currency->setCurrentIndex(-1);
    m_revenueType->setCurrentIndex(-1);
    m_revenueAmount->setText(zero);
    m_revenueTotal->setText(zero);
    m_deductionType->setCurrentIndex(-1);
    m_deductionAmount->setText(zero);
    m_deductionTotal->setText(QString::fromLatin1(tx::kFixedMonthlyExemption));
    for (QLineEdit *e : {m_paid, m_allowance, m_net, m_profit, m_taxBase, m_tax, m_carried})
        e->setText(zero);
    clear_grid(1);
    clear_grid(2);
    m_generalExemption->setText(QString::fromLatin1(tx::kOrdinaryGeneralExemption));
    showLeaveMonth(false);
    if (!arabic())
        m_leaveMonth->clear();
    m_period->setCurrentIndex(-1);
    if (!arabic()) {
        m_save->setEnabled(false);
        m_update->setEnabled(false);
    }
    m_employeeLoaded = false;
}

void EmployeePanel::fill_type_lists()
{
    db::Connection &c = db::Connection::app();
    const auto fill = [&](QComboBox *list, db::TypeKind kind) {
        list->clear();
        list->addItems(db::typeListItems(c, kind, !arabic()));
        list->setCurrentIndex(-1);
        QAbstractItemView *v = list->view();
        v->setMinimumWidth(v->sizeHintForColumn(0) + v->verticalScrollBar()->sizeHint().width());
    };
    fill(m_revenueType, db::TypeKind::Revenue);
    fill(m_deductionType, db::TypeKind::Deduction);
    c.close();
}

void EmployeePanel::windowActivated()
{
    // Only a cleared panel goes back to the ordinary monthly exemption; the
    // exemption a loaded employee's work period gave must survive a visit
    // to a report window.
    if (!m_employeeLoaded)
        m_generalExemption->setText(QString::fromLatin1(tx::kOrdinaryGeneralExemption));
}

QComboBox *EmployeePanel::monthList() const
{
    return m_month;
}

db::MonthKey EmployeePanel::monthKey() const
{
    return db::monthKey(m_number->text(), m_month->currentText(), m_year->currentText());
}

} // namespace employee
