#include "ui/fields.h"

#include "data/formats.h"
#include "ui/form.h"
#include "ui/messagebox.h"
#include "ui/textentry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace ui {

const QString kArabicLetters = QStringLiteral("دجحخهعغفقثصضذطكمنتالبيسشظزوةىلارؤءئألأ ");
const QString kLatinLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ. ");

namespace {

// Keys that edit or move within the text without typing a character.
bool editingKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Amount fields: entering one selects its text, so that typing replaces it.
bool selectsOnEntry(FieldKind k)
{
    return k == FieldKind::Amount || k == FieldKind::ItemAmount;
}

// The work panel a widget lies on; its window when it lies on none.
QWidget *panelOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<Panel *>(p) || p->isWindow())
            return p;
    return nullptr;
}

// The clerk moves from `field` on to another field of its panel, by Tab,
// Enter or a click. A command that puts the focus somewhere, a panel that
// is hidden, a drop-down that opens or another window are no leaving.
bool leftForAField(QWidget *field, Qt::FocusReason reason)
{
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
        return false;
    QWidget *next = QApplication::focusWidget();
    return next && next != field && field->isVisible() && panelOf(next) == panelOf(field);
}

// The letters a key of the Arabic keyboard stands for when it sends one
// presentation form (the lam-alef keys send a ligature); empty when the
// character is no such form or a letter it stands for is not accepted.
QString lettersOf(const QString &typed)
{
    if (typed.size() != 1)
        return QString();
    const QChar c = typed.front();
    switch (c.decompositionTag()) {
    case QChar::Isolated:
    case QChar::Final:
    case QChar::Initial:
    case QChar::Medial:
        break;
    default:
        return QString();
    }
    const QString letters = c.decomposition();
    for (const QChar l : letters)
        if (!kArabicLetters.contains(l))
            return QString();
    return letters;
}

} // namespace

FieldRules::FieldRules(QWidget *window) : QObject(window), m_window(window) {}

void FieldRules::add(QWidget *field, FieldKind kind)
{
    m_kinds.insert(field, kind);
    field->installEventFilter(this);
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        // Pastes, drops and input methods go through the same rules as typed
        // keys (textentry.h), so the line edit keeps its menu and drops.
        switch (kind) {
        case FieldKind::EmployeeNumber:
            edit->setMaxLength(5);
            break;
        case FieldKind::TwoDigit:
            edit->setMaxLength(2);
            break;
        case FieldKind::Year:
            edit->setMaxLength(4);
            break;
        case FieldKind::ArabicText:
        case FieldKind::LatinText:
            edit->setMaxLength(std::min(edit->maxLength(), kNameLength));
            break;
        case FieldKind::Display:
            edit->setReadOnly(true);
            break;
        case FieldKind::PickList:
        case FieldKind::Amount: // its length is kept by the entry rules (textentry.h)
        case FieldKind::ItemAmount:
            break;
        }
    }
}

FieldKind FieldRules::kind(QWidget *field) const
{
    return m_kinds.value(field, FieldKind::Display);
}

void FieldRules::setOrder(const QList<QWidget *> &order)
{
    m_order.clear();
    for (QWidget *w : order) {
        m_order.append(w);
        if (!m_kinds.contains(w))
            w->installEventFilter(this);
    }
    // Tab follows the same order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FieldRules::setEnterReformats(QWidget *field)
{
    m_enterReformats.append(field);
}

void FieldRules::onLeave(QWidget *field, std::function<bool()> check)
{
    m_leave.insert(field, std::move(check));
    field->installEventFilter(this);
}

void FieldRules::requireChoice(QComboBox *list, const QString &message)
{
    onLeave(list, [this, list, message] {
        if (list->currentIndex() >= 0)
            return true;
        MessageBox::information(m_window, message);
        return false;
    });
}

void FieldRules::focusNext(QWidget *from)
{
    const qsizetype at = m_order.indexOf(from);
    if (at < 0)
        return;
    for (qsizetype step = 1; step < m_order.size(); ++step) {
        QWidget *w = m_order[(at + step) % m_order.size()];
        if (w && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void FieldRules::reformat(QWidget *field)
{
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        return;
    const QString t = edit->text();
    QString out = t;
    switch (kind(field)) {
    case FieldKind::Amount:
    case FieldKind::ItemAmount:
        out = fmt::reformatAmount(t);
        break;
    case FieldKind::EmployeeNumber:
        out = fmt::fiveDigits(t);
        break;
    case FieldKind::TwoDigit:
        out = fmt::twoDigits(t);
        break;
    case FieldKind::Year:
        out = fmt::fourDigits(t);
        break;
    case FieldKind::Display:
        if (m_enterReformats.contains(field))
            out = fmt::reformatAmount(t);
        break;
    default:
        break;
    }
    if (out != t)
        edit->setText(out);
}

void FieldRules::moveOn(QWidget *field)
{
    reformat(field);
    focusNext(field);
}

bool FieldRules::keyPress(QWidget *field, QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        // A command that has the focus is pressed, as everywhere on the desktop.
        if (auto *button = qobject_cast<QAbstractButton *>(field)) {
            button->click();
            return true;
        }
        moveOn(field);
        return true;
    }
    if (!m_kinds.contains(field) || qobject_cast<QComboBox *>(field) || !qobject_cast<QLineEdit *>(field))
        return false;
    const FieldKind k = kind(field);
    if (k == FieldKind::Display || editingKey(e->key()))
        return false;
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    // Ctrl+C, Ctrl+A, Ctrl+X, Ctrl+Z: the line edit's own commands; with
    // Ctrl (and Shift) alone it types no character but a format mark.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Format; }))
        return false;
    if (k == FieldKind::ArabicText) {
        if (const QString letters = lettersOf(text); !letters.isEmpty()) {
            static_cast<QLineEdit *>(field)->insert(letters);
            return true;
        }
    }
    for (const QChar c : text) {
        if (c == QLatin1Char('\b'))
            continue;
        if (!takesCharacter(k, c))
            return true; // dropped silently
    }
    // Nor does a key go beyond the field's length.
    return text != QLatin1String("\b") && admitted(static_cast<QLineEdit *>(field), k, text) != text;
}

void FieldRules::left(QWidget *field)
{
    if (m_refocusing)
        return;
    if (const auto check = m_leave.value(field)) {
        if (!check()) {
            // Back into the field once the focus change under way is done;
            // the field the focus went to meanwhile runs no check of its own.
            m_refocusing = true;
            QTimer::singleShot(0, field, [this, field] {
                field->setFocus(Qt::OtherFocusReason);
                m_refocusing = false;
            });
            return;
        }
    }
    const FieldKind k = kind(field);
    if (k == FieldKind::ItemAmount || k == FieldKind::EmployeeNumber)
        reformat(field);
}

bool FieldRules::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field)
        return false;
    if (auto *edit = qobject_cast<QLineEdit *>(field); edit && m_kinds.contains(field)) {
        if (enterText(edit, kind(field), event))
            return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(field, static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut:
        m_clickEntered = nullptr;
        if (leftForAField(field, static_cast<QFocusEvent *>(event)->reason()))
            left(field);
        return false;
    case QEvent::FocusIn: {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        auto *edit = qobject_cast<QLineEdit *>(field);
        if (!edit || edit->isReadOnly() || !selectsOnEntry(kind(field)))
            return false;
        if (r == Qt::MouseFocusReason)
            m_clickEntered = edit; // the click that follows would place the cursor
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            edit->selectAll();
        return false;
    }
    case QEvent::MouseButtonPress:
        // The click that entered an amount field leaves its text selected;
        // once in, clicks place the cursor as usual.
        if (field == m_clickEntered) {
            m_clickEntered = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace ui
