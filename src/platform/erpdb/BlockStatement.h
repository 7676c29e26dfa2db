#pragma once

#include "platform/db/Driver.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace erpdb {

class OracleDialect;

// What a block needs of the connection it runs on: the embedded database's
// session and the server's alike.
class BlockSession {
public:
    virtual ~BlockSession() = default;
    virtual const OracleDialect& dialect() const = 0;
    // One step of a block, prepared as any statement (traced as a step).
    virtual std::unique_ptr<db::DriverStatement> prepare(const QString& sql, bool inBlock) = 0;
    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void savepoint(const char* name) = 0;
    virtual void rollbackToSavepoint(const char* name) = 0;
    virtual void releaseSavepoint(const char* name) = 0;
};

// An anonymous PL/SQL block, run step by step: procedure calls, DML, COMMIT,
// ROLLBACK, NULL and FOR rec IN (select) LOOP ... END LOOP with rec.COLUMN
// references. Its parameters are those of all its statements. It runs as one
// statement: all or nothing since its last COMMIT.
class BlockStatement : public db::DriverStatement {
public:
    BlockStatement(std::shared_ptr<BlockSession> session, const QString& sql);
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

    std::shared_ptr<BlockSession> m_session;
    std::vector<Step> m_steps;
    QStringList m_parameters;
    Values m_values;
    qint64 m_rowsAffected = 0;
    bool m_ownTransaction = false;
};

} // namespace erpdb
