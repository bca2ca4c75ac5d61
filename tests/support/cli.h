#pragma once
// varneth-cli run as a separate process, as a clerk or a script runs it.
// The test target defines VARNETH_CLI as the program's path.

#include <QProcess>
#include <QString>
#include <QStringList>

#ifndef VARNETH_CLI
#error "VARNETH_CLI names the varneth-cli program"
#endif

namespace testcli {

struct Run {
    int status = -1; // -1: it did not end normally
    QString out;
    QString err;
};

inline Run run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VARNETH_CLI), args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace testcli
