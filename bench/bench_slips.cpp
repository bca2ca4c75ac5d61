// Times the slips of a month: the detail report's page of every employee
// with a monthly record of January 2008, in one PDF file.
//
//   bench_slips DATABASE [N] [RUNS]
//
// DATABASE is generated with N employees when it does not exist (give
// N = 1000 for the goal below; the default is the large employer's 100000),
// and reused as it is when it does. Each figure is the median of RUNS runs
// (default 3), interleaved:
//
//   window    the detail report window's command (offscreen), with its
//             progress dialog, from the click to the message that the file
//             is saved; and the longest the window went without handling
//             its events meanwhile.
//   command   varneth-cli slips DATABASE 1 2008 OUT.pdf as a process, from
//             its start to its end (its own start-up included).
//
// Goal: 1,000 slips in under 10 s, both ways.

#include "employer.h"

#include "data/calendar.h"
#include "data/connection.h"
#include "reports/detailreport.h"
#include "reports/savefile.h"
#include "ui/font.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

#include <utility>
#include <vector>

namespace {

using namespace bench;

// The window's command into `path`: its seconds and the longest pause of the
// event loop, in seconds.
std::pair<double, double> fromWindow(reports::DetailReport &w, const QString &path)
{
    QFile::remove(path);
    ui::MessageBox::clearShown();
    reports::answerSaveFile(path);
    const auto timed = withPauses([&w] { w.saveSlips(); });
    reports::answerSaveFileWithDialog();
    if (!ui::MessageBox::last().contains(path) || !QFile::exists(path))
        die(QStringLiteral("the slips were not saved: %1").arg(ui::MessageBox::shown().join(QLatin1Char('|'))));
    return timed;
}

double fromCommand(const QString &database, const QString &path)
{
    QFile::remove(path);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral(VARNETH_CLI), {QStringLiteral("slips"), database, QStringLiteral("1"), QStringLiteral("2008"), path});
    if (!p.waitForFinished(600000) || p.exitCode() != 0 || !QFile::exists(path))
        die(QStringLiteral("varneth-cli slips failed: %1").arg(QString::fromUtf8(p.readAllStandardError())));
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(ui::programFont());
    const Arguments args = employerArguments("bench_slips DATABASE [N] [RUNS]", 3);
    calendar::setCurrentYearForTests(2008);
    ui::MessageBox::setRecording(true);
    db::Connection::app().open(args.path);
    const int slips = int(reports::DetailReport::slipNumbers(QStringLiteral("01"), QStringLiteral("2008")).size());

    reports::DetailReport window(i18n::Lang::Arabic);
    window.show();
    window.findChild<QLineEdit *>(QStringLiteral("txt_month_from"))->setText(QStringLiteral("1"));
    window.findChild<QLineEdit *>(QStringLiteral("txt_year_from"))->setText(QStringLiteral("2008"));
    const QString pdf = args.path + QStringLiteral(".slips.pdf");

    std::vector<double> inWindow, pauses, byCommand;
    qint64 bytes = 0;
    for (int r = 0; r < args.count; ++r) {
        const auto [secs, pause] = fromWindow(window, pdf);
        inWindow.push_back(secs);
        pauses.push_back(pause);
        bytes = QFileInfo(pdf).size();
        byCommand.push_back(fromCommand(args.path, pdf));
    }
    QFile::remove(pdf);
    db::Connection::app().close();

    const double w = median(inWindow), c = median(byCommand);
    out() << QStringLiteral("%1: %2 slips of January 2008 (%3 MB), median of %4 runs")
                 .arg(QFileInfo(args.path).fileName())
                 .arg(slips)
                 .arg(bytes / 1e6, 0, 'f', 1)
                 .arg(args.count)
          << Qt::endl;
    out() << QStringLiteral("  window command:  %1 s (%2 slips/s), longest pause %3 s").arg(w, 0, 'f', 2).arg(slips / w, 0, 'f', 0).arg(median(pauses), 0, 'f', 3)
          << Qt::endl;
    out() << QStringLiteral("  varneth-cli:     %1 s (%2 slips/s)").arg(c, 0, 'f', 2).arg(slips / c, 0, 'f', 0) << Qt::endl;
    out() << QStringLiteral("  goal: 1,000 slips in under 10 s") << Qt::endl;
    return 0;
}
