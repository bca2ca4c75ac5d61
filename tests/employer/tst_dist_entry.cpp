// Employee entry on the employer-level panel of the main window, on real
// database files: the load with its month and year messages, Save and Update
// of the employee's record, New per language, the job-type rule, the checks
// of the year and the basic salary, and the loads that must never leave
// another employee's or another month's figures on the panel.

#include "employerwindow.h"

#include "i18n/employer_texts.h"

#include <QPushButton>

using namespace employertest;
namespace tx = i18n::employer;

class TstDistEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadNeedsMonthAndYear_data();
    void loadNeedsMonthAndYear();
    void loadFound_data() { langRows(); }
    void loadFound();
    void saveAndLoadAgain_data() { langRows(); }
    void saveAndLoadAgain();
    void saveChecks_data();
    void saveChecks();
    void updateChecks_data();
    void updateChecks();
    void saveFailure_data() { langRows(); }
    void saveFailure();
    void update_data() { langRows(); }
    void update();
    void newPerLanguage_data() { langRows(); }
    void newPerLanguage();
    void jobTypeRule_data() { langRows(); }
    void jobTypeRule();
    void basicSalaryCheck_data();
    void basicSalaryCheck();
    void yearRequired_data() { langRows(); }
    void yearRequired();
    void unknownNumberLeavesNothingOfTheOther_data() { langRows(); }
    void unknownNumberLeavesNothingOfTheOther();
    void reloadKeepsTheMonthsFigures_data();
    void reloadKeepsTheMonthsFigures();
    void newNumberKeepsWhatWasTyped_data() { langRows(); }
    void newNumberKeepsWhatWasTyped();
    void monthChangeLoadsThatMonth_data();
    void monthChangeLoadsThatMonth();
};

void TstDistEntry::loadNeedsMonthAndYear_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "no month") << lang << QString() << tx::kMonthMissing.in(lang) << "cmb_dist_month";
        row(lang, "no year") << lang << "4" << tx::kYearMissing.in(lang) << "cmb_dist_year";
    }
}

void TstDistEntry::loadNeedsMonthAndYear()
{
    QFETCH(Lang, lang);
    QFETCH(QString, month);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    if (!month.isEmpty())
        w.choose("cmb_dist_month", month);

    w.typeAndLeave("txt_emp_num_dist", "7");

    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QTRY_COMPARE(focused(), focus);
    QCOMPARE(w.text("txt_emp_name_dist"), QString());
    QVERIFY(!w.enabled("cmd_save_dist"));
    QVERIFY(!w.enabled(w.updateName()));
}

void TstDistEntry::loadFound()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({.sector = "2", .jobType = "4", .basicPercent = "13.5", .varPercent = "10", .basicSalary = "1234.5"});
    w.insertItem(true, "03", "100");
    w.insertItem(true, "05", "250.5");
    w.insertItem(false, "01", "98");
    // The month's record, its deductions total left empty.
    w.insertMonth({"2", "777", QString(), "300", "50", "416.66", "1234.5"});

    w.loadEmployee("7");

    QVERIFY(ui::MessageBox::shown().isEmpty());
    QCOMPARE(w.text("txt_emp_num_dist"), QStringLiteral("00007"));
    QCOMPARE(w.text("txt_emp_name_dist"), QStringLiteral("Ali"));
    QCOMPARE(w.list("cmb_sector_type")->currentIndex(), 2);
    QCOMPARE(w.list("cmb_job_type")->currentIndex(), 4);
    QCOMPARE(w.list("cmb_basic_insurance")->currentText(), QStringLiteral("13.5"));
    QCOMPARE(w.list("cmb_var_insurance")->currentText(), QStringLiteral("10"));
    QCOMPARE(w.text("txt_basic_sal"), QStringLiteral("1234.5"));
    QCOMPARE(w.gridCodes("MSFlexGrid5"), (QStringList{"03", "05"}));
    QCOMPARE(w.gridCodes("MSFlexGrid6"), QStringList{"01"});
    // The stored figures of the month; an empty one shows the window's zero.
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("777"));
    QCOMPARE(w.text("txt_total_exemption"), lang == Lang::Arabic ? QStringLiteral("0.00") : QStringLiteral("00.00"));
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("300"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("50"));
    QCOMPARE(w.list("cmb_currency_type")->currentIndex(), 2);
    QVERIFY(!w.enabled("cmd_save_dist"));
    QVERIFY(w.enabled(w.updateName()));
    // Loading a flat-rate employee does not by itself switch deduction entry off.
    QVERIFY(w.enabled("cmd_add_exemption"));
    if (lang == Lang::Arabic) {
        // One field further than the move out of the number: past the name.
        QVERIFY(w.enabled("txt_emp_num_dist"));
        QTRY_COMPARE(focused(), QStringLiteral("cmb_sector_type"));
    } else {
        QVERIFY(!w.enabled("txt_emp_num_dist"));
    }
}

void TstDistEntry::saveAndLoadAgain()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.loadEmployee("12");
    QVERIFY(w.enabled("cmd_save_dist"));
    QVERIFY(ui::MessageBox::shown().isEmpty());
    w.type("txt_emp_name_dist", lang == Lang::Arabic ? u(" على ") : QStringLiteral(" Omar "));
    w.choose("cmb_sector_type", "0");
    w.choose("cmb_job_type", "2");
    w.choose("cmb_basic_insurance", "13.5");
    w.choose("cmb_var_insurance", "11");
    w.type("txt_basic_sal", "950");
    w.click("cmd_save_dist");

    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kEmployeeSaved.in(lang)});
    QVERIFY(w.enabled(w.updateName()));
    QVERIFY(w.enabled("cmd_save_dist"));
    db::Rowset r = db::findEmployee(w.db(), "00012");
    QVERIFY(!r.atEnd());
    QCOMPARE(r.text("emp_name"), lang == Lang::Arabic ? u("على") : QStringLiteral("Omar"));
    QCOMPARE(r.text("sector"), QStringLiteral("0"));
    QCOMPARE(r.text("emp_status"), QStringLiteral("2"));
    QCOMPARE(r.text("basic_insureance_percent"), QStringLiteral("13.5"));
    QCOMPARE(r.text("var_insureance_percent"), QStringLiteral("11"));
    QCOMPARE(r.number("basic_sal"), 950.0);
    QVERIFY(r.field("work_period").isNull());
    QVERIFY(r.field("leave_month").isNull());
    r.close();

    // A second Save finds the record and changes nothing.
    ui::MessageBox::clearShown();
    w.choose("cmb_job_type", "1");
    w.click("cmd_save_dist");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kAlreadySaved.in(lang)});
    QCOMPARE(db::findEmployee(w.db(), "00012").text("emp_status"), QStringLiteral("2"));

    // Loaded again with 13.5 chosen, after New.
    w.click("lbl_new_dist");
    w.loadEmployee("12");
    QCOMPARE(w.list("cmb_basic_insurance")->currentText(), QStringLiteral("13.5"));
    QCOMPARE(w.list("cmb_job_type")->currentIndex(), 2);

    // At employee level: 13.5 chosen and nothing chosen for the work period.
    w.click(w.window->findChild<QWidget *>("lbl_emp_data"));
    QWidget *employee = w.window->findChild<QWidget *>("pic_emp_data");
    QVERIFY(employee && employee->isVisible());
    auto *month = employee->findChild<QComboBox *>("cmb_month");
    auto *year = employee->findChild<QComboBox *>("cmb_year");
    month->setCurrentIndex(3);
    year->setCurrentIndex(3);
    auto *number = employee->findChild<QLineEdit *>("txt_emp_num");
    number->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(number, "12");
    w.leave();
    QCOMPARE(employee->findChild<QComboBox *>("Combo2")->currentText(), QStringLiteral("13.5"));
    QCOMPARE(employee->findChild<QComboBox *>("cmb_period")->currentIndex(), -1);
}

void TstDistEntry::saveChecks_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("value"); // what the emptied text box holds
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "name") << lang << "txt_emp_name_dist" << "" << tx::kNameMissing.in(lang) << "txt_emp_name_dist";
        row(lang, "blank name") << lang << "txt_emp_name_dist" << "   " << tx::kNameMissing.in(lang)
                                << "txt_emp_name_dist";
        row(lang, "number 0") << lang << "txt_emp_num_dist" << "0" << tx::kNumberMissing.in(lang) << "txt_emp_num_dist";
        row(lang, "job type") << lang << "cmb_job_type" << "" << tx::kJobKindMissing.in(lang) << "cmb_job_type";
        row(lang, "variable percent") << lang << "cmb_var_insurance" << "" << tx::kSaveInsuranceMissing.in(lang)
                                      << "cmb_var_insurance";
        row(lang, "basic salary") << lang << "txt_basic_sal" << "" << tx::kBasicSalaryMissing.in(lang)
                                  << "txt_basic_sal";
    }
}

void TstDistEntry::saveChecks()
{
    QFETCH(Lang, lang);
    QFETCH(QString, emptied);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EmployerWindow w(lang);
    w.loadEmployee("12");
    w.type("txt_emp_name_dist", lang == Lang::Arabic ? u("على") : QStringLiteral("Omar"));
    for (const char *l : {"cmb_sector_type", "cmb_job_type", "cmb_basic_insurance", "cmb_var_insurance"})
        w.list(l)->setCurrentIndex(1);
    w.edit("txt_basic_sal")->setText("950");
    if (emptied.startsWith("cmb"))
        w.list(emptied)->setCurrentIndex(-1);
    else
        w.edit(emptied)->setText(value);
    ui::MessageBox::clearShown();

    w.click("cmd_save_dist");

    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QTRY_COMPARE(focused(), focus);
    QCOMPARE(w.count("SELECT COUNT(*) FROM employees"), 0);
}

void TstDistEntry::updateChecks_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "blank name") << lang << "txt_emp_name_dist" << tx::kNameMissing.in(lang);
        row(lang, "sector") << lang << "cmb_sector_type" << tx::kUpdateSectorMissing.in(lang);
        row(lang, "job type") << lang << "cmb_job_type" << tx::kJobKindMissing.in(lang);
        row(lang, "basic percent") << lang << "cmb_basic_insurance" << tx::kUpdateBasicInsuranceMissing.in(lang);
        row(lang, "variable percent") << lang << "cmb_var_insurance" << tx::kUpdateVarInsuranceMissing.in(lang);
    }
}

void TstDistEntry::updateChecks()
{
    QFETCH(Lang, lang);
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    EmployerWindow w(lang);
    w.addEmployee({.basicSalary = "1500.00"});
    w.loadEmployee("7");
    if (emptied.startsWith("cmb"))
        w.list(emptied)->setCurrentIndex(-1);
    else
        w.edit(emptied)->setText(QStringLiteral("  "));
    ui::MessageBox::clearShown();

    w.click(w.updateName());

    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QTRY_COMPARE(focused(), emptied);
    db::Rowset r = db::findEmployee(w.db(), "00007");
    QCOMPARE(r.text("emp_name"), QStringLiteral("Ali"));
    QCOMPARE(r.text("var_insureance_percent"), QStringLiteral("11"));
}

void TstDistEntry::saveFailure()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    testdb::refuse(w.db(), "INSERT", "employees", "disk full");
    w.loadEmployee("12");
    w.type("txt_emp_name_dist", lang == Lang::Arabic ? u("على") : QStringLiteral("Omar"));
    for (const char *l : {"cmb_sector_type", "cmb_job_type", "cmb_basic_insurance", "cmb_var_insurance"})
        w.list(l)->setCurrentIndex(1);
    w.edit("txt_basic_sal")->setText("950");
    ui::MessageBox::clearShown();

    w.click("cmd_save_dist");

    const QStringList shown = ui::MessageBox::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(u("من فضلك حاول مرة أخريSource: ")), qPrintable(shown[0]));
    QVERIFY(shown[0].contains(QStringLiteral(" Desc: ")));
    QVERIFY(shown[0].contains(QStringLiteral("disk full")));
    QVERIFY(shown[0].endsWith(u("حدث الخطأ الأتي في عملية الحفظ ")));
    QVERIFY(db::findEmployee(w.db(), "00012").atEnd());
    QVERIFY(!w.enabled(w.updateName()));
}

void TstDistEntry::update()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    // An employee of the employee level, with his work period.
    db::insertEmployee(w.db(), {"00007", "Ali", "1", "1", "13", "10", "1500.00", "2", "05"});
    w.loadEmployee("7");
    w.type("txt_emp_name_dist", lang == Lang::Arabic ? u("عمر") : QStringLiteral("Omar"));
    w.choose("cmb_var_insurance", "11");
    w.edit("txt_basic_sal")->setText("1600");
    ui::MessageBox::clearShown();

    w.click(w.updateName());

    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kUpdated.in(lang)});
    db::Rowset r = db::findEmployee(w.db(), "00007");
    QCOMPARE(r.text("emp_name"), lang == Lang::Arabic ? u("عمر") : QStringLiteral("Omar"));
    QCOMPARE(r.text("var_insureance_percent"), QStringLiteral("11"));
    QCOMPARE(r.number("basic_sal"), 1600.0);
    QCOMPARE(r.text("work_period"), QStringLiteral("2"));
    QCOMPARE(r.text("leave_month"), QStringLiteral("05"));
    r.close();

    // A number not on file: reported, nothing written.
    w.click("lbl_new_dist");
    w.loadEmployee("8");
    w.type("txt_emp_name_dist", lang == Lang::Arabic ? u("عمر") : QStringLiteral("Omar"));
    for (const char *l : {"cmb_sector_type", "cmb_job_type", "cmb_basic_insurance", "cmb_var_insurance"})
        w.list(l)->setCurrentIndex(1);
    w.get<QPushButton>(w.updateName())->setEnabled(true); // the Arabic window leaves it enabled
    ui::MessageBox::clearShown();
    w.click(w.updateName());
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kNotSavedBefore.in(lang)});
    QVERIFY(db::findEmployee(w.db(), "00008").atEnd());
}

void TstDistEntry::newPerLanguage()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({.basicSalary = "1500.00"});
    w.insertItem(true, "03", "100");
    w.insertMonth({"0", "100", "333.33", "250", "80", "416.66", "1500"});
    w.loadEmployee("7");
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("250"));

    w.click("lbl_new_dist");

    QCOMPARE(w.text("txt_emp_num_dist"), QString());
    QVERIFY(w.enabled("txt_emp_num_dist"));
    QCOMPARE(focused(), QStringLiteral("txt_emp_num_dist"));
    QCOMPARE(w.text("txt_emp_name_dist"), QString());
    QCOMPARE(w.list("cmb_sector_type")->currentIndex(), -1);
    QCOMPARE(w.list("cmb_currency_type")->currentIndex(), -1);
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("0.00"));
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("333.33"));
    QCOMPARE(w.grid("MSFlexGrid5")->rowCount(), 2);
    QCOMPARE(w.list("cmb_dist_month")->currentText(), QStringLiteral("4"));
    // The English window keeps the basic salary and the paid amount.
    QCOMPARE(w.text("txt_basic_sal"), lang == Lang::Arabic ? QStringLiteral("00.00") : QStringLiteral("1500"));
    QCOMPARE(w.text("txt_actual_paied"), lang == Lang::Arabic ? QStringLiteral("0.00") : QStringLiteral("250"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("80"));
}

void TstDistEntry::jobTypeRule()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    const QStringList entry{"cmb_exemption", "MSFlexGrid6", "txt_exepmtion_amt", "cmd_add_exemption",
                            "cmd_delete_exemption", "txt_total_exemption", "txt_actual_paied", "txt_prfit_share"};
    const auto entryEnabled = [&](bool on) {
        for (const QString &n : entry)
            if (w.enabled(n) != on)
                return false;
        return true;
    };
    for (const char *kind : {"0", "1", "2"}) {
        w.chooseAndLeave("cmb_job_type", kind);
        QVERIFY2(entryEnabled(true), kind);
    }
    w.chooseAndLeave("cmb_job_type", "3");
    QVERIFY(entryEnabled(false));
    w.chooseAndLeave("cmb_job_type", "1");
    QVERIFY(entryEnabled(false));
    w.click("lbl_new_dist");
    QVERIFY(entryEnabled(true));
}

void TstDistEntry::basicSalaryCheck_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "zero") << lang << "0" << true;
        row(lang, "empty") << lang << "" << true;
        row(lang, "amount") << lang << "950" << false;
    }
}

void TstDistEntry::basicSalaryCheck()
{
    QFETCH(Lang, lang);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    EmployerWindow w(lang);
    w.typeAndLeave("txt_basic_sal", typed);
    QTest::qWait(20);
    if (refused) {
        // The same Arabic text in both windows.
        QCOMPARE(ui::MessageBox::shown(), QStringList{u("قيمة المرتب الاساسى غير صحيحة")});
        QCOMPARE(focused(), QStringLiteral("txt_basic_sal"));
    } else {
        QVERIFY(ui::MessageBox::shown().isEmpty());
        QVERIFY(focused() != QStringLiteral("txt_basic_sal"));
    }
}

void TstDistEntry::yearRequired()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.focus("cmb_dist_year");
    w.leave();
    QTest::qWait(20);
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kYearRequired.in(lang)});
    QCOMPARE(focused(), QStringLiteral("cmb_dist_year"));
    w.choose("cmb_dist_year", "2008");
    ui::MessageBox::clearShown();
    w.leave();
    QVERIFY(ui::MessageBox::shown().isEmpty());
    QVERIFY(focused() != QStringLiteral("cmb_dist_year"));
}

void TstDistEntry::reloadKeepsTheMonthsFigures_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("byNumber"); // leaving the number again, or another month and back
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "number again") << lang << true;
        row(lang, "month and back") << lang << false;
    }
}

void TstDistEntry::reloadKeepsTheMonthsFigures()
{
    QFETCH(Lang, lang);
    QFETCH(bool, byNumber);
    EmployerWindow w(lang);
    w.addEmployee({.basicSalary = "1500.00"});
    w.loadEmployee("7");
    w.typeAndLeave("txt_actual_paied", "300");
    w.addItem(true, "09", "150");
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("150"));

    if (byNumber) {
        w.edit("txt_emp_num_dist")->setEnabled(true);
        w.typeAndLeave("txt_emp_num_dist", "7");
    } else {
        w.choose("cmb_dist_month", "5");
        QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("0.00"));
        w.choose("cmb_dist_month", "4");
    }

    // The month's profit share from its stored item 09, the paid amount as
    // the clerk left it for this employee and month; Save stores both.
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("150"));
    QCOMPARE(fmt::number(w.text("txt_actual_paied")), 300.0);
    w.choose("cmb_currency_type", "0");
    w.click("lbl_save_dist");
    QCOMPARE(w.monthRow().value("profit_share").toDouble(), 150.0);
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 300.0);
}

void TstDistEntry::newNumberKeepsWhatWasTyped()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.loadEmployee("9");
    w.typeAndLeave("txt_emp_name_dist", lang == Lang::Arabic ? QStringLiteral("سمير") : QStringLiteral("Samir"));
    for (const auto &[list, item] : {std::pair{"cmb_sector_type", "1"}, std::pair{"cmb_job_type", "1"},
                                     std::pair{"cmb_basic_insurance", "14"}, std::pair{"cmb_var_insurance", "11"}})
        w.choose(list, item);
    w.typeAndLeave("txt_basic_sal", "1500");
    const QString name = w.text("txt_emp_name_dist");

    // Leaving the number again, and mending it to another new number, keep
    // what was typed for the new employee.
    for (const char *number : {"9", "10"}) {
        w.edit("txt_emp_num_dist")->setEnabled(true);
        w.typeAndLeave("txt_emp_num_dist", number);
        QCOMPARE(w.text("txt_emp_name_dist"), name);
        for (const char *l : {"cmb_sector_type", "cmb_job_type", "cmb_basic_insurance", "cmb_var_insurance"})
            QVERIFY2(w.list(l)->currentIndex() >= 0, l);
        QCOMPARE(fmt::number(w.text("txt_basic_sal")), 1500.0);
    }
    w.click("cmd_save_dist");
    QCOMPARE(db::findEmployee(w.db(), QStringLiteral("00010")).text(QStringLiteral("emp_name")), name);
}

void TstDistEntry::unknownNumberLeavesNothingOfTheOther()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.addEmployee({.jobType = "1", .basicSalary = "1500.00"});
    w.addEmployee({.number = "00008", .name = "Omar", .basicSalary = "2000.00"});
    w.insertItem(true, "03", "100");
    w.insertMonth({"1", "100", "333.33", "250", "80", "416.66", "1500"});
    // The new number has an item of the month, but no record yet.
    w.insertItem(true, "05", "40", "00009");
    w.loadEmployee("7");
    w.chooseAndLeave("cmb_job_type", "4"); // deduction entry off
    w.click("lbl_new_dist");
    w.loadEmployee("7");

    // A number not on file: the panel as New leaves it, the typed number
    // kept, no figure of employee 7 left.
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.typeAndLeave("txt_emp_num_dist", "9");

    QVERIFY(ui::MessageBox::shown().isEmpty());
    QCOMPARE(w.text("txt_emp_num_dist"), QStringLiteral("00009"));
    QCOMPARE(w.text("txt_emp_name_dist"), QString());
    for (const char *l : {"cmb_sector_type", "cmb_job_type", "cmb_basic_insurance", "cmb_var_insurance",
                          "cmb_currency_type"})
        QVERIFY2(w.list(l)->currentIndex() == -1, l);
    QCOMPARE(w.text("txt_basic_sal"), QStringLiteral("00.00"));
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("0.00"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("0.00"));
    // The number's own items of the month.
    QCOMPARE(w.gridCodes("MSFlexGrid5"), QStringList{"05"});
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("40.00"));
    QCOMPARE(w.text("txt_total_exemption"), QStringLiteral("333.33"));
    QVERIFY(w.enabled("cmd_save_dist"));
    QVERIFY(w.enabled("txt_emp_num_dist"));

    // A stored employee without a record of the month: the month's figures of
    // the employee shown before go.
    w.typeAndLeave("txt_emp_num_dist", "7");
    w.click("lbl_new_dist");
    w.loadEmployee("7");
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("250"));
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.typeAndLeave("txt_emp_num_dist", "8");
    QCOMPARE(w.text("txt_emp_name_dist"), QStringLiteral("Omar"));
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("0.00"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("0.00"));
    QCOMPARE(w.list("cmb_currency_type")->currentIndex(), -1);
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("00.00"));

    // A stored percentage the list does not offer chooses nothing rather
    // than keeping the one shown before.
    w.addEmployee({.number = "00010", .varPercent = "12"});
    w.click("lbl_new_dist");
    w.loadEmployee("8");
    QCOMPARE(w.list("cmb_var_insurance")->currentText(), QStringLiteral("11"));
    w.edit("txt_emp_num_dist")->setEnabled(true);
    w.typeAndLeave("txt_emp_num_dist", "10");
    QCOMPARE(w.list("cmb_var_insurance")->currentIndex(), -1);
    QCOMPARE(w.list("cmb_basic_insurance")->currentText(), QStringLiteral("13.5"));
}

void TstDistEntry::monthChangeLoadsThatMonth_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        row(lang, "month") << lang << "cmb_dist_month" << "05" << "2008";
        row(lang, "year") << lang << "cmb_dist_year" << "04" << "2009";
    }
}

void TstDistEntry::monthChangeLoadsThatMonth()
{
    QFETCH(Lang, lang);
    QFETCH(QString, list);
    QFETCH(QString, month);
    QFETCH(QString, year);
    const db::MonthKey other{"00007", month, year};
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertItem(true, "03", "100");
    w.insertMonth({"1", "100", "333.33", "250", "80", "416.66", "1500"});
    db::insertItem(w.db(), db::TypeKind::Revenue, other, "05", "700");
    w.loadEmployee("7");
    QCOMPARE(w.gridCodes("MSFlexGrid5"), QStringList{"03"});

    w.choose(list, list == QLatin1String("cmb_dist_month") ? QString::number(month.toInt()) : year);

    QCOMPARE(w.gridCodes("MSFlexGrid5"), QStringList{"05"});
    QCOMPARE(w.text("txt_total_irad"), QStringLiteral("700.00"));
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("0.00"));
    QCOMPARE(w.text("txt_prfit_share"), QStringLiteral("0.00"));
    // The new month's currency is that of his latest month, April 2008.
    QCOMPARE(w.list("cmb_currency_type")->currentIndex(), 1);
    QCOMPARE(w.text("txt_emp_name_dist"), QStringLiteral("Ali"));

    // Saving now stores that month's figures under it, and April 2008 stays
    // as it was.
    w.choose("cmb_currency_type", "0");
    w.click("lbl_save_dist");
    QCOMPARE(db::findMonth(w.db(), other).number(QStringLiteral("erad_totl")), 700.0);
    QCOMPARE(w.monthRow("00007", "04").value("actual_payed").toDouble(), 250.0);
}

QTEST_MAIN(TstDistEntry)
#include "tst_dist_entry.moc"
