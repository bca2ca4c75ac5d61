// Several clerks on one PostgreSQL server: each clerk a real connection of
// his own (the program's window, another connection, a run on a thread of
// its own), and the server stopped under a run and under a save.

#include "employerwindow.h"

#include "data/monthstate.h"
#include "i18n/employer_texts.h"
#include "i18n/failure_texts.h"
#include "i18n/level_texts.h"
#include "tax/batch.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

using namespace employertest;
namespace tx = i18n::levels;

namespace {

// The month of the runs below: 00001 to 00003 with revenue of 3000 each.
void monthOfThree(db::Connection &c)
{
    db::Transaction t(c);
    for (const char *e : {"00001", "00002", "00003"}) {
        db::insertEmployeeSeven(c, {e, "Clerk", "1", "1", "13.5", "11", "1500.00"});
        db::insertMonthSeven(c, {e, kMonth, kYear}, {"0", "3000", "333.33", "0", "0", "416.66", "1500.00"});
        db::insertItem(c, db::TypeKind::Revenue, {e, kMonth, kYear}, "03", "3000.00");
    }
    t.commit();
}

QString taxOf(db::Connection &c, const QString &employee)
{
    return c.query(QStringLiteral("SELECT tax FROM emp_sal WHERE emp_num = ? AND month = ? AND year = ?"),
                   {employee, kMonth, kYear})
        .text(0);
}

// Waits until the server shows a connection waiting for a lock; gives up
// when `over` says there is nothing more to wait for.
bool someoneWaits(db::Connection &c, const std::function<bool()> &over = {})
{
    for (int i = 0; i < 500 && !(over && over()); ++i) {
        if (c.query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")).number(0) > 0)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The month's run on a connection of its own, on a thread of its own (a
// connection is used only by the thread that made it).
class RunThread : public QThread {
public:
    explicit RunThread(QString uri) : m_uri(std::move(uri)) {}
    tax::BatchResult result;

protected:
    void run() override
    {
        db::Connection c(QStringLiteral("run-thread"));
        c.open(m_uri);
        result = tax::calculate_dist_total_tax(c, kMonth.toInt(), kYear.toInt());
        c.close();
    }

private:
    QString m_uri;
};

// A run of the month on its thread, waiting for a clerk's save of 00002 that
// holds the record: `land()` commits the save; otherwise it is undone when the
// object ends, which waits for the run.
struct RunHeldBySave {
    explicit RunHeldBySave(const QString &uri) : first(uri)
    {
        clerk.open(uri);
        save = std::make_unique<db::Transaction>(clerk);
        db::updateMonthSeven(clerk, {"00002", kMonth, kYear}, {"0", "3000", "1333.33", "0", "0", "416.66", "1500.00"});
        first.start();
    }
    ~RunHeldBySave()
    {
        save.reset();
        first.wait(30000);
        clerk.close();
    }
    void land()
    {
        save->commit();
        save.reset();
    }

    db::Connection clerk{QStringLiteral("saving-clerk")};
    std::unique_ptr<db::Transaction> save;
    RunThread first;
};

} // namespace

class TstClerks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void savesOfDifferentEmployeesBothLand();
    void recordChangedSinceLoadedIsRefused_data();
    void recordChangedSinceLoadedIsRefused();
    void secondRunRefusedAndSaveDuringRunLands();
    void secondRunRefusedInTheWindowsLanguage();
    void runThatChangesNothingLeavesTheLoadedRecord();
    void changeDuringARunLeavesTheMonthChanged_data();
    void changeDuringARunLeavesTheMonthChanged();
    void serverGoneUnderARun();
    void serverGoneUnderASave();
};

void TstClerks::init()
{
    if (!testdb::onServer())
        QSKIP("clerks share a server");
}

void TstClerks::savesOfDifferentEmployeesBothLand()
{
    EmployerWindow w(Lang::English);
    db::Connection other(QStringLiteral("other-clerk"));
    other.open(w.db().path());
    // A run of the month first: both saves also mark it changed.
    monthOfThree(w.db());
    QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt()).ok());
    {
        db::Transaction mine(w.db()), theirs(other);
        db::updateMonthSeven(w.db(), {"00001", kMonth, kYear}, {"0", "3100", "333.33", "0", "0", "416.66", "1500.00"});
        db::updateMonthSeven(other, {"00002", kMonth, kYear}, {"0", "3200", "333.33", "0", "0", "416.66", "1500.00"});
        theirs.commit();
        mine.commit();
    }
    QCOMPARE(w.monthRow("00001").value("erad_totl").toDouble(), 3100.0);
    QCOMPARE(w.monthRow("00002").value("erad_totl").toDouble(), 3200.0);
    QCOMPARE(db::monthState(w.db(), kMonth, kYear).changed, 2);
}

void TstClerks::recordChangedSinceLoadedIsRefused_data()
{
    // The other clerk's change, the command refused and what it would have
    // written over.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("master");
    for (const Lang lang : {Lang::Arabic, Lang::English}) {
        const char *l = lang == Lang::Arabic ? "ar" : "en";
        QTest::addRow("%s month update", l) << "UPDATE emp_sal SET actual_payed = 55" << "lbl_update_dist" << false;
        QTest::addRow("%s month delete", l) << "UPDATE emp_sal SET actual_payed = 55" << "lbl_delete_dist" << false;
        QTest::addRow("%s master update", l) << "UPDATE employees SET emp_name = 'Other'"
                                             << (lang == Lang::Arabic ? "cmd_update_dist" : "cmd_updatedist") << true;
    }
}

void TstClerks::recordChangedSinceLoadedIsRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, command);
    QFETCH(bool, master);
    const Lang lang = QByteArray(QTest::currentDataTag()).startsWith("ar") ? Lang::Arabic : Lang::English;
    EmployerWindow w(lang);
    w.addEmployee({});
    w.insertMonth({"0", "0", "333.33", "250", "0", "416.66", "1500.00"});
    w.loadEmployee("7");
    QCOMPARE(w.text("txt_actual_paied"), QStringLiteral("250"));

    // Another clerk changes the record after it was loaded.
    {
        db::Connection other(QStringLiteral("other-clerk"));
        other.open(w.db().path());
        other.execute(change);
    }
    w.type("txt_emp_name_dist", lang == Lang::Arabic ? u("عمر") : QStringLiteral("Omar"));
    w.type("txt_actual_paied", QStringLiteral("300"));
    ui::MessageBox::clearShown();
    ui::MessageBox::setNextAnswer(ui::MessageBox::Answer::Yes);
    w.click(command);

    const QString said = master ? tx::kMasterChanged.in(lang).arg("00007")
                                : tx::kMonthChanged.in(lang).arg("00007", kMonth, kYear);
    QCOMPARE(ui::MessageBox::shown().last(), said);
    // Nothing of the clerk's was written over the other's change, and the
    // panel shows the record as it is now.
    QCOMPARE(db::findEmployee(w.db(), "00007").text("emp_name"), master ? QStringLiteral("Other") : QStringLiteral("Ali"));
    QVERIFY(!w.monthRow().isEmpty());
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), master ? 250.0 : 55.0);
    QCOMPARE(w.text("txt_emp_name_dist"), master ? QStringLiteral("Other") : QStringLiteral("Ali"));
    QCOMPARE(w.text("txt_actual_paied"), master ? QStringLiteral("250") : QStringLiteral("55"));

    // Shown again, the record takes the clerk's change.
    w.type("txt_actual_paied", QStringLiteral("300"));
    ui::MessageBox::clearShown();
    w.click(QStringLiteral("lbl_update_dist"));
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 300.0);
}

void TstClerks::secondRunRefusedAndSaveDuringRunLands()
{
    EmployerWindow w(Lang::English);
    monthOfThree(w.db());
    // A clerk's save of 00002 is under way: its record is held. The first
    // run waits for the save; a second run of the month is refused at once,
    // in the program and through varneth-cli, writing nothing.
    RunHeldBySave held(w.db().path());
    QVERIFY(someoneWaits(w.db()));
    const tax::BatchResult second = tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt());
    QVERIFY(second.busy);
    QVERIFY(!second.ok());
    QVERIFY2(second.failure->error.description.contains("04/2008"), qPrintable(second.failure->error.description));

    // The save lands, and the run reads it.
    held.land();
    QVERIFY(held.first.wait(30000));
    QVERIFY(held.first.result.ok());
    QCOMPARE(held.first.result.computed, 3);
    const QString tax2 = taxOf(w.db(), "00002");
    QVERIFY(tax2 != taxOf(w.db(), "00001"));
    QVERIFY(!db::monthState(w.db(), kMonth, kYear).stale());
    // The figures are those of a run after the save.
    QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt()).ok());
    QCOMPARE(taxOf(w.db(), "00002"), tax2);
}

// The Arabic window's run of a month another run holds says so in Arabic:
// no word of the program's in English, and no engine's words to add.
void TstClerks::secondRunRefusedInTheWindowsLanguage()
{
    EmployerWindow w(Lang::Arabic);
    monthOfThree(w.db());
    // The first run holds the month, waiting for a clerk's save (undone,
    // whatever the checks find, before the run is waited for).
    RunHeldBySave held(w.db().path());
    QVERIFY(someoneWaits(w.db()));

    w.openTaxView();
    w.choose("cmb_dist_month", "4");
    w.choose("cmb_dist_year", "2008");
    ui::MessageBox::clearShown();
    w.click("cmd_calculate_tax");
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    const QString said = ui::MessageBox::last();
    QCOMPARE(said, i18n::employer::kTaxRunFailed.in(Lang::Arabic)
                       + i18n::failure::kRunUnderWay.in(Lang::Arabic).arg(kMonth, kYear));
    QVERIFY2(!said.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(said));

    held.land();
    QVERIFY(held.first.wait(30000));
    QVERIFY(held.first.result.ok());
}

// A run again of a month that gives every record the figures it holds writes
// none of them, so a clerk's Update of a record loaded before it lands.
void TstClerks::runThatChangesNothingLeavesTheLoadedRecord()
{
    EmployerWindow w(Lang::English);
    w.addEmployee({});
    w.insertMonth({"0", "0", "333.33", "250", "0", "416.66", "1500.00"});
    QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt()).ok());
    w.loadEmployee("7");
    const QString tax = taxOf(w.db(), "00007");
    {
        db::Connection other(QStringLiteral("other-clerk"));
        other.open(w.db().path());
        QVERIFY(tax::calculate_dist_total_tax(other, kMonth.toInt(), kYear.toInt()).ok());
        other.close();
    }
    QCOMPARE(taxOf(w.db(), "00007"), tax);
    w.type("txt_actual_paied", QStringLiteral("300"));
    ui::MessageBox::clearShown();
    w.click(QStringLiteral("lbl_update_dist"));
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 300.0);
}

void TstClerks::changeDuringARunLeavesTheMonthChanged_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<bool>("ranBefore");
    QTest::addRow("an item added to a record the run read") << "00002" << true;
    QTest::addRow("a record saved the run did not read") << "00004" << true;
    QTest::addRow("a record saved during the month's first run") << "00004" << false;
}

// A clerk writes between the run's reading of the month and its writing:
// the run, which did not read the change, must not end by clearing it.
void TstClerks::changeDuringARunLeavesTheMonthChanged()
{
    QFETCH(QString, employee);
    QFETCH(bool, ranBefore);
    EmployerWindow w(Lang::English);
    monthOfThree(w.db());
    if (ranBefore)
        QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt()).ok());
    const QString uri = w.db().path();
    std::unique_ptr<QThread> clerk(QThread::create([uri, employee] {
        db::Connection c(QStringLiteral("writing-clerk"));
        c.open(uri);
        db::Transaction t(c);
        const db::MonthKey k{employee, kMonth, kYear};
        if (employee == QLatin1String("00004")) {
            db::insertEmployeeSeven(c, {employee, "Clerk", "1", "1", "13.5", "11", "1500.00"});
            db::insertMonthSeven(c, k, {"0", "3000", "333.33", "0", "0", "416.66", "1500.00"});
        }
        db::insertItem(c, db::TypeKind::Revenue, k, "04", "900.00");
        t.commit();
        c.close();
    }));
    db::Connection watch(QStringLiteral("watch"));
    watch.open(uri);
    const auto betweenReadAndWrite = [&](int done, int) {
        if (done != 0 || clerk->isRunning() || clerk->isFinished())
            return;
        // Either the clerk's write lands at once or it waits for the run.
        clerk->start();
        someoneWaits(watch, [&] { return clerk->isFinished(); });
    };
    const QString before = taxOf(w.db(), employee);
    QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt(), betweenReadAndWrite).ok());
    QVERIFY(clerk->wait(30000));
    // The run computed the month without the change, so the month is
    // changed since the run, and the next run takes the change in.
    QCOMPARE(taxOf(w.db(), employee), before);
    QVERIFY(db::monthState(w.db(), kMonth, kYear).stale());
    QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt()).ok());
    QVERIFY(taxOf(w.db(), employee) != before);
    QVERIFY(!db::monthState(w.db(), kMonth, kYear).stale());
    watch.close();
}

void TstClerks::serverGoneUnderARun()
{
    EmployerWindow w(Lang::English);
    monthOfThree(w.db());
    db::Connection clerk(QStringLiteral("saving-clerk"));
    clerk.open(w.db().path());
    {
        db::Transaction save(clerk);
        db::updateMonthSeven(clerk, {"00003", kMonth, kYear}, {"0", "3000", "333.33", "0", "0", "416.66", "1500.00"});
        RunThread run(w.db().path());
        run.start();
        QVERIFY(someoneWaits(w.db()));
        QVERIFY(testdb::server().stop());
        QVERIFY(run.wait(30000));
        QVERIFY(!run.result.ok());
        QVERIFY2(run.result.failure->error.description.startsWith(w.db().shown()),
                 qPrintable(run.result.failure->error.description));
    }
    QVERIFY(testdb::server().start());
    // Nothing of the run was kept; the same connection works again.
    for (const char *e : {"00001", "00002", "00003"})
        QCOMPARE(taxOf(w.db(), e), QString());
    QVERIFY(tax::calculate_dist_total_tax(w.db(), kMonth.toInt(), kYear.toInt()).ok());
    QVERIFY(!taxOf(w.db(), "00001").isEmpty());
}

void TstClerks::serverGoneUnderASave()
{
    EmployerWindow w(Lang::English);
    w.addEmployee({});
    w.insertMonth({"0", "0", "333.33", "250", "0", "416.66", "1500.00"});
    // A save's transaction is under way when the server goes: it is lost
    // whole, named with the server.
    try {
        db::Transaction save(w.db());
        db::updateMonthSeven(w.db(), {"00007", kMonth, kYear}, {"0", "0", "333.33", "300", "0", "416.66", "1500.00"});
        QVERIFY(testdb::server().stop());
        db::insertItem(w.db(), db::TypeKind::Revenue, {"00007", kMonth, kYear}, "03", "100.00");
        save.commit();
        QFAIL("saved with the server gone");
    } catch (const db::Error &e) {
        QVERIFY2(e.description.startsWith(w.db().shown()), qPrintable(e.description));
    }
    QVERIFY(testdb::server().start());
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 250.0);
    QCOMPARE(w.itemCents(true, "03"), -1);

    // The panel's Update with the server gone says so, naming it, and the
    // program stays up; once the server is back the same window saves.
    w.loadEmployee("7");
    w.type("txt_actual_paied", QStringLiteral("300"));
    QVERIFY(testdb::server().stop());
    ui::MessageBox::clearShown();
    w.click(QStringLiteral("lbl_update_dist"));
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    QVERIFY2(ui::MessageBox::last().contains(w.db().shown()), qPrintable(ui::MessageBox::last()));
    QVERIFY(testdb::server().start());
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 250.0);
    ui::MessageBox::clearShown();
    w.click(QStringLiteral("lbl_update_dist"));
    QCOMPARE(ui::MessageBox::shown(), QStringList{i18n::employer::kMonthUpdated.in(Lang::English)});
    QCOMPARE(w.monthRow().value("actual_payed").toDouble(), 300.0);
}

QTEST_MAIN(TstClerks)
#include "tst_clerks.moc"
