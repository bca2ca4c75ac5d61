#include "find/finder.h"

#include "data/connection.h"
#include "i18n/find_texts.h"
#include "ui/failure.h"
#include "ui/fields.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace find {

namespace tx = i18n::find;

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 340;

// A magnifier drawn in the button's text colour.
QIcon magnifier(const QColor &colour)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(colour, 1.8));
    g.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    g.setPen(QPen(colour, 2.6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return QIcon(p);
}

} // namespace

// ----------------------------------------------------------------- the box

FindPopup::FindPopup(i18n::Lang lang, std::vector<Employee> employees, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_lang(lang), m_matches(new Matches(lang, std::move(employees), this))
{
    setObjectName(QStringLiteral("pop_find_emp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(lang == i18n::Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    resize(kWidth, kHeight);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    auto *prompt = new QLabel(tx::kPrompt.in(lang), this);
    prompt->setObjectName(QStringLiteral("lbl_find"));
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("txt_find"));
    m_box->setClearButtonEnabled(true);
    m_box->installEventFilter(this);

    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("grd_find"));
    m_list->setModel(m_matches);
    // The focus stays in the box: the list is moved from there.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAlternatingRowColors(true);
    m_list->setWordWrap(false);
    m_list->setShowGrid(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *head = m_list->horizontalHeader();
    head->setHighlightSections(false);
    head->setSectionResizeMode(Matches::Number, QHeaderView::Fixed);
    head->resizeSection(Matches::Number, fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    head->setSectionResizeMode(Matches::Name, QHeaderView::Stretch);
    head->setSectionResizeMode(Matches::Sector, QHeaderView::Fixed);
    head->resizeSection(Matches::Sector, kWidth / 3);

    m_more = new QLabel(this);
    m_more->setObjectName(QStringLiteral("lbl_find_more"));

    v->addWidget(prompt);
    v->addWidget(m_box);
    v->addWidget(m_list, 1);
    v->addWidget(m_more);

    connect(m_box, &QLineEdit::textChanged, this, &FindPopup::typed);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) { choose(i.row()); });
    typed();
}

void FindPopup::showBelow(QWidget *anchor)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPoint corner = anchor->mapToGlobal(rtl ? anchor->rect().bottomRight() : anchor->rect().bottomLeft());
    QRect r(QPoint(rtl ? corner.x() - width() + 1 : corner.x(), corner.y() + 2), size());
    if (QScreen *s = anchor->screen()) {
        const QRect room = s->availableGeometry();
        r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() - r.width() + 1)));
        if (r.bottom() > room.bottom())
            r.moveBottom(anchor->mapToGlobal(QPoint(0, 0)).y() - 2);
    }
    move(r.topLeft());
    show();
    m_box->setFocus(Qt::PopupFocusReason);
}

void FindPopup::typed()
{
    m_matches->setTyped(m_box->text());
    if (m_matches->rowCount() > 0)
        m_list->selectionModel()->setCurrentIndex(m_matches->index(0, 0), QItemSelectionModel::ClearAndSelect
                                                                              | QItemSelectionModel::Rows);
    const qsizetype more = m_matches->matchCount() - m_matches->rowCount();
    m_more->setText(m_matches->matchCount() == 0 ? tx::kNoMatch.in(m_lang)
                    : more > 0                  ? tx::kMore.in(m_lang).arg(more)
                                                : QString());
}

void FindPopup::choose(int row)
{
    const QString number = m_matches->number(row);
    if (number.isEmpty())
        return;
    close();
    Q_EMIT chosen(number);
}

bool FindPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QApplication::sendEvent(m_list, key);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_list->currentIndex().row());
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------- the command

EmployeeFinder::EmployeeFinder(QLineEdit *number, i18n::Lang lang, QStringList sectors)
    : QObject(number), m_number(number), m_lang(lang), m_sectors(std::move(sectors)),
      m_button(new QToolButton(number->parentWidget()))
{
    m_button->setObjectName(QStringLiteral("cmd_find_emp"));
    m_button->setIcon(magnifier(m_button->palette().color(QPalette::ButtonText)));
    m_button->setToolTip(tx::kFindTip.in(lang));
    m_button->setAutoRaise(true);
    // Out of the field order: Ctrl+F reaches it from the keyboard.
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QToolButton::clicked, this, &EmployeeFinder::open);
    // A shortcut of the button: live while the button shows and is enabled
    // in the active window.
    auto *key = new QShortcut(QKeySequence::Find, m_button);
    connect(key, &QShortcut::activated, this, &EmployeeFinder::open);
    m_button->setEnabled(number->isEnabled());
    number->installEventFilter(this);
}

bool EmployeeFinder::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        m_button->setEnabled(m_number->isEnabled());
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        m_button->setVisible(!m_number->isHidden());
        break;
    default:
        break;
    }
    return false;
}

void EmployeeFinder::open()
{
    if (!m_rules || !m_number->isEnabled() || !m_number->isVisible())
        return;
    std::vector<Employee> employees;
    try {
        db::Connection &c = db::Connection::app();
        employees = readEmployees(c, m_sectors);
        if (!c.inTransaction())
            c.close();
    } catch (const db::Error &e) {
        ui::MessageBox::information(m_number->window(), ui::failureText(e, m_lang));
        return;
    }
    auto *popup = new FindPopup(m_lang, std::move(employees), m_number->window());
    connect(popup, &FindPopup::chosen, this, &EmployeeFinder::load);
    popup->showBelow(m_number);
}

void EmployeeFinder::load(const QString &number)
{
    m_number->setFocus(Qt::OtherFocusReason);
    m_number->setText(number);
    m_rules->moveOn(m_number);
}

} // namespace find
