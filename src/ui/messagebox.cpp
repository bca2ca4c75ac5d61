#include "ui/messagebox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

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

QString titleFor(QWidget *parent)
{
    if (parent && !parent->window()->windowTitle().isEmpty())
        return parent->window()->windowTitle();
    return QCoreApplication::applicationName();
}

} // namespace

void MessageBox::information(QWidget *parent, const QString &text)
{
    if (recorder().on) {
        recorder().texts << text;
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, titleFor(parent), text, QMessageBox::Ok, parent);
    if (parent)
        box.setLayoutDirection(parent->layoutDirection());
    box.exec();
}

MessageBox::Answer MessageBox::question(QWidget *parent, const QString &text, const QString &title, Answer byDefault)
{
    if (recorder().on) {
        recorder().texts << text;
        return recorder().next;
    }
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? titleFor(parent) : title, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    if (parent)
        box.setLayoutDirection(parent->layoutDirection());
    box.setDefaultButton(byDefault == No       ? QMessageBox::No
                         : byDefault == Cancel ? QMessageBox::Cancel
                                               : QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

void MessageBox::setRecording(bool on) { recorder().on = on; }
bool MessageBox::recording() { return recorder().on; }
QStringList MessageBox::shown() { return recorder().texts; }
QString MessageBox::last() { return recorder().texts.isEmpty() ? QString() : recorder().texts.last(); }
void MessageBox::clearShown() { recorder().texts.clear(); }
void MessageBox::setNextAnswer(Answer answer) { recorder().next = answer; }

} // namespace ui
