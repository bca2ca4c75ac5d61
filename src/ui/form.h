#pragma once
// Building blocks of the work panels: the panel with its blue-to-white
// gradient, captions, text boxes, pick lists and commands named as the rest
// of the program (and the tests) find them.

#include <QFrame>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// A work panel of the main window: 11175 twips wide, blue-to-white gradient.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(const QString &objectName, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};

QLabel *caption(QWidget *parent, const QString &objectName, const QString &text);
QLineEdit *textBox(QWidget *parent, const QString &objectName, const QString &text = QString());
// A drop-down list that accepts no free text; nothing is chosen at first.
QComboBox *pickList(QWidget *parent, const QString &objectName, const QStringList &items);
QPushButton *command(QWidget *parent, const QString &objectName, const QString &caption);

} // namespace ui
