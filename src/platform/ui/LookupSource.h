#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>

#include "platform/db/Dataset.h"

namespace ui {

// A list dataset that turns a key into the text shown for it: the row whose
// key field holds the key gives its list field. Look-up combos and look-up
// grid cells use it. The list is small: it is read whole when asked.
class LookupSource {
public:
    LookupSource() = default;
    LookupSource(db::Dataset* list, const QString& keyField, const QString& listField)
        : m_list(list), m_keyField(keyField), m_listField(listField)
    {
    }

    bool isValid() const { return m_list && m_list->isActive(); }
    db::Dataset* list() const { return m_list; }
    QString keyField() const { return m_keyField; }
    QString listField() const { return m_listField; }

    // Rows of the list, every row read.
    int rowCount() const;
    // The row (0-based) whose key matches `key` (compared as text), -1 for none.
    int rowOf(const QVariant& key) const;
    QVariant keyAt(int row) const;
    QString textAt(int row) const;
    // The list text of `key`; empty when no row has it.
    QString textOf(const QVariant& key) const;

private:
    int fieldIndex(const QString& name) const;

    QPointer<db::Dataset> m_list;
    QString m_keyField;
    QString m_listField;
};

} // namespace ui
