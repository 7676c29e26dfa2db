#pragma once

#include "platform/db/Driver.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace erpdb {

// The statement trace for support staff: when the environment variable
// ERPDB_TRACE names a file, one line per statement the module runs is
// appended to it: time, the statement text on one line, the names of its
// parameters and how long it took, translation and preparing included. A
// statement that returned rows gets a second line once its last row is read
// (or it is closed before): its rows, all its work and the time from its
// start to its last row. Values are never written, nor the password of SET
// ROLE.
class StatementTrace {
public:
    // Null when ERPDB_TRACE is unset or empty: then nothing is traced.
    static std::shared_ptr<StatementTrace> fromEnvironment();

    explicit StatementTrace(const QString& file);

    // `inBlock`: a statement run by an anonymous block, written before the
    // line of the block itself.
    void write(const QString& sql, const QStringList& parameters, qint64 nanoseconds, bool failed,
               bool inBlock);
    // "(N rows, W ms of work) TEXT ... E ms": `last` false when the rows were
    // left unread ("closed after N rows"); E is from the start to the last row.
    void writeRows(const QString& sql, const QStringList& parameters, int rows, bool last,
                   qint64 workNanoseconds, qint64 lastRowNanoseconds, bool inBlock);

    // The text as it is written: whitespace collapsed, a SET ROLE password
    // replaced by "***".
    static QString shown(const QString& sql);

    // A statement that writes its lines when it has run and read its rows;
    // `preparedNanoseconds`: what translating and preparing its text took.
    static std::unique_ptr<db::DriverStatement> traced(std::unique_ptr<db::DriverStatement> inner,
                                                       std::shared_ptr<StatementTrace> trace,
                                                       const QString& sql, bool inBlock,
                                                       qint64 preparedNanoseconds = 0);

private:
    void append(const QString& mark, const QString& sql, const QStringList& parameters,
                qint64 nanoseconds, bool failed);

    QFile m_file;
    std::mutex m_mutex;
};

} // namespace erpdb
