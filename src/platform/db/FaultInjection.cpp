/*
 * Keeps one process-wide test state that counts and records each execute of a watched statement
 * and, once a failure is armed, throws a copy of the armed DbError from the chosen one. watch
 * wraps statements in WatchedStatement only after install, and its execute calls beforeExecute
 * first, so the inner statement does not run when the error is thrown. failNth and failMatching
 * both reset before arming, so counting restarts and one failure at most is armed.
 */
#include "FaultInjection.h"

#include "ForwardingStatement.h"

#include <QRegularExpression>
#include <optional>

namespace db {

namespace {

struct State {
    bool installed = false;
    int executed = 0;
    QStringList texts;
    int failAt = 0; // 1-based among the statements run since the reset
    QRegularExpression pattern;
    std::optional<DbError> error;
    bool fired = false;
};

State& state()
{
    static State s;
    return s;
}

// Raises the armed error when this run is the one chosen.
void beforeExecute(const QString& sql)
{
    State& s = state();
    // Counted and recorded before the failure test, so the statement that fails is included in
    // executed() and executedTexts().
    ++s.executed;
    s.texts << sql;
    // After the one failure has fired, later statements pass but are still counted.
    if (!s.error || s.fired)
        return;
    // A positive failAt takes precedence over the pattern: after failNth(3) the third execute
    // since the reset fails. failMatching leaves failAt at 0, so the pattern decides.
    const bool chosen = s.failAt > 0 ? s.executed == s.failAt : s.pattern.match(sql).hasMatch();
    if (!chosen)
        return;
    s.fired = true;
    DbError error = *s.error;
    // The thrown copy names the statement with its whitespace collapsed; the armed error itself
    // stays unchanged.
    error.inStatement(sql.simplified());
    throw error;
}

class WatchedStatement final : public ForwardingStatement {
public:
    WatchedStatement(std::unique_ptr<DriverStatement> inner, QString sql)
        : ForwardingStatement(std::move(inner)), m_sql(std::move(sql))
    {
    }

    void execute() override
    {
        beforeExecute(m_sql);
        ForwardingStatement::execute();
    }

private:
    QString m_sql;
};

} // namespace

void FaultInjection::install()
{
    state().installed = true;
}

bool FaultInjection::installed()
{
    return state().installed;
}

void FaultInjection::failNth(int n, const DbError& error)
{
    reset();
    State& s = state();
    s.failAt = n;
    s.error = error;
}

void FaultInjection::failMatching(const QString& pattern, const DbError& error)
{
    reset();
    State& s = state();
    s.pattern = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
    s.error = error;
}

void FaultInjection::reset()
{
    State& s = state();
    s.executed = 0;
    s.texts.clear();
    s.failAt = 0;
    s.pattern = QRegularExpression();
    s.error.reset();
    s.fired = false;
}

int FaultInjection::executed()
{
    return state().executed;
}

QStringList FaultInjection::executedTexts()
{
    return state().texts;
}

bool FaultInjection::fired()
{
    return state().fired;
}

std::unique_ptr<DriverStatement> FaultInjection::watch(std::unique_ptr<DriverStatement> statement,
                                                       const QString& sql)
{
    if (!state().installed)
        return statement;
    return std::make_unique<WatchedStatement>(std::move(statement), sql);
}

} // namespace db
