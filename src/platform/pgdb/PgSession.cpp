#include "PgSession.h"

#include "PgErrors.h"
#include "PgStatement.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/erpdb/StatementTrace.h"

#include "LibPq.h"
#include <QElapsedTimer>
#include <algorithm>

namespace pgdb {

using db::SqlToken;
using db::SqlTokenizer;

std::atomic<int> PgSession::s_prepared{0};

namespace {

// Distinct statement texts kept before the cache starts over.
constexpr int maxShapes = 512;

bool succeeded(PGresult* result)
{
    const ExecStatusType status = pgdb::pq::PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The server text: every :NAME becomes $n, one number per distinct name
// (compared case-insensitively).
QByteArray numbered(const QString& sql, QStringList& names)
{
    QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    for (SqlToken& t : tokens) {
        if (t.kind != SqlToken::Param)
            continue;
        const QString name = t.text.mid(1);
        int at = -1;
        for (int k = 0; k < names.size(); ++k) {
            if (names[k].compare(name, Qt::CaseInsensitive) == 0)
                at = k;
        }
        if (at < 0) {
            names << name;
            at = int(names.size()) - 1;
        }
        t.text = u'$' + QString::number(at + 1);
    }
    return SqlTokenizer::join(tokens).toUtf8();
}

// A statement that gives rows is read through a cursor.
bool givesRows(const QString& sql)
{
    const QList<SqlToken> tokens = SqlTokenizer::tokenize(sql);
    const int i = SqlTokenizer::skipBlank(tokens, 0);
    return i < tokens.size() && (tokens[i].isWord(u"SELECT") || tokens[i].isWord(u"WITH") ||
                                 tokens[i].isWord(u"VALUES") || tokens[i].isSymbol(u"("));
}

constexpr unsigned TextOid = 25;

// The server could not type a text bound without a type from its place.
bool ambiguousText(PGresult* result, const std::vector<unsigned>& types)
{
    const char* state = pgdb::pq::PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (!state || std::find(types.begin(), types.end(), 0u) == types.end())
        return false;
    const QByteArray code(state);
    return code == "42725" || code == "42P18" || code == "42883" || code == "42804";
}

} // namespace

PgSession::PgSession(pg_conn* conn, bool owned)
    : m_conn(conn), m_owned(owned), m_dialect(erpdb::OracleDialect::forPostgreSql()),
      m_trace(erpdb::StatementTrace::fromEnvironment()),
      // Sessions one after the other, or side by side (a host's and its
      // module's), may share one connection: their names on it differ.
      m_tag("erp" + QByteArray::number(quintptr(this), 36) + '_')
{
}

PgSession::~PgSession()
{
    close();
}

void PgSession::close()
{
    if (!m_conn)
        return;
    if (m_owned) {
        pgdb::pq::PQfinish(m_conn);
    } else if (pgdb::pq::PQstatus(m_conn) == CONNECTION_OK) {
        // An adopted connection goes on without what this session left on
        // it: its cursors, its read transaction, its prepared statements.
        auto quietly = [this](const QByteArray& sql) {
            pgdb::pq::PQclear(pgdb::pq::PQexec(m_conn, sql.constData()));
        };
        for (PgStatement* cursor : m_cursors)
            quietly("CLOSE " + cursor->cursorName());
        if (m_readTransaction)
            quietly("COMMIT");
        for (const std::shared_ptr<Shape>& shape : std::as_const(m_shapes)) {
            for (const QByteArray& name : std::as_const(shape->prepared))
                quietly("DEALLOCATE " + name);
        }
    }
    m_cursors.clear();
    m_shapes.clear();
    m_readTransaction = false;
    m_conn = nullptr;
}

std::unique_ptr<db::DriverStatement> PgSession::prepare(const QString& sql, bool inBlock)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<db::DriverStatement> statement;
    try {
        if (!m_conn)
            throw db::DbError::notConnected();
        if (!m_shapes.contains(sql) && erpdb::OracleDialect::isBlock(sql))
            statement = std::make_unique<erpdb::BlockStatement>(shared_from_this(), sql);
        else
            statement = std::make_unique<PgStatement>(shared_from_this(), shapeFor(sql));
    } catch (db::DbError& error) {
        error.inStatement(erpdb::StatementTrace::shown(sql));
        if (m_trace)
            m_trace->write(sql, SqlTokenizer::parameterNames(sql), timer.nsecsElapsed(), true,
                           inBlock);
        throw;
    }
    if (!m_trace)
        return statement;
    return erpdb::StatementTrace::traced(std::move(statement), m_trace, sql, inBlock,
                                         timer.nsecsElapsed());
}

std::shared_ptr<PgSession::Shape> PgSession::shapeFor(const QString& sql)
{
    if (auto found = m_shapes.constFind(sql); found != m_shapes.constEnd())
        return *found;
    const erpdb::Translation translation = m_dialect.translate(sql);
    auto shape = std::make_shared<Shape>();
    shape->original = sql;
    shape->id = ++m_nextShape;
    shape->sql = numbered(translation.sql, shape->parameterNames);
    shape->rows = givesRows(translation.sql);
    shape->cacheable = translation.cacheable;
    if (shape->cacheable) {
        if (m_shapes.size() >= maxShapes) {
            // The server lets go of the prepared statements too; a statement
            // still in use prepares its text again when it runs again.
            for (const std::shared_ptr<Shape>& old : std::as_const(m_shapes)) {
                for (const QByteArray& name : std::as_const(old->prepared))
                    pgdb::pq::PQclear(pgdb::pq::PQexec(m_conn, ("DEALLOCATE " + name).constData()));
                old->prepared.clear();
            }
            m_shapes.clear();
        }
        m_shapes.insert(sql, shape);
    }
    return shape;
}

PGresult* PgSession::prepareOnce(Shape& shape, const QByteArray& server,
                                 const std::vector<unsigned>& types, QByteArray& name)
{
    QByteArray key(reinterpret_cast<const char*>(types.data()),
                   qsizetype(types.size() * sizeof(unsigned)));
    key += server;
    if (auto found = shape.prepared.constFind(key); found != shape.prepared.constEnd()) {
        name = *found;
        return nullptr;
    }
    name = m_tag + 's' + QByteArray::number(++m_nextStatement);
    PGresult* result =
        pgdb::pq::PQprepare(m_conn, name.constData(), server.constData(), int(types.size()),
                            reinterpret_cast<const Oid*>(types.data()));
    if (!succeeded(result) && ambiguousText(result, types)) {
        // A text bound takes the type its place gives it, as a literal does
        // (a number beside a numeric column); where the place gives none
        // (NVL(:X, 'a'), :X IS NULL) it is a text, as on Oracle.
        pgdb::pq::PQclear(result);
        if (pgdb::pq::PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            PGresult* undo = pgdb::pq::PQexec(m_conn, "ROLLBACK TO SAVEPOINT erp_statement");
            pgdb::pq::PQclear(undo);
        }
        std::vector<unsigned> texts = types;
        std::replace(texts.begin(), texts.end(), 0u, unsigned(TextOid));
        result = pgdb::pq::PQprepare(m_conn, name.constData(), server.constData(),
                                     int(texts.size()), reinterpret_cast<const Oid*>(texts.data()));
    }
    if (!succeeded(result))
        return result;
    pgdb::pq::PQclear(result);
    ++s_prepared;
    shape.prepared.insert(key, name);
    return nullptr;
}

int PgSession::takeCursorSlot(Shape& shape)
{
    for (size_t k = 0; k < shape.busySlots.size(); ++k) {
        if (!shape.busySlots[k]) {
            shape.busySlots[k] = true;
            return int(k);
        }
    }
    shape.busySlots.push_back(true);
    return int(shape.busySlots.size()) - 1;
}

void PgSession::releaseCursorSlot(Shape& shape, int slot)
{
    if (slot >= 0 && size_t(slot) < shape.busySlots.size())
        shape.busySlots[size_t(slot)] = false;
}

PGresult* PgSession::run(const Work& work, const QString& sql)
{
    if (!m_conn || pgdb::pq::PQstatus(m_conn) != CONNECTION_OK)
        throw db::DbError::notConnected();
    const bool guarded = pgdb::pq::PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    if (guarded)
        exec("SAVEPOINT erp_statement");
    PGresult* result = work();
    if (succeeded(result)) {
        if (guarded)
            exec("RELEASE SAVEPOINT erp_statement");
        return result;
    }
    if (guarded && pgdb::pq::PQstatus(m_conn) == CONNECTION_OK) {
        PGresult* undo = pgdb::pq::PQexec(m_conn, "ROLLBACK TO SAVEPOINT erp_statement; "
                                                  "RELEASE SAVEPOINT erp_statement");
        pgdb::pq::PQclear(undo);
    }
    db::DbError error = PgErrors::translate(result, m_conn, sql);
    pgdb::pq::PQclear(result);
    throw error;
}

void PgSession::exec(const char* sql)
{
    if (!m_conn)
        throw db::DbError::notConnected();
    PGresult* result = pgdb::pq::PQexec(m_conn, sql);
    if (succeeded(result)) {
        pgdb::pq::PQclear(result);
        return;
    }
    db::DbError error = PgErrors::translate(result, m_conn, QString::fromLatin1(sql));
    pgdb::pq::PQclear(result);
    throw error;
}

void PgSession::beginReading()
{
    if (m_userTransaction || m_readTransaction)
        return;
    exec("BEGIN");
    m_readTransaction = true;
}

void PgSession::endReading()
{
    if (!m_readTransaction)
        return;
    m_readTransaction = false;
    exec("COMMIT");
    cursorsHeld();
}

void PgSession::cursorsHeld()
{
    for (PgStatement* cursor : m_cursors)
        cursor->heldOverCommit();
}

void PgSession::addCursor(PgStatement* statement)
{
    m_cursors.push_back(statement);
}

void PgSession::removeCursor(PgStatement* statement)
{
    std::erase(m_cursors, statement);
    settleReading();
}

void PgSession::settleReading()
{
    if (!m_readTransaction)
        return;
    const bool reading = std::any_of(m_cursors.begin(), m_cursors.end(), [](const PgStatement* c) {
        return c->declaredInTransaction();
    });
    if (!reading) {
        try {
            endReading();
        } catch (const db::DbError&) {
            // The connection is gone: the next statement says so.
        }
    }
}

void PgSession::startTransaction()
{
    if (m_userTransaction)
        throw db::DbError(db::DbError::FirstUserDefined,
                          QStringLiteral("a transaction is already active"));
    endReading();
    exec("BEGIN");
    m_userTransaction = true;
}

void PgSession::savepoint(const char* name)
{
    exec(QByteArray("SAVEPOINT ").append(name).constData());
}

void PgSession::rollbackToSavepoint(const char* name)
{
    exec(QByteArray("ROLLBACK TO SAVEPOINT ")
             .append(name)
             .append("; RELEASE SAVEPOINT ")
             .append(name)
             .constData());
}

void PgSession::releaseSavepoint(const char* name)
{
    exec(QByteArray("RELEASE SAVEPOINT ").append(name).constData());
}

void PgSession::commit()
{
    if (!m_userTransaction)
        return;
    m_userTransaction = false;
    exec("COMMIT");
    cursorsHeld();
}

void PgSession::rollback()
{
    if (!m_userTransaction)
        return;
    // A rollback drops the cursors declared in the transaction: the lists
    // still reading them read their rest first.
    const std::vector<PgStatement*> cursors = m_cursors;
    for (PgStatement* cursor : cursors) {
        if (cursor->declaredInTransaction())
            cursor->readThrough();
    }
    m_userTransaction = false;
    exec("ROLLBACK");
}

} // namespace pgdb
