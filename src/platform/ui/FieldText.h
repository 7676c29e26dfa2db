#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>

namespace db {
class Field;
}

namespace ui {

// How a field's value reads as text in a control or a grid cell, and how the
// text a user typed becomes a value, in the user's number format and the
// module's date format ("dd/mm/yyyy").
class FieldText {
public:
    // Shown while the control does not have the focus: numbers with the
    // display format (DisplayFormat), dates as dates.
    static QString display(const QVariant& value, db::FieldType type, const QString& format);
    static QString display(const db::Field& field);
    // Shown while the user edits: numbers plain, without thousands separators.
    static QString edit(const QVariant& value, db::FieldType type);
    static QString edit(const db::Field& field);
    // The value of a typed text for a field of that type; the empty text is
    // null. Throws db::DbError when the text is no such value.
    static QVariant parse(const QString& text, db::FieldType type);
};

} // namespace ui
