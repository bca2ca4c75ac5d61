// A month made for the whole employer from the month before: the rows it
// writes are those a clerk entering the same items by hand writes; who left
// and who has the month already are skipped and counted; nothing is written
// when the clerk says no; the command line does the same.

#include "employerwindow.h"

#include "i18n/employer_texts.h"
#include "support/cli.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace employertest;
namespace tx = i18n::employer;

namespace {

// February (and March when `march`) of employee 1, entered as a clerk does:
// basic pay 900, incentives 500, insurance on basic pay (capped to 14 % of
// 700) and on variable pay (capped to 11 % of 500), 300 paid to private funds.
void enterByHand(EmployerWindow &w, bool march)
{
    w.choose("cmb_dist_month", "2");
    w.choose("cmb_dist_year", "2008");
    w.click("lbl_new_dist");
    w.typeAndLeave("txt_emp_num_dist", "1");
    w.type("txt_emp_name_dist", w.arabic() ? u("على") : QStringLiteral("Ali"));
    w.choose("cmb_sector_type", "1");
    w.chooseAndLeave("cmb_job_type", "1");
    w.choose("cmb_basic_insurance", "14");
    w.choose("cmb_var_insurance", "11");
    w.typeAndLeave("txt_basic_sal", "1000");
    w.click("cmd_save_dist");
    for (const char *month : {"2", "3"}) {
        if (QLatin1String(month) == QLatin1String("3")) {
            if (!march)
                return;
            w.click("lbl_new_dist");
            w.loadEmployee("1", month, "2008");
        }
        w.addItem(true, "00", "900");
        w.addItem(true, "03", "500");
        w.addItem(false, "01", "200");
        w.addItem(false, "02", "100");
        w.typeAndLeave("txt_actual_paied", "300");
        w.choose("cmb_currency_type", "0");
        w.click("lbl_save_dist");
    }
}

// The carry command on the tax view, for March 2008; `answer` to its question.
void carryMarch(EmployerWindow &w, ui::MessageBox::Answer answer = ui::MessageBox::Yes)
{
    w.openTaxView();
    w.choose("cmb_dist_month", "3");
    w.choose("cmb_dist_year", "2008");
    ui::MessageBox::clearShown();
    ui::MessageBox::setNextAnswer(answer);
    w.click("cmd_carry_month");
    QApplication::setActiveWindow(w.window.get());
}

// How many rows of the query's count another connection finds: what is
// stored, not what the panel's transaction holds.
int committed(const EmployerWindow &w, const QString &sql)
{
    db::Connection other(QStringLiteral("other"));
    other.open(w.db().path(), db::Connection::Use::ReadOnly);
    return other.query(sql).field(0).toInt();
}

// February entered by hand, then March of employee 1 on the panel, filled
// from February with Ctrl+L.
void fromFebruary(EmployerWindow &w)
{
    enterByHand(w, false);
    w.click("lbl_new_dist");
    w.loadEmployee("1", "3", "2008");
    ui::MessageBox::clearShown();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
}

const QString kMarchRows = QStringLiteral("SELECT (SELECT COUNT(*) FROM emp_sal WHERE month = '03') + "
                                          "(SELECT COUNT(*) FROM emp_eradat WHERE month = '03') + "
                                          "(SELECT COUNT(*) FROM emp_esteqaa WHERE month = '03') + "
                                          "(SELECT COUNT(*) FROM Insurance WHERE month = '03')");

} // namespace

class TstCarry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asEnteredByHand_data();
    void asEnteredByHand();
    void skipsAndCounts_data() { langRows(); }
    void skipsAndCounts();
    void commandLineRefuses_data();
    void commandLineRefuses();
    void fromLastMonthOnThePanel_data() { langRows(); }
    void fromLastMonthOnThePanel();
    void fromLastMonthLeft_data();
    void fromLastMonthLeft();
    void fromLastMonthRefused_data();
    void fromLastMonthRefused();
    void fromLastMonthCorrected_data() { langRows(); }
    void fromLastMonthCorrected();
    void fromLastMonthSavedUnderItsNumberOnly();
    void fromLastMonthAskedOnExit();
};

void TstCarry::asEnteredByHand_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("ar window") << Lang::Arabic << false;
    QTest::newRow("en window") << Lang::English << false;
    QTest::newRow("command line") << Lang::English << true;
}

void TstCarry::asEnteredByHand()
{
    QFETCH(Lang, lang);
    QFETCH(bool, commandLine);
    QStringList byHand;
    {
        EmployerWindow w(lang);
        QVERIFY(w.ok);
        enterByHand(w, true);
        byHand = monthRows(w, "03");
    }
    QCOMPARE(byHand.size(), 6); // the month, two revenues, two deductions, insurance

    EmployerWindow w(lang);
    QVERIFY(w.ok);
    enterByHand(w, false);
    QVERIFY(monthRows(w, "03").isEmpty());
    if (commandLine) {
        w.db().close();
        const cli::Run r = cli::run({"carry", w.db().path(), "3", "2008"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("made 03/2008 for 1 employee from the month before; skipped 0 who left and 0 "
                                       "already entered\n"));
    } else {
        carryMarch(w);
        QCOMPARE(ui::MessageBox::shown(), (QStringList{tx::kCarryQuestion.in(lang).arg("03/2008", "1", "0", "0"),
                                                       tx::kCarryDone.in(lang).arg("03/2008", "1")}));
    }
    QCOMPARE(monthRows(w, "03"), byHand);
}

// Employees 1 and 3 are made; 2 resigned in February; 4 has March already;
// 5 has no February. Asked again, nothing is left to make.
void TstCarry::skipsAndCounts()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    for (const char *number : {"00001", "00002", "00003", "00004", "00005"}) {
        w.addEmployee({.number = number});
        w.insertMonth({"0", "1500.00", "333.33", "00.00", "00.00", "416.66", "1500.00"}, number, "02");
        w.insertItem(true, "03", "1500.00", number, "02");
    }
    // Resigned in February; on pension from May (still at work in March).
    w.db().execute("UPDATE employees SET work_period = '3', leave_month = '02' WHERE emp_num = '00002'");
    w.db().execute("UPDATE employees SET work_period = '1', leave_month = '05' WHERE emp_num = '00003'");
    w.insertMonth({"0", "900.00", "333.33", "00.00", "00.00", "416.66", "1500.00"}, "00004", "03");
    w.db().execute("DELETE FROM emp_sal WHERE emp_num = '00005'");

    // Said no: nothing written.
    carryMarch(w, ui::MessageBox::No);
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarryQuestion.in(lang).arg("03/2008", "2", "1", "1")});
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_sal WHERE month = '03'"), 1);

    carryMarch(w);
    QCOMPARE(ui::MessageBox::shown(), (QStringList{tx::kCarryQuestion.in(lang).arg("03/2008", "2", "1", "1"),
                                                   tx::kCarryDone.in(lang).arg("03/2008", "2")}));
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_sal WHERE month = '03' AND emp_num IN ('00001', '00003') "
                     "AND tax IS NULL AND exempt IS NULL AND erad_totl = 1500"),
             2);
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_eradat WHERE month = '03'"), 2);
    QCOMPARE(w.count("SELECT COUNT(*) FROM Insurance WHERE month = '03'"), 2);

    carryMarch(w);
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarryNothing.in(lang).arg("03/2008", "1", "3")});

    // January has no earlier month in the year.
    ui::MessageBox::clearShown();
    w.choose("cmb_dist_month", "1");
    w.click("cmd_carry_month");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarryJanuary.in(lang)});
}

void TstCarry::commandLineRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("January") << QStringList{"carry", "DB", "1", "2008"};
    QTest::newRow("month 13") << QStringList{"carry", "DB", "13", "2008"};
    QTest::newRow("year 2004") << QStringList{"carry", "DB", "3", "2004"};
    QTest::newRow("missing file") << QStringList{"carry", "MISSING", "3", "2008"};
}

void TstCarry::commandLineRefuses()
{
    QFETCH(QStringList, args);
    EmployerWindow w(Lang::English);
    QVERIFY(w.ok);
    enterByHand(w, false);
    w.db().close();
    for (QString &a : args)
        a = a == "DB" ? w.db().path() : a == "MISSING" ? w.db().path() + QStringLiteral(".none") : a;
    const cli::Run r = cli::run(args);
    // A server that cannot be used is a failing database (1), a missing file
    // a bad argument (2).
    QCOMPARE(r.status, testdb::onServer() && QTest::currentDataTag() == QByteArray("missing file") ? 1 : 2);
    QVERIFY(monthRows(w, "03").isEmpty());
}

// One employee's March from February on the data-entry panel: the items and
// the boxes on the panel, nothing stored until Save, then the rows a clerk
// entering March by hand stores.
void TstCarry::fromLastMonthOnThePanel()
{
    QFETCH(Lang, lang);
    QStringList byHand;
    {
        EmployerWindow w(lang);
        QVERIFY(w.ok);
        enterByHand(w, true);
        byHand = monthRows(w, "03");
    }
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    fromFebruary(w);
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarriedFrom.in(lang).arg("02").arg(4)});
    QCOMPARE(w.gridCodes("MSFlexGrid5"), (QStringList{"00", "03"}));
    QCOMPARE(w.gridCodes("MSFlexGrid6"), (QStringList{"01", "02"}));
    QCOMPARE(w.get<QLineEdit>("txt_actual_paied")->text().toDouble(), 300.0);
    QVERIFY(w.get("lbl_carried")->isVisible());
    QCOMPARE(committed(w, kMarchRows), 0);

    w.click("lbl_save_dist");
    QCOMPARE(monthRows(w, "03"), byHand);
    QCOMPARE(committed(w, kMarchRows), 6);
    QVERIFY(!w.get("lbl_carried")->isVisible());
}

void TstCarry::fromLastMonthLeft_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("how");
    for (const Lang l : {Lang::Arabic, Lang::English})
        for (const char *how : {"another month", "another employee", "New", "tax view", "master Update"})
            // The English panel keeps the number of an employee on file until New.
            if (l == Lang::Arabic || QLatin1String(how) != QLatin1String("another employee"))
                row(l, how) << l << QString::fromLatin1(how);
}

// A carried month left before Save is undone and said so: nothing of it is
// stored, and the panel does not show it as stored. The master record's
// Update waits for Save.
void TstCarry::fromLastMonthLeft()
{
    QFETCH(Lang, lang);
    QFETCH(QString, how);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    fromFebruary(w);
    ui::MessageBox::clearShown();
    if (how == "another month") {
        w.choose("cmb_dist_month", "4");
    } else if (how == "another employee") {
        w.addEmployee({.number = "00002"});
        w.typeAndLeave("txt_emp_num_dist", "2");
    } else if (how == "New") {
        w.click("lbl_new_dist");
    } else if (how == "tax view") {
        w.openTaxView();
    } else {
        w.click(w.updateName());
        QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarrySaveFirst.in(lang).arg("02")});
        w.choose("cmb_dist_month", "4");
        ui::MessageBox::clearShown();
        w.choose("cmb_dist_month", "3");
        QVERIFY(ui::MessageBox::shown().isEmpty());
    }
    if (how != "master Update")
        QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarriedDropped.in(lang).arg("02")});
    QCOMPARE(w.count(kMarchRows), 0);
    QVERIFY(!w.db().inTransaction());
    if (how == "another month" || how == "master Update") {
        w.choose("cmb_dist_month", "3");
        QVERIFY(w.gridCodes("MSFlexGrid5").isEmpty());
    }
}

void TstCarry::fromLastMonthRefused_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("what");
    for (const Lang l : {Lang::Arabic, Lang::English})
        for (const char *what : {"record on file", "items on file", "no earlier month", "not on file"})
            row(l, what) << l << QString::fromLatin1(what);
}

void TstCarry::fromLastMonthRefused()
{
    QFETCH(Lang, lang);
    QFETCH(QString, what);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    enterByHand(w, what == "record on file" || what == "items on file");
    if (what == "items on file")
        w.db().execute("DELETE FROM emp_sal WHERE month = '03'");
    if (what == "no earlier month")
        for (const char *table : {"emp_sal", "emp_eradat", "emp_esteqaa", "Insurance"})
            w.db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    w.click("lbl_new_dist");
    w.loadEmployee(what == "not on file" ? "9" : "1", "3", "2008");
    const int before = w.count(kMarchRows);
    ui::MessageBox::clearShown();
    w.click("lbl_from_last_month");
    const i18n::Text &said = what == "record on file"   ? tx::kCarryMonthOnFile
                             : what == "items on file"  ? tx::kCarryMonthHasItems
                             : what == "not on file"    ? tx::kCarryNoEmployee
                                                        : tx::kCarryNoEarlierMonth;
    QCOMPARE(ui::MessageBox::shown(), QStringList{said.in(lang).arg("2008")});
    QCOMPARE(w.count(kMarchRows), before);
    QVERIFY(!w.db().inTransaction());
}

// The clerk corrects a carried month before Save: an item deleted and one
// added go into it, and Save stores the month as corrected. Undone, the
// month's figures are gone too: coming back shows none of the carried ones.
void TstCarry::fromLastMonthCorrected()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    fromFebruary(w);
    QVERIFY(w.clickRow("MSFlexGrid6", "02"));
    w.click("cmd_delete_exemption");
    QCOMPARE(w.gridCodes("MSFlexGrid6"), QStringList{"01"});
    QVERIFY(w.db().inTransaction());
    QCOMPARE(committed(w, kMarchRows), 0);
    w.click("lbl_save_dist");
    QCOMPARE(committed(w, QStringLiteral("SELECT COUNT(*) FROM emp_esteqaa WHERE month = '03'")), 1);
    QCOMPARE(committed(w, QStringLiteral("SELECT COUNT(*) FROM emp_sal WHERE month = '03'")), 1);

    // April from March, left for May and back: nothing of March's boxes.
    w.loadEmployee("1", "4", "2008");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(w.get<QLineEdit>("txt_actual_paied")->text().toDouble(), 300.0);
    w.choose("cmb_dist_month", "5");
    w.choose("cmb_dist_month", "4");
    QCOMPARE(w.get<QLineEdit>("txt_actual_paied")->text().toDouble(), 0.0);
    // The currency of a new month is that of his latest month, March.
    QCOMPARE(w.list("cmb_currency_type")->currentIndex(), 0);
    QVERIFY(w.gridCodes("MSFlexGrid5").isEmpty());
}

// Another number typed over a carried month and Save clicked at once: the
// carried month is not stored under that number, nor committed without its
// record.
void TstCarry::fromLastMonthSavedUnderItsNumberOnly()
{
    EmployerWindow w(Lang::Arabic);
    QVERIFY(w.ok);
    w.addEmployee({.number = "00002"});
    fromFebruary(w);
    w.type("txt_emp_num_dist", "2");
    ui::MessageBox::clearShown();
    w.click("lbl_save_dist");
    QCOMPARE(committed(w, kMarchRows), 0);
    QVERIFY(!w.db().inTransaction());
    QCOMPARE(ui::MessageBox::shown().value(0), tx::kCarriedDropped.in(Lang::Arabic).arg("02"));
}

// Exit with a carried month waiting for Save asks first; No keeps it.
void TstCarry::fromLastMonthAskedOnExit()
{
    EmployerWindow w(Lang::English);
    QVERIFY(w.ok);
    fromFebruary(w);
    QSignalSpy exit(w.window.get(), &app::MainWindow::exitRequested);
    ui::MessageBox::clearShown();
    ui::MessageBox::setNextAnswer(ui::MessageBox::No);
    w.click(w.window->findChild<QWidget *>(QStringLiteral("lbl_exit")));
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kCarryExitQuestion.in(Lang::English).arg("02")});
    QCOMPARE(exit.size(), 0);
    QVERIFY(w.db().inTransaction());
    ui::MessageBox::setNextAnswer(ui::MessageBox::Yes);
    w.click(w.window->findChild<QWidget *>(QStringLiteral("lbl_exit")));
    QCOMPARE(exit.size(), 1);
}

QTEST_MAIN(TstCarry)
#include "tst_carry.moc"
