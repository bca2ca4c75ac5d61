// A month's items file as office spreadsheets save it, read into lines
// without a database: the encodings, separators, quotes and line ends, the
// Arabic kind words, the rows as the spreadsheet numbers them, what a line
// cannot be taken for and what makes a file no import file.

#include "payroll/importfile.h"

#include <QTest>

namespace {

// A line as "row|employee|kind|code|amount|problem" (kind R or D, ? none).
QString shown(const payroll::ImportLine &l)
{
    const QString kind = !l.kind ? QStringLiteral("?") : *l.kind == db::TypeKind::Revenue ? QStringLiteral("R") : QStringLiteral("D");
    return QStringList{QString::number(l.row), l.employee, kind, l.code, l.amount, l.problem.in(i18n::Lang::English)}
        .join(u'|');
}

} // namespace

class TstImportFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void TstImportFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("error");

    QTest::newRow("utf-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF" "employee,kind,code,amount\n7,revenue,3,500\n00012,deduction,01,200.5\n")
        << QStringList{"2|00007|R|03|500|", "3|00012|D|01|200.5|"} << QString();
    QTest::newRow("no mark, CRLF, header in capitals, no last line end")
        << QByteArray("Employee,KIND,Code,Amount\r\n7,Revenue,07,12.25\r\n8,DEDUCTION,5,.5")
        << QStringList{"2|00007|R|07|12.25|", "3|00008|D|05|.5|"} << QString();
    QTest::newRow("utf-8 Arabic kinds, both hamza forms, semicolons")
        << QStringLiteral("employee;kind;code;amount\n7;ايراد;3;10\n7;إيراد;4;20\n7;استقطاع;5;30\n").toUtf8()
        << QStringList{"2|00007|R|03|10|", "3|00007|R|04|20|", "4|00007|D|05|30|"} << QString();
    QTest::newRow("windows-1256 Arabic kinds")
        << QByteArray("employee;kind;code;amount\r\n7;\xC7\xED\xD1\xC7\xCF;3;10\r\n7;\xC5\xED\xD1\xC7\xCF;4;20\r\n"
                      "7;\xC7\xD3\xCA\xDE\xD8\xC7\xDA;5;30\r\n")
        << QStringList{"2|00007|R|03|10|", "3|00007|R|04|20|", "4|00007|D|05|30|"} << QString();
    QTest::newRow("quoted fields, doubled quotes, separator and line end inside quotes")
        << QByteArray("\"employee\",\"kind\",\"code\",\"amount\"\n\"7\",\"re\"\"venue\",\"03\",\"1,5\"\n"
                      "\"8\",\"revenue\",\"03\",\"1\n5\"\n9,revenue,03,15\n")
        << QStringList{"2|00007|?|03|1,5|the kind \"re\"venue\" is neither revenue nor deduction",
                       "3|00008|R|03|1\n5|the amount \"1\n5\" is not a plain decimal with a point",
                       "4|00009|R|03|15|"}
        << QString();
    QTest::newRow("blank rows counted, empty trailing cells")
        << QByteArray("employee,kind,code,amount,\n\n7,revenue,3,5,\n,,,\n8,deduction,1,2\n")
        << QStringList{"3|00007|R|03|5|", "5|00008|D|01|2|"} << QString();
    QTest::newRow("fields that cannot be taken")
        << QByteArray("employee,kind,code,amount\n123456,revenue,3,5\nx,revenue,3,5\n7,bonus,3,5\n7,revenue,123,5\n"
                      "7,revenue,3,-5\n7,revenue,3,1e3\n")
        << QStringList{"2||R|03|5|the employee number \"123456\" is not a number of up to 5 digits",
                       "3||R|03|5|the employee number \"x\" is not a number of up to 5 digits",
                       "4|00007|?|03|5|the kind \"bonus\" is neither revenue nor deduction",
                       "5|00007|R||5|the code \"123\" is not a two-digit type code",
                       "6|00007|R|03|-5|the amount \"-5\" is not a plain decimal with a point",
                       "7|00007|R|03|1e3|the amount \"1e3\" is not a plain decimal with a point"}
        << QString();
    QTest::newRow("a field holding a place of a value, put in as it is")
        << QByteArray("employee,kind,code,amount\n7,revenue,3,%1\n")
        << QStringList{"2|00007|R|03|%1|the amount \"%1\" is not a plain decimal with a point"} << QString();
    QTest::newRow("header alone") << QByteArray("employee,kind,code,amount\r\n") << QStringList{} << QString();

    const QString header = QStringLiteral("the first line must be the header employee,kind,code,amount");
    QTest::newRow("empty file") << QByteArray() << QStringList{} << header;
    QTest::newRow("no header") << QByteArray("7,revenue,3,500\n") << QStringList{} << header;
    QTest::newRow("columns in another order") << QByteArray("kind,employee,code,amount\n") << QStringList{} << header;
    QTest::newRow("three columns") << QByteArray("employee,kind,code,amount\n7,revenue,3,500\n7,revenue,3\n")
                                   << QStringList{} << QStringLiteral("line 3 has 3 columns, not 4");
    QTest::newRow("five columns") << QByteArray("employee;kind;code;amount\n7;revenue;3;500;1\n") << QStringList{}
                                  << QStringLiteral("line 2 has 5 columns, not 4");
    const QString text = QStringLiteral("employee,kind,code,amount\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("utf-16, not text") << utf16 << QStringList{} << QStringLiteral("the file is not text");
    QByteArray binary("employee,kind,code,amount\n7,revenue,3,5\n");
    binary.append('\0').append('\x01');
    QTest::newRow("binary, not text") << binary << QStringList{} << QStringLiteral("the file is not text");
}

void TstImportFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QString, error);
    const payroll::ImportFile file = payroll::parseImportFile(bytes);
    QCOMPARE(file.error.in(i18n::Lang::English), error);
    QStringList got;
    for (const payroll::ImportLine &l : file.lines)
        got << shown(l);
    QCOMPARE(got, lines);
}

QTEST_MAIN(TstImportFile)
#include "tst_import_file.moc"
