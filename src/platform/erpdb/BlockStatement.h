#pragma once

#include "platform/db/Driver.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace erpdb {

class SqliteSession;

// An anonymous PL/SQL block, run step by step: procedure calls, DML, COMMIT,
// ROLLBACK, NULL and FOR rec IN (select) LOOP ... END LOOP with rec.COLUMN
// references. Its parameters are those of all its statements. It runs as one
// statement: all or nothing since its last COMMIT.
class BlockStatement : public db::DriverStatement {
public:
    BlockStatement(std::shared_ptr<SqliteSession> session, const QString& sql);
    ~BlockStatement() override;

    int parameterCount() const override;
    QString parameterName(int index) const override;
    void bind(int index, const QVariant& value, db::FieldType type) override;

    void execute() override;
    bool next() override { return false; }

    int columnCount() const override { return 0; }
    QString columnName(int) const override { return QString(); }
    db::FieldType columnType(int) const override { return db::FieldType::Unknown; }
    QVariant value(int) const override { return QVariant(); }

    qint64 rowsAffected() const override { return m_rowsAffected; }

    struct Step;

private:
    struct Bound {
        QVariant value;
        db::FieldType type = db::FieldType::Unknown;
    };
    using Values = QHash<QString, Bound>; // upper-case names

    void run(const std::vector<Step>& steps, Values& records);
    void restartTransaction();
    void runStatement(const QString& sql, const Values& records, QList<Values>* rows);

    std::shared_ptr<SqliteSession> m_session;
    std::vector<Step> m_steps;
    QStringList m_parameters;
    Values m_values;
    qint64 m_rowsAffected = 0;
    bool m_ownTransaction = false;
};

} // namespace erpdb
