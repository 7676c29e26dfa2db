#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace ui {

// The module's own format settings: the short date format every date is shown
// and read with, and the decimal separator of numbers typed as text.
class FormatSettings {
public:
    // In the Delphi notation, e.g. "dd/mm/yyyy".
    static QString shortDateFormat();
    static void setShortDateFormat(const QString& format);

    static QChar decimalSeparator();
    static void setDecimalSeparator(QChar separator);

    static QString dateToText(const QDate& date);
    static QDate textToDate(const QString& text);
    // nullopt when the text is not a number.
    static std::optional<double> textToFloat(const QString& text);

private:
    static QString qtDateFormat();
};

} // namespace ui
