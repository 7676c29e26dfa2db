#pragma once

#include <QString>

namespace ui {

// The one message for a number outside the range a control allows.
class RangeCheck {
public:
    // Throws db::DbError unless minimum <= value <= maximum.
    static void require(double value, double minimum, double maximum, const QString& label);
};

} // namespace ui
