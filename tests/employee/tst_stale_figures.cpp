// Figures of one month, or of one employee, never reach another on the
// employee-level panel of the main window, on real database files: a change
// of month or year loads the month again, Save and Update store only a tax
// computed from what the panel shows, a load never keeps the figures of the
// employee shown before, the focus after the tax command, and a leftover
// insurance row.

#include "monthsteps.h"

#include "data/formats.h"
#include "i18n/employee_texts.h"

#include <QPushButton>

using namespace employeetest;
namespace tx = i18n::employee;

namespace {

QStringList computedFigures(const EmployeeWindow &w)
{
    QStringList out;
    for (const char *name : {"txt_percent", "txt_safy", "txt_we3aa", "txt_tax_amount"})
        out << w.text(QString::fromLatin1(name));
    return out;
}

// The stored monthly record's revenue total and tax, "00.00"; empty when
// there is none.
QStringList storedMonth(const EmployeeWindow &w, const QString &month)
{
    db::Rowset r = db::findMonth(w.db(), {kNumber, month, kYear});
    if (r.atEnd())
        return {};
    return {fmt::amount00(r.number(QStringLiteral("erad_totl"))), fmt::amount00(r.number(QStringLiteral("tax"))),
            fmt::amount00(r.number(QStringLiteral("exempt")))};
}

void compute(const EmployeeWindow &w)
{
    w.click(QStringLiteral("Command1"));
}

QPushButton *command1(const EmployeeWindow &w)
{
    return w.get<QPushButton>(QStringLiteral("Command1"));
}

// The employee with February stored carrying 100 into March, and March
// stored with its revenue of 3000, the given deductions total, its tax and
// nothing carried.
void storeFebruaryAndMarch(const EmployeeWindow &w, const QString &marchDeductions)
{
    w.addEmployee({});
    w.addMonth(kNumber, QStringLiteral("02"), kYear, QStringLiteral("416.66"),
               {"0", "0.00", "333.33", "0.00", "0.00", "100.00", "0.00", "1234.50"});
    w.addMonth(kNumber, QStringLiteral("03"), kYear, QStringLiteral("416.66"),
               {"0", "3000.00", marchDeductions, "0.00", "0.00", "0.00", "185.00", "1234.50"});
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("3000.00"), QStringLiteral("03"));
}

// The employee of April 2008 loaded with a revenue item of 03.
void openMonth(const EmployeeWindow &w, const QString &revenue)
{
    w.addEmployee({});
    insertItem(w, true, QStringLiteral("03"), revenue);
    w.loadEmployee(QStringLiteral("7"));
}

// The messages a click on the command shows.
QStringList messagesOf(const EmployeeWindow &w, const QString &command)
{
    ui::MessageBox::clearShown();
    w.click(command);
    return ui::MessageBox::shown();
}

QString taxFirst(Lang lang)
{
    return tx::kTaxFirst.in(lang);
}

} // namespace

class TstStaleFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void dateChangeLoadsTheMonth_data();
    void dateChangeLoadsTheMonth();
    void reloadedMonthNeedsTheTax_data() { langRows(); }
    void reloadedMonthNeedsTheTax();
    void storedMonthSaveSaysSoFirst_data() { langRows(); }
    void storedMonthSaveSaysSoFirst();
    void itemAfterTaxNeedsTheTax_data() { langRows(); }
    void itemAfterTaxNeedsTheTax();
    void failedComputationNeedsTheTax_data() { langRows(); }
    void failedComputationNeedsTheTax();
    void loadClearsTheEmployeeShownBefore_data() { langRows(); }
    void loadClearsTheEmployeeShownBefore();
    void loadForgetsTheChoicesShownBefore_data() { langRows(); }
    void loadForgetsTheChoicesShownBefore();
    void reloadKeepsTheMonthsFigures_data() { langRows(); }
    void reloadKeepsTheMonthsFigures();
    void newNumberKeepsWhatWasTyped_data() { langRows(); }
    void newNumberKeepsWhatWasTyped();
    void focusAfterTheTax_data() { langRows(); }
    void focusAfterTheTax();
    void itemDeleteKeepsTheStoredTax_data();
    void itemDeleteKeepsTheStoredTax();
    void leftoverInsuranceRowReplaced_data() { langRows(); }
    void leftoverInsuranceRowReplaced();
};

void TstStaleFigures::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstStaleFigures::cleanup()
{
    ui::MessageBox::clearShown();
}

void TstStaleFigures::dateChangeLoadsTheMonth_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("year"); // the year changes, else the month
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, QStringLiteral("month")) << l << false;
        row(l, QStringLiteral("year")) << l << true;
    }
}

void TstStaleFigures::dateChangeLoadsTheMonth()
{
    QFETCH(Lang, lang);
    QFETCH(bool, year);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    // February 2008 has 2000 of revenue; the other month (January 2008 or
    // February 2007) 1000.
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("2000.00"), QStringLiteral("02"));
    if (year)
        db::insertItem(w.db(), db::TypeKind::Revenue, {kNumber, QStringLiteral("02"), QStringLiteral("2007")},
                       QStringLiteral("03"), QStringLiteral("1000.00"));
    else
        insertItem(w, true, QStringLiteral("03"), QStringLiteral("1000.00"), QStringLiteral("01"));
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("2"));
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("2000.00"));
    compute(w);
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QStringLiteral("125.00"));

    // The clerk picks the other month (or year) with the keyboard.
    w.focus(year ? QStringLiteral("cmb_year") : QStringLiteral("cmb_month"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(w.list(year ? QStringLiteral("cmb_year") : QStringLiteral("cmb_month"))->currentText(),
             year ? QStringLiteral("2007") : QStringLiteral("1"));

    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("1000.00"));
    QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid1")), QStringList{QStringLiteral("03")});
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QStringLiteral("0.00"));
    QVERIFY(command1(w)->isEnabled());
}

void TstStaleFigures::reloadedMonthNeedsTheTax()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    storeFebruaryAndMarch(w, QStringLiteral("333.33"));
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("3"));
    QVERIFY(command1(w)->isEnabled());
    const QStringList before = storedMonth(w, QStringLiteral("03"));

    // Loaded with its stored tax and unchanged, the month counts as computed:
    // Update goes through and keeps its tax and carried exemption.
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("1"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_update")), QStringList{tx::kMonthUpdated.in(lang)});
    QCOMPARE(storedMonth(w, QStringLiteral("03")), before);
    QCOMPARE(db::findMonth(w.db(), {kNumber, QStringLiteral("03"), kYear}).text(QStringLiteral("carenccy")),
             QStringLiteral("1"));

    // Changed, it needs the tax again.
    w.type(QStringLiteral("txt_box"), QStringLiteral("50"));
    w.leave();
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_update")), QStringList{taxFirst(lang)});
    QCOMPARE(focused(), QStringLiteral("Command1"));
    QCOMPARE(storedMonth(w, QStringLiteral("03")), before);

    // Save of a month not stored yet is refused likewise.
    w.choose(QStringLiteral("cmb_month"), QStringLiteral("4"));
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{taxFirst(lang)});
    QVERIFY(storedMonth(w, kMonth).isEmpty());

    // Computed, the month is stored with what the computation gave.
    w.choose(QStringLiteral("cmb_month"), QStringLiteral("3"));
    compute(w);
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_update")), QStringList{tx::kMonthUpdated.in(lang)});
    // 3000 - 333.33 - 416.66 - 100 carried in = 2150.01.
    QCOMPARE(storedMonth(w, QStringLiteral("03")),
             (QStringList{QStringLiteral("3000.00"), QStringLiteral("260.00"), QStringLiteral("00.00")}));
}

void TstStaleFigures::storedMonthSaveSaysSoFirst()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    // Stored by the employer level: no tax yet.
    w.addEmployee({});
    w.addMonth(kNumber, kMonth, kYear, QStringLiteral("416.66"), {"0", "3000.00", "333.33"});
    w.loadEmployee(QStringLiteral("7"));
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));

    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{tx::kMonthAddedBefore.in(lang)});
    // Without a stored tax the month still asks for the computation.
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_update")), QStringList{taxFirst(lang)});
}

void TstStaleFigures::itemAfterTaxNeedsTheTax()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w, QStringLiteral("2000.00"));
    compute(w);
    QVERIFY(!command1(w)->isEnabled());

    addItem(w, true, QStringLiteral("04"), QStringLiteral("1000"));
    QCOMPARE(itemCents(w, true, QStringLiteral("04")), 100000);
    QVERIFY(command1(w)->isEnabled());
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{taxFirst(lang)});
    QVERIFY(storedMonth(w, kMonth).isEmpty());

    // A changed payment asks for the tax again, too.
    compute(w);
    w.type(QStringLiteral("txt_box"), QStringLiteral("100"));
    w.leave();
    QVERIFY(command1(w)->isEnabled());
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{taxFirst(lang)});

    compute(w);
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{tx::kMonthSaved.in(lang)});
    // 3000 - 333.33 - 100 - 416.66 = 2150.01.
    QCOMPARE(storedMonth(w, kMonth).mid(0, 2), (QStringList{QStringLiteral("3000.00"), QStringLiteral("260.00")}));
}

void TstStaleFigures::failedComputationNeedsTheTax()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w, QStringLiteral("3000.00"));
    // The bracket record cannot be written (the file locked, the disk full).
    testdb::refuse(w.db(), "INSERT", "slices", "disk full");
    ui::MessageBox::clearShown();
    compute(w);
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    QVERIFY(ui::MessageBox::last().contains(QStringLiteral("disk full")));
    QVERIFY(command1(w)->isEnabled());

    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{taxFirst(lang)});
    QCOMPARE(focused(), QStringLiteral("Command1"));
    QVERIFY(storedMonth(w, kMonth).isEmpty());

    testdb::allow(w.db(), "slices");
    compute(w);
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{tx::kMonthSaved.in(lang)});
    QVERIFY(!db::findSlices(w.db(), {kNumber, kMonth, kYear}).atEnd());
}

void TstStaleFigures::loadClearsTheEmployeeShownBefore()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    // Hired in May: the general exemption of April is 5000 / 8 = 625.
    Employee hired;
    hired.period = QStringLiteral("2");
    hired.leaveMonth = QStringLiteral("05");
    w.addEmployee(hired);
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("3000.00"));
    w.loadEmployee(QStringLiteral("7"));
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("625"));
    compute(w);
    QVERIFY(computedFigures(w) != QStringList(4, QStringLiteral("0.00")));

    // The same employee again: the computed figures go.
    w.type(QStringLiteral("txt_emp_num"), QStringLiteral("7"));
    w.leave();
    QCOMPARE(computedFigures(w), QStringList(4, QStringLiteral("0.00")));

    // A number not on file leaves the panel as New would, with the typed
    // number, month and year.
    compute(w);
    w.type(QStringLiteral("txt_emp_num"), QStringLiteral("8"));
    w.leave();
    QCOMPARE(w.text(QStringLiteral("txt_emp_num")), QStringLiteral("00008"));
    QCOMPARE(w.list(QStringLiteral("cmb_month"))->currentText(), QStringLiteral("4"));
    QCOMPARE(w.list(QStringLiteral("cmb_year"))->currentText(), QStringLiteral("2008"));
    QCOMPARE(w.text(QStringLiteral("txt_emp_name")), QString());
    for (const char *list : {"cmb_sector", "cmb_job_kind", "Combo1", "Combo2", "cmb_period"})
        QVERIFY2(w.list(QString::fromLatin1(list))->currentIndex() < 0, list);
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("416.66"));
    QCOMPARE(computedFigures(w), QStringList(4, QStringLiteral("0.00")));
    QVERIFY(w.get(QStringLiteral("cmd_save_empdata"))->isEnabled());
}

void TstStaleFigures::loadForgetsTheChoicesShownBefore()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    // Stored with insurance percentages the lists do not offer.
    Employee other;
    other.number = QStringLiteral("00008");
    other.basicPercent = QStringLiteral("12");
    other.varPercent = QStringLiteral("9");
    w.addEmployee(other);
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("3000.00"));
    const db::MonthKey otherMonth{other.number, kMonth, kYear};
    db::insertItem(w.db(), db::TypeKind::Revenue, otherMonth, QStringLiteral("03"), QStringLiteral("500.00"));
    w.loadEmployee(QStringLiteral("7"));
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid1"), QStringLiteral("03")));

    w.type(QStringLiteral("txt_emp_num"), QStringLiteral("8"));
    w.leave();

    // Neither the percentages nor the chosen grid row of the employee shown
    // before stay for this one.
    for (const char *list : {"Combo1", "Combo2"})
        QVERIFY2(w.list(QString::fromLatin1(list))->currentIndex() < 0, list);
    QCOMPARE(messagesOf(w, QStringLiteral("cmd_erad_delete")), QStringList{tx::kChooseRevenue.in(lang)});
    QVERIFY(db::itemExists(w.db(), db::TypeKind::Revenue, otherMonth, QStringLiteral("03")));
}

void TstStaleFigures::reloadKeepsTheMonthsFigures()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w, QStringLiteral("3000.00"));
    w.type(QStringLiteral("txt_box"), QStringLiteral("300"));
    w.leave();
    addItem(w, true, QStringLiteral("09"), QStringLiteral("150"));
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("150"));

    w.choose(QStringLiteral("cmb_month"), QStringLiteral("5"));
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("0.00"));
    w.choose(QStringLiteral("cmb_month"), QStringLiteral("4"));

    // The month's profit share from its stored item 09, the paid amount as
    // the clerk left it for this employee and month.
    QCOMPARE(w.text(QStringLiteral("txt_profit")), QStringLiteral("150"));
    QCOMPARE(fmt::number(w.text(QStringLiteral("txt_box"))), 300.0);
}

void TstStaleFigures::newNumberKeepsWhatWasTyped()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.loadEmployee(QStringLiteral("8"));
    w.type(QStringLiteral("txt_emp_name"), lang == Lang::Arabic ? QStringLiteral("سمير") : QStringLiteral("Samir"));
    w.choose(QStringLiteral("cmb_sector"), QStringLiteral("1"));
    const QString name = w.text(QStringLiteral("txt_emp_name"));

    // Leaving the number again, or mending it, keeps what was typed.
    for (const char *number : {"8", "9"}) {
        w.type(QStringLiteral("txt_emp_num"), QString::fromLatin1(number));
        w.leave();
        QCOMPARE(w.text(QStringLiteral("txt_emp_name")), name);
        QVERIFY(w.list(QStringLiteral("cmb_sector"))->currentIndex() >= 0);
    }
}

void TstStaleFigures::focusAfterTheTax()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    openMonth(w, QStringLiteral("3000.00"));
    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid1"), QStringLiteral("03")));

    // Enter on the tax command computes; the next Enter deletes nothing.
    w.focus(QStringLiteral("Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QStringLiteral("275.00"));
    QCOMPARE(focused(), QStringLiteral("cmb_currency"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(itemCents(w, true, QStringLiteral("03")), 300000);
}

void TstStaleFigures::itemDeleteKeepsTheStoredTax_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("refused"); // the stored month's rewrite fails
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        clerk::row(l, QStringLiteral("stored")) << l << false;
        clerk::row(l, QStringLiteral("rewrite refused")) << l << true;
    }
}

void TstStaleFigures::itemDeleteKeepsTheStoredTax()
{
    QFETCH(Lang, lang);
    QFETCH(bool, refused);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    storeFebruaryAndMarch(w, QStringLiteral("353.33"));
    insertItem(w, false, QStringLiteral("03"), QStringLiteral("20.00"), QStringLiteral("03"));
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("3"));
    if (refused)
        testdb::refuse(w.db(), "UPDATE", "emp_sal", "refused");

    QVERIFY(clickRow(w, QStringLiteral("MSFlexGrid2"), QStringLiteral("03")));
    const QStringList shown = messagesOf(w, QStringLiteral("cmd_este_delete"));
    db::Rowset r = db::findMonth(w.db(), {kNumber, QStringLiteral("03"), kYear});
    if (refused) {
        // The stored totals cannot follow the delete: the item stays with
        // them, and the grid shows it.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(itemCents(w, false, QStringLiteral("03"), QStringLiteral("03")), 2000);
        QCOMPARE(fmt::amount00(r.number(QStringLiteral("este_tot"))), QStringLiteral("353.33"));
        QCOMPARE(gridCodes(w, QStringLiteral("MSFlexGrid2")), QStringList{QStringLiteral("03")});
        return;
    }
    // The deleted item's total reaches the stored month at once; its tax
    // and carried exemption wait for the tax command.
    QCOMPARE(itemCents(w, false, QStringLiteral("03"), QStringLiteral("03")), -1);
    QCOMPARE(fmt::amount00(r.number(QStringLiteral("este_tot"))), QStringLiteral("333.33"));
    QCOMPARE(fmt::amount00(r.number(QStringLiteral("exempt"))), QStringLiteral("00.00"));
    QCOMPARE(fmt::amount00(r.number(QStringLiteral("tax"))), QStringLiteral("185.00"));
    QVERIFY(command1(w)->isEnabled());
}

void TstStaleFigures::leftoverInsuranceRowReplaced()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("3000.00"));
    insertItem(w, false, QStringLiteral("01"), QStringLiteral("98.00"));
    // Left by an earlier version for the same month.
    insertInsurance(w, kMonth, QStringLiteral("44.00"));
    w.loadEmployee(QStringLiteral("7"));
    compute(w);
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    QCOMPARE(messagesOf(w, QStringLiteral("lbl_save")), QStringList{tx::kMonthSaved.in(lang)});
    db::Rowset r = w.db().query(QStringLiteral("SELECT basic_insurance_amt, var_insurance_amt FROM Insurance "
                                               "WHERE emp_num = ? AND month = ? AND year = ?"),
                                {kNumber, kMonth, kYear});
    QVERIFY(!r.atEnd());
    QCOMPARE(fmt::amount00(r.number(0)), QStringLiteral("98.00"));
    QCOMPARE(fmt::amount00(r.number(1)), QStringLiteral("00.00"));
    r.next();
    QVERIFY(r.atEnd());
    QVERIFY(!storedMonth(w, kMonth).isEmpty());
}

QTEST_MAIN(TstStaleFigures)
#include "tst_stale_figures.moc"
