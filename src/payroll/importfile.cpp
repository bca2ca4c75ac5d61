#include "payroll/importfile.h"

#include "data/formats.h"
#include "i18n/import_texts.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace payroll {

namespace {

namespace ix = i18n::imports;

const char *const kHeader = "employee,kind,code,amount";
constexpr int kColumns = 4;

// The text of the file: UTF-8 when the bytes are valid UTF-8 (after a
// byte-order mark, if any), else the Windows Arabic code page. Empty with
// `error` set when the file cannot be read as text.
QString decode(QByteArray bytes, i18n::Message &error)
{
    const QByteArray bom("\xEF\xBB\xBF");
    const bool marked = bytes.startsWith(bom);
    if (marked)
        bytes.remove(0, bom.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder arabic("windows-1256", QStringDecoder::Flag::Stateless);
        if (marked || !arabic.isValid()) {
            error = ix::kNeitherEncoding;
            return {};
        }
        text = arabic.decode(bytes);
    }
    for (const QChar ch : std::as_const(text)) {
        if (ch.category() == QChar::Other_Control && ch != u'\t' && ch != u'\r' && ch != u'\n') {
            error = ix::kNotText;
            return {};
        }
    }
    return text;
}

struct Record {
    int row = 0;
    QStringList fields;
};

// The records of the text, each with its row: a line end outside quotes ends
// a record (CRLF, LF or CR), a quoted field may hold the separator, line
// ends and doubled quotes.
QList<Record> records(const QString &text, QChar separator)
{
    QList<Record> out;
    Record current{1, {}};
    QString field;
    bool quoted = false;
    bool any = false; // the record has a character or a separator
    const auto endField = [&] {
        current.fields << field;
        field.clear();
    };
    const auto endRecord = [&] {
        if (any || !field.isEmpty())
            endField();
        out << current;
        current = Record{current.row + 1, {}};
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch != u'"')
                field += ch;
            else if (i + 1 < text.size() && text[i + 1] == u'"')
                field += text[++i];
            else
                quoted = false;
            continue;
        }
        if (ch == u'"') {
            quoted = true;
            any = true;
        } else if (ch == separator) {
            endField();
            any = true;
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            field += ch;
            any = true;
        }
    }
    if (any || !field.isEmpty())
        endRecord();
    return out;
}

QString quotedText(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

ImportLine line(const Record &r)
{
    static const QRegularExpression employee(QStringLiteral("^[0-9]{1,5}$"));
    static const QRegularExpression code(QStringLiteral("^[0-9]{1,2}$"));
    static const QRegularExpression amount(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    ImportLine l;
    l.row = r.row;
    const QString e = r.fields[0].trimmed();
    const QString k = r.fields[1].trimmed();
    const QString c = r.fields[2].trimmed();
    l.amount = r.fields[3].trimmed();
    l.kind = importKind(k);
    if (employee.match(e).hasMatch())
        l.employee = fmt::fiveDigits(e);
    else
        l.problem = {ix::kBadEmployee, {quotedText(e)}};
    if (l.problem.isEmpty() && !l.kind)
        l.problem = {ix::kBadKind, {quotedText(k)}};
    if (code.match(c).hasMatch())
        l.code = fmt::twoDigits(c);
    else if (l.problem.isEmpty())
        l.problem = {ix::kBadCode, {quotedText(c)}};
    if (l.problem.isEmpty() && !amount.match(l.amount).hasMatch())
        l.problem = {ix::kBadAmount, {quotedText(l.amount)}};
    return l;
}

bool blank(const QStringList &fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const QString &f) { return f.trimmed().isEmpty(); });
}

} // namespace

std::optional<db::TypeKind> importKind(const QString &word)
{
    const QString w = word.trimmed();
    if (w.compare(QLatin1String("revenue"), Qt::CaseInsensitive) == 0 || w == QStringLiteral("ايراد")
        || w == QStringLiteral("إيراد"))
        return db::TypeKind::Revenue;
    if (w.compare(QLatin1String("deduction"), Qt::CaseInsensitive) == 0 || w == QStringLiteral("استقطاع"))
        return db::TypeKind::Deduction;
    return std::nullopt;
}

QByteArray importTemplate(i18n::Lang lang)
{
    const i18n::Text revenue{"ايراد", "revenue"}, deduction{"استقطاع", "deduction"};
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QChar(0xFEFF) + QLatin1String(kHeader) + crlf
                         + QStringLiteral("7,%1,03,1500.00").arg(revenue.in(lang)) + crlf
                         + QStringLiteral("7,%1,05,40.00").arg(deduction.in(lang)) + crlf;
    return text.toUtf8();
}

ImportFile parseImportFile(const QByteArray &bytes)
{
    ImportFile file;
    const QString text = decode(bytes, file.error);
    if (!file.error.isEmpty())
        return file;
    const QString firstLine = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    const QChar separator = firstLine.count(u';') > firstLine.count(u',') ? u';' : u',';
    const QList<Record> all = records(text, separator);
    QStringList header;
    if (!all.isEmpty())
        for (const QString &f : all.first().fields)
            header << f.trimmed().toLower();
    // A spreadsheet may save empty cells after the last column.
    while (header.size() > kColumns && header.last().isEmpty())
        header.removeLast();
    if (header.join(u',') != QLatin1String(kHeader)) {
        file.error = {ix::kNoHeader, {QString::fromLatin1(kHeader)}};
        return file;
    }
    for (const Record &r : all.mid(1)) {
        if (blank(r.fields))
            continue;
        if (r.fields.size() < kColumns || !blank(r.fields.mid(kColumns))) {
            return {{},
                    {ix::kColumns,
                     {QString::number(r.row), QString::number(r.fields.size()), QString::number(kColumns)}}};
        }
        file.lines << line(r);
    }
    return file;
}

} // namespace payroll
