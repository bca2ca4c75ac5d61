#include "ui/fields.h"

#include "data/formats.h"
#include "ui/messagebox.h"
#include "ui/textentry.h"

#include <QAbstractButton>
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
        reformat(field);
        focusNext(field);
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
    case QEvent::FocusOut: {
        // A message box or a drop-down opening, or the window losing the
        // focus, is no leaving of the field; neither is a field that was
        // hidden with its panel.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && field->isVisible())
            left(field);
        return false;
    }
    default:
        return false;
    }
}

} // namespace ui
