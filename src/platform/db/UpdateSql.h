#pragma once

#include "FieldType.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <span>

namespace db {

class Dataset;

enum class UpdateKind { Modify, Insert, Delete };

// The insert, modify and delete statements that write a dataset's changes.
// ":COLUMN" binds the row's new value, ":OLD_COLUMN" the value as read; a
// parameter that names no field of the dataset binds null.
//
// Each statement writes exactly one row: one that writes none (the row was
// changed or deleted by another user since it was read) or more than one
// fails with a DbError, and the caller rolls its transaction back. A statement
// made only of comments and blanks writes nothing, by design, and never fails.
//
// Statements are prepared once on the connection's driver and reused for every
// row until the text or the alias changes or the connection closes.
class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr);
    ~UpdateSql() override;

    QString databaseName() const { return m_alias; }
    void setDatabaseName(const QString& alias);

    QStringList sql(UpdateKind kind) const;
    void setSql(UpdateKind kind, const QStringList& lines);
    QStringList modifySql() const { return sql(UpdateKind::Modify); }
    QStringList insertSql() const { return sql(UpdateKind::Insert); }
    QStringList deleteSql() const { return sql(UpdateKind::Delete); }

    // Writes one row of the dataset given its values and its values as read, in
    // the dataset's field order (a missing value is null). The parameter to field
    // mapping is resolved once per statement and field list.
    void applyRow(const Dataset& dataset, UpdateKind kind, std::span<const QVariant> values,
                  std::span<const QVariant> oldValues);

private:
    struct Private;
    QString m_alias = QStringLiteral("Data_Base");
    QStringList m_sql[3];
    std::unique_ptr<Private> d;
};

} // namespace db
