// The monthly totals of the employer-level panel, on real database files:
// Save with the insurance record, Update keeping the batch's figures, Delete
// keeping the items, the month and year they need, all or nothing, and the
// tidy-up of the amount fields.

#include "employerwindow.h"

#include "i18n/employer_texts.h"
#include "i18n/level_texts.h"

using namespace employertest;
namespace tx = i18n::employer;

namespace {

// Employee 00007 of April 2008 on the panel with revenue 1000 + 500 and the
// insurance deductions 01 of 50 and 02 of 10, paid 300, currency 1.
void openMonth(EmployerWindow &w)
{
    w.addEmployee({});
    w.insertItem(true, "03", "1000");
    w.insertItem(true, "04", "500");
    w.insertItem(false, "01", "50");
    w.insertItem(false, "02", "10");
    w.loadEmployee("7");
    w.typeAndLeave("txt_actual_paied", "300");
    w.choose("cmb_currency_type", "1");
    ui::MessageBox::clearShown();
}

// The month of openMonth saved, then loaded again as a clerk comes back to it.
void openSavedMonth(EmployerWindow &w)
{
    openMonth(w);
    w.click("lbl_save_dist");
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.loadEmployee("7");
}

QStringList insuranceRow(const EmployerWindow &w)
{
    db::Rowset r = w.db().query("SELECT basic_insurance_amt, var_insurance_amt FROM Insurance "
                                "WHERE emp_num = '00007' AND month = '04' AND year = '2008'");
    if (r.atEnd())
        return {};
    return {fmt::amount00(r.number(0)), fmt::amount00(r.number(1))};
}

} // namespace

class TstDistTotals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void save_data() { langRows(); }
    void save();
    void saveLeavesNothingOfTheEmployee_data() { langRows(); }
    void saveLeavesNothingOfTheEmployee();
    void updateKeepsBatchFigures_data() { langRows(); }
    void updateKeepsBatchFigures();
    void deleteKeepsItems_data() { langRows(); }
    void deleteKeepsItems();
    void deleteAsksFirst_data() { langRows(); }
    void deleteAsksFirst();
    void notSaved_data();
    void notSaved();
    void needsMonthAndYear_data();
    void needsMonthAndYear();
    void allOrNothing_data();
    void allOrNothing();
    void amountTidyUp_data();
    void amountTidyUp();
    void totalsFollowStoredItems_data() { langRows(); }
    void totalsFollowStoredItems();
    void exitAsksForUnsavedChange_data();
    void exitAsksForUnsavedChange();
};

void TstDistTotals::save()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openMonth(w);

    w.click("lbl_save_dist");

    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthSaved.in(lang)});
    const QVariantMap m = w.monthRow();
    QCOMPARE(m.value("carenccy").toString(), QStringLiteral("1"));
    QCOMPARE(m.value("erad_totl").toDouble(), 1500.0);
    QCOMPARE(m.value("este_tot").toDouble(), 393.33);
    QCOMPARE(m.value("actual_payed").toDouble(), 300.0);
    QCOMPARE(m.value("profit_share").toDouble(), 0.0);
    QCOMPARE(m.value("free_section").toDouble(), 416.66);
    QCOMPARE(m.value("basic_sal").toDouble(), 1500.0);
    QVERIFY(m.value("exempt").isNull());
    QVERIFY(m.value("tax").isNull());
    QCOMPARE(insuranceRow(w), (QStringList{"50.00", "10.00"}));
    // The panel is empty for the next employee; month and year stay.
    QCOMPARE(w.text("txt_emp_num_dist"), QString());
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("333.33"));
    QCOMPARE(w.list("cmb_dist_month")->currentText(), QStringLiteral("4"));

    // The same month again.
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.loadEmployee("7");
    ui::MessageBox::clearShown();
    w.click("lbl_save_dist");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthAddedBefore.in(lang)});
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_sal"), 1);
}

void TstDistTotals::saveLeavesNothingOfTheEmployee()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({.jobType = "4", .basicSalary = "1500.00"});
    w.insertItem(true, "03", "1000");
    w.loadEmployee("7");
    w.typeAndLeave("txt_actual_paied", "300");
    w.typeAndLeave("txt_prfit_share", "20");
    w.chooseAndLeave("cmb_job_type", "4"); // deduction entry off
    w.choose("cmb_currency_type", "1");

    w.click("lbl_save_dist");

    // Nothing of employee 7 stays for the next Save to store for another.
    QVERIFY(w.enabled("txt_emp_num_dist"));
    QCOMPARE(w.text("txt_emp_num_dist"), QString());
    QCOMPARE(w.text("txt_basic_sal"), QStringLiteral("00.00"));
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("0.00"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("0.00"));
    for (const char *n : {"cmb_exemption", "txt_exepmtion_amt", "cmd_add_exemption", "txt_actual_paied",
                          "txt_prfit_share"})
        QVERIFY2(w.enabled(n), n);
    QVERIFY(!w.enabled(w.updateName()));
}

void TstDistTotals::updateKeepsBatchFigures()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openMonth(w);
    w.click("lbl_save_dist");
    w.db().execute("UPDATE emp_sal SET exempt = 12.5, tax = 75");
    w.db().execute("UPDATE Insurance SET var_insurance_amt = 99");
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.loadEmployee("7");
    w.typeAndLeave("txt_prfit_share", "7.5");
    ui::MessageBox::clearShown();

    w.click("lbl_update_dist");

    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthUpdated.in(lang)});
    const QVariantMap m = w.monthRow();
    QCOMPARE(m.value("profit_share").toDouble(), 7.5);
    QCOMPARE(m.value("actual_payed").toDouble(), 300.0);
    QCOMPARE(m.value("exempt").toDouble(), 12.5);
    QCOMPARE(m.value("tax").toDouble(), 75.0);
    // The insurance record is rewritten from the month's items.
    QCOMPARE(insuranceRow(w), (QStringList{"50.00", "10.00"}));
    // Update keeps the panel.
    QCOMPARE(w.text("txt_emp_num_dist"), QStringLiteral("00007"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("07.50"));
}

void TstDistTotals::deleteKeepsItems()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openMonth(w);
    w.click("lbl_save_dist");
    w.db().execute("INSERT INTO slices VALUES ('00007', '04', '2008', 1, 2)");
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.loadEmployee("7");
    ui::MessageBox::clearShown();

    w.click("lbl_delete_dist");

    QCOMPARE(ui::MessageBox::shown(),
             (QStringList{tx::kConfirmDeleteMonth.in(lang).arg(QStringLiteral("00007 Ali"), QStringLiteral("04"),
                                                                QStringLiteral("2008")),
                          tx::kMonthDeleted.in(lang)}));
    QVERIFY(w.monthRow().isEmpty());
    QVERIFY(insuranceRow(w).isEmpty());
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_eradat"), 2);
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_esteqaa"), 2);
    QCOMPARE(w.count("SELECT COUNT(*) FROM slices"), 1);
    QCOMPARE(w.text("txt_emp_num_dist"), QString());

    // Loaded again: the items, and the totals as the fill wrote them.
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.loadEmployee("7");
    QCOMPARE(w.gridCodes("MSFlexGrid5"), (QStringList{"03", "04"}));
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("1500.00"));
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("393.33"));
}

void TstDistTotals::deleteAsksFirst()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openSavedMonth(w);
    ui::MessageBox::clearShown();
    ui::MessageBox::setNextAnswer(ui::MessageBox::No);

    w.click("lbl_delete_dist");
    ui::MessageBox::setNextAnswer(ui::MessageBox::Yes);

    QCOMPARE(ui::MessageBox::shown().size(), 1);
    QCOMPARE(w.monthRow().value("erad_totl").toDouble(), 1500.0);
    QCOMPARE(insuranceRow(w), (QStringList{"50.00", "10.00"}));
    QCOMPARE(w.text("txt_emp_num_dist"), QStringLiteral("00007"));
}

void TstDistTotals::notSaved_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "update") << lang << "lbl_update_dist" << tx::kMonthNotSaved.in(lang);
        row(lang, "delete") << lang << "lbl_delete_dist" << tx::kDeleteNotSaved.in(lang);
    }
}

void TstDistTotals::notSaved()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(QString, message);
    EmployerWindow w(lang);
    openMonth(w);
    w.insertMonth({"1", "1", "1", "1", "1", "416.66", "1"}, "00007", "05");

    w.click(command);

    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QVERIFY(w.monthRow().isEmpty());
    QCOMPARE(w.monthRow("00007", "05").value("erad_totl").toDouble(), 1.0);
}

void TstDistTotals::needsMonthAndYear_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("month");
    for (Lang lang : {Lang::Arabic, Lang::English})
        for (const char *c : {"lbl_save_dist", "lbl_update_dist", "lbl_delete_dist"}) {
            row(lang, QStringLiteral("%1 no month").arg(c)) << lang << c << false;
            row(lang, QStringLiteral("%1 no year").arg(c)) << lang << c << true;
        }
}

void TstDistTotals::needsMonthAndYear()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(bool, month);
    EmployerWindow w(lang);
    openSavedMonth(w);
    w.typeAndLeave("txt_actual_paied", "5");
    // What the panel shows, with the month or the year taken away.
    w.list("cmb_dist_year")->setCurrentIndex(-1);
    if (!month)
        w.list("cmb_dist_month")->setCurrentIndex(-1);
    const int before = w.count("SELECT COUNT(*) FROM emp_sal") + w.count("SELECT COUNT(*) FROM Insurance");
    ui::MessageBox::clearShown();

    w.click(command);

    QCOMPARE(ui::MessageBox::shown(),
             QStringList{(month ? tx::kYearMissing : tx::kMonthMissing).in(lang)});
    QCOMPARE(focused(), month ? QStringLiteral("cmb_dist_year") : QStringLiteral("cmb_dist_month"));
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_sal") + w.count("SELECT COUNT(*) FROM Insurance"), before);
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 300.0);
}

void TstDistTotals::allOrNothing_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refused");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "save") << lang << "lbl_save_dist" << "INSERT";
        row(lang, "update") << lang << "lbl_update_dist" << "UPDATE";
        row(lang, "delete") << lang << "lbl_delete_dist" << "DELETE";
    }
}

void TstDistTotals::allOrNothing()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(QString, refused);
    EmployerWindow w(lang);
    openMonth(w);
    if (command != QLatin1String("lbl_save_dist")) {
        w.click("lbl_save_dist");
        w.edit("txt_emp_num_dist")->setEnabled(true);
        w.loadEmployee("7");
        w.typeAndLeave("txt_actual_paied", "5");
    }
    const QVariantMap before = w.monthRow();
    // The second statement of each command fails.
    testdb::refuse(w.db(), refused, "Insurance", "refused");
    ui::MessageBox::clearShown();

    w.click(command);

    // Delete asks first; then one message, the failure's.
    QCOMPARE(ui::MessageBox::shown().size(), command.contains(QLatin1String("delete")) ? 2 : 1);
    QVERIFY(ui::MessageBox::last().contains(QStringLiteral("refused")));
    QCOMPARE(w.monthRow(), before);
    // Nothing reported as done: the panel still shows the employee.
    QCOMPARE(w.text("txt_emp_num_dist"), QStringLiteral("00007"));
}

void TstDistTotals::amountTidyUp_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (Lang lang : {Lang::Arabic, Lang::English})
        for (const char *f : {"txt_actual_paied", "txt_prfit_share"}) {
            row(lang, QStringLiteral("%1 empty").arg(f)) << lang << f << "" << "00.00";
            row(lang, QStringLiteral("%1 5").arg(f)) << lang << f << "5" << "05.00";
            row(lang, QStringLiteral("%1 1200").arg(f)) << lang << f << "1200" << "1200.00";
        }
}

void TstDistTotals::amountTidyUp()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    EmployerWindow w(lang);
    w.typeAndLeave(field, typed);
    QCOMPARE(w.text(field), shown);
}

void TstDistTotals::totalsFollowStoredItems()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    openSavedMonth(w);

    // An item added to a stored month: the record's totals with it.
    w.addItem(true, "05", "1100");
    QCOMPARE(w.monthRow().value("erad_totl").toDouble(), 2600.0);
    w.addItem(false, "05", "40.25");
    QCOMPARE(w.monthRow().value("este_tot").toDouble(), 433.58);

    // Another clerk's item since the panel was filled: Update stores the
    // totals of the items on file, not the panel's box.
    w.insertItem(true, "08", "400");
    ui::MessageBox::clearShown();
    w.click("lbl_update_dist");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthUpdated.in(lang)});
    QCOMPARE(w.monthRow().value("erad_totl").toDouble(), 3000.0);

    // Everything on the panel is stored: Exit asks nothing.
    QVERIFY(clerk::exitAnswered(w.window.get(), ui::MessageBox::No));
    QCOMPARE(ui::MessageBox::shown(), QStringList{});
}

void TstDistTotals::exitAsksForUnsavedChange_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field"); // empty: nothing changed
    QTest::addColumn<QString>("typed");
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "paid") << l << "txt_actual_paied" << "450";
        row(l, "profit share") << l << "txt_prfit_share" << "20";
        row(l, "item amount not added") << l << "txt_irad_amt" << "75";
        row(l, "master name") << l << "txt_emp_name_dist" << (l == Lang::Arabic ? u("على حسن") : QStringLiteral("Ali Hassan"));
        row(l, "nothing changed") << l << "" << "";
    }
}

void TstDistTotals::exitAsksForUnsavedChange()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    EmployerWindow w(lang);
    openSavedMonth(w);
    const QVariantMap stored = w.monthRow();
    if (!field.isEmpty())
        w.typeAndLeave(field, typed);

    const bool left = clerk::exitAnswered(w.window.get(), ui::MessageBox::No);
    if (field.isEmpty()) {
        QCOMPARE(ui::MessageBox::shown(), QStringList{});
        QVERIFY(left);
        return;
    }
    // No stays, with the change on the panel and nothing stored.
    QCOMPARE(ui::MessageBox::shown(), QStringList{i18n::levels::kUnsavedExitQuestion.in(lang)});
    QVERIFY(!left);
    QCOMPARE(w.monthRow(), stored);
    QCOMPARE(w.db().query("SELECT emp_name FROM employees").text(0), QStringLiteral("Ali"));
    QVERIFY(clerk::exitAnswered(w.window.get(), ui::MessageBox::Yes));
}

QTEST_MAIN(TstDistTotals)
#include "tst_dist_totals.moc"
