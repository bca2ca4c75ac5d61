#include "ui/failure.h"

#include "data/connection.h"
#include "i18n/failure_texts.h"

#include <QGuiApplication>
#include <QWidget>

namespace ui {

namespace {

namespace tx = i18n::failure;
using Kind = db::Error::Kind;

// A database's name (a path, a server's URI) kept whole and left to right
// inside a sentence of either direction.
QString isolated(const QString &name)
{
    return QChar(0x2066) + name + QChar(0x2069);
}

// The program's sentence of the failure.
QString sentence(const db::Error &e, i18n::Lang lang)
{
    const QStringList &v = e.values;
    switch (e.kind) {
    case Kind::CannotOpen:
        return tx::kCannotOpen.in(lang).arg(isolated(e.database));
    case Kind::ConnectionLost:
        return tx::kConnectionLost.in(lang).arg(isolated(e.database));
    case Kind::RunUnderWay:
        return tx::kRunUnderWay.in(lang).arg(v.value(0), v.value(1));
    case Kind::RecordChanged:
        return e.changed == db::Error::Changed::Employee ? tx::kMasterChanged.in(lang).arg(v.value(0))
                                                         : tx::kMonthChanged.in(lang).arg(v.value(0), v.value(1), v.value(2));
    case Kind::Engine:
        break;
    }
    return e.database.isEmpty() ? tx::kEngine.in(lang) : tx::kEngineAt.in(lang).arg(isolated(e.database));
}

} // namespace

QString failureText(const db::Error &e, i18n::Lang lang)
{
    const QString cause = e.cause.trimmed();
    return cause.isEmpty() ? sentence(e, lang) : sentence(e, lang) + QLatin1Char('\n') + cause;
}

QString failureText(const db::Error &e, const QWidget *window)
{
    const Qt::LayoutDirection direction = window ? window->layoutDirection() : QGuiApplication::layoutDirection();
    return failureText(e, direction == Qt::RightToLeft ? i18n::Lang::Arabic : i18n::Lang::English);
}

} // namespace ui
