/*
 * Edits a time of day through the "hh:mm" mask and converts between that text and a fraction of a
 * day. Text is parsed only when the link reports a modification, and an empty edit writes a null
 * QVariant.
 */
#include "DBTimeEdit.h"

#include "platform/db/DbError.h"
#include "platform/db/Field.h"

#include <QTime>
#include <cmath>

namespace ui {

DBTimeEdit::DBTimeEdit(QWidget* parent) : DBMaskEdit(parent)
{
    // The second part "1" keeps the ':' in text(), which fractionOfDay splits on.
    setEditMask(QStringLiteral("!90:00;1;_"));
}

std::optional<double> DBTimeEdit::fractionOfDay(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A bare ":" is what an untouched mask edit gives once its blanks are dropped.
    if (trimmed.isEmpty() || trimmed == QLatin1String(":"))
        return std::nullopt;
    const QStringList parts = trimmed.split(QLatin1Char(':'));
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = parts.value(0).trimmed().toInt(&hoursOk);
    const int minutes = parts.value(1).trimmed().toInt(&minutesOk);
    if (parts.size() != 2 || !hoursOk || !minutesOk || hours < 0 || hours > 23 || minutes < 0 ||
        minutes > 59)
        throw db::DbError(QStringLiteral("'%1' is not a valid time").arg(trimmed));
    // For example, "03:00" gives 3/24 = 0.125, and "12:30" gives 0.5 + 30/1440.
    return hours / 24.0 + minutes / 1440.0;
}

QString DBTimeEdit::timeText(double fraction)
{
    // The whole days are dropped and the remainder is rounded to minutes. 1.5 gives 720 minutes,
    // "12:00"; a value just under 1 rounds to 1440, and % 1440 wraps it to "00:00".
    const double dayPart = fraction - std::floor(fraction);
    const int minutes = int(std::lround(dayPart * 1440.0)) % 1440;
    return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("hh:mm"));
}

void DBTimeEdit::writeToField()
{
    // An unmodified edit writes nothing, so the field's value is kept.
    if (!link().isModified())
        return;
    const std::optional<double> fraction = fractionOfDay(text());
    link().write(fraction ? QVariant(*fraction) : QVariant());
}

void DBTimeEdit::readFromField()
{
    if (link().isModified())
        return;
    const db::Field* field = link().field();
    setText(field && !field->isNull() ? timeText(field->asFloat()) : QString());
}

} // namespace ui
