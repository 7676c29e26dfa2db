/*
 * Records statement runs process-wide by wrapping driver statements in a forwarding statement that
 * notes each bound value and each execution. The recorded runs and the installed flag live in one
 * function-local state guarded by a mutex, so statements on several threads can add runs while a
 * test takes them.
 */
#include "StatementRecorder.h"

#include "ForwardingStatement.h"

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

class RecordedStatement final : public ForwardingStatement {
public:
    RecordedStatement(std::unique_ptr<DriverStatement> inner, QString sql)
        : ForwardingStatement(std::move(inner)), m_sql(std::move(sql))
    {
    }

    void bind(int index, const QVariant& value, FieldType type) override
    {
        // Binding on the driver first means a bind that throws is not recorded.
        ForwardingStatement::bind(index, value, type);
        const QString name = parameterName(index);
        // A name written twice is bound twice, with the same value.
        for (StatementRecorder::Bind& bound : m_binds) {
            if (bound.name.compare(name, Qt::CaseInsensitive) == 0) {
                bound = {name, type, value};
                return;
            }
        }
        // The list is kept across executions, so a later run repeats each value that was not bound
        // again.
        m_binds.append({name, type, value});
    }
    void execute() override
    {
        // The run copies the bindings before executing, and a failing run is kept with `failed`
        // set before the error is rethrown.
        StatementRecorder::Run run{m_sql, m_binds, false};
        try {
            ForwardingStatement::execute();
        } catch (...) {
            run.failed = true;
            keep(std::move(run));
            throw;
        }
        keep(std::move(run));
    }

private:
    static void keep(StatementRecorder::Run run)
    {
        State& s = state();
        const std::lock_guard lock(s.mutex);
        s.runs.append(std::move(run));
    }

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
    // The flag is read when the statement is prepared, not when it runs.
    if (!installed())
        return statement;
    return std::make_unique<RecordedStatement>(std::move(statement), sql);
}

} // namespace db
