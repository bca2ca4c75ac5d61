#include "employer/employerpanel.h"

#include "data/calendar.h"
#include "data/catalogues.h"
#include "data/connection.h"
#include "data/formats.h"
#include "find/finder.h"
#include "i18n/employer_texts.h"
#include "i18n/import_texts.h"
#include "tax/laws.h"
#include "ui/fields.h"
#include "ui/form.h"
#include "ui/geometry.h"
#include "ui/grid.h"
#include "ui/labelbutton.h"
#include "ui/messagebox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace employer {

using i18n::Lang;
using ui::FieldKind;
namespace tx = i18n::employer;

namespace {

// Visible grid rows: the header, nine items and the trailing empty row.
constexpr int kGridVisibleRows = 11;
constexpr int kAmountWidth = 90;

QFrame *band(QWidget *parent, const char *name)
{
    return ui::band(parent, QString::fromLatin1(name));
}

QLineEdit *amountBox(QWidget *parent, const char *name, const char *text)
{
    QLineEdit *e = ui::textBox(parent, QString::fromLatin1(name), QString::fromLatin1(text));
    e->setFixedWidth(kAmountWidth);
    return e;
}

QLineEdit *displayBox(QWidget *parent, const char *name, const char *text)
{
    QLineEdit *e = amountBox(parent, name, text);
    e->setReadOnly(true);
    return e;
}

// A type pick list sized for the half of the items band, however long the
// catalogue names are.
QComboBox *typeList(QWidget *parent, const char *name)
{
    QComboBox *c = ui::pickList(parent, QString::fromLatin1(name), {});
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    c->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return c;
}

ui::LabelButton *commandLabel(QWidget *parent, const char *name, const i18n::Text &text, Lang lang)
{
    auto *l = new ui::LabelButton(QString::fromLatin1(name), text.in(lang), parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 2);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(90);
    l->setMargin(3);
    return l;
}

void fillList(QComboBox *list, const QStringList &items)
{
    list->addItems(items);
    list->setCurrentIndex(-1);
}

} // namespace

EmployerPanel::EmployerPanel(Lang lang, QWidget *parent)
    : ui::Panel(QStringLiteral("pic_dist_data"), parent), m_lang(lang),
      m_flow(this, lang, payroll::items::Level::Employer, tx::kLevelTexts, m_f, *this)
{
    build();
    init_dist_grid(1);
    init_dist_grid(2);
    showDataEntryView();
    connectEmployeeEntry();
    connectTax();
    for (QComboBox *date : {m_f.month, m_f.year}) {
        connect(date, &QComboBox::currentIndexChanged, this, &EmployerPanel::showLawFigures);
        connect(date, &QComboBox::currentIndexChanged, this, &EmployerPanel::showMonthState);
    }
}

QLabel *EmployerPanel::caption(QWidget *parent, const char *name, const i18n::Text &text)
{
    QLabel *l = ui::caption(parent, QString::fromLatin1(name), text.in(m_lang));
    m_dataEntry << l;
    return l;
}

void EmployerPanel::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 6, 4, 6);
    outer->setSpacing(6);

    // Heading with the month and year of the work.
    auto *head = new QHBoxLayout();
    head->setContentsMargins(6, 0, 6, 0);
    m_heading = ui::caption(this, QStringLiteral("lbl_dist_title"), tx::kHeading.in(m_lang));
    QFont hf = m_heading->font();
    hf.setBold(true);
    hf.setPointSizeF(hf.pointSizeF() + 5);
    m_heading->setFont(hf);
    m_date = ui::caption(this, QStringLiteral("lbl_dist_date"), tx::kDate.in(m_lang));
    QFont df = m_date->font();
    df.setBold(true);
    m_date->setFont(df);
    m_f.month = ui::pickList(this, QStringLiteral("cmb_dist_month"), i18n::monthItems());
    m_f.year = ui::pickList(this, QStringLiteral("cmb_dist_year"), calendar::yearItems());
    head->addWidget(m_heading);
    head->addStretch(1);
    head->addWidget(m_date);
    head->addWidget(m_f.month);
    head->addWidget(m_f.year);
    outer->addLayout(head);

    outer->addWidget(buildTaxFrame(), 0, Qt::AlignHCenter);
    outer->addWidget(buildEmployeeBand());
    outer->addWidget(buildItemsBand());
    outer->addWidget(buildMonthBand());
    outer->addWidget(buildCommandBand());
    outer->addStretch(1);
}

QFrame *EmployerPanel::buildEmployeeBand()
{
    QFrame *f = band(this, "fra_dist_emp");
    m_dataEntry << f;
    auto *g = new QGridLayout(f);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);

    m_f.number = ui::textBox(f, QStringLiteral("txt_emp_num_dist"));
    m_f.number->setMaxLength(5);
    m_f.number->setFixedWidth(kAmountWidth);
    m_finder = new find::EmployeeFinder(m_f.number, m_lang, i18n::sectorItems().in(m_lang));
    m_f.name = ui::textBox(f, QStringLiteral("txt_emp_name_dist"));
    m_f.sector = ui::pickList(f, QStringLiteral("cmb_sector_type"), i18n::sectorItems().in(m_lang));
    m_f.jobKind = ui::pickList(f, QStringLiteral("cmb_job_type"), i18n::jobKindItems().in(m_lang));
    m_f.basicRate = ui::pickList(f, QStringLiteral("cmb_basic_insurance"), i18n::basicInsuranceItems());
    m_f.varRate = ui::pickList(f, QStringLiteral("cmb_var_insurance"), i18n::variableInsuranceItems());
    m_f.basicSalary = amountBox(f, "txt_basic_sal", tx::kZeroPadded);
    m_monthExempt = displayBox(f, "txt_month_exempt_dist", tx::kFixedMonthlyExemption);
    m_f.save = ui::command(f, QStringLiteral("cmd_save_dist"), tx::kSave.in(m_lang));
    m_f.update = ui::command(f, tx::kUpdateName.in(m_lang), tx::kUpdate.in(m_lang));
    m_f.save->setEnabled(false);
    m_f.update->setEnabled(false);
    m_dataEntry << m_f.number << m_f.name << m_f.sector << m_f.jobKind << m_f.basicRate << m_f.varRate << m_f.basicSalary
                << m_monthExempt << m_f.save << m_f.update;

    // Two columns of captioned fields; the commands close the last row.
    const auto lead = Qt::AlignLeft | Qt::AlignVCenter; // mirrored in the Arabic window
    g->addWidget(caption(f, "lbl_emp_num_dist", tx::kEmpNum), 0, 0);
    auto *number = new QHBoxLayout();
    number->setSpacing(2);
    number->addWidget(m_f.number);
    number->addWidget(m_finder->button());
    number->addStretch(1);
    g->addLayout(number, 0, 1);
    g->addWidget(caption(f, "lbl_emp_name_dist", tx::kEmpName), 0, 2);
    g->addWidget(m_f.name, 0, 3);

    g->addWidget(caption(f, "lbl_sector_type", tx::kSector), 1, 0);
    g->addWidget(m_f.sector, 1, 1, lead);
    g->addWidget(caption(f, "lbl_job_type", tx::kJobKind), 1, 2);
    g->addWidget(m_f.jobKind, 1, 3, lead);

    g->addWidget(caption(f, "lbl_basic_insurance", tx::kBasicInsurance), 2, 0);
    g->addWidget(m_f.basicRate, 2, 1, lead);
    g->addWidget(caption(f, "lbl_var_insurance", tx::kVarInsurance), 2, 2);
    g->addWidget(m_f.varRate, 2, 3, lead);

    g->addWidget(caption(f, "lbl_basic_sal", tx::kBasicSalary), 3, 0);
    g->addWidget(m_f.basicSalary, 3, 1, lead);
    g->addWidget(caption(f, "lbl_month_exempt_dist", tx::kMonthlyExemption), 3, 2);
    auto *last = new QHBoxLayout();
    last->addWidget(m_monthExempt);
    last->addStretch(1);
    last->addWidget(m_f.save);
    last->addWidget(m_f.update);
    g->addLayout(last, 3, 3);
    g->setColumnMinimumWidth(1, 230);
    g->setColumnStretch(3, 1);
    return f;
}

QFrame *EmployerPanel::buildItemsBand()
{
    QFrame *f = band(this, "fra_dist_items");
    m_dataEntry << f;
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(2, 5, 2, 5);
    h->setSpacing(2);

    struct Half {
        QComboBox *&type;
        QLineEdit *&amount;
        QPushButton *&add;
        QPushButton *&remove;
        ui::Grid *&grid;
        QLineEdit *&total;
        const char *names[6]; // type, amount, add, delete, grid, total
        const char *captions[3];
        const i18n::Text *texts[5]; // type, amount, add, delete, total
        const char *totalStart;
    };
    const Half halves[2] = {
        {m_f.revenue.type, m_f.revenue.amount, m_f.revenue.add, m_f.revenue.remove, m_f.revenue.grid, m_f.revenue.total,
         {"cmb_irad", "txt_irad_amt", "cmd_add_irad", "cmd_delete_irad", "MSFlexGrid5", "txt_total_irad"},
         {"lbl_irad", "lbl_irad_amt", "lbl_total_irad"},
         {&tx::kRevenue, &tx::kRevenueAmount, &tx::kAddRevenue, &tx::kDeleteRevenue, &tx::kTotalRevenues},
         tx::kZero},
        {m_f.deduction.type, m_f.deduction.amount, m_f.deduction.add, m_f.deduction.remove, m_f.deduction.grid, m_f.deduction.total,
         {"cmb_exemption", "txt_exepmtion_amt", "cmd_add_exemption", "cmd_delete_exemption", "MSFlexGrid6",
          "txt_total_exemption"},
         {"lbl_exemption", "lbl_exepmtion_amt", "lbl_total_exemption"},
         {&tx::kDeduction, &tx::kDeductionAmount, &tx::kAddDeduction, &tx::kDeleteDeduction, &tx::kTotalDeductions},
         tx::kFixedMonthlyExemption},
    };

    for (int i = 0; i < 2; ++i) {
        const Half &s = halves[i];
        if (i == 1) {
            auto *line = new QFrame(f);
            line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            m_dataEntry << line;
            h->addWidget(line);
        }
        s.type = typeList(f, s.names[0]);
        s.amount = amountBox(f, s.names[1], tx::kZero);
        s.add = ui::command(f, QString::fromLatin1(s.names[2]), s.texts[2]->in(m_lang));
        s.remove = ui::command(f, QString::fromLatin1(s.names[3]), s.texts[3]->in(m_lang));
        s.grid = new ui::Grid(QString::fromLatin1(s.names[4]), f);
        s.total = displayBox(f, s.names[5], s.totalStart);
        m_dataEntry << s.type << s.amount << s.add << s.remove << s.grid << s.total;

        s.grid->setFixedHeight(kGridVisibleRows * s.grid->verticalHeader()->defaultSectionSize() +
                               2 * s.grid->frameWidth());
        s.grid->setFixedWidth(payroll::itemGridWidth(s.grid));

        auto *v = new QGridLayout();
        v->setHorizontalSpacing(6);
        v->setVerticalSpacing(5);
        v->addWidget(caption(f, s.captions[0], *s.texts[0]), 0, 0);
        v->addWidget(s.type, 0, 1, 1, 3);
        v->addWidget(caption(f, s.captions[1], *s.texts[1]), 1, 0);
        v->addWidget(s.amount, 1, 1);
        v->setColumnStretch(2, 1);
        v->addWidget(s.add, 1, 3);
        v->addWidget(s.grid, 2, 0, 1, 4);
        auto *foot = new QHBoxLayout();
        foot->addWidget(s.remove);
        foot->addStretch(1);
        foot->addWidget(caption(f, s.captions[2], *s.texts[4]));
        foot->addWidget(s.total);
        v->addLayout(foot, 3, 0, 1, 4);
        h->addLayout(v);
    }
    return f;
}

QFrame *EmployerPanel::buildMonthBand()
{
    QFrame *f = band(this, "fra_dist_month");
    m_dataEntry << f;
    auto *h = new QHBoxLayout(f);
    h->setContentsMargins(8, 6, 8, 6);
    h->setSpacing(6);
    m_f.paid = amountBox(f, "txt_actual_paied", tx::kZero);
    m_f.profit = amountBox(f, "txt_prfit_share", tx::kZero);
    m_f.currency = ui::pickList(f, QStringLiteral("cmb_currency_type"), i18n::currencyItems().in(m_lang));
    m_dataEntry << m_f.paid << m_f.profit << m_f.currency;

    h->addWidget(caption(f, "lbl_actual_paied", tx::kActualPaid));
    h->addWidget(m_f.paid);
    h->addSpacing(18);
    h->addWidget(caption(f, "lbl_prfit_share", tx::kProfitShare));
    h->addWidget(m_f.profit);
    h->addSpacing(18);
    h->addWidget(caption(f, "lbl_currency_type", tx::kCurrency));
    h->addWidget(m_f.currency);
    h->addStretch(1);
    return f;
}

QFrame *EmployerPanel::buildCommandBand()
{
    QFrame *f = band(this, "fra_dist_commands");
    m_dataEntry << f;
    QHBoxLayout *h = payroll::commandRowUnderMarker(f, m_f, 5);
    h->setSpacing(24);
    m_f.saveMonth = commandLabel(f, "lbl_save_dist", tx::kSaveLabel, m_lang);
    m_f.updateMonth = commandLabel(f, "lbl_update_dist", tx::kUpdateLabel, m_lang);
    m_f.deleteMonth = commandLabel(f, "lbl_delete_dist", tx::kDeleteLabel, m_lang);
    m_newDist = commandLabel(f, "lbl_new_dist", tx::kNewLabel, m_lang);
    m_f.fromLastMonth = commandLabel(f, "lbl_from_last_month", tx::kFromLastMonth, m_lang);
    h->addStretch(1);
    for (ui::LabelButton *l : {m_f.saveMonth, m_f.updateMonth, m_f.deleteMonth, m_newDist, m_f.fromLastMonth}) {
        m_dataEntry << l;
        h->addWidget(l);
    }
    h->addStretch(1);
    return f;
}

QFrame *EmployerPanel::buildTaxFrame()
{
    m_taxFrame = band(this, "fra_tax");
    auto *rows = new QVBoxLayout(m_taxFrame);
    rows->setContentsMargins(24, 16, 24, 16);
    rows->setSpacing(12);
    auto *h = new QHBoxLayout;
    h->setSpacing(24);
    rows->addLayout(h);
    m_calculateTax = ui::command(m_taxFrame, QStringLiteral("cmd_calculate_tax"), tx::kCalculateTax.in(m_lang));
    m_print = ui::command(m_taxFrame, tx::kPrintName.in(m_lang), tx::kPrint.in(m_lang));
    m_carry = ui::command(m_taxFrame, QStringLiteral("cmd_carry_month"), tx::kCarryMonth.in(m_lang));
    for (QPushButton *b : {m_carry, m_calculateTax, m_print}) {
        b->setMinimumSize(150, 34);
        h->addWidget(b);
    }
    // The month from a spreadsheet, on a row of its own.
    auto *fromFile = new QHBoxLayout;
    fromFile->setSpacing(24);
    rows->addLayout(fromFile);
    m_import = ui::command(m_taxFrame, QStringLiteral("cmd_import_month"), i18n::imports::kImportMonth.in(m_lang));
    m_template = ui::command(m_taxFrame, QStringLiteral("cmd_save_import_template"),
                             i18n::imports::kSaveTemplate.in(m_lang));
    for (QPushButton *b : {m_import, m_template}) {
        b->setMinimumSize(150, 34);
        fromFile->addWidget(b);
    }
    fromFile->addStretch(1);
    // The month's state on a row of its own under the commands.
    m_monthState = ui::caption(m_taxFrame, QStringLiteral("lbl_month_state"), QString());
    m_monthState->setAlignment(Qt::AlignCenter);
    m_monthState->setMargin(4);
    rows->addWidget(m_monthState);
    return m_taxFrame;
}

void EmployerPanel::registerFields(ui::FieldRules &rules)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_f.month, m_f.year, m_f.sector, m_f.jobKind, m_f.basicRate,
                                                       m_f.varRate, m_f.revenue.type, m_f.deduction.type, m_f.currency})
        rules.add(w, FieldKind::PickList);
    rules.add(m_f.number, FieldKind::EmployeeNumber);
    rules.add(m_f.name, m_lang == Lang::Arabic ? FieldKind::ArabicText : FieldKind::LatinText);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_f.basicSalary, m_f.revenue.amount, m_f.deduction.amount, m_f.paid, m_f.profit})
        rules.add(w, FieldKind::Amount);
    for (QWidget *w : std::initializer_list<QWidget *>{m_f.revenue.total, m_f.deduction.total, m_monthExempt})
        rules.add(w, FieldKind::Display);
    m_rules = &rules;
    registerEmployeeEntry(rules);
    m_finder->leaveBy(rules);
}

QList<QWidget *> EmployerPanel::fieldOrder() const
{
    return {m_f.month,          m_f.year,         m_f.number,         m_f.name,          m_f.sector,
            m_f.jobKind,        m_f.basicRate, m_f.varRate, m_f.basicSalary,         m_f.save,
            m_f.revenue.type,           m_f.revenue.amount,      m_f.revenue.add,        m_f.deduction.type,        m_f.deduction.amount,
            m_f.deduction.add,   m_f.paid,   m_f.profit,    m_f.currency,
            // then the delete commands, the grids and the remaining commands
            m_f.revenue.remove,     m_f.deduction.remove, m_f.revenue.grid,    m_f.deduction.grid,    m_f.update,
            m_carry, m_calculateTax,   m_print, m_import, m_template,
            // and the read-only displays, which Enter leaves like any field
            m_f.revenue.total,      m_f.deduction.total, m_monthExempt};
}

void EmployerPanel::clearOwnFields()
{
    // The English window keeps the previous employee's basic salary and
    // private-fund payment on screen.
    if (m_lang == Lang::Arabic) {
        m_f.basicSalary->setText(QString::fromLatin1(tx::kZeroPadded));
        m_f.paid->setText(QString::fromLatin1(tx::kZero));
    }
}

void EmployerPanel::fill_type_lists()
{
    const bool english = m_lang == Lang::English;
    db::Connection &c = db::Connection::app();
    m_f.revenue.type->clear();
    fillList(m_f.revenue.type, db::typeListItems(c, db::TypeKind::Revenue, english));
    m_f.deduction.type->clear();
    fillList(m_f.deduction.type, db::typeListItems(c, db::TypeKind::Deduction, english));
    c.close();
}

void EmployerPanel::showDataEntryView()
{
    m_taxFrame->hide();
    m_date->show();
    for (QWidget *w : std::as_const(m_dataEntry))
        w->show();
}

void EmployerPanel::showTaxView()
{
    // A month carried on the data-entry view is not taken into a tax run.
    m_flow.dropCarried();
    for (QWidget *w : std::as_const(m_dataEntry))
        w->hide();
    // The English window drops the date caption with the data-entry view.
    m_date->setVisible(m_lang == Lang::Arabic);
    m_taxFrame->show();
    showMonthState();
}

void EmployerPanel::showLawFigures()
{
    // "333.33" under the 2005 rules.
    m_monthExempt->setText(fmt::amount0(tax::monthlyPersonalExemption(m_flow.law())));
}

void EmployerPanel::hideEvent(QHideEvent *e)
{
    m_flow.panelHidden(e);
    ui::Panel::hideEvent(e);
}

QComboBox *EmployerPanel::monthList() const
{
    return m_f.month;
}

} // namespace employer
