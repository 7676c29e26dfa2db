#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

// One lexical piece of a statement. Joining the texts of all tokens
// gives back the statement unchanged.
struct SqlToken {
    enum Kind { Space, Comment, Word, Quoted, String, Number, Param, Symbol };

    Kind kind = Space;
    QString text;

    bool isBlank() const { return kind == Space || kind == Comment; }
    // Case-insensitive test of an unquoted word.
    bool isWord(QStringView upper) const
    {
        return kind == Word && text.compare(upper, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QStringView symbol) const { return kind == Symbol && text == symbol; }
};

// Splits statement text into tokens, respecting '...' literals (with ''),
// "..." quoted identifiers, -- and /* */ comments and :NAME parameters.
class SqlTokenizer {
public:
    static QList<SqlToken> tokenize(const QString& sql);
    static QString join(const QList<SqlToken>& tokens);
    // Index of the next token at or after `from` that is not blank; size() when none.
    static int skipBlank(const QList<SqlToken>& tokens, int from);

    // Names of the ":NAME" parameters in order of first use, each once (compared
    // case-insensitively), without the colon. Quoted texts, quoted identifiers,
    // comments, "::" and ":=" hold no parameters.
    static QStringList parameterNames(const QString& sql);
    // True when the text is only blanks and comments.
    static bool isBlank(const QString& sql);
    // The statement's first word, in upper case; empty when it starts otherwise.
    static QString firstWord(const QString& sql);
    // The table an INSERT or UPDATE writes: {schema, table} as written, the
    // schema empty when none is written; empty for any other statement.
    static QStringList writtenTable(const QString& sql);
};

} // namespace db
