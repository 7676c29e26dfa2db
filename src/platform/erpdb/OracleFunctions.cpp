/*
 * Registers Oracle's built-in functions and a few ERP_ helpers as SQLite scalar functions, so that
 * translated statements can call NVL, DECODE, TO_CHAR, SUBSTR and the others on a SQLite
 * connection. Each function reads its arguments through shared helpers (text, number, numberArg)
 * that convert between SQLite storage classes. Results go out through resultText, which turns an
 * empty text into null, and failures go out through OraErrors::raiseInFunction as Oracle-numbered
 * errors. Dates are day counts held as doubles: dateMask splits a date mask into fields, and
 * formatDate and parseDate use those fields. install must run on each connection before a
 * statement uses these names, and ERP_SYSDATE and ERP_NEXTVAL read or write the ERPDB_SETTING and
 * ERPDB_SEQUENCE tables of that connection's main database.
 */
#include "OracleFunctions.h"

#include "OraErrors.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldType.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace erpdb {

namespace {

// Oracle's plain text of a number: 12, 0.5 as ".5".
QString numberText(double d)
{
    // A whole value below 1e15 is printed as an integer with no decimals (12.0 gives "12"); any
    // other value gets up to 15 significant digits.
    QString s;
    if (d == std::trunc(d) && std::fabs(d) < 1e15)
        s = QString::number(qint64(d));
    else
        s = QString::number(d, 'g', 15);
    // Drops the zero before the point, so 0.5 gives ".5" and -0.25 gives "-.25".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool isNumeric(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// Gives the text of any storage class: null gives a null QString, integers are printed plainly,
// floats go through numberText (so 0.5 reads ".5"), blobs are read as UTF-8, and text is read as
// UTF-16.
QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char*>(sqlite3_value_blob(v)),
                                 sqlite3_value_bytes(v));
    default: {
        const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(v));
        // sqlite3_value_bytes16 counts bytes, so it is halved to get UTF-16 code units.
        return QString::fromUtf16(data, sqlite3_value_bytes16(v) / 2);
    }
    }
}

// Number of a value; false for text that is no number.
bool number(sqlite3_value* v, double& out)
{
    // Numbers are taken as they are; any other value is printed by text, trimmed and parsed, so "
    // 12 " reads 12 while "12a" and an empty text fail.
    if (isNumeric(v)) {
        out = sqlite3_value_double(v);
        return true;
    }
    bool ok = false;
    out = text(v).trimmed().toDouble(&ok);
    return ok;
}

// Oracle knows no empty text: it is null.
void resultText(sqlite3_context* ctx, const QString& s)
{
    // SQLITE_TRANSIENT makes SQLite copy the UTF-16 buffer, which is needed because s no longer
    // exists once this function returns.
    if (s.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const db::DbError& error)
{
    OraErrors::raiseInFunction(ctx, error);
}

// A numeric argument; when it is not one, the call fails with ORA-01722.
bool numberArg(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    if (number(v, out))
        return true;
    // Reports the failure on ctx, so a caller that gets false must return at once without setting
    // another result.
    resultError(ctx, db::DbError::invalidNumber());
    return false;
}

// Most functions below return null as soon as any argument is null, and they check this with
// anyNull before reading anything.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // sqlite3_result_value passes the chosen argument on with its own storage class, so NVL(num,
    // 'x') can give a number or a text.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// Unlike "=", DECODE treats two nulls as a match. When either side is a number and both sides
// parse, the comparison is numeric (1 matches '1.0'); otherwise the texts are compared exactly
// ('A' does not match 'a').
bool decodeMatches(sqlite3_value* a, sqlite3_value* b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    if (isNumeric(a) || isNumeric(b)) {
        double x = 0, y = 0;
        if (number(a, x) && number(b, y))
            return x == y;
    }
    return text(a) == text(b);
}

// The arguments are expr, search1, result1, search2, result2, and so on, with an optional default
// at the end. For DECODE(x,1,'a',2,'b','z') (argc 6), the pairs start at i=1 and i=3, the loop
// ends with i=5, and argv[5] is the default. With argc 5 the loop ends with i=5=argc, so the
// result is null.
void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // DECODE is registered with -1 arguments, so SQLite passes any count and the minimum has to be
    // checked here.
    if (argc < 3) {
        resultError(ctx, db::DbError(938, QStringLiteral("not enough arguments for function")));
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

// With one argument the value is only printed as text. With a mask the value must read as a number
// (a date is a day count), and isDateMask decides whether it is formatted as a date or as a
// number.
void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultText(ctx, text(argv[0]));
        return;
    }
    const QString mask = text(argv[1]);
    double value = 0;
    if (!numberArg(ctx, argv[0], value))
        return;
    if (OracleFunctions::isDateMask(mask))
        resultText(ctx, OracleFunctions::formatDate(value, mask));
    else
        resultText(ctx, OracleFunctions::formatNumber(value, mask));
}

// The second argument only takes part in the null check and is not read further. The result is
// always a double.
void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    double value = 0;
    if (!numberArg(ctx, argv[0], value))
        return;
    sqlite3_result_double(ctx, value);
}

// A numeric first argument is already a day count and passes through unchanged. Text is parsed
// against the mask, or against DD/MM/YYYY HH24:MI:SS when no mask is given, and a mismatch gives
// ORA-01861.
void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumeric(argv[0])) {
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    }
    const QString value = text(argv[0]).trimmed();
    const QString mask = argc > 1 ? text(argv[1]) : QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    double days = 0;
    if (!OracleFunctions::parseDate(value, mask, days)) {
        resultError(ctx, db::DbError(1861, QStringLiteral("literal does not match format string")));
        return;
    }
    sqlite3_result_double(ctx, days);
}

// The width is truncated toward zero, and a width of zero or less or an empty filler gives null. A
// text that is already long enough is cut to the width. LPAD('7',3,'0') builds the fill "00" and
// gives "007"; RPAD('ab',5,'xy') builds "xyxy", cuts it to "xyx" and gives "abxyx".
void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    double width = 0;
    if (!numberArg(ctx, argv[1], width))
        return;
    const int n = int(std::trunc(width));
    const QString filler = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
    if (n <= 0 || filler.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s.size() >= n) {
        resultText(ctx, s.left(n));
        return;
    }
    QString fill;
    while (fill.size() < n - s.size())
        fill += filler;
    fill.truncate(n - s.size());
    resultText(ctx, left ? fill + s : s + fill);
}

void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    pad(ctx, argc, argv, false);
}

void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    pad(ctx, argc, argv, true);
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    double value = 0;
    if (!numberArg(ctx, argv[0], value))
        return;
    // Only a text second argument selects a date unit; a numeric one counts decimal places.
    if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        // Dates are day counts: trunc to the day, month or year.
        const QString unit = text(argv[1]).trimmed().toUpper();
        // The time of day is not carried into cut, so any unit other than the month or year ones
        // truncates to the day.
        const QDate date = db::fromDayCount(value).date();
        QDate cut = date;
        if (unit == QLatin1String("MM") || unit == QLatin1String("MON") ||
            unit == QLatin1String("MONTH"))
            cut = QDate(date.year(), date.month(), 1);
        else if (unit == QLatin1String("YYYY") || unit == QLatin1String("YY") ||
                 unit == QLatin1String("YEAR"))
            cut = QDate(date.year(), 1, 1);
        sqlite3_result_double(ctx, db::toDayCount(cut));
        return;
    }
    double places = 0;
    if (argc > 1 && !numberArg(ctx, argv[1], places))
        return;
    // The value is cut toward zero at 10^places. TRUNC(3.789,2) gives trunc(378.9)/100 = 3.78, and
    // TRUNC(1234,-2) gives trunc(12.34)/0.01 = 1200.
    const double scale = std::pow(10.0, std::trunc(places));
    sqlite3_result_double(ctx, std::trunc(value * scale) / scale);
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    double posArg = 0, lenArg = 0;
    if (!numberArg(ctx, argv[1], posArg) || (argc > 2 && !numberArg(ctx, argv[2], lenArg)))
        return;
    // Position 0 acts as 1, and a negative position counts from the end: SUBSTR('ABCDE',-2) starts
    // at 5-2=3 and gives "DE". A start outside the text, or a length below 1, gives null;
    // QString::mid clips a length that runs past the end.
    qint64 pos = qint64(std::trunc(posArg));
    if (pos == 0)
        pos = 1;
    const qint64 start = pos > 0 ? pos - 1 : s.size() + pos;
    if (start < 0 || start >= s.size()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc > 2) {
        const qint64 len = qint64(std::trunc(lenArg));
        if (len < 1) {
            sqlite3_result_null(ctx);
            return;
        }
        resultText(ctx, s.mid(start, len));
    } else {
        resultText(ctx, s.mid(start));
    }
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString sub = text(argv[1]);
    // The start position and the occurrence both default to 1, and the result is 1-based, with 0
    // when nothing is found.
    double posArg = 1, occArg = 1;
    if ((argc > 2 && !numberArg(ctx, argv[2], posArg)) ||
        (argc > 3 && !numberArg(ctx, argv[3], occArg)))
        return;
    const qint64 pos = qint64(std::trunc(posArg));
    const qint64 occurrence = qint64(std::trunc(occArg));
    if (occurrence < 1) {
        resultError(ctx, db::DbError(1428, QStringLiteral("argument is out of range")));
        return;
    }
    qint64 found = -1;
    // The search runs forward from pos-1. Each later occurrence is searched from one past the last
    // match, so overlapping matches count: INSTR('AAA','AA',1,2) finds index 0, then index 1, and
    // returns 2.
    if (pos > 0) {
        qint64 from = pos - 1;
        for (qint64 k = 0; k < occurrence; ++k) {
            found = s.indexOf(sub, from);
            if (found < 0)
                break;
            from = found + 1;
        }
    } else if (pos < 0) {
        qint64 from = s.size() + pos;
        for (qint64 k = 0; k < occurrence && from >= 0; ++k) {
            found = s.lastIndexOf(sub, from);
            if (found < 0)
                break;
            from = found - 1;
        }
        if (from < -1)
            found = -1;
    }
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}

// Case mapping of a text value without leaving UTF-8, for the Latin letters
// the plant's texts are written in (ASCII and U+0080..U+017F): a value
// already in the wanted case is handed back as it is, any other is mapped
// character by character into a text no longer than itself. False when the
// value needs the general path: not text, another script, or one of the few
// letters whose full mapping is not one letter (ß, İ, ŉ).
bool latinCase(sqlite3_context* ctx, sqlite3_value* v, bool upper)
{
    // Works only on SQLITE_TEXT, and reads the UTF-8 bytes directly so that no conversion to
    // UTF-16 is needed.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const auto* in = sqlite3_value_text(v);
    const int size = sqlite3_value_bytes(v);
    if (size == 0) {
        sqlite3_result_null(ctx); // Oracle knows no empty text
        return true;
    }
    // The buffer is allocated only when the first character changes, with the unchanged prefix
    // copied into it. A value with nothing to map is never copied.
    char* out = nullptr; // made at the first character that changes
    int written = 0;
    const auto giveUp = [&] {
        sqlite3_free(out);
        return false;
    };
    for (int i = 0; i < size;) {
        const unsigned char lead = in[i];
        char32_t code = lead;
        int length = 1;
        if (lead >= 0x80) {
            // Lead bytes 0xC2 to 0xC5 followed by a continuation byte cover exactly U+0080 to
            // U+017F. Any other byte of 0x80 or above, or a sequence cut off at the end, goes to
            // the general path.
            if (lead < 0xC2 || lead > 0xC5 || i + 1 >= size || (in[i + 1] & 0xC0) != 0x80)
                return giveUp();
            code = char32_t(lead & 0x1F) << 6 | char32_t(in[i + 1] & 0x3F);
            length = 2;
            if (code == 0xDF || code == 0x130 || code == 0x149)
                return giveUp();
        }
        char32_t mapped = code;
        // ASCII letters are mapped by the ASCII rule only; two-byte letters use Qt's one-character
        // mapping.
        if (length == 1) {
            if (upper && code >= 'a' && code <= 'z')
                mapped = code - ('a' - 'A');
            else if (!upper && code >= 'A' && code <= 'Z')
                mapped = code + ('a' - 'A');
        } else {
            mapped = upper ? QChar::toUpper(code) : QChar::toLower(code);
        }
        if (mapped != code && !out) {
            out = static_cast<char*>(sqlite3_malloc(size));
            if (!out) {
                // An allocation failure is already reported on ctx, so true is returned to stop
                // the caller from trying the general path as well.
                sqlite3_result_error_nomem(ctx);
                return true;
            }
            std::memcpy(out, in, size_t(i));
            written = i;
        }
        if (out) {
            // The output may never grow past the input's byte size, since the buffer has exactly
            // size bytes. A mapping that would need more room gives up, while a two-byte letter
            // that maps to ASCII makes the text shorter.
            if (mapped < 0x80 && written < size) {
                out[written++] = char(mapped);
            } else if (mapped < 0x800 && written + 1 < size) {
                out[written++] = char(0xC0 | (mapped >> 6));
                out[written++] = char(0x80 | (mapped & 0x3F));
            } else {
                return giveUp();
            }
        }
        i += length;
    }
    // SQLite takes ownership of the buffer and releases it with sqlite3_free. An unchanged value
    // is handed back through sqlite3_result_value.
    if (out)
        sqlite3_result_text(ctx, out, written, sqlite3_free);
    else
        sqlite3_result_value(ctx, v);
    return true;
}

// The fast UTF-8 path is tried first; anything it refuses is mapped through QString, whose full
// case mapping can change the length of the text.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else if (!latinCase(ctx, argv[0], true))
        resultText(ctx, text(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else if (!latinCase(ctx, argv[0], false))
        resultText(ctx, text(argv[0]).toLower());
}

// Oracle's TRIM, LTRIM, RTRIM: the characters of the set (blank by default)
// cut from the chosen ends; nothing left is null.
void trimSides(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool leading, bool trailing)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString set = argc > 1 ? text(argv[1]) : QStringLiteral(" ");
    qsizetype begin = 0;
    qsizetype end = s.size();
    // The set is a set of single characters, not a sequence: LTRIM('xxyA','xy') gives "A". A text
    // trimmed away entirely becomes empty and therefore null.
    while (leading && begin < end && set.contains(s[begin]))
        ++begin;
    while (trailing && end > begin && set.contains(s[end - 1]))
        --end;
    resultText(ctx, s.mid(begin, end - begin));
}

void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    trimSides(ctx, argc, argv, true, true);
}

void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    trimSides(ctx, argc, argv, true, false);
}

void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    trimSides(ctx, argc, argv, false, true);
}

// REPLACE without a replacement, or with a null one, removes the searched text.
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Only a null source gives null. A null search text reads as empty and leaves the source
    // unchanged, and a null replacement reads as empty and removes each match.
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]);
    const QString search = text(argv[1]);
    if (!search.isEmpty())
        s.replace(search, argc > 2 ? text(argv[2]) : QString());
    resultText(ctx, s);
}

// The dialect's form of a chain a || b || c: nulls count as empty texts and an
// empty result is null, as on Oracle.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // text() turns each null into an empty text: 'A' || NULL || 'B' gives "AB", and NULL || NULL
    // gives null.
    QString s;
    for (int i = 0; i < argc; ++i)
        s += text(argv[i]);
    resultText(ctx, s);
}

// A value compared with a number: a number stays, a text must read as one.
void resultAsNumber(sqlite3_context* ctx, sqlite3_value* v)
{
    // Numbers, nulls and blobs pass through unchanged; only text has to be converted, and text
    // that does not parse gives ORA-01722.
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, v);
        return;
    }
    double d = 0;
    if (!numberArg(ctx, v, d))
        return;
    // A whole value below 9e15 (under 2^53, so the conversion is exact) is returned as an integer,
    // so that '42' becomes 42 and compares equal to an INTEGER column, while '4.5' becomes the
    // real 4.5.
    if (d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// ERP_NUM(value): the dialect's wrapper of a text or parameter compared with
// an operand known to be a number.
void fnNum(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    resultAsNumber(ctx, argv[0]);
}

// ERP_NUM_AS(operand, value): the same for an operand whose type only its value
// tells; against a text the value is compared as it is.
void fnNumAs(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only a numeric operand forces the value to be a number; against a text or a null the value
    // is passed on unchanged.
    if (isNumeric(argv[0]))
        resultAsNumber(ctx, argv[1]);
    else
        sqlite3_result_value(ctx, argv[1]);
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, OracleFunctions::serverClock(sqlite3_context_db_handle(ctx)));
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The helper reports failures by throwing, and the exception must not leave this callback into
    // SQLite's C code, so it is turned into a function error here.
    try {
        const qint64 value =
            OracleFunctions::nextSequenceValue(sqlite3_context_db_handle(ctx), text(argv[0]));
        // The sequence value goes back to SQL as a double, not as an integer.
        sqlite3_result_double(ctx, double(value));
    } catch (const db::DbError& error) {
        resultError(ctx, error);
    }
}

// An args value of -1 lets SQLite pass any number of arguments. deterministic marks functions
// whose result depends only on their arguments.
struct Entry {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

// Several rows with the same name register one overload per argument count, and SQLite chooses
// among them by argc. On this connection these names (UPPER, LOWER, TRIM, REPLACE and the others)
// replace SQLite's built-in functions with the same name and argument count.
const Entry entries[] = {
    {"NVL", 2, fnNvl, true},
    {"NVL2", 3, fnNvl2, true},
    {"DECODE", -1, fnDecode, true},
    {"TO_CHAR", 1, fnToChar, true},
    {"TO_CHAR", 2, fnToChar, true},
    {"TO_NUMBER", 1, fnToNumber, true},
    {"TO_NUMBER", 2, fnToNumber, true},
    {"TO_DATE", 1, fnToDate, true},
    {"TO_DATE", 2, fnToDate, true},
    {"RPAD", 2, fnRpad, true},
    {"RPAD", 3, fnRpad, true},
    {"LPAD", 2, fnLpad, true},
    {"LPAD", 3, fnLpad, true},
    {"TRUNC", 1, fnTrunc, true},
    {"TRUNC", 2, fnTrunc, true},
    {"SUBSTR", 2, fnSubstr, true},
    {"SUBSTR", 3, fnSubstr, true},
    {"INSTR", 2, fnInstr, true},
    {"INSTR", 3, fnInstr, true},
    {"INSTR", 4, fnInstr, true},
    {"UPPER", 1, fnUpper, true},
    {"TRIM", 1, fnTrim, true},
    {"TRIM", 2, fnTrim, true},
    {"LTRIM", 1, fnLtrim, true},
    {"LTRIM", 2, fnLtrim, true},
    {"RTRIM", 1, fnRtrim, true},
    {"RTRIM", 2, fnRtrim, true},
    {"REPLACE", 2, fnReplace, true},
    {"REPLACE", 3, fnReplace, true},
    {"ERP_CONCAT", -1, fnConcat, true},
    {"ERP_NUM", 1, fnNum, true},
    {"ERP_NUM_AS", 2, fnNumAs, true},
    {"LOWER", 1, fnLower, true},
    {"ERP_SYSDATE", 0, fnSysdate, false},
    {"ERP_NEXTVAL", 1, fnNextval, false},
};

// field holds the upper-case field name; literal keeps the text in the mask's original case.
struct MaskToken {
    QString field; // empty for a literal
    QString literal;
};

QList<MaskToken> dateMask(const QString& mask)
{
    // The list order matters: longer names come before their prefixes, so "YYYY" is not read as
    // two "YY" and "HH24" is not read as "HH" followed by "24".
    static const char* fields[] = {"YYYY", "HH24", "HH12", "YY", "MM", "DD", "HH", "MI", "SS"};
    QList<MaskToken> out;
    const QString upper = mask.toUpper();
    // A leading FM is skipped. A quoted part becomes a single literal without its quotes, and an
    // unclosed quote runs to the end of the mask. Any other character becomes a one-character
    // literal, so "DD/MM/YYYY" gives DD, "/", MM, "/", YYYY.
    int i = upper.startsWith(QLatin1String("FM")) ? 2 : 0;
    while (i < upper.size()) {
        if (upper[i] == u'"') {
            const int close = upper.indexOf(u'"', i + 1);
            const int end = close < 0 ? upper.size() : close;
            out.append(MaskToken{QString(), mask.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        bool matched = false;
        for (const char* f : fields) {
            const QLatin1String field(f);
            if (QStringView(upper).mid(i).startsWith(field)) {
                out.append(MaskToken{field, QString()});
                i += field.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            out.append(MaskToken{QString(), mask.mid(i++, 1)});
    }
    return out;
}

} // namespace

bool OracleFunctions::isDateMask(const QString& mask)
{
    // Any of these pairs anywhere in the mask, in any case, makes it a date mask; number masks
    // such as '999.99' or 'FM0D00' contain none of them.
    const QString upper = mask.toUpper();
    for (const char* f : {"DD", "MM", "YY", "HH", "MI", "SS"}) {
        if (upper.contains(QLatin1String(f)))
            return true;
    }
    return false;
}

QString OracleFunctions::formatDate(double dayCount, const QString& mask)
{
    const QDateTime dt = db::fromDayCount(dayCount);
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    for (const MaskToken& m : dateMask(mask)) {
        // Each field is zero-padded to its width, and HH and HH12 show hours 0 and 12 as 12, so
        // 13:05 formatted with 'HH:MI' gives "01:05".
        if (m.field.isEmpty())
            out += m.literal;
        else if (m.field == QLatin1String("YYYY"))
            out += QString::number(d.year()).rightJustified(4, u'0');
        else if (m.field == QLatin1String("YY"))
            out += QString::number(d.year() % 100).rightJustified(2, u'0');
        else if (m.field == QLatin1String("MM"))
            out += QString::number(d.month()).rightJustified(2, u'0');
        else if (m.field == QLatin1String("DD"))
            out += QString::number(d.day()).rightJustified(2, u'0');
        else if (m.field == QLatin1String("HH24"))
            out += QString::number(t.hour()).rightJustified(2, u'0');
        else if (m.field == QLatin1String("HH") || m.field == QLatin1String("HH12"))
            out += QString::number(t.hour() % 12 == 0 ? 12 : t.hour() % 12).rightJustified(2, u'0');
        else if (m.field == QLatin1String("MI"))
            out += QString::number(t.minute()).rightJustified(2, u'0');
        else if (m.field == QLatin1String("SS"))
            out += QString::number(t.second()).rightJustified(2, u'0');
    }
    return out;
}

bool OracleFunctions::parseDate(const QString& text, const QString& mask, double& dayCount)
{
    // Fields missing from the mask default to year 1, January, day 1, midnight.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool hasDate = false;
    int i = 0;
    for (const MaskToken& m : dateMask(mask)) {
        if (i >= text.size())
            break; // missing trailing fields default to zero
        if (m.field.isEmpty()) {
            for (QChar c : m.literal) {
                if (i >= text.size())
                    break;
                // A non-alphanumeric character in the text matches any non-alphanumeric literal,
                // so "01-02-2024" fits the mask 'DD/MM/YYYY'.
                if (text[i] == c || (!text[i].isLetterOrNumber() && !c.isLetterOrNumber()))
                    ++i;
                else
                    return false;
            }
            continue;
        }
        // Each field reads up to its width of digits and stops early at a non-digit, so with
        // 'DD/MM/YYYY' the text "1/2/2024" reads day 1, month 2, year 2024.
        const int width = m.field == QLatin1String("YYYY") ? 4 : 2;
        int start = i;
        while (i < text.size() && i - start < width && text[i].isDigit())
            ++i;
        if (i == start)
            return false;
        const int v = text.mid(start, i - start).toInt();
        if (m.field == QLatin1String("YYYY"))
            year = v;
        else if (m.field == QLatin1String("YY"))
            year = 2000 + v;
        else if (m.field == QLatin1String("MM"))
            month = v;
        else if (m.field == QLatin1String("DD"))
            day = v;
        else if (m.field.startsWith(QLatin1String("HH")))
            hour = v;
        else if (m.field == QLatin1String("MI"))
            minute = v;
        else if (m.field == QLatin1String("SS"))
            second = v;
        hasDate = true;
    }
    // Text left over after the mask fails, and so does text in which no field was read, such as an
    // empty one.
    if (!hasDate || i < text.size())
        return false;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // QDate and QTime reject values such as 31/02 or hour 25.
    if (!date.isValid() || !time.isValid())
        return false;
    dayCount = db::toDayCount(date, time);
    return true;
}

QString OracleFunctions::formatNumber(double value, const QString& maskIn)
{
    // The mask is upper-cased, FM is noted and removed, and the decimal point is either '.' or
    // 'D'. Each '0' or '9' after the point counts as one decimal place, and the value is rounded
    // to that many places.
    QString mask = maskIn.toUpper();
    const bool fillMode = mask.startsWith(QLatin1String("FM"));
    if (fillMode)
        mask.remove(0, 2);
    int point = mask.indexOf(u'.');
    if (point < 0)
        point = mask.indexOf(u'D');
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString decMask = point < 0 ? QString() : mask.mid(point + 1);
    int decimals = 0;
    for (QChar c : decMask)
        decimals += (c == u'0' || c == u'9') ? 1 : 0;

    const QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString intDigits = digits.section(u'.', 0, 0);
    const QString decDigits = digits.section(u'.', 1);
    // A zero integer part is dropped so that 0.5 with '9.99' prints "  .50"; below, it is restored
    // only when the mask has no decimals and no '0', so 0 with '999' prints "   0".
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    int positions = 0;
    int firstZero = int(intMask.size());
    for (int k = 0; k < intMask.size(); ++k) {
        if (intMask[k] == u'0' || intMask[k] == u'9')
            ++positions;
        if (intMask[k] == u'0' && firstZero == intMask.size())
            firstZero = k;
    }
    // Too many integer digits fill the result with '#', one more than the mask's length: 1234 with
    // '99' gives "###".
    if (intDigits.size() > positions)
        return QString(mask.size() + 1, u'#');
    if (intDigits.isEmpty() && decimals == 0 && firstZero == intMask.size())
        intDigits = QStringLiteral("0");

    // Digits are placed from right to left. Every position from the first '0' onward is forced, so
    // 7 with '000' gives " 007". A ',' or 'G' is shown only when a digit lies to its left or its
    // position is forced: 1234.5 with '9,999.99' gives " 1,234.50". Any other mask character is
    // copied as it is.
    QString intPart(intMask.size(), u' ');
    int next = int(intDigits.size()) - 1;
    for (int k = int(intMask.size()) - 1; k >= 0; --k) {
        const QChar c = intMask[k];
        const bool forced = k >= firstZero;
        if (c == u'0' || c == u'9') {
            if (next >= 0)
                intPart[k] = intDigits[next--];
            else if (forced)
                intPart[k] = u'0';
        } else if (c == u',' || c == u'G') {
            if (next >= 0 || forced)
                intPart[k] = u',';
        } else {
            intPart[k] = c;
        }
    }
    // The leading blank reserves room for a sign. The blank just before the first printed
    // character becomes '-', and only when a non-zero digit was printed, so -0.001 with '9.99'
    // shows no minus sign.
    QString out = QLatin1Char(' ') + intPart;
    if (point >= 0)
        out += QLatin1Char('.') + decDigits;
    if (value < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")))) {
        int k = 0;
        while (k < out.size() && out[k] == u' ')
            ++k;
        out[k - 1] = u'-';
    }
    // FM removes the padding from both ends.
    if (fillMode)
        out = out.trimmed();
    return out;
}

void OracleFunctions::install(sqlite3* db)
{
    for (const Entry& e : entries) {
        int flags = SQLITE_UTF8;
        if (e.deterministic)
            flags |= SQLITE_DETERMINISTIC;
        sqlite3_create_function_v2(db, e.name, e.args, flags, nullptr, e.fn, nullptr, nullptr,
                                   nullptr);
    }
    // Makes LIKE compare case on this connection, as Oracle's LIKE does.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

// The server clock: local time plus the offset kept in ERPDB_SETTING, so tests
// and demos can put the server's clock elsewhere.
double OracleFunctions::serverClock(sqlite3* db)
{
    // The offset is in days, so 1.5 moves the clock 36 hours ahead. A missing table, a missing row
    // or a null value leaves the offset at 0.
    double offset = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT VALUE FROM main.ERPDB_SETTING WHERE NAME = 'CLOCK_OFFSET_DAYS'",
                           -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        offset = sqlite3_column_double(stmt, 0);
    // sqlite3_finalize accepts a null statement, so this call is also made when the prepare
    // failed.
    sqlite3_finalize(stmt);
    return db::toDayCount(QDateTime::currentDateTime()) + offset;
}

qint64 OracleFunctions::nextSequenceValue(sqlite3* db, const QString& sequence)
{
    // The name is trimmed and upper-cased, so 'seq_a ' finds SEQ_A.
    const QByteArray name = sequence.trimmed().toUpper().toUtf8();
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    sqlite3_int64 value = 0;
    // A single UPDATE ... RETURNING both increments and reads the value, which returns the new
    // value: LAST_VALUE 10 with INCREMENT_BY 1 returns 11.
    if (sqlite3_prepare_v2(db,
                           "UPDATE main.ERPDB_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY "
                           "WHERE NAME = ?1 RETURNING LAST_VALUE",
                           -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            found = true;
            value = sqlite3_column_int64(stmt, 0);
            // A second step finishes the statement; any result other than SQLITE_DONE is an error.
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) {
            // Told by its code, as any statement's error: another writer
            // holding the database past the wait is ORA-00054.
            const db::DbError error =
                OraErrors::lastError(db, QStringLiteral("UPDATE main.ERPDB_SEQUENCE"));
            sqlite3_finalize(stmt);
            throw error;
        }
    }
    sqlite3_finalize(stmt);
    // An unknown name, or a failed prepare, leaves found false and gives ORA-02289.
    if (!found)
        throw db::DbError(2289, QStringLiteral("sequence does not exist"));
    return value;
}

} // namespace erpdb
