/*
 * Converts values to a field's type on write and reads the dataset's current row through a Field.
 * setValue checks the dataset's state and then passes the value through convert, which turns null,
 * invalid and empty text into null and dispatches on the field type to helpers that throw DbError
 * on values they cannot read. The as... accessors read the value by reference, return at once when
 * it already holds the wanted type, and otherwise use the same helpers.
 */
#include "Field.h"

#include "Dataset.h"
#include "DbError.h"

#include <cmath>

namespace db {

namespace {

bool isEmptyText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

QVariant toInteger(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        // Trimmed, so " 42 " gives 42; "12.5" fails toLongLong and throws rather than rounding.
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (ok)
            return QVariant(v);
        throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        throw DbError(
            QStringLiteral("'%1' is not a valid integer value").arg(variantToText(value)));
    // Non-text numbers are rounded half away from zero: 2.5 gives 3, -2.5 gives -3.
    return QVariant(qint64(std::llround(v)));
}

// Numbers typed as text use the C locale: "12.5", never "12,5".
QVariant toFloat(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double v = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return QVariant(v);
        throw DbError(
            QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
    }
    // A date and time becomes its day count, so midnight on 31 December 1899 gives 1.0.
    if (value.typeId() == QMetaType::QDateTime)
        return QVariant(toDayCount(value.toDateTime()));
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        throw DbError(
            QStringLiteral("'%1' is not a valid floating point value").arg(variantToText(value)));
    return QVariant(v);
}

QVariant toDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QVariant(value.toDateTime().toLocalTime());
    case QMetaType::QDate:
        return QVariant(QDateTime(value.toDate(), QTime(0, 0), Qt::LocalTime));
    // Numbers are read as day counts: 1.5 gives 31 December 1899 at 12:00 local time.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QVariant(fromDayCount(value.toDouble()));
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    static const char* const formats[] = {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm",
                                          "dd/MM/yyyy",          "yyyy-MM-ddThh:mm:ss",
                                          "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"};
    // Formats are tried in order and the first valid parse wins; day-first forms come before ISO
    // ones, and a time without seconds fails the first format but matches the second.
    for (const char* format : formats) {
        QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid()) {
            // The parsed value is marked local time whatever the parse produced.
            dt.setTimeSpec(Qt::LocalTime);
            return QVariant(dt);
        }
    }
    throw DbError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

QVariant convert(const QVariant& value, FieldType type)
{
    // The empty-text test comes before the type switch, so "" on an Integer field sets null
    // instead of throwing.
    if (!value.isValid() || value.isNull() || isEmptyText(value))
        return QVariant();
    switch (type) {
    case FieldType::Integer:
        return toInteger(value);
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Text:
        return QVariant(variantToText(value));
    case FieldType::DateTime:
        return toDateTime(value);
    case FieldType::Blob:
        // Bytes are kept as they are; any other value is stored as the UTF-8 bytes of its text.
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        return QVariant(value.toString().toUtf8());
    // An Unknown type passes the value through unconverted.
    case FieldType::Unknown:
        break;
    }
    return value;
}

} // namespace

Field::Field(Dataset* dataset, int index, const QString& name, FieldType type, int size, int scale)
    : m_dataset(dataset), m_index(index), m_name(name), m_type(type), m_size(size), m_scale(scale)
{
}

QVariant Field::value() const
{
    return m_dataset->currentValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_dataset->currentOldValue(m_index);
}

// The accessors read the row's value in place and copy only what they return.
bool Field::isNull() const
{
    const QVariant& v = m_dataset->currentValue(m_index);
    return !v.isValid() || v.isNull();
}

QString Field::asString() const
{
    const QVariant& v = m_dataset->currentValue(m_index);
    if (v.typeId() == QMetaType::QString)
        return qvariant_cast<QString>(v);
    return variantToText(v);
}

double Field::asFloat() const
{
    const QVariant& v = m_dataset->currentValue(m_index);
    if (v.typeId() == QMetaType::Double)
        return qvariant_cast<double>(v);
    if (!v.isValid() || v.isNull())
        return 0.0;
    // A date and time gives its day count, the same number toFloat would produce.
    if (v.typeId() == QMetaType::QDateTime)
        return toDayCount(v.toDateTime());
    return toFloat(v).toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant& v = m_dataset->currentValue(m_index);
    if (!v.isValid() || v.isNull())
        return 0;
    return toInteger(v).toLongLong();
}

QDateTime Field::asDateTime() const
{
    const QVariant& v = m_dataset->currentValue(m_index);
    if (v.typeId() == QMetaType::QDateTime) {
        QDateTime dt = qvariant_cast<QDateTime>(v);
        // A value already in local time is returned as it is; any other is converted to local
        // time.
        return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    }
    if (!v.isValid() || v.isNull())
        return QDateTime();
    return toDateTime(v).toDateTime();
}

void Field::setValue(const QVariant& value)
{
    const DatasetState state = m_dataset->state();
    // Any other state throws before conversion, so the row is left unchanged.
    if (state != DatasetState::Edit && state != DatasetState::Insert)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    m_dataset->setCurrentValue(m_index, convert(value, m_type));
}

void Field::clear()
{
    setValue(QVariant());
}

bool Field::isBlobModified() const
{
    // Only blob fields ask the dataset; any other field answers false.
    return isBlob() && m_dataset->currentBlobModified(m_index);
}

} // namespace db
