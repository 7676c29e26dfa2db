#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

// Keeps the one database job that blocks inactive products in line with the
// parameter row about to be saved. Every company with blocking on shares the
// job's number and its hour; the job runs the blocking procedure daily at that
// hour. Runs inside the save's transaction, before the row itself is written.
class JobBloqueio {
public:
    // The dataset is inserting or editing the row. Sets the row's job number.
    // Raises db::Abort when the user declines to move the other companies' hour.
    static void atualiza(db::Dataset& dataset);

    // Q_ValidaJob: the blocking hour of every other company that blocks.
    static const QStringList& validaJob();
    // Q_AtualizaParametrosBloqueio: every other blocking company takes the hour.
    static const QStringList& atualizaParametrosBloqueio();
    static const QStringList& jobExistente();
    // Drops the job being moved to another hour (":numero_job").
    static const QStringList& dropJobAlterado();
    // Drops the job when the last company stops blocking (":JOB").
    static const QStringList& dropJobDesligado();
    static const QStringList& maiorJob();
    static const QStringList& criaJob();
    // What the job runs.
    static QString corpo();
    // The job's interval expression for an hour (fraction of a day).
    static QString intervalo(double hora);
};
