#include "OracleDialect.h"

#include "StoredCode.h"
#include "platform/db/SqlTokenizer.h"

#include <QSet>
#include <vector>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

using Tokens = QList<SqlToken>;

SqlToken word(const QString& text)
{
    return SqlToken{SqlToken::Word, text};
}
SqlToken symbol(const QString& text)
{
    return SqlToken{SqlToken::Symbol, text};
}
SqlToken space()
{
    return SqlToken{SqlToken::Space, QStringLiteral(" ")};
}

// A statement as a tree: a group is "(" kids ")".
struct Node {
    SqlToken tok;
    bool group = false;
    std::vector<Node> kids;

    bool blank() const { return !group && tok.isBlank(); }
    bool isWord(QStringView w) const { return !group && tok.isWord(w); }
    bool isSymbol(QStringView s) const { return !group && tok.isSymbol(s); }
    bool isAnyWord() const { return !group && tok.kind == SqlToken::Word; }
};
using Nodes = std::vector<Node>;

Node leaf(const SqlToken& t)
{
    return Node{t, false, {}};
}

Nodes buildTree(const Tokens& tokens, int& i, bool nested)
{
    Nodes out;
    while (i < tokens.size()) {
        const SqlToken& t = tokens[i];
        if (t.isSymbol(u"(")) {
            ++i;
            Node g;
            g.group = true;
            g.kids = buildTree(tokens, i, true);
            out.push_back(std::move(g));
            continue;
        }
        if (t.isSymbol(u")") && nested) {
            ++i;
            return out;
        }
        out.push_back(leaf(t));
        ++i;
    }
    return out;
}

void flatten(const Nodes& nodes, Tokens& out)
{
    for (const Node& n : nodes) {
        if (n.group) {
            out.append(symbol(QStringLiteral("(")));
            flatten(n.kids, out);
            out.append(symbol(QStringLiteral(")")));
        } else {
            out.append(n.tok);
        }
    }
}

QString text(const Nodes& nodes)
{
    Tokens t;
    flatten(nodes, t);
    return SqlTokenizer::join(t);
}

Nodes trimmed(Nodes nodes)
{
    while (!nodes.empty() && nodes.front().blank())
        nodes.erase(nodes.begin());
    while (!nodes.empty() && nodes.back().blank())
        nodes.pop_back();
    return nodes;
}

std::vector<int> significant(const Nodes& nodes)
{
    std::vector<int> idx;
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (!nodes[i].blank())
            idx.push_back(i);
    }
    return idx;
}

// "(+)" written after a column.
bool isOuterMark(const Node& n)
{
    if (!n.group)
        return false;
    const std::vector<int> s = significant(n.kids);
    return s.size() == 1 && n.kids[s[0]].isSymbol(u"+");
}

bool containsOuterMark(const Nodes& nodes)
{
    for (const Node& n : nodes) {
        if (isOuterMark(n))
            return true;
    }
    return false;
}

// Whether `alias.` starts a column reference anywhere in the nodes.
bool referencesAlias(const Nodes& nodes, const QString& alias)
{
    for (int i = 0; i < int(nodes.size()); ++i) {
        const Node& n = nodes[i];
        if (n.group) {
            if (referencesAlias(n.kids, alias))
                return true;
            continue;
        }
        if (n.isWord(alias) && i + 1 < int(nodes.size()) && nodes[i + 1].isSymbol(u".") &&
            (i == 0 || !nodes[i - 1].isSymbol(u".")))
            return true;
    }
    return false;
}

// Aliases named as "alias." in the nodes.
void collectAliases(const Nodes& nodes, QSet<QString>& out)
{
    for (int i = 0; i < int(nodes.size()); ++i) {
        const Node& n = nodes[i];
        if (n.group) {
            collectAliases(n.kids, out);
            continue;
        }
        if (n.isAnyWord() && i + 1 < int(nodes.size()) && nodes[i + 1].isSymbol(u".") &&
            (i == 0 || !nodes[i - 1].isSymbol(u".")))
            out.insert(n.tok.text.toUpper());
    }
}

std::vector<Nodes> splitOn(const Nodes& nodes, int begin, int end, QStringView sep, bool isWordSep)
{
    std::vector<Nodes> parts(1);
    bool between = false;
    for (int i = begin; i < end; ++i) {
        const Node& n = nodes[i];
        if (isWordSep && n.isWord(u"BETWEEN"))
            between = true;
        const bool isSep = isWordSep ? n.isWord(sep) : n.isSymbol(sep);
        if (isSep) {
            if (isWordSep && between) {
                between = false;
            } else {
                parts.emplace_back();
                continue;
            }
        }
        parts.back().push_back(n);
    }
    for (Nodes& p : parts)
        p = trimmed(p);
    return parts;
}

struct FromItem {
    Nodes source; // table or subquery, without the alias
    QString alias;
    Nodes whole;
    bool plainTable = true;
    std::vector<Nodes> conditions; // outer-join conditions, marks removed
    bool outer = false;
};

bool parseFromItem(const Nodes& item, FromItem& out)
{
    out.whole = item;
    const std::vector<int> s = significant(item);
    if (s.empty())
        return false;
    for (int i : s) {
        if (item[i].isWord(u"JOIN") || item[i].isWord(u"ON"))
            return false;
    }
    const Node& last = item[s.back()];
    const bool hasAlias =
        s.size() >= 2 && last.isAnyWord() && !item[s[s.size() - 2]].isSymbol(u".");
    if (hasAlias) {
        out.alias = last.tok.text.toUpper();
        out.source = trimmed(Nodes(item.begin(), item.begin() + s[s.size() - 2] + 1));
    } else {
        if (!last.isAnyWord())
            return false;
        out.alias = last.tok.text.toUpper();
        out.source = item;
    }
    for (const Node& n : out.source) {
        if (n.group)
            out.plainTable = false;
    }
    return true;
}

// Removes the "(+)" marks of a condition; gives the alias they mark, empty when
// the condition has none, or "?" when it cannot be told.
QString stripOuterMarks(Nodes& cond)
{
    QString alias;
    for (int i = 0; i < int(cond.size()); ++i) {
        if (!isOuterMark(cond[i]))
            continue;
        int col = i - 1;
        while (col >= 0 && cond[col].blank())
            --col;
        QString a;
        if (col >= 2 && cond[col].isAnyWord() && cond[col - 1].isSymbol(u".") &&
            cond[col - 2].isAnyWord())
            a = cond[col - 2].tok.text.toUpper();
        if (a.isEmpty() || (!alias.isEmpty() && alias != a))
            return QStringLiteral("?");
        alias = a;
        cond.erase(cond.begin() + col + 1, cond.begin() + i + 1);
        i = col;
    }
    return alias;
}

void appendJoined(Nodes& out, const std::vector<Nodes>& parts, const QString& sep)
{
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out.push_back(leaf(space()));
            out.push_back(leaf(word(sep)));
            out.push_back(leaf(space()));
        }
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
}

Node subqueryFor(const FromItem& item, const Node& column)
{
    Node g;
    g.group = true;
    Nodes& k = g.kids;
    k.push_back(leaf(word(QStringLiteral("SELECT"))));
    k.push_back(leaf(space()));
    k.push_back(leaf(word(item.alias)));
    k.push_back(leaf(symbol(QStringLiteral("."))));
    k.push_back(column);
    k.push_back(leaf(space()));
    k.push_back(leaf(word(QStringLiteral("FROM"))));
    k.push_back(leaf(space()));
    k.insert(k.end(), item.source.begin(), item.source.end());
    k.push_back(leaf(space()));
    k.push_back(leaf(word(item.alias)));
    k.push_back(leaf(space()));
    k.push_back(leaf(word(QStringLiteral("WHERE"))));
    k.push_back(leaf(space()));
    appendJoined(k, item.conditions, QStringLiteral("AND"));
    return g;
}

// Replaces every alias.column of the item in the nodes by its scalar subquery.
void replaceReferences(Nodes& nodes, const FromItem& item)
{
    for (int i = 0; i < int(nodes.size()); ++i) {
        Node& n = nodes[i];
        if (n.group) {
            replaceReferences(n.kids, item);
            continue;
        }
        if (n.isWord(item.alias) && i + 2 < int(nodes.size()) && nodes[i + 1].isSymbol(u".") &&
            nodes[i + 2].isAnyWord() && (i == 0 || !nodes[i - 1].isSymbol(u"."))) {
            Node sub = subqueryFor(item, nodes[i + 2]);
            nodes.erase(nodes.begin() + i, nodes.begin() + i + 3);
            nodes.insert(nodes.begin() + i, std::move(sub));
        }
    }
}

// Turns look-ups "alias.column [name]" of the select list into correlated
// scalar subqueries, so that the join no longer needs the item's table.
void inlineLookup(Nodes& selectList, const FromItem& item, QList<ColumnOrigin>& origins)
{
    std::vector<std::pair<int, int>> ranges;
    int start = 0;
    for (int i = 0; i <= int(selectList.size()); ++i) {
        if (i == int(selectList.size()) || selectList[i].isSymbol(u",")) {
            ranges.emplace_back(start, i);
            start = i + 1;
        }
    }
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        Nodes part(selectList.begin() + it->first, selectList.begin() + it->second);
        const std::vector<int> s = significant(part);
        const bool chain = s.size() >= 3 && part[s[0]].isWord(item.alias) &&
                           part[s[1]].isSymbol(u".") && part[s[2]].isAnyWord();
        if (chain && (s.size() == 3 || (s.size() == 4 && part[s[3]].isAnyWord()) ||
                      (s.size() == 5 && part[s[3]].isWord(u"AS")))) {
            const QString column = part[s[2]].tok.text.toUpper();
            QString name = column;
            if (s.size() > 3)
                name = part[s.back()].tok.text.toUpper();
            Node sub = subqueryFor(item, part[s[2]]);
            Nodes rebuilt(part.begin(), part.begin() + s[0]);
            rebuilt.push_back(std::move(sub));
            if (s.size() == 3) {
                rebuilt.push_back(leaf(space()));
                rebuilt.push_back(leaf(word(column)));
                rebuilt.insert(rebuilt.end(), part.begin() + s[2] + 1, part.end());
            } else {
                rebuilt.insert(rebuilt.end(), part.begin() + s[2] + 1, part.end());
            }
            part = std::move(rebuilt);
            origins.append(ColumnOrigin{name, text(item.source).trimmed(), column});
        } else {
            replaceReferences(part, item);
        }
        selectList.erase(selectList.begin() + it->first, selectList.begin() + it->second);
        selectList.insert(selectList.begin() + it->first, part.begin(), part.end());
    }
}

// One SELECT ... FROM ... WHERE ... [tail] of a level: Oracle "(+)" joins
// become LEFT JOIN ... ON; too many tables turn look-ups into subqueries.
Nodes rewriteSelect(const Nodes& block, QList<ColumnOrigin>& origins)
{
    const int n = int(block.size());
    int fromIdx = -1, whereIdx = -1, tailIdx = n;
    for (int i = 1; i < n; ++i) {
        const Node& t = block[i];
        if (fromIdx < 0) {
            if (t.isWord(u"FROM"))
                fromIdx = i;
            continue;
        }
        if (whereIdx < 0 && t.isWord(u"WHERE")) {
            whereIdx = i;
            continue;
        }
        if (t.isWord(u"GROUP") || t.isWord(u"ORDER") || t.isWord(u"HAVING") ||
            t.isWord(u"CONNECT") || t.isWord(u"START") || t.isWord(u"FOR")) {
            tailIdx = i;
            break;
        }
    }
    if (fromIdx < 0 || whereIdx < 0)
        return block;
    const Nodes where(block.begin() + whereIdx + 1, block.begin() + tailIdx);
    if (!containsOuterMark(where))
        return block;
    for (const Node& t : where) {
        if (t.isWord(u"OR"))
            return block;
    }

    std::vector<FromItem> items;
    for (const Nodes& part : splitOn(block, fromIdx + 1, whereIdx, u",", false)) {
        FromItem item;
        if (!parseFromItem(part, item))
            return block;
        items.push_back(std::move(item));
    }
    auto findItem = [&](const QString& alias) -> FromItem* {
        for (FromItem& it : items) {
            if (it.alias == alias)
                return &it;
        }
        return nullptr;
    };

    std::vector<Nodes> rest;
    for (Nodes cond : splitOn(block, whereIdx + 1, tailIdx, u"AND", true)) {
        const QString alias = stripOuterMarks(cond);
        if (alias.isEmpty()) {
            rest.push_back(std::move(cond));
            continue;
        }
        FromItem* item = findItem(alias);
        if (alias == QLatin1String("?") || !item)
            return block;
        item->outer = true;
        item->conditions.push_back(std::move(cond));
    }

    // Inner tables first, then each outer table once the tables its
    // conditions name are joined.
    std::vector<FromItem*> order;
    QSet<QString> placed;
    for (FromItem& it : items) {
        if (!it.outer) {
            order.push_back(&it);
            placed.insert(it.alias);
        }
    }
    std::vector<FromItem*> pending;
    for (FromItem& it : items) {
        if (it.outer)
            pending.push_back(&it);
    }
    while (!pending.empty()) {
        auto ready = pending.begin();
        for (; ready != pending.end(); ++ready) {
            QSet<QString> needs;
            for (const Nodes& c : (*ready)->conditions)
                collectAliases(c, needs);
            needs.remove((*ready)->alias);
            if (placed.contains(needs))
                break;
        }
        if (ready == pending.end())
            ready = pending.begin();
        placed.insert((*ready)->alias);
        order.push_back(*ready);
        pending.erase(ready);
    }

    Nodes selectList(block.begin() + 1, block.begin() + fromIdx);
    const Nodes tail(block.begin() + tailIdx, block.end());
    if (int(order.size()) > OracleDialect::maxJoinTables) {
        auto usedElsewhere = [&](const FromItem* self) {
            for (const FromItem* other : order) {
                if (other == self)
                    continue;
                if (referencesAlias(other->source, self->alias))
                    return true;
                for (const Nodes& c : other->conditions) {
                    if (referencesAlias(c, self->alias))
                        return true;
                }
            }
            for (const Nodes& c : rest) {
                if (referencesAlias(c, self->alias))
                    return true;
            }
            if (referencesAlias(tail, self->alias))
                return true;
            for (size_t i = 0; i + 2 < selectList.size(); ++i) {
                if (selectList[i].isWord(self->alias) && selectList[i + 1].isSymbol(u".") &&
                    selectList[i + 2].isSymbol(u"*"))
                    return true;
            }
            return false;
        };
        std::vector<FromItem*> kept;
        for (FromItem* it : order) {
            if (it->outer && it->plainTable && !usedElsewhere(it))
                inlineLookup(selectList, *it, origins);
            else
                kept.push_back(it);
        }
        order = kept;
    }

    Nodes out;
    out.push_back(block[0]);
    out.insert(out.end(), selectList.begin(), selectList.end());
    out.push_back(block[fromIdx]);
    out.push_back(leaf(space()));
    bool first = true;
    for (const FromItem* it : order) {
        if (it->outer) {
            out.push_back(leaf(space()));
            out.push_back(leaf(word(QStringLiteral("LEFT JOIN"))));
            out.push_back(leaf(space()));
            out.insert(out.end(), it->whole.begin(), it->whole.end());
            out.push_back(leaf(space()));
            out.push_back(leaf(word(QStringLiteral("ON"))));
            out.push_back(leaf(space()));
            appendJoined(out, it->conditions, QStringLiteral("AND"));
        } else {
            if (!first)
                out.push_back(leaf(symbol(QStringLiteral(", "))));
            out.insert(out.end(), it->whole.begin(), it->whole.end());
        }
        first = false;
    }
    if (!rest.empty()) {
        out.push_back(leaf(space()));
        out.push_back(block[whereIdx]);
        out.push_back(leaf(space()));
        appendJoined(out, rest, QStringLiteral("AND"));
    }
    if (!tail.empty()) {
        out.push_back(leaf(space()));
        out.insert(out.end(), tail.begin(), tail.end());
    }
    return out;
}

void rewriteLevel(Nodes& nodes, QList<ColumnOrigin>& origins)
{
    for (Node& n : nodes) {
        if (n.group)
            rewriteLevel(n.kids, origins);
    }
    std::vector<std::pair<int, int>> blocks;
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (!nodes[i].isWord(u"SELECT"))
            continue;
        int end = i + 1;
        while (end < int(nodes.size()) && !nodes[end].isWord(u"UNION") &&
               !nodes[end].isWord(u"INTERSECT") && !nodes[end].isWord(u"MINUS") &&
               !nodes[end].isWord(u"EXCEPT"))
            ++end;
        blocks.emplace_back(i, end);
        i = end;
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const Nodes block(nodes.begin() + it->first, nodes.begin() + it->second);
        Nodes replaced = rewriteSelect(block, origins);
        nodes.erase(nodes.begin() + it->first, nodes.begin() + it->second);
        nodes.insert(nodes.begin() + it->first, replaced.begin(), replaced.end());
    }
}

// Oracle's || ignores nulls; SQLite's gives null. Each operand of || that can
// be null becomes COALESCE(operand, '').
void nullSafeConcat(Nodes& nodes)
{
    for (Node& n : nodes) {
        if (n.group)
            nullSafeConcat(n.kids);
    }
    bool any = false;
    for (const Node& n : nodes)
        any = any || n.isSymbol(u"||");
    if (!any)
        return;

    // Operand units: a dotted name optionally followed by its argument list,
    // or any single node.
    std::vector<std::pair<int, int>> units;
    for (int i = 0; i < int(nodes.size());) {
        int end = i + 1;
        if (nodes[i].isAnyWord()) {
            while (end + 1 < int(nodes.size()) && nodes[end].isSymbol(u".") &&
                   nodes[end + 1].isAnyWord())
                end += 2;
            if (end < int(nodes.size()) && nodes[end].group)
                ++end;
        }
        units.emplace_back(i, end);
        i = end;
    }
    auto neighbourIsConcat = [&](int u, int step) {
        for (int v = u + step; v >= 0 && v < int(units.size()); v += step) {
            const Node& first = nodes[units[v].first];
            if (first.blank())
                continue;
            return first.isSymbol(u"||");
        }
        return false;
    };
    Nodes out;
    for (int u = 0; u < int(units.size()); ++u) {
        const auto [b, e] = units[u];
        const Node& first = nodes[b];
        const bool literal = !first.group && (first.tok.kind == SqlToken::String ||
                                              first.tok.kind == SqlToken::Number);
        const bool operand = !first.blank() && !first.isSymbol(u"||") && !literal;
        if (operand && (neighbourIsConcat(u, -1) || neighbourIsConcat(u, 1))) {
            Node g;
            g.group = true;
            g.kids.assign(nodes.begin() + b, nodes.begin() + e);
            g.kids.push_back(leaf(symbol(QStringLiteral(","))));
            g.kids.push_back(leaf(SqlToken{SqlToken::String, QStringLiteral("''")}));
            out.push_back(leaf(word(QStringLiteral("COALESCE"))));
            out.push_back(std::move(g));
        } else {
            out.insert(out.end(), nodes.begin() + b, nodes.begin() + e);
        }
    }
    nodes = std::move(out);
}

// SET ROLE name IDENTIFIED BY password -> a call of the stored role check.
bool translateSetRole(const Tokens& tokens, Translation& tr)
{
    int i = SqlTokenizer::skipBlank(tokens, 0);
    if (i >= tokens.size() || !tokens[i].isWord(u"SET"))
        return false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i >= tokens.size() || !tokens[i].isWord(u"ROLE"))
        return false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    QString role = i < tokens.size() ? tokens[i].text.toUpper() : QString();
    QString password;
    bool hasPassword = false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i < tokens.size() && tokens[i].isWord(u"IDENTIFIED")) {
        i = SqlTokenizer::skipBlank(tokens, i + 1);
        if (i < tokens.size() && tokens[i].isWord(u"BY")) {
            i = SqlTokenizer::skipBlank(tokens, i + 1);
            while (i < tokens.size() && !tokens[i].isBlank() && !tokens[i].isSymbol(u";")) {
                QString piece = tokens[i].text;
                if (tokens[i].kind == SqlToken::Quoted)
                    piece = piece.mid(1, piece.size() - 2);
                password += piece;
                ++i;
            }
            hasPassword = true;
        }
    }
    auto quote = [](QString s) {
        return QLatin1Char('\'') + s.replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
    };
    tr.sql = QStringLiteral("SELECT ERP_SET_ROLE(%1, %2)")
                 .arg(quote(role), hasPassword ? quote(password) : QStringLiteral("NULL"));
    tr.cacheable = false;
    return true;
}

// SQLite wants AS before the alias of the table of an UPDATE or DELETE.
void aliasWithAs(Tokens& tokens)
{
    int i = SqlTokenizer::skipBlank(tokens, 0);
    if (i >= tokens.size())
        return;
    QStringView stop;
    if (tokens[i].isWord(u"UPDATE")) {
        stop = u"SET";
    } else if (tokens[i].isWord(u"DELETE")) {
        stop = u"WHERE";
        i = SqlTokenizer::skipBlank(tokens, i + 1);
        if (i >= tokens.size() || !tokens[i].isWord(u"FROM"))
            return;
    } else {
        return;
    }
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i >= tokens.size() || tokens[i].kind != SqlToken::Word)
        return;
    while (i + 2 < tokens.size() && tokens[i + 1].isSymbol(u".") &&
           tokens[i + 2].kind == SqlToken::Word)
        i += 2;
    const int alias = SqlTokenizer::skipBlank(tokens, i + 1);
    if (alias < tokens.size() && tokens[alias].kind == SqlToken::Word &&
        !tokens[alias].isWord(stop) && !tokens[alias].isWord(u"AS")) {
        tokens.insert(alias, space());
        tokens.insert(alias, word(QStringLiteral("AS")));
    }
    if (stop != u"SET")
        return;
    // Nor does it take "alias.column" on the left of a SET assignment.
    int depth = 0;
    bool assignmentStart = false;
    for (int k = alias; k < tokens.size(); ++k) {
        const SqlToken& t = tokens[k];
        if (t.isBlank())
            continue;
        if (depth == 0 && t.isWord(u"WHERE"))
            break;
        if (assignmentStart && t.kind == SqlToken::Word && k + 2 < tokens.size() &&
            tokens[k + 1].isSymbol(u".") && tokens[k + 2].kind == SqlToken::Word) {
            tokens.remove(k, 2);
            assignmentStart = false;
            continue;
        }
        assignmentStart = false;
        if (t.isSymbol(u"("))
            ++depth;
        else if (t.isSymbol(u")"))
            --depth;
        else if (depth == 0 && (t.isWord(u"SET") || t.isSymbol(u",")))
            assignmentStart = true;
    }
}

} // namespace

OracleDialect::OracleDialect()
    : m_routines{[](const QString& name) { return StoredCode::isRoutine(name); },
                 [](const QString& name) { return StoredCode::sqlName(name); }}
{
}

OracleDialect::OracleDialect(Routines routines) : m_routines(std::move(routines)) {}

bool OracleDialect::isBlock(const QString& sql)
{
    const Tokens tokens = SqlTokenizer::tokenize(sql);
    const int i = SqlTokenizer::skipBlank(tokens, 0);
    return i < tokens.size() && (tokens[i].isWord(u"BEGIN") || tokens[i].isWord(u"DECLARE"));
}

Translation OracleDialect::translate(const QString& sql) const
{
    Translation tr;
    Tokens tokens = SqlTokenizer::tokenize(sql);
    for (int last = int(tokens.size()) - 1; last >= 0; --last) {
        if (tokens[last].isSymbol(u";")) {
            tokens.removeAt(last);
            break;
        }
        if (!tokens[last].isBlank())
            break;
    }
    while (!tokens.isEmpty() && tokens.last().kind == SqlToken::Space)
        tokens.removeLast();
    if (translateSetRole(tokens, tr))
        return tr;

    Tokens out;
    const int first = SqlTokenizer::skipBlank(tokens, 0);
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        if (t.kind == SqlToken::String && t.text == QLatin1String("''")) {
            out.append(word(QStringLiteral("NULL")));
            continue;
        }
        if (t.kind != SqlToken::Word) {
            out.append(t);
            continue;
        }
        if (i == first && t.isWord(u"DELETE")) {
            out.append(word(QStringLiteral("DELETE")));
            const int next = SqlTokenizer::skipBlank(tokens, i + 1);
            if (next < tokens.size() && !tokens[next].isWord(u"FROM")) {
                for (int k = i + 1; k < next; ++k)
                    out.append(tokens[k]);
                if (next == i + 1)
                    out.append(space());
                out.append(word(QStringLiteral("FROM")));
                out.append(space());
                i = next - 1;
                while (i + 1 < tokens.size() && tokens[i + 1].kind == SqlToken::Space)
                    ++i;
            }
            continue;
        }
        // A dotted name: alias.column, schema.table, sequence.NEXTVAL, package routine.
        QStringList parts{t.text};
        int end = i;
        while (end + 2 < tokens.size() && tokens[end + 1].isSymbol(u".") &&
               tokens[end + 2].kind == SqlToken::Word) {
            parts << tokens[end + 2].text;
            end += 2;
        }
        const bool afterDot = i > 0 && tokens[i - 1].isSymbol(u".");
        const int next = SqlTokenizer::skipBlank(tokens, end + 1);
        const bool calledWithArgs = next < tokens.size() && tokens[next].isSymbol(u"(");
        if (!afterDot && parts.size() >= 2 &&
            parts.last().compare(u"NEXTVAL", Qt::CaseInsensitive) == 0) {
            parts.removeLast();
            out.append(word(QStringLiteral("ERP_NEXTVAL")));
            out.append(symbol(QStringLiteral("(")));
            out.append(
                SqlToken{SqlToken::String, QLatin1Char('\'') + parts.join(u'.').toUpper() + u'\''});
            out.append(symbol(QStringLiteral(")")));
            i = end;
            continue;
        }
        if (!afterDot && parts.size() >= 2 && m_routines.isRoutine(parts.join(u'.'))) {
            out.append(word(m_routines.sqlName(parts.join(u'.'))));
            if (!calledWithArgs) {
                out.append(symbol(QStringLiteral("(")));
                out.append(symbol(QStringLiteral(")")));
            }
            i = end;
            continue;
        }
        if (!afterDot && parts.size() == 1 && t.isWord(u"SYSDATE") && !calledWithArgs) {
            out.append(word(QStringLiteral("ERP_SYSDATE")));
            out.append(symbol(QStringLiteral("(")));
            out.append(symbol(QStringLiteral(")")));
            continue;
        }
        out.append(word(t.text.toUpper()));
    }

    aliasWithAs(out);
    int pos = 0;
    Nodes tree = buildTree(out, pos, false);
    rewriteLevel(tree, tr.origins);
    nullSafeConcat(tree);
    Tokens final;
    flatten(tree, final);
    tr.sql = SqlTokenizer::join(final);
    return tr;
}

} // namespace erpdb
