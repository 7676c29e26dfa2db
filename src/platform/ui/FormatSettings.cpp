/*
 * Keeps the date format and both separators in function-local statics, so every getter and setter
 * works on one value shared across the process. The separators are read from machineFormat the
 * first time they are used, and setLocale or useMachineFormat can overwrite them later. Dates are
 * converted from Delphi notation to Qt's before reading or writing. textToFloat checks text
 * against the current separators with a regular expression, then hands a rebuilt string using '.'
 * to QLocale::c().
 */
#include "FormatSettings.h"

#include "SessionLanguage.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ui {

namespace {

QString& dateFormat()
{
    static QString format = QStringLiteral("dd/mm/yyyy");
    return format;
}

// An empty string from the locale gives the fallback instead of a null QChar.
QChar firstOf(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

QChar& separator()
{
    static QChar value = firstOf(FormatSettings::machineFormat().decimalPoint(), QLatin1Char('.'));
    return value;
}

QChar& thousands()
{
    static QChar value =
        firstOf(FormatSettings::machineFormat().groupSeparator(), QLatin1Char(','));
    return value;
}

} // namespace

QString FormatSettings::shortDateFormat()
{
    return dateFormat();
}

void FormatSettings::setShortDateFormat(const QString& format)
{
    dateFormat() = format;
}

QChar FormatSettings::decimalSeparator()
{
    return separator();
}

void FormatSettings::setDecimalSeparator(QChar value)
{
    separator() = value;
}

QChar FormatSettings::thousandSeparator()
{
    return thousands();
}

void FormatSettings::setThousandSeparator(QChar value)
{
    thousands() = value;
}

void FormatSettings::setLocale(const QLocale& locale)
{
    separator() = firstOf(locale.decimalPoint(), QLatin1Char('.'));
    thousands() = firstOf(locale.groupSeparator(), QLatin1Char(','));
}

QLocale FormatSettings::machineFormat()
{
    const QLocale machine;
    if (machine.language() != QLocale::C)
        return machine;
    // C and POSIX are no regional format: a planner there reads numbers as
    // the language he works in writes them.
    switch (SessionLanguage::current()) {
    case SessionLanguage::Spanish:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case SessionLanguage::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

void FormatSettings::useMachineFormat()
{
    setLocale(machineFormat());
}

QString FormatSettings::qtDateFormat()
{
    // In a date format Delphi's "m" is the month.
    QString format = dateFormat();
    // Qt reads a lowercase "mm" as minutes, so each 'm' becomes 'M': "dd/mm/yyyy" becomes
    // "dd/MM/yyyy".
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    return format;
}

QString FormatSettings::dateToText(const QDate& date)
{
    // An invalid date gives an empty string instead of text Qt would build for it.
    return date.isValid() ? date.toString(qtDateFormat()) : QString();
}

QDate FormatSettings::textToDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), qtDateFormat());
}

std::optional<double> FormatSettings::textToFloat(const QString& text)
{
    const QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    // Escaped so that a separator such as '.' matches only itself and not any character.
    const QString point = QRegularExpression::escape(QString(separator()));
    const QString group = QRegularExpression::escape(QString(thousands()));
    // Whole part plain or grouped by three; a decimal part may stand alone.
    const QRegularExpression form(
        QStringLiteral("^[+-]?(?:(\\d+|\\d{1,3}(?:%1\\d{3})+)(?:%2(\\d*))?|%2(\\d+))$")
            .arg(group, point));
    const QRegularExpressionMatch m = form.match(plain);
    if (!m.hasMatch())
        return std::nullopt;
    // With ',' as decimal and '.' as thousands, "-1.234,5" captures "1.234" and "5", which gives
    // "1234.5" and then "-1234.5". ",5" matches only the third capture and gives "0.5". The
    // captures leave out the sign, so a '-' is added back from the text and a '+' is dropped.
    QString digits = m.captured(1).remove(thousands());
    const QString decimals = m.capturedLength(3) > 0 ? m.captured(3) : m.captured(2);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    if (!decimals.isEmpty())
        digits += QLatin1Char('.') + decimals;
    if (plain.startsWith(QLatin1Char('-')))
        digits.prepend(QLatin1Char('-'));
    bool ok = false;
    // The C locale always reads '.' as the decimal point, which matches the string rebuilt above
    // whatever the user's separators are. isfinite rejects any infinite result.
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace ui
