#include "ui/textentry.h"

#include "ui/fields.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace ui {

namespace {

bool amount(FieldKind k)
{
    return k == FieldKind::Amount || k == FieldKind::ItemAmount;
}

// The fields that hold a name; the others that take text hold a number.
bool name(FieldKind k)
{
    return k == FieldKind::ArabicText || k == FieldKind::LatinText;
}

// The field's length: the line edit's limit or, in an amount, the integer
// digits before its one point and the whole text.
bool fits(const QLineEdit *edit, FieldKind kind, const QString &text)
{
    if (!amount(kind))
        return text.size() <= edit->maxLength();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.indexOf(QLatin1Char('.'), point + 1) >= 0)
        return false;
    return (point < 0 ? text.size() : point) <= kAmountDigits && text.size() <= kAmountLength;
}

// What the field keeps of a text, and whether it refused the text whole.
struct Admission {
    QString kept;
    bool refused = false;
};

Admission admit(const QLineEdit *edit, FieldKind kind, const QString &text, int at)
{
    QString result = edit->text();
    if (at < 0) {
        at = edit->cursorPosition();
        if (edit->hasSelectedText()) {
            at = edit->selectionStart();
            result.remove(at, edit->selectedText().size());
        }
    }
    Admission a;
    for (const QChar c : text) {
        if (!takesCharacter(kind, c))
            continue;
        QString next = result;
        next.insert(at, c);
        if (!fits(edit, kind, next)) {
            // A name is cut at its length; a number cut short would be
            // another number.
            if (!name(kind))
                return {QString(), true};
            continue;
        }
        result = next;
        ++at;
        a.kept += c;
    }
    return a;
}

// What the field keeps of a text that arrives other than by a typed key; a
// text refused whole leaves the field as it was, with a beep.
QString admittedOrBeep(const QLineEdit *edit, FieldKind kind, const QString &text, int at = -1)
{
    const Admission a = admit(edit, kind, text, at);
    if (a.refused)
        QApplication::beep();
    return a.kept;
}

void insertAdmitted(QLineEdit *edit, FieldKind kind, const QString &text)
{
    const QString kept = admittedOrBeep(edit, kind, text);
    if (!kept.isEmpty())
        edit->insert(kept);
}

void pasteClipboard(QLineEdit *edit, FieldKind kind, QClipboard::Mode mode)
{
    insertAdmitted(edit, kind, QGuiApplication::clipboard()->text(mode));
}

// The line edit's own menu, its Paste taken through the field's rules.
void contextMenu(QLineEdit *edit, FieldKind kind, const QPoint &globalPos)
{
    QMenu *menu = edit->createStandardContextMenu();
    for (QAction *a : menu->actions()) {
        if (QObject::disconnect(a, SIGNAL(triggered()), edit, SLOT(paste()))
            || QObject::disconnect(a, &QAction::triggered, edit, &QLineEdit::paste))
            QObject::connect(a, &QAction::triggered, edit,
                             [edit, kind] { pasteClipboard(edit, kind, QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool drop(QLineEdit *edit, FieldKind kind, QDropEvent *e)
{
    if (!e->mimeData()->hasText())
        return false;
    const QString text = e->mimeData()->text();
    const int at = edit->cursorPositionAt(e->position().toPoint());
    const QString kept = admittedOrBeep(edit, kind, text, at);
    if (kept == text)
        return false; // the line edit takes it as it comes, a move within it included
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (!kept.isEmpty()) {
        edit->deselect();
        edit->setCursorPosition(at);
        edit->insert(kept);
    }
    edit->setFocus(Qt::MouseFocusReason);
    return true;
}

bool inputMethod(QLineEdit *edit, FieldKind kind, QInputMethodEvent *e)
{
    const QString commit = e->commitString();
    const QString kept = admittedOrBeep(edit, kind, commit);
    if (kept == commit)
        return false;
    // The same event with what the field admits; it passes here again as it is.
    QInputMethodEvent admittedEvent(e->preeditString(), e->attributes());
    admittedEvent.setCommitString(kept, e->replacementStart(), e->replacementLength());
    QCoreApplication::sendEvent(edit, &admittedEvent);
    return true;
}

} // namespace

bool takesCharacter(FieldKind kind, QChar c)
{
    static const QString digits = QStringLiteral("0123456789");
    if (kind == FieldKind::EmployeeNumber)
        return digits.contains(c);
    if (c == QLatin1Char('.'))
        return true;
    switch (kind) {
    case FieldKind::Amount:
    case FieldKind::ItemAmount:
    case FieldKind::TwoDigit:
    case FieldKind::Year:
        return digits.contains(c);
    case FieldKind::ArabicText:
        return kArabicLetters.contains(c);
    case FieldKind::LatinText:
        return kLatinLetters.contains(c);
    default:
        return false;
    }
}

QString admitted(const QLineEdit *edit, FieldKind kind, const QString &text, int at)
{
    return admit(edit, kind, text, at).kept;
}

bool enterText(QLineEdit *edit, FieldKind kind, QEvent *event)
{
    if (edit->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return false;
        pasteClipboard(edit, kind, QClipboard::Clipboard);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        edit->deselect();
        pasteClipboard(edit, kind, QClipboard::Selection);
        return true;
    case QEvent::ContextMenu:
        contextMenu(edit, kind, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::Drop:
        return drop(edit, kind, static_cast<QDropEvent *>(event));
    case QEvent::InputMethod:
        return inputMethod(edit, kind, static_cast<QInputMethodEvent *>(event));
    default:
        return false;
    }
}

} // namespace ui
