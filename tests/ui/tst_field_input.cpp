// Every way text enters a field goes through the field's own rules: typed
// keys, the paste shortcuts, the context menu, the selection under a middle
// click, a drop and an input method. Refused characters are dropped as a
// typed key would be, and nothing goes beyond the field's length; a number
// that does not fit is refused whole rather than cut into another number.

#include "employee/monthsteps.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>

using namespace employeetest;

namespace {

// Brings `text` into the field the named way.
void enter(QLineEdit *e, const QString &way, const QString &text)
{
    QClipboard *clip = QGuiApplication::clipboard();
    if (way == "Ctrl+V") {
        clip->setText(text);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "Shift+Insert") {
        clip->setText(text);
        QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == "menu") {
        clip->setText(text);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(e, &ev);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        // Found by its shortcut: the Arabic window's menu speaks Arabic.
        const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction *a : menu->actions())
            if (a->text().endsWith(QLatin1Char('\t') + shortcut))
                paste = a;
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        menu->close();
    } else if (way == "selection") {
        clip->setText(text, QClipboard::Selection);
        QTest::mouseClick(e, Qt::MiddleButton, {}, QPoint(e->width() - 3, e->height() / 2));
    } else if (way == "drop") {
        QMimeData data;
        data.setText(text);
        const QPointF at(e->width() - 3, e->height() / 2);
        QDragEnterEvent enterEv(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(e, &enterEv);
        QVERIFY(enterEv.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(e, &drop);
    } else if (way == "input method") {
        QInputMethodEvent ev;
        ev.setCommitString(text);
        QApplication::sendEvent(e, &ev);
    } else if (way == "typed") {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_A, QString(c), Qt::NoModifier);
    } else {
        QFAIL("unknown way");
    }
}

} // namespace

class TstFieldInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::MessageBox::setRecording(true); }

    void textGoesThroughFieldRules_data();
    void textGoesThroughFieldRules();
    void copySelectAllAndPaste();
    void pastedAmountStoredAsShown_data() { langRows(); }
    void pastedAmountStoredAsShown();
};

void TstFieldInput::textGoesThroughFieldRules_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before"); // the field's text, all of it selected
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QStringList ways{"Ctrl+V", "Shift+Insert", "menu", "selection", "drop", "input method"};
    for (const QString &way : ways) {
        row(Lang::English, "amount " + way) << Lang::English << "txt_erad_amount" << "" << way << "1,500.00"
                                            << "1500.00";
        row(Lang::English, "number " + way) << Lang::English << "txt_emp_num" << "" << way << "7a'" << "7";
        row(Lang::Arabic, "name " + way) << Lang::Arabic << "txt_emp_name" << "" << way
                                         << u("أحمد; محمود' OR 1=1") << u("أحمد محمود  ");
        // A number that does not fit is refused whole, never cut into another.
        row(Lang::English, "amount too long " + way) << Lang::English << "txt_erad_amount" << "5" << way
                                                     << "12345678901234.56" << "5";
        row(Lang::Arabic, "amount with two points " + way) << Lang::Arabic << "txt_box" << "7" << way << "1..5"
                                                           << "7";
        row(Lang::English, "number with points " + way) << Lang::English << "txt_emp_num" << "" << way << "1.."
                                                        << "1";
    }
    row(Lang::English, "Latin name, selection replaced") << Lang::English << "txt_emp_name" << "Ali" << "Ctrl+V"
                                                         << "O'Brien-Smith 2nd" << "OBrienSmith nd";
    row(Lang::English, "nothing taken keeps the selection") << Lang::English << "txt_box" << "12" << "Ctrl+V"
                                                             << "abc" << "12";
    row(Lang::Arabic, "Latin letters in the Arabic name") << Lang::Arabic << "txt_emp_name" << "" << "input method"
                                                           << "Ali" << "";

    // Lengths. Twelve integer digits: what the program carries exactly to
    // the cent; a pasted number beyond its field is refused whole.
    row(Lang::English, "amount pasted") << Lang::English << "txt_erad_amount" << "" << "Ctrl+V" << QString(400, '9')
                                        << "";
    row(Lang::English, "amount pasted, twelve digits") << Lang::English << "txt_erad_amount" << "" << "Ctrl+V"
                                                       << "123,456,789,012.50" << "123456789012.50";
    row(Lang::English, "amount typed") << Lang::English << "txt_box" << "" << "typed" << "12345678901234.555"
                                       << "123456789012.555";
    row(Lang::Arabic, "amount with decimals pasted") << Lang::Arabic << "txt_emp_basic_sal" << "" << "Ctrl+V"
                                                     << "9876543210987.25" << "";
    // A name as long as its reports and grids show it.
    row(Lang::English, "name pasted") << Lang::English << "txt_emp_name" << "" << "Shift+Insert"
                                      << QString(100007, 'a') << QString(60, 'a');
    row(Lang::Arabic, "name typed") << Lang::Arabic << "txt_emp_name" << "" << "typed" << QString(70, QChar(0x0645))
                                    << QString(60, QChar(0x0645));
    row(Lang::English, "number pasted") << Lang::English << "txt_emp_num" << "" << "Ctrl+V" << "1234567" << "";
    row(Lang::English, "number typed with points") << Lang::English << "txt_emp_num" << "" << "typed" << "1..2"
                                                   << "12";
    row(Lang::Arabic, "amount typed with points") << Lang::Arabic << "txt_erad_amount" << "" << "typed" << "1..5"
                                                  << "1.5";
}

void TstFieldInput::textGoesThroughFieldRules()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, way);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.focus(field);
    QLineEdit *e = w.edit(field);
    if (way == "selection" && !QGuiApplication::clipboard()->supportsSelection())
        QSKIP("this platform has no selection to paste");
    e->setText(before);
    e->selectAll();
    enter(e, way, text);
    QCOMPARE(e->text(), expected);
}

void TstFieldInput::copySelectAllAndPaste()
{
    EmployeeWindow w(Lang::English);
    QVERIFY(w.ok);
    w.type("txt_box", "1234.5");
    QLineEdit *box = w.edit("txt_box");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QString("1234.5"));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("1234.5"));
    QCOMPARE(box->text(), QString("1234.5"));
    w.focus("txt_profit");
    QLineEdit *profit = w.edit("txt_profit");
    profit->selectAll();
    QTest::keyClick(profit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(profit->text(), QString("1234.5"));
    // Cut leaves the field empty.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
}

// The pasted "1,500.00" was stored as 1.00 without a word.
void TstFieldInput::pastedAmountStoredAsShown()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    w.loadEmployee("7");
    w.choose(typeList(true), "03 - ");
    w.focus("txt_erad_amount");
    w.edit("txt_erad_amount")->selectAll();
    QGuiApplication::clipboard()->setText("1,500.00");
    QTest::keyClick(w.edit("txt_erad_amount"), Qt::Key_Insert, Qt::ShiftModifier);
    w.click("cmd_erad_add");
    QCOMPARE(itemCents(w, true, "03"), qint64(150000));
}

QTEST_MAIN(TstFieldInput)
#include "tst_field_input.moc"
