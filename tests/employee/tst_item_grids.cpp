// The employee-level item grids on the main window, on real database files:
// the fill by the employee load with its totals, appended rows and clicks.

#include "employeewindow.h"

#include "payroll/itemgrid.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QRegularExpression>

using namespace employeetest;

namespace {

// The data rows of a grid: serial, item and amount, joined by "|".
QStringList rows(const ui::Grid *g)
{
    QStringList out;
    for (int r = 1; r < g->rowCount(); ++r)
        out << g->cell(r, 0) + QLatin1Char('|') + g->cell(r, 1) + QLatin1Char('|') + g->cell(r, 2);
    return out;
}

void clickRow(ui::Grid *g, int row)
{
    const QRect cell = g->visualRect(g->model()->index(row, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class TstItemGrids : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void fill_data();
    void fill();
    void appendedRow_data();
    void appendedRow();
    void clicks_data();
    void clicks();
};

void TstItemGrids::initTestCase()
{
    ui::MessageBox::setRecording(true);
}

void TstItemGrids::cleanup()
{
    ui::MessageBox::clearShown();
}

void TstItemGrids::fill_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("amounts"); // codes 03, 04, 05 in turn; "null" for a null amount
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("total");

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        const bool ar = l == Lang::Arabic;
        const QString revenue03 = ar ? u("03-حوافز") : QStringLiteral("03-Incentives");
        const QString deduction03 = ar ? u("03-اشتراكات صناديق المعاشات") : QStringLiteral("03-Pension fund subscriptions");
        const QStringList three{"100", "250.5", "null"};
        row(l, "revenue items") << l << 1 << three
                                           << QStringList{"1|" + revenue03 + "|100", "2|04-*|250.5", "3|05-*|0.00",
                                                          "4|99|500", "||"}
                                           << "850.50";
        row(l, "deduction items") << l << 2 << three
                                             << QStringList{"1|" + deduction03 + "|100", "2|04-*|250.5", "3|05-*|0.00",
                                                            "4|99|500", "||"}
                                             << "1183.83";
        row(l, "only an unnamed revenue") << l << 1 << QStringList{} << QStringList{"1|99|500", "||"} << "500.00";
        row(l, "only an unnamed deduction") << l << 2 << QStringList{} << QStringList{"1|99|500", "||"} << "833.33";
    }
}

void TstItemGrids::fill()
{
    QFETCH(Lang, lang);
    QFETCH(int, kind);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, shown);
    QFETCH(QString, total);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    const db::TypeKind type = kind == 1 ? db::TypeKind::Revenue : db::TypeKind::Deduction;
    const QString table = kind == 1 ? QStringLiteral("emp_eradat") : QStringLiteral("emp_esteqaa");
    w.addEmployee({});
    const db::MonthKey key{"00007", "04", "2008"};
    for (int i = 0; i < amounts.size(); ++i) {
        const QString code = QStringLiteral("0%1").arg(i + 3);
        if (amounts[i] == QLatin1String("null"))
            w.db().execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, NULL)").arg(table), key.values() + QVariantList{code});
        else
            db::insertItem(w.db(), type, key, code, amounts[i]);
    }
    // Shown by its code and counted: a code the catalogue lacks (a type
    // added in the other window). Neither shown nor counted: another month,
    // another employee.
    db::insertItem(w.db(), type, key, "99", "500");
    db::insertItem(w.db(), type, {"00007", "05", "2008"}, "06", "70");
    db::insertItem(w.db(), type, {"00008", "04", "2008"}, "06", "80");

    w.loadEmployee("7");
    auto *grid = w.get<ui::Grid>(kind == 1 ? "MSFlexGrid1" : "MSFlexGrid2");
    const QLineEdit *totalBox = w.edit(kind == 1 ? "txt_erad_egmaly" : "txt_esteqta3_egmaly");
    const auto check = [&] {
        const QStringList actual = rows(grid);
        QCOMPARE(actual.size(), shown.size());
        for (int i = 0; i < shown.size(); ++i) {
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(
                shown[i], QRegularExpression::UnanchoredWildcardConversion));
            QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern.pattern())).match(actual[i]).hasMatch(),
                     qPrintable(actual[i] + " / " + shown[i]));
        }
        QCOMPARE(totalBox->text(), total);
    };
    check();
    if (QTest::currentTestFailed())
        return;

    // A refill shows the same rows again and closes the connection.
    w.panel->fill_grid(kind);
    check();
    QVERIFY(testdb::released(w.db()));
    QCOMPARE(w.db().query("SELECT COUNT(*) FROM " + table + " WHERE emp_num = '00007' AND month = '04'").field(0).toInt(),
             amounts.size() + 1);
}

void TstItemGrids::appendedRow_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("type"); // empty: none chosen
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("row"); // empty: nothing appended

    QTest::newRow("ar revenue 07") << Lang::Arabic << 1 << "07" << "1200" << u("1|07 - مكافأة من الأرباح|1200.00");
    QTest::newRow("en revenue 07") << Lang::English << 1 << "07" << "1200" << "1|07 - Bonus out of profits|1200.00";
    QTest::newRow("en deduction 05") << Lang::English << 2 << "05" << "12.5" << "1|05 - Union dues|12.50";
    QTest::newRow("ar no type") << Lang::Arabic << 1 << "" << "1200" << "";
    QTest::newRow("en no amount") << Lang::English << 2 << "05" << "" << "";
}

void TstItemGrids::appendedRow()
{
    QFETCH(Lang, lang);
    QFETCH(int, kind);
    QFETCH(QString, type);
    QFETCH(QString, amount);
    QFETCH(QString, row);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    const QString list = kind == 1 ? QStringLiteral("cmb_erad_type") : QStringLiteral("cmb_esteqta3_type");
    const QString box = kind == 1 ? QStringLiteral("txt_erad_amount") : QStringLiteral("txt_esteqta3_amount");
    if (!type.isEmpty())
        w.choose(list, type + " - ");
    w.type(box, amount);
    auto *grid = w.get<ui::Grid>(kind == 1 ? "MSFlexGrid1" : "MSFlexGrid2");
    const QString total = w.text(kind == 1 ? "txt_erad_egmaly" : "txt_esteqta3_egmaly");

    QCOMPARE(w.panel->add_grid_row(kind), !row.isEmpty());
    const QStringList expected = row.isEmpty() ? QStringList{"||"} : QStringList{row, "||"};
    QCOMPARE(rows(grid), expected);
    // The add commands, not the grid, update the totals.
    QCOMPARE(w.text(kind == 1 ? "txt_erad_egmaly" : "txt_esteqta3_egmaly"), total);
}

void TstItemGrids::clicks_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message"); // empty: a valid click
    QTest::addColumn<QString>("code");    // the selection after the click

    for (const Lang l : {Lang::Arabic, Lang::English}) {
        const bool ar = l == Lang::Arabic;
        const QString invalid = ar ? u("خطأ فى اختيار البيان") : QStringLiteral("Invalid record");
        for (const int kind : {1, 2}) {
            const QString k = kind == 1 ? QStringLiteral("revenue ") : QStringLiteral("deduction ");
            row(l, k + "header") << l << kind << 0 << invalid << "03";
            row(l, k + "trailing row") << l << kind << 3 << invalid << "03";
            row(l, k + "second item") << l << kind << 2 << "" << "04";
        }
    }
}

void TstItemGrids::clicks()
{
    QFETCH(Lang, lang);
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, code);

    EmployeeWindow w(lang);
    QVERIFY(w.ok);
    const db::TypeKind type = kind == 1 ? db::TypeKind::Revenue : db::TypeKind::Deduction;
    const db::MonthKey key{"00007", "04", "2008"};
    db::insertItem(w.db(), type, key, "03", "10");
    db::insertItem(w.db(), type, key, "04", "20");
    w.loadEmployee("7");
    auto *grid = w.get<ui::Grid>(kind == 1 ? "MSFlexGrid1" : "MSFlexGrid2");
    QCOMPARE(grid->rowCount(), 4);

    // The first item was chosen before.
    clickRow(grid, 1);
    payroll::GridSelection selection;
    QVERIFY(payroll::selectItemRow(grid, 1, selection));
    QCOMPARE(ui::MessageBox::shown(), QStringList());

    clickRow(grid, row);
    QCOMPARE(ui::MessageBox::shown(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(payroll::selectItemRow(grid, row, selection), message.isEmpty());
    QCOMPARE(selection.code, code);
    QVERIFY(selection.selected);
}

QTEST_MAIN(TstItemGrids)
#include "tst_item_grids.moc"
