/*
 * Throws db::DbError with an English message when the value lies outside [minimum, maximum],
 * showing the numbers in DisplayFormat::general form.
 */
#include "RangeCheck.h"

#include "DisplayFormat.h"
#include "platform/db/DbError.h"

namespace ui {

void RangeCheck::require(double value, double minimum, double maximum, const QString& label)
{
    // Both ends are inclusive; a NaN fails both tests and is refused.
    if (value >= minimum && value <= maximum)
        return;
    throw db::DbError(
        QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
            .arg(DisplayFormat::general(value), label, DisplayFormat::general(minimum),
                 DisplayFormat::general(maximum)));
}

} // namespace ui
