// A month's items imported from a spreadsheet's file on the command line:
// the rows it writes are those a clerk entering the same items on the
// employer panel writes; a file with a refused line is refused whole, its
// lines named, nothing written; a file that is no import file is a bad
// argument.

#include "employerwindow.h"

#include "support/cli.h"

#include <QFile>

using namespace employertest;

namespace {

// Employee 1: basic salary 1000, insurance 14 % and 11 %; employee 2 the
// default one with another number; employee 3 has March on file already.
void addEmployees(EmployerWindow &w)
{
    w.addEmployee({.number = "00001", .basicPercent = "14", .basicSalary = "1000.00"});
    w.addEmployee({.number = "00002"});
    w.addEmployee({.number = "00003"});
    w.insertMonth({"0", "900.00", "333.33", "00.00", "00.00", "416.66", "1500.00"}, "00003", "03");
}

// The file's items entered for March as a clerk does, employee by employee.
void enterByHand(EmployerWindow &w)
{
    struct Item {
        bool revenue;
        const char *code;
        const char *amount;
    };
    const struct {
        const char *number;
        QList<Item> items;
    } months[] = {
        {"1", {{true, "00", "900"}, {true, "03", "500"}, {true, "09", "250"}, {false, "01", "200"},
               {false, "02", "100"}, {false, "05", "40"}}},
        {"2", {{true, "03", "300"}, {false, "05", "10"}}},
    };
    for (const auto &m : months) {
        w.loadEmployee(m.number, "3", "2008");
        for (const Item &i : m.items)
            w.addItem(i.revenue, i.code, i.amount);
        w.choose("cmb_currency_type", "0");
        w.click("lbl_save_dist");
    }
}

// The same items in a file as a spreadsheet may save it: byte-order mark,
// semicolons, CRLF, deductions first, Arabic kind words, numbers as typed.
const QByteArray kFile = QStringLiteral("\uFEFFEmployee;Kind;Code;Amount\r\n"
                                        "1;استقطاع;01;200\r\n"
                                        "00001;deduction;2;100\r\n"
                                        "1;\"deduction\";5;40.00\r\n"
                                        "2;revenue;03;300\r\n"
                                        "1;إيراد;0;900\r\n"
                                        "1;ايراد;3;500\r\n"
                                        "1;revenue;09;250\r\n"
                                        "2;deduction;05;10\r\n")
                             .toUtf8();

struct ImportFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("march.csv"));
    explicit ImportFile(const QByteArray &bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

cli::Run importMarch(EmployerWindow &w, const QByteArray &bytes)
{
    const ImportFile file(bytes);
    w.db().close();
    return cli::run({"import", w.db().path(), file.path, "3", "2008"});
}

} // namespace

class TstImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asEnteredByHand_data() { langRows(); }
    void asEnteredByHand();
    void refusedWhole_data();
    void refusedWhole();
    void badUse_data();
    void badUse();
};

void TstImport::asEnteredByHand()
{
    QFETCH(Lang, lang);
    QStringList byHand;
    {
        EmployerWindow w(lang);
        QVERIFY(w.ok);
        addEmployees(w);
        enterByHand(w);
        byHand = monthRows(w, "03");
    }
    // Three months (the employee 3's among them), eight items, two insurance
    // records; the insurance deductions capped.
    QCOMPARE(byHand.size(), 13);
    QVERIFY(byHand.contains("emp_esteqaa '00001'|'01'|98.0"));
    QVERIFY(byHand.contains("emp_esteqaa '00001'|'02'|55.0"));

    EmployerWindow w(lang);
    QVERIFY(w.ok);
    addEmployees(w);
    const cli::Run r = importMarch(w, kFile);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QStringLiteral("imported 8 items for 2 employees into 03/2008\n"));
    QCOMPARE(r.status, 0);
    QCOMPARE(monthRows(w, "03"), byHand);
}

void TstImport::refusedWhole_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("unknown employee") << QStringList{"1,revenue,03,500", "9,revenue,03,5"}
                                      << QStringList{"line 3: employee 00009 is not on file"};
    QTest::newRow("unknown codes") << QStringList{"1,revenue,23,5", "1,deduction,09,5"}
                                   << QStringList{"line 2: the revenue code 23 is not in the catalogue",
                                                  "line 3: the deduction code 09 is not in the catalogue"};
    QTest::newRow("twice in the file")
        << QStringList{"1,revenue,03,5", "1,deduction,05,1", "00001,revenue,3,6"}
        << QStringList{"line 4: the revenue 03 of employee 00001 is on line 2 already"};
    QTest::newRow("on file already") << QStringList{"2,revenue,03,5", "1,revenue,04,5"}
                                     << QStringList{"line 3: the revenue 04 of employee 00001 is on file for the "
                                                    "month already"};
    QTest::newRow("amount 0") << QStringList{"1,revenue,03,0.00"} << QStringList{"line 2: the amount is 0"};
    QTest::newRow("month on file")
        << QStringList{"1,revenue,03,5", "3,revenue,03,5"}
        << QStringList{"line 3: the month of employee 00003 is on file already; update it on the panel"};
    QTest::newRow("no variable wages") << QStringList{"2,deduction,02,10", "2,revenue,00,100"}
                                       << QStringList{"line 2: employee 00002 has no variable wages in the month "
                                                      "for the deduction 02"};
    QTest::newRow("several, in row order")
        << QStringList{"1,deduction,05,0", "9,revenue,03,5", "1,revenue,03,abc", "2,revenue,03,5"}
        << QStringList{"line 2: the amount is 0", "line 3: employee 00009 is not on file",
                       "line 4: the amount \"abc\" is not a plain decimal with a point"};
}

void TstImport::refusedWhole()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, refused);
    EmployerWindow w(Lang::English);
    QVERIFY(w.ok);
    addEmployees(w);
    w.insertItem(true, "04", "100.00", "00001", "03"); // an item entered, the month not saved yet
    const QStringList before = monthRows(w, "03");

    const ImportFile file(("employee,kind,code,amount\n" + lines.join('\n') + '\n').toUtf8());
    w.db().close();
    const cli::Run r = cli::run({"import", w.db().path(), file.path, "3", "2008"});
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QString());
    QStringList err = r.err.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!err.isEmpty());
    QCOMPARE(err.takeFirst(), QStringLiteral("varneth-cli: %1 was not imported, nothing was written; refused:").arg(file.path));
    QCOMPARE(err, refused);
    QCOMPARE(monthRows(w, "03"), before);
}

void TstImport::badUse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QByteArray good("employee,kind,code,amount\n1,revenue,03,5\n");
    QTest::newRow("no header") << QByteArray("1,revenue,03,5\n") << QStringList{"import", "DB", "FILE", "3", "2008"}
                               << "cannot import FILE: the first line must be the header employee,kind,code,amount";
    QTest::newRow("three columns") << QByteArray("employee,kind,code,amount\n1,revenue,03\n")
                                   << QStringList{"import", "DB", "FILE", "3", "2008"}
                                   << "cannot import FILE: line 2 has 3 columns, not 4";
    QTest::newRow("not text") << QByteArray("employee,kind,code,amount\n\x01\x02\n")
                              << QStringList{"import", "DB", "FILE", "3", "2008"}
                              << "cannot import FILE: the file is not text";
    QTest::newRow("month 13") << good << QStringList{"import", "DB", "FILE", "13", "2008"}
                              << "the month must be 1 to 12, not \"13\"";
    QTest::newRow("year 2004") << good << QStringList{"import", "DB", "FILE", "3", "2004"} << "the year must be";
    QTest::newRow("missing file") << good << QStringList{"import", "DB", "MISSING", "3", "2008"} << "cannot read FILE.none";
    QTest::newRow("file and database swapped") << good << QStringList{"import", "FILE", "DB", "3", "2008"}
                                               << "cannot import DB: the file is not text";
    QTest::newRow("no year") << good << QStringList{"import", "DB", "FILE", "3"} << "usage:";
}

void TstImport::badUse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    EmployerWindow w(Lang::English);
    QVERIFY(w.ok);
    addEmployees(w);
    const QStringList before = monthRows(w, "03");
    const ImportFile file(bytes);
    w.db().close();
    const auto named = [&](QString s) {
        return s.replace("DB", w.db().path()).replace("FILE", file.path).replace("MISSING", file.path + ".none");
    };
    for (QString &a : args)
        a = named(a);
    const cli::Run r = cli::run(args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.startsWith("varneth-cli: " + named(message)), qPrintable(r.err));
    QCOMPARE(monthRows(w, "03"), before);
}

QTEST_MAIN(TstImport)
#include "tst_import.moc"
