/*
 * Runs one translated statement on a PgSession and reads its rows the way the embedded database
 * gives them. bind() turns each value into text with a server type OID. execute() then takes one
 * of two paths: it runs the statement plainly (a write, or a read whose last run was small), or it
 * declares a WITH HOLD cursor and fetches batches that grow in size. Results are kept as a queue
 * of server results; next() walks rows across them and fetches more when the queue empties, and
 * value() converts the current row's text. The Shape shared by statements of one text carries the
 * small flag, the limited text, cursor slots and the date cache between runs. Calls go bind, then
 * execute, then next and value.
 */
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
    // Type 0 in a bind lets the server infer the parameter's type from where it stands in the
    // statement.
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
    // "1 day 03:00:00" splits into "1", "day", "03:00:00": the number before "day" adds 1 and
    // skips its unit, and the clock part adds 10800/86400 = 0.125, giving 1.125. Months count 30
    // days, years 365.25, and any other token is skipped.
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

// ISO: "yyyy-mm-dd[ hh:mm:ss[.ffffff][+zz]]", as a local date-time.
QDateTime dateTime(const char* text, int length)
{
    // Date is the first 10 characters, time characters 11 to 18 when present. A fraction follows
    // only a dot at 19; any zone suffix after its digits is ignored, so the wall time shown is
    // taken as local.
    const QString s = QString::fromLatin1(text, length);
    const QDate date = QDate::fromString(s.left(10), Qt::ISODate);
    QTime time(0, 0);
    if (s.size() >= 19) {
        time = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (s.size() > 20 && s[19] == u'.') {
            int end = 20;
            while (end < s.size() && s[end].isDigit())
                ++end;
            // ".123456" reads as 0.123456, times 1000 rounds to 123 ms.
            const int ms = qRound(QStringView(s).mid(19, end - 19).toDouble() * 1000.0);
            time = time.addMSecs(ms);
        }
    }
    return QDateTime(date, time, Qt::LocalTime);
}

// Guesses a bind type for a value given as Unknown; a bool binds as an integer, and anything
// unlisted as text.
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

// Booleans, integers and intervals all read as Float because convert gives every number as a
// double; varchar, bpchar and unlisted types read as text.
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
    // A name of only lower-case ASCII letters, digits, _, $ and # was folded by the server and is
    // upper-cased ("amount_1" becomes "AMOUNT_1"); any other character means it was quoted, so it
    // is kept as written ("Amount" stays).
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
    // 0.1 gives "0.1" rather than a 17-digit expansion.
    return QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1();
}

} // namespace

PgStatement::PgStatement(std::shared_ptr<PgSession> session,
                         std::shared_ptr<PgSession::Shape> shape, bool inBlock)
    : m_session(std::move(session)), m_shape(std::move(shape)), m_pure(!inBlock && m_shape->rows)
{
    const size_t count = size_t(m_shape->parameterNames.size());
    m_values.resize(count);
    // Every parameter starts null with an inferred type, so one never bound goes to the server as
    // NULL.
    m_nulls.assign(count, true);
    m_types.assign(count, UnknownOid);
}

PgStatement::~PgStatement()
{
    clearRows();
    try {
        closeCursor();
    } catch (...) {
        // Closing never throws out of a destructor; the connection reports
        // its state to the next statement.
    }
}

void PgStatement::fail(db::DbError error) const
{
    // Names the statement's text in the error before throwing it.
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
    // Indexes are zero-based, but the error names the place one-based: index 2 is reported as
    // ":3".
    if (index < 0 || index >= parameterCount()) {
        db::DbError error = db::DbError::illegalVariable();
        error.atParameter(u':' + QString::number(index + 1));
        fail(error);
    }
    const size_t i = size_t(index);
    // A null value keeps Unknown and falls to the text branch, binding NULL with an inferred type.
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
        // Also reached when an Integer text such as "12.5" fails toLongLong.
        const double v = value.toDouble(&ok);
        if (ok) {
            m_types[i] = NumericOid;
            m_values[i] = numberText(v);
            break;
        }
        // A text that reads as no number goes as text: the statement decides.
        m_types[i] = UnknownOid;
        m_values[i] = value.toString().trimmed().toUtf8();
        // A text of only blanks trims to empty and binds as NULL.
        m_nulls[i] = m_values[i].isEmpty();
        break;
    }
    case db::FieldType::DateTime: {
        m_types[i] = TimestampOid;
        if (m_nulls[i])
            break;
        // A double is taken as a day count; other values are made local and sent with milliseconds
        // as a timestamp without zone.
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
        // An empty byte array binds as NULL, as an empty text does.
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
    // A new run closes the previous cursor, frees its rows and restarts batch sizes at
    // firstBatchSize.
    closeCursor();
    clearRows();
    m_onRow = false;
    m_changes = 0;
    m_fetched = 0;
    m_nextBatch = firstBatchSize;

    std::vector<const char*> values(m_values.size());
    // A null pointer is how libpq sends NULL; `values` lives until execute returns, as every
    // request points into it.
    for (size_t i = 0; i < m_values.size(); ++i)
        values[i] = m_nulls[i] ? nullptr : m_values[i].constData();
    PgSession& session = *m_session;
    pg_conn* conn = session.conn();
    if (!conn)
        fail(db::DbError::notConnected());

    try {
        // The statement prepared once (a text the dialect could not keep
        // apart from its values is sent whole each time), with its binds.
        const auto request = [&](const QByteArray& text) {
            PgSession::Request r;
            // A cacheable text is prepared once per text and bind types; otherwise the text goes
            // with its binds each time, unprepared.
            if (m_shape->cacheable) {
                r = session.preparedRequest(*m_shape, text, m_types,
                                            QString::fromUtf8(m_shape->sql));
            } else {
                // The request keeps only a pointer, so `text` must outlive the call it is passed
                // to.
                r.text = &text;
                r.count = int(m_types.size());
                r.types = m_types.data();
            }
            r.values = values.data();
            return r;
        };
        if (!m_shape->rows) {
            // m_changes reads the server's row count; a command with no count gives empty text,
            // which reads as 0.
            session.endReading();
            PGresult* result = session.run(request(m_shape->sql), QString::fromUtf8(m_shape->sql));
            m_changes = QByteArray(pgdb::pq::PQcmdTuples(result)).toLongLong();
            // Columns are taken only from a result with rows; takeRows keeps the result only if it
            // holds at least one row.
            if (pgdb::pq::PQresultStatus(result) == PGRES_TUPLES_OK)
                takeColumns(result);
            takeRows(result);
            m_exhausted = true;
            return;
        }

        if (m_shape->small) {
            // A statement that gave few rows before runs as a plain one: its
            // plan prepared once, one round trip, no cursor to declare and
            // close. Should it give more than a batch now, it runs again
            // through a cursor, as it did before.
            if (m_shape->limited.isEmpty())
                m_shape->limited = "SELECT * FROM (" + m_shape->sql + "\n) ERP_ROWS LIMIT " +
                                   QByteArray::number(firstBatchSize + 1);
            PGresult* result =
                session.run(request(m_shape->limited), QString::fromUtf8(m_shape->sql), m_pure);
            // With more than a batch, this result is dropped and the statement runs again below
            // through a cursor.
            if (pgdb::pq::PQntuples(result) <= firstBatchSize) {
                takeColumns(result);
                takeRows(result);
                m_exhausted = true;
                return;
            }
            pgdb::pq::PQclear(result);
            m_shape->small = false;
        }

        m_slot = session.takeCursorSlot(*m_shape);
        // A shape with id 7 in slot 0 gives the session's tag followed by "c7_0", unique within
        // the session while the slot is taken.
        m_cursor = session.tag() + 'c' + QByteArray::number(m_shape->id) + '_' +
                   QByteArray::number(m_slot);
        m_fresh = true;
        m_exhausted = false;
        // Registered before the declaration so the session counts it; the failure path below
        // removes it.
        session.addCursor(this);
        const QByteArray declare =
            "DECLARE " + m_cursor + " NO SCROLL CURSOR WITH HOLD FOR " + m_shape->sql;
        // The first batch is read at once, as a statement runs up to its first
        // row: a routine called in a SELECT (a procedure call of a block) has
        // run when execute returns, and a row's failure is the statement's.
        const int count = nextBatch();
        const QByteArray fetch = fetchText(count);
        PgSession::Request fetchRequest;
        fetchRequest.text = &fetch;
        PGresult* first = nullptr;
        try {
            first = session.declareCursor(request(declare), fetchRequest,
                                          QString::fromUtf8(m_shape->sql));
        } catch (...) {
            // The failure undid the declaration: there is no cursor to close.
            m_exhausted = true;
            // The steps taken above for the cursor are undone before rethrowing.
            session.releaseCursorSlot(*m_shape, m_slot);
            m_slot = -1;
            m_cursor.clear();
            m_fresh = false;
            session.removeCursor(this);
            throw;
        }
        // A short first batch closes the cursor at once, inside takeBatch.
        takeBatch(first, count);
    } catch (db::DbError& error) {
        // The culprit is the first non-null bind of inferred type whose text does not parse as a
        // double.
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

int PgStatement::nextBatch()
{
    const int count = m_nextBatch;
    // Sizes double up to batchSize: a first size of 50 and a cap of 400 would give 50, 100, 200,
    // 400, 400.
    m_nextBatch = std::min(m_nextBatch * 2, batchSize);
    return count;
}

QByteArray PgStatement::fetchText(int count) const
{
    return "FETCH FORWARD " + QByteArray::number(count) + " FROM " + m_cursor;
}

void PgStatement::fetch()
{
    // Past the end, or without a cursor, this does nothing, so next() returns false with no server
    // call.
    if (m_cursor.isEmpty() || m_exhausted)
        return;
    const int count = nextBatch();
    const QByteArray sql = fetchText(count);
    PgSession& session = *m_session;
    PGresult* result = nullptr;
    try {
        PgSession::Request request;
        request.text = &sql;
        result = session.run(request, QString::fromUtf8(m_shape->sql));
    } catch (db::DbError& error) {
        // The cursor is marked done and closed before the error is rethrown.
        m_exhausted = true;
        closeCursor();
        fail(error);
    }
    takeBatch(result, count);
}

void PgStatement::takeBatch(PGresult* result, int count)
{
    if (m_columns.empty())
        takeColumns(result);
    const int rows = pgdb::pq::PQntuples(result);
    takeRows(result);
    m_fetched += rows;
    // Fewer rows than asked means the cursor is at its end. A first batch of exactly
    // firstBatchSize rows fills its request, so an empty fetch ends it, and with m_fetched equal
    // to firstBatchSize, small stays false.
    if (rows < count) {
        // All its rows came in its first batch: next time it runs plain.
        m_shape->small = m_fetched < firstBatchSize;
        m_exhausted = true;
        closeCursor();
    }
}

void PgStatement::closeCursor()
{
    if (m_cursor.isEmpty())
        return;
    PgSession& session = *m_session;
    // The slot is freed even on a lost connection; the server is asked to close only while the
    // connection is OK, otherwise the cursor is just forgotten.
    session.releaseCursorSlot(*m_shape, m_slot);
    m_slot = -1;
    if (pg_conn* conn = session.conn(); conn && pgdb::pq::PQstatus(conn) == CONNECTION_OK)
        session.closeCursor(this, QString::fromUtf8(m_shape->sql));
    else
        session.removeCursor(this);
    m_cursor.clear();
    m_fresh = false;
}

void PgStatement::readThrough()
{
    while (!m_exhausted)
        fetch();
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
        // Text typmods are length + 4, so varchar(30) reports 34 and size 30. Numeric packs
        // (precision << 16 | scale) + 4, so numeric(10,2) gives size 10 and scale 2. Other columns
        // keep Column's defaults.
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
    // Empty results are freed here, so every queued batch has a row, as next() relies on.
    if (pgdb::pq::PQntuples(result) > 0)
        m_batches.push_back(result);
    else
        pgdb::pq::PQclear(result);
}

void PgStatement::clearRows()
{
    for (PGresult* result : m_batches)
        pgdb::pq::PQclear(result);
    m_batches.clear();
    m_row = 0;
}

// The values as the embedded database gives them: every number a double,
// dates local date-times, an empty text null (as Oracle has it).
QVariant PgStatement::convert(const char* text, int length, const Column& column) const
{
    switch (column.type) {
    case db::FieldType::Float:
        // Booleans come as "t" or "f"; numeric text such as "12.50" reads as 12.5.
        if (column.oid == BoolOid)
            return text[0] == 't' ? 1.0 : 0.0;
        if (column.oid == IntervalOid)
            return intervalDays(QString::fromLatin1(text, length));
        return QByteArray::fromRawData(text, length).toDouble();
    case db::FieldType::DateTime: {
        // The cache belongs to the shape and is emptied whole when it reaches 4096 dates. Lookup
        // wraps the raw text without copying; the stored key is a copy, because the result's
        // memory is freed with its batch.
        constexpr qsizetype maxDates = 4096;
        QHash<QByteArray, QDateTime>& dates = m_shape->dates;
        const QByteArray key = QByteArray::fromRawData(text, length);
        if (auto found = dates.constFind(key); found != dates.constEnd())
            return *found;
        if (dates.size() >= maxDates)
            dates.clear();
        return *dates.insert(QByteArray(text, length), dateTime(text, length));
    }
    case db::FieldType::Blob: {
        size_t size = 0;
        // Decodes the server's bytea text into bytes, which libpq allocates and PQfreemem frees;
        // an empty value reads as null.
        unsigned char* bytes =
            pgdb::pq::PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        pgdb::pq::PQfreemem(bytes);
        return out.isEmpty() ? QVariant() : QVariant(out);
    }
    default:
        // An empty text reads as null, as on Oracle.
        if (length == 0)
            return QVariant();
        return QString::fromUtf8(text, length);
    }
}

bool PgStatement::next()
{
    // The first next() after execute stays on row 0. With a batch of two rows, the third call
    // reaches row 2, frees that batch and moves to the next one, fetching when none is left.
    if (m_onRow)
        ++m_row;
    if (!m_batches.empty() && m_row >= pgdb::pq::PQntuples(m_batches.front())) {
        pgdb::pq::PQclear(m_batches.front());
        m_batches.pop_front();
        m_row = 0;
    }
    if (m_batches.empty())
        fetch();
    m_onRow = !m_batches.empty();
    return m_onRow;
}

int PgStatement::columnCount() const
{
    return int(m_columns.size());
}

QString PgStatement::columnName(int index) const
{
    // Out-of-range indexes give an empty name, Unknown, size 0 and scale -1.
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
    // Reads the current row of the front batch; it gives null off a row, out of range or for SQL
    // NULL.
    if (!m_onRow || index < 0 || index >= columnCount())
        return QVariant();
    PGresult* result = m_batches.front();
    if (pgdb::pq::PQgetisnull(result, m_row, index))
        return QVariant();
    return convert(pgdb::pq::PQgetvalue(result, m_row, index),
                   pgdb::pq::PQgetlength(result, m_row, index), m_columns[size_t(index)]);
}

qint64 PgStatement::rowsAffected() const
{
    // Set only by a statement run without rows; reads leave it 0.
    return m_changes;
}

} // namespace pgdb
