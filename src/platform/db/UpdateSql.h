#pragma once

#include "FieldType.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <span>

namespace db {

class Dataset;

enum class UpdateKind { Modify, Insert, Delete };

// The insert, modify and delete statements that write a dataset's cached
// changes. ":COLUMN" binds the row's new value, ":OLD_COLUMN" the value as read.
// A statement made only of comments and blanks writes nothing.
class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr);

    QString databaseName() const { return m_alias; }
    void setDatabaseName(const QString& alias) { m_alias = alias; }

    QStringList sql(UpdateKind kind) const;
    void setSql(UpdateKind kind, const QStringList& lines);
    QStringList modifySql() const { return sql(UpdateKind::Modify); }
    QStringList insertSql() const { return sql(UpdateKind::Insert); }
    QStringList deleteSql() const { return sql(UpdateKind::Delete); }

    // Gives the value of a field of the row being written: `old` asks for the
    // value as read. Returns false when the dataset has no such field.
    using ValueLookup =
        std::function<bool(const QString& field, bool old, QVariant& value, FieldType& type)>;

    // Writes one row for the kind. The statement of each kind is prepared once
    // and reused for every row.
    void apply(UpdateKind kind, const ValueLookup& lookup);
    // Writes the current row of the dataset.
    void apply(Dataset& dataset, UpdateKind kind);
    // Writes one row of the dataset given its values and its values as read, in
    // the dataset's field order (a missing value is null). The parameter to field
    // mapping is resolved once per statement and field list.
    void applyRow(const Dataset& dataset, UpdateKind kind, const QVariantList& values,
                  const QVariantList& oldValues);
    void applyRow(const Dataset& dataset, UpdateKind kind, std::span<const QVariant> values,
                  std::span<const QVariant> oldValues);

    ~UpdateSql() override;

private:
    struct Private;
    QString m_alias = QStringLiteral("Data_Base");
    QStringList m_sql[3];
    std::unique_ptr<Private> d;
};

} // namespace db
