#pragma once

#include "DBMaskEdit.h"

#include <optional>

namespace ui {

// An edit of a time of day "hh:mm", bound to a field that stores it as a
// fraction of a day (0.125 is 03:00). The empty edit stores null.
class DBTimeEdit : public DBMaskEdit {
    Q_OBJECT
public:
    explicit DBTimeEdit(QWidget* parent = nullptr);

    void writeToField() override;
    void readFromField() override;

    // The fraction of a day of "hh:mm"; nullopt for the empty text, throws
    // db::DbError when the text is no time of day.
    static std::optional<double> fractionOfDay(const QString& text);
    static QString timeText(double fraction);
};

} // namespace ui
