#include "StatementTrace.h"

#include "platform/db/SqlTokenizer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

// Forwards everything to the statement it wraps and times execute().
class TracedStatement : public db::DriverStatement {
public:
    TracedStatement(std::unique_ptr<db::DriverStatement> inner,
                    std::shared_ptr<StatementTrace> trace, const QString& sql, bool inBlock)
        : m_inner(std::move(inner)), m_trace(std::move(trace)), m_sql(sql), m_inBlock(inBlock)
    {
    }

    int parameterCount() const override { return m_inner->parameterCount(); }
    QString parameterName(int index) const override { return m_inner->parameterName(index); }
    void bind(int index, const QVariant& value, db::FieldType type) override
    {
        m_inner->bind(index, value, type);
    }
    void execute() override
    {
        QElapsedTimer timer;
        timer.start();
        try {
            m_inner->execute();
        } catch (...) {
            log(timer.nsecsElapsed(), true);
            throw;
        }
        log(timer.nsecsElapsed(), false);
    }
    bool next() override { return m_inner->next(); }
    int columnCount() const override { return m_inner->columnCount(); }
    QString columnName(int index) const override { return m_inner->columnName(index); }
    db::FieldType columnType(int index) const override { return m_inner->columnType(index); }
    QVariant value(int index) const override { return m_inner->value(index); }
    void readRow(QVariant* values) const override { m_inner->readRow(values); }
    qint64 rowsAffected() const override { return m_inner->rowsAffected(); }

private:
    void log(qint64 nanoseconds, bool failed)
    {
        QStringList names;
        for (int i = 0; i < m_inner->parameterCount(); ++i)
            names << m_inner->parameterName(i);
        m_trace->write(m_sql, names, nanoseconds, failed, m_inBlock);
    }

    std::unique_ptr<db::DriverStatement> m_inner;
    std::shared_ptr<StatementTrace> m_trace;
    QString m_sql;
    bool m_inBlock;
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
    QStringList names;
    for (const QString& name : parameters)
        names << u':' + name;
    const QString line =
        QStringLiteral("%1\t%2%3\t%4\t%5 ms%6\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                 inBlock ? QStringLiteral("(in block) ") : QString(), shown(sql), names.join(u' '),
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
                       std::shared_ptr<StatementTrace> trace, const QString& sql, bool inBlock)
{
    return std::make_unique<TracedStatement>(std::move(inner), std::move(trace), sql, inBlock);
}

} // namespace erpdb
