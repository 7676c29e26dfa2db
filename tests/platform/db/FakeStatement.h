#pragma once

#include "platform/db/Driver.h"

#include <vector>

namespace fake {

struct ResultSet;

// A statement of the fake driver: finds its ":NAME" parameters with a plain
// pattern, logs each execution with its binds and serves the scripted rows.
class FakeStatement : public db::DriverStatement {
public:
    explicit FakeStatement(const QString& sql);

    int parameterCount() const override;
    QString parameterName(int index) const override;
    void bind(int index, const QVariant& value, db::FieldType type) override;
    void execute() override;
    bool next() override;
    int columnCount() const override;
    QString columnName(int index) const override;
    db::FieldType columnType(int index) const override;
    QVariant value(int index) const override;
    qint64 rowsAffected() const override;

private:
    QString m_sql;
    QStringList m_names;
    std::vector<QVariant> m_values;
    std::vector<db::FieldType> m_types;
    ResultSet const* m_result = nullptr;
    qint64 m_row = -1;
    qint64 m_rowsAffected = 0;
};

} // namespace fake
