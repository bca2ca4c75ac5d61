// The focus and the fields of the employee-level panel as a clerk meets them
// in the main window, on a real database: entering an amount field selects
// its text, a hidden panel keeps no focus, a field's check holds the clerk
// only when he moves to another field of the panel, the empty year list
// opens on a click, the Arabic keyboard's lam-alef keys, and values shown
// from their start.

#include "employeewindow.h"

#include "i18n/employee_texts.h"

#include <QAbstractItemView>
#include <QLabel>

using namespace employeetest;
namespace tx = i18n::employee;

namespace {

QWidget *menu(const EmployeeWindow &w, const char *name)
{
    return w.window->findChild<QWidget *>(QString::fromLatin1(name));
}

QString focusedName()
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace

class TstFieldFocus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void enteringAnAmountSelectsIt_data();
    void enteringAnAmountSelectsIt();
    void hiddenPanelKeepsNoFocus_data() { langRows(); }
    void hiddenPanelKeepsNoFocus();
    void newIsNeverHeldBack();
    void emptyYearOpensOnAClick_data();
    void emptyYearOpensOnAClick();
    void lamAlefKeys();
    void longValueShowsItsStart_data() { langRows(); }
    void longValueShowsItsStart();
};

void TstFieldFocus::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstFieldFocus::cleanup()
{
    ui::MessageBox::clearShown();
}

void TstFieldFocus::enteringAnAmountSelectsIt_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("how");
    for (const Lang l : {Lang::Arabic, Lang::English})
        for (const char *how : {"click", "tab", "enter"})
            row(l, QString::fromLatin1(how)) << l << QString::fromLatin1(how);
}

void TstFieldFocus::enteringAnAmountSelectsIt()
{
    QFETCH(Lang, lang);
    QFETCH(QString, how);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    QLineEdit *profit = w.edit(QStringLiteral("txt_profit"));
    QCOMPARE(profit->text(), QStringLiteral("0.00"));
    if (how == QLatin1String("click")) {
        QTest::mouseClick(profit, Qt::LeftButton, {}, profit->rect().center());
    } else {
        // The carried exemption comes just before the profit share.
        w.focus(QStringLiteral("Text1"));
        QTest::keyClick(QApplication::focusWidget(), how == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Return);
    }
    QTRY_VERIFY(profit->hasFocus());
    QTest::keyClicks(profit, QStringLiteral("300"));
    QCOMPARE(profit->text(), QStringLiteral("300"));
    w.leave();
    QCOMPARE(profit->text(), QStringLiteral("300.00"));
}

void TstFieldFocus::hiddenPanelKeepsNoFocus()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    QComboBox *year = w.list(QStringLiteral("cmb_year"));
    // The clerk clicked into the empty year list, then went to the employer
    // level.
    w.focus(QStringLiteral("cmb_year"));
    EmployeeWindow::click(menu(w, "lbl_dist_data"));
    QVERIFY(!w.panel->isVisible());
    QWidget *f = QApplication::focusWidget();
    QVERIFY(!f || !w.panel->isAncestorOf(f));
    // Keys pressed meanwhile do not reach the hidden year.
    QTest::keyClick(w.window.get(), Qt::Key_Down);
    QCOMPARE(year->currentIndex(), -1);

    // Back to the employee level: the month list has the focus, and nobody
    // asked for the year.
    EmployeeWindow::click(menu(w, "lbl_emp_data"));
    QVERIFY(w.panel->isVisible());
    QTest::qWait(20);
    QCOMPARE(ui::MessageBox::shown(), QStringList());
    QCOMPARE(focusedName(), QStringLiteral("cmb_month"));

    // The year's check still holds when the clerk leaves it for a field.
    w.focus(QStringLiteral("cmb_year"));
    w.leave();
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kYearRequired.in(lang)});
    QTRY_COMPARE(focusedName(), QStringLiteral("cmb_year"));
}

void TstFieldFocus::newIsNeverHeldBack()
{
    EmployeeWindow w(Lang::Arabic);
    QVERIFY(w.ok);
    const QString bad = tx::kBadBasicSalary.in(Lang::Arabic);
    QLineEdit *salary = w.edit(QStringLiteral("txt_emp_basic_sal"));
    w.type(QStringLiteral("txt_emp_basic_sal"), QString());
    QVERIFY(salary->text().isEmpty());

    // New, then closing and opening the panel, are not held back.
    w.click(QStringLiteral("lbl_Clear"));
    QTest::qWait(20);
    QCOMPARE(ui::MessageBox::shown(), QStringList());
    QCOMPARE(focusedName(), QStringLiteral("txt_emp_num"));

    // (Leaving the empty number for the salary asks for the month first.)
    w.focus(QStringLiteral("txt_emp_basic_sal"));
    salary->clear();
    ui::MessageBox::clearShown();
    EmployeeWindow::click(menu(w, "lbl_emp_data"));
    EmployeeWindow::click(menu(w, "lbl_emp_data"));
    QTest::qWait(20);
    QCOMPARE(ui::MessageBox::shown(), QStringList());
    QCOMPARE(focusedName(), QStringLiteral("cmb_month"));

    // Moving from the empty salary to another field still meets the check.
    w.focus(QStringLiteral("txt_emp_basic_sal"));
    salary->clear();
    QLineEdit *name = w.edit(QStringLiteral("txt_emp_name"));
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    QCOMPARE(ui::MessageBox::shown(), QStringList{bad});
    QTRY_COMPARE(focusedName(), QStringLiteral("txt_emp_basic_sal"));
}

void TstFieldFocus::emptyYearOpensOnAClick_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("monthFirst");
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, QStringLiteral("first click")) << l << false;
        row(l, QStringLiteral("after the month")) << l << true;
    }
}

void TstFieldFocus::emptyYearOpensOnAClick()
{
    QFETCH(Lang, lang);
    QFETCH(bool, monthFirst);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    QComboBox *month = w.list(QStringLiteral("cmb_month"));
    QComboBox *year = w.list(QStringLiteral("cmb_year"));
    if (monthFirst) {
        // The month chosen from its drop-down with the mouse.
        QTest::mouseClick(month, Qt::LeftButton);
        QTRY_VERIFY(month->view()->isVisible());
        // A drop-down takes no click in the double-click time after it opens.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView *v = month->view();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(3, 0)).center());
        QTRY_VERIFY(!month->view()->isVisible());
        QCOMPARE(month->currentText(), QStringLiteral("4"));
    }
    QTest::mouseClick(year, Qt::LeftButton);
    QTRY_VERIFY(year->view()->isVisible());
    QCOMPARE(ui::MessageBox::shown(), QStringList());
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QAbstractItemView *v = year->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(3, 0)).center());
    QTRY_VERIFY(!year->view()->isVisible());
    QCOMPARE(year->currentText(), QStringLiteral("2008"));
    QCOMPARE(ui::MessageBox::shown(), QStringList());
}

void TstFieldFocus::lamAlefKeys()
{
    EmployeeWindow w(Lang::Arabic);
    QVERIFY(w.ok);
    QLineEdit *name = w.edit(QStringLiteral("txt_emp_name"));
    w.focus(QStringLiteral("txt_emp_name"));
    // The keyboard's lam-alef and lam-alef-hamza keys send one ligature each.
    for (const char16_t ligature : {u'\uFEFB', u'\uFEF7'})
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(QChar(ligature)), Qt::NoModifier);
    QCOMPARE(name->text(), QString::fromUtf8("لالأ"));
    // The one without a place in the name's letters stays out.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(QChar(u'\uFEF9')), Qt::NoModifier);
    QCOMPARE(name->text(), QString::fromUtf8("لالأ"));
}

void TstFieldFocus::longValueShowsItsStart()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    // On pension in July: 5000 / 7.
    Employee pension;
    pension.period = QStringLiteral("1");
    pension.leaveMonth = QStringLiteral("07");
    w.addEmployee(pension);
    w.loadEmployee(QStringLiteral("7"));
    QLineEdit *exemption = w.edit(QStringLiteral("txt_e3faa"));
    QCOMPARE(exemption->text(), QStringLiteral("714.285714285714"));
    QCOMPARE(exemption->cursorPosition(), 0);
    QCOMPARE(exemption->toolTip(), exemption->text());
    // A value that fits needs no tooltip.
    QCOMPARE(w.edit(QStringLiteral("txt_erad_egmaly"))->toolTip(), QString());

    // Every pick list shows its chosen item whole, every caption its text.
    for (QComboBox *list : w.panel->findChildren<QComboBox *>()) {
        if (!list->isVisible())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i) {
            if (list->objectName().endsWith(QLatin1String("_type")))
                break; // the type lists' names are shown whole in their drop-downs
            QVERIFY2(list->fontMetrics().horizontalAdvance(list->itemText(i)) <= field.width(),
                     qPrintable(list->objectName() + QLatin1Char(' ') + list->itemText(i)));
        }
    }
    for (QLabel *label : w.panel->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
}

QTEST_MAIN(TstFieldFocus)
#include "tst_field_focus.moc"
