#include "catalogue/typespanel.h"

#include "data/catalogues.h"
#include "data/connection.h"
#include "data/formats.h"
#include "i18n/catalogue_texts.h"
#include "ui/fields.h"
#include "ui/geometry.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

using i18n::Lang;
using ui::FieldKind;
namespace tx = i18n::catalogue;

namespace {

// Column widths in twips: as laid out, and after every emptying.
constexpr int kLaidOut[3] = {500, 1900, 3000};
constexpr int kEmptied[3] = {500, 3000, 1900};
// Visible grid rows: the header, the installed catalogue and a few new types.
constexpr int kGridVisibleRows = 25;
// The code an empty catalogue offers first: the one after the codes that
// carry a fixed role wherever they occur (revenue 00 to 22, deduction 01 to
// 07), so a new type never takes one of those roles by chance.
constexpr long long kFirstFreeRevenue = 23;
constexpr long long kFirstFreeDeduction = 8;
// Codes have two digits: after 99 no code is left.
constexpr long long kLastCode = 99;

// One catalogue row as the pick-list items carry it: code, " - ", name.
struct Row {
    QString code;
    QString name;
};

QList<Row> catalogueRows(db::TypeKind kind, bool english)
{
    static const QString sep = QStringLiteral(" - ");
    QList<Row> rows;
    for (const QString &item : db::typeListItems(db::Connection::app(), kind, english)) {
        const qsizetype at = item.indexOf(sep);
        rows.append({item.left(at), item.mid(at + sep.size())});
    }
    return rows;
}

} // namespace

TypesPanel::TypesPanel(Lang lang, QWidget *parent) : ui::Panel(QStringLiteral("pic_other"), parent), m_lang(lang)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 8, 4, 8);
    outer->setSpacing(8);

    m_title = ui::caption(this, QStringLiteral("lbl_other_title"), tx::kTitle.in(lang));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 5);
    m_title->setFont(f);
    m_title->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_title);

    auto *halves = new QHBoxLayout();
    halves->setSpacing(2);
    halves->addWidget(buildHalf(m_revenue, true));
    auto *line = new QFrame(this);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    halves->addWidget(line);
    halves->addWidget(buildHalf(m_deduction, false));
    outer->addLayout(halves);
    outer->addStretch(1);

    init_grid();
}

QWidget *TypesPanel::buildHalf(Half &half, bool revenue)
{
    auto *box = new QWidget(this);
    box->setObjectName(QString::fromLatin1(revenue ? "fra_other_erad" : "fra_other_esteqtaa"));
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);

    const QString codeName = QString::fromLatin1(revenue ? "txt_other_erad_code" : "txt_other_esteqtaa_code");
    half.code = ui::textBox(box, codeName);
    half.code->setReadOnly(true);
    half.code->setMaxLength(2);
    half.code->setFixedWidth(40);
    half.code->setAlignment(Qt::AlignCenter);
    half.name = ui::textBox(box, QString::fromLatin1(revenue ? "txt_other_erad" : "txt_other_esteqtaa"));
    half.add = ui::command(box, QString::fromLatin1(revenue ? "Command2" : "Command4"),
                           (revenue ? tx::kAddRevenue : tx::kAddDeduction).in(m_lang));
    half.grid = new ui::Grid(QString::fromLatin1(revenue ? "MSFlexGrid3" : "MSFlexGrid4"), box);
    int width = 2 * half.grid->frameWidth();
    for (int t : kLaidOut)
        width += ui::px(t);
    half.grid->setFixedSize(width, kGridVisibleRows * half.grid->verticalHeader()->defaultSectionSize() +
                                       2 * half.grid->frameWidth());

    g->addWidget(ui::caption(box, QString::fromLatin1(revenue ? "lbl_other_erad_code" : "lbl_other_esteqtaa_code"),
                             (revenue ? tx::kRevenueCode : tx::kDeductionCode).in(m_lang)),
                 0, 0);
    g->addWidget(half.code, 0, 1, Qt::AlignLeft | Qt::AlignVCenter); // mirrored in the Arabic window
    g->addWidget(ui::caption(box, QString::fromLatin1(revenue ? "lbl_other_erad" : "lbl_other_esteqtaa"),
                             (revenue ? tx::kRevenueName : tx::kDeductionName).in(m_lang)),
                 1, 0);
    g->addWidget(half.name, 1, 1, 1, 2);
    g->addWidget(half.add, 2, 2, Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(half.grid, 3, 0, 1, 3);
    g->setColumnStretch(2, 1);

    connect(half.add, &QPushButton::clicked, this, [this, revenue] { addType(revenue); });
    connect(half.grid, &ui::Grid::rowClicked, this, [this, grid = half.grid](int row) { gridClicked(grid, row); });
    return box;
}

void TypesPanel::registerFields(ui::FieldRules &rules)
{
    const FieldKind text = m_lang == Lang::Arabic ? FieldKind::ArabicText : FieldKind::LatinText;
    for (const Half *h : {&m_revenue, &m_deduction}) {
        rules.add(h->code, FieldKind::Display);
        rules.add(h->name, text);
    }
}

QList<QWidget *> TypesPanel::fieldOrder() const
{
    return {m_revenue.code,   m_revenue.name,   m_revenue.add,   m_revenue.grid,
            m_deduction.code, m_deduction.name, m_deduction.add, m_deduction.grid};
}

void TypesPanel::init_grid()
{
    // The deduction grid first, then the revenue grid.
    const struct {
        ui::Grid *grid;
        const i18n::Text *headers[3];
    } layouts[2] = {
        {m_deduction.grid, {&tx::kGridSerial, &tx::kGridDeductionCode, &tx::kGridDeductionName}},
        {m_revenue.grid, {&tx::kGridSerial, &tx::kGridRevenueCode, &tx::kGridRevenueName}},
    };
    for (const auto &l : layouts) {
        l.grid->setRowCount(2);
        for (int c = 0; c < 3; ++c) {
            l.grid->setColumnWidthTwips(c, kLaidOut[c]);
            l.grid->setCell(0, c, l.headers[c]->in(m_lang));
        }
    }
}

void TypesPanel::clear_grid()
{
    for (ui::Grid *g : {m_revenue.grid, m_deduction.grid}) {
        g->setRowCount(2);
        for (int c = 0; c < 3; ++c) {
            g->setColumnWidthTwips(c, kEmptied[c]);
            g->setCell(1, c, QString());
        }
    }
}

void TypesPanel::fill_grid()
{
    const bool english = m_lang == Lang::English;
    for (const auto &[half, kind] : {std::pair{&m_revenue, db::TypeKind::Revenue},
                                     std::pair{&m_deduction, db::TypeKind::Deduction}}) {
        ui::Grid *g = half->grid;
        long long largest = -1;
        for (const Row &row : catalogueRows(kind, english)) {
            const int r = g->rowCount() - 1; // the trailing empty row
            g->setCell(r, 0, QString::number(r));
            g->setCell(r, 1, row.code);
            g->setCell(r, 2, row.name);
            g->setRowCount(r + 2);
            largest = std::max(largest, static_cast<long long>(fmt::number(row.code)));
        }
        if (largest < 0)
            largest = (kind == db::TypeKind::Revenue ? kFirstFreeRevenue : kFirstFreeDeduction) - 1;
        half->code->setText(largest < kLastCode ? fmt::twoDigits(largest + 1) : QString());
    }
    db::Connection::app().close();
}

void TypesPanel::addType(bool revenue)
{
    Half &half = revenue ? m_revenue : m_deduction;
    // The box offers no code once 99 is taken.
    if (half.code->text().isEmpty()) {
        ui::MessageBox::information(this, (revenue ? tx::kNoRevenueCodeLeft : tx::kNoDeductionCodeLeft).in(m_lang));
        return;
    }
    // A name of blanks only would be stored empty: it counts as no name.
    const QString name = fmt::name(half.name->text());
    if (name.isEmpty()) {
        ui::MessageBox::information(this, (revenue ? tx::kEnterRevenueName : tx::kEnterDeductionName).in(m_lang));
        half.name->setFocus(Qt::OtherFocusReason);
        return;
    }
    db::insertType(db::Connection::app(), revenue ? db::TypeKind::Revenue : db::TypeKind::Deduction,
                   m_lang == Lang::English, fmt::twoDigits(half.code->text()), name);
    clear_grid();
    fill_grid();
    half.name->clear();
}

void TypesPanel::gridClicked(const ui::Grid *grid, int row)
{
    const int rows = grid->rowCount();
    if (rows <= 2 || row >= rows - 1)
        ui::MessageBox::information(this, tx::kInvalidRecord.in(m_lang));
}

} // namespace catalogue
