// The tax command of the employee-level panel on real database files: the
// month's figures and its bracket usage record, the months linked through the
// stored records, the flat rate, and the resignation refund.

#include "monthsteps.h"

#include "data/formats.h"
#include "i18n/employee_texts.h"

#include <QPushButton>

using namespace employeetest;
namespace tx = i18n::employee;

namespace {

QByteArray tag(Lang lang, const char *what)
{
    return QByteArray(lang == Lang::Arabic ? "ar " : "en ") + what;
}

// The month's bracket usage record as "room1/room2" in cents; empty when
// there is none.
QString slices(const EmployeeWindow &w, const QString &month)
{
    db::Rowset r = db::findSlices(w.db(), {kNumber, month, kYear});
    if (r.atEnd())
        return QString();
    return fmt::amount0(r.number(0)) + QLatin1Char('/') + fmt::amount0(r.number(1));
}

int slicesRows(const EmployeeWindow &w)
{
    return w.db().query(QStringLiteral("SELECT COUNT(*) FROM slices")).field(0).toInt();
}

// The figures the computation shows, in the panel's reading order.
QStringList figures(const EmployeeWindow &w)
{
    QStringList out;
    for (const char *name : {"txt_percent", "txt_safy", "Text1", "txt_we3aa", "txt_tax_amount"})
        out << w.text(QString::fromLatin1(name));
    return out;
}

void compute(const EmployeeWindow &w)
{
    w.click(QStringLiteral("Command1"));
}

} // namespace

class TstTaxCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void january_data();
    void january();
    void monthsLinkedByBrackets_data() { langRows(); }
    void monthsLinkedByBrackets();
    void carriedExemption_data();
    void carriedExemption();
    void flatRate_data();
    void flatRate();
    void resignationRefund_data();
    void resignationRefund();
    void yearUnderThe2024Law_data() { langRows(); }
    void yearUnderThe2024Law();
    void loadShowsTheStoredMonthsFigures_data();
    void loadShowsTheStoredMonthsFigures();
};

void TstTaxCommand::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstTaxCommand::cleanup()
{
    ui::MessageBox::clearShown();
}

void TstTaxCommand::january_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QStringList>("shown"); // allowance, net, carried out, base, tax
    QTest::addColumn<QString>("brackets");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // Revenue 3000, deductions 333.33: net revenue 2666.67, its 15 percent
        // 400.0005 is the ceiling.
        QTest::newRow(tag(l, "paid 300").constData())
            << l << "300" << QStringList{"300.00", "2366.67", "0.00", "1950.01", "230.00"} << "0.00/966.65";
        QTest::newRow(tag(l, "paid 100").constData())
            << l << "100" << QStringList{"100.00", "2566.67", "0.00", "2150.01", "260.00"} << "0.00/766.65";
        QTest::newRow(tag(l, "paid 0").constData())
            << l << "" << QStringList{"0.00", "2666.67", "0.00", "2250.01", "275.00"} << "0.00/666.65";
    }
}

void TstTaxCommand::january()
{
    QFETCH(Lang, lang);
    QFETCH(QString, paid);
    QFETCH(QStringList, shown);
    QFETCH(QString, brackets);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("3000.00"), QStringLiteral("01"));
    // The exempt allowances 01 and 02 count in the total, not in the tax.
    insertItem(w, true, QStringLiteral("01"), QStringLiteral("500.00"), QStringLiteral("01"));
    insertItem(w, true, QStringLiteral("02"), QStringLiteral("200.00"), QStringLiteral("01"));
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("1"));
    QCOMPARE(w.text(QStringLiteral("txt_erad_egmaly")), QStringLiteral("3700.00"));
    w.type(QStringLiteral("txt_box"), paid);
    w.leave();
    auto *command = w.get<QPushButton>(QStringLiteral("Command1"));
    QVERIFY(command->isEnabled());

    compute(w);

    QCOMPARE(figures(w), shown);
    QCOMPARE(slices(w, QStringLiteral("01")), brackets);
    QVERIFY(!command->isEnabled());
    QCOMPARE(ui::MessageBox::shown(), QStringList{});
}

void TstTaxCommand::monthsLinkedByBrackets()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    // January's base is 800 (1549.99 - 333.33 - 416.66), February's 1600.
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("1549.99"), QStringLiteral("01"));
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("2349.99"), QStringLiteral("02"));

    w.loadEmployee(QStringLiteral("7"), QStringLiteral("1"));
    compute(w);
    QCOMPARE(w.text(QStringLiteral("txt_we3aa")), QStringLiteral("800.00"));
    QCOMPARE(slices(w, QStringLiteral("01")), QStringLiteral("450.00/1666.66"));

    w.loadEmployee(QStringLiteral("7"), QStringLiteral("2"));
    compute(w);
    // 125 on the month's own bracket, 350 more at 10 percent in January's
    // unused room.
    QCOMPARE(w.text(QStringLiteral("txt_we3aa")), QStringLiteral("1600.00"));
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QStringLiteral("160.00"));
    QCOMPARE(slices(w, QStringLiteral("02")), QStringLiteral("100.00/3333.32"));

    // Computed again: the record is rewritten, not added to.
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("2"));
    compute(w);
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QStringLiteral("160.00"));
    QCOMPARE(slices(w, QStringLiteral("02")), QStringLiteral("100.00/3333.32"));
    QCOMPARE(slicesRows(w), 2);
}

void TstTaxCommand::carriedExemption_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("previousExempt"); // null: no March record
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QStringList>("shown");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // Net 166.67 below the general exemption: 249.99 is carried out.
        QTest::newRow(tag(l, "no previous record").constData())
            << l << QString() << "500.00" << QStringList{"0.00", "166.67", "249.99", "0.00", "0.00"};
        QTest::newRow(tag(l, "previous record without exempt").constData())
            << l << "" << "500.00" << QStringList{"0.00", "166.67", "249.99", "0.00", "0.00"};
        QTest::newRow(tag(l, "previous exempt added").constData())
            << l << "249.99" << "500.00" << QStringList{"0.00", "166.67", "499.98", "0.00", "0.00"};
        // A base of 1250.01 past the month's first bracket.
        QTest::newRow(tag(l, "previous exempt absorbs").constData())
            << l << "1000.00" << "3000.00" << QStringList{"0.00", "2666.67", "0.00", "1250.01", "125.00"};
    }
}

void TstTaxCommand::carriedExemption()
{
    QFETCH(Lang, lang);
    QFETCH(QString, previousExempt);
    QFETCH(QString, revenue);
    QFETCH(QStringList, shown);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    insertItem(w, true, QStringLiteral("03"), revenue);
    if (!previousExempt.isNull())
        w.addMonth(kNumber, QStringLiteral("03"), kYear, QStringLiteral("416.66"),
                   {"0", "0", "333.33", "0", "0", previousExempt, "0", "1234.50"});
    w.loadEmployee(QStringLiteral("7"));
    // Whatever the field showed before is no carried exemption of March.
    w.edit(QStringLiteral("Text1"))->setText(QStringLiteral("77.00"));

    compute(w);

    QCOMPARE(figures(w), shown);
}

void TstTaxCommand::flatRate_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QString>("tax");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        QTest::newRow(tag(l, "kind 5").constData()) << l << "5" << "2000.00" << "200";
        QTest::newRow(tag(l, "kind 3, plain decimals").constData()) << l << "3" << "1234.50" << "123.45";
    }
}

void TstTaxCommand::flatRate()
{
    QFETCH(Lang, lang);
    QFETCH(QString, kind);
    QFETCH(QString, revenue);
    QFETCH(QString, tax);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.jobKind = kind;
    w.addEmployee(e);
    insertItem(w, true, QStringLiteral("03"), revenue);
    w.loadEmployee(QStringLiteral("7"));

    compute(w);

    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), tax);
    QCOMPARE(w.text(QStringLiteral("txt_we3aa")), QStringLiteral("0.00"));
    QVERIFY(w.get(QStringLiteral("Command1"))->isEnabled());
    QCOMPARE(slicesRows(w), 0);

    // Back to a month under the 2005 rules: their figures again.
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("2008"));
    QCOMPARE(w.text(QStringLiteral("Text3")), QStringLiteral("333.33"));
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("416.66"));
    QCOMPARE(w.edit(QStringLiteral("txt_e3faa"))->isReadOnly(), lang == Lang::Arabic);
}

void TstTaxCommand::resignationRefund_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QStringList>("taxes"); // tax of January to March
    QTest::addColumn<QString>("refund");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // 3000 carried out: 125 + 0.15 x 1667 + 0.2 x 83 = 391.65.
        QTest::newRow(tag(l, "paid 500").constData()) << l << QStringList{"200.00", "200.00", "100.00"} << "391.65";
        QTest::newRow(tag(l, "paid 100").constData()) << l << QStringList{"100.00", "0", "0"} << "100.00";
        QTest::newRow(tag(l, "nothing paid").constData()) << l << QStringList{"0", "0", "0"} << "00.00";
    }
}

void TstTaxCommand::resignationRefund()
{
    QFETCH(Lang, lang);
    QFETCH(QStringList, taxes);
    QFETCH(QString, refund);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    Employee e;
    e.period = QStringLiteral("3");
    e.leaveMonth = QStringLiteral("04");
    w.addEmployee(e);
    for (int m = 0; m < 3; ++m)
        w.addMonth(kNumber, fmt::twoDigits(static_cast<long long>(m + 1)), kYear, QStringLiteral("416.66"),
                   {"0", "0", "333.33", "0", "0", "0", taxes[m], "1234.50"});
    // A general exemption of 3750.02 is left; net 750.02 carries 3000 out.
    insertItem(w, true, QStringLiteral("03"), QStringLiteral("1083.35"));
    w.loadEmployee(QStringLiteral("7"));
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("3750.02"));

    compute(w);

    QCOMPARE(w.text(QStringLiteral("Text1")), QStringLiteral("3000.00"));
    QCOMPARE(w.text(QStringLiteral("txt_tax_amount")), QLatin1Char('(') + refund + QLatin1Char(')'));
    // The refund message is Arabic in both windows.
    QCOMPARE(ui::MessageBox::shown(), QStringList{u("ما يجب ان يسترد ") + refund});

    // Saved, the refund is a negative tax.
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    w.click(QStringLiteral("lbl_save"));
    db::Rowset r = db::findMonth(w.db(), {kNumber, kMonth, kYear});
    QVERIFY(!r.atEnd());
    QCOMPARE(fmt::amount00(r.number(QStringLiteral("tax"))),
             refund == QLatin1String("00.00") ? refund : QLatin1Char('-') + refund);
    QCOMPARE(fmt::amount00(r.number(QStringLiteral("exempt"))), QStringLiteral("3000.00"));
}

void TstTaxCommand::loadShowsTheStoredMonthsFigures_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("revenue");
    QTest::addColumn<QString>("carriedIn"); // March's exempt; null: no March record

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        // March carries 100 of exemption and its bracket room into April.
        QTest::newRow(tag(l, "2008, carried in").constData()) << l << "2008" << "3000.00" << "100.00";
        QTest::newRow(tag(l, "2008, January").constData()) << l << "2008" << "3000.00" << QString();
        // Under the 2024 law nothing is carried.
        QTest::newRow(tag(l, "2025").constData()) << l << "2025" << "6000.00" << "100.00";
    }
}

// A month computed and saved, loaded again, shows the figures its stored tax
// came from, as the tax command showed them, and the stored tax as stored;
// the load writes nothing.
void TstTaxCommand::loadShowsTheStoredMonthsFigures()
{
    QFETCH(Lang, lang);
    QFETCH(QString, year);
    QFETCH(QString, revenue);
    QFETCH(QString, carriedIn);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    const QString month = carriedIn.isNull() ? QStringLiteral("01") : kMonth;
    const db::MonthKey key{kNumber, month, year};
    db::insertItem(w.db(), db::TypeKind::Revenue, key, QStringLiteral("03"), revenue);
    if (!carriedIn.isNull()) {
        const db::MonthKey march{kNumber, QStringLiteral("03"), year};
        w.addMonth(kNumber, march.month, year, QStringLiteral("416.66"),
                   {"0", "1250.00", "333.33", "0", "0", carriedIn, "0", "1234.50"});
        db::insertSlices(w.db(), march, QStringLiteral("150.00"), QStringLiteral("1666.66"));
    }
    const QString monthNumber = QString::number(month.toInt());
    w.loadEmployee(QStringLiteral("7"), monthNumber, year);
    w.type(QStringLiteral("txt_box"), QStringLiteral("300"));
    w.leave();
    w.type(QStringLiteral("txt_profit"), QStringLiteral("50"));
    w.leave();
    compute(w);
    const QStringList computed = figures(w);
    QVERIFY(computed[3] != QLatin1String("0.00"));
    w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
    w.click(QStringLiteral("lbl_save"));
    QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthSaved.in(lang)});
    ui::MessageBox::clearShown();
    // The tax as stored stands, whatever the figures give.
    w.db().execute(QStringLiteral("UPDATE emp_sal SET tax = ? WHERE emp_num = ? AND month = ? AND year = ?"),
                   QVariantList{QStringLiteral("123.45")} + key.values());
    const auto stored = [&] {
        db::Rowset r = w.db().query(QStringLiteral("SELECT erad_totl, este_tot, actual_payed, profit_share, exempt, "
                                                   "free_section, tax FROM emp_sal WHERE emp_num = ? AND month = ? "
                                                   "AND year = ?"),
                                    key.values());
        QStringList row;
        for (int i = 0; !r.atEnd() && i < 7; ++i)
            row << r.text(i);
        return row << slices(w, month);
    };
    const QStringList before = stored();

    w.loadEmployee(QStringLiteral("7"), monthNumber, year);

    // Allowance, net and taxable base as computed; the carried exemption as
    // each window shows it on a load.
    QStringList loaded = figures(w);
    QCOMPARE(loaded.takeLast(), QStringLiteral("123.45"));
    loaded.removeAt(2);
    QCOMPARE(loaded, (QStringList{computed[0], computed[1], computed[3]}));
    QCOMPARE(stored(), before);
    QCOMPARE(ui::MessageBox::shown(), QStringList{});
}

QTEST_MAIN(TstTaxCommand)
#include "tst_tax_command.moc"

// A year of 2025 entered month by month as a clerk does: the panel shows the
// exemptions of the 2024 law, every month stands alone (January's unused
// exemption does not lower February's tax), and the stored months carry
// nothing and have no bracket record.
void TstTaxCommand::yearUnderThe2024Law()
{
    QFETCH(Lang, lang);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    w.addEmployee({});
    for (int m = 1; m <= 12; ++m) {
        const QString month = fmt::twoDigits(m);
        db::insertItem(w.db(), db::TypeKind::Revenue, {kNumber, month, QStringLiteral("2025")}, QStringLiteral("03"),
                       m == 1 ? QStringLiteral("1000.00") : QStringLiteral("6000.00"));
        w.loadEmployee(QStringLiteral("7"), QString::number(m), QStringLiteral("2025"));
        QCOMPARE(w.text(QStringLiteral("Text3")), QStringLiteral("1666.66"));
        QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("3333.33"));
        QVERIFY(w.edit(QStringLiteral("txt_e3faa"))->isReadOnly());

        compute(w);
        // 12 x 6,000 - 20,000 = 52,000, a twelfth of it the base; 12,000 at 10 %.
        QCOMPARE(figures(w), m == 1 ? (QStringList{"0.00", "1000.00", "0.00", "0.00", "0.00"})
                                    : (QStringList{"0.00", "6000.00", "0.00", "4333.33", "100.00"}));
        w.choose(QStringLiteral("cmb_currency"), QStringLiteral("0"));
        w.click(QStringLiteral("lbl_save"));
        QCOMPARE(ui::MessageBox::shown(), QStringList{tx::kMonthSaved.in(lang)});
        ui::MessageBox::clearShown();

        db::Rowset r = w.db().query(QStringLiteral("SELECT tax, exempt, free_section FROM emp_sal WHERE emp_num = ? "
                                                   "AND month = ? AND year = ?"),
                                    {kNumber, month, QStringLiteral("2025")});
        QVERIFY(!r.atEnd());
        QCOMPARE((QStringList{fmt::amount0(r.number(0)), fmt::amount0(r.number(1)), r.text(2)}),
                 (QStringList{m == 1 ? "0.00" : "100.00", "0.00", "3333.33"}));
    }
    QCOMPARE(slicesRows(w), 0);

    // Back to a month under the 2005 rules: their figures again.
    w.loadEmployee(QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("2008"));
    QCOMPARE(w.text(QStringLiteral("Text3")), QStringLiteral("333.33"));
    QCOMPARE(w.text(QStringLiteral("txt_e3faa")), QStringLiteral("416.66"));
    QCOMPARE(w.edit(QStringLiteral("txt_e3faa"))->isReadOnly(), lang == Lang::Arabic);
}
