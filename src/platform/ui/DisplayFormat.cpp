/*
 * Formats floating-point numbers with format strings of up to three ';'-separated sections, for
 * positive, negative and zero values. In these strings '0', '#', '.' and ',' are digit
 * placeholders and quoted text is literal. Each format string is split and parsed once into
 * Patterns, which a static cache keeps by exact string. apply() then rounds the magnitude, trims
 * and pads digits, groups thousands and wraps the result in the section's prefix and suffix. The
 * separators come from FormatSettings, and an empty format falls back to general().
 */
#include "DisplayFormat.h"

#include "FormatSettings.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <optional>

namespace ui {

namespace {

bool isPlaceholder(QChar c)
{
    // ',' and '.' count as placeholders, so they mark the span of the number.
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

// Sections of a format split on ';' outside quotes.
QStringList sections(const QString& format)
{
    // Quote marks stay in each section so parse can still tell literal text from placeholders.
    // Example: "0.00;(0.00)" gives "0.00" and "(0.00)", while "'a;b'0" stays one section.
    QStringList result;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            result << current;
            current.clear();
            continue;
        }
        current += c;
    }
    result << current;
    return result;
}

struct Pattern {
    QString prefix;
    QString suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasDigits = false;
};

Pattern parse(const QString& section)
{
    // Where the placeholders start and end, quoted text left out.
    qsizetype first = -1;
    qsizetype last = -1;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // The second pass sorts each character into the prefix (before the first placeholder), the
    // suffix (after the last) or the number layout; the quote marks themselves are dropped.
    Pattern p;
    p.hasDigits = first >= 0;
    bool afterPoint = false;
    quote = QChar();
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        const bool quoteMark = c == QLatin1Char('\'') || c == QLatin1Char('"');
        if (quote.isNull() && quoteMark) {
            quote = c;
            continue;
        }
        if (!quote.isNull() && c == quote) {
            quote = QChar();
            continue;
        }
        const bool literal = !quote.isNull() || !isPlaceholder(c);
        // A section with no placeholders puts all its literal text in the prefix, and apply
        // returns that text alone.
        if (first < 0 || i < first) {
            if (literal)
                p.prefix += c;
        } else if (i > last) {
            p.suffix += c;
        } else if (literal) {
            // Literals between placeholders are not shown.
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            // A comma before the point turns grouping on; commas after the point are ignored.
            p.grouping = p.grouping || !afterPoint;
        } else if (afterPoint) {
            // Example: "#,##0.0#" gives grouping on, minIntegerDigits 1, minDecimals 1 and
            // maxDecimals 2.
            ++p.maxDecimals;
            if (c == QLatin1Char('0'))
                p.minDecimals = p.maxDecimals;
        } else if (c == QLatin1Char('0')) {
            ++p.minIntegerDigits;
        }
    }
    return p;
}

QString groupDigits(const QString& digits)
{
    QString result;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1,234,567" when the separator is ','.
        if (i > 0 && (n - i) % 3 == 0)
            result += FormatSettings::thousandSeparator();
        result += digits.at(i);
    }
    return result;
}

QString apply(const Pattern& p, double magnitude, bool negative)
{
    if (!p.hasDigits)
        return p.prefix;
    // The magnitude is rounded to maxDecimals here; the sign is added separately at the end.
    const QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString decimals = point < 0 ? QString() : fixed.mid(point + 1);
    // Trailing zeros beyond the required decimals are trimmed: 2.5 with "0.0#" gives "2.50", which
    // is trimmed to "2.5".
    while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // A format without a '0' before the point drops a lone zero integer part: 0.5 with "#.##"
    // gives ".5" when the decimal separator is '.'.
    if (integer == QLatin1String("0") && p.minIntegerDigits == 0)
        integer.clear();
    while (integer.size() < p.minIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (p.grouping)
        integer = groupDigits(integer);
    QString text = integer;
    if (!decimals.isEmpty())
        text += FormatSettings::decimalSeparator() + decimals;
    // The minus sign goes before the prefix.
    return (negative ? QStringLiteral("-") : QString()) + p.prefix + text + p.suffix;
}

bool roundsToZero(double magnitude, int decimals)
{
    // Looks for any nonzero digit in the rounded text: 0.004 at 2 decimals is "0.00", so it rounds
    // to zero.
    for (const QChar c : QString::number(magnitude, 'f', decimals)) {
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    }
    return true;
}

// A format's sections, parsed once: grids format every visible cell on each
// paint with the few formats their columns declare.
struct ParsedFormat {
    Pattern positive;
    std::optional<Pattern> negative;
    std::optional<Pattern> zero;
};

const ParsedFormat& parsedFormat(const QString& format)
{
    static QHash<QString, ParsedFormat> cache;
    if (auto found = cache.constFind(format); found != cache.constEnd())
        return *found;
    const QStringList parts = sections(format);
    // An empty second or third section counts as absent, so "0.00;;'none'" formats negatives with
    // the positive pattern and a minus sign.
    ParsedFormat parsed{parse(parts.at(0)), std::nullopt, std::nullopt};
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        parsed.negative = parse(parts.at(1));
    if (parts.size() > 2 && !parts.at(2).isEmpty())
        parsed.zero = parse(parts.at(2));
    return *cache.insert(format, parsed);
}

} // namespace

QString DisplayFormat::formatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return general(value);
    const ParsedFormat& parsed = parsedFormat(format);
    const double magnitude = std::fabs(value);
    // The zero section is chosen when the value rounds to zero at the positive section's
    // precision: 0.004 with "0.00;;'none'" gives "none".
    if (parsed.zero && roundsToZero(magnitude, parsed.positive.maxDecimals))
        return apply(*parsed.zero, 0.0, false);
    // The negative section gets the magnitude and no minus sign, so its own literals show the
    // sign: -5 with "0;(0)" gives "(5)".
    if (value < 0 && parsed.negative)
        return apply(*parsed.negative, magnitude, false);
    // A negative value that rounds to zero gets no minus sign: -0.001 with "0.00" shows "0.00",
    // not "-0.00".
    const bool negative = value < 0 && !roundsToZero(magnitude, parsed.positive.maxDecimals);
    return apply(parsed.positive, magnitude, negative);
}

QString DisplayFormat::general(double value)
{
    QString text;
    // Whole values below 1e15 in magnitude print as integers, so 3.0 shows "3"; other values use
    // the shortest form that reads back the same, and '.' is then swapped for the configured
    // separator.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        text = QString::number(qint64(value));
    else
        text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace(QLatin1Char('.'), FormatSettings::decimalSeparator());
    return text;
}

} // namespace ui
