#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Field;
}

namespace ui {

// Reads the number a user typed for a field, as every numeric control does
// when the focus leaves it: only a finite number in the user's number format
// (FormatSettings), a whole number where the field or the control takes whole
// numbers, no more decimals than they take, no more whole digits than the
// column's precision leaves (NUMBER(p,s): p - s), inside the control's range.
// Anything else is refused with a message in the session's language that
// names the field by its caption; nothing is rounded or cut silently.
class NumberInput {
public:
    struct Range {
        double minimum;
        double maximum;
    };

    // `decimals`: the control's fixed count of decimals (0: whole numbers), -1
    // when only the field decides. The empty text is null. Throws db::DbError.
    static QVariant read(const QString& typed, const db::Field& field, const QString& caption,
                         int decimals = -1, const std::optional<Range>& range = std::nullopt);

    // The message for a value outside [minimum, maximum].
    static QString outOfRange(double value, double minimum, double maximum, const QString& caption);
    // The message for a text longer than the field holds.
    static QString tooLong(const QString& caption, int size);
};

} // namespace ui
