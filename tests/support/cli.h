#pragma once
// varneth-cli (or another of the program's tools) run as a separate process,
// as a clerk or a script runs it. The test target defines VARNETH_CLI as the
// program's path.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

#ifndef VARNETH_CLI
#error "VARNETH_CLI names the varneth-cli program"
#endif

namespace cli {

struct Run {
    int status = -1; // -1: it did not end normally
    QString out;
    QString err;
};

// Where its standard output goes: to the test, to a full disk, nowhere (closed).
enum class Output { Read, Full, Closed };

// `workDir`: the folder it runs in (the test's own when empty). `fileLimit`:
// when above 0, no file may grow past that many bytes, so a write there fails
// as on a failing disk.
inline Run start(const QString &program, const QStringList &args, const QString &workDir = {},
                 qint64 fileLimit = 0, Output output = Output::Read)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (output == Output::Full)
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.setChildProcessModifier([fileLimit, output] {
        if (fileLimit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (output == Output::Closed)
            ::close(STDOUT_FILENO);
    });
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline Run run(const QStringList &args, const QString &workDir = {}, qint64 fileLimit = 0,
               Output output = Output::Read)
{
    return start(QStringLiteral(VARNETH_CLI), args, workDir, fileLimit, output);
}

} // namespace cli
