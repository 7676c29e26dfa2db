#pragma once

#include "FieldType.h"

#include <QString>
#include <QVariant>

namespace db {

class Dataset;

// A column of a dataset, bound to the dataset's current row.
class Field {
public:
    Field(Dataset* dataset, int index, const QString& name, FieldType type, int size,
          int scale = -1);

    Dataset* dataset() const { return m_dataset; }
    int index() const { return m_index; }
    QString name() const { return m_name; }
    FieldType type() const { return m_type; }
    // A text's length in characters; a number's precision in digits. 0 when
    // the column declares none.
    int size() const { return m_size; }
    // A number's digits after the decimal point as the column declares them
    // (0: whole numbers); -1 when it declares none.
    int scale() const { return m_scale; }
    bool isBlob() const { return m_type == FieldType::Blob; }

    // Current value of the current row (null: invalid QVariant).
    QVariant value() const;
    // Value as read from the database (before cached changes).
    QVariant oldValue() const;
    bool isNull() const;

    QString asString() const;     // null gives ""
    double asFloat() const;       // null gives 0
    qint64 asInteger() const;     // null gives 0
    QDateTime asDateTime() const; // null gives an invalid QDateTime

    // Throws DbError unless the dataset is editing or inserting. Converts to the
    // field's type; an empty text sets null. Fires the field-change event.
    void setValue(const QVariant& value);
    void clear();

    // Blob content changed since it was read (for the row's change test).
    bool isBlobModified() const;

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    Dataset* m_dataset;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_scale;
    QString m_displayFormat;
    QString m_displayLabel;
    bool m_readOnly = false;
};

} // namespace db
