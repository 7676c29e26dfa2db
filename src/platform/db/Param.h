#pragma once

#include "FieldType.h"

#include <QString>
#include <QVariant>

namespace db {

// A named parameter (":NAME") of a statement, with a typed value.
class Param {
public:
    explicit Param(const QString& name) : m_name(name) {}

    QString name() const { return m_name; }
    FieldType type() const { return m_type; }
    QVariant value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    void setFloat(double v) { set(v, FieldType::Float); }
    void setInteger(qint64 v) { set(v, FieldType::Integer); }
    void setText(const QString& v) { set(v, FieldType::Text); }
    void setDateTime(const QDateTime& v) { set(v, FieldType::DateTime); }
    // Keeps the type (if any) and binds null.
    void clear() { m_value = QVariant(); }
    void setValue(const QVariant& v, FieldType type) { set(v, type); }

private:
    void set(const QVariant& v, FieldType t)
    {
        m_value = v;
        m_type = t;
    }

    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

} // namespace db
