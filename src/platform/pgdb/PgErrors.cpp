/*
 * Maps a failed libpq result to the Oracle-style DbError the rest of the program expects.
 * translate first keeps an "ORA-nnnnn:" message raised by stored code, then dispatches on
 * SQLSTATE. Constraint and overflow errors are rebuilt from the result's diagnostic fields. Where
 * the server names only a type, the target table's catalog is queried over the same connection to
 * find the column. The helpers in the anonymous namespace build upper-cased quoted names and parse
 * the detail and primary messages.
 */
#include "PgErrors.h"

#include "platform/db/SqlTokenizer.h"

#include "LibPq.h"
#include <QRegularExpression>
#include <QStringList>

namespace pgdb {

using db::DbError;
using db::SqlToken;
using db::SqlTokenizer;

namespace {

// Returns an empty string when there is no result or the field is absent, so callers can test
// isEmpty instead of checking for null.
QString field(PGresult* result, int code)
{
    const char* value = result ? pgdb::pq::PQresultErrorField(result, code) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

// "SCHEMA"."TABLE"."COLUMN", as far as known.
QString quotedColumn(const QString& schema, const QString& table, const QString& column)
{
    // Empty parts are skipped and the others are upper-cased. Schema empty, table t, column c
    // gives "T"."C"; all three empty gives an empty string.
    QStringList parts;
    for (const QString& p : {schema, table, column}) {
        if (!p.isEmpty())
            parts << u'"' + p.toUpper() + u'"';
    }
    return parts.join(u'.');
}

// The column of the statement's target table declared with `type` (as
// format_type writes it, "character varying(5)", "numeric(3,0)"): the one
// the statement names when several are.
QStringList columnDeclaredAs(PGconn* conn, const QString& sql, const QRegularExpression& type)
{
    // writtenTable is used as {schema, table}. Any other size, or no connection, leaves the column
    // unnamed.
    const QStringList target = SqlTokenizer::writtenTable(sql);
    if (!conn || target.size() != 2)
        return {};
    // An unqualified name is resolved by to_regclass through the search_path. Since it is not
    // quoted, to_regclass also folds its case.
    const QString table = target[0].isEmpty() ? target[1] : target[0] + u'.' + target[1];
    const QByteArray name = table.toUtf8();
    const char* values[] = {name.constData()};
    // The table name travels as a parameter and is never spliced into the query text. An unknown
    // name makes to_regclass null, so the query returns no rows.
    PGresult* r = pgdb::pq::PQexecParams(conn,
                                         "SELECT n.nspname, c.relname, a.attname, "
                                         "format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                         "JOIN pg_class c ON c.oid = a.attrelid "
                                         "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 "
                                         "AND NOT a.attisdropped ORDER BY a.attnum",
                                         1, nullptr, values, nullptr, nullptr, 0);
    QStringList found;
    QStringList named;
    if (pgdb::pq::PQresultStatus(r) == PGRES_TUPLES_OK) {
        const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
        for (int row = 0; row < pgdb::pq::PQntuples(r); ++row) {
            // Columns are visited in declaration order. found keeps the first one whose type
            // matches; named keeps the first one that also appears as a word in the statement.
            // Example: if A and B are both character varying(5) and only B is written in the
            // INSERT, B is chosen; if neither is written, A is chosen.
            if (!type.match(QString::fromUtf8(pgdb::pq::PQgetvalue(r, row, 3))).hasMatch())
                continue;
            const QStringList column{QString::fromUtf8(pgdb::pq::PQgetvalue(r, row, 0)),
                                     QString::fromUtf8(pgdb::pq::PQgetvalue(r, row, 1)),
                                     QString::fromUtf8(pgdb::pq::PQgetvalue(r, row, 2))};
            if (found.isEmpty())
                found = column;
            const bool inText = std::any_of(tokens.begin(), tokens.end(), [&](const SqlToken& t) {
                return t.kind == SqlToken::Word &&
                       t.text.compare(column[2], Qt::CaseInsensitive) == 0;
            });
            if (inText && named.isEmpty())
                named = column;
        }
    }
    // Reached whether or not the query succeeded, so the result is freed on both paths.
    pgdb::pq::PQclear(r);
    return named.isEmpty() ? found : named;
}

QString withColumn(const QStringList& column)
{
    return column.size() == 3 ? quotedColumn(column[0], column[1], column[2]) : QString();
}

// The key columns of a unique violation, from "Key (a, b)=(...) already
// exists.": empty when the key holds an expression.
QStringList keyColumns(const QString& detail)
{
    // Matches only a parenthesised list with no nested parentheses. "Key (lower(a))=(x)" fails
    // here and yields an empty list.
    static const QRegularExpression key(QStringLiteral(R"(^Key \(([^()]*)\)=)"));
    const QRegularExpressionMatch m = key.match(detail);
    if (!m.hasMatch())
        return {};
    QStringList columns;
    // Each entry must be a bare or double-quoted identifier. A single entry that is not, such as
    // an expression with spaces, empties the whole list, so that the index name is reported
    // instead.
    static const QRegularExpression plain(
        QStringLiteral(R"re(^"?([A-Za-z_][A-Za-z0-9_$#]*)"?$)re"));
    for (const QString& c : m.captured(1).split(QStringLiteral(", "))) {
        const QRegularExpressionMatch p = plain.match(c.trimmed());
        if (!p.hasMatch())
            return {};
        columns << p.captured(1);
    }
    return columns;
}

// Whether the key treats nulls as equal: a key over columns of which some
// may be null, which the embedded database keeps as an index over
// expressions. False when the catalog cannot be read.
bool nullsNotDistinct(PGconn* conn, const QString& schema, const QString& index)
{
    if (!conn || index.isEmpty())
        return false;
    // Both parts are double-quoted so that to_regclass keeps their case exactly as the diagnostic
    // fields report them.
    const QString qualified =
        (schema.isEmpty() ? QString() : QStringLiteral("\"%1\".").arg(schema)) +
        QStringLiteral("\"%1\"").arg(index);
    const QByteArray name = qualified.toUtf8();
    const char* values[] = {name.constData()};
    PGresult* r = pgdb::pq::PQexecParams(
        conn, "SELECT indnullsnotdistinct FROM pg_index WHERE indexrelid = to_regclass($1)", 1,
        nullptr, values, nullptr, nullptr, 0);
    // A failed query, no row or no matching index all give false, so the columns are kept.
    const bool found = pgdb::pq::PQresultStatus(r) == PGRES_TUPLES_OK &&
                       pgdb::pq::PQntuples(r) == 1 &&
                       qstrcmp(pgdb::pq::PQgetvalue(r, 0, 0), "t") == 0;
    pgdb::pq::PQclear(r);
    return found;
}

DbError uniqueViolation(PGresult* result, PGconn* conn)
{
    // Schema and table are upper-cased for the message. The unmodified schema name goes to
    // nullsNotDistinct, because it must match the catalog's case.
    const QString schema = field(result, PG_DIAG_SCHEMA_NAME).toUpper();
    const QString table = field(result, PG_DIAG_TABLE_NAME).toUpper();
    const QString constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    QStringList columns = keyColumns(field(result, PG_DIAG_MESSAGE_DETAIL));
    auto qualified = [&](const QString& name) {
        return schema.isEmpty() ? name : schema + u'.' + name;
    };
    // Named as the embedded database names it: the columns of a key over
    // columns, the index of a key over expressions or over columns that may
    // be null.
    if (!columns.isEmpty() &&
        nullsNotDistinct(conn, field(result, PG_DIAG_SCHEMA_NAME), constraint))
        columns.clear();
    // Examples: constraint uk_emp in schema erp gives "ERP.UK_EMP". A plain key (codigo, nome) on
    // table EMP gives "ERP.EMP.CODIGO, ERP.EMP.NOME".
    if (columns.isEmpty())
        return DbError::uniqueConstraint(
            qualified(field(result, PG_DIAG_CONSTRAINT_NAME).toUpper()));
    QStringList named;
    for (const QString& c : columns)
        named << qualified(table + u'.' + c.toUpper());
    return DbError::uniqueConstraint(named.join(QStringLiteral(", ")));
}

// The length and precision checks the schema declares as "LEN:COLUMN:n" and
// "NUM:COLUMN:p:s", read as the embedded database reads them.
DbError checkViolation(PGresult* result)
{
    const QString name = field(result, PG_DIAG_CONSTRAINT_NAME);
    // "NUM:PRECO:10:2" splits into four parts and reports NUMBER(10,2); "LEN:NOME:40" reports a
    // length of 40. Any other shape falls through to a plain check-constraint error under the
    // upper-cased name.
    const QStringList parts = name.split(u':');
    // parts.value(1) is empty for a name without ':', and quotedColumn then leaves the column out.
    const QString column = quotedColumn(field(result, PG_DIAG_SCHEMA_NAME),
                                        field(result, PG_DIAG_TABLE_NAME), parts.value(1));
    if (parts.size() == 3 && parts[0] == QLatin1String("LEN"))
        return DbError::valueTooLarge(column, parts[2].toInt());
    if (parts.size() == 4 && parts[0] == QLatin1String("NUM")) {
        const QString type = parts[3] == QLatin1String("0")
                                 ? QStringLiteral("NUMBER(%1)").arg(parts[2])
                                 : QStringLiteral("NUMBER(%1,%2)").arg(parts[2], parts[3]);
        return DbError::precisionExceeded(column, type);
    }
    return DbError::checkConstraint(name.toUpper());
}

// "value too long for type character varying(5)": the server names the type,
// not the column, which is the target table's column declared so.
DbError valueTooLong(PGresult* result, PGconn* conn, const QString& sql)
{
    // The first parenthesised number in the message is taken as the declared size. Without one,
    // maximum is 0, and that 0 is used both in the search and in the reported size.
    static const QRegularExpression size(QStringLiteral(R"(\((\d+)\))"));
    const QRegularExpressionMatch m = size.match(field(result, PG_DIAG_MESSAGE_PRIMARY));
    const int maximum = m.hasMatch() ? m.captured(1).toInt() : 0;
    // Built on each call because it embeds the size. A maximum of 5 matches format_type's
    // "character varying(5)" or "character(5)" exactly.
    const QRegularExpression type(
        QStringLiteral(R"(^(character varying|varchar2|nvarchar2|character)\(%1\)$)").arg(maximum));
    return DbError::valueTooLarge(withColumn(columnDeclaredAs(conn, sql, type)), maximum);
}

// "A field with precision 3, scale 0 must round to an absolute value less
// than 10^3."
DbError numericOverflow(PGresult* result, PGconn* conn, const QString& sql)
{
    // The pattern accepts a negative scale.
    static const QRegularExpression form(QStringLiteral(R"(precision (\d+), scale (-?\d+))"));
    const QRegularExpressionMatch m = form.match(field(result, PG_DIAG_MESSAGE_DETAIL));
    // No column's precision: a text read as a number beyond any number,
    // which the embedded database calls an invalid number too.
    if (!m.hasMatch())
        return DbError::invalidNumber();
    const QString p = m.captured(1);
    const QString s = m.captured(2);
    const QRegularExpression type(QStringLiteral(R"(^numeric\(%1,%2\)$)").arg(p, s));
    // Precision 3, scale 0 reports NUMBER(3) and searches for numeric(3,0). Precision 10, scale 2
    // reports NUMBER(10,2) and searches for numeric(10,2).
    const QString oracleType = s == QLatin1String("0") ? QStringLiteral("NUMBER(%1)").arg(p)
                                                       : QStringLiteral("NUMBER(%1,%2)").arg(p, s);
    return DbError::precisionExceeded(withColumn(columnDeclaredAs(conn, sql, type)), oracleType);
}

DbError foreignKeyViolation(PGresult* result, const QString& sql)
{
    // A DELETE that breaks a reference is removing a parent row, so the error is child record
    // found.
    const QString word = SqlTokenizer::firstWord(sql);
    if (word == QLatin1String("DELETE"))
        return DbError::childRecordFound();
    if (word == QLatin1String("UPDATE")) {
        // The error names the referencing table: the parent is being changed
        // when that is not the one updated.
        const QStringList target = SqlTokenizer::writtenTable(sql);
        // The comparison ignores case and compares only the table name, not its schema. An INSERT,
        // or an UPDATE of the referencing table itself, ends at parent key not found.
        if (target.size() == 2 &&
            target[1].compare(field(result, PG_DIAG_TABLE_NAME), Qt::CaseInsensitive) != 0)
            return DbError::childRecordFound();
    }
    return DbError::parentKeyNotFound();
}

// "column p.nada does not exist" -> "P"."NADA": invalid identifier.
DbError undefinedName(const QString& message)
{
    // Captures a possibly qualified name that may be followed by an argument list. "function
    // erp_x(integer) does not exist" yields "ERP_X", and "column p.nada does not exist" yields
    // "P"."NADA".
    static const QRegularExpression form(
        QStringLiteral(R"(^(?:column|function) (\S+?)(?:\(.*\))? does not exist)"));
    const QRegularExpressionMatch m = form.match(message);
    QStringList parts;
    if (m.hasMatch()) {
        // Each dotted part is upper-cased, has any quotes of its own removed, and is then quoted
        // again.
        for (const QString& p : m.captured(1).split(u'.'))
            parts << QStringLiteral("\"%1\"").arg(p.toUpper().remove(u'"'));
    }
    return DbError(DbError::InvalidIdentifier,
                   parts.isEmpty()
                       ? QStringLiteral("invalid identifier")
                       : QStringLiteral("%1: invalid identifier").arg(parts.join(u'.')));
}

} // namespace

DbError PgErrors::translate(PGresult* result, PGconn* conn, const QString& sql)
{
    // Without a SQLSTATE the failure did not come from a statement, so the connection's own state
    // decides the error.
    const QString state = field(result, PG_DIAG_SQLSTATE);
    const QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (state.isEmpty())
        return fromConnection(conn);
    // Stored code raises its own errors as "ORA-nnnnn: text".
    static const QRegularExpression raised(QStringLiteral(R"(^ORA-(\d{5}): ?(.*)$)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // Checked before SQLSTATE so that a code raised by stored code wins over the generic state the
    // server attaches. DotMatchesEverythingOption lets the text span several lines.
    if (const QRegularExpressionMatch m = raised.match(message); m.hasMatch())
        return DbError(m.captured(1).toInt(), m.captured(2));

    if (state == QLatin1String("23505"))
        return uniqueViolation(result, conn);
    if (state == QLatin1String("23502"))
        return DbError::cannotInsertNull(quotedColumn(field(result, PG_DIAG_SCHEMA_NAME),
                                                      field(result, PG_DIAG_TABLE_NAME),
                                                      field(result, PG_DIAG_COLUMN_NAME)));
    if (state == QLatin1String("23503"))
        return foreignKeyViolation(result, sql);
    if (state == QLatin1String("23514"))
        return checkViolation(result);
    if (state == QLatin1String("22001"))
        return valueTooLong(result, conn, sql);
    if (state == QLatin1String("22003"))
        return numericOverflow(result, conn, sql);
    // 22P02 is an invalid text representation. It reads as invalid number only when a numeric type
    // is named in the message; any other target type gets the non-numeric-character error.
    if (state == QLatin1String("22P02")) {
        static const QRegularExpression number(
            QStringLiteral("type (numeric|integer|bigint|smallint|double precision|real)"));
        if (number.match(message).hasMatch())
            return DbError::invalidNumber();
        return DbError(1858, QStringLiteral("a non-numeric character was found where a numeric "
                                            "was expected"));
    }
    if (state == QLatin1String("22007") || state == QLatin1String("22008"))
        return DbError(1861, QStringLiteral("literal does not match format string"));
    if (state == QLatin1String("22012"))
        return DbError(1476, QStringLiteral("divisor is equal to zero"));
    // A lock that is not available and a cancelled statement both read as busy, which matches the
    // lock timeout the connection sets.
    if (state == QLatin1String("55P03") || state == QLatin1String("57014"))
        return DbError::busy();
    if (state == QLatin1String("40P01"))
        return DbError(60, QStringLiteral("deadlock detected while waiting for resource"));
    if (state == QLatin1String("25006"))
        return DbError::readOnly(message);
    if (state == QLatin1String("42P01") || state == QLatin1String("3F000"))
        return DbError(DbError::TableNotFound, QStringLiteral("table or view does not exist"));
    if (state == QLatin1String("42703") || state == QLatin1String("42883"))
        return undefinedName(message);
    if (state == QLatin1String("42702"))
        return DbError(918, QStringLiteral("column ambiguously defined"));
    if (state == QLatin1String("42601"))
        return DbError::invalidStatement();
    if (state == QLatin1String("42P02"))
        return DbError::illegalVariable();
    // Class 08 covers the standard's connection exceptions.
    if (state.startsWith(QLatin1String("08")))
        return DbError::notConnected();
    // Any other state keeps the server's own message under the first user-defined code.
    return DbError(DbError::FirstUserDefined, message);
}

DbError PgErrors::fromConnection(PGconn* conn)
{
    // A live connection still reports its last libpq message, trimmed of the trailing newline.
    if (!conn || pgdb::pq::PQstatus(conn) != CONNECTION_OK)
        return DbError::notConnected();
    return DbError(DbError::FirstUserDefined,
                   QString::fromUtf8(pgdb::pq::PQerrorMessage(conn)).trimmed());
}

} // namespace pgdb
