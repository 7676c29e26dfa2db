#pragma once

#include "Dataset.h"
#include "Param.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace db {

class Connection;

// A statement on an aliased connection. The text is a list of lines; named
// parameters ":NAME" are found in it (outside quotes and comments) and matched
// case-insensitively. As a dataset it reads its rows lazily.
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    Query(const QString& alias, const QStringList& sql, QObject* parent = nullptr);
    ~Query() override;

    QString databaseName() const; // the alias
    void setDatabaseName(const QString& alias);
    Connection& connection() const;

    QStringList sql() const;
    // Changing the text closes the query and re-reads the parameter list;
    // values of parameters that keep their name are kept.
    void setSql(const QStringList& lines);
    void setSql(const QString& text); // split on line breaks

    int paramCount() const;
    Param& param(int index);
    // Case-insensitive; throws DbError ("Parameter 'X' not found").
    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);

    // Runs a statement that returns no rows (insert, update, delete, block).
    void execSql();
    qint64 rowsAffected() const;

protected:
    std::vector<ColumnInfo> openSource() override;
    bool fetchRow(QVariant* values) override;
    void closeSource() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Runs one statement through a temporary query that lives for one scope.
class TempQuery {
public:
    explicit TempQuery(const QString& alias = QStringLiteral("Data_Base"))
        : m_query(std::make_unique<Query>())
    {
        m_query->setDatabaseName(alias);
    }
    Query* operator->() { return m_query.get(); }
    Query& operator*() { return *m_query; }

private:
    std::unique_ptr<Query> m_query;
};

} // namespace db
