#include "app/mainwindow.h"

#include "ui/geometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

using i18n::Lang;

MainWindow::MainWindow(Lang lang, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_lang(lang)
{
    setObjectName(i18n::kMainObjectName.in(lang));
    setWindowTitle(i18n::kMainCaption.in(lang));
    setLayoutDirection(lang == Lang::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QSize outer = lang == Lang::Arabic ? QSize(ui::px(13305), ui::px(10440)) : QSize(ui::px(13185), ui::px(10425));
    setFixedSize(outer);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace app
