// The employee master record on the employee-level panel of the main window,
// on real database files: the load on leaving the number, Save and Update
// with their checks, the work-period and leave-month rules, the flat-rate
// rule and the Arabic year and basic-salary checks.

#include "employeewindow.h"

#include "data/records.h"
#include "i18n/level_texts.h"
#include "data/calendar.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QPushButton>

using namespace employeetest;

namespace {

// The employees row of a number, as the engine returns it; empty when none.
QVariantList employeeRow(db::Connection &c, const QString &number)
{
    db::Rowset r = db::findEmployee(c, number);
    QVariantList row;
    if (!r.atEnd())
        for (int i = 0; i < 9; ++i)
            row << r.field(i);
    return row;
}

int employeeCount(db::Connection &c)
{
    return c.query(QStringLiteral("SELECT COUNT(*) FROM employees")).field(0).toInt();
}

// Fills the master record band of a new employee as a clerk does.
void enterNewEmployee(EmployeeWindow &w, const QString &period, const QString &leaveMonth = QString())
{
    w.type(QStringLiteral("txt_emp_name"), w.arabic() ? u("على") : QStringLiteral("Ali "));
    w.chooseAndLeave(QStringLiteral("cmb_sector"), QStringLiteral("2"));
    w.chooseAndLeave(QStringLiteral("cmb_job_kind"), QStringLiteral("1"));
    w.chooseAndLeave(QStringLiteral("Combo2"), QStringLiteral("13.5"));
    w.chooseAndLeave(QStringLiteral("Combo1"), QStringLiteral("11"));
    w.chooseAndLeave(QStringLiteral("cmb_period"), period);
    if (!leaveMonth.isNull()) {
        QTRY_VERIFY(w.get(QStringLiteral("Text4"))->hasFocus());
        w.type(QStringLiteral("Text4"), leaveMonth);
        w.leave();
    }
    w.type(QStringLiteral("txt_emp_basic_sal"), QStringLiteral("1234.5"));
}

} // namespace

class TstMasterRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void exitAsksForUnsavedChange_data();
    void exitAsksForUnsavedChange();
    void loadFindsTheNumber_data() { langRows(); }
    void loadFindsTheNumber();
    void loadAsksForMonthAndYearFirst_data();
    void loadAsksForMonthAndYearFirst();
    void exemptionOnLoad_data();
    void exemptionOnLoad();
    void loadReplacesTheMonthFigures_data();
    void loadReplacesTheMonthFigures();
    void workPeriodAndLeaveMonthRules_data();
    void workPeriodAndLeaveMonthRules();

    void saveStoresTheRecord_data();
    void saveStoresTheRecord();
    void checksBeforeWriting_data();
    void checksBeforeWriting();
    void duplicateSaveWritesNothing_data() { langRows(); }
    void duplicateSaveWritesNothing();
    void updateRewritesTheRecord_data() { langRows(); }
    void updateRewritesTheRecord();
    void updateOfANumberNotOnFile_data() { langRows(); }
    void updateOfANumberNotOnFile();
    void failingStatement_data();
    void failingStatement();

    void flatRateLocksDeductions_data();
    void flatRateLocksDeductions();
    void futureYear_data();
    void futureYear();
    void basicSalaryCheck_data();
    void basicSalaryCheck();
};

void TstMasterRecord::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstMasterRecord::cleanup()
{
    ui::MessageBox::clearShown();
    calendar::setCurrentYearForTests(0);
}

// -------------------------------------------------------------------- load

void TstMasterRecord::loadFindsTheNumber()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.name = w.arabic() ? u("على") : QStringLiteral("Ali");
    e.sector = "2";
    e.jobKind = "5";
    e.period = "2";
    e.leaveMonth = "05";
    w.addEmployee(e);

    w.loadEmployee(QStringLiteral("7"));

    QCOMPARE(w.text("txt_emp_num"), QStringLiteral("00007"));
    QCOMPARE(w.text("txt_emp_name"), e.name);
    QCOMPARE(w.list("cmb_sector")->currentIndex(), 2);
    QCOMPARE(w.list("cmb_job_kind")->currentIndex(), 5);
    QCOMPARE(w.list("Combo2")->currentText(), QStringLiteral("13.5"));
    QCOMPARE(w.list("Combo1")->currentText(), QStringLiteral("11"));
    QCOMPARE(w.list("cmb_period")->currentIndex(), 2);
    QCOMPARE(w.text("Text4"), QStringLiteral("05"));
    QVERIFY(w.get("Text4")->isVisible());
    QVERIFY(!w.get("cmd_save_empdata")->isEnabled());
    QVERIFY(w.get(w.updateName())->isEnabled());
    QVERIFY(w.get("Command1")->isEnabled());
    QCOMPARE(ui::MessageBox::shown(), QStringList());
    // The load never keeps the focus in the number.
    QCOMPARE(QApplication::focusWidget(), w.get("txt_emp_name"));
    // The exemption the work period gave survives a window activation.
    w.panel->windowActivated();
    QCOMPARE(w.text("txt_e3faa"), QStringLiteral("625"));
}

void TstMasterRecord::loadAsksForMonthAndYearFirst_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        const bool ar = l == Lang::Arabic;
        const QString monthMessage = ar ? u("من فضلك ادخل الشهر") : QStringLiteral("Please enter the month");
        const QString yearMessage = ar ? u("من فضلك ادخل رقم السنة") : QStringLiteral("Please enter the year");
        row(l, "no month, empty number") << l << "" << "2008" << "" << monthMessage << "cmb_month";
        row(l, "no month nor year") << l << "" << "" << "7" << monthMessage << "cmb_month";
        row(l, "no year") << l << "4" << "" << "7" << yearMessage << "cmb_year";
        row(l, "empty number") << l << "4" << "2008" << "" << "" << "txt_emp_name";
        row(l, "number 0") << l << "4" << "2008" << "0" << "" << "txt_emp_name";
    }
}

void TstMasterRecord::loadAsksForMonthAndYearFirst()
{
    QFETCH(Lang, lang);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.number = "00000";
    w.addEmployee(e); // a stored 0 is never loaded
    w.list("cmb_month")->setCurrentIndex(month.isEmpty() ? -1 : w.list("cmb_month")->findText(month));
    w.list("cmb_year")->setCurrentIndex(year.isEmpty() ? -1 : w.list("cmb_year")->findText(year));
    w.type("txt_emp_num", typed);
    w.leave();

    QCOMPARE(ui::MessageBox::shown(), message.isEmpty() ? QStringList() : QStringList{message});
    QTRY_COMPARE(QApplication::focusWidget(), w.get(focus));
    QCOMPARE(w.text("txt_emp_name"), QString());
    QVERIFY(!w.get("cmd_save_empdata")->isEnabled());
    QVERIFY(!w.get("Command1")->isEnabled());
}

void TstMasterRecord::exemptionOnLoad_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("leaveMonth");
    QTest::addColumn<QStringList>("used"); // free sections of the year's months
    QTest::addColumn<QString>("exemption");
    QTest::addColumn<QString>("message");

    const QString before = QStringLiteral("777"); // what the field showed before the load
    const QStringList four{"416.66", "416.66", "416.66", "416.66"};
    // Twelve months that make 5000 in cents; added as doubles they fall a
    // hair short of it.
    QStringList twelve(11, QStringLiteral("416.66"));
    twelve << QStringLiteral("416.74");
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "hired in May") << l << "2" << "05" << QStringList{} << "625" << "";
        row(l, "hired in January") << l << "2" << "01" << QStringList{} << "416.666666666667" << "";
        row(l, "pension in April") << l << "1" << "04" << QStringList{} << "1250" << "";
        row(l, "pension in July") << l << "1" << "07" << QStringList{} << "714.285714285714" << "";
        row(l, "pension without a month") << l << "1" << "00" << QStringList{} << before << "error occured";
        row(l, "hired past December") << l << "2" << "13" << QStringList{} << before << "error occured";
        row(l, "resigned, four ordinary months used") << l << "3" << "" << four << "3333.36" << "";
        row(l, "resigned, nothing used") << l << "3" << "" << QStringList{} << "5000.00" << "";
        row(l, "resigned, exactly 5000 used") << l << "3" << "" << twelve << "0.00" << "";
        row(l, "resigned, 4999.92 used") << l << "3" << "" << QStringList(12, QStringLiteral("416.66")) << "0.08" << "";
        row(l, "resigned, 5200 used") << l << "3" << "" << QStringList{"5000", "200"} << before << "";
        row(l, "permanent") << l << "0" << "00" << four << "416.66" << "";
        row(l, "permanent, exactly 5000 used") << l << "0" << "00" << twelve << "0.00" << "";
        row(l, "entered at employer level") << l << "" << "" << QStringList{} << "416.66" << "";
    }
}

void TstMasterRecord::exemptionOnLoad()
{
    QFETCH(Lang, lang);
    QFETCH(QString, period);
    QFETCH(QString, leaveMonth);
    QFETCH(QStringList, used);
    QFETCH(QString, exemption);
    QFETCH(QString, message);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.period = period;
    e.leaveMonth = leaveMonth;
    w.addEmployee(e);
    // The year's months; June, the month loaded, has its stored figures.
    const QStringList june{"1", "1500", "433.33", "100", "50", "", "75"};
    for (int m = 0; m < std::max<int>(used.size(), 6); ++m)
        w.addMonth("00007", QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')), "2008",
                   m < used.size() ? used[m] : QString(), m == 5 ? june : QStringList{});
    // Figures of the employee shown before.
    w.edit("txt_e3faa")->setText("777");
    w.edit("txt_profit")->setText("999.00");
    w.get("Command1")->setEnabled(true);

    w.loadEmployee("7", "6");

    QCOMPARE(w.text("txt_e3faa"), exemption);
    QCOMPARE(ui::MessageBox::shown(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty()) {
        QCOMPARE(w.text("txt_profit"), QStringLiteral("50"));
        QVERIFY(w.get("Command1")->isEnabled());
    } else {
        // The month's figures are not loaded, nor are those shown before kept
        // or computed on.
        QCOMPARE(w.text("txt_profit"), QStringLiteral("0.00"));
        QCOMPARE(w.text("txt_box"), QStringLiteral("0.00"));
        QVERIFY(!w.get("Command1")->isEnabled());
    }
}

void TstMasterRecord::loadReplacesTheMonthFigures_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("onFile"); // whether the second number has a master record

    QTest::newRow("ar second on file") << Lang::Arabic << true;
    QTest::newRow("ar second not on file") << Lang::Arabic << false;
    QTest::newRow("en second on file") << Lang::English << true;
    QTest::newRow("en second not on file") << Lang::English << false;
}

void TstMasterRecord::loadReplacesTheMonthFigures()
{
    QFETCH(Lang, lang);
    QFETCH(bool, onFile);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    const bool ar = w.arabic();
    w.addEmployee({});
    // Employee 7: March with its figures and February's carried exemption.
    w.addMonth("00007", "02", "2008", "416.66", {"0", "", "", "", "", "40"});
    w.addMonth("00007", "03", "2008", "416.66", {"2", "1500", "", "100", "50", "25", "75"});
    // January: its own carried exemption, which only the English window shows.
    w.addMonth("00007", "01", "2008", "416.66", {"0", "", "", "", "", "30"});
    db::insertItem(w.db(), db::TypeKind::Revenue, {"00007", "03", "2008"}, "03", "1500");
    // Employee 8: an item of March, no monthly records.
    if (onFile) {
        Employee b;
        b.number = "00008";
        w.addEmployee(b);
    }
    db::insertItem(w.db(), db::TypeKind::Revenue, {"00008", "03", "2008"}, "04", "200");

    w.loadEmployee("7", "3");
    const QString emptyZero = ar ? "0.00" : "00.00";
    QCOMPARE(w.text("txt_erad_egmaly"), QStringLiteral("1500"));
    QCOMPARE(w.text("txt_esteqta3_egmaly"), emptyZero); // stored empty
    QCOMPARE(w.text("txt_box"), QStringLiteral("100"));
    QCOMPARE(w.text("txt_profit"), QStringLiteral("50"));
    QCOMPARE(w.text("txt_tax_amount"), QStringLiteral("75"));
    QCOMPARE(w.list("cmb_currency")->currentIndex(), 2);
    // Arabic: February's carried exemption; English: March's own.
    QCOMPARE(w.text("Text1"), ar ? QStringLiteral("40") : QStringLiteral("25"));

    // May has its record, April none: nothing is carried into May.
    w.addMonth("00007", "05", "2008", "416.66", {"0", "", "", "", "", "12"});
    w.loadEmployee("7", "5");
    QCOMPARE(w.text("Text1"), ar ? QStringLiteral("0.00") : QStringLiteral("12"));

    w.loadEmployee("8", "3");
    auto *grid = w.get<ui::Grid>("MSFlexGrid1");
    QCOMPARE(grid->rowCount(), 3);
    QVERIFY(grid->cell(1, 1).startsWith(QLatin1String("04-")));
    QCOMPARE(w.text("txt_erad_egmaly"), QStringLiteral("200.00"));
    QCOMPARE(w.text("txt_esteqta3_egmaly"), QStringLiteral("333.33"));
    for (const char *n : {"txt_box", "txt_profit", "txt_tax_amount", "Text1"})
        QVERIFY2(w.text(n) == QLatin1String("0.00"), n);
    QCOMPARE(w.list("cmb_currency")->currentIndex(), -1);
    QCOMPARE(w.get("cmd_save_empdata")->isEnabled(), !onFile);

    // Back to employee 7 in January: nothing is carried into a year.
    w.loadEmployee("7", "1");
    QCOMPARE(w.text("Text1"), ar ? QStringLiteral("0.00") : QStringLiteral("30"));
}

void TstMasterRecord::workPeriodAndLeaveMonthRules_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QString>("typedLeave"); // typed into Text4 and Enter; null: not shown
    QTest::addColumn<QString>("leaveShown");
    QTest::addColumn<QString>("exemption");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "hired in month 4") << l << "2" << QStringList{} << QString() << "" << "555.555555555556";
        row(l, "resigned, 5200 used") << l << "3" << QStringList{"5000", "200"} << QString() << "" << "-200";
        row(l, "resigned, 1000 used") << l << "3" << QStringList{"1000"} << QString() << "" << "4000";
        row(l, "resigned, nothing used") << l << "3" << QStringList{} << QString() << "" << "5000.00";
        row(l, "resigned, exactly 5000 used") << l << "3" << (QStringList(11, QStringLiteral("416.66")) << "416.74")
                                               << QString() << "" << "0";
        row(l, "permanent") << l << "0" << QStringList{} << QString() << "" << "416.66";
        row(l, "pension, month 8") << l << "1" << QStringList{} << "8" << "08" << "625";
        row(l, "pension, month 0") << l << "1" << QStringList{} << "0" << "00" << "416.66";
    }
}

void TstMasterRecord::workPeriodAndLeaveMonthRules()
{
    QFETCH(Lang, lang);
    QFETCH(QString, period);
    QFETCH(QStringList, used);
    QFETCH(QString, typedLeave);
    QFETCH(QString, leaveShown);
    QFETCH(QString, exemption);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    for (int m = 0; m < used.size(); ++m)
        w.addMonth("00009", QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')), "2008", used[m]);
    w.loadEmployee("9"); // not on file; basic salary still "00.00"
    w.edit("txt_e3faa")->setText("777");

    // Enter in the list moves on; leaving it runs the rule.
    w.focus("cmb_period");
    w.choose("cmb_period", period);
    QTest::keyClick(w.get("cmb_period"), Qt::Key_Return);
    QTest::qWait(20);
    QWidget *leave = w.get("Text4");
    QCOMPARE(leave->isVisible(), !typedLeave.isNull());
    if (!typedLeave.isNull()) {
        // Sent into the leave month, passing the basic salary without its check.
        QTRY_COMPARE(QApplication::focusWidget(), leave);
        QCOMPARE(w.text("txt_e3faa"), QStringLiteral("416.66"));
        w.type("Text4", typedLeave);
        QTest::keyClick(leave, Qt::Key_Return);
        QTest::qWait(20);
        QCOMPARE(w.text("Text4"), leaveShown);
        QCOMPARE(QApplication::focusWidget(), w.get("txt_emp_basic_sal"));
    }
    QCOMPARE(w.text("txt_e3faa"), exemption);
    QCOMPARE(ui::MessageBox::shown(), QStringList());
}

// ------------------------------------------------------------ Save, Update

void TstMasterRecord::saveStoresTheRecord_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("leaveTyped"); // null: the leave month is not shown
    QTest::addColumn<QString>("stored");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "hired") << l << "2" << QString() << "04";
        row(l, "resigned") << l << "3" << QString() << "04";
        row(l, "permanent") << l << "0" << QString() << "00";
        row(l, "pension") << l << "1" << "9" << "09";
    }
    // Halves go to the even neighbour (the field takes two characters).
    QTest::newRow("ar pension .5") << Lang::Arabic << "1" << ".5" << "00";
    QTest::newRow("en pension .5") << Lang::English << "1" << ".5" << "00";
}

void TstMasterRecord::saveStoresTheRecord()
{
    QFETCH(Lang, lang);
    QFETCH(QString, period);
    QFETCH(QString, leaveTyped);
    QFETCH(QString, stored);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.loadEmployee("7"); // not on file: Save opens
    QVERIFY(w.get("cmd_save_empdata")->isEnabled());
    enterNewEmployee(w, period, leaveTyped);
    ui::MessageBox::clearShown();
    w.click("cmd_save_empdata");

    QCOMPARE(ui::MessageBox::shown(),
             QStringList{w.arabic() ? u("تم الحفظ بنجاح") : QStringLiteral(" The Record has been successfully Inserted")});
    QVERIFY(testdb::released(w.db()));
    QVERIFY(w.get(w.updateName())->isEnabled());
    QVERIFY(w.get("cmd_save_empdata")->isEnabled());
    const QVariantList row = employeeRow(w.db(), "00007");
    QCOMPARE(row.size(), 9);
    QCOMPARE(row[1].toString(), w.arabic() ? u("على") : QStringLiteral("Ali"));
    QCOMPARE(row[2].toString(), QStringLiteral("2"));
    QCOMPARE(row[3].toString(), QStringLiteral("1"));
    QCOMPARE(row[4].toDouble(), 13.5);
    QCOMPARE(row[5].toDouble(), 11.0);
    QCOMPARE(row[6].toDouble(), 1234.5);
    QCOMPARE(row[7].toString(), period);
    QCOMPARE(row[8].toString(), stored);

    // Loaded again on an emptied panel: the choices come back whole.
    w.panel->clear_emp_panel();
    w.loadEmployee("7");
    QCOMPARE(w.list("Combo2")->currentText(), QStringLiteral("13.5"));
    QCOMPARE(w.list("Combo1")->currentText(), QStringLiteral("11"));
    QCOMPARE(w.list("cmb_period")->currentIndex(), period.toInt());
    QCOMPARE(w.text("txt_emp_basic_sal"), QStringLiteral("1234.5"));
}

void TstMasterRecord::checksBeforeWriting_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("spoiled"); // the field left empty or at 0
    QTest::addColumn<QString>("message");

    struct Row {
        const char *field;
        const char *saveAr, *saveEn, *updateAr, *updateEn; // null: not checked
    };
    const Row rows[] = {
        {"txt_emp_num", "من فضلك ادخل رقم الموظف", "Please enter the employee number", "من فضلك ادخل رقم الموظف",
         "Please enter the employee number"},
        {"txt_emp_name", "من فضلك ادخل اسم الموظف", "Please enter employee name", "من فضلك ادخل اسم الموظف",
         "Please enter employee name"},
        {"cmb_sector", "من فضلك حدد قطاع العمل", "Please determine the sector", "من فضلك حدد نوع قطاع العمل",
         "Please determine the sector"},
        {"cmb_job_kind", "من فضلك حدد نوع العمل", "Please determine the Job type", "من فضلك حدد نوع العمل",
         "Please determine the Job type"},
        {"Combo2", "من فضلك حدد نسبة التأمينات", "Please determine insurance percent",
         "من فضلك حدد نسب التأمينات على الاجر الاساسى", "Please determine the basic salary insurance percent"},
        {"Combo1", "من فضلك حدد نسبة التأمينات", "Please determine insurance percent",
         "من قضلك حدد نسبة التأمينات على الاجور المتغيرة", "Please determine the variable salaries insurance percent"},
        {"txt_emp_basic_sal", "من فضلك ادخل المرتب الاساسى", "Please enter the basic salary", nullptr, nullptr},
        {"cmb_period", "من فضلك ادخل البيان", "Please complete the data", nullptr, nullptr},
        {"Text4", "من فضلك ادخل البيان", "Please complete the data", nullptr, nullptr},
    };
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        const bool ar = l == Lang::Arabic;
        for (const Row &r : rows) {
            QTest::newRow(qPrintable(QStringLiteral("%1 save %2").arg(ar ? "ar" : "en", r.field)))
                << l << false << QString::fromLatin1(r.field) << u(ar ? r.saveAr : r.saveEn);
            QTest::newRow(qPrintable(QStringLiteral("%1 update %2").arg(ar ? "ar" : "en", r.field)))
                << l << true << QString::fromLatin1(r.field) << (r.updateAr ? u(ar ? r.updateAr : r.updateEn) : QString());
        }
    }
}

void TstMasterRecord::checksBeforeWriting()
{
    QFETCH(Lang, lang);
    QFETCH(bool, update);
    QFETCH(QString, spoiled);
    QFETCH(QString, message);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.name = "Old";
    e.period = "1";
    e.leaveMonth = "03";
    w.addEmployee(e);
    w.loadEmployee("7");
    enterNewEmployee(w, "1", "5");
    // The clerk has moved on from the basic salary before the field is spoiled.
    w.focus("txt_emp_name");
    const QVariantList before = employeeRow(w.db(), "00007");

    if (auto *list = qobject_cast<QComboBox *>(w.get(spoiled)))
        list->setCurrentIndex(-1);
    else if (spoiled == QLatin1String("txt_emp_basic_sal") || spoiled == QLatin1String("Text4"))
        w.edit(spoiled)->setText("0");
    else
        w.edit(spoiled)->clear();
    ui::MessageBox::clearShown();
    // Save is disabled for a number on file; its click handler is what the
    // clerk reaches after a Save of a new number.
    QPushButton *command = w.get<QPushButton>(update ? w.updateName() : QStringLiteral("cmd_save_empdata"));
    command->setEnabled(true);
    command->setFocus();
    w.click(command);

    if (message.isNull()) {
        // Not checked by Update: the record is rewritten.
        QCOMPARE(ui::MessageBox::shown().size(), 1);
        QVERIFY(employeeRow(w.db(), "00007") != before);
        return;
    }
    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QTRY_COMPARE(QApplication::focusWidget(), w.get(spoiled));
    QCOMPARE(employeeRow(w.db(), "00007"), before);
}

void TstMasterRecord::duplicateSaveWritesNothing()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.loadEmployee("7");
    enterNewEmployee(w, "0");
    w.click("cmd_save_empdata");
    const QVariantList first = employeeRow(w.db(), "00007");

    w.type("txt_emp_basic_sal", "999");
    ui::MessageBox::clearShown();
    w.click("cmd_save_empdata");

    QCOMPARE(ui::MessageBox::shown(),
             QStringList{w.arabic() ? u(" سبق حفظ هذا السجل من قبل")
                                    : QStringLiteral(" This Employee Record has been already Saved before")});
    QCOMPARE(employeeRow(w.db(), "00007"), first);
    QCOMPARE(employeeCount(w.db()), 1);
}

void TstMasterRecord::updateRewritesTheRecord()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    Employee other;
    other.number = "00008";
    w.addEmployee(other);
    w.loadEmployee("7", "11");
    w.type("txt_emp_name", w.arabic() ? u("حسن") : QStringLiteral("Hassan"));
    w.chooseAndLeave("Combo2", "14");
    w.chooseAndLeave("cmb_period", "3");
    w.type("txt_emp_basic_sal", "2000");
    w.click(w.updateName());

    QCOMPARE(ui::MessageBox::shown(),
             QStringList{w.arabic() ? u(" تم التعديل بنجاح") : QStringLiteral(" The Record has been successfully updated")});
    QVERIFY(testdb::released(w.db()));
    const QVariantList row = employeeRow(w.db(), "00007");
    QCOMPARE(row[1].toString(), w.arabic() ? u("حسن") : QStringLiteral("Hassan"));
    QCOMPARE(row[4].toDouble(), 14.0);
    QCOMPARE(row[6].toDouble(), 2000.0);
    QCOMPARE(row[7].toString(), QStringLiteral("3"));
    QCOMPARE(row[8].toString(), QStringLiteral("11")); // resigned in the month of work
    QCOMPARE(employeeRow(w.db(), "00008")[1].toString(), QStringLiteral("Ali"));

    // Permanent again: no leave month, whatever the last command stored.
    w.chooseAndLeave("cmb_period", "0");
    w.click(w.updateName());
    QCOMPARE(employeeRow(w.db(), "00007")[8].toString(), QStringLiteral("00"));
}

void TstMasterRecord::updateOfANumberNotOnFile()
{
    QFETCH(Lang, lang);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    w.loadEmployee("7");
    w.loadEmployee("9");
    // The number not on file leaves the panel as New does, Update closed;
    // the rule holds all the same for the data the clerk enters.
    QVERIFY(!w.get(w.updateName())->isEnabled());
    enterNewEmployee(w, "0");
    ui::MessageBox::clearShown();
    w.panel->update_emp_data();

    QCOMPARE(ui::MessageBox::shown(),
             QStringList{w.arabic() ? u("لم يتم حفظ هذا السجل من قبل") : QStringLiteral("This Employee Record has not been saved before")});
    QCOMPARE(employeeCount(w.db()), 1);
    QCOMPARE(employeeRow(w.db(), "00009"), QVariantList());
}

void TstMasterRecord::failingStatement_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("message");

    const QString ar = u("من فضلك حاول مرة أخري") + "Source: SQLite Desc: refused";
    const QString en = "Source: SQLite Desc: refused";
    QTest::newRow("ar save") << Lang::Arabic << false << ar + u("حدث الخطأ الأتي في عملية الحفظ ");
    QTest::newRow("ar update") << Lang::Arabic << true << ar + u("حدث الخطأ الأتي في عملية التعديل ");
    QTest::newRow("en save") << Lang::English << false << "Please try again" + en + "error in the save operation ";
    QTest::newRow("en update") << Lang::English << true << "Please try agian" + en + "error in the save operation ";
}

void TstMasterRecord::failingStatement()
{
    QFETCH(Lang, lang);
    QFETCH(bool, update);
    QFETCH(QString, message);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    if (update)
        w.addEmployee({});
    testdb::refuse(w.db(), update ? "UPDATE" : "INSERT", "employees", "refused");
    w.loadEmployee("7");
    enterNewEmployee(w, "0");
    const QVariantList before = employeeRow(w.db(), "00007");
    ui::MessageBox::clearShown();
    w.click(update ? w.updateName() : QStringLiteral("cmd_save_empdata"));

    if (testdb::onServer()) {
        // The server's words name it and hold the refusal, between the same
        // texts.
        const QString engine = "Source: SQLite Desc: refused";
        const QString head = message.left(message.indexOf(engine)), tail = message.mid(message.indexOf(engine) + engine.size());
        QCOMPARE(ui::MessageBox::shown().size(), 1);
        const QString shown = ui::MessageBox::last();
        QVERIFY2(shown.startsWith(head + "Source: PostgreSQL Desc: " + w.db().shown()) && shown.contains("refused")
                     && shown.endsWith(tail),
                 qPrintable(shown));
    } else {
        QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    }
    QCOMPARE(employeeRow(w.db(), "00007"), before);
    // A refused Save is no saved record.
    if (!update && !w.arabic())
        QVERIFY(!w.get(w.updateName())->isEnabled());
}

// ------------------------------------------------- flat rate, Arabic checks

void TstMasterRecord::flatRateLocksDeductions_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("locked");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "2") << l << "2" << false;
        row(l, "3") << l << "3" << true;
        row(l, "4") << l << "4" << true;
        row(l, "6") << l << "6" << true;
    }
}

void TstMasterRecord::flatRateLocksDeductions()
{
    QFETCH(Lang, lang);
    QFETCH(QString, kind);
    QFETCH(bool, locked);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.chooseAndLeave("cmb_job_kind", kind);

    for (const char *n : {"cmb_esteqta3_type", "MSFlexGrid2", "txt_esteqta3_amount", "cmd_esteqta3_add",
                          "cmd_este_delete", "txt_esteqta3_egmaly", "txt_box", "Text1", "txt_profit", "txt_e3faa"})
        QVERIFY2(w.get(n)->isEnabled() == !locked, n);
    QVERIFY(w.get("cmb_erad_type")->isEnabled());
    QCOMPARE(w.text("txt_e3faa"), locked ? QStringLiteral("0.00") : QStringLiteral("416.66"));
}

void TstMasterRecord::futureYear_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");

    // The list runs to the year after the current one; a list made before the
    // clock was set back can hold a year after that.
    QTest::newRow("ar 2010 in 2008") << Lang::Arabic << "2010" << u("تاريخ السنة غير صحيح");
    QTest::newRow("ar 2009 in 2008") << Lang::Arabic << "2009" << "";
    QTest::newRow("ar 2008 in 2008") << Lang::Arabic << "2008" << "";
    QTest::newRow("ar no year") << Lang::Arabic << "" << u("من فضلك يجب ادخال السنة");
    QTest::newRow("en 2010 in 2008") << Lang::English << "2010" << "";
}

void TstMasterRecord::futureYear()
{
    QFETCH(Lang, lang);
    QFETCH(QString, year);
    QFETCH(QString, message);

    calendar::setCurrentYearForTests(2009);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    calendar::setCurrentYearForTests(2008);
    w.focus("cmb_year");
    if (!year.isEmpty())
        w.choose("cmb_year", year);
    w.leave();

    QCOMPARE(ui::MessageBox::shown(), message.isEmpty() ? QStringList() : QStringList{message});
    QTRY_COMPARE(QApplication::focusWidget(), w.get(message.isEmpty() ? "txt_emp_num" : "cmb_year"));
}

void TstMasterRecord::basicSalaryCheck_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");

    QTest::newRow("ar empty") << Lang::Arabic << "" << true;
    QTest::newRow("ar 0") << Lang::Arabic << "0" << true;
    QTest::newRow("ar 0.00") << Lang::Arabic << "0.00" << true;
    QTest::newRow("ar 1500") << Lang::Arabic << "1500" << false;
    QTest::newRow("en 0") << Lang::English << "0" << false;
}

void TstMasterRecord::basicSalaryCheck()
{
    QFETCH(Lang, lang);
    QFETCH(QString, typed);
    QFETCH(bool, refused);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.type("txt_emp_basic_sal", typed);
    w.leave();

    QCOMPARE(ui::MessageBox::shown(), refused ? QStringList{u("قيمة المرتب الاساسى غير صحيحة")} : QStringList());
    QTest::qWait(20);
    if (refused)
        QTRY_COMPARE(QApplication::focusWidget(), w.get("txt_emp_basic_sal"));
    else
        QVERIFY(QApplication::focusWidget() != w.get("txt_emp_basic_sal"));
}

void TstMasterRecord::exitAsksForUnsavedChange_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("field"); // empty: nothing changed
    QTest::addColumn<QString>("typed");
    for (const Lang l : {Lang::Arabic, Lang::English}) {
        row(l, "name") << l << "txt_emp_name" << (l == Lang::Arabic ? u("على حسن") : QStringLiteral("Ali Hassan"));
        row(l, "basic salary") << l << "txt_emp_basic_sal" << "1500";
        row(l, "paid") << l << "txt_box" << "120";
        row(l, "item amount not added") << l << "txt_erad_amount" << "75";
        row(l, "nothing changed") << l << "" << "";
    }
}

void TstMasterRecord::exitAsksForUnsavedChange()
{
    QFETCH(Lang, lang);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    w.addMonth("00007", "04", "2008", "416.66", {"0", "0", "333.33", "100", "0", "0", "0", "1234.50"});
    w.loadEmployee("7");
    const QVariantList master = employeeRow(w.db(), "00007");
    if (!field.isEmpty()) {
        w.type(field, typed);
        w.leave();
    }

    const bool left = clerk::exitAnswered(w.window.get(), ui::MessageBox::No);
    if (field.isEmpty()) {
        QCOMPARE(ui::MessageBox::shown(), QStringList{});
        QVERIFY(left);
        return;
    }
    // No stays, with nothing stored.
    QCOMPARE(ui::MessageBox::shown(), QStringList{i18n::levels::kUnsavedExitQuestion.in(lang)});
    QVERIFY(!left);
    QCOMPARE(employeeRow(w.db(), "00007"), master);
    QCOMPARE(w.db().query("SELECT actual_payed FROM emp_sal").number(0), 100.0);
    QVERIFY(clerk::exitAnswered(w.window.get(), ui::MessageBox::Yes));
}

QTEST_MAIN(TstMasterRecord)
#include "tst_master_record.moc"
