#pragma once

#include <QString>

// Puts one recorded change back as a new write, which the history records
// too, in one transaction: an update gets its columns' old values again, an
// insert is deleted, a deletion is inserted again with its recorded columns.
// Refusals throw db::DbError with the planner's message; nothing is written
// then. The history can be written by anyone with a database login, so its
// table and column names are checked against the recorded tables and their
// real columns before any statement is made of them.
class DesfazerAlteracao {
public:
    static void desfaz(double idHistorico);

    // The parameter row's columns that drive the inactive-product blocking
    // job: a change of them is undone in the parameter editor, whose save
    // keeps the job in line, never here.
    static bool colunaDoJob(const QString& coluna);
};
