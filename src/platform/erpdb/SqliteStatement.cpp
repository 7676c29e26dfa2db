#include "SqliteStatement.h"

#include "OraErrors.h"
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
    m_session->release(m_lease.shape, m_lease.stmt);
}

int SqliteStatement::parameterCount() const
{
    return int(m_lease.shape->parameterNames.size());
}

QString SqliteStatement::parameterName(int index) const
{
    return m_lease.shape->parameterNames.value(index);
}

void SqliteStatement::bind(int index, const QVariant& value, db::FieldType type)
{
    if (index < 0 || index >= parameterCount())
        throw db::DbError(QStringLiteral("ORA-01036: illegal variable name/number"));
    sqlite3_stmt* stmt = m_lease.stmt;
    if (m_state != State::Ready) {
        sqlite3_reset(stmt);
        m_state = State::Ready;
    }

    if (type == db::FieldType::Unknown) {
        switch (value.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            type = db::FieldType::DateTime;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            type = db::FieldType::Float;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            type = db::FieldType::Integer;
            break;
        case QMetaType::QByteArray:
            type = db::FieldType::Blob;
            break;
        default:
            type = db::FieldType::Text;
        }
    }

    const std::vector<bool>& numeric = m_lease.shape->numericBinds;
    if (size_t(index) < numeric.size() && numeric[size_t(index)] && type == db::FieldType::Text &&
        value.isValid() && !value.isNull()) {
        const QString s = value.toString().trimmed();
        bool number = s.isEmpty();
        if (!number)
            s.toDouble(&number);
        if (!number)
            throw db::DbError(QStringLiteral("ORA-01722: invalid number"));
    }
    for (int slot : m_lease.shape->bindSlots[index]) {
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(stmt, slot);
            continue;
        }
        switch (type) {
        case db::FieldType::DateTime: {
            if (value.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, slot, value.toDouble());
                break;
            }
            const QDateTime dt = value.toDateTime();
            if (dt.isValid())
                sqlite3_bind_double(stmt, slot, db::toDayCount(dt));
            else
                sqlite3_bind_null(stmt, slot);
            break;
        }
        case db::FieldType::Float:
        case db::FieldType::Integer: {
            bool ok = false;
            if (type == db::FieldType::Integer && value.typeId() != QMetaType::Double) {
                const qint64 v = value.toLongLong(&ok);
                if (ok) {
                    sqlite3_bind_int64(stmt, slot, v);
                    break;
                }
            }
            const double v = value.toDouble(&ok);
            if (ok) {
                sqlite3_bind_double(stmt, slot, v);
                break;
            }
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                sqlite3_bind_null(stmt, slot);
            else
                sqlite3_bind_text16(stmt, slot, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
            break;
        }
        case db::FieldType::Blob: {
            const QByteArray bytes = value.toByteArray();
            if (bytes.isEmpty())
                sqlite3_bind_null(stmt, slot);
            else
                sqlite3_bind_blob(stmt, slot, bytes.constData(), int(bytes.size()),
                                  SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Oracle stores an empty text as null.
            const QString s = value.toString();
            if (s.isEmpty())
                sqlite3_bind_null(stmt, slot);
            else
                sqlite3_bind_text16(stmt, slot, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
        }
    }
}

void SqliteStatement::fail()
{
    sqlite3* db = m_session->db();
    const QString message = OraErrors::lastError(
        db, m_lease.shape->translation.cacheable ? m_lease.shape->original : QString());
    sqlite3_reset(m_lease.stmt);
    m_state = State::Done;
    throw db::DbError(message);
}

void SqliteStatement::execute()
{
    if (m_state != State::Ready)
        sqlite3_reset(m_lease.stmt);
    m_types.clear();
    m_typesKnown = false;
    m_changes = 0;
    const int rc = sqlite3_step(m_lease.stmt);
    if (rc == SQLITE_ROW) {
        m_state = State::Pending;
    } else if (rc == SQLITE_DONE) {
        m_state = State::Done;
        if (!sqlite3_stmt_readonly(m_lease.stmt))
            m_changes = sqlite3_changes64(m_session->db());
    } else {
        fail();
    }
}

bool SqliteStatement::next()
{
    switch (m_state) {
    case State::Pending:
        m_state = State::OnRow;
        return true;
    case State::OnRow: {
        const int rc = sqlite3_step(m_lease.stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            m_state = State::Done;
            return false;
        }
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
    sqlite3_value* value = sqlite3_column_value(m_lease.stmt, index);
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_NULL)
        return QVariant();
    return read(value, columnType(index), storage);
}

// The columns are typed once per execution, at the first row read whole.
void SqliteStatement::readRow(QVariant* values) const
{
    const int count = columnCount();
    if (m_state != State::OnRow) {
        std::uninitialized_default_construct_n(values, count);
        return;
    }
    if (!m_typesKnown) {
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
        return sqlite3_value_double(value);
    case db::FieldType::DateTime: {
        constexpr qsizetype maxDates = 4096;
        const double days = sqlite3_value_double(value);
        quint64 key = 0;
        std::memcpy(&key, &days, sizeof key);
        QHash<quint64, QDateTime>& dates = m_lease.shape->dates;
        auto found = dates.constFind(key);
        if (found != dates.constEnd())
            return *found;
        if (dates.size() >= maxDates)
            dates.clear();
        return *dates.insert(key, db::fromDayCount(days));
    }
    case db::FieldType::Blob:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    default:
        if (storage == SQLITE_FLOAT)
            return QString::number(sqlite3_value_double(value), 'g', 15);
        if (storage == SQLITE_INTEGER)
            return QString::number(sqlite3_value_int64(value));
        const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(value));
        return QString::fromUtf16(data, sqlite3_value_bytes16(value) / 2);
    }
}

qint64 SqliteStatement::rowsAffected() const
{
    return m_changes;
}

} // namespace erpdb
