/*
 * Supplies the Dataset hooks for an in-memory dataset: openSource hands over the declared columns,
 * fetchRow reports no rows to read, and closeSource has nothing to release.
 */
#include "MemDataset.h"

#include "DbError.h"

namespace db {

MemDataset::MemDataset(QObject* parent) : Dataset(parent) {}

MemDataset::~MemDataset() = default;

void MemDataset::addField(const QString& name, FieldType type, int size)
{
    if (isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on an open dataset"));
    // Names compare case-insensitively, so "Code" and "CODE" cannot both be declared.
    for (const ColumnInfo& column : m_columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            throw DbError(QStringLiteral("Duplicate field name '%1'").arg(name));
    }
    m_columns.push_back({name, type, size});
}

void MemDataset::clearFields()
{
    if (isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_columns.clear();
}

std::vector<Dataset::ColumnInfo> MemDataset::openSource()
{
    // Opening with no declared field throws, so an open MemDataset always has columns.
    if (m_columns.empty())
        throw DbError(QStringLiteral("Dataset has no fields"));
    return m_columns;
}

// The rows are the ones inserted while open: there is nothing to read.
bool MemDataset::fetchRow(QVariant*)
{
    return false;
}

void MemDataset::closeSource() {}

} // namespace db
