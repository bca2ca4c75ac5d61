#pragma once
// Runs varneth-cli (VARNETH_CLI) and reads what it said; the hash of a file
// to show it unchanged.

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <csignal>

#include <sys/resource.h>

namespace cli {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// `workDir`: the folder it runs in (the test's own when empty). `fileLimit`:
// when above 0, no file may grow past that many bytes, so a write there fails
// as on a failing disk.
inline Run run(const QStringList &args, const QString &workDir = {}, qint64 fileLimit = 0)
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
    p.start(QStringLiteral(VARNETH_CLI), args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace cli
