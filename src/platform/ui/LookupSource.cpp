/*
 * Looks keys up in a list dataset by reading it whole and scanning it row by row, then formats the
 * list field of the matching row for display; textOf chains rowOf and textAt.
 */
#include "LookupSource.h"

#include "FieldText.h"
#include "platform/db/Field.h"

namespace ui {

int LookupSource::fieldIndex(const QString& name) const
{
    // An unknown field name and an inactive list both give -1.
    const db::Field* field = isValid() ? m_list->findField(name) : nullptr;
    return field ? field->index() : -1;
}

int LookupSource::rowCount() const
{
    if (!isValid())
        return 0;
    // Fetches in batches of 256 until nothing is left, so every row is counted and scanned.
    while (m_list->canFetchMore())
        m_list->fetchMore(256);
    return m_list->fetchedCount();
}

int LookupSource::rowOf(const QVariant& key) const
{
    const int keyIndex = fieldIndex(m_keyField);
    // A missing key field and a null or invalid key both give no row.
    if (keyIndex < 0 || !key.isValid() || key.isNull())
        return -1;
    // Keys are compared through db::variantToText, so the first row whose key reads as the same
    // text wins.
    const QString wanted = db::variantToText(key);
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (db::variantToText(m_list->valueAt(row, keyIndex)) == wanted)
            return row;
    }
    return -1;
}

QVariant LookupSource::keyAt(int row) const
{
    return isValid() ? m_list->valueAt(row, fieldIndex(m_keyField)) : QVariant();
}

QString LookupSource::textAt(int row) const
{
    const int index = fieldIndex(m_listField);
    if (index < 0)
        return QString();
    const db::Field* field = m_list->field(index);
    return FieldText::display(m_list->valueAt(row, index), field->type(), field->displayFormat());
}

QString LookupSource::textOf(const QVariant& key) const
{
    const int row = rowOf(key);
    return row < 0 ? QString() : textAt(row);
}

} // namespace ui
