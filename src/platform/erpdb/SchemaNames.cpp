/*
 * Converts table references between the dotted SCHEMA.NAME form and one stored name joined by
 * "__", where the schema is any of ErpSchema::schemas(). toStored rewrites SQL texts in two token
 * passes. The first pass marks FROM and JOIN entries that have no alias. The second replaces
 * qualified names, adds " AS NAME" to the marked entries and shortens SCHEMA.NAME.COLUMN to
 * NAME.COLUMN for them. Results are cached under a mutex, and stored and schemaOf build and split
 * single names.
 */
#include "SchemaNames.h"

#include "ErpSchema.h"
#include "platform/db/SqlTokenizer.h"

#include <QHash>
#include <QSet>
#include <mutex>
#include <vector>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

const QString separator = QStringLiteral("__");

// Words that may follow a table in a FROM list and are not its alias.
bool endsItem(const SqlToken& token)
{
    static const QSet<QString> words{
        QStringLiteral("WHERE"),   QStringLiteral("GROUP"),     QStringLiteral("ORDER"),
        QStringLiteral("HAVING"),  QStringLiteral("UNION"),     QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"),  QStringLiteral("MINUS"),     QStringLiteral("LIMIT"),
        QStringLiteral("ON"),      QStringLiteral("USING"),     QStringLiteral("JOIN"),
        QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),     QStringLiteral("INNER"),
        QStringLiteral("OUTER"),   QStringLiteral("CROSS"),     QStringLiteral("NATURAL"),
        QStringLiteral("FULL"),    QStringLiteral("WINDOW"),    QStringLiteral("INDEXED"),
        QStringLiteral("NOT"),     QStringLiteral("RETURNING"), QStringLiteral("SET"),
        QStringLiteral("WHEN"),    QStringLiteral("THEN"),      QStringLiteral("ELSE"),
        QStringLiteral("END"),     QStringLiteral("FOR"),       QStringLiteral("LOOP"),
        QStringLiteral("CONNECT"), QStringLiteral("START"),     QStringLiteral("VALUES"),
        QStringLiteral("SELECT")};
    // Any non-word token, such as a comma, a bracket or a quoted text, also means no alias
    // follows; keywords match in any case.
    return token.kind != SqlToken::Word || words.contains(token.text.toUpper());
}

// Words after which a FROM list is over.
bool endsFromList(const SqlToken& token)
{
    static const QSet<QString> words{
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"),     QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"),     QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"), QStringLiteral("MINUS"),     QStringLiteral("LIMIT"),
        QStringLiteral("WINDOW"), QStringLiteral("RETURNING"), QStringLiteral("SET"),
        QStringLiteral("SELECT"), QStringLiteral("VALUES")};
    // Unlike endsItem, ON, JOIN and the like do not close the list, since more tables may follow
    // them.
    return token.kind == SqlToken::Word && words.contains(token.text.toUpper());
}

QString unquoted(const SqlToken& token)
{
    if (token.kind != SqlToken::Quoted)
        return token.text;
    // The token "A""B" gives A"B.
    return token.text.mid(1, token.text.size() - 2)
        .replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

bool isSchema(const SqlToken& token)
{
    if (token.kind == SqlToken::Word) {
        for (const QString& schema : ErpSchema::schemas()) {
            if (token.text.compare(schema, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    // Bare words match a schema in any case, quoted ones only in its exact spelling.
    return token.kind == SqlToken::Quoted && ErpSchema::schemas().contains(unquoted(token));
}

bool isName(const SqlToken& token)
{
    return token.kind == SqlToken::Word || token.kind == SqlToken::Quoted;
}

// SCHEMA.NAME as one name; quoted when NAME was.
QString storedToken(const SqlToken& schema, const SqlToken& name)
{
    const QString joined = unquoted(schema) + separator + unquoted(name);
    // A quoted name is quoted again with inner quotes doubled: S."Ab" becomes "S__Ab".
    if (name.kind != SqlToken::Quoted)
        return joined;
    return u'"' + QString(joined).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

QString rewrite(const QString& sql)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    const int n = int(tokens.size());
    auto nextSignificant = [&](int from) { return SqlTokenizer::skipBlank(tokens, from); };
    // Not preceded by a dot, so the tail of a longer dotted chain is never read as a schema.
    auto qualifiedAt = [&](int i) {
        return i + 2 < n && isSchema(tokens[i]) && tokens[i + 1].isSymbol(u".") &&
               isName(tokens[i + 2]) && (i == 0 || !tokens[i - 1].isSymbol(u"."));
    };

    // First the tables of FROM lists that have no alias: they get their name.
    QSet<int> aliased;
    QSet<QString> aliasedNames;
    // One flag per bracket depth: a subquery's FROM leaves the outer list alone, and a stray ')'
    // never pops the outermost level.
    std::vector<bool> inFrom{false};
    const SqlToken* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        const SqlToken& token = tokens[i];
        if (token.isBlank())
            continue;
        if (token.isSymbol(u"(")) {
            inFrom.push_back(false);
        } else if (token.isSymbol(u")")) {
            if (inFrom.size() > 1)
                inFrom.pop_back();
        } else if (token.isWord(u"FROM")) {
            // DELETE FROM names the table written, which may take no alias in a trigger.
            inFrom.back() = !(previous && previous->isWord(u"DELETE"));
        } else if (endsFromList(token)) {
            inFrom.back() = false;
        } else if (inFrom.back() && qualifiedAt(i) && previous &&
                   (previous->isWord(u"FROM") || previous->isWord(u"JOIN") ||
                    previous->isSymbol(u","))) {
            const int after = nextSignificant(i + 3);
            // Unaliased when nothing follows or the next token ends the item. The index gets the
            // AS, and the upper-cased name shortens column references anywhere in the text.
            if (after >= n || (endsItem(tokens[after]) && !tokens[after].isWord(u"AS"))) {
                aliased.insert(i);
                aliasedNames.insert(unquoted(tokens[i]).toUpper() + u'.' +
                                    unquoted(tokens[i + 2]).toUpper());
            }
        }
        previous = &token;
    }

    QString out;
    out.reserve(sql.size() + 32);
    for (int i = 0; i < n; ++i) {
        if (!qualifiedAt(i)) {
            out += tokens[i].text;
            continue;
        }
        const SqlToken& schema = tokens[i];
        const SqlToken& name = tokens[i + 2];
        const bool column = i + 4 < n && tokens[i + 3].isSymbol(u".") &&
                            (isName(tokens[i + 4]) || tokens[i + 4].isSymbol(u"*"));
        // With S a schema, SELECT S.T.C FROM S.T becomes SELECT T.C FROM S__T AS T; without such a
        // FROM entry it would be S__T.C.
        if (column &&
            aliasedNames.contains(unquoted(schema).toUpper() + u'.' + unquoted(name).toUpper())) {
            out += name.text; // the alias the FROM list gave it
        } else {
            out += storedToken(schema, name);
            if (aliased.contains(i))
                out += QStringLiteral(" AS ") + name.text;
        }
        // Skips the dot and name just written; a column's dot and name are copied by later
        // iterations.
        i += 2;
    }
    return out;
}

} // namespace

QString SchemaNames::toStored(const QString& sql)
{
    // Text without a dot holds no qualified name, so it skips tokenizing and the cache.
    if (!sql.contains(u'.'))
        return sql;
    // The database's own code runs the same few texts again and again.
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    constexpr qsizetype maxCached = 2048;
    {
        const std::lock_guard lock(mutex);
        if (auto found = cache.constFind(sql); found != cache.constEnd())
            return *found;
    }
    // Rewritten outside the lock, so two threads may rewrite one text at once; both get the same
    // result.
    const QString result = rewrite(sql);
    const std::lock_guard lock(mutex);
    // When the cache is full, it is emptied whole rather than losing single entries.
    if (cache.size() >= maxCached)
        cache.clear();
    cache.insert(sql, result);
    return result;
}

QString SchemaNames::stored(const QString& schema, const QString& name)
{
    return schema + separator + name;
}

QString SchemaNames::schemaOf(const QString& storedName, QString* name)
{
    // The first schema whose "__" prefix matches in any case wins: S__T gives schema S and name T;
    // with no match the schema is empty and the name is the whole text.
    for (const QString& schema : ErpSchema::schemas()) {
        const QString prefix = schema + separator;
        if (storedName.startsWith(prefix, Qt::CaseInsensitive)) {
            if (name)
                *name = storedName.mid(prefix.size());
            return schema;
        }
    }
    if (name)
        *name = storedName;
    return QString();
}

} // namespace erpdb
