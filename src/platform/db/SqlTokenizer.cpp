/*
 * Splits statement text into typed tokens in one left-to-right pass, and answers the data layer's
 * questions about a statement from that list. Every branch of the scan consumes at least one
 * character and none drops any, so joining the token texts rebuilds the input exactly. The helpers
 * tokenize afresh on each call and step past space and comment tokens with skipBlank.
 */
#include "SqlTokenizer.h"

namespace db {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    // Words and parameter names may go on with $ and #, but a word has to start with a letter or
    // underscore.
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

} // namespace

QList<SqlToken> SqlTokenizer::tokenize(const QString& sql)
{
    QList<SqlToken> tokens;
    const int n = sql.size();
    int i = 0;
    auto push = [&](SqlToken::Kind kind, int start, int end) {
        tokens.append(SqlToken{kind, sql.mid(start, end - start)});
    };
    while (i < n) {
        const int start = i;
        const QChar c = sql[i];
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(SqlToken::Space, start, i);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The line comment stops before its newline, which then starts a Space token.
            while (i < n && sql[i] != u'\n')
                ++i;
            push(SqlToken::Comment, start, i);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int close = sql.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed block comment, like an unclosed quote below, runs to the end of the
            // text.
            i = close < 0 ? n : close + 2;
            push(SqlToken::Comment, start, i);
        } else if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // The token keeps its quotes: for 'it''s' the text is all seven characters.
            push(c == u'\'' ? SqlToken::String : SqlToken::Quoted, start, i);
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isDigit() || sql[i] == u'.'))
                ++i;
            // An exponent is taken only when a digit follows the e or its sign: "1.5e-3" is one
            // number, while in "1e" the number ends before the e, which then starts a word.
            if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                int j = i + 1;
                if (j < n && (sql[j] == u'+' || sql[j] == u'-'))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            push(SqlToken::Number, start, i);
        } else if (c == u':' && i + 1 < n && isWordChar(sql[i + 1])) {
            ++i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(SqlToken::Param, start, i);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(SqlToken::Word, start, i);
        } else {
            static const QStringList pairs = {QStringLiteral("||"), QStringLiteral("<>"),
                                              QStringLiteral("!="), QStringLiteral("<="),
                                              QStringLiteral(">="), QStringLiteral(":="),
                                              QStringLiteral("::")};
            int len = 1;
            for (const QString& p : pairs) {
                // Near the end of the text the view holds one character and so matches no pair.
                if (QStringView(sql).mid(i, 2) == p) {
                    len = 2;
                    break;
                }
            }
            i += len;
            push(SqlToken::Symbol, start, i);
        }
    }
    return tokens;
}

QString SqlTokenizer::join(const QList<SqlToken>& tokens)
{
    QString out;
    for (const SqlToken& t : tokens)
        out += t.text;
    return out;
}

int SqlTokenizer::skipBlank(const QList<SqlToken>& tokens, int from)
{
    while (from < tokens.size() && tokens[from].isBlank())
        ++from;
    return from;
}

QStringList SqlTokenizer::parameterNames(const QString& sql)
{
    QStringList names;
    for (const SqlToken& token : tokenize(sql)) {
        if (token.kind != SqlToken::Param)
            continue;
        const QString name = token.text.mid(1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

bool SqlTokenizer::isBlank(const QString& sql)
{
    const QList<SqlToken> tokens = tokenize(sql);
    return skipBlank(tokens, 0) == tokens.size();
}

QString SqlTokenizer::firstWord(const QString& sql)
{
    const QList<SqlToken> tokens = tokenize(sql);
    const int i = skipBlank(tokens, 0);
    // Whatever kind the first non-blank token is, its text comes back upper-cased, so "'a'" gives
    // "'A'"; the result is empty only for blank text.
    return i < tokens.size() ? tokens[i].text.toUpper() : QString();
}

QStringList SqlTokenizer::writtenTable(const QString& sql)
{
    const QList<SqlToken> tokens = tokenize(sql);
    int i = skipBlank(tokens, 0);
    if (i >= tokens.size())
        return {};
    if (tokens[i].isWord(u"INSERT")) {
        i = skipBlank(tokens, i + 1);
        if (i < tokens.size() && tokens[i].isWord(u"INTO"))
            i = skipBlank(tokens, i + 1);
    } else if (tokens[i].isWord(u"UPDATE")) {
        i = skipBlank(tokens, i + 1);
    } else {
        return {};
    }
    // A quoted table name is a Quoted token, not a Word, so it gives an empty list.
    if (i >= tokens.size() || tokens[i].kind != SqlToken::Word)
        return {};
    // The dot must follow the name with no blank in between; "INSERT INTO s.t" gives {"s", "t"}.
    if (i + 2 < tokens.size() && tokens[i + 1].isSymbol(u".") &&
        tokens[i + 2].kind == SqlToken::Word)
        return {tokens[i].text, tokens[i + 2].text};
    return {QString(), tokens[i].text};
}

} // namespace db
