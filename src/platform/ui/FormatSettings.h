#pragma once

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace ui {

// The module's own format settings: the short date format every date is shown
// and read with, and the decimal and thousands separators of numbers shown and
// typed as text. The separators start as those of the user's number format:
// the machine's locale, or where the machine has no regional format (C,
// POSIX) the session language's (SessionLanguage).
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
    // Takes them from the user's number format again.
    static void useMachineFormat();
    // The locale whose separators the user's number format has.
    static QLocale machineFormat();

    static QString dateToText(const QDate& date);
    static QDate textToDate(const QString& text);
    // nullopt unless the text reads cleanly as a finite number in the
    // separators above: digits with an optional sign, thousands separators
    // only between groups of three, at most one decimal separator followed by
    // digits. No exponent, no "inf" or "nan", nothing else.
    static std::optional<double> textToFloat(const QString& text);

private:
    static QString qtDateFormat();
};

} // namespace ui
