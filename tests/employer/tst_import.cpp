// A month's items imported from a spreadsheet's file, on the command line
// and from the employer panel's tax view: the rows it writes are those a
// clerk entering the same items on the employer panel writes; a file with a
// refused line is refused whole, its lines named, nothing written; a file
// that is no import file is a bad argument (on the panel, one message). The
// panel saves a template the import reads.

#include "employerwindow.h"

#include "i18n/import_texts.h"
#include "payroll/importfile.h"
#include "reports/savefile.h"
#include "support/cli.h"

#include <QFile>

using namespace employertest;

namespace {

// Employee 1: basic salary 1000, insurance 14 % and 11 %; employee 2 the
// default one with another number; employee 3 has March on file already.
void addEmployees(EmployerWindow &w)
{
    // Values not named here keep the defaults of addEmployee. The percentages and the salary
    // matter to asEnteredByHand, where they decide how much of the insurance deductions is stored.
    w.addEmployee({.number = "00001", .basicPercent = "14", .basicSalary = "1000.00"});
    w.addEmployee({.number = "00002"});
    w.addEmployee({.number = "00003"});
    // Written as a stored month, not through the panel. It gives the "month on file" row its
    // refusal and adds one month to the rows counted in asEnteredByHand.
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
    // Must hold the same eight items as kFile, six for employee 1 and two for employee 2, or the
    // two ways of entering them cannot end in equal rows. The order differs on purpose: here
    // revenues come before deductions.
    const struct {
        const char *number;
        QList<Item> items;
    } months[] = {
        {"1", {{true, "00", "900"}, {true, "03", "500"}, {true, "09", "250"}, {false, "01", "200"},
               {false, "02", "100"}, {false, "05", "40"}}},
        {"2", {{true, "03", "300"}, {false, "05", "10"}}},
    };
    for (const auto &m : months) {
        // One employee is loaded, given the items and saved before the next is loaded, because the
        // panel holds one employee's month at a time.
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

// A temporary march.csv with the given bytes. dir has to be declared before path, since members
// are initialised in that order and path is made from dir. The file disappears with the object, so
// a caller must keep it until the import has run.
struct ImportFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("march.csv"));
    explicit ImportFile(const QByteArray &bytes)
    {
        // The local QFile closes at the end of the constructor, which writes out its buffer; the
        // import therefore finds the complete file.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

cli::Run importMarch(EmployerWindow &w, const QByteArray &bytes)
{
    const ImportFile file(bytes);
    // The command opens the database through its path, so the window lets go of its own connection
    // first.
    w.db().close();
    return cli::run({"import", w.db().path(), file.path, "3", "2008"});
}

// The import command of the tax view for March 2008, the file chosen being
// march.csv of `bytes`; Yes to its question.
void importMarchOnPanel(EmployerWindow &w, const QByteArray &bytes)
{
    const ImportFile file(bytes);
    w.openTaxView();
    w.choose("cmb_dist_month", "3");
    w.choose("cmb_dist_year", "2008");
    // Done after the view and the month are set, so that shown() holds nothing but the messages of
    // the import itself.
    ui::MessageBox::clearShown();
    // The answer has to be in place before the click, because the command asks for the file while
    // the click is being handled. It is taken back afterwards, since the file it names is deleted
    // when this function returns.
    reports::answerOpenFile(file.path);
    w.click("cmd_import_month");
    reports::answerOpenFileWithDialog();
    QApplication::setActiveWindow(w.window.get());
}

QByteArray importLines(const QStringList &lines)
{
    return ("employee,kind,code,amount\n" + lines.join('\n') + '\n').toUtf8();
}

namespace ix = i18n::imports;

// A path or name as a message sets it apart from the text's direction.
QString isolated(const QString &s)
{
    // U+2066 and U+2069 are Unicode's left-to-right isolate and its end. Between them a name such
    // as march.csv keeps its order inside an Arabic sentence, and the expected texts must contain
    // both marks to match.
    return QChar(0x2066) + s + QChar(0x2069);
}
const QString kMarch = isolated("march.csv");

} // namespace

// Each test sets up a window with the same three employees, except templateSaved, which needs
// none. The refusal tests compare monthRows from before and after the import, so they would also
// notice a file that was written in part.
class TstImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asEnteredByHand_data();
    void asEnteredByHand();
    void refusedWhole_data();
    void refusedWhole();
    void badUse_data();
    void badUse();
    void refusedOnPanel_data();
    void refusedOnPanel();
    void templateSaved_data() { langRows(); }
    void templateSaved();
};

// Both ways into the import, in both languages, are held to the same result: the rows the panel
// stores when the items are typed in.
void TstImport::asEnteredByHand_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<bool>("onPanel");
    QTest::newRow("ar, command line") << Lang::Arabic << false;
    QTest::newRow("en, command line") << Lang::English << false;
    QTest::newRow("ar, panel") << Lang::Arabic << true;
    QTest::newRow("en, panel") << Lang::English << true;
}

// Enters the items by hand in one window, keeps its rows as text, and then imports them in a
// second one. The inner block ends the first window before the second is set up with the same
// employees.
void TstImport::asEnteredByHand()
{
    QFETCH(Lang, lang);
    QFETCH(bool, onPanel);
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
    // The 200 given for deduction 01 is stored as 98, which is 14 % of 700, and the 100 given for
    // 02 as 55, which is 11 % of 500. The two spellings exist because a server returns the amount
    // as quoted text and the other database returns a number.
    QVERIFY(byHand.contains(testdb::onServer() ? "emp_esteqaa '00001'|'01'|'98'" : "emp_esteqaa '00001'|'01'|98.0"));
    QVERIFY(byHand.contains(testdb::onServer() ? "emp_esteqaa '00001'|'02'|'55'" : "emp_esteqaa '00001'|'02'|55.0"));

    EmployerWindow w(lang);
    QVERIFY(w.ok);
    addEmployees(w);
    if (onPanel) {
        importMarchOnPanel(w, kFile);
        // Comparing the whole list also proves that no third message came up: the question with
        // the 8 items found, then the result with 8 items for 2 employees.
        QCOMPARE(ui::MessageBox::shown(), (QStringList{ix::kImportQuestion.in(lang).arg(kMarch, "03/2008", "8"),
                                                       ix::kImportDone.in(lang).arg("03/2008", "8", "2")}));
    } else {
        const cli::Run r = importMarch(w, kFile);
        // The error text is compared first, so a failed import shows its own message in the test
        // log and not just a wrong status.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QStringLiteral("imported 8 items for 2 employees into 03/2008\n"));
        QCOMPARE(r.status, 0);
    }
    QCOMPARE(monthRows(w, "03"), byHand);
}

void TstImport::refusedWhole_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("unknown employee") << QStringList{"1,revenue,03,500", "9,revenue,03,5"}
                                      << QStringList{"line 3: employee 00009 is not on file"};
    // Both lines are bad and both are named: checking goes on after the first refusal.
    QTest::newRow("unknown codes") << QStringList{"1,revenue,23,5", "1,deduction,09,5"}
                                   << QStringList{"line 2: the revenue code 23 is not in the catalogue",
                                                  "line 3: the deduction code 09 is not in the catalogue"};
    QTest::newRow("twice in the file")
        << QStringList{"1,revenue,03,5", "1,deduction,05,1", "00001,revenue,3,6"}
        << QStringList{"line 4: the revenue 03 of employee 00001 is on line 2 already"};
    // The revenue 04 on file is the one refusedWhole inserts for employee 00001 before the import;
    // the same item for another employee would pass.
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
    // Status 1 stands for a readable import file with refused lines; badUse expects 2 for a wrong
    // argument or a file that is no import file.
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QString());
    QStringList err = r.err.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!err.isEmpty());
    // The heading names the file by its temporary path, so it is taken off and compared apart;
    // what is left must match the expected refusals one for one.
    QCOMPARE(err.takeFirst(), QStringLiteral("varneth-cli: %1 was not imported, nothing was written; refused:").arg(file.path));
    QCOMPARE(err, refused);
    QCOMPARE(monthRows(w, "03"), before);
}

void TstImport::badUse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // DB, FILE and MISSING in args and message stand for paths that exist only once the test runs;
    // badUse puts them in.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // A file the import would accept, so that in the rows using it the arguments are the sole
    // cause of the failure.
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
    // The message is compared as a beginning, so this row does not depend on the range of years
    // named after it.
    QTest::newRow("year 2004") << good << QStringList{"import", "DB", "FILE", "3", "2004"} << "the year must be";
    QTest::newRow("missing file") << good << QStringList{"import", "DB", "MISSING", "3", "2008"} << "cannot read FILE.none";
    // The database file is read as if it were the import file, and is turned away because its
    // content is not text.
    QTest::newRow("file and database swapped") << good << QStringList{"import", "FILE", "DB", "3", "2008"}
                                               << "cannot import DB: the file is not text";
    QTest::newRow("no year") << good << QStringList{"import", "DB", "FILE", "3"} << "usage:";
}

void TstImport::badUse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Only the swapped row has FILE in second place. value(1) gives an empty string for a short
    // list, where an index would fail.
    if (testdb::onServer() && args.value(1) == "FILE")
        QSKIP("a server's address is no file to import");
    EmployerWindow w(Lang::English);
    QVERIFY(w.ok);
    addEmployees(w);
    const QStringList before = monthRows(w, "03");
    const ImportFile file(bytes);
    w.db().close();
    // Works on a copy of the string, so the same function can fill in the arguments and the
    // expected message. MISSING turns into the file's path with ".none" added, which is also what
    // "FILE.none" in the message becomes.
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

void TstImport::refusedOnPanel_data()
{
    QTest::addColumn<Lang>("lang");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Builds the one expected message: the heading with the file's name, then a line for each
    // refusal.
    const auto refused = [](Lang lang, const QStringList &lines) -> QString {
        return ix::kImportRefused.in(lang).arg(kMarch) + '\n' + lines.join('\n');
    };
    const QStringList unknown{"1,revenue,03,500", "9,revenue,03,5"};
    row(Lang::Arabic, "unknown employee") << Lang::Arabic << importLines(unknown)
                                          << refused(Lang::Arabic, {u("السطر 3: الموظف رقم 00009 غير مسجل")});
    row(Lang::English, "unknown employee") << Lang::English << importLines(unknown)
                                           << refused(Lang::English, {"line 3: employee 00009 is not on file"});
    const QStringList twice{"1,revenue,03,abc", "1,deduction,05,1", "00001,deduction,5,2"};
    row(Lang::Arabic, "amount and twice in the file")
        << Lang::Arabic << importLines(twice)
        << refused(Lang::Arabic, {u("السطر 2: القيمة \"abc\" ليست رقما عشريا بنقطة (مثل 1500.50)"),
                                  u("السطر 4: الاستقطاع 05 للموظف رقم 00001 موجود من قبل فى السطر 3")});
    row(Lang::English, "amount and twice in the file")
        << Lang::English << importLines(twice)
        << refused(Lang::English, {"line 2: the amount \"abc\" is not a plain decimal with a point",
                                   "line 4: the deduction 05 of employee 00001 is on line 3 already"});
    // Twenty refused lines: the first fifteen shown, the rest counted.
    QStringList many, shownAr, shownEn;
    for (int i = 0; i < 20; ++i) {
        many << QStringLiteral("%1,revenue,03,5").arg(100 + i);
        if (i < 15) {
            shownAr << u("السطر %1: الموظف رقم 00%2 غير مسجل").arg(i + 2).arg(100 + i);
            shownEn << QStringLiteral("line %1: employee 00%2 is not on file").arg(i + 2).arg(100 + i);
        }
    }
    row(Lang::Arabic, "twenty refused") << Lang::Arabic << importLines(many)
                                        << refused(Lang::Arabic, shownAr << u("... وأسطر أخرى مرفوضة عددها 5"));
    row(Lang::English, "twenty refused") << Lang::English << importLines(many)
                                         << refused(Lang::English, shownEn << "... and 5 more refused lines");
    // No import file: one message, no question.
    row(Lang::Arabic, "no header") << Lang::Arabic << QByteArray("1,revenue,03,5\n")
                                   << u("لا يمكن استيراد الملف ") + kMarch
                                          + u(": يجب أن يكون السطر الأول سطر العناوين employee,kind,code,amount");
    row(Lang::English, "three columns") << Lang::English << QByteArray("employee,kind,code,amount\n1,revenue,03\n")
                                        << "The file " + kMarch + " cannot be imported: line 2 has 3 columns, not 4";
    row(Lang::Arabic, "not text") << Lang::Arabic << QByteArray("employee,kind,code,amount\n\x01\x02\n")
                                  << u("لا يمكن استيراد الملف ") + kMarch + u(": الملف ليس ملفا نصيا");
}

// A refused file on the panel: the one message says why, line by line, in
// the window's language; nothing is written.
void TstImport::refusedOnPanel()
{
    QFETCH(Lang, lang);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    addEmployees(w);
    const QStringList before = monthRows(w, "03");
    importMarchOnPanel(w, bytes);
    QVERIFY(!ui::MessageBox::shown().isEmpty());
    // The last message is compared in full, so the order of the refusals and the line breaks
    // between them count too.
    QCOMPARE(ui::MessageBox::last(), message);
    QCOMPARE(monthRows(w, "03"), before);
}

// The template: UTF-8 with its byte-order mark, the header and example lines
// the import reads without a problem; a folder that is not there: not saved.
void TstImport::templateSaved()
{
    QFETCH(Lang, lang);
    EmployerWindow w(lang);
    QVERIFY(w.ok);
    w.openTaxView();
    const QTemporaryDir dir;
    const QString path = dir.filePath("import-template.csv");
    ui::MessageBox::clearShown();
    // The path is given before the click for the same reason as in importMarchOnPanel: the command
    // asks for it while the click is handled.
    reports::answerSaveFile(path);
    w.click("cmd_save_import_template");
    QCOMPARE(ui::MessageBox::shown(), QStringList{ix::kTemplateSaved.in(lang) + isolated(path)});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split after the byte-order mark because a hex escape takes in as many hex
    // digits as follow, and the "e" of employee is one.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "employee,kind,code,amount\r\n"));
    // The template is read with the import's own parser, so a change of the header or the line
    // format on one side alone fails here.
    const payroll::ImportFile parsed = payroll::parseImportFile(bytes);
    QVERIFY(parsed.error.isEmpty());
    // Without an example line the loop below would have nothing to check and would pass.
    QVERIFY(!parsed.lines.isEmpty());
    for (const payroll::ImportLine &l : parsed.lines)
        QVERIFY(l.problem.isEmpty());

    ui::MessageBox::clearShown();
    // The folder no-folder is not created, so the file cannot be opened for writing. Exactly one
    // message must follow, and just its beginning is compared.
    reports::answerSaveFile(dir.filePath("no-folder/import-template.csv"));
    w.click("cmd_save_import_template");
    reports::answerSaveFileWithDialog();
    QCOMPARE(ui::MessageBox::shown().size(), 1);
    QVERIFY(ui::MessageBox::last().startsWith(ix::kTemplateNotSaved.in(lang)));
}

QTEST_MAIN(TstImport)
#include "tst_import.moc"
