/*
 * Converts between text holding ASCII control characters and the same text with each character
 * written as its bracketed name. One name table indexed by character code serves both ways, with
 * DEL handled apart. fromReadable undoes each name toReadable writes and copies any other
 * bracketed text as it is.
 */
#include "ControlCharacters.h"

#include <array>

namespace ui {

namespace {

// Indexed by character code, so names[13] is "CR"; only codes 0 to 31 are here.
constexpr std::array<const char*, 32> names = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
constexpr char16_t del = 127;

QString nameOf(char16_t c)
{
    // Callers pass only codes below 32 or 127; any other code would index past the table.
    return QString::fromLatin1(c == del ? "DEL" : names[c]);
}

} // namespace

QString ControlCharacters::toReadable(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // A tab (code 9) becomes "<HT>"; every other character is copied.
        if (c.unicode() < names.size() || c.unicode() == del)
            result += QLatin1Char('<') + nameOf(c.unicode()) + QLatin1Char('>');
        else
            result += c;
    }
    return result;
}

QString ControlCharacters::fromReadable(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
            // close - i is at most 4 only for a name of up to three letters ("<DEL>" gives 4), so
            // a longer bracketed text is copied without lookup; close > i also rejects a missing
            // '>'.
            if (close > i && close - i <= 4) {
                const QString name = text.mid(i + 1, close - i - 1);
                // 0xFFFF marks no match and is not a control code.
                char16_t found = 0xFFFF;
                for (char16_t c = 0; c < names.size(); ++c) {
                    if (name == QLatin1String(names[c]))
                        found = c;
                }
                if (name == QLatin1String("DEL"))
                    found = del;
                if (found != 0xFFFF) {
                    result += QChar(found);
                    // Jumps to the '>' so the loop resumes after the name. An unmatched '<' is
                    // copied and scanning goes on from the next character, so "<<CR>" gives "<"
                    // and then CR.
                    i = close;
                    continue;
                }
            }
        }
        result += text.at(i);
    }
    return result;
}

} // namespace ui
