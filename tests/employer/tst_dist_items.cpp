// The item grids and the revenue and deduction items of the employer-level
// panel, on real database files: the fill with its totals, appended rows,
// the grid selection, the add rules with this level's differences, and the
// deletes that take dependent deductions along and rewrite a stored month,
// all or nothing.

#include "employerwindow.h"

#include "i18n/employer_texts.h"
#include "tax/insurance.h"

using namespace employertest;
namespace tx = i18n::employer;

namespace {

// A clerk's employee 00007 of April 2008 on the panel: basic salary 1000,
// rates 14 and 10, private sector.
void openEmployee(EmployerWindow &w)
{
    w.addEmployee({.basicPercent = "14", .varPercent = "10", .basicSalary = "1000.00"});
    w.loadEmployee("7");
    ui::MessageBox::clearShown();
}

} // namespace

class TstDistItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fill_data() { langRows(); }
    void fill();
    void addedRows_data() { langRows(); }
    void addedRows();
    void invalidClick_data() { langRows(); }
    void invalidClick();
    void revenueRefusals_data();
    void revenueRefusals();
    void profitShare_data() { langRows(); }
    void profitShare();
    void insuranceCaps_data() { langRows(); }
    void insuranceCaps();
    void noVariableWages_data() { langRows(); }
    void noVariableWages();
    void revenueDeleteTakesDeductions_data();
    void revenueDeleteTakesDeductions();
    void deleteRewritesStoredMonth_data() { langRows(); }
    void deleteRewritesStoredMonth();
    void deleteAllOrNothing_data() { langRows(); }
    void deleteAllOrNothing();
};

void TstDistItems::fill()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertItem(true, "05", "100");
    w.insertItem(true, "03", "250.5");
    w.db().execute("INSERT INTO emp_eradat VALUES ('00007', '04', '2008', '04', NULL)");
    // A code the catalogue lacks (a type added in the other window, or by
    // hand): shown by its code and counted like any other.
    w.insertItem(true, "77", "1000");

    w.loadEmployee("7");

    // In code order, numbered from 1.
    ui::Grid *g = w.grid("MSFlexGrid5");
    QCOMPARE(g->rowCount(), 6);
    QCOMPARE(w.gridCodes("MSFlexGrid5"), (QStringList{"03", "04", "05", "77"}));
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(g->cell(r, 0), QString::number(r));
        QCOMPARE(g->cell(r, 1).mid(2, 1), QStringLiteral("-"));
        if (g->cell(r, 1).startsWith(QStringLiteral("04")))
            QCOMPARE(g->cell(r, 2), QStringLiteral("0.00"));
    }
    QCOMPARE(g->cell(4, 1), QStringLiteral("77"));
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("1350.50"));
    // A month without deduction items.
    QCOMPARE(w.grid("MSFlexGrid6")->rowCount(), 2);
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("333.33"));

    // Another number, without items: the revenue total is "00.00".
    w.click("lbl_new_dist");
    w.loadEmployee("8");
    QCOMPARE(w.grid("MSFlexGrid5")->rowCount(), 2);
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("00.00"));
}

void TstDistItems::addedRows()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openEmployee(w);
    w.addItem(true, "07", "1200");

    QVERIFY(ui::MessageBox::shown().isEmpty());
    ui::Grid *g = w.grid("MSFlexGrid5");
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->cell(1, 0), QStringLiteral("1"));
    QCOMPARE(g->cell(1, 1), w.list("cmb_irad")->itemText(7));
    QVERIFY(g->cell(1, 1).startsWith(QStringLiteral("07 - ")));
    QCOMPARE(g->cell(1, 2), QStringLiteral("1200.00"));
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("1200.000"));
    QCOMPARE(w.text("txt_irad_amt"), QString());
    QCOMPARE(w.list("cmb_irad")->currentIndex(), -1);
    QCOMPARE(w.itemCents(true, "07"), 120000);

    // Adding the same type again is refused; grid and total stay.
    w.addItem(true, "07", "5");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kRevenueDuplicate.in(lang)});
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("1200.000"));

    // A deduction while the revenue total is below the deductions total
    // warns first and is stored.
    w.click("lbl_new_dist");
    w.loadEmployee("7");
    w.edit("txt_total_irad")->setText("0.00");
    ui::MessageBox::clearShown();
    w.addItem(false, "03", "20");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kRevenuesBelowDeductions.in(lang)});
    QCOMPARE(w.itemCents(false, "03"), 2000);
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("353.330"));
}

void TstDistItems::invalidClick()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertItem(true, "03", "100");
    w.loadEmployee("7");
    QVERIFY(w.clickRow("MSFlexGrid5", "03"));
    ui::Grid *g = w.grid("MSFlexGrid5");
    ui::MessageBox::clearShown();

    // The trailing empty row.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(2, 1)).center());
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kInvalidRecord.in(lang)});

    // The selection stayed on 03: the delete takes it.
    w.click("cmd_delete_irad");
    QCOMPARE(w.itemCents(true, "03"), -1);
    QCOMPARE(w.grid("MSFlexGrid5")->rowCount(), 2);
    // The deleted row is no selection for a second delete.
    ui::MessageBox::clearShown();
    w.click("cmd_delete_irad");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kChooseRevenue.in(lang)});
}

void TstDistItems::revenueRefusals_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        // The English window refuses a zero at this level too.
        row(lang, "zero") << lang << "03" << "0" << tx::kNoRevenueAmount.in(lang) << "txt_irad_amt";
        row(lang, "basic pay equal to the salary") << lang << "00" << "1000" << tx::kBasicPayTooHigh.in(lang)
                                                   << "txt_irad_amt";
        row(lang, "basic pay below it") << lang << "00" << "999.99" << QString() << QString();
    }
}

void TstDistItems::revenueRefusals()
{
    QFETCH(Lang, lang);
    QFETCH(QString, code);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EmployerWindow w(lang);
    openEmployee(w);

    w.addItem(true, code, amount);

    if (message.isEmpty()) {
        QVERIFY(ui::MessageBox::shown().isEmpty());
        QCOMPARE(w.itemCents(true, code), qRound64(amount.toDouble() * 100));
        return;
    }
    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QCOMPARE(focused(), focus);
    QCOMPARE(w.itemCents(true, code), -1);
    QCOMPARE(w.grid("MSFlexGrid5")->rowCount(), 2);
}

void TstDistItems::profitShare()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openEmployee(w);
    auto *employeeProfit = w.window->findChild<QLineEdit *>("txt_profit");
    const QString before = employeeProfit->text();

    w.addItem(true, "09", "800.00");

    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("800"));
    QCOMPARE(employeeProfit->text(), before);
    // Deleting a revenue item 07 sets it to "0".
    w.addItem(true, "07", "50");
    QVERIFY(w.clickRow("MSFlexGrid5", "07"));
    w.click("cmd_delete_irad");
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("0"));
}

void TstDistItems::insuranceCaps()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openEmployee(w);

    // 14 % of the basic salary 1000 insured up to 700: at most 98.
    w.addItem(false, "01", "200");
    QCOMPARE(w.itemCents(false, "01"), 9800);
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("431.330"));

    // 10 % of the variable wages 3000, within what the year leaves (600 - 580).
    w.db().execute("INSERT INTO Insurance VALUES ('00007', '01', '2008', '00.00', '580.00')");
    w.addItem(true, "03", "3000");
    w.addItem(false, "02", "400");
    QCOMPARE(w.itemCents(false, "02"), 2000);

    // Stamp duty outside the public sector: refused, the focus stays.
    ui::MessageBox::clearShown();
    w.addItem(false, "07", "10");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kStampPublicOnly.in(lang)});
    QCOMPARE(w.itemCents(false, "07"), -1);
}

void TstDistItems::noVariableWages()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openEmployee(w);
    w.addItem(true, "00", "900");
    w.choose("cmb_irad", "09");

    w.addItem(false, "02", "50");

    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kVariableWagesFirst.in(lang)});
    QCOMPARE(focused(), QStringLiteral("cmb_irad"));
    QCOMPARE(w.itemCents(false, "02"), -1);
    // The Arabic window leaves the revenue type unchosen.
    QCOMPARE(w.list("cmb_irad")->currentIndex() < 0, lang == Lang::Arabic);
}

void TstDistItems::revenueDeleteTakesDeductions_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QStringList>("revenues");
    QTest::addColumn<QStringList>("deductionsLeft");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        const bool ar = lang == Lang::Arabic;
        // Two revenue items on the grid: "02" goes with them, except with the
        // Arabic window's "01".
        row(lang, "01 of two") << lang << "01" << QStringList{"01", "03"}
                               << (ar ? QStringList{"01", "02"} : QStringList{"01"});
        row(lang, "05 of two") << lang << "05" << QStringList{"05", "03"} << QStringList{"01"};
        // "00" never takes "01" (nor "02") at this level.
        row(lang, "00 of two") << lang << "00" << QStringList{"00", "03"} << QStringList{"01", "02"};
        // Three revenue items: "02" stays.
        row(lang, "05 of three") << lang << "05" << QStringList{"05", "03", "04"} << QStringList{"01", "02"};
    }
}

void TstDistItems::revenueDeleteTakesDeductions()
{
    QFETCH(Lang, lang);
    QFETCH(QString, deleted);
    QFETCH(QStringList, revenues);
    QFETCH(QStringList, deductionsLeft);
    EmployerWindow w(lang);
    w.addEmployee({});
    for (const QString &code : revenues)
        w.insertItem(true, code, "100");
    w.insertItem(false, "01", "50");
    w.insertItem(false, "02", "10");
    w.loadEmployee("7");

    QVERIFY(w.clickRow("MSFlexGrid5", deleted));
    w.click("cmd_delete_irad");

    QVERIFY(ui::MessageBox::shown().isEmpty());
    QCOMPARE(w.itemCents(true, deleted), -1);
    QCOMPARE(w.gridCodes("MSFlexGrid6"), deductionsLeft);
    QStringList stored;
    for (db::Rowset r = w.db().query("SELECT este_code FROM emp_esteqaa ORDER BY 1"); !r.atEnd(); r.next())
        stored << r.text(0);
    QCOMPARE(stored, deductionsLeft);
}

void TstDistItems::deleteRewritesStoredMonth()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertItem(true, "03", "1000");
    w.insertItem(true, "04", "500");
    w.insertItem(false, "01", "50");
    w.insertItem(false, "02", "10");
    w.insertMonth({"1", "1500", "393.33", "0", "0", "416.66", "1500"});
    tax::writeInsurance(w.db(), "00007", "04", "2008", tax::InsuranceWrite::Insert);
    w.db().execute("UPDATE emp_sal SET exempt = 12, tax = 34");
    w.loadEmployee("7");
    ui::MessageBox::clearShown();

    QVERIFY(w.clickRow("MSFlexGrid6", "02"));
    w.click("cmd_delete_exemption");

    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kItemDeleted.in(lang)});
    const QVariantMap month = w.monthRow();
    QCOMPARE(month.value("este_tot").toDouble(), 383.33);
    QCOMPARE(month.value("erad_totl").toDouble(), 1500.0);
    // The batch's figures stay.
    QCOMPARE(month.value("tax").toDouble(), 34.0);
    QCOMPARE(month.value("exempt").toDouble(), 12.0);
    QCOMPARE(w.db().query("SELECT var_insurance_amt FROM Insurance").number(0), 0.0);
    // The English window refills the revenue grid as well; both show the
    // stored items.
    QCOMPARE(w.gridCodes("MSFlexGrid5"), (QStringList{"03", "04"}));

    ui::MessageBox::clearShown();
    QVERIFY(w.clickRow("MSFlexGrid5", "04"));
    w.click("cmd_delete_irad");
    QCOMPARE(w.monthRow().value("erad_totl").toDouble(), 1000.0);
}

void TstDistItems::deleteAllOrNothing()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertItem(true, "03", "1000");
    w.insertItem(false, "02", "10");
    w.insertMonth({"1", "1000", "343.33", "0", "0", "416.66", "1500"});
    tax::writeInsurance(w.db(), "00007", "04", "2008", tax::InsuranceWrite::Insert);
    // The insurance record cannot be rewritten.
    testdb::refuse(w.db(), "UPDATE", "Insurance", "refused");
    w.loadEmployee("7");
    ui::MessageBox::clearShown();

    QVERIFY(w.clickRow("MSFlexGrid5", "03"));
    w.click("cmd_delete_irad");

    // The engine's words reach the clerk; the item, the deduction it took
    // along and the record's totals are as they were, and so is the panel.
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    QVERIFY(ui::MessageBox::last().contains(QStringLiteral("refused")));
    QCOMPARE(w.itemCents(true, "03"), 100000);
    QCOMPARE(w.itemCents(false, "02"), 1000);
    QCOMPARE(w.monthRow().value("erad_totl").toDouble(), 1000.0);
    QCOMPARE(w.gridCodes("MSFlexGrid5"), QStringList{"03"});
    QCOMPARE(w.gridCodes("MSFlexGrid6"), QStringList{"02"});

    // A stored month without a currency cannot take the new totals: nothing
    // is deleted.
    testdb::allow(w.db(), "Insurance");
    w.list("cmb_currency_type")->setCurrentIndex(-1);
    ui::MessageBox::clearShown();
    QVERIFY(w.clickRow("MSFlexGrid5", "03"));
    w.click("cmd_delete_irad");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kNoCurrency.in(lang)});
    QCOMPARE(w.itemCents(true, "03"), 100000);
}

QTEST_MAIN(TstDistItems)
#include "tst_dist_items.moc"
