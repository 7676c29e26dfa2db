#include "FormatSettings.h"

#include <QLocale>

namespace ui {

namespace {

QString& dateFormat()
{
    static QString format = QStringLiteral("dd/mm/yyyy");
    return format;
}

QChar firstOf(const QString& text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

QChar& separator()
{
    static QChar value = firstOf(QLocale().decimalPoint(), QLatin1Char('.'));
    return value;
}

QChar& thousands()
{
    static QChar value = firstOf(QLocale().groupSeparator(), QLatin1Char(','));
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

QString FormatSettings::qtDateFormat()
{
    // In a date format Delphi's "m" is the month.
    QString format = dateFormat();
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    return format;
}

QString FormatSettings::dateToText(const QDate& date)
{
    return date.isValid() ? date.toString(qtDateFormat()) : QString();
}

QDate FormatSettings::textToDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), qtDateFormat());
}

std::optional<double> FormatSettings::textToFloat(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    if (separator() != QLatin1Char('.')) {
        if (plain.contains(QLatin1Char('.')))
            return std::nullopt;
        plain.replace(separator(), QLatin1Char('.'));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace ui
