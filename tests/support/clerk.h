#pragma once
// What every window test of the program shares: the language rows of a data
// table, and the moves a clerk makes on a panel — finding a control by its
// name, choosing, typing, leaving a field, clicking.

#include "i18n/texts.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(i18n::Lang)

namespace clerk {

using i18n::Lang;

inline QString u(const char *s)
{
    return QString::fromUtf8(s);
}

inline void langRows()
{
    QTest::addColumn<Lang>("lang");
    QTest::newRow("ar") << Lang::Arabic;
    QTest::newRow("en") << Lang::English;
}

// A data row named by its language and `what`.
inline QTestData &row(Lang lang, const QString &what)
{
    return QTest::newRow(qPrintable((lang == Lang::Arabic ? QStringLiteral("ar ") : QStringLiteral("en ")) + what));
}

// A window's frame as the program's dialogs have it: a title and a close
// box, no minimise or maximise box.
inline bool titleAndCloseOnly(const QWidget *window)
{
    const Qt::WindowFlags f = window->windowFlags();
    return (f & Qt::CustomizeWindowHint) && (f & Qt::WindowTitleHint) && (f & Qt::WindowCloseButtonHint)
           && !(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// The clerk's moves on the controls of one panel (`m_root`, set by the
// window that opens it).
class PanelMoves {
public:
    template <typename T = QWidget>
    T *get(const QString &name) const
    {
        const QList<T *> found = m_root->findChildren<T *>(name);
        if (found.size() != 1)
            qWarning("no single control %s", qPrintable(name));
        return found.isEmpty() ? nullptr : found.first();
    }
    QLineEdit *edit(const QString &name) const { return get<QLineEdit>(name); }
    QComboBox *list(const QString &name) const { return get<QComboBox>(name); }
    QString text(const QString &name) const { return edit(name)->text(); }

    static void click(QWidget *w)
    {
        if (w)
            QTest::mouseClick(w, Qt::LeftButton);
    }
    void click(const QString &name) const { click(get(name)); }

    // Puts the focus into a field as a click or Tab would.
    void focus(const QString &name) const
    {
        QWidget *w = get(name);
        w->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }
    // Leaves the field with the focus by Tab and lets the focus settle.
    static void leave()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(20);
    }
    // Chooses the item of a pick list whose text starts with `item`.
    void choose(const QString &name, const QString &item) const
    {
        QComboBox *c = list(name);
        int at = -1;
        for (int i = 0; i < c->count() && at < 0; ++i)
            if (c->itemText(i).startsWith(item))
                at = i;
        if (at < 0)
            qWarning("no item %s in %s", qPrintable(item), qPrintable(name));
        c->setCurrentIndex(at);
    }
    // Chooses in a pick list and leaves it, so its leave rule runs.
    void chooseAndLeave(const QString &name, const QString &item) const
    {
        focus(name);
        choose(name, item);
        leave();
    }
    // Types key by key into the emptied field (the focus is put there first).
    void type(const QString &name, const QString &typed) const
    {
        focus(name);
        QLineEdit *e = edit(name);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        for (const QChar c : typed) {
            const Qt::Key key =
                c.unicode() < 0x80 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, e, key, QString(c), Qt::NoModifier);
        }
    }

protected:
    QWidget *m_root = nullptr;
};

// Clicks the main window's Exit, `answer` ready for a question it asks, and
// clears the messages shown before; true when the program was let go.
template <typename Main>
bool exitAnswered(Main *window, ui::MessageBox::Answer answer)
{
    QSignalSpy exit(window, &Main::exitRequested);
    ui::MessageBox::clearShown();
    ui::MessageBox::setNextAnswer(answer);
    PanelMoves::click(window->template findChild<QWidget *>(QStringLiteral("lbl_exit")));
    return exit.size() == 1;
}

} // namespace clerk
