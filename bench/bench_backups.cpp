// The cost of the backups: the clerk's first Save of a run on a large
// employer, and the room the backups of a year's file take.
//
//   bench_backups DATABASE [N] [PAUSE_MS]
//
// DATABASE is the employer of bench_reports (the same file serves both): N
// employees (default 100000, about 450 MB) with twelve monthly records each,
// generated when it does not exist.
//
//   save   the file opened as the program opens it (its backup copied and its
//          check run in the background), then, after PAUSE_MS (default 3000:
//          the splash and the clerk's first entries) and at once, the first
//          Save of the run: one changed row in one transaction. Goal: the
//          Save after the pause within 0.2 s. The backups made are removed
//          (the one before them re-encoded to stand alone again).
//   room   a year of 3,000 employees, its twelve months computed as
//          `varneth-cli compute` does, run after run: the backups folder
//          after the twelve runs of one day, and after seven days of such
//          runs (the backups' clock set a day on each time). Goal: about
//          the file's own size. Then the time `varneth-cli restore` takes to
//          put back the oldest backup, the end of the longest chain of
//          patches.

#include "employer.h"

#include "data/connection.h"
#include "data/safekeeping.h"
#include "tax/batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace {

using namespace bench;

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

qint64 folderSize(const QString &folder)
{
    qint64 n = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        n += f.size();
    return n;
}

// One run of the program up to its first Save, `pause` ms after the open.
void firstSave(const QString &path, int pause)
{
    const QStringList before = db::backups(path);
    QElapsedTimer t;
    t.start();
    QString failed;
    {
        db::Connection c(QStringLiteral("bench-save"));
        c.open(path);
        c.keepBackups([&](const QString &, const QString &reason) { failed = reason; });
        const double opened = double(t.nsecsElapsed()) / 1e9;
        // The start-up check, on a thread as the program runs it.
        std::thread check([&] { db::checkFile(path, db::CheckDepth::Quick); });
        QThread::msleep(ulong(pause));
        QElapsedTimer save;
        save.start();
        {
            db::Transaction tr(c);
            c.execute(QStringLiteral("UPDATE employees SET emp_name = emp_name WHERE emp_num = ?"),
                      {QStringLiteral("00007")});
            tr.commit();
        }
        const double saved = double(save.nsecsElapsed()) / 1e9;
        check.join();
        if (!failed.isEmpty())
            die(QStringLiteral("no backup: ") + failed);
        out() << QStringLiteral("  open %1 s; first Save %2 ms after the open: %3 s")
                     .arg(opened, 0, 'f', 3)
                     .arg(pause)
                     .arg(saved, 0, 'f', 3);
        if (pause > 0)
            out() << QStringLiteral(" (goal at most 0.2 s, %1)").arg(saved <= 0.2 ? "met" : "NOT MET");
        out() << Qt::endl;
    }
    const QStringList after = db::backups(path);
    const QString made = after.value(0);
    if (before.contains(made) || made.isEmpty())
        die(QStringLiteral("the Save kept no backup"));
    out() << QStringLiteral("  its backup: %1 MB for a file of %2 MB")
                 .arg(megabytes(QFileInfo(made).size()), 0, 'f', 1)
                 .arg(megabytes(QFileInfo(path).size()), 0, 'f', 1)
          << Qt::endl;
    for (const QString &b : after)
        if (!before.contains(b))
            db::removeBackup(path, b);
}

// One run of `compute` on the month, in this process.
void compute(const QString &path, int month)
{
    db::Connection c(QStringLiteral("bench-compute"));
    c.open(path);
    c.keepBackups([](const QString &, const QString &reason) { die(QStringLiteral("no backup: ") + reason); });
    if (db::checkFile(path, db::CheckDepth::Quick).health != db::Health::Sound)
        die(QStringLiteral("the file is damaged"));
    const tax::BatchResult r = tax::calculate_dist_total_tax(c, month, 2008);
    if (!r.ok())
        die(QStringLiteral("the run failed: ") + r.failure->error.description);
}

void room()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varneth.mdb"));
    QProcess gen;
    gen.start(QStringLiteral(BENCH_BATCH), {QStringLiteral("--generate"), QStringLiteral("3000"), QStringLiteral("12"), path});
    if (!gen.waitForFinished(600000) || gen.exitCode() != 0)
        die(QStringLiteral("cannot generate the year"));
    const QString folder = db::backupFolder(path);
    QDateTime day = QDateTime(QDate(2008, 12, 1), QTime(9, 0)).toUTC();
    for (int d = 1; d <= 7; ++d, day = day.addDays(1)) {
        for (int m = 1; m <= 12; ++m) {
            db::setBackupClockForTests(day.addSecs(60 * m));
            compute(path, m);
        }
        if (d == 1 || d == 7)
            out() << QStringLiteral("  after %1 of twelve runs: %2 backups, %3 MB, for a file of %4 MB (%5 x its size)")
                         .arg(d == 1 ? QStringLiteral("one day") : QStringLiteral("seven days"))
                         .arg(db::backups(path).size())
                         .arg(megabytes(folderSize(folder)), 0, 'f', 1)
                         .arg(megabytes(QFileInfo(path).size()), 0, 'f', 1)
                         .arg(double(folderSize(folder)) / double(QFileInfo(path).size()), 0, 'f', 2)
                  << Qt::endl;
    }
    db::setBackupClockForTests(QDateTime());
    const QString oldest = db::backups(path).last();
    QElapsedTimer t;
    t.start();
    QProcess restore;
    restore.start(QStringLiteral(VARNETH_CLI), {QStringLiteral("restore"), oldest, dir.filePath(QStringLiteral("restored.mdb"))});
    if (!restore.waitForFinished(600000) || restore.exitCode() != 0)
        die(QStringLiteral("cannot restore the oldest backup"));
    out() << QStringLiteral("  varneth-cli restore of the oldest of %1 backups (its check included): %2 s")
                 .arg(db::backups(path).size())
                 .arg(double(t.nsecsElapsed()) / 1e9, 0, 'f', 2)
          << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Arguments a = employerArguments("bench_backups DATABASE [N] [PAUSE_MS]", 3000);
    out() << "save, on " << a.path << " (" << QString::number(megabytes(QFileInfo(a.path).size()), 'f', 0)
          << " MB):" << Qt::endl;
    firstSave(a.path, 0);
    firstSave(a.path, a.count);
    out() << "room, a year of 3,000 employees:" << Qt::endl;
    room();
    return 0;
}
