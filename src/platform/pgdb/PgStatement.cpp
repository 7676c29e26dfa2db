#include "PgStatement.h"

#include "platform/db/DbError.h"
#include "platform/erpdb/StatementTrace.h"

#include "LibPq.h"
#include <QDateTime>
#include <QLocale>

namespace pgdb {

namespace {

// Type OIDs of the server's built-in types the driver reads and binds.
enum : unsigned {
    UnknownOid = 0,
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    IntervalOid = 1186,
    NumericOid = 1700,
};

// A date minus a date is a number of days on Oracle, an interval here
// ("1 day 03:00:00", "-2 days -01:30:15.5", "00:30:00"): read as days.
double intervalDays(const QString& text)
{
    double days = 0;
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.contains(u':')) {
            const bool negative = part.startsWith(u'-');
            const QStringList hms = part.mid(negative ? 1 : 0).split(u':');
            const double seconds = hms.value(0).toDouble() * 3600 + hms.value(1).toDouble() * 60 +
                                   hms.value(2).toDouble();
            days += (negative ? -seconds : seconds) / 86400.0;
        } else if (i + 1 < parts.size() && parts[i + 1].startsWith(QLatin1String("day"))) {
            days += part.toDouble();
            ++i;
        } else if (i + 1 < parts.size() && parts[i + 1].startsWith(QLatin1String("year"))) {
            days += part.toDouble() * 365.25;
            ++i;
        } else if (i + 1 < parts.size() && parts[i + 1].startsWith(QLatin1String("mon"))) {
            days += part.toDouble() * 30;
            ++i;
        }
    }
    return days;
}

db::FieldType typeOf(const QVariant& value)
{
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

db::FieldType fieldTypeOf(unsigned oid)
{
    switch (oid) {
    case BoolOid:
    case Int8Oid:
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
    case IntervalOid:
        return db::FieldType::Float;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        return db::FieldType::DateTime;
    case ByteaOid:
        return db::FieldType::Blob;
    default:
        return db::FieldType::Text;
    }
}

// The server folds names written without quotes to lower case; the module
// wrote them in upper case, as Oracle gives them back.
QString oracleName(const char* name)
{
    const QString s = QString::fromUtf8(name);
    // The dialect reads Oracle's ROWID as the row's ctid.
    if (s == QLatin1String("ctid"))
        return QStringLiteral("ROWID");
    for (QChar c : s) {
        if (!(c.isDigit() || c == u'_' || c == u'$' || c == u'#' || (c >= u'a' && c <= u'z')))
            return s;
    }
    return s.toUpper();
}

// The shortest text that reads back as the same double: 0.1 is stored as
// 0.1, as Oracle stores the number the user typed.
QByteArray numberText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

} // namespace

PgStatement::PgStatement(std::shared_ptr<PgSession> session,
                         std::shared_ptr<PgSession::Shape> shape)
    : m_session(std::move(session)), m_shape(std::move(shape))
{
    const size_t count = size_t(m_shape->parameterNames.size());
    m_values.resize(count);
    m_nulls.assign(count, true);
    m_types.assign(count, UnknownOid);
}

PgStatement::~PgStatement()
{
    try {
        closeCursor();
    } catch (...) {
        // Closing never throws out of a destructor; the connection reports
        // its state to the next statement.
    }
}

void PgStatement::fail(db::DbError error) const
{
    error.inStatement(erpdb::StatementTrace::shown(m_shape->original));
    throw error;
}

int PgStatement::parameterCount() const
{
    return int(m_shape->parameterNames.size());
}

QString PgStatement::parameterName(int index) const
{
    return m_shape->parameterNames.value(index);
}

void PgStatement::bind(int index, const QVariant& value, db::FieldType type)
{
    if (index < 0 || index >= parameterCount()) {
        db::DbError error = db::DbError::illegalVariable();
        error.atParameter(u':' + QString::number(index + 1));
        fail(error);
    }
    const size_t i = size_t(index);
    if (type == db::FieldType::Unknown && value.isValid() && !value.isNull())
        type = typeOf(value);
    m_nulls[i] = !value.isValid() || value.isNull();
    m_values[i].clear();
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Float: {
        m_types[i] = type == db::FieldType::Integer ? Int8Oid : NumericOid;
        if (m_nulls[i])
            break;
        bool ok = false;
        if (type == db::FieldType::Integer && value.typeId() != QMetaType::Double) {
            const qint64 v = value.toLongLong(&ok);
            if (ok) {
                m_values[i] = QByteArray::number(v);
                break;
            }
        }
        const double v = value.toDouble(&ok);
        if (ok) {
            m_types[i] = NumericOid;
            m_values[i] = numberText(v);
            break;
        }
        // A text that reads as no number goes as text: the statement decides.
        m_types[i] = UnknownOid;
        m_values[i] = value.toString().trimmed().toUtf8();
        m_nulls[i] = m_values[i].isEmpty();
        break;
    }
    case db::FieldType::DateTime: {
        m_types[i] = TimestampOid;
        if (m_nulls[i])
            break;
        const QDateTime dt = value.typeId() == QMetaType::Double
                                 ? db::fromDayCount(value.toDouble())
                                 : value.toDateTime().toLocalTime();
        if (!dt.isValid())
            m_nulls[i] = true;
        else
            m_values[i] = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
        break;
    }
    case db::FieldType::Blob: {
        m_types[i] = ByteaOid;
        const QByteArray bytes = value.toByteArray();
        m_nulls[i] = m_nulls[i] || bytes.isEmpty();
        if (!m_nulls[i])
            m_values[i] = "\\x" + bytes.toHex();
        break;
    }
    default:
        // A text takes the type the statement gives its place, as a literal
        // does; Oracle stores an empty text as null.
        m_types[i] = UnknownOid;
        if (!m_nulls[i]) {
            m_values[i] = value.toString().toUtf8();
            m_nulls[i] = m_values[i].isEmpty();
        }
        break;
    }
}

void PgStatement::execute()
{
    closeCursor();
    m_rows.clear();
    m_row = 0;
    m_onRow = false;
    m_changes = 0;
    m_fetched = 0;

    std::vector<const char*> values(m_values.size());
    for (size_t i = 0; i < m_values.size(); ++i)
        values[i] = m_nulls[i] ? nullptr : m_values[i].constData();
    PgSession& session = *m_session;
    pg_conn* conn = session.conn();
    if (!conn)
        fail(db::DbError::notConnected());

    try {
        if (!m_shape->rows) {
            session.endReading();
            PGresult* result = session.run(
                [&]() -> PGresult* {
                    if (!m_shape->cacheable)
                        return pgdb::pq::PQexecParams(conn, m_shape->sql.constData(),
                                                      int(values.size()),
                                                      reinterpret_cast<const Oid*>(m_types.data()),
                                                      values.data(), nullptr, nullptr, 0);
                    QByteArray name;
                    if (PGresult* refused =
                            session.prepareOnce(*m_shape, m_shape->sql, m_types, name))
                        return refused;
                    return pgdb::pq::PQexecPrepared(conn, name.constData(), int(values.size()),
                                                    values.data(), nullptr, nullptr, 0);
                },
                QString::fromUtf8(m_shape->sql));
            m_changes = QByteArray(pgdb::pq::PQcmdTuples(result)).toLongLong();
            if (pgdb::pq::PQresultStatus(result) == PGRES_TUPLES_OK) {
                takeColumns(result);
                takeRows(result);
            }
            pgdb::pq::PQclear(result);
            m_exhausted = true;
            return;
        }

        session.beginReading();
        const int slot = session.takeCursorSlot(*m_shape);
        const QByteArray cursor =
            session.tag() + 'c' + QByteArray::number(m_shape->id) + '_' + QByteArray::number(slot);
        const QByteArray declare =
            "DECLARE " + cursor + " NO SCROLL CURSOR WITH HOLD FOR " + m_shape->sql;
        try {
            PGresult* result = session.run(
                [&]() -> PGresult* {
                    if (!m_shape->cacheable)
                        return pgdb::pq::PQexecParams(conn, declare.constData(), int(values.size()),
                                                      reinterpret_cast<const Oid*>(m_types.data()),
                                                      values.data(), nullptr, nullptr, 0);
                    QByteArray name;
                    if (PGresult* refused = session.prepareOnce(*m_shape, declare, m_types, name))
                        return refused;
                    return pgdb::pq::PQexecPrepared(conn, name.constData(), int(values.size()),
                                                    values.data(), nullptr, nullptr, 0);
                },
                QString::fromUtf8(m_shape->sql));
            pgdb::pq::PQclear(result);
        } catch (...) {
            session.releaseCursorSlot(*m_shape, slot);
            session.settleReading();
            throw;
        }
        m_cursor = cursor;
        m_slot = slot;
        m_fresh = true;
        m_exhausted = false;
        session.addCursor(this);
        // The first batch is read at once, as a statement runs up to its first
        // row: a routine called in a SELECT (a procedure call of a block) has
        // run when execute returns, and a row's failure is the statement's.
        fetch();
    } catch (db::DbError& error) {
        if (error.code() == db::DbError::InvalidNumber) {
            // The server does not say which value it could not read: the
            // first text bound that reads as no number.
            for (size_t i = 0; i < m_values.size(); ++i) {
                bool number = false;
                if (!m_nulls[i] && m_types[i] == UnknownOid)
                    QString::fromUtf8(m_values[i]).trimmed().toDouble(&number);
                if (!m_nulls[i] && m_types[i] == UnknownOid && !number) {
                    error.atParameter(u':' + m_shape->parameterNames[qsizetype(i)]);
                    break;
                }
            }
        }
        fail(error);
    }
}

void PgStatement::fetch()
{
    if (m_cursor.isEmpty() || m_exhausted)
        return;
    const int count = m_fetched == 0 ? firstBatchSize : batchSize;
    const QByteArray sql = "FETCH FORWARD " + QByteArray::number(count) + " FROM " + m_cursor;
    PgSession& session = *m_session;
    PGresult* result = nullptr;
    try {
        result = session.run([&] { return pgdb::pq::PQexec(session.conn(), sql.constData()); },
                             QString::fromUtf8(m_shape->sql));
    } catch (db::DbError& error) {
        m_exhausted = true;
        closeCursor();
        fail(error);
    }
    if (m_columns.empty())
        takeColumns(result);
    m_rows.clear();
    m_row = 0;
    takeRows(result);
    pgdb::pq::PQclear(result);
    m_fetched += int(m_rows.size());
    if (int(m_rows.size()) < count) {
        m_exhausted = true;
        closeCursor();
    }
}

void PgStatement::closeCursor()
{
    if (m_cursor.isEmpty())
        return;
    const QByteArray sql = "CLOSE " + m_cursor;
    m_cursor.clear();
    PgSession& session = *m_session;
    session.releaseCursorSlot(*m_shape, m_slot);
    m_slot = -1;
    m_fresh = false;
    if (pg_conn* conn = session.conn(); conn && pgdb::pq::PQstatus(conn) == CONNECTION_OK) {
        // Under the statement's savepoint: a cursor the server dropped already
        // (its statement failed) leaves the transaction as it was.
        try {
            pgdb::pq::PQclear(session.run([&] { return pgdb::pq::PQexec(conn, sql.constData()); },
                                          QString::fromUtf8(m_shape->sql)));
        } catch (const db::DbError&) {
        }
    }
    session.removeCursor(this);
}

void PgStatement::readThrough()
{
    std::vector<std::vector<QVariant>> rest(m_rows.begin() + qsizetype(m_row), m_rows.end());
    while (!m_exhausted) {
        m_rows.clear();
        fetch();
        for (auto& row : m_rows)
            rest.push_back(std::move(row));
    }
    m_rows = std::move(rest);
    m_row = 0;
}

void PgStatement::takeColumns(PGresult* result)
{
    m_columns.clear();
    const int count = pgdb::pq::PQnfields(result);
    for (int c = 0; c < count; ++c) {
        Column column;
        column.name = oracleName(pgdb::pq::PQfname(result, c));
        column.oid = pgdb::pq::PQftype(result, c);
        column.type = fieldTypeOf(column.oid);
        const int mod = pgdb::pq::PQfmod(result, c);
        if (column.type == db::FieldType::Text && mod >= 4) {
            column.size = mod - 4;
        } else if (column.oid == NumericOid && mod >= 4) {
            column.size = ((mod - 4) >> 16) & 0xffff;
            column.scale = (mod - 4) & 0xffff;
        } else if (column.oid == Int2Oid || column.oid == Int4Oid || column.oid == Int8Oid) {
            column.scale = 0;
        }
        m_columns.push_back(column);
    }
}

void PgStatement::takeRows(PGresult* result)
{
    const int rows = pgdb::pq::PQntuples(result);
    const int columns = int(m_columns.size());
    m_rows.reserve(m_rows.size() + size_t(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            if (pgdb::pq::PQgetisnull(result, r, c))
                row.emplace_back();
            else
                row.push_back(convert(pgdb::pq::PQgetvalue(result, r, c),
                                      pgdb::pq::PQgetlength(result, r, c), m_columns[size_t(c)]));
        }
        m_rows.push_back(std::move(row));
    }
}

// The values as the embedded database gives them: every number a double,
// dates local date-times, an empty text null (as Oracle has it).
QVariant PgStatement::convert(const char* text, int length, const Column& column) const
{
    switch (column.type) {
    case db::FieldType::Float:
        if (column.oid == BoolOid)
            return text[0] == 't' ? 1.0 : 0.0;
        if (column.oid == IntervalOid)
            return intervalDays(QString::fromLatin1(text, length));
        return QByteArray::fromRawData(text, length).toDouble();
    case db::FieldType::DateTime: {
        // ISO: "yyyy-mm-dd[ hh:mm:ss[.ffffff][+zz]]".
        const QString s = QString::fromLatin1(text, length);
        const QDate date = QDate::fromString(s.left(10), Qt::ISODate);
        QTime time(0, 0);
        if (s.size() >= 19) {
            time = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
            if (s.size() > 20 && s[19] == u'.') {
                int end = 20;
                while (end < s.size() && s[end].isDigit())
                    ++end;
                const int ms = qRound(QStringView(s).mid(19, end - 19).toDouble() * 1000.0);
                time = time.addMSecs(ms);
            }
        }
        return QDateTime(date, time, Qt::LocalTime);
    }
    case db::FieldType::Blob: {
        size_t size = 0;
        unsigned char* bytes =
            pgdb::pq::PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        pgdb::pq::PQfreemem(bytes);
        return out.isEmpty() ? QVariant() : QVariant(out);
    }
    default:
        if (length == 0)
            return QVariant();
        return QString::fromUtf8(text, length);
    }
}

bool PgStatement::next()
{
    if (m_onRow)
        ++m_row;
    if (m_row >= m_rows.size()) {
        fetch();
        if (m_row >= m_rows.size()) {
            m_onRow = false;
            m_rows.clear();
            m_row = 0;
            return false;
        }
    }
    m_onRow = true;
    return true;
}

int PgStatement::columnCount() const
{
    return int(m_columns.size());
}

QString PgStatement::columnName(int index) const
{
    return index >= 0 && index < columnCount() ? m_columns[size_t(index)].name : QString();
}

db::FieldType PgStatement::columnType(int index) const
{
    return index >= 0 && index < columnCount() ? m_columns[size_t(index)].type
                                               : db::FieldType::Unknown;
}

int PgStatement::columnSize(int index) const
{
    return index >= 0 && index < columnCount() ? m_columns[size_t(index)].size : 0;
}

int PgStatement::columnScale(int index) const
{
    return index >= 0 && index < columnCount() ? m_columns[size_t(index)].scale : -1;
}

QVariant PgStatement::value(int index) const
{
    if (!m_onRow || index < 0 || index >= columnCount())
        return QVariant();
    return m_rows[m_row][size_t(index)];
}

qint64 PgStatement::rowsAffected() const
{
    return m_changes;
}

} // namespace pgdb
