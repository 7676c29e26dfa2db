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
// parameters and how long it took. Values are never written, nor the
// password of SET ROLE.
class StatementTrace {
public:
    // Null when ERPDB_TRACE is unset or empty: then nothing is traced.
    static std::shared_ptr<StatementTrace> fromEnvironment();

    explicit StatementTrace(const QString& file);

    // `inBlock`: a statement run by an anonymous block, written before the
    // line of the block itself.
    void write(const QString& sql, const QStringList& parameters, qint64 nanoseconds, bool failed,
               bool inBlock);

    // The text as it is written: whitespace collapsed, a SET ROLE password
    // replaced by "***".
    static QString shown(const QString& sql);

    // A statement that writes its line when it has run.
    static std::unique_ptr<db::DriverStatement> traced(std::unique_ptr<db::DriverStatement> inner,
                                                       std::shared_ptr<StatementTrace> trace,
                                                       const QString& sql, bool inBlock);

private:
    QFile m_file;
    std::mutex m_mutex;
};

} // namespace erpdb
