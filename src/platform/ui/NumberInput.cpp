/*
 * Turns typed text into a field value or throws db::DbError with a message in the session's
 * language. read trims the text and settles how many decimals are allowed from the control, the
 * column's scale and an integer type. It parses with FormatSettings and refuses any value that
 * rounding to those decimals would change. It then checks the whole-digit limit and the control's
 * range. The message builders pick among three literals through SessionLanguage; outOfRange and
 * tooLong only build messages, while read throws them.
 */
#include "NumberInput.h"

#include "DisplayFormat.h"
#include "FormatSettings.h"
#include "SessionLanguage.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"

#include <cmath>

namespace ui {

namespace {

// Picks the literal of the session's language and decodes it as UTF-8, which the accented
// Portuguese and Spanish texts need.
QString text(const char* portuguese, const char* spanish, const char* english)
{
    return QString::fromUtf8(SessionLanguage::pick(portuguese, spanish, english));
}

// A double holds 15 significant digits exactly: whole numbers beyond them
// would not be stored as typed.
constexpr int exactDigits = 15;

// Marked noreturn so that read can go on after each check as if it had passed.
[[noreturn]] void refuse(const QString& message)
{
    throw db::DbError(message);
}

// In a whole-number case the hint asks for no decimals; otherwise it names the current decimal
// separator from FormatSettings.
QString notANumber(const QString& typed, const QString& caption, bool whole)
{
    if (whole)
        return text("'%1' não é um número inteiro válido para o campo \"%2\".\r"
                    "Informe só algarismos, sem casas decimais.",
                    "'%1' no es un número entero válido para el campo \"%2\".\r"
                    "Informe solo dígitos, sin decimales.",
                    "'%1' is not a valid whole number for the field \"%2\".\r"
                    "Type digits only, without decimals.")
            .arg(typed, caption);
    return text("'%1' não é um número válido para o campo \"%2\".\r"
                "Informe só algarismos, com \"%3\" separando as casas decimais.",
                "'%1' no es un número válido para el campo \"%2\".\r"
                "Informe solo dígitos, con \"%3\" como separador decimal.",
                "'%1' is not a valid number for the field \"%2\".\r"
                "Type digits only, with \"%3\" as the decimal separator.")
        .arg(typed, caption, QString(FormatSettings::decimalSeparator()));
}

QString tooManyDecimals(const QString& typed, const QString& caption, int decimals)
{
    return text("'%1' tem casas decimais demais para o campo \"%2\".\r"
                "O campo aceita no máximo %3 casas decimais.",
                "'%1' tiene demasiados decimales para el campo \"%2\".\r"
                "El campo acepta como máximo %3 decimales.",
                "'%1' has too many decimals for the field \"%2\".\r"
                "The field takes at most %3 decimals.")
        .arg(typed, caption)
        .arg(decimals);
}

QString tooLarge(const QString& typed, const QString& caption, int digits)
{
    return text("'%1' é grande demais para o campo \"%2\".\r"
                "O campo aceita até %3 algarismos na parte inteira.",
                "'%1' es demasiado grande para el campo \"%2\".\r"
                "El campo acepta hasta %3 dígitos en la parte entera.",
                "'%1' is too large for the field \"%2\".\r"
                "The field takes up to %3 digits in its whole part.")
        .arg(typed, caption)
        .arg(digits);
}

bool sameValue(double a, double b)
{
    // Relative tolerance of 1e-9, and never finer than 1e-9 absolute near zero, so the binary
    // error of the round trip through text does not count as an extra decimal; for a = 1000 the
    // tolerance is 1e-6.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
}

} // namespace

QVariant NumberInput::read(const QString& typed, const db::Field& field, const QString& caption,
                           int decimals, const std::optional<Range>& range)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QVariant();
    const int scale = field.scale();
    // The fewer decimals of the control and the column.
    int allowed = decimals;
    // A negative scale means the column sets no limit. For example, scale 2 with decimals 3 allows
    // 2, and scale -1 with decimals -1 leaves -1, which means no limit at all.
    if (scale >= 0 && (allowed < 0 || scale < allowed))
        allowed = scale;
    // An integer column takes no decimals, whatever the control says.
    if (field.type() == db::FieldType::Integer)
        allowed = 0;
    const bool whole = allowed == 0;

    // Parses with the user's decimal separator; an empty optional means the text is no number.
    const std::optional<double> read = FormatSettings::textToFloat(trimmed);
    if (!read)
        refuse(notANumber(trimmed, caption, whole));
    double value = *read;
    if (allowed >= 0) {
        // Formatting with 'f' and reading back rounds to `allowed` decimals. With 2 allowed, 1.234
        // gives 1.23, which differs and is refused, while 1.230 passes as 1.23.
        const double rounded = QString::number(value, 'f', allowed).toDouble();
        // With no decimals allowed, 2.5 is reported as not a whole number rather than as having
        // too many decimals.
        if (!sameValue(rounded, value))
            refuse(whole ? notANumber(trimmed, caption, true)
                         : tooManyDecimals(trimmed, caption, allowed));
        value = rounded;
    }
    // Whole digits default to what a double holds exactly. A column with size 10 and scale 2
    // narrows them to 8, so values must stay below 10^8. A size of 0 or a negative scale keeps 15.
    int wholeDigits = exactDigits;
    if (field.size() > 0 && scale >= 0)
        wholeDigits = std::min(wholeDigits, std::max(field.size() - scale, 0));
    if (std::fabs(value) >= std::pow(10.0, wholeDigits))
        refuse(tooLarge(trimmed, caption, wholeDigits));
    // Written as a negated conjunction, so a NaN, which fails both comparisons, is refused too.
    if (range && !(value >= range->minimum && value <= range->maximum))
        refuse(outOfRange(value, range->minimum, range->maximum, caption));
    // A whole value is already rounded and below 10^15 in magnitude, so its conversion to qint64
    // is exact.
    if (whole)
        return QVariant(qint64(value));
    return QVariant(value);
}

// Value and bounds are shown with DisplayFormat::general.
QString NumberInput::outOfRange(double value, double minimum, double maximum,
                                const QString& caption)
{
    return text("%1 não é um valor válido para o campo \"%2\".\r"
                "O valor deve estar entre %3 e %4.",
                "%1 no es un valor válido para el campo \"%2\".\r"
                "El valor debe estar entre %3 y %4.",
                "%1 is not a valid value for the field \"%2\".\r"
                "The value must be between %3 and %4.")
        .arg(DisplayFormat::general(value), caption, DisplayFormat::general(minimum),
             DisplayFormat::general(maximum));
}

// Only builds the message; the caller decides when a text is too long and throws.
QString NumberInput::tooLong(const QString& caption, int size)
{
    return text("O texto é longo demais para o campo \"%1\".\r"
                "O campo aceita no máximo %2 caracteres.",
                "El texto es demasiado largo para el campo \"%1\".\r"
                "El campo acepta como máximo %2 caracteres.",
                "The text is too long for the field \"%1\".\r"
                "The field takes at most %2 characters.")
        .arg(caption)
        .arg(size);
}

} // namespace ui
