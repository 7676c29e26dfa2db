#include "StatementTrace.h"

#include "platform/db/ForwardingStatement.h"
#include "platform/db/SqlTokenizer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

// Forwards everything to the statement it wraps and times all its work: the
// line of a run is written when execute() returns (with the translation and
// preparing of the text the first time); a run that returned rows gets a
// second line when its last row has been read, or when it is closed or run
// again before, with every step and row read counted.
class TracedStatement : public db::ForwardingStatement {
public:
    TracedStatement(std::unique_ptr<db::DriverStatement> inner,
                    std::shared_ptr<StatementTrace> trace, const QString& sql, bool inBlock,
                    qint64 preparedNs)
        : ForwardingStatement(std::move(inner)), m_trace(std::move(trace)), m_sql(sql),
          m_inBlock(inBlock), m_preparedNs(preparedNs)
    {
    }
    ~TracedStatement() override { endRows(false); }

    void execute() override
    {
        endRows(false);
        m_started.start();
        const qint64 prepared = std::exchange(m_preparedNs, 0);
        try {
            inner().execute();
        } catch (...) {
            log(prepared + m_started.nsecsElapsed(), true);
            throw;
        }
        m_workNs = prepared + m_started.nsecsElapsed();
        m_sincePrepared = prepared;
        log(m_workNs, false);
        m_rows = 0;
        m_lastRowNs = m_workNs;
        m_reading = inner().columnCount() > 0;
    }
    bool next() override
    {
        const qint64 before = m_started.nsecsElapsed();
        bool row = false;
        try {
            row = inner().next();
        } catch (...) {
            m_workNs += m_started.nsecsElapsed() - before;
            endRows(false);
            throw;
        }
        const qint64 now = m_started.nsecsElapsed();
        m_workNs += now - before;
        if (row) {
            ++m_rows;
            m_lastRowNs = m_sincePrepared + now;
        } else {
            endRows(true);
        }
        return row;
    }
    QVariant value(int index) const override
    {
        const qint64 before = m_started.nsecsElapsed();
        QVariant result = inner().value(index);
        m_workNs += m_started.nsecsElapsed() - before;
        return result;
    }
    void readRow(QVariant* values) const override
    {
        const qint64 before = m_started.nsecsElapsed();
        inner().readRow(values);
        m_workNs += m_started.nsecsElapsed() - before;
    }

private:
    QStringList names() const
    {
        QStringList names;
        for (int i = 0; i < inner().parameterCount(); ++i)
            names << inner().parameterName(i);
        return names;
    }
    void log(qint64 nanoseconds, bool failed)
    {
        m_trace->write(m_sql, names(), nanoseconds, failed, m_inBlock);
    }
    // `last`: the last row was read; otherwise the rows were left unread.
    void endRows(bool last)
    {
        if (!m_reading)
            return;
        m_reading = false;
        m_trace->writeRows(m_sql, names(), m_rows, last, m_workNs, m_lastRowNs, m_inBlock);
    }

    std::shared_ptr<StatementTrace> m_trace;
    QString m_sql;
    bool m_inBlock;
    qint64 m_preparedNs;        // translating and preparing, until the first run
    qint64 m_sincePrepared = 0; // of this run: the preparing before its start
    QElapsedTimer m_started;    // this run's execute()
    mutable qint64 m_workNs = 0;
    qint64 m_lastRowNs = 0;
    int m_rows = 0;
    bool m_reading = false; // rows of this run may still come
};

} // namespace

std::shared_ptr<StatementTrace> StatementTrace::fromEnvironment()
{
    const QString file = qEnvironmentVariable("ERPDB_TRACE");
    if (file.isEmpty())
        return nullptr;
    return std::make_shared<StatementTrace>(file);
}

StatementTrace::StatementTrace(const QString& file) : m_file(file) {}

QString StatementTrace::shown(const QString& sql)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    QList<SqlToken> kept;
    int i = SqlTokenizer::skipBlank(tokens, 0);
    const bool setRole = i < tokens.size() && tokens[i].isWord(u"SET");
    for (const SqlToken& token : tokens) {
        kept.append(token);
        // SET ROLE r IDENTIFIED BY pw: nothing after BY is written.
        if (setRole && token.isWord(u"BY")) {
            kept.append(SqlToken{SqlToken::Space, QStringLiteral(" ")});
            kept.append(SqlToken{SqlToken::Symbol, QStringLiteral("***")});
            break;
        }
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return SqlTokenizer::join(kept).replace(blanks, QStringLiteral(" ")).trimmed();
}

void StatementTrace::write(const QString& sql, const QStringList& parameters, qint64 nanoseconds,
                           bool failed, bool inBlock)
{
    append(inBlock ? QStringLiteral("(in block) ") : QString(), sql, parameters, nanoseconds,
           failed);
}

void StatementTrace::writeRows(const QString& sql, const QStringList& parameters, int rows,
                               bool last, qint64 workNanoseconds, qint64 lastRowNanoseconds,
                               bool inBlock)
{
    const QString mark = QStringLiteral("(%1%2 %3, %4 ms of work) ")
                             .arg(last ? QString() : QStringLiteral("closed after "))
                             .arg(rows)
                             .arg(rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"),
                                  QString::number(double(workNanoseconds) / 1e6, 'f', 3));
    append((inBlock ? QStringLiteral("(in block) ") : QString()) + mark, sql, parameters,
           lastRowNanoseconds, false);
}

void StatementTrace::append(const QString& mark, const QString& sql, const QStringList& parameters,
                            qint64 nanoseconds, bool failed)
{
    QStringList names;
    for (const QString& name : parameters)
        names << u':' + name;
    const QString line =
        QStringLiteral("%1\t%2%3\t%4\t%5 ms%6\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                 mark, shown(sql), names.join(u' '),
                 QString::number(double(nanoseconds) / 1e6, 'f', 3),
                 failed ? QStringLiteral(" failed") : QString());
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Opened on first use, in append mode: processes share one trace file.
    if (!m_file.isOpen() && !m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    m_file.write(line.toUtf8());
    m_file.flush();
}

std::unique_ptr<db::DriverStatement>
StatementTrace::traced(std::unique_ptr<db::DriverStatement> inner,
                       std::shared_ptr<StatementTrace> trace, const QString& sql, bool inBlock,
                       qint64 preparedNanoseconds)
{
    return std::make_unique<TracedStatement>(std::move(inner), std::move(trace), sql, inBlock,
                                             preparedNanoseconds);
}

} // namespace erpdb
