/*
 * Converts field values to text and back. display formats Float and Integer values with
 * DisplayFormat and the field's display format, and passes any other type to edit. edit writes
 * floats in the general format, DateTime values through dateTimeText, and everything else through
 * db::variantToText. parse reverses edit: blank text gives a null QVariant, and text that does not
 * read as the field's type throws db::DbError. Dates use FormatSettings' short date format in both
 * directions, so changing that format changes what is shown and what is accepted.
 */
#include "FieldText.h"

#include "DisplayFormat.h"
#include "FormatSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"

namespace ui {

namespace {

// The time is dropped only at exactly midnight. A value at 00:00:00 shows just its date, while one
// at 14:05 shows the date, a blank and "14:05:00".
QString dateTimeText(const QDateTime& value)
{
    const QString date = FormatSettings::dateToText(value.date());
    if (value.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + value.time().toString(QStringLiteral("hh:mm:ss"));
}

// The date ends at the first blank. With no blank the value is midnight of that date. The time is
// tried as hh:mm:ss and then as hh:mm, so a time of "14:05" reads as 14:05:00. An unreadable date
// or time gives an invalid QDateTime, which parse turns into an error.
QDateTime textToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const QDate date = FormatSettings::textToDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date.isValid())
        return QDateTime();
    if (blank < 0)
        return QDateTime(date, QTime(0, 0));
    const QString timeText = trimmed.mid(blank + 1).trimmed();
    QTime time = QTime::fromString(timeText, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timeText, QStringLiteral("hh:mm"));
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

QString FieldText::display(const QVariant& value, db::FieldType type, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
        return DisplayFormat::formatFloat(format, value.toDouble());
    default:
        return edit(value, type);
    }
}

QString FieldText::display(const db::Field& field)
{
    return display(field.value(), field.type(), field.displayFormat());
}

QString FieldText::edit(const QVariant& value, db::FieldType type)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case db::FieldType::Float:
        return DisplayFormat::general(value.toDouble());
    case db::FieldType::DateTime:
        // A DateTime field whose variant holds something other than a QDateTime is not formatted
        // here; it falls through to variantToText.
        if (value.typeId() == QMetaType::QDateTime)
            return dateTimeText(value.toDateTime());
        break;
    default:
        break;
    }
    return db::variantToText(value);
}

QString FieldText::edit(const db::Field& field)
{
    return edit(field.value(), field.type());
}

QVariant FieldText::parse(const QString& text, db::FieldType type)
{
    // Checked on the trimmed text, so text of only blanks also counts as null, for every field
    // type.
    if (text.trimmed().isEmpty())
        return QVariant();
    switch (type) {
    case db::FieldType::Float: {
        const std::optional<double> value = FormatSettings::textToFloat(text);
        if (!value)
            throw db::DbError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return *value;
    }
    case db::FieldType::Integer: {
        bool ok = false;
        // Only the Integer case trims before converting; the Float and DateTime conversions trim
        // on their own.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw db::DbError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    }
    case db::FieldType::DateTime: {
        const QDateTime value = textToDateTime(text);
        if (!value.isValid())
            throw db::DbError(QStringLiteral("'%1' is not a valid date").arg(text));
        return value;
    }
    default:
        return text;
    }
}

} // namespace ui
