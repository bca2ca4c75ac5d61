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
    // A hidden panel keeps no focus: keys meant for what shows now must not
    // reach its fields.
    void hideEvent(QHideEvent *e) override;
};

// A band of a panel: a raised frame around a group of fields.
QFrame *band(QWidget *parent, const QString &objectName);
QLabel *caption(QWidget *parent, const QString &objectName, const QString &text);
// A text box that shows the start of its text whenever the clerk is not in
// it, with the whole text as its tooltip when the text is wider than the box.
QLineEdit *textBox(QWidget *parent, const QString &objectName, const QString &text = QString());
// A drop-down list that accepts no free text; nothing is chosen at first.
QComboBox *pickList(QWidget *parent, const QString &objectName, const QStringList &items);
QPushButton *command(QWidget *parent, const QString &objectName, const QString &caption);

// The text of a pick list's chosen item; empty when nothing is chosen.
QString chosen(const QComboBox *list);
// A field's text read as a number, "(x)" counting as -x, in the form a
// column takes ("00.00" / "0.00").
QString amount00(const QLineEdit *field);
QString amount0(const QLineEdit *field);

} // namespace ui
