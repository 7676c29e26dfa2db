/*
 * Rewrites an Oracle SQL statement into SQL for the embedded SQLite database or for a PostgreSQL
 * server. translateText first walks the flat tokens: it strips one trailing semicolon, turns SET
 * ROLE and ALTER SESSION into function calls, and rewrites '' literals, sequences, package
 * routines, SYSDATE, MINUS and DELETE without FROM. It then builds a tree in which each
 * parenthesis is one node and runs the tree passes in a fixed order: Oracle-only clauses are
 * refused, CASE is grouped, "(+)" joins become LEFT JOIN, and || chains become function calls.
 * PostgreSQL then gets its own rewrites of DECODE, LIKE and text functions; SQLite gets
 * number-versus-text comparisons, Oracle's null ordering and the types of computed date columns.
 * translate() keeps SQLite results in a shared cache, checked against the column types they
 * depended on.
 */
#include "OracleDialect.h"

#include "StoredCode.h"
#include "TranslationCache.h"
#include "platform/db/SqlTokenizer.h"

#include "platform/db/DbError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

using Tokens = QList<SqlToken>;

// Token makers for the rewrites; space() gives one blank so that an inserted word never runs into
// its neighbours when the tokens are joined again.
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

// A statement as a tree: a group is "(" kids ")"; a bare group holds a
// CASE ... END and is written without parentheses.
struct Node {
    // Meaningful only when group is false; a group's text lives in its kids.
    SqlToken tok;
    bool group = false;
    // A bare group is flattened without parentheses, so wrapping nodes in one changes how later
    // passes see them but not the SQL text.
    bool bare = false;
    std::vector<Node> kids;

    // A group never counts as blank, even an empty one, so "()" stays a significant node.
    bool blank() const { return !group && tok.isBlank(); }
    bool isWord(QStringView w) const { return !group && tok.isWord(w); }
    bool isSymbol(QStringView s) const { return !group && tok.isSymbol(s); }
    bool isAnyWord() const { return !group && tok.kind == SqlToken::Word; }
};
using Nodes = std::vector<Node>;

Node leaf(const SqlToken& t)
{
    return Node{t, false, false, {}};
}

// i is shared by every level of the recursion, so a nested call returns with i just past its
// closing parenthesis. For "a (b) c" the result is [a, group[b], c]. A ")" with no "(" at the top
// level is kept as a plain leaf; a "(" that is never closed takes every token to the end as its
// kids, and flatten then writes a ")" for it.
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

// Inverse of buildTree: each non-bare group writes its parentheses back around its kids, a bare
// one only its kids.
void flatten(const Nodes& nodes, Tokens& out)
{
    for (const Node& n : nodes) {
        if (n.group && n.bare) {
            flatten(n.kids, out);
        } else if (n.group) {
            out.append(symbol(QStringLiteral("(")));
            flatten(n.kids, out);
            out.append(symbol(QStringLiteral(")")));
        } else {
            out.append(n.tok);
        }
    }
}

QString nodesText(const Nodes& nodes)
{
    Tokens t;
    flatten(nodes, t);
    return SqlTokenizer::join(t);
}

// Takes the nodes by value and gives back a copy without leading and trailing blanks; blanks
// inside are kept.
Nodes trimmedNodes(Nodes nodes)
{
    while (!nodes.empty() && nodes.front().blank())
        nodes.erase(nodes.begin());
    while (!nodes.empty() && nodes.back().blank())
        nodes.pop_back();
    return nodes;
}

// Positions of the non-blank nodes in order, so that callers can look at the previous or next
// meaningful node while the original indexes stay usable for slicing.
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
    // Matches "(+)" and "( + )" alike, since only the significant kids count.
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
    // Only the first word of a dotted chain is taken: "S.T.C" gives S, and the T after a dot is
    // skipped by the check on the previous node. Names go in upper case, and groups are searched
    // at every depth.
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

// Splits nodes [begin, end) at a separator of this level; separators inside parentheses are inside
// a group node and never seen. With a word separator the first AND after a BETWEEN belongs to it:
// "a BETWEEN 1 AND 2 AND b = 3" gives "a BETWEEN 1 AND 2" and "b = 3". Each part is trimmed; an
// empty range gives one empty part.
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
        p = trimmedNodes(p);
    return parts;
}

struct FromItem {
    // The table name or the parenthesized subquery, dots included, as written before the alias.
    Nodes source; // table or subquery, without the alias
    QString alias;
    // The item as written, alias included: what writeJoins copies back into the FROM clause.
    Nodes whole;
    // False as soon as the source holds a group, which is how a subquery is told from a table.
    bool plainTable = true;
    std::vector<Nodes> conditions; // outer-join conditions, marks removed
    // Set when at least one WHERE condition carries a "(+)" on this item's alias; such an item is
    // joined with LEFT JOIN.
    bool outer = false;
};

// Fills out from one comma-separated FROM item; false for an empty item, for an item containing
// JOIN or ON, or for one that ends in no word (a subquery without alias), all of which the caller
// treats as ANSI joins. "S.T X" gives alias X and source "S.T"; "S.T" alone gives alias T and the
// whole item as source.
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
    // A last word preceded by a dot is the end of a dotted table name, not an alias.
    const bool hasAlias =
        s.size() >= 2 && last.isAnyWord() && !item[s[s.size() - 2]].isSymbol(u".");
    if (hasAlias) {
        out.alias = last.tok.text.toUpper();
        out.source = trimmedNodes(Nodes(item.begin(), item.begin() + s[s.size() - 2] + 1));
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
    // Each mark must follow word.word: for "A.X = B.Y(+)" the alias is B and the condition becomes
    // "A.X = B.Y", the mark and any blanks before it removed. A mark after a bare name, or marks
    // on two different aliases, give "?". After the erase i is set to the column, so the loop goes
    // on with the node that followed the mark.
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

// Writes the parts one after another with " sep " between them; nothing is written for an empty
// list.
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

// Builds "(SELECT alias.column FROM source alias WHERE c1 AND c2)" from the item's join
// conditions, which still name the outer tables, so the subquery is correlated. When the look-up
// finds no row, a scalar subquery yields NULL, as the LEFT JOIN did.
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

// Look-ups to inline, by alias.
using Lookups = QHash<QString, const FromItem*>;

// Replaces every alias.column of the look-ups in the nodes by its scalar
// subquery.
void replaceReferences(Nodes& nodes, const Lookups& lookups)
{
    // Groups are searched at every depth. After a replacement i points at the new subquery group,
    // which the next step of the loop passes over, so a reference is never replaced twice.
    for (int i = 0; i < int(nodes.size()); ++i) {
        Node& n = nodes[i];
        if (n.group) {
            replaceReferences(n.kids, lookups);
            continue;
        }
        // Only word.word not preceded by a dot is taken, so "S.A.C" is not read as a reference of
        // alias A.
        if (!n.isAnyWord() || i + 2 >= int(nodes.size()) || !nodes[i + 1].isSymbol(u".") ||
            !nodes[i + 2].isAnyWord() || (i > 0 && nodes[i - 1].isSymbol(u".")))
            continue;
        const FromItem* item = lookups.value(n.tok.text.toUpper());
        if (!item)
            continue;
        Node sub = subqueryFor(*item, nodes[i + 2]);
        nodes.erase(nodes.begin() + i, nodes.begin() + i + 3);
        nodes.insert(nodes.begin() + i, std::move(sub));
    }
}

// Turns look-ups "alias.column [name]" of the select list into correlated
// scalar subqueries, so that the join no longer needs their tables. One pass
// over the select list for all of them: the list of a wide statement is long
// and its look-ups many. Origins are given per look-up in `order`.
void inlineLookups(Nodes& selectList, const Lookups& lookups,
                   const std::vector<const FromItem*>& order, QList<ColumnOrigin>& origins)
{
    // found keeps each look-up's origins apart so they can be given back per look-up in join
    // order. The loop runs one past the end so that the last select item is closed like the
    // others.
    QHash<const FromItem*, QList<ColumnOrigin>> found;
    Nodes out;
    out.reserve(selectList.size() + 16 * size_t(lookups.size()));
    int start = 0;
    for (int i = 0; i <= int(selectList.size()); ++i) {
        if (i < int(selectList.size()) && !selectList[i].isSymbol(u","))
            continue;
        // The item's nodes are moved out; selectList is replaced as a whole once the loop ends.
        Nodes part(std::make_move_iterator(selectList.begin() + start),
                   std::make_move_iterator(selectList.begin() + i));
        const std::vector<int> s = significant(part);
        const FromItem* item = s.size() >= 3 && part[s[0]].isAnyWord() &&
                                       part[s[1]].isSymbol(u".") && part[s[2]].isAnyWord()
                                   ? lookups.value(part[s[0]].tok.text.toUpper())
                                   : nullptr;
        // Only "a.c", "a.c name" and "a.c AS name" become subqueries with an origin; any other
        // item, an expression for instance, has its look-up references replaced in place and
        // records no origin.
        if (item && (s.size() == 3 || (s.size() == 4 && part[s[3]].isAnyWord()) ||
                     (s.size() == 5 && part[s[3]].isWord(u"AS")))) {
            const QString column = part[s[2]].tok.text.toUpper();
            QString name = column;
            if (s.size() > 3)
                name = part[s.back()].tok.text.toUpper();
            out.insert(out.end(), part.begin(), part.begin() + s[0]);
            out.push_back(subqueryFor(*item, part[s[2]]));
            // A bare "a.c" gets its column name as alias, so the output column keeps the name the
            // join gave it: "B.NOME" becomes "(SELECT B.NOME FROM ...) NOME".
            if (s.size() == 3) {
                out.push_back(leaf(space()));
                out.push_back(leaf(word(column)));
            }
            // Whatever followed the column, a written alias with its AS, is kept.
            out.insert(out.end(), part.begin() + s[2] + 1, part.end());
            found[item].append(ColumnOrigin{name, nodesText(item->source).trimmed(), column});
        } else {
            replaceReferences(part, lookups);
            out.insert(out.end(), std::make_move_iterator(part.begin()),
                       std::make_move_iterator(part.end()));
        }
        if (i < int(selectList.size()))
            out.push_back(selectList[i]);
        start = i + 1;
    }
    selectList = std::move(out);
    // Each look-up's origins from the last column to the first.
    for (const FromItem* item : order) {
        const QList<ColumnOrigin>& mine = found.value(item);
        for (auto it = mine.crbegin(); it != mine.crend(); ++it)
            origins.append(*it);
    }
}

// Throws the Oracle code with its text; code 2248 below, for instance, reaches the error window as
// ORA-02248.
[[noreturn]] void refuse(int code, const QString& text)
{
    throw db::DbError(code, text);
}

[[noreturn]] void badAlterSession()
{
    refuse(2248, QStringLiteral("invalid option for ALTER SESSION"));
}

// "ALIAS.COLUMN" of the first outer-join mark in the nodes, empty when none.
QString firstMarkedColumn(const Nodes& nodes)
{
    // Gives the whole dotted name before the first mark found, depth first: for "A.B.C(+)" it is
    // "A.B.C". A mark is checked before the group is searched, since a mark is itself a group.
    // Empty when a mark has nothing before it.
    for (int i = 0; i < int(nodes.size()); ++i) {
        const Node& n = nodes[i];
        if (isOuterMark(n)) {
            int col = i - 1;
            while (col >= 0 && nodes[col].blank())
                --col;
            int start = col;
            while (start >= 2 && nodes[start - 1].isSymbol(u".") && nodes[start - 2].isAnyWord())
                start -= 2;
            return col >= 0 ? nodesText(Nodes(nodes.begin() + start, nodes.begin() + col + 1))
                            : QString();
        }
        if (n.group) {
            const QString inner = firstMarkedColumn(n.kids);
            if (!inner.isEmpty())
                return inner;
        }
    }
    return QString();
}

// The indexes of the clauses of one SELECT block; -1 when absent, tail is
// the first of GROUP/ORDER/HAVING/CONNECT/START/FOR or the block's end.
struct SelectClauses {
    int from = -1;
    int where = -1;
    int tail = 0;
};

// The search starts at 1 because block[0] is the SELECT. Clause words inside parentheses are group
// nodes and not seen; a tail word before FROM is ignored, since tail is only looked for once FROM
// is found. Without any tail word, tail is the block's size.
SelectClauses findClauses(const Nodes& block)
{
    SelectClauses c;
    const int n = int(block.size());
    c.tail = n;
    for (int i = 1; i < n; ++i) {
        const Node& t = block[i];
        if (c.from < 0) {
            if (t.isWord(u"FROM"))
                c.from = i;
            continue;
        }
        if (c.where < 0 && t.isWord(u"WHERE")) {
            c.where = i;
            continue;
        }
        if (t.isWord(u"GROUP") || t.isWord(u"ORDER") || t.isWord(u"HAVING") ||
            t.isWord(u"CONNECT") || t.isWord(u"START") || t.isWord(u"FOR")) {
            c.tail = i;
            break;
        }
    }
    return c;
}

// How a table of the FROM list is named in refusals: as written, or by its
// alias when it is a subquery.
QString tableName(const std::vector<FromItem>& items, const QString& alias)
{
    // Falls back to the alias itself when no item has it, so a refusal always has a name to show.
    for (const FromItem& it : items) {
        if (it.alias == alias)
            return it.plainTable ? nodesText(it.source).trimmed() : it.alias;
    }
    return alias;
}

// Step 1: the FROM list, refused when an ANSI join stands beside the marks.
std::vector<FromItem> parseFromList(const Nodes& block, const SelectClauses& c)
{
    // Only blocks with both FROM and WHERE reach this point, so the FROM list runs from after FROM
    // to the WHERE. The WHERE is read here only to name the marked column in the refusal.
    const Nodes where(block.begin() + c.where + 1, block.begin() + c.tail);
    const QString marked = firstMarkedColumn(where);
    std::vector<FromItem> items;
    bool ansi = false;
    for (const Nodes& part : splitOn(block, c.from + 1, c.where, u",", false)) {
        FromItem item;
        if (parseFromItem(part, item))
            items.push_back(std::move(item));
        else
            ansi = true;
    }
    // Every item is parsed before refusing, so tableName can still resolve the marked alias among
    // the items that did parse.
    if (ansi)
        refuse(25156, QStringLiteral("old style outer join (+) cannot be used with ANSI "
                                     "joins: %1(+) of %2")
                          .arg(marked, tableName(items, marked.section(u'.', 0, 0))));
    return items;
}

// Step 2: each condition with marks becomes a join condition of the table it
// marks; the others stay in the WHERE clause, which they give back.
std::vector<Nodes> assignOuterConditions(const Nodes& block, const SelectClauses& c,
                                         std::vector<FromItem>& items)
{
    // An OR anywhere at the top level of the WHERE is refused, even one not next to the mark; an
    // OR inside parentheses is inside a group node and not seen here.
    const Nodes where(block.begin() + c.where + 1, block.begin() + c.tail);
    for (const Node& t : where) {
        if (t.isWord(u"OR")) {
            const QString marked = firstMarkedColumn(where);
            refuse(1719, QStringLiteral("outer join operator (+) not allowed in operand of "
                                        "OR or IN: %1(+) of %2")
                             .arg(marked, tableName(items, marked.section(u'.', 0, 0))));
        }
    }
    std::vector<Nodes> rest;
    // cond is a copy, so stripping its marks leaves the block as it was. A mark inside parentheses
    // within a condition is not seen by stripOuterMarks; that condition stays in the WHERE and
    // refuseLeftoverMarks refuses it later.
    for (Nodes cond : splitOn(block, c.where + 1, c.tail, u"AND", true)) {
        // The text is taken before the marks are stripped, so the ORA-01468 message shows the
        // condition as written.
        const QString written = nodesText(cond).simplified();
        const QString alias = stripOuterMarks(cond);
        if (alias.isEmpty()) {
            rest.push_back(std::move(cond));
            continue;
        }
        if (alias == QLatin1String("?"))
            refuse(1468, QStringLiteral("a predicate may reference only one outer-joined "
                                        "table: %1")
                             .arg(written));
        auto item = std::find_if(items.begin(), items.end(),
                                 [&](const FromItem& it) { return it.alias == alias; });
        if (item == items.end())
            refuse(904, QStringLiteral("\"%1\": invalid identifier in outer join (+)").arg(alias));
        item->outer = true;
        item->conditions.push_back(std::move(cond));
    }
    return rest;
}

// Step 3: inner tables first, then each outer table once the tables its
// conditions name are joined.
std::vector<FromItem*> joinOrder(std::vector<FromItem>& items)
{
    // With A inner, B outer on "A.X = B.Y" and C outer on "B.Z = C.W", the order is A, B, C
    // whatever order the FROM list gave B and C in. When no pending table has everything it names
    // placed, the first pending one is taken anyway, so the loop always ends.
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
    // What each outer table's conditions name, read once.
    QHash<const FromItem*, QSet<QString>> needs;
    for (const FromItem* it : pending) {
        QSet<QString>& named = needs[it];
        for (const Nodes& c : it->conditions)
            collectAliases(c, named);
        // A table's own alias is removed, since its conditions always name it.
        named.remove(it->alias);
    }
    while (!pending.empty()) {
        auto ready = pending.begin();
        for (; ready != pending.end(); ++ready) {
            // QSet::contains with a set argument is true when every alias the conditions name is
            // already placed.
            if (placed.contains(needs.value(*ready)))
                break;
        }
        if (ready == pending.end())
            ready = pending.begin();
        placed.insert((*ready)->alias);
        order.push_back(*ready);
        pending.erase(ready);
    }
    return order;
}

// Step 4: beyond SQLite's join limit, look-ups that nothing else needs become
// scalar subqueries of the select list.
void inlineBeyondJoinLimit(std::vector<FromItem*>& order, Nodes& selectList,
                           const std::vector<Nodes>& rest, const Nodes& tail,
                           QList<ColumnOrigin>& origins, OracleDialect::Target target)
{
    // Only SQLite and only past the dialect's join limit; PostgreSQL statements are never changed
    // here.
    if (target != OracleDialect::Target::Sqlite ||
        int(order.size()) <= OracleDialect::maxJoinTables)
        return;
    // Who names each alias, gathered once for all the tables.
    QHash<QString, QSet<const FromItem*>> namedByTables;
    // For each alias, the tables whose source or join conditions name it.
    for (const FromItem* item : order) {
        QSet<QString> names;
        collectAliases(item->source, names);
        for (const Nodes& c : item->conditions)
            collectAliases(c, names);
        for (const QString& name : std::as_const(names))
            namedByTables[name].insert(item);
    }
    // Aliases named outside the select list and the join conditions: the remaining WHERE, the
    // tail, and any "alias.*" of the select list, which a scalar subquery cannot stand for.
    QSet<QString> namedElsewhere;
    for (const Nodes& c : rest)
        collectAliases(c, namedElsewhere);
    collectAliases(tail, namedElsewhere);
    for (size_t i = 0; i + 2 < selectList.size(); ++i) {
        if (selectList[i].isAnyWord() && selectList[i + 1].isSymbol(u".") &&
            selectList[i + 2].isSymbol(u"*"))
            namedElsewhere.insert(selectList[i].tok.text.toUpper());
    }
    // An alias named only by its own join conditions is still free to inline; another table naming
    // it keeps it in the join.
    auto usedElsewhere = [&](const FromItem* self) {
        if (namedElsewhere.contains(self->alias))
            return true;
        const QSet<const FromItem*> naming = namedByTables.value(self->alias);
        return naming.size() > 1 || (naming.size() == 1 && !naming.contains(self));
    };
    std::vector<FromItem*> kept;
    Lookups lookups;
    std::vector<const FromItem*> inlined;
    for (FromItem* it : order) {
        // Only outer joins of plain tables qualify: an inner table filters rows, and a subquery
        // source is not inlined.
        if (it->outer && it->plainTable && !usedElsewhere(it)) {
            lookups.insert(it->alias, it);
            inlined.push_back(it);
        } else {
            kept.push_back(it);
        }
    }
    if (!inlined.empty())
        inlineLookups(selectList, lookups, inlined, origins);
    // The inlined tables leave the FROM clause; their conditions went into the subqueries.
    order = kept;
}

// Step 5: the block written again with LEFT JOIN ... ON. SQLite reads a comma
// as a join of the same rank as LEFT JOIN; PostgreSQL binds LEFT JOIN tighter,
// so that an ON could not name a table listed before the comma: there the inner
// tables are joined with CROSS JOIN.
Nodes writeJoins(const Nodes& block, const SelectClauses& c, const Nodes& selectList,
                 const std::vector<FromItem*>& order, const std::vector<Nodes>& rest,
                 const Nodes& tail, OracleDialect::Target target)
{
    // The FROM and WHERE words are copied from the block; the FROM list between them is rebuilt
    // from each item's whole text in join order.
    Nodes out;
    out.push_back(block[0]);
    out.insert(out.end(), selectList.begin(), selectList.end());
    out.push_back(block[c.from]);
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
            // On PostgreSQL the inner tables are joined by a single word token holding " CROSS
            // JOIN ", whose blanks keep it apart from the names on either side.
            if (!first && target == OracleDialect::Target::PostgreSql)
                out.push_back(leaf(word(QStringLiteral(" CROSS JOIN "))));
            else if (!first)
                out.push_back(leaf(symbol(QStringLiteral(", "))));
            out.insert(out.end(), it->whole.begin(), it->whole.end());
        }
        first = false;
    }
    // The WHERE is written only when conditions without marks are left; when every condition
    // became a join condition, the clause is dropped.
    if (!rest.empty()) {
        out.push_back(leaf(space()));
        out.push_back(block[c.where]);
        out.push_back(leaf(space()));
        appendJoined(out, rest, QStringLiteral("AND"));
    }
    if (!tail.empty()) {
        out.push_back(leaf(space()));
        out.insert(out.end(), tail.begin(), tail.end());
    }
    return out;
}

// One SELECT ... FROM ... WHERE ... [tail] of a level: Oracle "(+)" joins
// become LEFT JOIN ... ON; too many tables turn look-ups into subqueries.
Nodes rewriteSelect(const Nodes& block, QList<ColumnOrigin>& origins, OracleDialect::Target target)
{
    // A block is left as it is without FROM, without WHERE, or with no mark at the top level of
    // its WHERE; a mark nested in parentheses does not trigger the rewrite. The steps run in
    // order: parse the FROM list, move marked conditions to their tables, order the joins, inline
    // look-ups past the limit, write it out.
    const SelectClauses c = findClauses(block);
    if (c.from < 0 || c.where < 0 ||
        !containsOuterMark(Nodes(block.begin() + c.where + 1, block.begin() + c.tail)))
        return block;
    std::vector<FromItem> items = parseFromList(block, c);
    const std::vector<Nodes> rest = assignOuterConditions(block, c, items);
    std::vector<FromItem*> order = joinOrder(items);
    Nodes selectList(block.begin() + 1, block.begin() + c.from);
    const Nodes tail(block.begin() + c.tail, block.end());
    inlineBeyondJoinLimit(order, selectList, rest, tail, origins, target);
    return writeJoins(block, c, selectList, order, rest, tail, target);
}

bool endsSelectBlock(const Node& n)
{
    return n.isWord(u"UNION") || n.isWord(u"INTERSECT") || n.isWord(u"MINUS") ||
           n.isWord(u"EXCEPT");
}

// [begin, end) of each SELECT of a level, compound parts apart.
std::vector<std::pair<int, int>> selectBlocks(const Nodes& nodes)
{
    // Each block runs from its SELECT to the next set operator of the same level; the operator
    // itself belongs to no block. "SELECT A FROM T UNION SELECT B FROM U" gives two blocks with
    // UNION between them.
    std::vector<std::pair<int, int>> blocks;
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (!nodes[i].isWord(u"SELECT"))
            continue;
        int end = i + 1;
        while (end < int(nodes.size()) && !endsSelectBlock(nodes[end]))
            ++end;
        blocks.emplace_back(i, end);
        i = end;
    }
    return blocks;
}

// Subqueries are rewritten before the blocks around them, so inner origins come first. The blocks
// are replaced from the last to the first because a replacement changes the number of nodes, which
// would shift the indexes of later blocks but not of earlier ones.
void rewriteLevel(Nodes& nodes, QList<ColumnOrigin>& origins, OracleDialect::Target target)
{
    for (Node& n : nodes) {
        if (n.group)
            rewriteLevel(n.kids, origins, target);
    }
    const std::vector<std::pair<int, int>> blocks = selectBlocks(nodes);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
        const Nodes block(nodes.begin() + it->first, nodes.begin() + it->second);
        Nodes replaced = rewriteSelect(block, origins, target);
        nodes.erase(nodes.begin() + it->first, nodes.begin() + it->second);
        nodes.insert(nodes.begin() + it->first, replaced.begin(), replaced.end());
    }
}

// A mark the join rewrite could not place (in parentheses, a select list,
// a statement without WHERE) is refused rather than passed on.
void refuseLeftoverMarks(const Nodes& nodes)
{
    // Runs after the join rewrite, so only the marks it left in place are refused.
    const QString marked = firstMarkedColumn(nodes);
    if (!marked.isEmpty())
        refuse(1719, QStringLiteral("outer join operator (+) not allowed here: %1(+)").arg(marked));
}

// CASE ... END becomes one bare group, so that later steps see it as one operand.
void groupCases(Nodes& nodes)
{
    // "CASE WHEN a THEN CASE WHEN b THEN 1 END END" becomes one bare group whose kids hold the
    // inner CASE as a bare group too: depth counts the nested CASEs, so END closes the right one.
    // Groups already bare are skipped, so a CASE is never grouped twice. A CASE inside parentheses
    // is handled at its own level by the recursion.
    for (int i = 0; i < int(nodes.size()); ++i) {
        Node& n = nodes[i];
        if (n.group) {
            if (!n.bare)
                groupCases(n.kids);
            continue;
        }
        if (!n.isWord(u"CASE"))
            continue;
        int depth = 0;
        int end = i;
        for (; end < int(nodes.size()); ++end) {
            if (nodes[end].isWord(u"CASE"))
                ++depth;
            else if (nodes[end].isWord(u"END") && --depth == 0)
                break;
        }
        if (end == int(nodes.size()))
            refuse(905, QStringLiteral("missing keyword: CASE without END"));
        Nodes inner(nodes.begin() + i + 1, nodes.begin() + end);
        groupCases(inner);
        Node g;
        g.group = true;
        g.bare = true;
        g.kids.push_back(nodes[i]);
        g.kids.insert(g.kids.end(), inner.begin(), inner.end());
        g.kids.push_back(nodes[end]);
        nodes.erase(nodes.begin() + i, nodes.begin() + end + 1);
        nodes.insert(nodes.begin() + i, std::move(g));
    }
}

// Words that never start or continue an operand.
bool isKeyword(const Node& n)
{
    static const QSet<QString> keywords = {
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),   QStringLiteral("WHERE"),
        QStringLiteral("AND"),       QStringLiteral("OR"),     QStringLiteral("NOT"),
        QStringLiteral("AS"),        QStringLiteral("WHEN"),   QStringLiteral("THEN"),
        QStringLiteral("ELSE"),      QStringLiteral("END"),    QStringLiteral("IS"),
        QStringLiteral("IN"),        QStringLiteral("LIKE"),   QStringLiteral("BETWEEN"),
        QStringLiteral("ESCAPE"),    QStringLiteral("ORDER"),  QStringLiteral("GROUP"),
        QStringLiteral("BY"),        QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("MINUS"),
        QStringLiteral("ON"),        QStringLiteral("JOIN"),   QStringLiteral("LEFT"),
        QStringLiteral("INNER"),     QStringLiteral("OUTER"),  QStringLiteral("CROSS"),
        QStringLiteral("ASC"),       QStringLiteral("DESC"),   QStringLiteral("NULLS"),
        QStringLiteral("SET"),       QStringLiteral("VALUES"), QStringLiteral("INTO"),
        QStringLiteral("DISTINCT"),  QStringLiteral("ALL"),    QStringLiteral("EXISTS"),
        QStringLiteral("CONNECT"),   QStringLiteral("START"),  QStringLiteral("PRIOR"),
        QStringLiteral("FOR"),       QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("INSERT"),    QStringLiteral("WITH"),   QStringLiteral("LIMIT"),
        QStringLiteral("OFFSET"),    QStringLiteral("OVER"),   QStringLiteral("PARTITION"),
        QStringLiteral("COLLATE"),   QStringLiteral("CASE"),   QStringLiteral("UNIQUE")};
    // Matches the word whatever its case, since the text is upper-cased before the look-up.
    return n.isAnyWord() && keywords.contains(n.tok.text.toUpper());
}

// Gives end when only blanks are left, which callers test as "nothing follows".
int nextSignificant(const Nodes& nodes, int i, int end)
{
    while (i < end && nodes[i].blank())
        ++i;
    return i;
}

// PostgreSQL 15 wants a name for every subquery of a FROM list, Oracle none:
// one without gets ERP_Q1, ERP_Q2...
void aliasDerivedTables(Nodes& nodes, int& count)
{
    // inFrom is true from a FROM up to a word that ends the FROM list, so a comma opens a table
    // only within that list.
    static const QSet<QString> endsFrom = {
        QStringLiteral("WHERE"),  QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("INTERSECT"),
        QStringLiteral("EXCEPT"), QStringLiteral("MINUS"), QStringLiteral("CONNECT"),
        QStringLiteral("START"),  QStringLiteral("FOR"),   QStringLiteral("LIMIT"),
        QStringLiteral("OFFSET"), QStringLiteral("SELECT")};
    bool inFrom = false;
    int previous = -1; // the last significant node
    for (int i = 0; i < int(nodes.size()); ++i) {
        Node& n = nodes[i];
        if (n.blank())
            continue;
        if (n.group) {
            // Inner levels are named first; count is shared across the whole statement, so every
            // added name is distinct: ERP_Q1, ERP_Q2 and so on.
            aliasDerivedTables(n.kids, count);
            const int head = nextSignificant(n.kids, 0, int(n.kids.size()));
            const bool subquery = head < int(n.kids.size()) && n.kids[head].isWord(u"SELECT");
            const bool opensTable = previous >= 0 && (nodes[previous].isWord(u"FROM") ||
                                                      nodes[previous].isWord(u"JOIN") ||
                                                      (inFrom && nodes[previous].isSymbol(u",")));
            const int next = nextSignificant(nodes, i + 1, int(nodes.size()));
            const bool named =
                next < int(nodes.size()) && nodes[next].isAnyWord() && !isKeyword(nodes[next]);
            // A parenthesized SELECT after FROM, JOIN or a FROM-list comma with no name after it
            // gets one. The space and the name are both inserted right after the group, the space
            // last so that it comes first; the loop then passes over both.
            if (!n.bare && subquery && opensTable && !named) {
                nodes.insert(nodes.begin() + i + 1,
                             leaf(word(QStringLiteral("ERP_Q%1").arg(++count))));
                nodes.insert(nodes.begin() + i + 1, leaf(space()));
            }
        } else if (n.isWord(u"FROM")) {
            inFrom = true;
        } else if (n.isAnyWord() && endsFrom.contains(n.tok.text.toUpper())) {
            inFrom = false;
        }
        previous = i;
    }
}

// Oracle clauses SQLite has no form of are refused by name rather than left
// to a syntax error.
void refuseOracleOnly(const Nodes& nodes)
{
    // CONNECT BY and START WITH are refused wherever they stand, also inside subqueries; MERGE
    // only when it is the first significant node of its level.
    for (int i = 0; i < int(nodes.size()); ++i) {
        const Node& n = nodes[i];
        if (n.group) {
            refuseOracleOnly(n.kids);
            continue;
        }
        const int next = nextSignificant(nodes, i + 1, int(nodes.size()));
        const bool pair = next < int(nodes.size());
        if (n.isWord(u"CONNECT") && pair && nodes[next].isWord(u"BY"))
            throw db::DbError::invalidStatement(
                QStringLiteral("CONNECT BY is not "
                               "supported by the embedded database"));
        if (n.isWord(u"START") && pair && nodes[next].isWord(u"WITH"))
            throw db::DbError::invalidStatement(
                QStringLiteral("START WITH is not "
                               "supported by the embedded database"));
        if (i == nextSignificant(nodes, 0, int(nodes.size())) && n.isWord(u"MERGE"))
            throw db::DbError::invalidStatement(QStringLiteral("MERGE is not supported "
                                                               "by the embedded database"));
    }
}

// End of the primary starting at i (a literal, a parameter, NULL, a CASE, a
// group, a name with its argument list), i when none starts there.
int primaryEnd(const Nodes& nodes, int i, int end)
{
    // Gives the index just past the primary. A name runs through its dots and dotted parts,
    // "S.T.C"; a name followed by a non-bare group is a call, "NVL (a, b)", and ends after the
    // group. A sign before a primary belongs to it, "-X". A keyword, an operator or a comma starts
    // no primary, and i is returned.
    const Node& n = nodes[i];
    if (n.group)
        return i + 1;
    switch (n.tok.kind) {
    case SqlToken::String:
    case SqlToken::Number:
    case SqlToken::Param:
        return i + 1;
    case SqlToken::Quoted:
    case SqlToken::Word: {
        if (n.isWord(u"NULL"))
            return i + 1;
        if (isKeyword(n))
            return i;
        int j = i + 1;
        while (j + 1 < end && nodes[j].isSymbol(u".") &&
               (nodes[j + 1].isAnyWord() || nodes[j + 1].tok.kind == SqlToken::Quoted))
            j += 2;
        const int k = nextSignificant(nodes, j, end);
        if (n.isAnyWord() && k < end && nodes[k].group && !nodes[k].bare)
            return k + 1;
        return j;
    }
    case SqlToken::Symbol:
        if (n.isSymbol(u"-") || n.isSymbol(u"+")) {
            const int k = nextSignificant(nodes, i + 1, end);
            if (k < end) {
                const int e = primaryEnd(nodes, k, end);
                if (e > k)
                    return e;
            }
        }
        return i;
    default:
        return i;
    }
}

bool isArithmetic(const Node& n)
{
    return n.isSymbol(u"+") || n.isSymbol(u"-") || n.isSymbol(u"*") || n.isSymbol(u"/");
}

// End of the operand starting at i: primaries joined by arithmetic (and by ||
// when `concat`); i when none starts there.
int operandEnd(const Nodes& nodes, int i, int end, bool concat)
{
    // Primaries chained by + - * / form one operand; "a + b * 2 || c" ends before || unless concat
    // is true, then after c. An operator with no primary after it is left out: "a +" ends after a.
    int e = primaryEnd(nodes, i, end);
    if (e == i)
        return i;
    for (;;) {
        const int k = nextSignificant(nodes, e, end);
        if (k >= end || !(isArithmetic(nodes[k]) || (concat && nodes[k].isSymbol(u"||"))))
            return e;
        const int m = nextSignificant(nodes, k + 1, end);
        const int e2 = m < end ? primaryEnd(nodes, m, end) : m;
        if (e2 == m)
            return e;
        e = e2;
    }
}

// Oracle's || ignores nulls and gives null for an empty result; SQLite's and
// PostgreSQL's give null for any null operand. A chain a || b || c becomes
// ERP_CONCAT(a, b, c) on SQLite and NULLIF(CONCAT(a, b, c), '') on
// PostgreSQL, whose CONCAT skips nulls.
void rewriteConcat(Nodes& nodes, OracleDialect::Target target)
{
    // Inner levels first. Operands are taken without ||, so arithmetic binds tighter: "A + 1 || B"
    // gives ERP_CONCAT(A + 1, B), and a comparison ends the chain: "A || B = C" gives
    // ERP_CONCAT(A, B) = C.
    for (Node& n : nodes) {
        if (n.group)
            rewriteConcat(n.kids, target);
    }
    if (std::none_of(nodes.begin(), nodes.end(), [](const Node& n) { return n.isSymbol(u"||"); }))
        return;
    const int size = int(nodes.size());
    Nodes out;
    for (int i = 0; i < size;) {
        // A || with no operand before it at this level is refused as ORA-00936.
        if (nodes[i].isSymbol(u"||"))
            refuse(936, QStringLiteral("missing expression before ||"));
        // Blanks and nodes that start no operand (keywords, commas, comparisons) are copied as
        // they are.
        int e = nodes[i].blank() ? i : operandEnd(nodes, i, size, false);
        if (e == i) {
            out.push_back(nodes[i++]);
            continue;
        }
        std::vector<Nodes> parts{Nodes(nodes.begin() + i, nodes.begin() + e)};
        for (int k = nextSignificant(nodes, e, size); k < size && nodes[k].isSymbol(u"||");
             k = nextSignificant(nodes, e, size)) {
            const int m = nextSignificant(nodes, k + 1, size);
            const int e2 = m < size ? operandEnd(nodes, m, size, false) : m;
            if (e2 == m)
                refuse(936, QStringLiteral("missing expression after ||"));
            parts.emplace_back(nodes.begin() + m, nodes.begin() + e2);
            e = e2;
        }
        // A lone operand with no || after it is copied unchanged.
        if (parts.size() == 1) {
            out.insert(out.end(), parts[0].begin(), parts[0].end());
        } else {
            Node g;
            g.group = true;
            for (size_t p = 0; p < parts.size(); ++p) {
                if (p > 0)
                    g.kids.push_back(leaf(symbol(QStringLiteral(", "))));
                g.kids.insert(g.kids.end(), parts[p].begin(), parts[p].end());
            }
            // On PostgreSQL the tree written is "NULLIF(CONCAT(a, b), '')". This '' is made after
            // the token pass, which turned written '' into NULL, so it stays an empty text here.
            if (target == OracleDialect::Target::PostgreSql) {
                Node call;
                call.group = true;
                call.kids.push_back(leaf(word(QStringLiteral("CONCAT"))));
                call.kids.push_back(std::move(g));
                call.kids.push_back(leaf(symbol(QStringLiteral(", "))));
                call.kids.push_back(leaf(SqlToken{SqlToken::String, QStringLiteral("''")}));
                out.push_back(leaf(word(QStringLiteral("NULLIF"))));
                out.push_back(std::move(call));
            } else {
                out.push_back(leaf(word(QStringLiteral("ERP_CONCAT"))));
                out.push_back(std::move(g));
            }
        }
        i = e;
    }
    nodes = std::move(out);
}

// Oracle's DECODE compares the first argument with each search value, a null
// matching a null, and takes the result of the first match. orafce's DECODE
// wants all search values of the first argument's very type (a NUMBER column
// and the literal 1 are not), so on PostgreSQL it becomes CASE WHEN a IS NOT
// DISTINCT FROM b THEN r ... ELSE d END, typed by the server's CASE rules.
void rewriteDecode(Nodes& nodes)
{
    // Called for PostgreSQL only. "DECODE(A, 1, 'X', 2, 'Y', 'Z')" becomes "CASE WHEN (A) IS NOT
    // DISTINCT FROM (1) THEN ('X') WHEN (A) IS NOT DISTINCT FROM (2) THEN ('Y') ELSE ('Z') END" as
    // one bare group. Fewer than three arguments leave the call unchanged, as does a DECODE after
    // a dot.
    for (Node& n : nodes) {
        if (n.group)
            rewriteDecode(n.kids);
    }
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (!nodes[i].isWord(u"DECODE") || (i > 0 && nodes[i - 1].isSymbol(u".")))
            continue;
        const int g = nextSignificant(nodes, i + 1, int(nodes.size()));
        if (g >= int(nodes.size()) || !nodes[g].group || nodes[g].bare)
            continue;
        const Nodes& args = nodes[g].kids;
        const std::vector<Nodes> parts = splitOn(args, 0, int(args.size()), u",", false);
        if (parts.size() < 3)
            continue;
        Node c;
        c.group = true;
        c.bare = true;
        auto add = [&c](const QString& w) {
            c.kids.push_back(leaf(space()));
            c.kids.push_back(leaf(word(w)));
            c.kids.push_back(leaf(space()));
        };
        auto operand = [&c](const Nodes& part) {
            Node p;
            p.group = true;
            p.kids = part;
            c.kids.push_back(std::move(p));
        };
        // Oracle gives every result the type of the first: a text there makes
        // the others texts too.
        const bool text = parts[2].size() == 1 && parts[2][0].tok.kind == SqlToken::String;
        // When the first result is a text literal, every result that is no text literal is written
        // CAST(... AS TEXT); otherwise each result is only parenthesized.
        auto result = [&](const Nodes& part) {
            if (!text || (part.size() == 1 && part[0].tok.kind == SqlToken::String)) {
                operand(part);
                return;
            }
            c.kids.push_back(leaf(word(QStringLiteral("CAST"))));
            Node cast;
            cast.group = true;
            cast.kids = part;
            cast.kids.push_back(leaf(word(QStringLiteral(" AS TEXT"))));
            c.kids.push_back(std::move(cast));
        };
        // The one significant token of a part, or null.
        auto lone = [](const Nodes& part) -> const Node* {
            const Node* found = nullptr;
            for (const Node& n : part) {
                if (!n.group && n.tok.isBlank())
                    continue;
                if (found)
                    return nullptr;
                found = &n;
            }
            return found;
        };
        const Node* first = lone(parts[0]);
        // True when the first argument is nothing but a bound parameter.
        const bool bind = first && !first->group && first->tok.kind == SqlToken::Param;
        c.kids.push_back(leaf(word(QStringLiteral("CASE"))));
        size_t k = 1;
        // Pairs are taken two arguments at a time; with 6 arguments k runs 1 and 3 and stops at 5,
        // which is less than 6, so the 6th argument (index 5) is the ELSE. With 5 arguments no
        // ELSE is written.
        for (; k + 1 < parts.size(); k += 2) {
            add(QStringLiteral("WHEN"));
            const Node* search = lone(parts[k]);
            if (search && search->isWord(u"NULL")) {
                // A bind tested against null alone gives the server no type
                // for it, which it must know when it prepares the statement.
                if (bind) {
                    c.kids.push_back(leaf(word(QStringLiteral("CAST"))));
                    Node cast;
                    cast.group = true;
                    cast.kids = parts[0];
                    cast.kids.push_back(leaf(word(QStringLiteral(" AS TEXT"))));
                    c.kids.push_back(std::move(cast));
                } else {
                    operand(parts[0]);
                }
                c.kids.push_back(leaf(space()));
                c.kids.push_back(leaf(word(QStringLiteral("IS NULL"))));
                add(QStringLiteral("THEN"));
                result(parts[k + 1]);
                continue;
            }
            operand(parts[0]);
            add(QStringLiteral("IS NOT DISTINCT FROM"));
            operand(parts[k]);
            add(QStringLiteral("THEN"));
            result(parts[k + 1]);
        }
        if (k < parts.size()) {
            add(QStringLiteral("ELSE"));
            result(parts[k]);
        }
        c.kids.push_back(leaf(space()));
        c.kids.push_back(leaf(word(QStringLiteral("END"))));
        // A name written right after the closing parenthesis must not run
        // into END.
        if (g + 1 < int(nodes.size()) && nodes[g + 1].isAnyWord())
            c.kids.push_back(leaf(space()));
        // The name, any blanks after it and the argument group are replaced by the one CASE node.
        nodes.erase(nodes.begin() + i, nodes.begin() + g + 1);
        nodes.insert(nodes.begin() + i, std::move(c));
    }
}

// Oracle compares a number (a code column) with LIKE as its text; the
// server knows LIKE on texts only: the operand left of LIKE is cast, which
// for a text column is what the server does anyway.
void castLikeOperands(Nodes& nodes)
{
    // Called for PostgreSQL only. "C NOT LIKE '1%'" becomes "CAST(C AS TEXT) NOT LIKE '1%' ESCAPE
    // ''".
    for (Node& n : nodes) {
        if (n.group)
            castLikeOperands(n.kids);
    }
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (!nodes[i].isWord(u"LIKE"))
            continue;
        // Oracle's LIKE has no escape character unless one is named; the
        // server's takes a backslash.
        int pattern = nextSignificant(nodes, i + 1, int(nodes.size()));
        // The pattern's end runs through a dotted name and through a call's argument group written
        // right after the name, so ESCAPE is placed after the whole pattern.
        if (pattern < int(nodes.size())) {
            if (nodes[pattern].isAnyWord()) {
                while (pattern + 2 < int(nodes.size()) && nodes[pattern + 1].isSymbol(u".") &&
                       nodes[pattern + 2].isAnyWord())
                    pattern += 2;
                if (pattern + 1 < int(nodes.size()) && nodes[pattern + 1].group)
                    ++pattern;
            }
            const int after = nextSignificant(nodes, pattern + 1, int(nodes.size()));
            if (after >= int(nodes.size()) || !nodes[after].isWord(u"ESCAPE")) {
                nodes.insert(nodes.begin() + pattern + 1, leaf(word(QStringLiteral(" ESCAPE ''"))));
            }
        }
        int end = i - 1; // last node of the operand
        while (end >= 0 && nodes[end].blank())
            --end;
        // A NOT before LIKE is passed over, so the operand is the node before it.
        if (end >= 0 && nodes[end].isWord(u"NOT")) {
            --end;
            while (end >= 0 && nodes[end].blank())
                --end;
        }
        if (end < 0)
            continue;
        int begin = end;
        // A group is cast together with the word right before it, a function name; a group with no
        // name before it is cast on its own. A literal, a parameter or a symbol before LIKE is
        // left as it is.
        if (nodes[end].group) {
            // A call: its name, possibly dotted, goes with it.
            if (begin > 0 && nodes[begin - 1].isAnyWord())
                --begin;
        } else if (nodes[end].isAnyWord()) {
            while (begin >= 2 && nodes[begin - 1].isSymbol(u".") && nodes[begin - 2].isAnyWord())
                begin -= 2;
        } else if (nodes[end].tok.kind != SqlToken::Quoted) {
            continue;
        }
        if (nodes[begin].isAnyWord()) {
            static const QSet<QString> keywords = {QStringLiteral("WHERE"), QStringLiteral("AND"),
                                                   QStringLiteral("OR"),    QStringLiteral("NOT"),
                                                   QStringLiteral("ON"),    QStringLiteral("WHEN")};
            // A clause word such as WHERE or AND is no operand, so nothing before LIKE is cast.
            if (keywords.contains(nodes[begin].tok.text.toUpper()))
                continue;
        }
        Node cast;
        cast.group = true;
        cast.kids.assign(nodes.begin() + begin, nodes.begin() + end + 1);
        cast.kids.push_back(leaf(word(QStringLiteral(" AS TEXT"))));
        nodes.erase(nodes.begin() + begin, nodes.begin() + end + 1);
        nodes.insert(nodes.begin() + begin, leaf(word(QStringLiteral("CAST"))));
        nodes.insert(nodes.begin() + begin + 1, std::move(cast));
        // The operand's nodes are replaced by two, CAST and its group, so LIKE moves by the
        // difference: an operand "T.C" of three nodes moves LIKE back by one. The ESCAPE was
        // inserted after LIKE and does not move it.
        i -= end - begin + 1 - 2; // LIKE itself, moved by the operand's change
    }
}

// Oracle's text functions give null where PostgreSQL's give an empty text
// (TRIM('  '), SUBSTR past the end): each call becomes NULLIF(call, ''), so
// that NVL replaces it and IS NULL finds it. Oracle's REPLACE removes the
// searched text when the replacement is missing or null.
void nullEmptyTexts(Nodes& nodes)
{
    // Called for PostgreSQL only. "TRIM(X)" becomes "NULLIF(TRIM(X), '')" and "UPPER(X)" becomes
    // "NULLIF(UPPER(CAST(X AS TEXT)), '')". Inner calls are wrapped first by the recursion; a name
    // after a dot is skipped.
    static const QSet<QString> texts = {QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),
                                        QStringLiteral("RTRIM"),   QStringLiteral("SUBSTR"),
                                        QStringLiteral("LPAD"),    QStringLiteral("RPAD"),
                                        QStringLiteral("REPLACE"), QStringLiteral("UPPER"),
                                        QStringLiteral("LOWER"),   QStringLiteral("TO_CHAR")};
    for (Node& n : nodes) {
        if (n.group)
            nullEmptyTexts(n.kids);
    }
    for (int i = 0; i < int(nodes.size()); ++i) {
        if (!nodes[i].isAnyWord() || !texts.contains(nodes[i].tok.text.toUpper()) ||
            (i > 0 && nodes[i - 1].isSymbol(u".")))
            continue;
        const int g = nextSignificant(nodes, i + 1, int(nodes.size()));
        if (g >= int(nodes.size()) || !nodes[g].group || nodes[g].bare)
            continue;
        Node call = nodes[g];
        if (nodes[i].isWord(u"REPLACE")) {
            // REPLACE with two arguments, or with a third that is NULL, gets '' as its third. A
            // written '' reaches this point as NULL, because the token pass turned it into one, so
            // "REPLACE(S, 'A', '')" is handled too.
            std::vector<Nodes> args = splitOn(call.kids, 0, int(call.kids.size()), u",", false);
            if (args.size() == 3 && args[2].size() == 1 && args[2][0].isWord(u"NULL"))
                args.pop_back();
            if (args.size() == 2) {
                args.push_back(Nodes{leaf(SqlToken{SqlToken::String, QStringLiteral("''")})});
                call.kids.clear();
                for (size_t a = 0; a < args.size(); ++a) {
                    if (a > 0)
                        call.kids.push_back(leaf(symbol(QStringLiteral(", "))));
                    call.kids.insert(call.kids.end(), args[a].begin(), args[a].end());
                }
            }
        }
        if (nodes[i].isWord(u"UPPER") || nodes[i].isWord(u"LOWER")) {
            // Oracle takes a number or a date as its text; the server knows
            // these functions on texts only (a varchar becomes text anyway).
            Node cast;
            cast.group = true;
            cast.kids = call.kids;
            cast.kids.push_back(leaf(word(QStringLiteral(" AS TEXT"))));
            call.kids.clear();
            call.kids.push_back(leaf(word(QStringLiteral("CAST"))));
            call.kids.push_back(std::move(cast));
        }
        Node wrapped;
        wrapped.group = true;
        wrapped.kids.push_back(nodes[i]);
        wrapped.kids.push_back(std::move(call));
        wrapped.kids.push_back(leaf(symbol(QStringLiteral(", "))));
        wrapped.kids.push_back(leaf(SqlToken{SqlToken::String, QStringLiteral("''")}));
        nodes.erase(nodes.begin() + i, nodes.begin() + g + 1);
        nodes.insert(nodes.begin() + i, leaf(word(QStringLiteral("NULLIF"))));
        nodes.insert(nodes.begin() + i + 1, std::move(wrapped));
        // Steps over the new group, so the call it holds is not wrapped again.
        ++i;
    }
}

// What an expression yields, as far as the text and the declared column
// types tell.
// Untyped: a column computed by a subquery, whose rows alone tell.
enum class ExprType { Unknown, Number, Text, Date, Untyped };

// The FROM clause (SQLite text) that names the columns of a level, and the
// levels around it for correlated references.
struct Scope {
    // The FROM clause text of the level, empty when it has none; it is what the ColumnTypes lookup
    // is asked with.
    QString from;
    // The enclosing level, or null at the top; a correlated reference is looked up through this
    // chain.
    const Scope* outer = nullptr;
};

// Answers what an expression yields from its text and the ColumnTypes lookup. It holds the lookup
// by reference, so it must not outlive the function object it was given.
class Typer {
public:
    explicit Typer(const OracleDialect::ColumnTypes& lookup) : m_lookup(lookup) {}

    bool canLookUp() const { return bool(m_lookup); }

    // Scopes are tried from the innermost out; the first FROM text for which the lookup knows the
    // name decides. Float and Integer give Number, and Unknown gives Untyped, a column whose
    // values alone tell. The name is passed as written, "A.CODIGO" for instance.
    ExprType column(const QString& name, const Scope* scope) const
    {
        if (!m_lookup)
            return ExprType::Unknown;
        for (; scope; scope = scope->outer) {
            if (scope->from.isEmpty())
                continue;
            const std::optional<db::FieldType> type = m_lookup(scope->from, name);
            if (!type)
                continue;
            switch (*type) {
            case db::FieldType::Float:
            case db::FieldType::Integer:
                return ExprType::Number;
            case db::FieldType::Text:
                return ExprType::Text;
            case db::FieldType::DateTime:
                return ExprType::Date;
            case db::FieldType::Unknown:
                return ExprType::Untyped;
            default:
                return ExprType::Unknown;
            }
        }
        return ExprType::Unknown;
    }

    ExprType of(const Nodes& nodes, int b, int e, const Scope* scope) const;

private:
    ExprType primary(const Nodes& nodes, int b, int e, const Scope* scope) const;
    ExprType function(const QString& name, const Nodes& args, const Scope* scope) const;

    const OracleDialect::ColumnTypes& m_lookup;
};

// Whether [b, e) is only a column name: NAME, A.NAME, S.T.NAME or "Quoted".
bool isPlainColumn(const Nodes& nodes, int b, int e)
{
    // Names and dots must alternate with a name at each end, so the count of significant nodes is
    // odd: "A" is 1, "A.B" 3, "S.T.C" 5. Keywords and NULL are not names.
    const std::vector<int> s = significant(Nodes(nodes.begin() + b, nodes.begin() + e));
    if (s.empty() || s.size() % 2 == 0)
        return false;
    for (size_t k = 0; k < s.size(); ++k) {
        const Node& n = nodes[b + s[k]];
        const bool name = n.isAnyWord() || (!n.group && n.tok.kind == SqlToken::Quoted);
        if (k % 2 == 0 ? !(name && !isKeyword(n) && !n.isWord(u"NULL")) : !n.isSymbol(u"."))
            return false;
    }
    return true;
}

ExprType firstKnown(std::initializer_list<ExprType> types)
{
    for (ExprType t : types) {
        if (t != ExprType::Unknown)
            return t;
    }
    return ExprType::Unknown;
}

// The first primary's type is carried through each arithmetic step. Date minus date gives Number,
// date plus date Unknown; a date plus or minus anything stays Date; a number minus a date is
// Unknown; two known types give Number. Any * or / makes the whole Number: "A * 2" is a number
// even when A is unknown. "ERP_SYSDATE() - 1" stays Date.
ExprType Typer::of(const Nodes& nodes, int b, int e, const Scope* scope) const
{
    int i = nextSignificant(nodes, b, e);
    if (i >= e)
        return ExprType::Unknown;
    int pe = primaryEnd(nodes, i, e);
    if (pe == i)
        return ExprType::Unknown;
    ExprType result = primary(nodes, i, pe, scope);
    bool multiplied = false;
    // The chain stops at the first node that is no arithmetic operator, or at an operator with no
    // primary after it.
    for (int k = nextSignificant(nodes, pe, e); k < e && isArithmetic(nodes[k]);
         k = nextSignificant(nodes, pe, e)) {
        const int m = nextSignificant(nodes, k + 1, e);
        if (m >= e)
            break;
        const int me = primaryEnd(nodes, m, e);
        if (me == m)
            break;
        const ExprType next = primary(nodes, m, me, scope);
        const bool minus = nodes[k].isSymbol(u"-");
        if (nodes[k].isSymbol(u"*") || nodes[k].isSymbol(u"/"))
            multiplied = true;
        if (result == ExprType::Date && next == ExprType::Date)
            result = minus ? ExprType::Number : ExprType::Unknown;
        else if (result == ExprType::Date)
            result = ExprType::Date;
        else if (next == ExprType::Date)
            result = minus ? ExprType::Unknown : ExprType::Date;
        else if (result != ExprType::Unknown && next != ExprType::Unknown)
            result = ExprType::Number;
        else
            result = ExprType::Unknown;
        pe = me;
    }
    if (multiplied)
        return ExprType::Number;
    return result;
}

ExprType Typer::primary(const Nodes& nodes, int b, int e, const Scope* scope) const
{
    const Node& n = nodes[b];
    if (n.isSymbol(u"-") || n.isSymbol(u"+"))
        return primary(nodes, nextSignificant(nodes, b + 1, e), e, scope);
    // A bare group is a CASE; each result runs from its THEN or ELSE up to the next WHEN, ELSE or
    // END.
    if (n.group && n.bare) {
        // CASE: the type of its first typed result.
        const Nodes& k = n.kids;
        for (int i = 0; i < int(k.size()); ++i) {
            if (!k[i].isWord(u"THEN") && !k[i].isWord(u"ELSE"))
                continue;
            int end = i + 1;
            while (end < int(k.size()) && !k[end].isWord(u"WHEN") && !k[end].isWord(u"ELSE") &&
                   !k[end].isWord(u"END"))
                ++end;
            const ExprType t = of(k, i + 1, end, scope);
            if (t != ExprType::Unknown)
                return t;
        }
        return ExprType::Unknown;
    }
    // A parenthesized subquery is not typed; any other group takes the type of what it holds.
    if (n.group) {
        const int first = nextSignificant(n.kids, 0, int(n.kids.size()));
        if (first < int(n.kids.size()) && n.kids[first].isWord(u"SELECT"))
            return ExprType::Unknown;
        return of(n.kids, 0, int(n.kids.size()), scope);
    }
    switch (n.tok.kind) {
    case SqlToken::String:
        return ExprType::Text;
    case SqlToken::Number:
        return ExprType::Number;
    case SqlToken::Param:
        return ExprType::Unknown;
    default:
        break;
    }
    if (n.isWord(u"NULL"))
        return ExprType::Unknown;
    // Untyped becomes Unknown here, so an expression built on such a column is not typed from it;
    // callers that need Untyped ask column() directly.
    if (isPlainColumn(nodes, b, e)) {
        const ExprType t = column(nodesText(Nodes(nodes.begin() + b, nodes.begin() + e)), scope);
        return t == ExprType::Untyped ? ExprType::Unknown : t;
    }
    // The last node of a primary that is no column must be the call's argument group; otherwise
    // the type is not known.
    const Node& args = nodes[e - 1];
    if (!args.group)
        return ExprType::Unknown;
    int nameEnd = e - 1;
    while (nameEnd > b && nodes[nameEnd - 1].blank())
        --nameEnd;
    // The name runs up to the blanks before the argument group and is compared in upper case.
    return function(nodesText(Nodes(nodes.begin() + b, nodes.begin() + nameEnd)).toUpper(),
                    args.kids, scope);
}

ExprType Typer::function(const QString& name, const Nodes& args, const Scope* scope) const
{
    static const QSet<QString> dates = {QStringLiteral("ERP_SYSDATE"), QStringLiteral("TO_DATE"),
                                        QStringLiteral("ADD_MONTHS"), QStringLiteral("LAST_DAY")};
    static const QSet<QString> numbers = {
        QStringLiteral("TO_NUMBER"), QStringLiteral("LENGTH"),      QStringLiteral("INSTR"),
        QStringLiteral("COUNT"),     QStringLiteral("SUM"),         QStringLiteral("AVG"),
        QStringLiteral("ABS"),       QStringLiteral("MOD"),         QStringLiteral("FLOOR"),
        QStringLiteral("CEIL"),      QStringLiteral("SIGN"),        QStringLiteral("POWER"),
        QStringLiteral("SQRT"),      QStringLiteral("ERP_NEXTVAL"), QStringLiteral("ERP_NUM")};
    static const QSet<QString> texts = {
        QStringLiteral("TO_CHAR"), QStringLiteral("SUBSTR"),     QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),   QStringLiteral("TRIM"),       QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"),   QStringLiteral("LPAD"),       QStringLiteral("RPAD"),
        QStringLiteral("REPLACE"), QStringLiteral("ERP_CONCAT"), QStringLiteral("INITCAP"),
        QStringLiteral("CHR")};
    if (dates.contains(name))
        return ExprType::Date;
    if (numbers.contains(name))
        return ExprType::Number;
    if (texts.contains(name))
        return ExprType::Text;

    // Splits the arguments on commas of this level into [begin, end) pairs; a call with no
    // arguments still gives one empty pair.
    std::vector<std::pair<int, int>> parts;
    int start = 0;
    for (int i = 0; i <= int(args.size()); ++i) {
        // ", " is the comma token the rewrites insert; "," the one the tokenizer gives.
        if (i == int(args.size()) || args[i].isSymbol(u",") || args[i].isSymbol(u", ")) {
            parts.emplace_back(start, i);
            start = i + 1;
        }
    }
    auto arg = [&](size_t k) {
        return k < parts.size() ? of(args, parts[k].first, parts[k].second, scope)
                                : ExprType::Unknown;
    };
    // TRUNC, ROUND, MAX and MIN take the type of their first argument; NVL, COALESCE, GREATEST and
    // LEAST that of their first typed argument.
    if (name == QLatin1String("TRUNC") || name == QLatin1String("ROUND") ||
        name == QLatin1String("MAX") || name == QLatin1String("MIN"))
        return arg(0);
    if (name == QLatin1String("NVL") || name == QLatin1String("COALESCE") ||
        name == QLatin1String("GREATEST") || name == QLatin1String("LEAST")) {
        for (size_t k = 0; k < parts.size(); ++k) {
            const ExprType t = arg(k);
            if (t != ExprType::Unknown)
                return t;
        }
        return ExprType::Unknown;
    }
    if (name == QLatin1String("NVL2"))
        return firstKnown({arg(1), arg(2)});
    // The results are the arguments at 2, 4, ...; the first typed one decides. For "DECODE(A, 1,
    // X, 2, 'Y', Z)" X is unknown and 'Y' gives Text. When none is typed, an even count of
    // arguments means the last is a default, whose type is taken.
    if (name == QLatin1String("DECODE")) {
        for (size_t k = 2; k < parts.size(); k += 2) {
            const ExprType t = arg(k);
            if (t != ExprType::Unknown)
                return t;
        }
        return parts.size() % 2 == 0 ? arg(parts.size() - 1) : ExprType::Unknown;
    }
    return ExprType::Unknown;
}

// The FROM clause of a SELECT block as text, empty when it has none.
QString fromText(const Nodes& block)
{
    // Everything between FROM and the WHERE, or the tail when there is no WHERE, trimmed; this
    // text is the key Scope::from passes to the lookup.
    const SelectClauses c = findClauses(block);
    if (c.from < 0)
        return QString();
    const int end = c.where >= 0 ? c.where : c.tail;
    return nodesText(Nodes(block.begin() + c.from + 1, block.begin() + end)).trimmed();
}

bool isComparison(const Node& n)
{
    return n.isSymbol(u"=") || n.isSymbol(u"<>") || n.isSymbol(u"!=") || n.isSymbol(u"<") ||
           n.isSymbol(u">") || n.isSymbol(u"<=") || n.isSymbol(u">=");
}

// A bound parameter or a text literal: what Oracle converts to the other side's type.
bool isValue(const Nodes& nodes, int b, int e)
{
    // Exactly one significant node, a parameter or a string literal. A number literal is no value
    // here, so "C = 5" is never rewritten.
    const std::vector<int> s = significant(Nodes(nodes.begin() + b, nodes.begin() + e));
    if (s.size() != 1)
        return false;
    const Node& n = nodes[b + s[0]];
    return !n.group && (n.tok.kind == SqlToken::Param || n.tok.kind == SqlToken::String);
}

struct Edit {
    // [begin, end) of the nodes to replace by with; the edits of one range are applied from the
    // back.
    int begin;
    int end;
    Nodes with;
};

// An operand of a level, or one node that is none.
struct Span {
    int begin;
    int end;
    // False for a single node that starts no operand: an operator, a keyword or a comma.
    bool operand;
};

// Oracle compares a number with a text by reading the text as a number
// (ORA-01722 when it is none); SQLite ranks every number below every text.
// A value compared with a number becomes ERP_NUM(value), which keeps the
// comparison usable by an index; against an operand whose type only its rows
// tell, ERP_NUM_AS(operand, value).
class ComparisonRewriter {
public:
    explicit ComparisonRewriter(const Typer& typer) : m_typer(typer) {}

    // Names of the parameters compared with numbers, without their first character, each once
    // regardless of case.
    const QStringList& numericParameters() const { return m_numericParameters; }

    // Each SELECT block gets a Scope of its own FROM text chained to the outer one, so correlated
    // subqueries see the outer tables. Blocks are done from the last to the first so that edits in
    // a later block do not shift an earlier one; the nodes before the first block are done last,
    // in the outer scope. A level with no SELECT, an expression in parentheses, is compared in the
    // outer scope.
    void level(Nodes& nodes, const Scope* scope) const
    {
        const std::vector<std::pair<int, int>> blocks = selectBlocks(nodes);
        if (blocks.empty()) {
            range(nodes, 0, int(nodes.size()), scope, true);
            return;
        }
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            const Scope inner{
                fromText(Nodes(nodes.begin() + it->first, nodes.begin() + it->second)), scope};
            range(nodes, it->first, it->second, &inner, true);
        }
        range(nodes, 0, blocks.front().first, scope, true);
    }

    // An UPDATE or DELETE: its target names the columns; the SET list assigns
    // and compares nothing at its own level.
    void dml(Nodes& nodes) const
    {
        const int size = int(nodes.size());
        const int first = nextSignificant(nodes, 0, size);
        // The target runs from after UPDATE or after DELETE's FROM up to SET or WHERE, so "UPDATE
        // T AS A SET ..." gives the scope "T AS A".
        int targetBegin = first + 1;
        int set = -1, where = size;
        for (int i = first + 1; i < size; ++i) {
            // A FROM counts as the target's start only before any SET and WHERE.
            if (nodes[i].isWord(u"FROM") && set < 0 && where == size)
                targetBegin = i + 1;
            else if (nodes[i].isWord(u"SET") && set < 0)
                set = i;
            else if (nodes[i].isWord(u"WHERE")) {
                where = i;
                break;
            }
        }
        const int targetEnd = set >= 0 ? set : where;
        const Scope scope{
            nodesText(Nodes(nodes.begin() + targetBegin, nodes.begin() + targetEnd)).trimmed(),
            nullptr};
        range(nodes, where, size, &scope, true);
        // The part before WHERE, the SET list with its target, is passed with compare false: its
        // subqueries are still rewritten, its own assignments are not taken for comparisons.
        range(nodes, 0, where, &scope, false);
    }

private:
    void noteNumericParameter(const Nodes& value) const
    {
        const std::vector<int> s = significant(value);
        // Only a lone parameter is noted; a text literal wrapped in ERP_NUM is not.
        if (s.size() != 1 || value[s[0]].group || value[s[0]].tok.kind != SqlToken::Param)
            return;
        const QString name = value[s[0]].tok.text.mid(1);
        if (!m_numericParameters.contains(name, Qt::CaseInsensitive))
            m_numericParameters.append(name);
    }

    // Groups in the range are rewritten first; their edits stay inside their kids, so the indexes
    // of this level hold. The range is then cut into spans, operands including || chains and
    // single other nodes. Three patterns are rewritten: operand comparison operand, operand [NOT]
    // BETWEEN operand AND operand, and operand [NOT] IN (list).
    void range(Nodes& nodes, int b, int e, const Scope* scope, bool compare) const
    {
        for (int i = b; i < e; ++i) {
            if (nodes[i].group)
                level(nodes[i].kids, scope);
        }
        if (!compare)
            return;
        std::vector<Span> items;
        for (int i = nextSignificant(nodes, b, e); i < e; i = nextSignificant(nodes, i, e)) {
            const int oe = operandEnd(nodes, i, e, true);
            if (oe > i) {
                items.push_back({i, oe, true});
                i = oe;
            } else {
                items.push_back({i, i + 1, false});
                ++i;
            }
        }
        std::vector<Edit> edits;
        // Each test checks the index first, so a pattern cut off at the end of the range matches
        // nothing.
        auto at = [&](size_t k, auto test) { return k < items.size() && test(items[k]); };
        auto word = [&](size_t k, QStringView w) {
            return at(k, [&](const Span& it) { return !it.operand && nodes[it.begin].isWord(w); });
        };
        auto operand = [&](size_t k) { return at(k, [](const Span& it) { return it.operand; }); };
        for (size_t k = 0; k < items.size(); ++k) {
            if (!items[k].operand)
                continue;
            const Span& left = items[k];
            if (at(k + 1,
                   [&](const Span& it) { return !it.operand && isComparison(nodes[it.begin]); }) &&
                operand(k + 2)) {
                // With CODIGO known as a number, "A.CODIGO = :P" becomes "A.CODIGO = ERP_NUM(:P)".
                compareOne(nodes, left, items[k + 2], scope, edits);
                continue;
            }
            size_t op = k + 1;
            if (word(op, u"NOT"))
                ++op;
            if (word(op, u"BETWEEN") && operand(op + 1) && word(op + 2, u"AND") &&
                operand(op + 3)) {
                valueAgainst(nodes, left, items[op + 1], scope, edits);
                valueAgainst(nodes, left, items[op + 3], scope, edits);
            } else if (word(op, u"IN") && operand(op + 1) && nodes[items[op + 1].begin].group) {
                inList(nodes, left, nodes[items[op + 1].begin], scope);
            }
        }
        // Edits are applied from the highest begin down, so that each replacement leaves the
        // positions of the edits still to come unchanged.
        std::sort(edits.begin(), edits.end(),
                  [](const Edit& x, const Edit& y) { return x.begin > y.begin; });
        for (const Edit& ed : edits) {
            nodes.erase(nodes.begin() + ed.begin, nodes.begin() + ed.end);
            nodes.insert(nodes.begin() + ed.begin, ed.with.begin(), ed.with.end());
        }
    }

    void compareOne(const Nodes& nodes, const Span& left, const Span& right, const Scope* scope,
                    std::vector<Edit>& edits) const
    {
        // Only a value against a non-value is rewritten: "'5' = :P" and "A = B" are left alone.
        const bool leftValue = isValue(nodes, left.begin, left.end);
        if (leftValue == isValue(nodes, right.begin, right.end))
            return;
        if (leftValue)
            valueAgainst(nodes, right, left, scope, edits);
        else
            valueAgainst(nodes, left, right, scope, edits);
    }

    // The wrapped form of `value` compared with `other`, when it needs one.
    bool wrapped(const Nodes& nodes, int ob, int oe, const Nodes& value, const Scope* scope,
                 Nodes& out) const
    {
        // A plain column the FROM clause does not know is left to SQLite's
        // affinity, which reads a numeric text as a number.
        const bool plain = isPlainColumn(nodes, ob, oe);
        // A plain column is asked of the lookup directly, which keeps Untyped; Typer::of would
        // fold Untyped into Unknown and lose the ERP_NUM_AS case.
        const ExprType type =
            plain ? m_typer.column(nodesText(Nodes(nodes.begin() + ob, nodes.begin() + oe)), scope)
                  : m_typer.of(nodes, ob, oe, scope);
        Node g;
        g.group = true;
        // A number on the other side: the value becomes ERP_NUM(value), and a parameter among
        // values is noted.
        if (type == ExprType::Number) {
            noteNumericParameter(value);
            out.push_back(leaf(word(QStringLiteral("ERP_NUM"))));
        } else if ((type == ExprType::Untyped || (type == ExprType::Unknown && !plain)) &&
                   !isValue(nodes, ob, oe) && m_typer.canLookUp()) {
            // A column whose values alone tell, or an unknown expression that is no plain column,
            // gives ERP_NUM_AS(other, value), written only when a lookup was given.
            out.push_back(leaf(word(QStringLiteral("ERP_NUM_AS"))));
            g.kids.assign(nodes.begin() + ob, nodes.begin() + oe);
            g.kids.push_back(leaf(symbol(QStringLiteral(", "))));
        } else {
            // Text, Date, or a plain column of unknown type: the value is left as written.
            return false;
        }
        g.kids.insert(g.kids.end(), value.begin(), value.end());
        out.push_back(std::move(g));
        return true;
    }

    void valueAgainst(const Nodes& nodes, const Span& other, const Span& value, const Scope* scope,
                      std::vector<Edit>& edits) const
    {
        // Nothing happens unless the value side is a value and the other side is not; for BETWEEN
        // each bound is tried on its own.
        if (!isValue(nodes, value.begin, value.end) || isValue(nodes, other.begin, other.end))
            return;
        Edit ed{value.begin, value.end, {}};
        if (wrapped(nodes, other.begin, other.end,
                    Nodes(nodes.begin() + value.begin, nodes.begin() + value.end), scope, ed.with))
            edits.push_back(std::move(ed));
    }

    // A subquery list, or a value on the left, is left as it is. With C a number, "C IN ('1', X,
    // :P)" becomes "C IN (ERP_NUM('1'), X, ERP_NUM(:P))": each element is wrapped on its own,
    // trimmed of its blanks, and other elements are kept.
    void inList(const Nodes& nodes, const Span& other, Node& list, const Scope* scope) const
    {
        Nodes& kids = list.kids;
        const int first = nextSignificant(kids, 0, int(kids.size()));
        if (first < int(kids.size()) && kids[first].isWord(u"SELECT"))
            return;
        if (isValue(nodes, other.begin, other.end))
            return;
        Nodes out;
        int start = 0;
        for (int i = 0; i <= int(kids.size()); ++i) {
            if (i < int(kids.size()) && !kids[i].isSymbol(u",") && !kids[i].isSymbol(u", "))
                continue;
            const Nodes element(kids.begin() + start, kids.begin() + i);
            Nodes with;
            if (!isValue(element, 0, int(element.size())) ||
                !wrapped(nodes, other.begin, other.end, trimmedNodes(element), scope, with))
                with = element;
            out.insert(out.end(), with.begin(), with.end());
            if (i < int(kids.size()))
                out.push_back(kids[i]);
            start = i + 1;
        }
        kids = std::move(out);
    }

    const Typer& m_typer;
    // mutable because the rewriting methods are const but still collect names while they run.
    mutable QStringList m_numericParameters;
};

bool endsOrderBy(const Node& n)
{
    // ROWS and RANGE end the ORDER BY of a window inside OVER.
    return n.isWord(u"LIMIT") || n.isWord(u"OFFSET") || n.isWord(u"FETCH") || n.isWord(u"FOR") ||
           n.isWord(u"ROWS") || n.isWord(u"RANGE") || endsSelectBlock(n);
}

// Oracle sorts nulls last ascending and first descending; SQLite the other
// way round. Every ORDER BY term without NULLS FIRST/LAST gets Oracle's.
void orderNulls(Nodes& nodes)
{
    // Called for SQLite only. "ORDER BY A DESC, B" becomes "ORDER BY A DESC NULLS FIRST, B NULLS
    // LAST". Clauses inside groups, window ORDER BYs among them, are done by the recursion. ORDER
    // is searched from the end and terms are changed from the last to the first, so an insertion
    // never shifts a position still to be used.
    for (Node& n : nodes) {
        if (n.group)
            orderNulls(n.kids);
    }
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        if (!nodes[i].isWord(u"ORDER"))
            continue;
        const int by = nextSignificant(nodes, i + 1, int(nodes.size()));
        if (by >= int(nodes.size()) || !nodes[by].isWord(u"BY"))
            continue;
        int end = by + 1;
        while (end < int(nodes.size()) && !endsOrderBy(nodes[end]))
            ++end;
        std::vector<int> lasts; // last significant node of each term
        int last = -1;
        // k runs up to end itself, so the last term is closed like the others.
        for (int k = by + 1; k <= end; ++k) {
            if (k == end || nodes[k].isSymbol(u",") || nodes[k].isSymbol(u", ")) {
                if (last >= 0)
                    lasts.push_back(last);
                last = -1;
            } else if (!nodes[k].blank()) {
                last = k;
            }
        }
        for (auto it = lasts.rbegin(); it != lasts.rend(); ++it) {
            const int l = *it;
            // A term already ending in NULLS FIRST or NULLS LAST is left as it is; a FIRST or LAST
            // not preceded by NULLS, a column of that name, still gets the clause.
            if (nodes[l].isWord(u"FIRST") || nodes[l].isWord(u"LAST")) {
                int before = l - 1;
                while (before > by && nodes[before].blank())
                    --before;
                if (nodes[before].isWord(u"NULLS"))
                    continue;
            }
            const bool desc = nodes[l].isWord(u"DESC");
            const Nodes add{leaf(space()), leaf(word(QStringLiteral("NULLS"))), leaf(space()),
                            leaf(word(desc ? QStringLiteral("FIRST") : QStringLiteral("LAST")))};
            nodes.insert(nodes.begin() + l + 1, add.begin(), add.end());
        }
    }
}

// The output columns of the first SELECT computed from a date: SQLite
// declares no type for an expression, Oracle gives a date.
void computedTypes(const Nodes& nodes, const Scope* outer, const Typer& typer,
                   QList<ComputedType>& out)
{
    // Only the first SELECT of the level is read, since its columns name the result. The select
    // list runs from after SELECT to FROM, or to the tail when there is no FROM.
    const std::vector<std::pair<int, int>> blocks = selectBlocks(nodes);
    if (blocks.empty())
        return;
    const Nodes block(nodes.begin() + blocks[0].first, nodes.begin() + blocks[0].second);
    const SelectClauses c = findClauses(block);
    const int listEnd = c.from >= 0 ? c.from : c.tail;
    const Scope scope{fromText(block), outer};

    std::vector<std::pair<int, int>> items;
    int start = 1;
    for (int i = 1; i <= listEnd; ++i) {
        if (i == listEnd || block[i].isSymbol(u",") || block[i].isSymbol(u", ")) {
            items.emplace_back(start, i);
            start = i + 1;
        }
    }
    auto isStar = [&](const std::pair<int, int>& item) {
        int l = item.second - 1;
        while (l > item.first && block[l].blank())
            --l;
        return block[l].isSymbol(u"*");
    };
    // "SELECT * FROM (subquery) [alias]" takes the subquery's types, read with this block's scope
    // as the outer one; a lone star over anything else records nothing.
    if (items.size() == 1 && isStar(items[0]) && c.from >= 0) {
        // "select * from (subquery) [alias] ...": the subquery's columns.
        const int end = c.where >= 0 ? c.where : c.tail;
        const std::vector<int> s =
            significant(Nodes(block.begin() + c.from + 1, block.begin() + end));
        // One or two significant nodes: the group and an optional alias.
        if (!s.empty() && s.size() <= 2 && block[c.from + 1 + s[0]].group &&
            !block[c.from + 1 + s[0]].bare)
            computedTypes(block[c.from + 1 + s[0]].kids, &scope, typer, out);
        return;
    }
    // Columns before the first star are numbered from 0, columns after the last star from the end:
    // in "A, T.*, D + 1" the third item is -1. Items between two stars cannot be numbered and are
    // skipped.
    int firstStar = int(items.size()), lastStar = -1;
    for (int k = 0; k < int(items.size()); ++k) {
        if (isStar(items[k])) {
            firstStar = std::min(firstStar, k);
            lastStar = k;
        }
    }
    for (int k = 0; k < int(items.size()); ++k) {
        if (k >= firstStar && k <= lastStar)
            continue;
        int b = nextSignificant(block, items[k].first, items[k].second);
        while (b < items[k].second && (block[b].isWord(u"DISTINCT") || block[b].isWord(u"ALL") ||
                                       block[b].isWord(u"UNIQUE")))
            b = nextSignificant(block, b + 1, items[k].second);
        if (b >= items[k].second)
            continue;
        const int e = operandEnd(block, b, items[k].second, true);
        // A plain column is skipped, since SQLite gives it its declared type; an item that starts
        // no operand is skipped too.
        if (e == b || isPlainColumn(block, b, e))
            continue;
        if (typer.of(block, b, e, &scope) != ExprType::Date)
            continue;
        out.append(
            ComputedType{k < firstStar ? k : k - int(items.size()), db::FieldType::DateTime});
    }
}

// SET ROLE name IDENTIFIED BY password -> a call of the stored role check.
bool translateSetRole(const Tokens& tokens, Translation& tr)
{
    // Gives false for anything but SET ROLE, so the caller tries the next form. "SET ROLE R
    // IDENTIFIED BY PW" becomes "SELECT ERP_SET_ROLE('R', 'PW')", and without IDENTIFIED BY the
    // password argument is NULL.
    int i = SqlTokenizer::skipBlank(tokens, 0);
    if (i >= tokens.size() || !tokens[i].isWord(u"SET"))
        return false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i >= tokens.size() || !tokens[i].isWord(u"ROLE"))
        return false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    // The role is the next token, upper-cased; empty when nothing follows ROLE.
    QString role = i < tokens.size() ? tokens[i].text.toUpper() : QString();
    QString password;
    bool hasPassword = false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i < tokens.size() && tokens[i].isWord(u"IDENTIFIED")) {
        i = SqlTokenizer::skipBlank(tokens, i + 1);
        if (i < tokens.size() && tokens[i].isWord(u"BY")) {
            i = SqlTokenizer::skipBlank(tokens, i + 1);
            // The password is every token up to a blank or a semicolon, joined; quoted pieces lose
            // their double quotes, the rest is kept as written.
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
        // Single quotes are doubled, so a role or password holding one stays a single literal.
        return QLatin1Char('\'') + s.replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
    };
    tr.sql = QStringLiteral("SELECT ERP_SET_ROLE(%1, %2)")
                 .arg(quote(role), hasPassword ? quote(password) : QStringLiteral("NULL"));
    // The translation holds the password in its text and is marked not to be kept in the
    // translation cache.
    tr.cacheable = false;
    return true;
}

// ALTER SESSION SET name = value ... -> one call of the session setter per
// setting. The values are the host's (a language, a date format), kept in the
// session table as the session's national settings.
bool translateAlterSession(const Tokens& tokens, Translation& tr)
{
    // Gives false when the statement is no ALTER SESSION; any ALTER SESSION without SET is refused
    // with ORA-02248. "ALTER SESSION SET A = 'x' B = y" becomes "SELECT ERP_ALTER_SESSION('A',
    // 'x'), ERP_ALTER_SESSION('B', 'y')".
    int i = SqlTokenizer::skipBlank(tokens, 0);
    if (i >= tokens.size() || !tokens[i].isWord(u"ALTER"))
        return false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i >= tokens.size() || !tokens[i].isWord(u"SESSION"))
        return false;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    if (i >= tokens.size() || !tokens[i].isWord(u"SET"))
        badAlterSession();
    auto quote = [](QString s) {
        return QLatin1Char('\'') + s.replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
    };
    QStringList calls;
    i = SqlTokenizer::skipBlank(tokens, i + 1);
    while (i < tokens.size()) {
        // Settings follow one another separated only by blanks; a comma or other symbol where a
        // name should stand is refused.
        if (tokens[i].kind != SqlToken::Word)
            badAlterSession();
        const QString name = tokens[i].text.toUpper();
        i = SqlTokenizer::skipBlank(tokens, i + 1);
        if (i >= tokens.size() || !tokens[i].isSymbol(u"="))
            badAlterSession();
        i = SqlTokenizer::skipBlank(tokens, i + 1);
        // A missing value, a symbol or a bound parameter as value is refused as an invalid option.
        if (i >= tokens.size() || tokens[i].isBlank() || tokens[i].kind == SqlToken::Symbol ||
            tokens[i].kind == SqlToken::Param)
            throw db::DbError::invalidOption();
        QString value = tokens[i].text;
        // A string literal loses its quotes and has its doubled quotes undone; a quoted name loses
        // its double quotes; a word or number is kept as written.
        if (tokens[i].kind == SqlToken::String)
            value =
                value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        else if (tokens[i].kind == SqlToken::Quoted)
            value = value.mid(1, value.size() - 2);
        calls << QStringLiteral("ERP_ALTER_SESSION(%1, %2)").arg(quote(name), quote(value));
        i = SqlTokenizer::skipBlank(tokens, i + 1);
    }
    if (calls.isEmpty())
        throw db::DbError::invalidOption();
    tr.sql = QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
    return true;
}

// SQLite wants AS before the alias of the table of an UPDATE or DELETE.
void aliasWithAs(Tokens& tokens)
{
    // "UPDATE T X SET" becomes "UPDATE T AS X SET" and "DELETE FROM T X WHERE" becomes "DELETE
    // FROM T AS X WHERE". It runs on the tokens after the token pass, which already gave a DELETE
    // its FROM.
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
    // A dotted table name is walked to its last part, so that the alias is looked for after the
    // whole name.
    while (i + 2 < tokens.size() && tokens[i + 1].isSymbol(u".") &&
           tokens[i + 2].kind == SqlToken::Word)
        i += 2;
    const int alias = SqlTokenizer::skipBlank(tokens, i + 1);
    // A word that is the clause's stop word, or AS already written, is no alias.
    if (alias < tokens.size() && tokens[alias].kind == SqlToken::Word &&
        !tokens[alias].isWord(stop) && !tokens[alias].isWord(u"AS")) {
        // Both tokens go in at the same index, the space first, so the result reads "AS " followed
        // by the alias.
        tokens.insert(alias, space());
        tokens.insert(alias, word(QStringLiteral("AS")));
    }
    if (stop != u"SET")
        return;
    // Nor does it take "alias.column" on the left of a SET assignment.
    int depth = 0;
    bool assignmentStart = false;
    // "SET X.A = 1, X.B = 2" becomes "SET A = 1, B = 2": at depth 0, the word and the dot before
    // the first column of each assignment are removed. The tokens are still flat here, so
    // parentheses are counted by depth, and the scan stops at a WHERE of depth 0.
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

// The SQLite dialect with the library's stored routines. This is the only constructor shown that
// sets m_storedRoutines to true, and translate() uses the shared cache only when it is.
OracleDialect::OracleDialect()
    : m_routines{[](const QString& name) { return StoredCode::isRoutine(name); },
                 [](const QString& name) { return StoredCode::sqlName(name); }},
      m_storedRoutines(true)
{
}

// Leaves m_storedRoutines at its declared value.
OracleDialect::OracleDialect(Routines routines, Target target)
    : m_routines(std::move(routines)), m_target(target)
{
}

// Routine names are written for the server: see postgreSqlRoutineName.
OracleDialect OracleDialect::forPostgreSql()
{
    return OracleDialect(Routines{[](const QString& name) { return StoredCode::isRoutine(name); },
                                  &OracleDialect::postgreSqlRoutineName},
                         Target::PostgreSql);
}

QString OracleDialect::postgreSqlRoutineName(const QString& dottedName)
{
    // "s.pkg.proc" becomes "S.PKG__PROC": the first part stays the schema and the rest joins with
    // double underscores. A name of fewer than three parts is only upper-cased.
    const QStringList parts = dottedName.toUpper().split(u'.');
    if (parts.size() < 3)
        return parts.join(u'.');
    return parts.first() + u'.' + parts.mid(1).join(QStringLiteral("__"));
}

bool OracleDialect::isBlock(const QString& sql)
{
    const Tokens tokens = SqlTokenizer::tokenize(sql);
    const int i = SqlTokenizer::skipBlank(tokens, 0);
    // True when the first significant token is BEGIN or DECLARE; a bare call such as "proc;" gives
    // false.
    return i < tokens.size() && (tokens[i].isWord(u"BEGIN") || tokens[i].isWord(u"DECLARE"));
}

Translation OracleDialect::translate(const QString& sql) const
{
    // The cache is used only for SQLite with stored routines and a type lookup; anything else is
    // translated every time.
    if (!m_storedRoutines || !m_columnTypes || m_target != Target::Sqlite)
        return translateText(sql, m_columnTypes);
    TranslationCache& cache = TranslationCache::instance();
    if (const auto entry = cache.find(sql)) {
        // A cached translation holds only while every column type it was built on still answers
        // the same; a changed type could change which comparisons get ERP_NUM, so the statement is
        // then translated again.
        const bool sameTypes = std::all_of(entry->probes.begin(), entry->probes.end(),
                                           [this](const TranslationCache::Probe& p) {
                                               return m_columnTypes(p.from, p.column) == p.type;
                                           });
        if (sameTypes)
            return entry->translation;
    }
    auto entry = std::make_shared<TranslationCache::Entry>();
    QSet<QPair<QString, QString>> asked;
    // Asks the real lookup and records each (from, column) pair once, with its answer, as a probe
    // of the entry. It captures locals by reference and is used only while translateText runs
    // below.
    const ColumnTypes recording = [&](const QString& from, const QString& column) {
        const std::optional<db::FieldType> type = m_columnTypes(from, column);
        if (!asked.contains({from, column})) {
            asked.insert({from, column});
            entry->probes.append({from, column, type});
        }
        return type;
    };
    entry->translation = translateText(sql, recording);
    // Only a translation marked cacheable goes into the cache; SET ROLE's does not.
    if (entry->translation.cacheable)
        cache.insert(sql, entry);
    return entry->translation;
}

Translation OracleDialect::translateText(const QString& sql, const ColumnTypes& columnTypes) const
{
    Translation tr;
    Tokens tokens = SqlTokenizer::tokenize(sql);
    // Only one trailing semicolon is removed: the loop steps back over blanks, removes the first
    // semicolon it meets, and stops at any other token.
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
    // SET ROLE and ALTER SESSION are translated whole and skip all the passes below.
    if (translateSetRole(tokens, tr) || translateAlterSession(tokens, tr))
        return tr;

    Tokens out;
    const int first = SqlTokenizer::skipBlank(tokens, 0);
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        // Oracle reads '' as null, so each written '' becomes NULL before any other rewrite.
        if (t.kind == SqlToken::String && t.text == QLatin1String("''")) {
            out.append(word(QStringLiteral("NULL")));
            continue;
        }
        if (t.kind == SqlToken::Quoted && m_target == Target::PostgreSql) {
            // Oracle keeps names written without quotes in upper case, the
            // server in lower case: "RAZAO_SOCIAL" names the column written
            // razao_social there.
            static const QRegularExpression upperName(QStringLiteral("^\"[A-Z_][A-Z0-9_$#]*\"$"));
            SqlToken folded = t;
            // A quoted name that is not all upper case, "Nome" for instance, is kept as written.
            if (upperName.match(t.text).hasMatch())
                folded.text = t.text.toLower();
            out.append(folded);
            continue;
        }
        // On SQLite quoted names, strings, numbers, parameters and symbols are copied unchanged;
        // only words are rewritten below.
        if (t.kind != SqlToken::Word) {
            out.append(t);
            continue;
        }
        // "DELETE T WHERE ..." becomes "DELETE FROM T WHERE ...": the blanks after DELETE are
        // kept, a space is added when there were none, and i moves on to the table name.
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
        // A word right after a dot is the tail of a chain that was not rewritten, so it is never
        // read as the start of a new one.
        const bool afterDot = i > 0 && tokens[i - 1].isSymbol(u".");
        const int next = SqlTokenizer::skipBlank(tokens, end + 1);
        const bool calledWithArgs = next < tokens.size() && tokens[next].isSymbol(u"(");
        // "S.SEQ.NEXTVAL" becomes ERP_NEXTVAL('S.SEQ') on SQLite and NEXTVAL('S.SEQ') on
        // PostgreSQL, the sequence name upper-cased in a literal.
        if (!afterDot && parts.size() >= 2 &&
            parts.last().compare(u"NEXTVAL", Qt::CaseInsensitive) == 0) {
            parts.removeLast();
            out.append(word(m_target == Target::PostgreSql ? QStringLiteral("NEXTVAL")
                                                           : QStringLiteral("ERP_NEXTVAL")));
            out.append(symbol(QStringLiteral("(")));
            out.append(
                SqlToken{SqlToken::String, QLatin1Char('\'') + parts.join(u'.').toUpper() + u'\''});
            out.append(symbol(QStringLiteral(")")));
            i = end;
            continue;
        }
        // A known routine's dotted name is replaced by its SQL name, with "()" added when it was
        // written without arguments, since Oracle calls a routine without parentheses.
        if (!afterDot && parts.size() >= 2 && m_routines.isRoutine(parts.join(u'.'))) {
            out.append(word(m_routines.sqlName(parts.join(u'.'))));
            if (!calledWithArgs) {
                out.append(symbol(QStringLiteral("(")));
                out.append(symbol(QStringLiteral(")")));
            }
            i = end;
            continue;
        }
        if (t.isWord(u"MINUS")) {
            out.append(word(QStringLiteral("EXCEPT")));
            continue;
        }
        // A row's address: SQLite's rowid, PostgreSQL's ctid.
        if (m_target == Target::PostgreSql && t.isWord(u"ROWID")) {
            out.append(word(QStringLiteral("CTID")));
            continue;
        }
        // SYSDATE becomes ERP_SYSDATE(), unless it is dotted or already followed by "(".
        if (!afterDot && parts.size() == 1 && t.isWord(u"SYSDATE") && !calledWithArgs) {
            out.append(word(QStringLiteral("ERP_SYSDATE")));
            out.append(symbol(QStringLiteral("(")));
            out.append(symbol(QStringLiteral(")")));
            continue;
        }
        // Every other word is upper-cased, so later passes and lookups compare names in one case.
        out.append(word(t.text.toUpper()));
    }

    // Runs on the flat tokens, before the tree is built, because its rules follow the statement's
    // order of words.
    aliasWithAs(out);
    int pos = 0;
    Nodes tree = buildTree(out, pos, false);
    // Refused first, so that an unsupported clause is reported by name before any rewrite could
    // fail on it.
    refuseOracleOnly(tree);
    // CASE is grouped before the other passes so that each sees a CASE as one operand.
    groupCases(tree);
    rewriteLevel(tree, tr.origins, m_target);
    // After the join rewrite: only marks that it could not place remain to be refused.
    refuseLeftoverMarks(tree);
    rewriteConcat(tree, m_target);
    if (m_target == Target::PostgreSql) {
        // The counter starts at zero for each statement, so the first added name is ERP_Q1.
        int derived = 0;
        aliasDerivedTables(tree, derived);
        rewriteDecode(tree);
        nullEmptyTexts(tree);
        castLikeOperands(tree);
        // The server compares a text with a number as Oracle does (a literal
        // or parameter takes the other side's type; one that reads as no
        // number fails), names the types of expressions and sorts nulls last
        // ascending, first descending.
        Tokens final;
        flatten(tree, final);
        tr.sql = SqlTokenizer::join(final);
        return tr;
    }
    const Typer typer(columnTypes);
    const ComparisonRewriter comparisons(typer);
    const int head = nextSignificant(tree, 0, int(tree.size()));
    // UPDATE and DELETE take their column names from their target; every other statement is
    // compared level by level with no outer scope.
    if (head < int(tree.size()) && (tree[head].isWord(u"UPDATE") || tree[head].isWord(u"DELETE")))
        comparisons.dml(tree);
    else
        comparisons.level(tree, nullptr);
    tr.numericParameters = comparisons.numericParameters();
    // Runs after the comparisons, which do not look at ORDER BY; the types of computed columns are
    // read from the final tree with the same typer.
    orderNulls(tree);
    computedTypes(tree, nullptr, typer, tr.computedTypes);
    Tokens final;
    flatten(tree, final);
    tr.sql = SqlTokenizer::join(final);
    return tr;
}

} // namespace erpdb
