#pragma once

// Runs the build's erpdb program (ERPDB_PROGRAM, set by the test's target)
// and keeps what it printed.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ErpdbRun {
    int exitCode = -1; // -1: it crashed or did not finish
    QString out;
    QString err;
    bool operator==(const ErpdbRun&) const = default;
};

inline ErpdbRun runErpdb(const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ERPDB_PROGRAM), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString(), QStringLiteral("erpdb did not finish\n")};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
