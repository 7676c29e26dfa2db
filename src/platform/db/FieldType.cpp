/*
 * Converts between QDateTime and day counts from the epoch date, whole days plus the time of day
 * as a fraction of msPerDay, and gives values the text form the data layer shows.
 */
#include "FieldType.h"

#include <QLocale>
#include <cmath>

namespace db {

namespace {

constexpr qint64 msPerDay = 86400000;

QDate epochDate()
{
    return QDate(1899, 12, 30);
}

} // namespace

// Day counts are computed from the calendar date and the wall-clock time, so a
// daylight-saving change never shifts a stored value.
double toDayCount(const QDateTime& value)
{
    if (!value.isValid())
        return 0.0;
    const QDateTime local = value.toLocalTime();
    return toDayCount(local.date(), local.time());
}

double toDayCount(const QDate& date, const QTime& time)
{
    // Example: 1 January 1900 at 06:00 is 2 days plus 21600000 / 86400000, that is 2.25.
    return double(epochDate().daysTo(date)) +
           double(time.msecsSinceStartOfDay()) / double(msPerDay);
}

QDateTime fromDayCount(double days)
{
    // floor keeps the fraction non-negative for negative counts: -0.25 gives whole -1 and ms
    // 64800000, that is 29 December 1899 at 18:00.
    qint64 whole = qint64(std::floor(days));
    qint64 ms = qint64(std::llround((days - double(whole)) * double(msPerDay)));
    // Rounding can reach a full day, as for 0.9999999999, where ms rounds to 86400000; it is
    // carried into the next day at midnight so the time stays valid.
    if (ms >= msPerDay) {
        ++whole;
        ms -= msPerDay;
    }
    return QDateTime(epochDate().addDays(whole), QTime::fromMSecsSinceStartOfDay(int(ms)),
                     Qt::LocalTime);
}

QString variantToText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Whole values below 1e15 print as integers (12.0 gives "12"); others use the shortest
        // fixed form.
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        return QString::number(v, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight drops the time part.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    default:
        return value.toString();
    }
}

} // namespace db
