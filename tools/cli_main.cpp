// The engine's commands on a database file, without a window.
//
//   varneth-cli compute DATABASE MONTH YEAR
//       the employer batch run of the month (1 to 12) of the year (2005 to the
//       year after the current one), under the tax law in force that month;
//       a run that changes rows keeps a compressed backup of the file as it
//       was before them in the backups folder beside it
//   varneth-cli carry DATABASE MONTH YEAR
//       makes the month (2 to 12) for every employee with a record of the
//       month before who has not left and has no record of the month yet:
//       the items again (through the item rules), the monthly and insurance
//       records, tax and exempt empty; one transaction
//   varneth-cli import DATABASE FILE MONTH YEAR
//       the month's items of the employer from a spreadsheet's CSV file
//       (header employee,kind,code,amount), through the item rules, then the
//       monthly and insurance records of every employee of the file; one
//       transaction: a refused line refuses the file (1), nothing written,
//       the refused lines on stderr a line each; a file that is no such
//       file (no header, a wrong column count, not text) is a bad argument
//   varneth-cli totals DATABASE FROM_MONTH TO_MONTH YEAR
//       the totals report of the months of the year as CSV on standard output,
//       in English, the employee number beside the serial; a damaged file is
//       refused (1)
//   varneth-cli slips DATABASE MONTH YEAR OUT.pdf [--lang ar|en]
//       the slips of the month: the detail report's page of every employee
//       with a monthly record of the month, in number order, in one landscape
//       PDF file, in Arabic unless --lang en; the file is written whole or
//       not at all (a file of the name stays as it was). No employee on
//       record, a damaged file or an output that cannot be written: 1, no
//       file written
//   varneth-cli check DATABASE
//       the engine's full integrity check of the file (a compressed backup is
//       checked expanded), then, of a database, every monthly record's totals
//       against its items: 0 sound, 1 damaged, holding the unfinished transaction of a
//       run that stopped (rolled back by the next run that writes), or with
//       months whose stored totals are not their items' (each named on a line)
//   varneth-cli repair DATABASE
//       sets the stored totals of every month whose totals are not its
//       items' from its items, in one transaction, a backup of the file kept
//       first
//   varneth-cli copy FROM TO
//       every table of a database file into a new database on a PostgreSQL
//       server (a libpq URI, postgresql://...), or of a server's database into
//       a new file; one transaction, each table's rows counted; a target file
//       that exists or a server database with tables is refused (1)
//   varneth-cli laws
//       the versions of the salary tax law the program applies, a line each,
//       oldest first
//   varneth-cli restore BACKUP DATABASE
//       puts a sound backup (compressed or plain) in place of the database file; the replaced file
//       is kept as a backup first (a damaged one under a name that says so).
//       Refused (1) while the program has the file open or when the backup is
//       damaged.
//
// Exit status: 0 done; 1 the database is busy, cannot be written or failed
// during the run (the engine's first message on stderr), the file is damaged,
// the restore was refused, the import refused a line, the report could not
// be written to standard output (closed, or on a full disk), or the slips
// could not be written or had no employee; 2 bad arguments, or a file that is
// missing, is not a regular file, is not a varneth database or is no import
// file. Every message is one line (a refused import says each refused line on
// a line of its own).

#include "data/calendar.h"
#include "data/connection.h"
#include "data/copy.h"
#include "data/server.h"
#include "data/formats.h"
#include "data/safekeeping.h"
#include "payroll/carry.h"
#include "payroll/import.h"
#include "payroll/monthtotals.h"
#include "reports/detailreport.h"
#include "reports/printer.h"
#include "reports/totalscsv.h"
#include "tax/batch.h"
#include "tax/laws.h"
#include "ui/font.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>
#include <memory>
#include <optional>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum Status { Done = 0, DatabaseFailed = 1, BadUse = 2 };

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

int refuse(const QString &message)
{
    err() << "varneth-cli: " << message << Qt::endl;
    return BadUse;
}

// A report that did not reach standard output (closed, or a full disk).
int reportLost()
{
    err() << "varneth-cli: the report could not be written to standard output" << Qt::endl;
    return DatabaseFailed;
}

// A standard stream the command was started without is opened on /dev/null
// for reading only: writes to it fail, as they should, and no file the
// command opens takes its number (text for standard output would go into it).
void holdStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

std::optional<int> parseMonth(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int m = text.toInt();
    if (m < 1 || m > 12)
        return std::nullopt;
    return m;
}

std::optional<int> parseYear(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    if (!digits.match(text).hasMatch() || !calendar::served(text.toInt()))
        return std::nullopt;
    return text.toInt();
}

QString yearRefused(const QString &text)
{
    return QStringLiteral("the year must be %1 to %2, not \"%3\"").arg(calendar::kFirstYear).arg(calendar::lastYear()).arg(text);
}

// The MONTH (1 to 12) and YEAR arguments at `at` and after it (after the
// database unless said): Done with both read, or the status of the refusal,
// said.
int readPeriod(const QStringList &args, int &month, int &year, int at = 1)
{
    const std::optional<int> m = parseMonth(args[at]);
    if (!m)
        return refuse(QStringLiteral("the month must be 1 to 12, not \"%1\"").arg(args[at]));
    const std::optional<int> y = parseYear(args[at + 1]);
    if (!y)
        return refuse(yearRefused(args[at + 1]));
    month = *m;
    year = *y;
    return Done;
}

// Opens the database file: Done, or the status of the refusal. A missing or
// non-database file is a bad argument; a good file that is busy or cannot be
// written is a failing database, a state that may pass.
int openDatabase(db::Connection &c, const QString &path, db::Connection::Use use = db::Connection::Use::Write)
{
    try {
        c.open(path, use);
        return Done;
    } catch (const db::Error &e) {
        err() << "varneth-cli: cannot use the database: " << e.description << Qt::endl;
        // A server that cannot be used is a failing database, whatever the cause.
        return e.unusableFile && !db::isServerUri(path) ? BadUse : DatabaseFailed;
    }
}

// Says why a file that is not sound cannot be used; returns the status.
int unsound(const QString &path, const db::Checkup &checkup)
{
    if (checkup.health == db::Health::NotDatabase)
        return refuse(QStringLiteral("cannot use %1 as a database: %2").arg(path, checkup.findings));
    if (checkup.health == db::Health::Unfinished) {
        err() << "varneth-cli: " << path
              << " holds an unfinished transaction of a run that stopped; the next run that writes to the file "
                 "rolls it back (the program at its start, or compute), and the file can be checked then"
              << Qt::endl;
        return DatabaseFailed;
    }
    err() << "varneth-cli: " << path << " is damaged: " << checkup.findings << Qt::endl;
    return DatabaseFailed;
}

// The engine's quick check before a command works on the file: Done, or the
// status of a damaged file, the findings said.
int refuseDamaged(const QString &path)
{
    // A server checks its own pages.
    if (db::isServerUri(path))
        return Done;
    const db::Checkup checkup = db::checkFile(path, db::CheckDepth::Quick);
    return checkup.health == db::Health::Damaged ? unsound(path, checkup) : int(Done);
}

// Opens the database file for a command that writes to it: Done, or the
// status of the refusal.
int openToWrite(db::Connection &c, const QString &path)
{
    if (const int status = openDatabase(c, path))
        return status;
    // The backup is copied on a thread of its own while the file is checked;
    // it is kept when the command changes rows.
    c.keepBackups([](const QString &folder, const QString &reason) {
        err() << "varneth-cli: no backup could be written to " << folder << ": " << reason << "; going on" << Qt::endl;
    });
    // A damaged file is not written to (the program refuses it at start too).
    return refuseDamaged(path);
}

// "03/2008"
QString monthOfYear(int month, int year)
{
    return fmt::twoDigits(month) + QLatin1Char('/') + fmt::fourDigits(year);
}

QString employees(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" employee") : QStringLiteral(" employees"));
}

// compute DATABASE MONTH YEAR
int compute(const QStringList &args)
{
    int month = 0, year = 0;
    if (const int status = readPeriod(args, month, year))
        return status;

    db::Connection c(QStringLiteral("varneth-cli"));
    if (const int status = openToWrite(c, args[0]))
        return status;
    const QString period = monthOfYear(month, year);
    const tax::BatchResult r = tax::calculate_dist_total_tax(c, month, year);
    if (const auto &f = r.failure) {
        // Another run holds the month: the run's refusal says so.
        if (r.busy)
            err() << "varneth-cli: " << f->error.description << Qt::endl;
        else if (f->employee.isEmpty())
            err() << "varneth-cli: the run for " << period << " failed and wrote nothing: " << f->error.description
                  << Qt::endl;
        else
            err() << "varneth-cli: the run for " << period << " stopped at employee " << f->employee << ": "
                  << f->error.description << " (" << employees(r.computed) << " before it computed and kept)"
                  << Qt::endl;
        return DatabaseFailed;
    }
    out() << "computed " << employees(r.computed) << " for " << period << Qt::endl;
    return Done;
}

// carry DATABASE MONTH YEAR
int carry(const QStringList &args)
{
    int month = 0, year = 0;
    if (const int status = readPeriod(args, month, year))
        return status;
    if (month == 1)
        return refuse(QStringLiteral("January has no earlier month in the year to carry from"));

    db::Connection c(QStringLiteral("varneth-cli"));
    if (const int status = openToWrite(c, args[0]))
        return status;
    const QString period = monthOfYear(month, year);
    try {
        const payroll::CarryPlan plan = payroll::planCarry(c, month, year);
        const payroll::CarryResult r = payroll::carryMonth(c, plan, month, year);
        out() << "made " << period << " for " << employees(r.created) << " from the month before; skipped "
              << plan.left << " who left and " << plan.entered << " already entered";
        if (r.itemsLeftOut)
            out() << "; " << r.itemsLeftOut << (r.itemsLeftOut == 1 ? " item" : " items")
                  << " left out (an insurance ceiling reached, or a type in neither catalogue)";
        out() << Qt::endl;
    } catch (const db::Error &e) {
        err() << "varneth-cli: " << period << " was not made, nothing was written: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
    return Done;
}

// import DATABASE FILE MONTH YEAR
int importItems(const QStringList &args)
{
    int month = 0, year = 0;
    if (const int status = readPeriod(args, month, year, 2))
        return status;
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read %1: %2").arg(args[1], file.errorString()));
    const payroll::ImportFile parsed = payroll::parseImportFile(file.readAll());
    if (!parsed.error.isEmpty())
        return refuse(QStringLiteral("cannot import %1: %2").arg(args[1], parsed.error.in(i18n::Lang::English)));

    db::Connection c(QStringLiteral("varneth-cli"));
    if (const int status = openToWrite(c, args[0]))
        return status;
    const QString period = monthOfYear(month, year);
    try {
        const payroll::ImportResult r = payroll::importMonth(c, parsed.lines, month, year);
        if (!r.ok()) {
            err() << "varneth-cli: " << args[1] << " was not imported, nothing was written; refused:" << Qt::endl;
            for (const payroll::ImportRefusal &refusal : r.refused)
                err() << payroll::refusalLine(refusal) << Qt::endl;
            return DatabaseFailed;
        }
        out() << "imported " << r.items << (r.items == 1 ? " item" : " items") << " for " << employees(r.employees)
              << " into " << period << Qt::endl;
    } catch (const db::Error &e) {
        err() << "varneth-cli: " << args[1] << " was not imported, nothing was written: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
    return Done;
}

// totals DATABASE FROM_MONTH TO_MONTH YEAR
int totals(const QStringList &args)
{
    const std::optional<int> from = parseMonth(args[1]);
    if (!from)
        return refuse(QStringLiteral("the first month must be 1 to 12, not \"%1\"").arg(args[1]));
    const std::optional<int> to = parseMonth(args[2]);
    if (!to)
        return refuse(QStringLiteral("the last month must be 1 to 12, not \"%1\"").arg(args[2]));
    const std::optional<int> year = parseYear(args[3]);
    if (!year)
        return refuse(yearRefused(args[3]));

    db::Connection c(QStringLiteral("varneth-cli"));
    // A report only reads: a file that may not be written (a copy kept on
    // read-only media) serves as well.
    if (const int status = openDatabase(c, args[0], db::Connection::Use::ReadOnly))
        return status;
    // A damaged file would give a report with rows missing.
    if (const int status = refuseDamaged(args[0]))
        return status;
    QFile stdOut;
    try {
        if (!stdOut.open(stdout, QIODevice::WriteOnly)
            || !reports::writeTotalsCsv(stdOut, c, fmt::twoDigits(*from), fmt::twoDigits(*to), fmt::fourDigits(*year),
                                        i18n::Lang::English)
            || !stdOut.flush())
            return reportLost();
    } catch (const db::Error &e) {
        err() << "varneth-cli: the report failed: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
    return Done;
}

// slips DATABASE MONTH YEAR OUT.pdf [--lang ar|en]
//
// The pages are the detail report window's own, drawn by the window on the
// offscreen platform: one drawing of the page for the window and the command.
int slips(const QStringList &args)
{
    int month = 0, year = 0;
    if (const int status = readPeriod(args, month, year))
        return status;
    const QString &output = args[3];
    i18n::Lang lang = i18n::Lang::Arabic;
    if (args.size() > 4) {
        if (args.size() != 6 || args[4] != QLatin1String("--lang")
            || (args[5] != QLatin1String("ar") && args[5] != QLatin1String("en")))
            return refuse(QStringLiteral("the language is given as --lang ar or --lang en, not \"%1\"")
                              .arg(args.mid(4).join(QLatin1Char(' '))));
        if (args[5] == QLatin1String("en"))
            lang = i18n::Lang::English;
    }

    // The window reads the program's connection.
    db::Connection &c = db::Connection::app();
    if (const int status = openDatabase(c, args[0], db::Connection::Use::ReadOnly))
        return status;
    const std::unique_ptr<db::Connection, void (*)(db::Connection *)> closed(&c, [](db::Connection *open) { open->close(); });
    // A damaged file would give slips with employees or items missing.
    if (const int status = refuseDamaged(args[0]))
        return status;
    const QString mm = fmt::twoDigits(month), yyyy = fmt::fourDigits(year);
    const QString period = mm + QLatin1Char('/') + yyyy;
    try {
        const QStringList numbers = reports::DetailReport::slipNumbers(mm, yyyy);
        if (numbers.isEmpty()) {
            err() << "varneth-cli: no employee has a monthly record of " << period << "; " << output
                  << " was not written" << Qt::endl;
            return DatabaseFailed;
        }
        reports::DetailReport window(lang);
        window.show();
        reports::PdfDocument doc(output);
        if (!window.addSlips(doc, mm, yyyy, numbers) || !doc.finish()) {
            err() << "varneth-cli: " << output << " was not written: " << doc.reason() << Qt::endl;
            return DatabaseFailed;
        }
        out() << "saved " << numbers.size() << (numbers.size() == 1 ? " slip" : " slips") << " of " << period
              << " in " << output << Qt::endl;
        return Done;
    } catch (const db::Error &e) {
        err() << "varneth-cli: the slips of " << period << " failed, " << output
              << " was not written: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
}

// A sound file of the engine with the program's tables (a compressed backup
// expanded): 0; else the status to end with, the reason said.
// `more`, when given, runs on the file opened to read.
int usable(const QString &path, const std::function<int(db::Connection &)> &more = {})
{
    const db::Checkup checkup = db::checkFile(path, db::CheckDepth::Full);
    if (checkup.health != db::Health::Sound)
        return unsound(path, checkup);
    try {
        const db::Expanded expanded(path);
        db::Connection c(QStringLiteral("varneth-cli"));
        if (const int status = openDatabase(c, expanded.path(), db::Connection::Use::ReadOnly))
            return status;
        if (more)
            if (const int status = more(c))
                return status;
        c.close();
    } catch (const db::Error &e) {
        err() << "varneth-cli: cannot read " << path << ": " << e.description << Qt::endl;
        return DatabaseFailed;
    }
    return Done;
}

// The months whose stored totals are not their items', a line each.
int totalsOff(db::Connection &c, const QString &shown)
{
    const QList<payroll::TotalsOff> off = payroll::monthsWithTotalsOff(c);
    if (off.isEmpty())
        return Done;
    err() << "varneth-cli: " << shown << ": the stored totals of " << off.size()
          << (off.size() == 1 ? " month are" : " months are") << " not those of its items (varneth-cli repair sets them):"
          << Qt::endl;
    for (const payroll::TotalsOff &m : off)
        err() << "varneth-cli: " << payroll::totalsOffLine(m) << Qt::endl;
    return DatabaseFailed;
}

// check DATABASE
int check(const QStringList &args)
{
    // On a server: the tables and their columns, then the months' totals.
    if (db::isServerUri(args[0])) {
        const QString shown = db::shownName(args[0]);
        try {
            const QStringList findings = db::checkServerTables(args[0]);
            if (!findings.isEmpty()) {
                err() << "varneth-cli: " << shown << " is not the program's database: "
                      << findings.join(QStringLiteral("; ")) << Qt::endl;
                return DatabaseFailed;
            }
            db::Connection c(QStringLiteral("varneth-cli"));
            if (const int status = openDatabase(c, args[0], db::Connection::Use::ReadOnly))
                return status;
            if (const int status = totalsOff(c, shown))
                return status;
            out() << shown << " is sound" << Qt::endl;
            return Done;
        } catch (const db::Error &e) {
            err() << "varneth-cli: " << e.description << Qt::endl;
        }
        return DatabaseFailed;
    }
    // A backup is checked whole as it is: its months are put right, if need
    // be, once it is restored.
    const bool backup = db::isBackup(args[0]);
    if (const int status =
            usable(args[0], [&](db::Connection &c) { return backup ? int(Done) : totalsOff(c, args[0]); }))
        return status;
    out() << args[0] << " is sound" << Qt::endl;
    return Done;
}

// repair DATABASE
int repair(const QStringList &args)
{
    db::Connection c(QStringLiteral("varneth-cli"));
    if (const int status = openToWrite(c, args[0]))
        return status;
    try {
        const int n = payroll::repairMonthTotals(c);
        if (n == 0)
            out() << "every month's stored totals are those of its items; nothing was changed" << Qt::endl;
        else
            out() << "set the stored totals of " << n << (n == 1 ? " month" : " months") << " from its items"
                  << Qt::endl;
    } catch (const db::Error &e) {
        err() << "varneth-cli: nothing was repaired: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
    return Done;
}

// restore BACKUP DATABASE
int restore(const QStringList &args)
{
    const QString &backup = args[0];
    const QString &database = args[1];
    // A damaged or foreign backup is refused before the file is touched.
    if (const int status = usable(backup))
        return status;
    try {
        const db::Kept kept = db::restoreBackup(backup, database);
        out() << "restored " << database << " from " << backup;
        if (kept.damaged)
            out() << "; the file it replaced is damaged and kept as " << kept.path;
        else if (!kept.path.isEmpty())
            out() << "; the file it replaced is kept as " << kept.path;
        out() << Qt::endl;
        return Done;
    } catch (const db::Error &e) {
        err() << "varneth-cli: " << database << " was not restored: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
}

// copy FROM TO
int copyTables(const QStringList &args)
{
    try {
        const db::CopyResult r = db::copyDatabase(args[0], args[1]);
        if (!r.refused.isEmpty()) {
            err() << "varneth-cli: nothing was copied: " << r.refused << Qt::endl;
            return DatabaseFailed;
        }
        out() << "copied " << r.rows << " rows from " << db::shownName(args[0]) << " to " << db::shownName(args[1]) << Qt::endl;
        return Done;
    } catch (const db::Error &e) {
        err() << "varneth-cli: nothing was copied: " << e.description << Qt::endl;
        return DatabaseFailed;
    }
}

int laws(const QStringList &)
{
    for (const tax::LawVersion &v : tax::lawVersions())
        out() << tax::lawLine(v) << '\n';
    out().flush();
    return Done;
}

struct Command {
    const char *name;
    const char *arguments;
    qsizetype argumentCount;
    qsizetype fileCount; // the first arguments name files
    int (*run)(const QStringList &args);
    qsizetype optionalCount = 0; // arguments that may follow
};

const Command kCommands[] = {
    {"compute", "DATABASE MONTH YEAR", 3, 1, compute},
    {"carry", "DATABASE MONTH YEAR", 3, 1, carry},
    {"import", "DATABASE FILE MONTH YEAR", 4, 2, importItems},
    {"totals", "DATABASE FROM_MONTH TO_MONTH YEAR", 4, 1, totals},
    {"slips", "DATABASE MONTH YEAR OUT.pdf [--lang ar|en]", 4, 1, slips, 2},
    {"check", "DATABASE", 1, 1, check},
    {"repair", "DATABASE", 1, 1, repair},
    {"restore", "BACKUP DATABASE", 2, 2, restore},
    {"copy", "FROM TO", 2, 2, copyTables},
    {"laws", "", 0, 0, laws},
};

QString usage()
{
    QStringList forms;
    for (const Command &c : kCommands)
        forms << QStringLiteral("varneth-cli %1 %2").arg(QLatin1String(c.name), QLatin1String(c.arguments)).trimmed();
    return QStringLiteral("usage: ") + forms.join(QStringLiteral(" | "));
}

} // namespace

int main(int argc, char *argv[])
{
    holdStandardStreams();
    // The slips are drawn by a window, so that command runs the widgets: on
    // the offscreen platform unless another is asked for, as it shows no
    // window and needs no display.
    const bool widgets = argc > 1 && qstrcmp(argv[1], "slips") == 0;
    if (widgets && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's notes on the session and on a window no one sees are
    // no message of the command's: only Qt's errors come through.
    if (widgets)
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                err() << "varneth-cli: " << message << Qt::endl;
        });
    const std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    if (widgets)
        QApplication::setFont(ui::programFont());
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return refuse(usage());
    for (const Command &c : kCommands) {
        if (args[0] != QLatin1String(c.name))
            continue;
        if (args.size() - 1 < c.argumentCount || args.size() - 1 > c.argumentCount + c.optionalCount)
            return refuse(usage());
        // A folder, a named pipe or a device is refused before anything
        // opens it (a pipe would keep the command waiting).
        for (qsizetype i = 1; i <= c.fileCount; ++i)
            if (const QString cause = db::notARegularFile(args[i]); !cause.isEmpty())
                return refuse(QStringLiteral("cannot use %1: %2").arg(args[i], cause));
        const int status = c.run(args.mid(1));
        out().flush();
        return status == Done && out().status() != QTextStream::Ok ? reportLost() : status;
    }
    return refuse(QStringLiteral("unknown command \"%1\"; ").arg(args[0]) + usage());
}
