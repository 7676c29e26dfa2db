#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace fake {

// Rows a scripted statement returns: listed, or made on demand for big sets.
struct ResultSet {
    std::vector<std::pair<QString, db::FieldType>> columns;
    std::vector<QVariantList> rows;
    qint64 generatedRows = 0;
    std::function<QVariant(qint64 row, int column)> generator;
};

struct Bind {
    QString name;
    QVariant value;
    db::FieldType type;
};

struct Executed {
    QString sql;
    std::vector<Bind> binds;
    // "NAME=value" for every bind, in order, separated by blanks; null is "null",
    // texts are quoted: "ID=12 NOME='abc' OLD_ID=null".
    QString bindText() const;
};

// What every fake driver of the process shares: the script and the log.
class FakeDatabase {
public:
    static FakeDatabase& instance();
    void reset();

    // A statement whose text contains `sqlPart` returns these rows (first match;
    // the same `sqlPart` again replaces its rows).
    void setResult(const QString& sqlPart, ResultSet result);
    // A statement whose text contains `sqlPart` fails with `message`.
    void failOn(const QString& sqlPart, const QString& message);
    void clearFailures();

    const ResultSet* resultFor(const QString& sql) const;
    QString failureFor(const QString& sql) const;

    // Statements run, plus "START TRANSACTION", "COMMIT" and "ROLLBACK" entries.
    std::vector<Executed> executed;
    QStringList executedSql() const;

    qint64 nextCalls = 0;
    int opens = 0;
    int closes = 0;
    int attaches = 0;
    int detaches = 0;
    int prepares = 0;
    qint64 rowsAffected = 1;
    QStringList lastOpenParameters;

private:
    std::vector<std::pair<QString, ResultSet>> m_results;
    std::vector<std::pair<QString, QString>> m_failures;
};

} // namespace fake
