/*
 * Wraps one SQLite prepared statement of the library's own SQL: the constructor rewrites
 * schema-qualified names with SchemaNames::toStored and prepares the text, the bind overloads
 * return the statement so calls chain, and step and run drive it. Each failure goes through
 * fail(), which turns the connection's last error into a db::DbError through OraErrors and throws
 * it. exec runs a whole script one statement after another.
 */
#include "NativeStatement.h"

#include "OraErrors.h"
#include "SchemaNames.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace erpdb {

// m_sql keeps the text as the caller wrote it, not the stored form, so error translation reads
// names and statement kind from that.
NativeStatement::NativeStatement(sqlite3* db, const QString& sql) : m_db(db), m_sql(sql)
{
    if (!db)
        throw db::DbError::notConnected();
    const QByteArray text = SchemaNames::toStored(sql).toUtf8();
    // Text holding only blanks or comments prepares to a null statement; that case throws too, so
    // a constructed object always holds a statement.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK ||
        !m_stmt)
        fail();
}

NativeStatement::~NativeStatement()
{
    sqlite3_finalize(m_stmt);
}

NativeStatement& NativeStatement::bind(int index, sqlite3_value* value)
{
    check(sqlite3_bind_value(m_stmt, index, value));
    return *this;
}

NativeStatement& NativeStatement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

NativeStatement& NativeStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

NativeStatement& NativeStatement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because utf8 is freed
    // when this method returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

NativeStatement& NativeStatement::bindVariant(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    // Bool binds as the integer 0 or 1; a type not listed, a date for instance, binds as
    // QVariant's text of it.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    default:
        return bind(index, value.toString());
    }
}

NativeStatement& NativeStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool NativeStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

void NativeStatement::run()
{
    while (step()) {
    }
}

void NativeStatement::reset()
{
    // The reset alone would keep the bound values; clear_bindings sets every parameter back to
    // NULL so no value carries into the next run.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int NativeStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString NativeStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

sqlite3_value* NativeStatement::value(int column) const
{
    return sqlite3_column_value(m_stmt, column);
}

bool NativeStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 NativeStatement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double NativeStatement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString NativeStatement::text(int column) const
{
    // The text is fetched before its byte count, so the length is that of the UTF-8 text just
    // produced.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
}

void NativeStatement::exec(sqlite3* db, const QByteArray& script)
{
    const QByteArray stored = SchemaNames::toStored(QString::fromUtf8(script)).toUtf8();
    const char* tail = stored.constData();
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &next) != SQLITE_OK)
            OraErrors::raise(db, QString::fromUtf8(tail));
        // Only this statement's own text goes to error translation, so a message names the
        // statement that failed rather than the rest of the script.
        const QString sql = QString::fromUtf8(tail, int(next - tail));
        tail = next;
        if (!stmt)
            continue; // only blanks or comments were left
        int rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            // The error is captured before the statement is finalized, then thrown.
            const db::DbError error = OraErrors::lastError(db, sql);
            sqlite3_finalize(stmt);
            throw error;
        }
        sqlite3_finalize(stmt);
    }
}

void NativeStatement::check(int rc)
{
    if (rc != SQLITE_OK)
        fail();
}

void NativeStatement::fail()
{
    // The error is read before the reset; the reset leaves the statement ready to run again with
    // new values.
    const db::DbError error = OraErrors::lastError(m_db, m_sql);
    if (m_stmt)
        sqlite3_reset(m_stmt);
    throw error;
}

} // namespace erpdb
