#pragma once
// The borderless splash on which the language of the run is chosen: a click
// on the Arabic or English word, or Arabic after ten seconds. Esc ends the
// program.

#include <QWidget>

#include "i18n/texts.h"

class QTimer;

namespace ui {
class LabelButton;
}

namespace app {

class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);

Q_SIGNALS:
    // The language of the run; emitted at most once.
    void chosen(i18n::Lang lang);
    // Esc pressed.
    void escaped();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void choose(i18n::Lang lang);

    ui::LabelButton *m_arabic;  // Label1
    ui::LabelButton *m_english; // Label2
    QTimer *m_timer;            // Timer1
    bool m_done = false;
};

} // namespace app
