/*
 * Keeps a Shape for each statement text: the dialect's translation, parameter slots, column names,
 * declared types and sizes, and a small pool of idle prepared statements. acquire hands out a
 * Lease from that pool or prepares the translated text with stored names. release returns the
 * statement to the pool or finalizes it. prepare wraps leases in SqliteStatement, hands anonymous
 * blocks to BlockStatement, and adds tracing. Transactions start with BEGIN IMMEDIATE; when a busy
 * error shows that unfinished readers' open read blocks the write, those readers are read through
 * first and the command is retried.
 */
#include "SqliteSession.h"

#include "BlockStatement.h"
#include "ErpConnection.h"
#include "OraErrors.h"
#include "SchemaNames.h"
#include "SqliteStatement.h"
#include "StatementTrace.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <sqlite3.h>

namespace erpdb {

namespace {

// Distinct statement texts kept before the cache starts over, and idle
// statements kept per text.
constexpr int maxShapes = 512;
constexpr size_t maxIdlePerText = 4;

} // namespace

SqliteSession::SqliteSession(sqlite3* db, bool owned, OracleDialect dialect)
    : m_db(db), m_owned(owned), m_dialect(std::move(dialect)),
      m_trace(StatementTrace::fromEnvironment())
{
    // The dialect types the operands of comparisons and computed columns by
    // asking SQLite what the statement's FROM clause declares.
    m_dialect.setColumnTypes(
        [this](const QString& from, const QString& column) { return columnTypeIn(from, column); });
}

SqliteSession::~SqliteSession()
{
    close();
}

void SqliteSession::retireAll()
{
    // Retired shapes may still be held by leases. The flag makes release finalize those statements
    // instead of pooling them into a shape that is no longer in the cache.
    for (const std::shared_ptr<Shape>& shape : std::as_const(m_shapes)) {
        for (sqlite3_stmt* stmt : shape->idle)
            sqlite3_finalize(stmt);
        shape->idle.clear();
        shape->retired = true;
    }
    m_shapes.clear();
}

void SqliteSession::close()
{
    if (!m_db)
        return;
    // Readers are dropped without being read through. Their statements finalize on release,
    // because m_db is null from here on.
    m_readers.clear();
    retireAll();
    if (m_owned)
        ErpConnection::closeNative(m_db);
    m_db = nullptr;
}

std::unique_ptr<db::DriverStatement> SqliteSession::prepare(const QString& sql, bool inBlock)
{
    std::unique_ptr<db::DriverStatement> statement;
    // The timer covers only translation and preparation; the traced wrapper is given that elapsed
    // time.
    QElapsedTimer timer;
    timer.start();
    try {
        statement = prepareUntraced(sql);
    } catch (db::DbError& error) {
        error.inStatement(StatementTrace::shown(sql));
        // A text the database refuses is traced too, with the names it holds.
        if (m_trace)
            m_trace->write(sql, db::SqlTokenizer::parameterNames(sql), timer.nsecsElapsed(), true,
                           inBlock);
        throw;
    }
    if (!m_trace)
        return statement;
    return StatementTrace::traced(std::move(statement), m_trace, sql, inBlock,
                                  timer.nsecsElapsed());
}

std::unique_ptr<db::DriverStatement> SqliteSession::prepareUntraced(const QString& sql)
{
    if (!m_db)
        throw db::DbError::notConnected();
    // A text already in the cache is a statement; only new texts are scanned.
    if (!m_shapes.contains(sql) && OracleDialect::isBlock(sql))
        return std::make_unique<BlockStatement>(shared_from_this(), sql);
    return std::make_unique<SqliteStatement>(shared_from_this(), acquire(sql));
}

db::FieldType SqliteSession::typeFromDeclaration(const char* declared)
{
    // Order matters: TIMESTAMP matches TIME before any other test, and CLOB is text before BLOB is
    // tried. INTEGER, NUMBER(5,2) and DOUBLE all give Float, never Integer. A null or unmatched
    // declaration is Unknown, left to the rows.
    if (!declared)
        return db::FieldType::Unknown;
    const QByteArray type = QByteArray(declared).toUpper();
    if (type.contains("DATE") || type.contains("TIME"))
        return db::FieldType::DateTime;
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return db::FieldType::Text;
    if (type.contains("BLOB") || type.contains("RAW"))
        return db::FieldType::Blob;
    if (type.contains("NUM") || type.contains("INT") || type.contains("REAL") ||
        type.contains("FLOA") || type.contains("DOUB") || type.contains("DEC"))
        return db::FieldType::Float;
    return db::FieldType::Unknown;
}

std::shared_ptr<SqliteSession::Shape> SqliteSession::shapeFor(const QString& sql)
{
    // A text outside the cache is translated anew on each call. The new shape is cached only by
    // acquire, and only when cacheable.
    if (auto found = m_shapes.constFind(sql); found != m_shapes.constEnd())
        return *found;
    auto shape = std::make_shared<Shape>();
    shape->original = sql;
    shape->translation = m_dialect.translate(sql);
    return shape;
}

SqliteSession::Lease SqliteSession::acquire(const QString& sql)
{
    if (!m_db)
        throw db::DbError::notConnected();
    std::shared_ptr<Shape> shape = shapeFor(sql);
    if (!shape->idle.empty()) {
        // Last in, first out: the most recently released statement is reused first.
        sqlite3_stmt* stmt = shape->idle.back();
        shape->idle.pop_back();
        return Lease{shape, stmt};
    }

    // The dialect's translation is converted to stored schema names just before SQLite sees it.
    const QByteArray text = SchemaNames::toStored(shape->translation.sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Texts that will be pooled are prepared as persistent; one-off texts use default flags.
    const unsigned flags = shape->translation.cacheable ? SQLITE_PREPARE_PERSISTENT : 0;
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), flags, &stmt, nullptr) !=
            SQLITE_OK ||
        !stmt) {
        sqlite3_finalize(stmt);
        // Preparation succeeded without producing a statement, meaning the text held only
        // whitespace or comments.
        if (!stmt && sqlite3_errcode(m_db) == SQLITE_OK)
            throw db::DbError::invalidStatement();
        // The original text reaches the error only for cacheable texts; other texts pass an empty
        // string.
        OraErrors::raise(m_db, shape->translation.cacheable ? sql : QString());
    }

    // Metadata is filled from the first prepared statement of the shape, and later preparations of
    // the same shape reuse it.
    if (shape->columnNames.isEmpty() && shape->parameterNames.isEmpty() &&
        shape->declaredTypes.empty()) {
        const int params = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= params; ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt, i);
            // raw + 1 skips the prefix character, so ":ID" is stored as "ID".
            const QString name = raw ? QString::fromUtf8(raw + 1) : QString();
            int at = -1;
            // Names are merged case-insensitively. ":id" and ":ID" get SQLite indexes 1 and 2 but
            // share one entry with bindSlots {1, 2}, so one bind sets both.
            for (int k = 0; k < shape->parameterNames.size(); ++k) {
                if (shape->parameterNames[k].compare(name, Qt::CaseInsensitive) == 0)
                    at = k;
            }
            if (at < 0) {
                shape->parameterNames << name;
                shape->bindSlots.emplace_back();
                at = int(shape->parameterNames.size()) - 1;
            }
            shape->bindSlots[at].push_back(i);
        }
        // numericBinds lines up with parameterNames by index.
        for (const QString& name : std::as_const(shape->parameterNames))
            shape->numericBinds.push_back(
                shape->translation.numericParameters.contains(name, Qt::CaseInsensitive));
        const int columns = sqlite3_column_count(stmt);
        for (int i = 0; i < columns; ++i) {
            shape->columnNames << QString::fromUtf8(sqlite3_column_name(stmt, i));
            db::FieldType type = typeFromDeclaration(sqlite3_column_decltype(stmt, i));
            DeclaredSize size = sizeFromDeclaration(sqlite3_column_decltype(stmt, i));
            // A computed type's index counts from the start, or from the end when negative: with 5
            // columns, -1 and 4 both name the last column. It only fills a type that is still
            // Unknown.
            for (const ComputedType& computed : std::as_const(shape->translation.computedTypes)) {
                if (type == db::FieldType::Unknown &&
                    (computed.index == i || computed.index == i - columns))
                    type = computed.type;
            }
            if (type == db::FieldType::Unknown) {
                // Otherwise, a column traced to a table column takes that column's declared type
                // and size, and the last matching origin wins.
                for (const ColumnOrigin& origin : std::as_const(shape->translation.origins)) {
                    if (origin.column.compare(shape->columnNames.last(), Qt::CaseInsensitive) ==
                        0) {
                        type = declaredType(origin.table, origin.sourceColumn);
                        size = declaredSize(origin.table, origin.sourceColumn);
                    }
                }
            }
            shape->declaredTypes.push_back(type);
            shape->declaredSizes.push_back(size);
        }
    }
    if (shape->translation.cacheable && !m_shapes.contains(sql)) {
        // At 512 texts the whole cache is dropped rather than one entry. Leases of the dropped
        // shapes finalize their statements on release.
        if (m_shapes.size() >= maxShapes)
            retireAll();
        m_shapes.insert(sql, shape);
    }
    return Lease{shape, stmt};
}

void SqliteSession::release(const std::shared_ptr<Shape>& shape, sqlite3_stmt* stmt)
{
    // The statement is finalized instead of pooled when the session is closed, the shape has left
    // the cache, the text is one-off, or 4 statements already wait.
    if (!m_db || shape->retired || !shape->translation.cacheable ||
        shape->idle.size() >= maxIdlePerText) {
        sqlite3_finalize(stmt);
        return;
    }
    // Reset and cleared so the next lease starts with no pending row and every parameter null.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    shape->idle.push_back(stmt);
}

QByteArray SqliteSession::declaration(const QString& table, const QString& column)
{
    // Uppercased so that case variants of the same names share one entry.
    const QString key = table.toUpper() + u'|' + column.toUpper();
    if (auto found = m_declarations.constFind(key); found != m_declarations.constEnd())
        return *found;
    // Both names come from the statement text, never from a value.
    const QByteArray probe =
        SchemaNames::toStored(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    QByteArray declared;
    // A probe that fails to prepare, such as one naming no existing column, yields an empty
    // declaration, and that empty result is cached too.
    if (sqlite3_prepare_v2(m_db, probe.constData(), -1, &stmt, nullptr) == SQLITE_OK && stmt)
        declared = QByteArray(sqlite3_column_decltype(stmt, 0));
    sqlite3_finalize(stmt);
    m_declarations.insert(key, declared);
    return declared;
}

db::FieldType SqliteSession::declaredType(const QString& table, const QString& column)
{
    const QByteArray declared = declaration(table, column);
    return typeFromDeclaration(declared.isEmpty() ? nullptr : declared.constData());
}

SqliteSession::DeclaredSize SqliteSession::declaredSize(const QString& table, const QString& column)
{
    return sizeFromDeclaration(declaration(table, column));
}

SqliteSession::DeclaredSize SqliteSession::sizeFromDeclaration(const QByteArray& declared)
{
    static const QRegularExpression form(
        QStringLiteral(
            R"(^\s*(\w+)\s*(?:\(\s*(\d+)\s*(?:(?:,\s*(-?\d+))|\s+(?:CHAR|BYTE))?\s*\))?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(QString::fromUtf8(declared));
    DeclaredSize result;
    if (!m.hasMatch())
        return result;
    const QString name = m.captured(1).toUpper();
    // A declaration without a length gives 0.
    const int length = m.captured(2).toInt();
    switch (typeFromDeclaration(declared.constData())) {
    case db::FieldType::Text:
        // VARCHAR2(30) and VARCHAR2(30 CHAR) both give size 30 with scale -1.
        result.size = length;
        break;
    case db::FieldType::Float:
    case db::FieldType::Integer:
        // INTEGER gives {0, 0}, NUMBER(5,2) gives {5, 2}, NUMBER(4) gives {4, 0} and NUMBER(5,-2)
        // gives {5, -2}, while a bare NUMBER keeps {0, -1}.
        if (name.contains(QLatin1String("INT"))) {
            result.scale = 0; // INTEGER: whole numbers, no declared precision
        } else if (length > 0) {
            result.size = length;
            result.scale = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        }
        break;
    default:
        break;
    }
    return result;
}

std::optional<db::FieldType> SqliteSession::columnTypeIn(const QString& from, const QString& column)
{
    // Unlike in declaration, this key keeps the case it is given.
    const QString key = from + u'|' + column;
    if (auto found = m_probedTypes.constFind(key); found != m_probedTypes.constEnd())
        return *found;
    // Both come from the statement text, never from a value.
    const QByteArray probe =
        SchemaNames::toStored(QStringLiteral("SELECT %1 FROM %2").arg(column, from)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    std::optional<db::FieldType> type;
    if (sqlite3_prepare_v2(m_db, probe.constData(), -1, &stmt, nullptr) == SQLITE_OK && stmt)
        type = typeFromDeclaration(sqlite3_column_decltype(stmt, 0));
    sqlite3_finalize(stmt);
    // A table created later may still answer.
    if (type)
        m_probedTypes.insert(key, type);
    return type;
}

void SqliteSession::exec(const char* sql)
{
    if (!m_db)
        throw db::DbError::notConnected();
    // The failing command text becomes the statement shown in the error.
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        OraErrors::raise(m_db, QString::fromLatin1(sql));
}

bool SqliteSession::inTransaction() const
{
    // Autocommit is off while any BEGIN is in effect on the connection, including one issued as
    // plain SQL.
    return m_db && !sqlite3_get_autocommit(m_db);
}

void SqliteSession::addReader(SqliteStatement* statement)
{
    // No duplicate check is done here; setState adds a statement only on its transition into
    // reading.
    m_readers.push_back(statement);
}

void SqliteSession::removeReader(SqliteStatement* statement)
{
    std::erase(m_readers, statement);
}

void SqliteSession::readReadersThrough()
{
    // Each one removes itself once its rows are in memory.
    while (!m_readers.empty())
        m_readers.back()->readThrough();
}

void SqliteSession::startTransaction()
{
    // Nested calls are refused; blocks inside a transaction use savepoints instead.
    if (inTransaction())
        throw db::DbError(db::DbError::FirstUserDefined,
                          QStringLiteral("a transaction is already active"));
    if (!m_db)
        throw db::DbError::notConnected();
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    // A list still being read holds the connection in a read: on older data
    // than another process has committed since, or while another process
    // writes, which SQLite does not wait for from a read. It reads its rest
    // now, and the write starts on the newest data, waiting as any write does.
    const int code = sqlite3_extended_errcode(m_db);
    // Any other error, or a busy error with no reader to blame, propagates unchanged.
    if ((code != SQLITE_BUSY_SNAPSHOT && code != SQLITE_BUSY) || m_readers.empty())
        OraErrors::raise(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    readReadersThrough();
    // Only one retry is made; a second failure is raised by exec.
    exec("BEGIN IMMEDIATE");
}

void SqliteSession::commit()
{
    // Outside a transaction, commit and rollback do nothing, so a second call has no effect.
    if (inTransaction())
        exec("COMMIT");
}

void SqliteSession::rollback()
{
    if (inTransaction())
        exec("ROLLBACK");
}

void SqliteSession::savepoint(const char* name)
{
    // The name is appended unquoted, so callers pass fixed identifiers.
    exec(QByteArray("SAVEPOINT ").append(name).constData());
}

void SqliteSession::rollbackToSavepoint(const char* name)
{
    // SQLite may have rolled the whole transaction back already (disk full).
    if (inTransaction())
        exec(QByteArray("ROLLBACK TO ").append(name).append("; RELEASE ").append(name).constData());
}

void SqliteSession::releaseSavepoint(const char* name)
{
    exec(QByteArray("RELEASE ").append(name).constData());
}

} // namespace erpdb
