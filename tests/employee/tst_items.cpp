// Revenue and deduction items on the employee-level panel of the main window,
// on real database files: the add checks with their messages and focus, the
// insurance caps, the basic-pay bound, duplicates, the profit share, the
// stamp duty, and the deletes with the deductions they take along.

#include "monthsteps.h"

#include "data/formats.h"
#include "i18n/employee_texts.h"

#include <QPushButton>

using namespace employeetest;
namespace tx = i18n::employee;

namespace {

// The employee on file; each test sets what its case needs.
Employee onFile(const QString &salary, const QString &basicRate, const QString &varRate,
                  const QString &sector = QStringLiteral("1"))
{
    Employee e;
    e.basicSalary = salary;
    e.basicPercent = basicRate;
    e.varPercent = varRate;
    e.sector = sector;
    return e;
}

// The window with the employee loaded for April 2008.
void open(EmployeeWindow &w, const Employee &e = onFile(QStringLiteral("2000.00"), QStringLiteral("14"),
                                                          QStringLiteral("10")))
{
    w.addEmployee(e);
    w.loadEmployee(QStringLiteral("7"));
}

QString message(const i18n::Text &t, Lang lang)
{
    return t.in(lang);
}

// A data row's name: the language, then what the row is about.
QByteArray tag(Lang lang, const char *what)
{
    return QByteArray(lang == Lang::Arabic ? "ar " : "en ") + what;
}

} // namespace

class TstItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void addRefusals_data();
    void addRefusals();
    void basicInsuranceCap_data();
    void basicInsuranceCap();
    void variableInsuranceCap_data();
    void variableInsuranceCap();
    void basicPayBound_data();
    void basicPayBound();
    void duplicateRevenue_data() { langRows(); }
    void duplicateRevenue();
    void zeroRevenue_data() { langRows(); }
    void zeroRevenue();
    void warningThenStored_data() { langRows(); }
    void warningThenStored();
    void stampDuty_data();
    void stampDuty();
    void profitShare_data() { langRows(); }
    void profitShare();
    void revenueDeletes_data();
    void revenueDeletes();
    void deductionDelete_data() { langRows(); }
    void deductionDelete();
    void taxCommandAfterAddAndDelete_data() { langRows(); }
    void taxCommandAfterAddAndDelete();
};

void TstItems::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstItems::cleanup()
{
    ui::MessageBox::clearShown();
}

// ------------------------------------------------------------------- checks

void TstItems::addRefusals_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("revenue");
    QTest::addColumn<QString>("code");     // empty: no type chosen
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("spoil");    // the control emptied before the add
    QTest::addColumn<QString>("expected"); // the message
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("selected");    // the focused box's text selected

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        const auto row = [&](const char *name, bool revenue, const char *code, const char *amount, const char *spoil,
                             const i18n::Text &text, const char *focus, bool selected = false) {
            QTest::newRow(tag(l, name).constData())
                << l << revenue << QString::fromLatin1(code) << QString::fromLatin1(amount) << QString::fromLatin1(spoil)
                << message(text, l) << QString::fromLatin1(focus) << selected;
        };
        row("revenue, no number", true, "03", "100", "txt_emp_num", tx::kItemNoEmployee, "txt_emp_num");
        row("revenue, no month", true, "03", "100", "cmb_month", tx::kMonthMissing, "cmb_month");
        row("deduction, no year", false, "03", "100", "cmb_year", tx::kYearMissing, "cmb_year");
        row("revenue, no type", true, "", "100", "", tx::kNoRevenueType, "cmb_erad_type");
        row("revenue, no amount", true, "03", "", "", tx::kNoRevenueAmount, "txt_erad_amount");
        row("deduction, no type", false, "", "100", "", tx::kNoDeductionType, "cmb_esteqta3_type");
        row("deduction, amount 0", false, "03", "0", "", tx::kNoDeductionAmount, "txt_esteqta3_amount");
        row("01 without a rate", false, "01", "100", "Combo2", tx::kNoBasicRate, "Combo2");
        row("01 without a salary", false, "01", "100", "txt_emp_basic_sal", tx::kBasicSalaryFirst, "txt_emp_basic_sal",
            true);
        row("02 without a rate", false, "02", "100", "Combo1", tx::kNoVariableRate, "Combo1");
        row("02 without variable wages", false, "02", "100", "", tx::kVariableWagesFirst, "cmb_erad_type");
    }
}

void TstItems::addRefusals()
{
    QFETCH(Lang, lang);
    QFETCH(bool, revenue);
    QFETCH(QString, code);
    QFETCH(QString, amount);
    QFETCH(QString, spoil);
    QFETCH(QString, expected);
    QFETCH(QString, focus);
    QFETCH(bool, selected);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w);
    // Variable wages of the month are only revenue 00 and 09.
    insertItem(w, true, QStringLiteral("00"), QStringLiteral("1500.00"));
    insertItem(w, true, QStringLiteral("09"), QStringLiteral("300.00"));
    if (!code.isEmpty())
        w.choose(typeList(revenue), code + QStringLiteral(" - "));
    w.type(revenue ? QStringLiteral("txt_erad_amount") : QStringLiteral("txt_esteqta3_amount"), amount);
    QWidget *spoiled = spoil.isEmpty() ? nullptr : w.get(spoil);
    if (auto *list = qobject_cast<QComboBox *>(spoiled))
        list->setCurrentIndex(-1);
    else if (auto *box = qobject_cast<QLineEdit *>(spoiled))
        box->setText(spoil == QLatin1String("txt_emp_basic_sal") ? QStringLiteral("00.00") : QString());
    ui::MessageBox::clearShown();

    w.click(revenue ? QStringLiteral("cmd_erad_add") : QStringLiteral("cmd_esteqta3_add"));

    QCOMPARE(ui::MessageBox::last(), expected);
    QTRY_COMPARE(focused(), focus);
    if (selected) {
        auto *box = w.edit(focus);
        QVERIFY(!box->text().isEmpty());
        QCOMPARE(box->selectedText(), box->text());
    }
    const int items = w.db().query(QStringLiteral("SELECT (SELECT COUNT(*) FROM emp_eradat) + "
                                                  "(SELECT COUNT(*) FROM emp_esteqaa)")).field(0).toInt();
    QCOMPARE(items, 2);
}

// -------------------------------------------------------------- insurance

void TstItems::basicInsuranceCap_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("capped"); // the amount as the box shows it
    QTest::addColumn<QString>("total");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // 14 x 700 / 100: the salary counts up to 700.
        QTest::newRow(tag(l, "capped at 98").constData()) << l << "1000.00" << "14" << "200" << "98" << "431.330";
        QTest::newRow(tag(l, "below the cap").constData()) << l << "1000.00" << "14" << "50" << "50" << "383.330";
        // 13.5 x 500 / 100.
        QTest::newRow(tag(l, "capped at 67.5").constData()) << l << "500.00" << "13.5" << "100" << "67.5" << "400.830";
    }
}

void TstItems::basicInsuranceCap()
{
    QFETCH(Lang, lang);
    QFETCH(QString, salary);
    QFETCH(QString, rate);
    QFETCH(QString, entered);
    QFETCH(QString, capped);
    QFETCH(QString, total);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w, onFile(salary, rate, QStringLiteral("10")));
    addItem(w, false, QStringLiteral("01"), entered);

    QCOMPARE(ui::MessageBox::shown(), QStringList{message(tx::kRevenuesBelowDeductions, lang)});
    QCOMPARE(itemCents(w, false, QStringLiteral("01")), qRound64(capped.toDouble() * 100));
    auto *grid = w.get<ui::Grid>(QStringLiteral("MSFlexGrid2"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->cell(1, 2), QString::number(capped.toDouble(), 'f', 2));
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), total);
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_amount")), QString());

    // Added again: the capped amount stands in the box beside the duplicate
    // message.
    ui::MessageBox::clearShown();
    addItem(w, false, QStringLiteral("01"), entered);
    QCOMPARE(ui::MessageBox::last(), message(tx::kDeductionDuplicate, lang));
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_amount")), capped);
    QTRY_COMPARE(focused(), QStringLiteral("cmb_esteqta3_type"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), total);
}

void TstItems::variableInsuranceCap_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("paid"); // var_insurance_amt of the year's earlier months
    QTest::addColumn<qint64>("stored");    // cents; -1: refused as paid in full

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // 400 entered, variable wages 3000: the rate's share is 300.
        QTest::newRow(tag(l, "20 left of 600").constData()) << l << "10" << QStringList{"300.00", "280.00"} << qint64(2000);
        QTest::newRow(tag(l, "600 paid").constData()) << l << "10" << QStringList{"300.00", "300.00"} << qint64(-1);
        QTest::newRow(tag(l, "610 paid").constData()) << l << "10" << QStringList{"300.00", "310.00"} << qint64(-1);
        QTest::newRow(tag(l, "nothing paid").constData()) << l << "11" << QStringList{} << qint64(33000);
        QTest::newRow(tag(l, "rate 0").constData()) << l << "0" << QStringList{} << qint64(0);
    }
}

void TstItems::variableInsuranceCap()
{
    QFETCH(Lang, lang);
    QFETCH(QString, rate);
    QFETCH(QStringList, paid);
    QFETCH(qint64, stored);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    // Variable wages 2000 + 1000; basic pay and the profit share stay out.
    insertItem(w, true, QStringLiteral("00"), QStringLiteral("1500.00"));
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("2000.00"));
    insertItem(w, true, QStringLiteral("05"), QStringLiteral("1000.00"));
    insertItem(w, true, QStringLiteral("09"), QStringLiteral("700.00"));
    for (int m = 0; m < paid.size(); ++m)
        insertInsurance(w, QStringLiteral("0%1").arg(m + 1), paid[m]);
    // Another year's insurance does not count.
    w.db().execute(QStringLiteral("INSERT INTO Insurance VALUES ('00007', '04', '2007', '00.00', '600.00')"));
    open(w, onFile(QStringLiteral("2000.00"), QStringLiteral("14"), rate));

    addItem(w, false, QStringLiteral("02"), QStringLiteral("400"));

    QCOMPARE(itemCents(w, false, QStringLiteral("02")), stored);
    if (stored < 0) {
        QCOMPARE(ui::MessageBox::last(), message(tx::kInsurancePaid, lang));
        QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), QStringLiteral("333.33"));
    } else {
        QCOMPARE(ui::MessageBox::shown(), QStringList{});
        QCOMPARE(fmt::number(w.text(QStringLiteral("txt_esteqta3_egmaly"))), 333.33 + stored / 100.0);
    }
}

// --------------------------------------------------------------- revenues

void TstItems::basicPayBound_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("stored");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        QTest::newRow(tag(l, "equal to the salary").constData()) << l << "1234.5" << false;
        QTest::newRow(tag(l, "above the salary").constData()) << l << "1300" << false;
        QTest::newRow(tag(l, "one cent less").constData()) << l << "1234.49" << true;
    }
}

void TstItems::basicPayBound()
{
    QFETCH(Lang, lang);
    QFETCH(QString, amount);
    QFETCH(bool, stored);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w, onFile(QStringLiteral("1234.50"), QStringLiteral("14"), QStringLiteral("10")));
    addItem(w, true, QStringLiteral("00"), amount);

    QCOMPARE(itemCents(w, true, QStringLiteral("00")), stored ? qRound64(amount.toDouble() * 100) : -1);
    if (stored) {
        QCOMPARE(ui::MessageBox::shown(), QStringList{});
        QCOMPARE(fmt::number(w.text(QStringLiteral("txt_erad_egmaly"))), amount.toDouble());
        return;
    }
    QCOMPARE(ui::MessageBox::last(), message(tx::kBasicPayNotBelowSalary, lang));
    QTRY_COMPARE(focused(), QStringLiteral("txt_erad_amount"));
    QLineEdit *box = w.edit(QStringLiteral("txt_erad_amount"));
    QVERIFY(!box->text().isEmpty());
    QCOMPARE(box->selectedText(), box->text());
}

void TstItems::duplicateRevenue()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w);
    addItem(w, true, QStringLiteral("03"), QStringLiteral("1200"));
    // The total after an add has three decimals.
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("1200.000"));
    QCOMPARE(w.list(QStringLiteral("cmb_erad_type"))->currentIndex(), -1);
    QCOMPARE(w.text(QStringLiteral("txt_erad_amount")), QString());
    auto *grid = w.get<ui::Grid>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(grid->cell(1, 1).startsWith(QStringLiteral("03 - ")));
    QCOMPARE(grid->cell(1, 2), QStringLiteral("1200.00"));

    addItem(w, true, QStringLiteral("03"), QStringLiteral("50"));
    QCOMPARE(ui::MessageBox::last(), message(tx::kRevenueDuplicate, lang));
    QTRY_COMPARE(focused(), QStringLiteral("cmb_erad_type"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("1200.000"));
    QCOMPARE(itemCents(w, true, QStringLiteral("03")), 120000);
}

void TstItems::zeroRevenue()
{
    QFETCH(Lang, lang);
    const bool english = lang == Lang::English;

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w);
    addItem(w, true, QStringLiteral("05"), QStringLiteral("0"));

    QCOMPARE(itemCents(w, true, QStringLiteral("05")), english ? 0 : -1);
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid1")), english ? QStringList{"05"} : QStringList{});
    if (!english) {
        QCOMPARE(ui::MessageBox::last(), message(tx::kNoRevenueAmount, lang));
        QTRY_COMPARE(focused(), QStringLiteral("txt_erad_amount"));
    }
}

// ------------------------------------------------------------- deductions

void TstItems::warningThenStored()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w);
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("00.00"));
    addItem(w, false, QStringLiteral("03"), QStringLiteral("100"));

    QCOMPARE(ui::MessageBox::shown(), QStringList{message(tx::kRevenuesBelowDeductions, lang)});
    QCOMPARE(itemCents(w, false, QStringLiteral("03")), 10000);
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), QStringLiteral("433.330"));

    // With revenue above the deductions there is no warning.
    ui::MessageBox::clearShown();
    addItem(w, true, QStringLiteral("03"), QStringLiteral("1000"));
    addItem(w, false, QStringLiteral("04"), QStringLiteral("100"));
    QCOMPARE(ui::MessageBox::shown(), QStringList{});
}

void TstItems::stampDuty_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("sector");
    QTest::addColumn<bool>("stored");

    QTest::newRow("ar public") << Lang::Arabic << "0" << true;
    QTest::newRow("ar private") << Lang::Arabic << "1" << false;
    QTest::newRow("en public") << Lang::English << "0" << true;
    QTest::newRow("en business") << Lang::English << "2" << false;
}

void TstItems::stampDuty()
{
    QFETCH(Lang, lang);
    QFETCH(QString, sector);
    QFETCH(bool, stored);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("3000.00"));
    open(w, onFile(QStringLiteral("2000.00"), QStringLiteral("14"), QStringLiteral("10"), sector));
    addItem(w, false, QStringLiteral("07"), QStringLiteral("25"));

    QCOMPARE(itemCents(w, false, QStringLiteral("07")), stored ? 2500 : -1);
    QCOMPARE(ui::MessageBox::shown(), stored ? QStringList{} : QStringList{message(tx::kStampPublicOnly, lang)});
}

// ------------------------------------------------------------ profit share

void TstItems::profitShare()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w);
    addItem(w, true, QStringLiteral("09"), QStringLiteral("1500.00"));
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("1500"));

    // Deleting the share leaves the field; deleting a bonus 07 empties it.
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid1"), QStringLiteral("09")));
    w.click(QStringLiteral("cmd_erad_delete"));
    QCOMPARE(itemCents(w, true, QStringLiteral("09")), -1);
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("1500"));

    addItem(w, true, QStringLiteral("07"), QStringLiteral("1200"));
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("1500"));
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid1"), QStringLiteral("07")));
    w.click(QStringLiteral("cmd_erad_delete"));
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("0"));
    QCOMPARE(ui::MessageBox::shown(), QStringList{});
}

// ----------------------------------------------------------------- deletes

void TstItems::revenueDeletes_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QStringList>("revenues");
    QTest::addColumn<QStringList>("deductions");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("left"); // the deductions left

    const Lang A = Lang::Arabic, E = Lang::English;
    // The Arabic window counts the deduction grid's items.
    QTest::newRow("ar 05, two deductions") << A << QStringList{"03", "05", "08"} << QStringList{"02", "05"} << "05"
                                           << QStringList{"05"};
    QTest::newRow("ar 05, three deductions") << A << QStringList{"03", "05"} << QStringList{"02", "05", "06"} << "05"
                                             << QStringList{"02", "05", "06"};
    // The English window counts the revenue grid's.
    QTest::newRow("en 05, two revenues") << E << QStringList{"03", "05"} << QStringList{"02", "05", "06"} << "05"
                                         << QStringList{"05", "06"};
    QTest::newRow("en 05, three revenues") << E << QStringList{"03", "05", "08"} << QStringList{"02", "05"} << "05"
                                           << QStringList{"02", "05"};
    // Basic pay takes the basic insurance along in the English window only.
    QTest::newRow("en 00") << E << QStringList{"00", "03"} << QStringList{"01", "02"} << "00" << QStringList{"02"};
    QTest::newRow("ar 00") << A << QStringList{"00", "03"} << QStringList{"01", "02"} << "00"
                           << QStringList{"01", "02"};
}

void TstItems::revenueDeletes()
{
    QFETCH(Lang, lang);
    QFETCH(QStringList, revenues);
    QFETCH(QStringList, deductions);
    QFETCH(QString, code);
    QFETCH(QStringList, left);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    for (const QString &r : revenues)
        insertItem(w, true, r, QStringLiteral("1000.00"));
    for (const QString &d : deductions)
        insertItem(w, false, d, QStringLiteral("10.00"));
    // The month is stored: it takes the new totals at once.
    w.addMonth(kNumber, kMonth, kYear, QStringLiteral("416.66"),
               {"0", "9999.00", "9999.00", "0", "0", "0", "0", "2000.00"});
    open(w);

    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid1"), code));
    w.click(QStringLiteral("cmd_erad_delete"));

    QCOMPARE(itemCents(w, true, code), -1);
    QStringList shownDeductions = gridCodes(w, QStringLiteral("MSFlexGrid2"));
    shownDeductions.sort();
    QCOMPARE(shownDeductions, left);
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid1")).size(), revenues.size() - 1);
    const QString revenueTotal = fmt::amount00(1000.0 * (revenues.size() - 1));
    const QString deductionTotal = fmt::amount00(333.33 + 10.0 * left.size());
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), revenueTotal);
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), deductionTotal);
    db::Rowset month = db::findMonth(w.db(), {kNumber, kMonth, kYear});
    QCOMPARE(fmt::amount00(month.number(QStringLiteral("erad_totl"))), revenueTotal);
    QCOMPARE(fmt::amount00(month.number(QStringLiteral("este_tot"))), deductionTotal);
    month.close();
    // The stored month's insurance record follows its items.
    QCOMPARE(w.db().query(QStringLiteral("SELECT var_insurance_amt FROM Insurance")).number(0),
             left.contains(QStringLiteral("02")) ? 10.0 : 0.0);

    // The deleted row is no longer selected.
    ui::MessageBox::clearShown();
    w.click(QStringLiteral("cmd_erad_delete"));
    QCOMPARE(ui::MessageBox::last(), message(tx::kChooseRevenue, lang));
}

void TstItems::deductionDelete()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("1000.00"));
    insertItem(w, false, QStringLiteral("02"), QStringLiteral("10.00"));
    insertItem(w, false, QStringLiteral("05"), QStringLiteral("20.00"));
    open(w);

    w.click(QStringLiteral("cmd_este_delete"));
    QCOMPARE(ui::MessageBox::last(), message(tx::kChooseDeduction, lang));
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid2"), QStringLiteral("02")));
    w.click(QStringLiteral("cmd_este_delete"));

    QCOMPARE(itemCents(w, false, QStringLiteral("02")), -1);
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid2")), QStringList{"05"});
    QCOMPARE(w.text(QStringLiteral("txt_esteqta3_egmaly")), QStringLiteral("353.33"));
    QCOMPARE(itemCents(w, true, QStringLiteral("03")), 100000);

    // With the number gone the delete finds nothing and says so.
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid2"), QStringLiteral("05")));
    w.edit(QStringLiteral("txt_emp_num"))->clear();
    w.click(QStringLiteral("cmd_este_delete"));
    QCOMPARE(ui::MessageBox::last(), message(tx::kEnterNumber, lang));
    QCOMPARE(itemCents(w, false, QStringLiteral("05")), 2000);
}

void TstItems::taxCommandAfterAddAndDelete()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    open(w);
    auto *command = w.get<QPushButton>(QStringLiteral("Command1"));
    QVERIFY(command->isEnabled());
    w.click(QStringLiteral("Command1"));
    QVERIFY(!command->isEnabled());

    // The tax on screen no longer fits the items: both windows offer the
    // command again.
    addItem(w, true, QStringLiteral("03"), QStringLiteral("1000"));
    QVERIFY(command->isEnabled());
    w.click(QStringLiteral("Command1"));
    QVERIFY(!command->isEnabled());
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid1"), QStringLiteral("03")));
    w.click(QStringLiteral("cmd_erad_delete"));
    QVERIFY(command->isEnabled());
}

QTEST_MAIN(TstItems)
#include "tst_items.moc"
