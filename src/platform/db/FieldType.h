#pragma once

#include <QDateTime>
#include <QVariant>

namespace db {

enum class FieldType { Unknown, Integer, Float, Text, DateTime, Blob };

// Dates travel as QDateTime inside the layer and are stored by the ERP database
// as day counts from 30 December 1899 (fractions are the time of day).
double toDayCount(const QDateTime& value);
double toDayCount(const QDate& date, const QTime& time = QTime(0, 0));
QDateTime fromDayCount(double days);

// Text form of a value as the data layer shows it: null is the empty text,
// floats in their shortest plain form ("12", "0.125"), dates "dd/mm/yyyy hh:mm:ss"
// (time part omitted when it is midnight).
QString variantToText(const QVariant& value);

using NativeHandle = void*;

} // namespace db
