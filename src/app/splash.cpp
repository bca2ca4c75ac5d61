#include "app/splash.h"

#include "ui/geometry.h"
#include "ui/labelbutton.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace app {

using i18n::Lang;

namespace {
// The two zones over the words of the picture, in twips.
constexpr int kZoneTop = 6360, kZoneWidth = 2535, kZoneHeight = 855;
constexpr int kArabicLeft = 5880, kEnglishLeft = 0;
} // namespace

Splash::Splash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frm_splach1"));
    setFixedSize(500, 500);

    m_arabic = new ui::LabelButton(QStringLiteral("Label1"), QString(), this);
    m_arabic->setGeometry(ui::pxRect(kArabicLeft, kZoneTop, kZoneWidth, kZoneHeight));
    m_english = new ui::LabelButton(QStringLiteral("Label2"), QString(), this);
    m_english->setGeometry(ui::pxRect(kEnglishLeft, kZoneTop, kZoneWidth, kZoneHeight));
    connect(m_arabic, &ui::LabelButton::clicked, this, [this] { choose(Lang::Arabic); });
    connect(m_english, &ui::LabelButton::clicked, this, [this] { choose(Lang::English); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(10000);
    connect(m_timer, &QTimer::timeout, this, [this] { choose(Lang::Arabic); });

    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Splash::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_done)
        m_timer->start();
    activateWindow();
    setFocus();
}

void Splash::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && !m_done) {
        m_done = true;
        m_timer->stop();
        Q_EMIT escaped();
        return;
    }
    e->ignore();
}

void Splash::choose(Lang lang)
{
    if (m_done)
        return;
    m_done = true;
    m_timer->stop();
    close();
    Q_EMIT chosen(lang);
}

void Splash::paintEvent(QPaintEvent *)
{
    // The picture: the title of the law on a blue gradient and the two words
    // near the lower corners, under their click zones.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0, 0, 128));
    g.setColorAt(1, QColor(90, 140, 220));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(255, 255, 128), 3));
    p.drawRect(rect().adjusted(6, 6, -7, -7));

    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(24);
    f.setBold(true);
    p.setFont(f);
    const QRect title(30, 90, width() - 60, 150);
    p.drawText(title, Qt::AlignCenter | Qt::TextWordWrap, i18n::kSplashTitle.in(Lang::Arabic));
    f.setPointSize(16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(30, 250, width() - 60, 90), Qt::AlignCenter | Qt::TextWordWrap, i18n::kSplashTitle.in(Lang::English));

    f.setPointSize(18);
    f.setBold(true);
    f.setUnderline(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 128));
    p.drawText(m_english->geometry().intersected(rect()), Qt::AlignCenter, QStringLiteral("English"));
    p.drawText(m_arabic->geometry().intersected(rect()), Qt::AlignCenter, QStringLiteral("عربى"));
}

} // namespace app
