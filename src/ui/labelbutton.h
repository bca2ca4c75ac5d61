#pragma once
// A label that acts as a button: the program's hand pointer over it and a
// clicked signal on a left click released inside it. Given a focus policy,
// it takes the focus, shows it, and Return, Enter or Space press it.

#include <QLabel>

namespace ui {

class LabelButton : public QLabel {
    Q_OBJECT
public:
    explicit LabelButton(const QString &objectName, const QString &caption = QString(), QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool m_pressed = false;
};

} // namespace ui
