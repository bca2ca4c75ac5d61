#pragma once
// The dark-blue menu strip of the main window: its entries, the separator
// lines, the emblem and the scrolling notice. Positions are kept in twips.

#include <QFrame>

#include "i18n/texts.h"

class QTimer;
class QLabel;

namespace ui {
class LabelButton;
}

namespace app {

class MenuStrip : public QFrame {
    Q_OBJECT
public:
    MenuStrip(i18n::Lang lang, QWidget *parent = nullptr);

    ui::LabelButton *mainMenu() const { return m_main; }
    ui::LabelButton *employeeLevel() const { return m_employee; }
    ui::LabelButton *employerLevel() const { return m_employer; }
    ui::LabelButton *reports() const { return m_reports; }
    ui::LabelButton *exitEntry() const { return m_exit; }
    ui::LabelButton *other() const { return m_other; }

    // Moves the entries under the main menu down (open) or back up, by 1500
    // twips.
    void shiftLowerEntries(bool down);
    // Grows (open) or shrinks the two level entries between 0 and 500 twips,
    // one twip a step with a short pause after each; nothing else is handled
    // while it runs.
    void animateLevelEntries(bool open);

    // The notice's top, in twips.
    int noticeTop() const { return m_noticeTop; }
    void setNoticeTop(int twips);
    // One tick of the notice: back to the bottom at 7905 twips, else one
    // pixel up.
    void scrollNotice();

private:
    struct Placed {
        QWidget *widget;
        int top;    // twips
        int height; // twips
    };
    void place(Placed &p);
    void setLevelHeight(int twips);

    i18n::Lang m_lang;
    int m_width; // twips
    ui::LabelButton *m_main, *m_employee, *m_employer, *m_reports, *m_exit, *m_other;
    QList<Placed> m_lower; // reports, other, exit and the lines under them
    QList<Placed> m_levels;
    QLabel *m_notice;
    int m_noticeTop = 10320;
    int m_noticeHeight;
    QTimer *m_noticeTimer;
};

} // namespace app
