// The tax-calculation view of the employer-level panel, on real database
// files: the checks of the calculate and print commands, the print command's
// request for the month's totals report, the run with its progress dialog,
// a failing employee, and a whole month of three employees entered as a
// clerk enters them, computed in one run and checked against figures worked
// by hand.

#include "employerwindow.h"

#include "i18n/employer_texts.h"
#include "i18n/report_texts.h"
#include "i18n/texts.h"
#include "reports/totalsreport.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace employertest;
namespace tx = i18n::employer;

namespace {

const QString kDone = QStringLiteral("تم حساب الضريبة لهذه الجهة بنجاح");

// Clicks the calculate command. The offscreen platform gives the window no
// activation back when the progress dialog closes, as a window manager does.
void calculate(EmployerWindow &w)
{
    w.click("cmd_calculate_tax");
    QApplication::setActiveWindow(w.window.get());
}

// An employee's month as a clerk enters it on the data-entry view.
struct Month {
    QString number;
    QString name;
    QString jobType;
    QString basicSalary;
    QList<std::pair<QString, QString>> revenues;   // code, amount
    QList<std::pair<QString, QString>> deductions; // code, amount
    QString paid;
};

void enterMonth(EmployerWindow &w, const Month &m)
{
    w.click("lbl_new_dist");
    w.typeAndLeave("txt_emp_num_dist", m.number);
    w.type("txt_emp_name_dist", w.arabic() ? u("على") : m.name);
    w.choose("cmb_sector_type", "1");
    w.chooseAndLeave("cmb_job_type", m.jobType);
    w.choose("cmb_basic_insurance", "14");
    w.choose("cmb_var_insurance", "11");
    w.typeAndLeave("txt_basic_sal", m.basicSalary);
    w.click("cmd_save_dist");
    for (const auto &[code, amount] : m.revenues)
        w.addItem(true, code, amount);
    for (const auto &[code, amount] : m.deductions)
        w.addItem(false, code, amount);
    if (!m.paid.isEmpty())
        w.typeAndLeave("txt_actual_paied", m.paid);
    w.choose("cmb_currency_type", "0");
    w.click("lbl_save_dist");
}

// What the run wrote for an employee of March 2008: tax and exempt in cents
// (-1 when empty), and the bracket usage record (empty when none).
struct Written {
    qint64 tax;
    qint64 exempt;
    QList<qint64> slices;
    bool operator==(const Written &o) const { return tax == o.tax && exempt == o.exempt && slices == o.slices; }
};

// The dark pixels inside a progress bar that is not yet filled: its
// percentage as the clerk sees it.
int textPixels(QProgressBar *bar)
{
    const QImage image = bar->grab().toImage();
    int count = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            count += qGray(image.pixel(x, y)) < 110;
    return count;
}

Written written(const EmployerWindow &w, const QString &number)
{
    const QVariantMap m = w.monthRow(number, "03");
    const auto c = [](const QVariant &v) { return v.isNull() ? -1 : qint64(fmt::cents(v.toDouble())); };
    Written out{c(m.value("tax")), c(m.value("exempt")), {}};
    db::Rowset r = db::findSlices(w.db(), {number, "03", "2008"});
    if (!r.atEnd())
        out.slices = {fmt::cents(r.number(0)), fmt::cents(r.number(1))};
    return out;
}

} // namespace

namespace QTest {
template <> char *toString(const Written &w)
{
    QStringList s;
    for (qint64 v : w.slices)
        s << QString::number(v);
    return qstrdup(qPrintable(QStringLiteral("tax %1 exempt %2 slices [%3]").arg(w.tax).arg(w.exempt).arg(s.join(','))));
}
} // namespace QTest

class TstDistTax : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandChecks_data();
    void commandChecks();
    void printRequestsTheMonthsReport_data() { langRows(); }
    void printRequestsTheMonthsReport();
    void progressAndNoSecondRun_data() { langRows(); }
    void progressAndNoSecondRun();
    void failingEmployee_data() { langRows(); }
    void failingEmployee();
    void wholeMonthOfThree_data() { langRows(); }
    void wholeMonthOfThree();
    void yearUnderThe2024Law_data() { langRows(); }
    void yearUnderThe2024Law();
    void monthStateOnTheView_data() { langRows(); }
    void monthStateOnTheView();
};

void TstDistTax::commandChecks_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("month");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    for (Lang lang : {Lang::Arabic, Lang::English}) {
        const QString print = lang == Lang::Arabic ? QStringLiteral("Command5") : QStringLiteral("Command11");
        for (const QString &c : {QStringLiteral("cmd_calculate_tax"), print, QStringLiteral("cmd_import_month")}) {
            row(lang, c + " no month") << lang << c << false << tx::kMonthMissing.in(lang) << "cmb_dist_month";
            row(lang, c + " no year") << lang << c << true << tx::kTaxNoYear.in(lang) << "cmb_dist_year";
        }
    }
}

void TstDistTax::commandChecks()
{
    QFETCH(Lang, lang);
    QFETCH(QString, command);
    QFETCH(bool, month);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertItem(true, "03", "1500");
    w.insertMonth({"0", "1500", "333.33", "0", "0", "416.66", "1500"});
    w.openTaxView();
    QVERIFY(w.get("cmd_calculate_tax")->isVisible());
    if (month)
        w.choose("cmb_dist_month", "4");
    QSignalSpy report(w.panel, &employer::EmployerPanel::totalsReportRequested);
    ui::MessageBox::clearShown();

    w.click(command);

    QCOMPARE(ui::MessageBox::shown(), QStringList{message});
    QCOMPARE(focused(), focus);
    QCOMPARE(report.count(), 0);
    QVERIFY(w.monthRow().value("tax").isNull());
}

void TstDistTax::printRequestsTheMonthsReport()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    w.openTaxView();
    w.choose("cmb_dist_month", "11");
    w.choose("cmb_dist_year", "2007");
    QSignalSpy report(w.panel, &employer::EmployerPanel::totalsReportRequested);

    w.click(lang == Lang::Arabic ? "Command5" : "Command11");

    QVERIFY(ui::MessageBox::shown().isEmpty());
    QCOMPARE(report.count(), 1);
    QCOMPARE(report[0], (QVariantList{11, 2007}));
    // The main window opens the totals report with the month as the range.
    QWidget *totals = w.window->totalsReport();
    QVERIFY(totals);
    QTRY_VERIFY(totals->isVisible());
    QStringList range;
    for (const char *f : {"txt_day_from", "txt_month_from", "txt_day_to", "txt_month_to", "txt_year_from"})
        range << totals->findChild<QLineEdit *>(QString::fromLatin1(f))->text();
    QCOMPARE(range, (QStringList{"01", "11", "30", "11", "2007"}));

    // Clicks from one range field into another start nothing: the report
    // waits until the clerk asks for it by leaving the year forward.
    QVERIFY(QTest::qWaitForWindowActive(totals));
    auto *year = totals->findChild<QLineEdit *>("txt_year_from");
    QTRY_VERIFY(year->hasFocus());
    for (const char *f : {"txt_month_from", "txt_year_from", "txt_day_to", "txt_year_from", "txt_month_to"}) {
        auto *field = totals->findChild<QLineEdit *>(QString::fromLatin1(f));
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_VERIFY2(field->hasFocus(), f);
    }
    QTest::qWait(20);
    QCOMPARE(ui::MessageBox::shown(), QStringList());
    QTest::mouseClick(year, Qt::LeftButton);
    QTRY_VERIFY(year->hasFocus());
    ui::MessageBox::setNextAnswer(ui::MessageBox::No);
    w.leave();
    ui::MessageBox::setNextAnswer(ui::MessageBox::Yes);
    QCOMPARE(ui::MessageBox::shown(), QStringList{i18n::report::kLastPageQuestion.in(lang)});
}

void TstDistTax::progressAndNoSecondRun()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    for (const char *n : {"00001", "00002", "00003"}) {
        w.addEmployee({.number = n});
        w.insertItem(true, "03", "1500", n);
        w.insertMonth({"0", "1500", "333.33", "0", "0", "416.66", "1500"}, n);
    }
    w.openTaxView();
    w.choose("cmb_dist_month", "4");
    w.choose("cmb_dist_year", "2008");
    auto *calculate = w.get<QPushButton>("cmd_calculate_tax");

    // What the clerk sees while the run lasts, and a second start meanwhile.
    bool seen = false;
    bool dialogShown = false;
    bool framed = false;
    bool whole = false;
    QString percentage;
    bool percentageDrawn = false;
    bool commandEnabled = true;
    QTimer::singleShot(0, w.panel, [&] {
        seen = w.panel->taxRunning();
        auto *dialog = w.panel->findChild<QProgressDialog *>("dlg_tax_progress");
        dialogShown = dialog && dialog->isVisible();
        if (dialogShown) {
            framed = clerk::titleAndCloseOnly(dialog);
            // Of a fixed size that holds it whole, title included.
            const QSize hint = dialog->sizeHint();
            whole = dialog->minimumSize() == dialog->maximumSize() && dialog->width() >= hint.width()
                    && dialog->height() >= hint.height()
                    && dialog->width() > QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle());
            auto *bar = dialog->findChild<QProgressBar *>();
            percentage = bar->text();
            percentageDrawn = textPixels(bar) > 10;
        }
        commandEnabled = calculate->isEnabled();
        calculate->click();
        w.panel->calculateTaxClicked();
    });
    w.click("cmd_calculate_tax");

    QVERIFY(seen);
    QVERIFY(dialogShown);
    QVERIFY(framed);
    QVERIFY(whole);
    // The percentage from the first frame on.
    QCOMPARE(percentage, QStringLiteral("0%"));
    QVERIFY(percentageDrawn);
    QVERIFY(!commandEnabled);
    // One run, one message; the command can be used again.
    QCOMPARE(ui::MessageBox::shown(), QStringList{kDone});
    QVERIFY(calculate->isEnabled());
    QVERIFY(!w.panel->taxRunning());
    QVERIFY(!w.panel->findChild<QProgressDialog *>("dlg_tax_progress"));
    QCOMPARE(w.monthRow("00003").value("tax").toDouble(), 75.0);

    // A month without records: nothing written, the same message.
    ui::MessageBox::clearShown();
    w.choose("cmb_dist_month", "9");
    w.click("cmd_calculate_tax");
    QCOMPARE(ui::MessageBox::shown(), QStringList{kDone});
}

void TstDistTax::failingEmployee()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    for (const char *n : {"00001", "00002", "00003"}) {
        w.addEmployee({.number = n});
        w.insertItem(true, "03", "1500", n);
        w.insertMonth({"0", "1500", "333.33", "0", "0", "416.66", "1500"}, n);
    }
    testdb::refuse(w.db(), "INSERT", "slices", "slices are locked", "NEW.emp_num = '00002'");
    w.openTaxView();
    w.choose("cmb_dist_month", "4");
    w.choose("cmb_dist_year", "2008");

    w.click("cmd_calculate_tax");

    // The employee's number and the engine's words; no success reported. On
    // a server the month is written whole or not at all.
    const QStringList shown = ui::MessageBox::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].contains(QStringLiteral("slices are locked")));
    if (testdb::onServer()) {
        QVERIFY2(shown[0].startsWith(tx::kTaxRunFailed.in(lang)), qPrintable(shown[0]));
        QVERIFY(w.monthRow("00001").value("tax").isNull());
    } else {
        QVERIFY2(shown[0].startsWith(tx::kTaxStopped.in(lang) + QStringLiteral("00002")), qPrintable(shown[0]));
        QVERIFY(shown[0].endsWith(tx::kTaxKept.in(lang)));
        QCOMPARE(w.monthRow("00001").value("tax").toDouble(), 75.0);
    }
    QVERIFY(w.monthRow("00002").value("tax").isNull());
    QVERIFY(w.monthRow("00003").value("tax").isNull());
    QVERIFY(w.get("cmd_calculate_tax")->isEnabled());
}

void TstDistTax::wholeMonthOfThree()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    // Employee 1 worked February: 50.00 exemption carried out, bracket room
    // 499.99 and 1666.66 left.
    w.addEmployee({.number = "00001", .name = "Ali", .jobType = "1", .basicPercent = "14", .varPercent = "11",
                   .basicSalary = "1000.00"});
    w.insertMonth({"0", "1500", "333.33", "0", "0", "416.66", "1000"}, "00001", "02");
    w.db().execute("UPDATE emp_sal SET exempt = '50.00', tax = '75.00' WHERE month = '02'");
    w.db().execute("INSERT INTO slices VALUES ('00001', '02', '2008', '499.99', '1666.66')");
    w.choose("cmb_dist_month", "3");
    w.choose("cmb_dist_year", "2008");

    // March, as the clerk enters it. Employee 1 (permanent, on file): revenue
    // 900 basic pay and 500 variable, basic insurance 01 capped at 14 % of
    // 700 = 98.00, paid 300 to private funds.
    enterMonth(w, {"1", "Ali", "1", "1000", {{"00", "900"}, {"03", "500"}}, {{"01", "200"}}, "300"});
    // Employee 2 (kind 4, flat rate): revenue 2000 and 300 of code 01.
    enterMonth(w, {"2", "Omar", "4", "2500", {{"03", "2000"}, {"01", "300"}}, {}, QString()});
    // Employee 3 joins in March: no earlier month of the year; revenue 2500
    // basic pay, 1500 variable and a profit share 09 of 200.
    enterMonth(w, {"3", "Hoda", "1", "3000", {{"00", "2500"}, {"04", "1500"}, {"09", "200"}}, {}, QString()});
    // Each new employee's record saved, each month saved, nothing refused.
    QCOMPARE(ui::MessageBox::shown(), (QStringList{tx::kMonthSaved.in(lang), tx::kEmployeeSaved.in(lang),
                                                   tx::kMonthSaved.in(lang), tx::kEmployeeSaved.in(lang),
                                                   tx::kMonthSaved.in(lang)}));
    QCOMPARE(w.monthRow("00001", "03").value("este_tot").toDouble(), 431.33);
    QCOMPARE(w.monthRow("00003", "03").value("profit_share").toDouble(), 200.0);
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_esteqaa WHERE emp_num = '00002'"), 0);

    // Worked by hand (monthly general exemption 416.66).
    // 1: R = 900 + 500 = 1400, D = 333.33 + 98 = 431.33, N = 968.67; the
    //    allowance ceiling 15 % of N = 145.30 is below 250, so 250, and the
    //    allowance the smaller of paid 300 and 250: 250. B = 718.67,
    //    X = 416.66 + 0 + 50 = 466.66, T = 252.01: tax 25.20, nothing
    //    carried out, room 1250 + 499.99 - 252.01 = 1497.98 and
    //    1666.66 + 1666.66 = 3333.32.
    // 2: 10 % of R = 2000 (the 01 item is no revenue here): 200.00; neither
    //    exempt nor bracket usage written.
    // 3: R = 2500 + 1500 + 200 = 4200, D = 333.33, N = 3866.67, nothing paid
    //    so no allowance, X = 416.66 + 200 = 616.66, T = 3250.01, no room
    //    carried in: 125 + 15 % of 1666.66 + 20 % of 333.35 = 441.67, room 0, 0.
    const Written one{2520, 0, {149798, 333332}};
    const Written two{20000, -1, {}};
    const Written three{44167, 0, {0, 0}};

    w.openTaxView();
    w.choose("cmb_dist_month", "3");
    w.choose("cmb_dist_year", "2008");
    for (int run = 0; run < 2; ++run) {
        ui::MessageBox::clearShown();
        calculate(w);
        QCOMPARE(ui::MessageBox::shown(), QStringList{kDone});
        QCOMPARE(written(w, "00001"), one);
        QCOMPARE(written(w, "00002"), two);
        QCOMPARE(written(w, "00003"), three);
        QCOMPARE(w.count("SELECT COUNT(*) FROM slices WHERE month = '03'"), 2);
    }

    // Employee 1 stops paying into private funds: Update keeps the batch's
    // tax until the next run, which takes the new figure (T = 968.67 -
    // 466.66 = 502.01, tax 50.20, room 1250 + 499.99 - 502.01 = 1247.98).
    w.click(w.window->findChild<QWidget *>("lbl_dist_data"));
    w.click(w.window->findChild<QWidget *>("lbl_dist_data"));
    w.click(w.window->findChild<QWidget *>("lbl_data_entry"));
    w.click("lbl_new_dist");
    w.loadEmployee("1", "3", "2008");
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("300"));
    w.typeAndLeave("txt_actual_paied", "0");
    ui::MessageBox::clearShown();
    w.click("lbl_update_dist");
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthUpdated.in(lang)});
    QCOMPARE(w.monthRow("00001", "03").value("actual_payed").toDouble(), 0.0);
    QCOMPARE(written(w, "00001"), one);

    w.openTaxView();
    w.click("cmd_calculate_tax");
    QCOMPARE(written(w, "00001"), (Written{5020, 0, {124798, 333332}}));
    QCOMPARE(written(w, "00003"), three);
}

// A year of 2025 entered as a clerk enters it at the employer level, then
// computed month by month: the 2024 law's figures, each month standing alone
// (January's unused exemption does not lower February's tax), nothing
// carried and no bracket record. 12 x 6,000 - 20,000 = 52,000: 12,000 at
// 10 %, a twelfth of it 100.00; January's 12,000 is below the exemption.
void TstDistTax::yearUnderThe2024Law()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    const QString year = QStringLiteral("2025");
    for (int m = 1; m <= 12; ++m) {
        const QString month = QString::number(m);
        const QString revenue = m == 1 ? QStringLiteral("1000") : QStringLiteral("6000");
        if (m == 1) {
            w.choose("cmb_dist_month", month);
            w.choose("cmb_dist_year", year);
            enterMonth(w, {"7", "Ali", "1", "1000", {{"03", revenue}}, {}, QString()});
        } else {
            w.click("lbl_new_dist");
            w.loadEmployee("7", month, year);
            w.addItem(true, "03", revenue);
            w.choose("cmb_currency_type", "0");
            w.click("lbl_save_dist");
        }
        QCOMPARE(w.text("txt_month_exempt_dist"), QStringLiteral("1666.66"));
    }
    QCOMPARE(w.count("SELECT COUNT(*) FROM emp_sal WHERE year = '2025' AND free_section = '3333.33'"), 12);

    w.openTaxView();
    w.choose("cmb_dist_year", year);
    for (int m = 1; m <= 12; ++m) {
        w.choose("cmb_dist_month", QString::number(m));
        ui::MessageBox::clearShown();
        calculate(w);
        QCOMPARE(ui::MessageBox::shown(), QStringList{kDone});
        db::Rowset r = db::findMonth(w.db(), {"00007", fmt::twoDigits(m), year});
        QCOMPARE(fmt::cents(r.number(QStringLiteral("tax"))), m == 1 ? 0 : 10000);
        QCOMPARE(fmt::cents(r.number(QStringLiteral("exempt"))), 0);
    }
    QCOMPARE(w.count("SELECT COUNT(*) FROM slices"), 0);
}

// The tax view's line on its month: not computed yet, then computed by the
// run, then an item added on the data-entry view counts as a change since,
// with the warning, until the next run.
void TstDistTax::monthStateOnTheView()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    for (const char *number : {"00001", "00002"}) {
        w.addEmployee({.number = number});
        w.insertMonth({"0", "1500.00", "333.33", "00.00", "00.00", "416.66", "1500.00"}, number, "03");
        w.insertItem(true, "03", "1500.00", number, "03");
    }
    w.openTaxView();
    w.choose("cmb_dist_month", "3");
    w.choose("cmb_dist_year", "2008");
    auto *state = w.get<QLabel>("lbl_month_state");
    QVERIFY(state);
    const QString month = i18n::monthAndYear(3, QStringLiteral("2008"), lang);
    const QString records = tx::kStateRecords.in(lang).arg(month).arg(2);
    const QString stale = QLatin1Char('\n') + tx::kStateStale.in(lang);
    QCOMPARE(state->text(), records + QStringLiteral(" · ") + tx::kStateNotComputed.in(lang) + stale);

    w.click("cmd_calculate_tax");
    const auto computed = [&](int changed) -> QString {
        const QString at = state->text().section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        return records + QLatin1Char('\n') + tx::kStateComputed.in(lang).arg(2).arg(at) + QStringLiteral(" · ") +
               tx::kStateChanged.in(lang).arg(changed);
    };
    QCOMPARE(state->text(), computed(0));

    // On the data-entry view: employee 2's March gets an item.
    w.click(w.window->findChild<QWidget *>(QStringLiteral("lbl_dist_data")));
    w.click(w.window->findChild<QWidget *>(QStringLiteral("lbl_dist_data")));
    w.click(w.window->findChild<QWidget *>(QStringLiteral("lbl_data_entry")));
    w.loadEmployee("2", "3", "2008");
    w.addItem(true, "04", "100");
    w.openTaxView();
    w.choose("cmb_dist_month", "3");
    w.choose("cmb_dist_year", "2008");
    QCOMPARE(state->text(), computed(1) + stale);
    w.click("cmd_calculate_tax");
    QCOMPARE(state->text(), computed(0));
}

QTEST_MAIN(TstDistTax)
#include "tst_dist_tax.moc"
