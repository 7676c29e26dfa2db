#include "StatementRecorder.h"

#include "Driver.h"

#include <mutex>

namespace db {

namespace {

struct State {
    std::mutex mutex;
    bool installed = false;
    QList<StatementRecorder::Run> runs;
};

State& state()
{
    static State s;
    return s;
}

class RecordedStatement final : public DriverStatement {
public:
    RecordedStatement(std::unique_ptr<DriverStatement> inner, QString sql)
        : m_inner(std::move(inner)), m_sql(std::move(sql))
    {
    }

    int parameterCount() const override { return m_inner->parameterCount(); }
    QString parameterName(int index) const override { return m_inner->parameterName(index); }
    void bind(int index, const QVariant& value, FieldType type) override
    {
        m_inner->bind(index, value, type);
        const QString name = m_inner->parameterName(index);
        // A name written twice is bound twice, with the same value.
        for (StatementRecorder::Bind& bound : m_binds) {
            if (bound.name.compare(name, Qt::CaseInsensitive) == 0) {
                bound = {name, type, value};
                return;
            }
        }
        m_binds.append({name, type, value});
    }
    void execute() override
    {
        StatementRecorder::Run run{m_sql, m_binds, false};
        try {
            m_inner->execute();
        } catch (...) {
            run.failed = true;
            keep(std::move(run));
            throw;
        }
        keep(std::move(run));
    }
    bool next() override { return m_inner->next(); }
    int columnCount() const override { return m_inner->columnCount(); }
    QString columnName(int index) const override { return m_inner->columnName(index); }
    FieldType columnType(int index) const override { return m_inner->columnType(index); }
    int columnSize(int index) const override { return m_inner->columnSize(index); }
    int columnScale(int index) const override { return m_inner->columnScale(index); }
    QVariant value(int index) const override { return m_inner->value(index); }
    void readRow(QVariant* values) const override { m_inner->readRow(values); }
    qint64 rowsAffected() const override { return m_inner->rowsAffected(); }

private:
    static void keep(StatementRecorder::Run run)
    {
        State& s = state();
        const std::lock_guard lock(s.mutex);
        s.runs.append(std::move(run));
    }

    std::unique_ptr<DriverStatement> m_inner;
    QString m_sql;
    QList<StatementRecorder::Bind> m_binds;
};

} // namespace

void StatementRecorder::install()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.installed = true;
}

bool StatementRecorder::installed()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.installed;
}

QList<StatementRecorder::Run> StatementRecorder::take()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return std::exchange(s.runs, {});
}

std::unique_ptr<DriverStatement>
StatementRecorder::watch(std::unique_ptr<DriverStatement> statement, const QString& sql)
{
    if (!installed())
        return statement;
    return std::make_unique<RecordedStatement>(std::move(statement), sql);
}

} // namespace db
