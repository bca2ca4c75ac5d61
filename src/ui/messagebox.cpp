#include "ui/messagebox.h"

#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

struct Recorder {
    bool on = false;
    QStringList texts;
    MessageBox::Answer next = MessageBox::Yes;
};

Recorder &recorder()
{
    static Recorder r;
    return r;
}

// A box sizes itself by its text and buttons alone and would cut a longer
// title short.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(),
                  0, 1, grid->columnCount());
}

// The buttons show their text alone, each at least as wide as its text
// takes in its font (as far as its letters reach) with the style's margins
// and frame. Beside an icon, which a desktop's theme puts on the buttons of
// dialogs, Qt draws the text of a right-to-left button against the far edge
// of the button, where the frame cuts it ("حسنًا"), not beside the icon:
// the boxes of both languages show none.
void fitButtons(QMessageBox &box)
{
    for (QAbstractButton *button : box.buttons()) {
        button->setIcon(QIcon());
        QString shown = button->text();
        shown.remove(QLatin1Char('&')); // a mnemonic's marker is not drawn
        const QFontMetrics fm = button->fontMetrics();
        const int text = std::max(fm.horizontalAdvance(shown), fm.boundingRect(shown).width());
        const QStyle *style = button->style();
        const int sides = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
                               + style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        button->setMinimumWidth(std::max(button->sizeHint().width(), text + sides));
    }
}

QString titleFor(QWidget *parent)
{
    if (parent && !parent->window()->windowTitle().isEmpty())
        return parent->window()->windowTitle();
    return QCoreApplication::applicationName();
}

} // namespace

std::unique_ptr<QMessageBox> MessageBox::build(QWidget *parent, const QString &text, Kind kind, const QString &title)
{
    const bool question = kind != Kind::Information;
    const QMessageBox::StandardButtons buttons = kind == Kind::Question       ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                                 : kind == Kind::Confirmation ? QMessageBox::Yes | QMessageBox::No
                                                                              : QMessageBox::Ok;
    auto box = std::make_unique<QMessageBox>(question ? QMessageBox::Question : QMessageBox::NoIcon,
                                             title.isEmpty() ? titleFor(parent) : title, text, buttons, parent);
    if (kind == Kind::Confirmation) {
        box->setDefaultButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
    }
    if (parent)
        box->setLayoutDirection(parent->layoutDirection());
    box->setWindowFlags(dialogFlags());
    fitButtons(*box);
    fitTitle(*box);
    return box;
}

void MessageBox::information(QWidget *parent, const QString &text)
{
    if (recorder().on) {
        recorder().texts << text;
        return;
    }
    build(parent, text)->exec();
}

MessageBox::Answer MessageBox::question(QWidget *parent, const QString &text, const QString &title, Answer byDefault)
{
    if (recorder().on) {
        recorder().texts << text;
        return recorder().next;
    }
    const std::unique_ptr<QMessageBox> box = build(parent, text, Kind::Question, title);
    box->setDefaultButton(byDefault == No       ? QMessageBox::No
                          : byDefault == Cancel ? QMessageBox::Cancel
                                                : QMessageBox::Yes);
    switch (box->exec()) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

bool MessageBox::confirm(QWidget *parent, const QString &text)
{
    if (recorder().on) {
        recorder().texts << text;
        return recorder().next == Yes;
    }
    return build(parent, text, Kind::Confirmation)->exec() == QMessageBox::Yes;
}

void MessageBox::setRecording(bool on) { recorder().on = on; }
bool MessageBox::recording() { return recorder().on; }
QStringList MessageBox::shown() { return recorder().texts; }
QString MessageBox::last() { return recorder().texts.isEmpty() ? QString() : recorder().texts.last(); }
void MessageBox::clearShown() { recorder().texts.clear(); }
void MessageBox::setNextAnswer(Answer answer) { recorder().next = answer; }

} // namespace ui
