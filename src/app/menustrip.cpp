#include "app/menustrip.h"

#include "ui/emblem.h"
#include "ui/geometry.h"
#include "ui/labelbutton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace app {

using i18n::Lang;

namespace {

constexpr int kEntryHeight = 405;   // twips
constexpr int kLevelHeight = 500;   // twips when open
constexpr int kShift = 1500;        // twips the lower entries move
constexpr int kNoticeBottom = 10320, kNoticeTurn = 7905;
// The notice creeps up one whole pixel (15 twips) a tick, five ticks a
// second: the pace of one twip per tick of a desktop timer of 15.6 ms, 161
// pixels from the bottom to the turn. Each tick is a repaint and a flush to
// the display; at this pace an idle window costs a few thousandths of a
// processor.
constexpr int kNoticeStep = 15; // twips
constexpr int kNoticeTickMs = 200;
// Room left each side of an entry's text, in pixels: its focus frame is
// drawn one pixel inside it.
constexpr int kEntryMargin = 3;
constexpr double kSmallestEntryPoints = 7;

// The entry font for a text: `font`, made smaller by half points while the
// text (as far as its letters reach) is wider than `room` pixels. The
// strip's width is the main window's, fixed in twips, while the size of a
// font in pixels follows the desktop's resolution and its faces.
QFont fittedFont(QFont font, const QString &text, int room)
{
    const auto width = [&] {
        const QFontMetrics fm(font);
        return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).width());
    };
    while (width() > room && font.pointSizeF() > kSmallestEntryPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

} // namespace

MenuStrip::MenuStrip(Lang lang, QWidget *parent)
    : QFrame(parent), m_lang(lang), m_width(lang == Lang::Arabic ? 2175 : 2055)
{
    setObjectName(QStringLiteral("pic_menu"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("img_emblem"));
    logo->setGeometry(ui::pxRect(0, 200, m_width, 1800));
    logo->setPixmap(ui::emblem(logo->width(), logo->height(), QColor(255, 255, 128)));
    logo->setAlignment(Qt::AlignCenter);

    QFont entryFont = font();
    entryFont.setBold(true);
    entryFont.setPointSize(10);
    auto entry = [&](const char *name, const i18n::Text &caption) {
        auto *l = new ui::LabelButton(QString::fromLatin1(name), caption.in(lang), this);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(fittedFont(entryFont, l->text(), ui::px(m_width) - 2 * kEntryMargin));
        l->setFocusPolicy(Qt::TabFocus); // Tab reaches it, Return or Space presses it
        return l;
    };
    auto line = [&](const char *name) {
        auto *f = new QWidget(this);
        f->setObjectName(QString::fromLatin1(name));
        f->setAutoFillBackground(true);
        QPalette lp = f->palette();
        lp.setColor(QPalette::Window, Qt::white);
        f->setPalette(lp);
        return f;
    };

    const bool ar = lang == Lang::Arabic;
    m_main = entry("lbl_main_menu", i18n::kMenuMain);
    m_employee = entry("lbl_emp_data", i18n::kMenuEmployee);
    m_employer = entry("lbl_dist_data", i18n::kMenuEmployer);
    m_reports = entry("lbl_Reports", i18n::kMenuReports);
    m_exit = entry("lbl_exit", i18n::kMenuExit);
    m_other = entry("lbl_help_menu", i18n::kMenuOther);
    // The level entries use the system's highlight-text colour.
    for (QLabel *l : {m_employee, m_employer}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::HighlightedText));
        l->setPalette(p);
    }

    Placed mainMenu{m_main, 2280, kEntryHeight};
    place(mainMenu);
    Placed underMain{line("Line1"), 2700, 15};
    place(underMain);
    m_levels = {{m_employee, 2880, 0}, {m_employer, ar ? 3360 : 3480, 0}};
    m_lower = {{m_reports, ar ? 2760 : 2880, kEntryHeight},
               {line("Line2"), ar ? 3195 : 3315, 15},
               {m_exit, ar ? 3360 : 3480, kEntryHeight},
               {line("Line3"), ar ? 3795 : 3915, 15},
               {m_other, ar ? 6240 : 6000, kEntryHeight}};
    for (Placed &p : m_levels)
        place(p);
    for (Placed &p : m_lower)
        place(p);

    m_notice = new QLabel(i18n::kNotice.in(lang), this);
    m_notice->setObjectName(QStringLiteral("lbl_notice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);
    QPalette np = m_notice->palette();
    np.setColor(QPalette::WindowText, QColor(255, 255, 128));
    m_notice->setPalette(np);
    // Opaque on the strip's blue: a move shifts the drawn notice on screen
    // instead of painting the strip and the text again.
    m_notice->setAutoFillBackground(true);
    const int noticeWidth = ar ? 1095 : 1575;
    m_noticeHeight = ar ? 2655 : 3135;
    m_notice->setGeometry(ui::pxRect((m_width - noticeWidth) / 2, m_noticeTop, noticeWidth, m_noticeHeight));
    // With the main menu open the Other entry reaches down into the notice's
    // path: the notice passes under it, the entry stays whole on the strip's
    // blue.
    m_other->setAutoFillBackground(true);
    m_other->raise();

    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setObjectName(QStringLiteral("tmr_notice"));
    m_noticeTimer->setTimerType(Qt::PreciseTimer);
    m_noticeTimer->setInterval(kNoticeTickMs);
    connect(m_noticeTimer, &QTimer::timeout, this, &MenuStrip::scrollNotice);
    m_noticeTimer->start();
}

void MenuStrip::place(Placed &p)
{
    p.widget->setGeometry(ui::pxRect(0, p.top, m_width, std::max(p.height, 15)));
    // A level entry of 15 twips or less is not shown.
    if (p.widget == m_employee || p.widget == m_employer)
        p.widget->setVisible(p.height > 15);
}

void MenuStrip::shiftLowerEntries(bool down)
{
    for (Placed &p : m_lower) {
        p.top += down ? kShift : -kShift;
        place(p);
    }
}

void MenuStrip::setLevelHeight(int twips)
{
    for (Placed &p : m_levels) {
        p.height = twips;
        place(p);
    }
}

void MenuStrip::animateLevelEntries(bool open)
{
    const int from = open ? 0 : kLevelHeight;
    const int to = open ? kLevelHeight : 0;
    const int step = open ? 1 : -1;
    for (int h = from + step; open ? h <= to : h >= to; h += step) {
        const int before = ui::px(m_levels.first().height);
        setLevelHeight(h);
        if (ui::px(h) != before)
            repaint();
        // The pause between steps: the loop runs on the window's own thread,
        // so no other event is handled until the entries stand still.
        volatile int pause = 0;
        while (pause < 10000)
            pause = pause + 1;
    }
}

void MenuStrip::setNoticeTop(int twips)
{
    m_noticeTop = twips;
    const QRect g = m_notice->geometry();
    m_notice->move(g.x(), ui::px(twips));
}

void MenuStrip::scrollNotice()
{
    setNoticeTop(m_noticeTop <= kNoticeTurn ? kNoticeBottom : m_noticeTop - kNoticeStep);
}

} // namespace app
