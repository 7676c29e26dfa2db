/*
 * Runs one leased prepared statement and exposes its parameters, rows and column types to the data
 * layer. bind maps a parameter index to every SQLite slot of that name and converts the value by
 * field type. execute steps once, so a first row is already waiting (Pending) before next is
 * called; next then moves through rows (OnRow) until Done. While rows remain unread, the statement
 * is registered as a reader with its session, which can make it read its rest into m_rows so the
 * connection can write; from then on values come from memory. The destructor unregisters it and
 * hands the prepared statement back to the session.
 */
#include "SqliteStatement.h"

#include "OraErrors.h"
#include "StatementTrace.h"
#include "platform/db/DbError.h"

#include <QDateTime>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace erpdb {

SqliteStatement::SqliteStatement(std::shared_ptr<SqliteSession> session, SqliteSession::Lease lease)
    : m_session(std::move(session)), m_lease(std::move(lease))
{
}

SqliteStatement::~SqliteStatement()
{
    // Unregistering first keeps readReadersThrough from calling a destroyed statement. release
    // then pools or finalizes the SQLite statement.
    m_session->removeReader(this);
    m_session->release(m_lease.shape, m_lease.stmt);
}

// Rows not all read: the session knows, to read them through before it writes.
void SqliteStatement::setState(State state)
{
    // A statement read into memory no longer holds a read, so it never counts as a reader.
    const bool reading = !m_readThrough && (state == State::Pending || state == State::OnRow);
    const bool wasReading =
        !m_readThrough && (m_state == State::Pending || m_state == State::OnRow);
    if (reading && !wasReading)
        m_session->addReader(this);
    else if (!reading && wasReading)
        m_session->removeReader(this);
    m_state = state;
}

int SqliteStatement::step()
{
    return sqlite3_step(m_lease.stmt);
}

void SqliteStatement::readThrough()
{
    // Nothing is left to read from SQLite, so the statement only needs unregistering, which
    // readReadersThrough relies on to make progress.
    if (m_readThrough || (m_state != State::Pending && m_state != State::OnRow)) {
        m_session->removeReader(this);
        return;
    }
    const int count = columnCount();
    // Types are fixed while still on the current row, because an expression column is typed by the
    // storage class of that row.
    for (int i = 0; i < count; ++i)
        columnType(i);
    m_typesKnown = true;
    std::vector<std::vector<QVariant>> rows;
    int rc = SQLITE_ROW;
    // The current row, already stepped by execute or next, is collected first, so it becomes
    // m_rows[0] with m_row 0.
    while (rc == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(columnValue(i));
        rows.push_back(std::move(row));
        rc = step();
    }
    if (rc != SQLITE_DONE)
        fail();
    m_session->removeReader(this);
    // The reset ends SQLite's read so the connection can write. m_state is left as it was, so next
    // continues over m_rows.
    sqlite3_reset(m_lease.stmt);
    m_rows = std::move(rows);
    m_row = 0;
    m_readThrough = true;
}

int SqliteStatement::parameterCount() const
{
    return int(m_lease.shape->parameterNames.size());
}

QString SqliteStatement::parameterName(int index) const
{
    // An index out of range gives an empty name.
    return m_lease.shape->parameterNames.value(index);
}

namespace {

// The type a value is bound as when the caller names none.
db::FieldType typeOf(const QVariant& value)
{
    // Bool binds as Integer (0 or 1), and strings and any unlisted type bind as text.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return db::FieldType::DateTime;
    case QMetaType::Double:
    case QMetaType::Float:
        return db::FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return db::FieldType::Integer;
    case QMetaType::QByteArray:
        return db::FieldType::Blob;
    default:
        return db::FieldType::Text;
    }
}

int bindText(sqlite3_stmt* stmt, int slot, const QString& s)
{
    // Oracle stores an empty text as null.
    if (s.isEmpty())
        return sqlite3_bind_null(stmt, slot);
    // The length is in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the text, so
    // s may go away after the call.
    return sqlite3_bind_text16(stmt, slot, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

int bindNumber(sqlite3_stmt* stmt, int slot, const QVariant& value, db::FieldType type)
{
    bool ok = false;
    // An Integer bind of a double keeps its fraction: 2.5 goes as the double 2.5, "12" as the
    // integer 12, and "12.5" falls through to the double 12.5.
    if (type == db::FieldType::Integer && value.typeId() != QMetaType::Double) {
        const qint64 v = value.toLongLong(&ok);
        if (ok)
            return sqlite3_bind_int64(stmt, slot, v);
    }
    const double v = value.toDouble(&ok);
    if (ok)
        return sqlite3_bind_double(stmt, slot, v);
    // A text that reads as no number goes as text: the statement decides.
    return bindText(stmt, slot, value.toString().trimmed());
}

int bindDateTime(sqlite3_stmt* stmt, int slot, const QVariant& value)
{
    // A double is taken to be a day count already.
    if (value.typeId() == QMetaType::Double)
        return sqlite3_bind_double(stmt, slot, value.toDouble());
    const QDateTime dt = value.toDateTime();
    // An invalid date-time binds as NULL.
    if (!dt.isValid())
        return sqlite3_bind_null(stmt, slot);
    return sqlite3_bind_double(stmt, slot, db::toDayCount(dt));
}

int bindBlob(sqlite3_stmt* stmt, int slot, const QByteArray& bytes)
{
    // As with text, an empty byte array binds as NULL.
    if (bytes.isEmpty())
        return sqlite3_bind_null(stmt, slot);
    return sqlite3_bind_blob(stmt, slot, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

} // namespace

void SqliteStatement::bind(int index, const QVariant& value, db::FieldType type)
{
    try {
        bindChecked(index, value, type);
    } catch (db::DbError& error) {
        const QString name = parameterName(index);
        // The error names the parameter, or gives its 1-based position when it has no name: an
        // unnamed index 0 shows ":1".
        error.atParameter(u':' + (name.isEmpty() ? QString::number(index + 1) : name));
        error.inStatement(StatementTrace::shown(m_lease.shape->original));
        throw;
    }
}

void SqliteStatement::bindChecked(int index, const QVariant& value, db::FieldType type)
{
    // The index is a position in the shape's unique names, not a SQLite slot.
    if (index < 0 || index >= parameterCount())
        throw db::DbError::illegalVariable();
    // Binding during or after a run resets it, which also unregisters the statement as a reader
    // and drops any rows read into memory.
    if (m_state != State::Ready) {
        sqlite3_reset(m_lease.stmt);
        setState(State::Ready);
        m_readThrough = false;
        m_rows.clear();
    }
    if (type == db::FieldType::Unknown)
        type = typeOf(value);
    // This check runs before any slot is bound, so a bad number leaves every slot of the name
    // unchanged.
    checkNumericText(index, value, type);
    for (int slot : m_lease.shape->bindSlots[index])
        checkBind(bindSlot(slot, value, type));
}

void SqliteStatement::checkNumericText(int index, const QVariant& value, db::FieldType type) const
{
    const std::vector<bool>& numeric = m_lease.shape->numericBinds;
    if (size_t(index) >= numeric.size() || !numeric[size_t(index)] || type != db::FieldType::Text ||
        !value.isValid() || value.isNull())
        return;
    // An empty text is null, which any number column takes.
    const QString s = value.toString().trimmed();
    // For example, " 12.5 " passes, "" passes as null, and "12a" throws invalidNumber.
    bool number = s.isEmpty();
    if (!number)
        s.toDouble(&number);
    if (!number)
        throw db::DbError::invalidNumber();
}

int SqliteStatement::bindSlot(int slot, const QVariant& value, db::FieldType type)
{
    sqlite3_stmt* stmt = m_lease.stmt;
    // NULL binds whatever the type; the helpers also bind NULL for empty or invalid values.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(stmt, slot);
    switch (type) {
    case db::FieldType::DateTime:
        return bindDateTime(stmt, slot, value);
    case db::FieldType::Float:
    case db::FieldType::Integer:
        return bindNumber(stmt, slot, value, type);
    case db::FieldType::Blob:
        return bindBlob(stmt, slot, value.toByteArray());
    default:
        return bindText(stmt, slot, value.toString());
    }
}

void SqliteStatement::checkBind(int rc)
{
    if (rc != SQLITE_OK)
        fail();
}

void SqliteStatement::fail()
{
    sqlite3* db = m_session->db();
    // As in acquire, the original text reaches the error only when cacheable.
    db::DbError error = OraErrors::lastError(
        db, m_lease.shape->translation.cacheable ? m_lease.shape->original : QString());
    error.inStatement(StatementTrace::shown(m_lease.shape->original));
    sqlite3_reset(m_lease.stmt);
    // Moving to Done also unregisters the reader, so a failing readThrough leaves no stale entry.
    setState(State::Done);
    throw error;
}

bool SqliteStatement::writeRefusedInside() const
{
    // A routine's error reaches SQLite as its text: ORA-00054 is the busy one.
    static const QByteArray busy = db::DbError::busy().message().toUtf8();
    sqlite3* db = m_session->db();
    // Inside a transaction this is false, so the error goes to fail without a retry.
    return sqlite3_get_autocommit(db) && sqlite3_errcode(db) == SQLITE_ERROR &&
           QByteArray(sqlite3_errmsg(db)).startsWith(busy);
}

void SqliteStatement::execute()
{
    // Each run starts clean: rows, expression types and the change count all belong to the
    // previous run.
    if (m_state != State::Ready) {
        sqlite3_reset(m_lease.stmt);
        setState(State::Ready);
    }
    m_readThrough = false;
    m_rows.clear();
    m_types.clear();
    m_typesKnown = false;
    m_changes = 0;
    int rc = step();
    // This path retries once, and only outside a transaction.
    if ((rc == SQLITE_BUSY_SNAPSHOT || rc == SQLITE_BUSY) && m_session->hasReaders() &&
        sqlite3_get_autocommit(m_session->db())) {
        // Lists still being read keep the connection in a read, on older
        // data than another process has committed or while another process
        // writes (SQLite does not wait from a read): they read their rest,
        // and this statement writes on the newest data, waiting as any does.
        sqlite3_reset(m_lease.stmt);
        m_session->readReadersThrough();
        rc = step();
    }
    // A write made from inside the statement's own read (a SELECT drawing a
    // sequence's next number) is refused at once while another connection
    // writes: SQLite waits for the write lock only where a transaction
    // starts. Outside a transaction the statement waits for it there, as any
    // write does, and runs again.
    for (int attempt = 0; attempt < 3 && rc == SQLITE_ERROR && writeRefusedInside(); ++attempt) {
        sqlite3_reset(m_lease.stmt);
        try {
            // BEGIN IMMEDIATE waits for the other writer. The empty transaction is then rolled
            // back at once, and the statement runs again outside it.
            m_session->startTransaction();
            m_session->rollback();
        } catch (db::DbError& error) {
            error.inStatement(StatementTrace::shown(m_lease.shape->original));
            setState(State::Done);
            throw;
        }
        rc = step();
    }
    if (rc == SQLITE_ROW) {
        setState(State::Pending);
    } else if (rc == SQLITE_DONE) {
        setState(State::Done);
        // sqlite3_changes64 reports the last INSERT, UPDATE or DELETE, so a read-only statement
        // would see a stale count; it keeps 0 instead.
        if (!sqlite3_stmt_readonly(m_lease.stmt))
            m_changes = sqlite3_changes64(m_session->db());
    } else {
        fail();
    }
}

bool SqliteStatement::next()
{
    switch (m_state) {
    // execute already stepped onto the first row, so the first next only exposes it.
    case State::Pending:
        setState(State::OnRow);
        return true;
    case State::OnRow: {
        if (m_readThrough) {
            // With 3 rows in memory, m_row goes 0, 1, 2, and the fourth next returns false.
            if (++m_row < m_rows.size())
                return true;
            m_rows.clear();
            setState(State::Done);
            return false;
        }
        const int rc = step();
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            setState(State::Done);
            return false;
        }
        // fail throws, so control never falls into default.
        fail();
    }
    default:
        return false;
    }
}

int SqliteStatement::columnCount() const
{
    return int(m_lease.shape->columnNames.size());
}

QString SqliteStatement::columnName(int index) const
{
    return m_lease.shape->columnNames.value(index);
}

db::FieldType SqliteStatement::columnType(int index) const
{
    if (index < 0 || index >= columnCount())
        return db::FieldType::Unknown;
    // m_types caches types for the current run, and an Unknown entry is one not yet decided.
    if (!m_types.empty() && m_types[index] != db::FieldType::Unknown)
        return m_types[index];
    db::FieldType type = m_lease.shape->declaredTypes[index];
    if (type == db::FieldType::Unknown) {
        // An expression: the first row tells; no row, text.
        type = db::FieldType::Text;
        if (m_state == State::Pending || m_state == State::OnRow) {
            switch (sqlite3_column_type(m_lease.stmt, index)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                type = db::FieldType::Float;
                break;
            case SQLITE_BLOB:
                type = db::FieldType::Blob;
                break;
            default:
                break;
            }
        }
    }
    // Types are not cached before execute, so a Ready statement decides again once rows exist.
    if (m_state != State::Ready) {
        if (m_types.empty())
            m_types.resize(columnCount(), db::FieldType::Unknown);
        m_types[index] = type;
    }
    return type;
}

int SqliteStatement::columnSize(int index) const
{
    const auto& sizes = m_lease.shape->declaredSizes;
    // 0 and -1 mean unknown size and scale, matching DeclaredSize's defaults.
    return index >= 0 && size_t(index) < sizes.size() ? sizes[size_t(index)].size : 0;
}

int SqliteStatement::columnScale(int index) const
{
    const auto& sizes = m_lease.shape->declaredSizes;
    return index >= 0 && size_t(index) < sizes.size() ? sizes[size_t(index)].scale : -1;
}

QVariant SqliteStatement::value(int index) const
{
    if (m_state != State::OnRow || index < 0 || index >= columnCount())
        return QVariant();
    // After readThrough, values come from memory at the current m_row.
    if (m_readThrough)
        return m_rows[m_row][size_t(index)];
    return columnValue(index);
}

QVariant SqliteStatement::columnValue(int index) const
{
    sqlite3_value* value = sqlite3_column_value(m_lease.stmt, index);
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL)
        return QVariant();
    // NULL becomes an invalid QVariant, whatever the column type.
    return read(value, columnType(index), storage);
}

// The columns are typed once per execution, at the first row read whole.
void SqliteStatement::readRow(QVariant* values) const
{
    const int count = columnCount();
    if (m_state != State::OnRow) {
        // values points at raw memory for count QVariants. Off a row it is filled with nulls. On
        // an error, the entries already built are destroyed before the rethrow, so the caller gets
        // either count constructed values or none.
        std::uninitialized_default_construct_n(values, count);
        return;
    }
    if (m_readThrough) {
        std::uninitialized_copy_n(m_rows[m_row].begin(), count, values);
        return;
    }
    if (!m_typesKnown) {
        // readRow indexes m_types directly below, which relies on columnType having stored every
        // column here.
        for (int i = 0; i < count; ++i)
            columnType(i);
        m_typesKnown = true;
    }
    // Each column is fetched once and read through its value object: one trip
    // through the connection's mutex per value instead of two. The connection is
    // only ever used from one thread, so the unprotected value is safe to read.
    sqlite3_stmt* stmt = m_lease.stmt;
    int built = 0;
    try {
        for (; built < count; ++built) {
            sqlite3_value* value = sqlite3_column_value(stmt, built);
            const int storage = sqlite3_value_type(value);
            if (storage == SQLITE_NULL)
                std::construct_at(values + built);
            else
                std::construct_at(values + built, read(value, m_types[size_t(built)], storage));
        }
    } catch (...) {
        std::destroy_n(values, built);
        throw;
    }
}

QVariant SqliteStatement::read(sqlite3_value* value, db::FieldType type, int storage) const
{
    switch (type) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
        // Integer columns also read as double.
        return sqlite3_value_double(value);
    case db::FieldType::DateTime: {
        constexpr qsizetype maxDates = 4096;
        const double days = sqlite3_value_double(value);
        quint64 key = 0;
        // The double's bit pattern is the key, so only exactly equal day counts share an entry.
        std::memcpy(&key, &days, sizeof key);
        QHash<quint64, QDateTime>& dates = m_lease.shape->dates;
        auto found = dates.constFind(key);
        if (found != dates.constEnd())
            return *found;
        // At 4096 entries the cache starts over rather than evicting one entry.
        if (dates.size() >= maxDates)
            dates.clear();
        return *dates.insert(key, db::fromDayCount(days));
    }
    case db::FieldType::Blob:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    default:
        // A number in a text column is formatted: 0.1 stored as REAL reads "0.1" (at most 15
        // significant digits), and 12 stored as INTEGER reads "12".
        if (storage == SQLITE_FLOAT)
            return QString::number(sqlite3_value_double(value), 'g', 15);
        if (storage == SQLITE_INTEGER)
            return QString::number(sqlite3_value_int64(value));
        // Decoded straight from the stored UTF-8: one conversion, without
        // SQLite's own UTF-16 copy on the way.
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return QString::fromUtf8(data, sqlite3_value_bytes(value));
    }
}

qint64 SqliteStatement::rowsAffected() const
{
    // This stays 0 after a read-only statement or one that returned rows.
    return m_changes;
}

} // namespace erpdb
