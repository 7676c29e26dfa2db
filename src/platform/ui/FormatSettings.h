#pragma once

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace ui {

// The module's own format settings: the short date format every date is shown
// and read with, and the decimal and thousands separators of numbers shown and
// typed as text. The separators start as those of the user's locale.
class FormatSettings {
public:
    // In the Delphi notation, e.g. "dd/mm/yyyy".
    static QString shortDateFormat();
    static void setShortDateFormat(const QString& format);

    static QChar decimalSeparator();
    static void setDecimalSeparator(QChar separator);
    static QChar thousandSeparator();
    static void setThousandSeparator(QChar separator);
    // Takes both separators from `locale`.
    static void setLocale(const QLocale& locale);

    static QString dateToText(const QDate& date);
    static QDate textToDate(const QString& text);
    // nullopt when the text is not a number.
    static std::optional<double> textToFloat(const QString& text);

private:
    static QString qtDateFormat();
};

} // namespace ui
