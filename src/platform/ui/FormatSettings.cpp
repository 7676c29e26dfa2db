#include "FormatSettings.h"

#include <QLocale>

namespace ui {

namespace {

QString& dateFormat()
{
    static QString format = QStringLiteral("dd/mm/yyyy");
    return format;
}

QChar& separator()
{
    static QChar value =
        QLocale().decimalPoint().isEmpty() ? QLatin1Char('.') : QLocale().decimalPoint().at(0);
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
