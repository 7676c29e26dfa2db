/*
 * Scans statement text character by character for named parameters and for emptiness, without
 * splitting it into tokens. Both scans skip comments the same way; the parameter scan also skips
 * quoted runs, so a colon inside one is not read as a parameter.
 */
#include "SqlText.h"

namespace db {

namespace {

// Letters, digits and underscore; a parameter name ends at the first other character.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted text or identifier starting at `i` (doubled quotes
// stay inside); the end of the text when it is not closed.
qsizetype skipQuoted(const QString& s, qsizetype i)
{
    // The character at `i` is the opening quote, and the same character closes it; for 'it''s' the
    // doubled quote is stepped over and the result is just past the last quote.
    const QChar quote = s[i];
    const qsizetype n = s.size();
    ++i;
    while (i < n) {
        if (s[i] == quote) {
            if (i + 1 < n && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return n;
}

// Index just past a comment starting at `i`, or `i` when none starts there.
qsizetype skipComment(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    if (i + 1 >= n)
        return i;
    if (s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-')) {
        // A line comment takes its newline with it; without a newline it runs to the end of the
        // text.
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i + 2);
        return end < 0 ? n : end + 1;
    }
    if (s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

QStringList SqlText::parameterNames(const QString& sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i);
            continue;
        }
        const qsizetype afterComment = skipComment(sql, i);
        if (afterComment != i) {
            i = afterComment;
            continue;
        }
        if (c != QLatin1Char(':')) {
            ++i;
            continue;
        }
        // In "x::int" both colons are stepped over together, so "int" is not taken for a name.
        if (i + 1 < n && (sql[i + 1] == QLatin1Char(':') || sql[i + 1] == QLatin1Char('='))) {
            i += 2;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isNameChar(sql[end]))
            ++end;
        // A colon followed by no name character, as in ": " or at the very end, names nothing.
        if (end > i + 1) {
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
        i = end;
    }
    return names;
}

bool SqlText::isBlank(const QString& sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        if (sql[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype afterComment = skipComment(sql, i);
        if (afterComment == i)
            return false;
        i = afterComment;
    }
    return true;
}

} // namespace db
