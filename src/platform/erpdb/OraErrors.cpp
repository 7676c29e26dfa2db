#include "OraErrors.h"

#include "ErpSchema.h"
#include "SchemaNames.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace erpdb {

using db::SqlToken;
using db::SqlTokenizer;

namespace {

// SQLite's messages name tables as stored (KAVRO_PCP__PARAMETROS): the names
// as the statement wrote them, and the schema each one came with.
QString withOracleNames(const QString& message, QHash<QString, QString>& schemas)
{
    static const QRegularExpression stored(
        QStringLiteral("\\b(%1)__([A-Za-z0-9_$#]+)").arg(ErpSchema::schemas().join(u'|')),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = stored.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(message).mid(from, m.capturedStart() - from);
        out += m.captured(2);
        schemas.insert(m.captured(2).toUpper(), m.captured(1).toUpper());
        from = m.capturedEnd();
    }
    out += QStringView(message).mid(from);
    return out;
}

// Schema of a table: the one the error or the statement names with it, else
// the first schema that holds it.
QString schemaOf(const QString& table, const QString& sql, sqlite3* db,
                 const QHash<QString, QString>& named = {})
{
    if (const auto found = named.constFind(table.toUpper()); found != named.constEnd())
        return *found;
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    for (int i = 2; i < tokens.size(); ++i) {
        if (tokens[i].text.compare(table, Qt::CaseInsensitive) == 0 &&
            tokens[i - 1].isSymbol(u".") && tokens[i - 2].kind == SqlToken::Word)
            return tokens[i - 2].text.toUpper();
    }
    if (!db)
        return QString();
    QStringList names = ErpSchema::schemas();
    names << QStringLiteral("main");
    const QByteArray name = table.toUtf8();
    for (const QString& schema : std::as_const(names)) {
        const QByteArray stored =
            schema == QLatin1String("main") ? name : SchemaNames::stored(schema, table).toUtf8();
        const QByteArray query =
            "SELECT 1 FROM main.sqlite_master WHERE type IN ('table','view','index') "
            "AND name = ?1 COLLATE NOCASE";
        sqlite3_stmt* stmt = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db, query.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, stored.constData(), int(stored.size()), SQLITE_TRANSIENT);
            found = sqlite3_step(stmt) == SQLITE_ROW;
        }
        sqlite3_finalize(stmt);
        if (found)
            return schema == QLatin1String("main") ? QStringLiteral("SYS") : schema;
    }
    return QString();
}

QString qualified(const QString& schema, const QString& rest)
{
    return schema.isEmpty() ? rest : schema + u'.' + rest;
}

} // namespace

db::DbError OraErrors::translate(int extendedCode, const QString& storedMessage, const QString& sql,
                                 sqlite3* db)
{
    using db::DbError;
    // A trigger's RAISE(ABORT, 'ORA-nnnnn: ...') can hand over nothing but a
    // text: the one place where a code arrives inside a message.
    static const QRegularExpression raised(QStringLiteral(R"(^ORA-(\d{5}): ?(.*)$)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = raised.match(storedMessage); m.hasMatch())
        return DbError(m.captured(1).toInt(), m.captured(2));
    // Routines are named SCHEMA__PACKAGE__NAME too, and keep their name.
    QHash<QString, QString> named;
    const QString message = storedMessage.startsWith(QLatin1String("no such function"))
                                ? storedMessage
                                : withOracleNames(storedMessage, named);
    // "UNIQUE constraint failed: T.C" and the like: the names after the colon.
    const QString detail = message.section(QStringLiteral(": "), 1);

    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
        // A key over expressions is named by its index: "index 'UK_NAME'".
        static const QRegularExpression index(QStringLiteral("^index '([^']+)'$"));
        if (const QRegularExpressionMatch m = index.match(detail); m.hasMatch()) {
            return DbError::uniqueConstraint(
                qualified(schemaOf(m.captured(1), QString(), db), m.captured(1).toUpper()));
        }
        QStringList columns;
        for (const QString& c : detail.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QString table = c.section(u'.', 0, 0);
            columns << qualified(schemaOf(table, sql, db, named), c.toUpper());
        }
        return DbError::uniqueConstraint(columns.join(QStringLiteral(", ")));
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString table = detail.section(u'.', 0, 0);
        const QString schema = schemaOf(table, sql, db, named);
        QString target =
            QStringLiteral("\"%1\".\"%2\"").arg(table.toUpper(), detail.section(u'.', 1).toUpper());
        if (!schema.isEmpty())
            target = QStringLiteral("\"%1\".").arg(schema) + target;
        return DbError::cannotInsertNull(target);
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        if (SqlTokenizer::firstWord(sql) == QLatin1String("DELETE"))
            return DbError::childRecordFound();
        return DbError::parentKeyNotFound();
    case SQLITE_CONSTRAINT_CHECK: {
        const QStringList parts = detail.split(u':');
        const bool length = parts.size() == 3 && parts[0] == QLatin1String("LEN");
        const bool precision = parts.size() == 4 && parts[0] == QLatin1String("NUM");
        if (length || precision) {
            QStringList target = SqlTokenizer::writtenTable(sql);
            for (QString& name : target)
                name = name.toUpper();
            if (target.size() == 2 && target[0].isEmpty())
                target[0] = schemaOf(target[1], sql, db, named);
            QString column = QStringLiteral("\"%1\"").arg(parts[1].toUpper());
            if (target.size() == 2) {
                column = QStringLiteral("\"%1\".").arg(target[1]) + column;
                if (!target[0].isEmpty())
                    column = QStringLiteral("\"%1\".").arg(target[0]) + column;
            }
            if (length)
                return DbError::valueTooLarge(column, parts[2].toInt());
            const QString type = parts[3] == QLatin1String("0")
                                     ? QStringLiteral("NUMBER(%1)").arg(parts[2])
                                     : QStringLiteral("NUMBER(%1,%2)").arg(parts[2], parts[3]);
            return DbError::precisionExceeded(column, type);
        }
        return DbError::checkConstraint(detail);
    }
    case SQLITE_RANGE:
        return DbError::illegalVariable();
    default:
        break;
    }
    switch (extendedCode & 0xff) {
    case SQLITE_READONLY:
        // SQLite's own words stay as the detail: which of its reasons it was.
        return DbError::readOnly(message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::busy();
    default:
        break;
    }

    // Errors SQLite reports only as SQLITE_ERROR: told apart by their text.
    static const QRegularExpression noTable(QStringLiteral("^no such table: (.*)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such (?:column|function): (.*)$"));
    static const QRegularExpression ambiguous(QStringLiteral("^ambiguous column name: (.*)$"));
    if (noTable.match(message).hasMatch())
        return DbError(DbError::TableNotFound, QStringLiteral("table or view does not exist"));
    const QRegularExpressionMatch m = noColumn.match(message);
    if (m.hasMatch()) {
        QStringList parts;
        for (const QString& p : m.captured(1).split(u'.'))
            parts << QStringLiteral("\"%1\"").arg(p.toUpper());
        return DbError(DbError::InvalidIdentifier,
                       QStringLiteral("%1: invalid identifier").arg(parts.join(u'.')));
    }
    if (ambiguous.match(message).hasMatch())
        return DbError(918, QStringLiteral("column ambiguously defined"));
    if (message.contains(QLatin1String("syntax error")) ||
        message.startsWith(QLatin1String("incomplete input")) ||
        message.startsWith(QLatin1String("unrecognized token")))
        return DbError::invalidStatement();
    if (message.startsWith(QLatin1String("wrong number of arguments")))
        return DbError(909, QStringLiteral("invalid number of arguments"));
    return DbError(DbError::FirstUserDefined, message);
}

namespace {

// The error an SQL function raised last on this thread, with the text SQLite
// was given for it. SQLite runs a statement's functions on the thread that
// steps it, so the statement that fails next on this thread with that text is
// the one that called the function.
struct FunctionError {
    sqlite3* db = nullptr;
    QByteArray text;
    std::optional<db::DbError> error;
};
thread_local FunctionError functionError;

} // namespace

db::DbError OraErrors::lastError(sqlite3* db, const QString& sql)
{
    if (!db)
        return db::DbError::notConnected();
    const char* text = sqlite3_errmsg(db);
    if (functionError.error && functionError.db == db && functionError.text == text) {
        db::DbError error = *std::exchange(functionError.error, std::nullopt);
        return error;
    }
    return translate(sqlite3_extended_errcode(db), QString::fromUtf8(text), sql, db);
}

void OraErrors::raise(sqlite3* db, const QString& sql)
{
    throw lastError(db, sql);
}

void OraErrors::raiseInFunction(sqlite3_context* ctx, const db::DbError& error)
{
    // The data layer's own failures go as text, to be read as SQLite's are.
    if (error.code() == db::DbError::None) {
        const QByteArray text = error.message().toUtf8();
        sqlite3_result_error(ctx, text.constData(), int(text.size()));
        return;
    }
    functionError.db = sqlite3_context_db_handle(ctx);
    functionError.text = error.message().toUtf8();
    functionError.error = error;
    sqlite3_result_error(ctx, functionError.text.constData(), int(functionError.text.size()));
}

} // namespace erpdb
