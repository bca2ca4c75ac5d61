#pragma once
// varneth-cli (or another of the program's tools) run as a separate process,
// as a clerk or a script runs it. The test target defines VARNETH_CLI as the
// program's path.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>

#ifndef VARNETH_CLI
#error "VARNETH_CLI names the varneth-cli program"
#endif

namespace cli {

struct Run {
    int status = -1; // -1: it did not end normally
    QString out;
    QString err;
};

// `workDir`: the folder it runs in (the test's own when empty). `fileLimit`:
// when above 0, no file may grow past that many bytes, so a write there fails
// as on a failing disk.
inline Run start(const QString &program, const QStringList &args, const QString &workDir = {},
                 qint64 fileLimit = 0)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (fileLimit > 0) {
        p.setChildProcessModifier([fileLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline Run run(const QStringList &args, const QString &workDir = {}, qint64 fileLimit = 0)
{
    return start(QStringLiteral(VARNETH_CLI), args, workDir, fileLimit);
}

} // namespace cli
