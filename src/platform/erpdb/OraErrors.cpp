#include "OraErrors.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

#include <QRegularExpression>
#include <QStringList>
#include <sqlite3.h>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

const char* const schemas[] = {"KAVRO",     "KAVRO_PCP", "KAVRO_FIS", "KAVRO_MAT",
                               "KAVRO_VEN", "KAVRO_RH",  "KAVRO_PEC", "main"};

// Schema of a table: the one the statement names with it, else the first
// attached schema that holds it.
QString schemaOf(const QString& table, const QString& sql, sqlite3* db)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    for (int i = 2; i < tokens.size(); ++i) {
        if (tokens[i].text.compare(table, Qt::CaseInsensitive) == 0 &&
            tokens[i - 1].isSymbol(u".") && tokens[i - 2].kind == SqlToken::Word)
            return tokens[i - 2].text.toUpper();
    }
    if (!db)
        return QString();
    const QByteArray name = table.toUtf8();
    for (const char* schema : schemas) {
        const QByteArray query = QByteArray("SELECT 1 FROM \"") + schema +
                                 "\".sqlite_master WHERE type IN ('table','view') AND "
                                 "name = ?1 COLLATE NOCASE";
        sqlite3_stmt* stmt = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, query.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            found = sqlite3_step(stmt) == SQLITE_ROW;
        }
        sqlite3_finalize(stmt);
        if (found)
            return qstrcmp(schema, "main") == 0 ? QStringLiteral("SYS")
                                                : QString::fromLatin1(schema);
    }
    return QString();
}

QString qualified(const QString& schema, const QString& rest)
{
    return schema.isEmpty() ? rest : schema + u'.' + rest;
}

QString firstWord(const QString& sql)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    const int i = SqlTokenizer::skipBlank(tokens, 0);
    return i < tokens.size() ? tokens[i].text.toUpper() : QString();
}

// Table written to by an INSERT or UPDATE: {schema, table}.
QStringList targetTable(const QString& sql)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    int i = SqlTokenizer::skipBlank(tokens, 0);
    if (i >= tokens.size())
        return {};
    if (tokens[i].isWord(u"INSERT")) {
        i = SqlTokenizer::skipBlank(tokens, i + 1);
        if (i < tokens.size() && tokens[i].isWord(u"INTO"))
            i = SqlTokenizer::skipBlank(tokens, i + 1);
    } else if (tokens[i].isWord(u"UPDATE")) {
        i = SqlTokenizer::skipBlank(tokens, i + 1);
    } else {
        return {};
    }
    if (i >= tokens.size() || tokens[i].kind != SqlToken::Word)
        return {};
    if (i + 2 < tokens.size() && tokens[i + 1].isSymbol(u".") &&
        tokens[i + 2].kind == SqlToken::Word)
        return {tokens[i].text.toUpper(), tokens[i + 2].text.toUpper()};
    return {QString(), tokens[i].text.toUpper()};
}

} // namespace

QString OraErrors::translate(const QString& message, const QString& sql, sqlite3* db)
{
    if (message.startsWith(QLatin1String("ORA-")))
        return message;

    static const QRegularExpression unique(QStringLiteral("^UNIQUE constraint failed: (.*)$"));
    static const QRegularExpression notNull(
        QStringLiteral("^NOT NULL constraint failed: ([^.]+)\\.(.+)$"));
    static const QRegularExpression check(QStringLiteral("^CHECK constraint failed: (.*)$"));
    static const QRegularExpression noTable(QStringLiteral("^no such table: (.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such (?:column|function): (.*)$"));
    static const QRegularExpression ambiguous(QStringLiteral("^ambiguous column name: (.*)$"));

    QRegularExpressionMatch m = unique.match(message);
    if (m.hasMatch()) {
        QStringList columns;
        for (const QString& c : m.captured(1).split(QStringLiteral(", "))) {
            const QString table = c.section(u'.', 0, 0);
            columns << qualified(schemaOf(table, sql, db), c.toUpper());
        }
        return QStringLiteral("ORA-00001: unique constraint (%1) violated")
            .arg(columns.join(QStringLiteral(", ")));
    }
    m = notNull.match(message);
    if (m.hasMatch()) {
        const QString table = m.captured(1);
        const QString schema = schemaOf(table, sql, db);
        QString target =
            QStringLiteral("\"%1\".\"%2\"").arg(table.toUpper(), m.captured(2).toUpper());
        if (!schema.isEmpty())
            target = QStringLiteral("\"%1\".").arg(schema) + target;
        return QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(target);
    }
    if (message.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) {
        if (firstWord(sql) == QLatin1String("DELETE"))
            return QStringLiteral("ORA-02292: integrity constraint violated - child record found");
        return QStringLiteral("ORA-02291: integrity constraint violated - parent key not found");
    }
    m = check.match(message);
    if (m.hasMatch()) {
        const QString name = m.captured(1);
        const QStringList parts = name.split(u':');
        if (parts.size() == 3 && parts[0] == QLatin1String("LEN")) {
            QStringList target = targetTable(sql);
            if (target.size() == 2 && target[0].isEmpty())
                target[0] = schemaOf(target[1], sql, db);
            QString column = QStringLiteral("\"%1\"").arg(parts[1].toUpper());
            if (target.size() == 2) {
                column = QStringLiteral("\"%1\".").arg(target[1]) + column;
                if (!target[0].isEmpty())
                    column = QStringLiteral("\"%1\".").arg(target[0]) + column;
            }
            return QStringLiteral("ORA-12899: value too large for column %1 (maximum: %2)")
                .arg(column, parts[2]);
        }
        return QStringLiteral("ORA-02290: check constraint (%1) violated").arg(name);
    }
    if (noTable.match(message).hasMatch())
        return QStringLiteral("ORA-00942: table or view does not exist");
    m = noColumn.match(message);
    if (m.hasMatch()) {
        QStringList parts;
        for (const QString& p : m.captured(1).split(u'.'))
            parts << QStringLiteral("\"%1\"").arg(p.toUpper());
        return QStringLiteral("ORA-00904: %1: invalid identifier").arg(parts.join(u'.'));
    }
    m = ambiguous.match(message);
    if (m.hasMatch())
        return QStringLiteral("ORA-00918: column ambiguously defined");
    if (message.contains(QLatin1String("syntax error")) ||
        message.startsWith(QLatin1String("incomplete input")) ||
        message.startsWith(QLatin1String("unrecognized token")))
        return QStringLiteral("ORA-00900: invalid SQL statement");
    if (message.startsWith(QLatin1String("wrong number of arguments")))
        return QStringLiteral("ORA-00909: invalid number of arguments");
    if (message.startsWith(QLatin1String("database is locked")) ||
        message.startsWith(QLatin1String("database table is locked")))
        return QStringLiteral(
            "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    return QStringLiteral("ORA-20000: ") + message;
}

void OraErrors::raise(sqlite3* db, const QString& sql)
{
    throw db::DbError(translate(QString::fromUtf8(sqlite3_errmsg(db)), sql, db));
}

} // namespace erpdb
