// The monthly salary record on the employee-level panel of the main window,
// on real database files: Save with its twelve values and the insurance
// record, Update, Delete, New, the amount fields, each command's writes all
// or nothing, and a clerk's whole month typed from the keyboard.

#include "monthsteps.h"

#include "data/formats.h"
#include "i18n/employee_texts.h"
#include "ui/grid.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace employeetest;
namespace tx = i18n::employee;

namespace {

// Builds the data row name, for example "ar no number", so a failing row names both its language
// and its case. The result is a temporary, and callers use its constData() within the same
// statement.
QByteArray tag(Lang lang, const char *what)
{
    return QByteArray(lang == Lang::Arabic ? "ar " : "en ") + what;
}

// The month's emp_sal row as texts: carenccy, then the eight amounts in
// "00.00" form; empty when there is none.
QStringList monthRow(const EmployeeWindow &w)
{
    // Looks the month up by the fixed kNumber, kMonth and kYear rather than by what the panel
    // shows, so a test can clear the number field and still read what is stored.
    db::Rowset r = db::findMonth(w.db(), {kNumber, kMonth, kYear});
    if (r.atEnd())
        return {};
    // The order here is the index other tests use: 0 is the currency, 1 the revenue total, 2 the
    // deduction total, and so on to basic_sal at 8. Column names keep the database's own spelling.
    QStringList row{r.text(QStringLiteral("carenccy"))};
    for (const char *c : {"erad_totl", "este_tot", "actual_payed", "profit_share", "exempt", "free_section", "tax",
                          "basic_sal"})
        row << fmt::amount00(r.number(QString::fromLatin1(c)));
    return row;
}

// The month's insurance record: basic and variable amount; empty when none.
QStringList insuranceRow(const EmployeeWindow &w)
{
    // Reads the first matching record only. Zero amounts come back as "00.00", so a record with
    // nothing in it stays distinct from no record, which gives an empty list.
    db::Rowset r = w.db().query(QStringLiteral("SELECT basic_insurance_amt, var_insurance_amt FROM Insurance "
                                               "WHERE emp_num = ? AND month = ? AND year = ?"),
                                {kNumber, kMonth, kYear});
    if (r.atEnd())
        return {};
    return {fmt::amount00(r.number(0)), fmt::amount00(r.number(1))};
}

// Counts the whole table, not just the month under test, so the expected numbers hold only while a
// test's database has no other months in that table.
int rows(const EmployeeWindow &w, const char *table)
{
    // A table name cannot be bound as a query parameter, so it is put into the SQL text; callers
    // pass literals.
    return w.db().query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).field(0).toInt();
}

// An employee of April 2008 loaded with revenue 3000 (and 2000 of it
// variable), deductions 01 of 98 and 02 of 35.
void openMonth(EmployeeWindow &w, const Employee &e = {})
{
    // The employee and the items are in place before loadEmployee, so that the load finds them and
    // shows the totals. With no further items the deduction total is 98 + 35 + 333.33 = 466.33,
    // where 333.33 is what the panel shows with no deductions at all.
    w.addEmployee(e);
    insertItem(w, true, QStringLiteral("00"), QStringLiteral("1000.00"));
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("2000.00"));
    insertItem(w, false, QStringLiteral("01"), QStringLiteral("98.00"));
    insertItem(w, false, QStringLiteral("02"), QStringLiteral("35.00"));
    w.loadEmployee(QStringLiteral("7"));
}

} // namespace

// Each test opens its own EmployeeWindow, drives the panel by widget name, then compares the
// recorded messages, the stored rows and the panel's texts. The recorded message list is the state
// the tests share, so it has to be emptied between them.
class TstMonthRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row;
    // langRows supplies the "lang" value that the test fetches.
    void saveStoresTheMonth_data() { langRows(); }
    void saveStoresTheMonth();
    void saveRefusals_data();
    void saveRefusals();
    void updateAndDelete_data() { langRows(); }
    void updateAndDelete();
    void allOrNothing_data();
    void allOrNothing();
    void newUnlocksTheFlatRateLocks_data() { langRows(); }
    void newUnlocksTheFlatRateLocks();
    void amountFields_data();
    void amountFields();
    void clerksMonth_data() { langRows(); }
    void clerksMonth();
    void fromLastMonth_data() { langRows(); }
    void fromLastMonth();
};

void TstMonthRecord::initTestCase()
{
    // Turned on once before the first test, so that clicks which raise a message return to the
    // test and the text can be read from shown() or last().
    ui::MessageBox::setRecording(true);
}

void TstMonthRecord::cleanup()
{
    // Runs after every data row, also after a failed one, so messages left by one row cannot upset
    // the exact list comparisons of the next.
    ui::MessageBox::clearShown();
}

// March of employee 7 on file (items and record, paid 300), and April on
// the panel; then April's items entered by hand, or filled from March with
// Ctrl+L; then the tax command and Save.
void aprilAfterMarch(EmployeeWindow &w, bool fromMarch)
{
    // These percentages make the deductions work out to round figures: 14 percent of 700 is 98,
    // and 10 percent of the variable 1500 is 150. March's stored items hold the same amounts that
    // April's typed ones are capped to.
    Employee e;
    e.basicSalary = QStringLiteral("2000.00");
    e.basicPercent = QStringLiteral("14");
    e.varPercent = QStringLiteral("10");
    w.addEmployee(e);
    const QString march = QStringLiteral("03");
    insertItem(w, true, QStringLiteral("00"), QStringLiteral("1500.00"), march);
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("1500.00"), march);
    insertItem(w, false, QStringLiteral("01"), QStringLiteral("98.00"), march);
    insertItem(w, false, QStringLiteral("02"), QStringLiteral("150.00"), march);
    // The total of 581.33 is 98 + 150 + 333.33. Paid 300 and currency 0 are the same values the
    // by-hand branch enters below, so both ways of filling April can end in equal records.
    w.addMonth(kNumber, march, kYear, QStringLiteral("416.66"),
               {"0", "3000.00", "581.33", "300.00", "00.00", "", "", "2000.00"});
    w.loadEmployee(QStringLiteral("7"));
    // Drops whatever the load reported, because fromLastMonth expects the carry-over message to be
    // the only one.
    ui::MessageBox::clearShown();
    if (fromMarch) {
        // The shortcut goes to whichever widget has the focus after the load, as it would for a
        // person at the keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    } else {
        // The typed deductions of 200 and 500 are above their limits on purpose: the item rules
        // bring them down to 98 and 150, the amounts March has on file. The revenue goes in first
        // because the second limit depends on the variable 1500.
        addItem(w, true, QStringLiteral("00"), QStringLiteral("1500"));
        addItem(w, true, QStringLiteral("03"), QStringLiteral("1500"));
        addItem(w, false, QStringLiteral("01"), QStringLiteral("200"));
        addItem(w, false, QStringLiteral("02"), QStringLiteral("500"));
        w.type(QStringLiteral("txt_box"), QStringLiteral("300"));
        w.leave();
        w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    }
}

// -------------------------------------------------------------------- Save

void TstMonthRecord::saveStoresTheMonth()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    // On pension after July: the general exemption is 5000 / 7.
    Employee e;
    e.period = QStringLiteral("1");
    e.leaveMonth = QStringLiteral("07");
    openMonth(w, e);
    // The field carries the unrounded quotient; rounding to 714.29 is only seen in the stored row.
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("714.285714285714"));
    w.type(QStringLiteral("txt_box"), QStringLiteral("250"));
    w.type(QStringLiteral("txt_profit"), QStringLiteral("7.5"));
    w.leave();
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("2"));
    w.click(QStringLiteral("Command1"));
    // Replaces the computed tax after Command1, which would otherwise write over it. The odd value
    // shows that Save takes the field's text and rounds it, 123.456 becoming 123.46.
    w.edit(QStringLiteral("txt_tax_amount"))->setText(QStringLiteral("123.456"));

    w.click(QStringLiteral("lbl_save"));
    QVERIFY(testdb::released(w.db()));

    QCOMPARE(ui::MessageBox::shown(), QStringList{lang == Lang::Arabic ? u("تم حفظ البيان")
                                                                       : QStringLiteral("Record hased successfully")});
    // The deduction total is 98 + 35 + 333.33 = 466.33. The typed 7.5 is stored as 07.50, and the
    // general exemption 714.2857... as 714.29.
    QCOMPARE(monthRow(w), (QStringList{"2", "3000.00", "466.33", "250.00", "07.50", "00.00", "714.29", "123.46",
                                       "1234.50"}));
    QCOMPARE(insuranceRow(w), (QStringList{"98.00", "35.00"}));
    // The panel is empty for the next employee.
    for (const char *name : {"txt_emp_num", "txt_emp_name"})
        QCOMPARE(w.text(QString::fromLatin1(name)), QString());
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("0.00"));
    // An emptied panel does not go to zero here: 333.33 is the total with no deduction items, the
    // same figure New leaves behind.
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), QStringLiteral("333.33"));
    QCOMPARE(w.text(QStringLiteral("txt_box")), QStringLiteral("0.00"));
    QCOMPARE(w.list(QStringLiteral("cmb_currency"))->currentIndex(), -1);
    QCOMPARE(w.get<ui::Grid>(QStringLiteral("MSFlexGrid1"))->rowCount(), 2);
}

void TstMonthRecord::saveRefusals_data()
{
    // "refusal" picks the branch that spoils the panel in saveRefusals, and "focus" is the widget
    // expected to have the focus afterwards. Only the missing currency moves it, to the list that
    // needs a choice.
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("focus"); // empty: not moved

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        QTest::newRow(tag(l, "no number").constData()) << l << "number" << tx::kEnterNumberFirst.in(l) << "";
        QTest::newRow(tag(l, "number 0").constData()) << l << "zero" << tx::kEnterNumberFirst.in(l) << "";
        QTest::newRow(tag(l, "no currency").constData()) << l << "currency" << tx::kNoCurrency.in(l) << "cmb_currency";
        QTest::newRow(tag(l, "saved twice").constData()) << l << "twice" << tx::kMonthAddedBefore.in(l) << "";
    }
}

void TstMonthRecord::saveRefusals()
{
    QFETCH(Lang, lang);
    QFETCH(QString, refusal);
    QFETCH(QString, expected);
    QFETCH(QString, focus);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w);
    // The panel is first made ready to save, so that the single thing spoiled below is the reason
    // for the refusal.
    w.click(QStringLiteral("Command1"));
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    if (refusal == QLatin1String("number")) {
        w.edit(QStringLiteral("txt_emp_num"))->clear();
    } else if (refusal == QLatin1String("zero")) {
        w.edit(QStringLiteral("txt_emp_num"))->setText(QStringLiteral("0"));
    } else if (refusal == QLatin1String("currency")) {
        w.list(QStringLiteral("cmb_currency"))->setCurrentIndex(-1);
    } else {
        // The first Save must succeed and empties the panel, hence the reload. Currency 1 is then
        // chosen where 0 was stored, so a second Save that wrote anything would show up in
        // monthRow.
        w.click(QStringLiteral("lbl_save"));
        QCOMPARE(rows(w, "emp_sal"), 1);
        w.loadEmployee(QStringLiteral("7"));
        w.click(QStringLiteral("Command1"));
        w.choose(QStringLiteral("cmb_currency"), QStringLiteral("1"));
    }
    // Empty for the first three cases, which never saved, and the first Save's record for "twice".
    // The insurance count further down follows from the same distinction.
    const QStringList before = monthRow(w);
    // Puts the focus at a known place, so that "not moved" can be checked as still being on
    // txt_box.
    w.focus(QStringLiteral("txt_box"));
    ui::MessageBox::clearShown();

    w.click(QStringLiteral("lbl_save"));

    QCOMPARE(ui::MessageBox::shown(), QStringList{expected});
    QCOMPARE(monthRow(w), before);
    QCOMPARE(rows(w, "Insurance"), before.isEmpty() ? 0 : 1);
    // Retries for a while, since a focus change may only arrive once the event loop has run.
    QTRY_COMPARE(focused(), focus.isEmpty() ? QStringLiteral("txt_box") : focus);
    // Nothing is cleared.
    QCOMPARE(fmt::number(w.text(QStringLiteral("txt_erad_egmaly"))), 3000.0);
}

// ------------------------------------------------------- Update and Delete

void TstMonthRecord::updateAndDelete()
{
    QFETCH(Lang, lang);
    const bool arabic = lang == Lang::Arabic;

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w);
    w.click(QStringLiteral("Command1"));
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("1"));

    // Neither command finds a month that was never saved.
    w.click(QStringLiteral("lbl_update"));
    w.click(QStringLiteral("lbl_delete"));
    // One message per click and in click order, so this also shows that neither command asked for
    // confirmation or reported success.
    QCOMPARE(ui::MessageBox::shown(),
             (QStringList{tx::kUpdateNotSaved.in(lang), tx::kDeleteNotSaved.in(lang)}));
    QCOMPARE(rows(w, "emp_sal"), 0);
    ui::MessageBox::clearShown();

    // Possible without refilling anything, because the two refused commands left the panel as it
    // was. A successful Save empties it, so the employee is loaded again afterwards.
    w.click(QStringLiteral("lbl_save"));

    // A deduction deleted after Save reaches both records at once; one added
    // reaches them with Update.
    w.loadEmployee(QStringLiteral("7"));
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid2"), QStringLiteral("02")));
    w.click(QStringLiteral("cmd_este_delete"));
    // Index 2 is este_tot: 466.33 less the deleted 35 is 431.33. value() yields an empty string if
    // the row is missing, so the comparison fails instead of running off the list.
    QCOMPARE(monthRow(w).value(2), QStringLiteral("431.33"));
    QCOMPARE(insuranceRow(w), (QStringList{"98.00", "00.00"}));
    addItem(w, false, QStringLiteral("02"), QStringLiteral("20"));
    // The same figures as before the add: a new item leaves the insurance record alone until
    // Update is clicked.
    QCOMPARE(insuranceRow(w), (QStringList{"98.00", "00.00"}));
    w.type(QStringLiteral("txt_box"), QStringLiteral("100"));
    w.leave();
    // The tax has to be computed again before Update, since both the deductions and the paid
    // amount have changed since the last computation.
    w.click(QStringLiteral("Command1"));
    ui::MessageBox::clearShown();
    w.click(QStringLiteral("lbl_update"));
    QCOMPARE(ui::MessageBox::shown(), QStringList{arabic ? u("تم التعديل بنجاح") : QStringLiteral("Update succeded")});
    // 3000 - 451.33 - 100 - 416.66 = 2032.01: 125 + 0.15 x 782.01.
    QCOMPARE(monthRow(w), (QStringList{"1", "3000.00", "451.33", "100.00", "00.00", "00.00", "416.66", "242.30",
                                       "1234.50"}));
    QCOMPARE(insuranceRow(w), (QStringList{"98.00", "20.00"}));
    // Unlike Save, Update leaves the employee and the amounts on the panel, which the Delete below
    // relies on.
    QCOMPARE(w.text(QStringLiteral("txt_box")), QStringLiteral("100.00"));
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), kNumber);

    // Delete takes the insurance record along and keeps the rest.
    ui::MessageBox::clearShown();
    // In recording mode the confirmation question counts as answered with yes, so both the
    // question and the success message are in the list.
    w.click(QStringLiteral("lbl_delete"));
    QCOMPARE(ui::MessageBox::shown(),
             (QStringList{tx::kConfirmDeleteMonth.in(lang).arg(QStringLiteral("00007 Ali"), QStringLiteral("04"),
                                                                QStringLiteral("2008")),
                          arabic ? u("تم الحذف بنجاح") : QStringLiteral("Delete succeded")}));
    QCOMPARE(rows(w, "emp_sal"), 0);
    QCOMPARE(rows(w, "Insurance"), 0);
    QCOMPARE(rows(w, "slices"), 1);
    // The two deduction items are 01 and the re-added 02. They survive because Delete removes the
    // month's record and its insurance record, not the items they were built from.
    QCOMPARE(rows(w, "emp_esteqaa"), 2);
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), kNumber);

    // Saved again, both records are back.
    w.click(QStringLiteral("lbl_save"));
    // Save is accepted again because the month no longer has a record; otherwise it would be
    // refused as added before. The panel still holds the values, so no reload is needed.
    QCOMPARE(rows(w, "emp_sal"), 1);
    QCOMPARE(insuranceRow(w), (QStringList{"98.00", "20.00"}));
}

void TstMonthRecord::allOrNothing_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refused"); // the insurance statement that fails

    // Each command is paired with the kind of statement it runs on Insurance. With any other
    // pairing the command would not hit the refusal and the test would see a success.
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        QTest::newRow(tag(l, "save").constData()) << l << "lbl_save" << "INSERT";
        QTest::newRow(tag(l, "update").constData()) << l << "lbl_update" << "UPDATE";
        QTest::newRow(tag(l, "delete").constData()) << l << "lbl_delete" << "DELETE";
    }
}

void TstMonthRecord::allOrNothing()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(QString, refused);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w);
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    // Update and Delete need a month that is already stored. The paid amount is then changed to
    // 100, so an Update that wrote emp_sal but failed on Insurance would leave a visible
    // difference.
    if (command != QLatin1String("lbl_save")) {
        w.click(QStringLiteral("Command1"));
        w.click(QStringLiteral("lbl_save"));
        w.loadEmployee(QStringLiteral("7"));
        w.type(QStringLiteral("txt_box"), QStringLiteral("100"));
        w.leave();
    }
    w.click(QStringLiteral("Command1"));
    // Taken just before the failure is set up. For Save both lists are empty, so the comparisons
    // below then mean that neither record was left behind.
    const QStringList month = monthRow(w);
    const QStringList insurance = insuranceRow(w);
    // Must come after the preparing Save, whose own insurance write would otherwise be refused.
    // The last argument is the text looked for in the message afterwards.
    testdb::refuse(w.db(), refused, "Insurance", "refused");
    ui::MessageBox::clearShown();

    w.click(command);

    // The engine's words reach the clerk; the monthly record is as it was.
    // Delete asks first; then one message, the failure's.
    QCOMPARE(ui::MessageBox::shown().size(), command.contains(QLatin1String("delete")) ? 2 : 1);
    QVERIFY(ui::MessageBox::last().contains(QStringLiteral("refused")));
    QCOMPARE(monthRow(w), month);
    QCOMPARE(insuranceRow(w), insurance);
    // The failed command has to end its transaction as well as undo the writes; one left open
    // would take in whatever the clerk does next.
    QVERIFY(!w.db().inTransaction());
    // The panel keeps the employee even when Save fails, so the clerk can try again without typing
    // the month anew.
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), kNumber);
}

// --------------------------------------------------------------------- New

void TstMonthRecord::newUnlocksTheFlatRateLocks()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.jobKind = QStringLiteral("4");
    e.period = QStringLiteral("1");
    e.leaveMonth = QStringLiteral("08");
    openMonth(w, e);
    // The locks are set off by choosing the job kind and leaving the list, just as a clerk would
    // do it.
    w.chooseAndLeave(QStringLiteral("cmb_job_kind"), QStringLiteral("4"));
    // One list serves both loops, before and after New, so each widget is first proved locked and
    // then proved unlocked.
    const QStringList locked{"cmb_esteqta3_type", "MSFlexGrid2", "txt_esteqta3_amount", "cmd_esteqta3_add",
                             "cmd_este_delete", "txt_esteqta3_egmaly", "txt_box", "Text1", "txt_profit", "txt_e3faa"};
    for (const QString &name : locked)
        QVERIFY2(!w.get(name)->isEnabled(), qPrintable(name));
    QVERIFY(w.get(QStringLiteral("Command1"))->isEnabled());
    QVERIFY(w.get(QStringLiteral("Text4"))->isVisible());

    w.click(QStringLiteral("lbl_Clear"));

    for (const QString &name : locked)
        QVERIFY2(w.get(name)->isEnabled(), qPrintable(name));
    // Disabled although it was enabled a moment ago: after New there is no employee to compute a
    // tax for.
    QVERIFY(!w.get(QStringLiteral("Command1"))->isEnabled());
    QVERIFY(!w.get(QStringLiteral("cmd_save_empdata"))->isEnabled());
    QVERIFY(!w.get(w.updateName())->isEnabled());
    // These two fields return to their starting figures instead of being emptied like the number
    // and Text4.
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("416.66"));
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), QStringLiteral("333.33"));
    QCOMPARE(w.text(QStringLiteral("Text4")), QString());
    QVERIFY(!w.get(QStringLiteral("Text4"))->isVisible());
    QCOMPARE(w.list(QStringLiteral("cmb_period"))->currentIndex(), -1);
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), QString());
    QTRY_COMPARE(focused(), QStringLiteral("txt_emp_num"));
}

// ----------------------------------------------------------- amount fields

void TstMonthRecord::amountFields_data()
{
    // A "typed" value beginning with "=" is set by the program instead of by keys, for fields that
    // do not accept typing. "enables" says whether leaving the field should make Command1
    // available.
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enables"); // the tax command

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // An empty field becomes 0.00 with one leading digit, while a typed 7 is padded to 07.00.
        QTest::newRow(tag(l, "paid empty").constData()) << l << "txt_box" << "" << "0.00" << true;
        QTest::newRow(tag(l, "paid 7").constData()) << l << "txt_box" << "7" << "07.00" << true;
        QTest::newRow(tag(l, "profit").constData()) << l << "txt_profit" << "1234.5" << "1234.50" << true;
    }
    QTest::newRow("en general exemption") << Lang::English << "txt_e3faa" << "5" << "05.00" << false;
    QTest::newRow("en general exemption empty") << Lang::English << "txt_e3faa" << "" << "0.00" << false;
    // Read-only in the Arabic window: what the computation left is formatted.
    QTest::newRow("ar carried exemption") << Lang::Arabic << "Text1" << "=5" << "05.00" << false;
    QTest::newRow("ar general exemption") << Lang::Arabic << "txt_e3faa" << "=714.285714285714" << "714.29" << false;
}

void TstMonthRecord::amountFields()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enables);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    // Checked first, because the last comparison says something about leaving the field only if
    // the command starts out disabled.
    QVERIFY(!w.get(QStringLiteral("Command1"))->isEnabled());
    if (typed.startsWith(QLatin1Char('='))) {
        // Setting the text does not move the focus, so the field is focused explicitly; leave()
        // then has a field to leave, and that is what triggers the formatting.
        w.edit(field)->setText(typed.mid(1));
        w.focus(field);
    } else {
        w.type(field, typed);
    }
    w.leave();

    QCOMPARE(w.text(field), shown);
    QCOMPARE(w.get(QStringLiteral("Command1"))->isEnabled(), enables);
}

// ----------------------------------------------------------- a whole month

// April from March on the panel: the items through the item rules and the
// boxes, nothing stored before Save, then the tax and the rows a clerk
// entering April by hand stores.
void TstMonthRecord::fromLastMonth()
{
    QFETCH(Lang, lang);
    // Results of the by-hand run, in order: the tax text, the month's row and the insurance row.
    // The inner block closes that window before the second one is opened.
    QStringList byHand[3];
    {
        EmployeeWindow w(lang);
        QVERIFY(w.ok);
        aprilAfterMarch(w, false);
        w.click(QStringLiteral("Command1"));
        // Read before Save, which empties the panel on success.
        byHand[0] << w.text(QStringLiteral("txt_tax_amount"));
        w.click(QStringLiteral("lbl_save"));
        byHand[1] = monthRow(w);
        byHand[2] = insuranceRow(w);
    }
    // Guards the comparisons at the end: if the by-hand Save had stored nothing, two empty rows
    // would match and the test would pass without proving anything.
    QVERIFY(!byHand[1].isEmpty());
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    aprilAfterMarch(w, true);
    // The 4 counts the items carried over, two revenues and two deductions.
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarriedFrom.in(lang).arg("03").arg(4)});
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid1")), (QStringList{"00", "03"}));
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid2")), (QStringList{"01", "02"}));
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")).toDouble(), 3000.0);
    // 98 + 150 + 333.33. Both totals are compared as numbers, so the count of decimals shown does
    // not matter.
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")).toDouble(), 581.33);
    QVERIFY(w.list(QStringLiteral("cmb_currency"))->currentText().startsWith(QLatin1Char('0')));
    {
        // A second connection sees only what is committed. The window's own connection would also
        // see its pending writes, so it could not show that the carried items are still unsaved.
        db::Connection other(QStringLiteral("other"));
        other.open(w.db().path(), db::Connection::Use::ReadOnly);
        QCOMPARE(other.query(QStringLiteral("SELECT COUNT(*) FROM emp_eradat WHERE month = '04'")).field(0).toInt(), 0);
    }
    w.click(QStringLiteral("Command1"));
    QCOMPARE(QStringList{w.text(QStringLiteral("txt_tax_amount"))}, byHand[0]);
    w.click(QStringLiteral("lbl_save"));
    QVERIFY(testdb::released(w.db()));
    // Only the last message is compared, since the carry-over message is still in the list.
    QCOMPARE(ui::MessageBox::last(), tx::kMonthSaved.in(lang));
    QCOMPARE(monthRow(w), byHand[1]);
    QCOMPARE(insuranceRow(w), byHand[2]);
}

void TstMonthRecord::clerksMonth()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.basicSalary = QStringLiteral("2000.00");
    e.basicPercent = QStringLiteral("14");
    e.varPercent = QStringLiteral("10");
    w.addEmployee(e);
    // Keys go to whatever has the focus, not to a named widget, so a wrong Enter order sends the
    // text to the wrong field and a later comparison fails.
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    const auto keys = [](const char *typed) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed)); };
    // A pick list takes the keys typed in a row as one search; a person
    // pauses between two lists.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(100);
    // A failed QCOMPARE returns from the function at once; the guard restores the application-wide
    // interval on that path too, so later tests are unaffected.
    const auto restore = qScopeGuard([interval] { QApplication::setKeyboardInputInterval(interval); });
    const auto choose = [&](const char *list, const char *typed) {
        w.focus(QString::fromLatin1(list));
        // 150 ms is longer than the 100 ms interval set above, so the previous list's search has
        // ended and these keys start a new one.
        QTest::qWait(150);
        keys(typed);
    };

    // Month, year and number, from field to field with Enter.
    choose("cmb_month", "4");
    enter();
    // Enter moves from the month straight to the year without going through choose, so the pause
    // between the two lists is made here.
    QTest::qWait(150);
    keys("2008");
    enter();
    QTRY_COMPARE(focused(), QStringLiteral("txt_emp_num"));
    keys("7");
    enter();
    // Waits until the load has filled the name; the items below must not be typed before the
    // employee is on the panel.
    QTRY_COMPARE(w.text(QStringLiteral("txt_emp_name")), QStringLiteral("Ali"));

    // The items: type, amount, Enter on the add command.
    const auto item = [&](const char *list, const char *code, const char *amount) {
        choose(list, code);
        // The first Enter moves from the list to the amount, the second from the amount to the add
        // command, and the third presses it.
        enter();
        keys(amount);
        enter();
        enter();
    };
    item("cmb_erad_type", "00", "1500");
    item("cmb_erad_type", "03", "1500");
    item("cmb_esteqta3_type", "01", "200"); // capped at 14 x 700 / 100
    item("cmb_esteqta3_type", "02", "500"); // 10 percent of the variable 1500
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid1")), (QStringList{"00", "03"}));
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid2")), (QStringList{"01", "02"}));
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("3000.000"));
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), QStringLiteral("581.330"));

    // Paid to funds (the box's 0.00 typed over), then the tax.
    w.type(QStringLiteral("txt_box"), QStringLiteral("300"));
    enter();
    w.click(QStringLiteral("Command1"));
    QCOMPARE(w.text(QStringLiteral("txt_percent")), QStringLiteral("300.00"));
    // The taxable amount is 3000 - 581.33 - 300 - 416.66 = 1702.01.
    QCOMPARE(w.text(QStringLiteral("txt_we3aa")), QStringLiteral("1702.01"));
    // Worked as in updateAndDelete: 125 + 0.15 x (1702.01 - 1250) = 125 + 67.80 = 192.80.
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QStringLiteral("192.80"));

    // Currency, Save.
    choose("cmb_currency", "0");
    w.click(QStringLiteral("lbl_save"));

    QCOMPARE(ui::MessageBox::last(), tx::kMonthSaved.in(lang));
    QCOMPARE(monthRow(w), (QStringList{"0", "3000.00", "581.33", "300.00", "00.00", "00.00", "416.66", "192.80",
                                       "2000.00"}));
    QCOMPARE(insuranceRow(w), (QStringList{"98.00", "150.00"}));
    QCOMPARE(rows(w, "slices"), 1);
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), QString());
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("0.00"));
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid2")), QStringList{});
}

// Supplies main() with the QApplication that the widgets and key events need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstMonthRecord)
#include "tst_month_record.moc"
