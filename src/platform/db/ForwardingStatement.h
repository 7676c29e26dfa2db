#pragma once

#include "Driver.h"

#include <memory>

namespace db {

// A statement that hands every call to the one it wraps: the base of the
// wrappers that watch statements (tests' failures and recordings, the trace),
// which override only what they watch.
class ForwardingStatement : public DriverStatement {
public:
    explicit ForwardingStatement(std::unique_ptr<DriverStatement> inner) : m_inner(std::move(inner))
    {
    }

    int parameterCount() const override { return m_inner->parameterCount(); }
    QString parameterName(int index) const override { return m_inner->parameterName(index); }
    void bind(int index, const QVariant& value, FieldType type) override
    {
        m_inner->bind(index, value, type);
    }
    void execute() override { m_inner->execute(); }
    bool next() override { return m_inner->next(); }
    int columnCount() const override { return m_inner->columnCount(); }
    QString columnName(int index) const override { return m_inner->columnName(index); }
    FieldType columnType(int index) const override { return m_inner->columnType(index); }
    int columnSize(int index) const override { return m_inner->columnSize(index); }
    int columnScale(int index) const override { return m_inner->columnScale(index); }
    QVariant value(int index) const override { return m_inner->value(index); }
    void readRow(QVariant* values) const override { m_inner->readRow(values); }
    qint64 rowsAffected() const override { return m_inner->rowsAffected(); }

protected:
    DriverStatement& inner() const { return *m_inner; }

private:
    std::unique_ptr<DriverStatement> m_inner;
};

} // namespace db
