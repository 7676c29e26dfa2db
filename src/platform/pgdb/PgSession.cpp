/*
 * Runs SQL for one session on a libpq connection: each text is translated from the Oracle dialect,
 * its :NAME parameters numbered, and the result kept as a shape whose prepared statements are
 * cached per parameter types. In a transaction every statement runs under the savepoint
 * erp_statement, which pipeline mode sends together with the statement, any deferred cursor closes
 * and the release, so one round trip both carries and guards it. Rows are read through cursors:
 * outside a user transaction, declareCursor opens a read transaction with BEGIN, and it is
 * committed once no cursor declared in it is left. State shared by these methods: m_shapes,
 * m_cursors, m_pendingCloses, m_readTransaction, m_userTransaction and m_guardHeld, which is true
 * while a savepoint opened by a pure statement is still held for the next pure ones.
 */
#include "PgSession.h"

#include "PgErrors.h"
#include "PgStatement.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/erpdb/StatementTrace.h"

#include "LibPq.h"
#include <QElapsedTimer>
#include <algorithm>
#include <utility>

namespace pgdb {

using db::SqlToken;
using db::SqlTokenizer;

// Counts, over all sessions, each statement prepareOnce got the server to prepare; DEALLOCATE does
// not lower it.
std::atomic<int> PgSession::s_prepared{0};

namespace {

// Bumped once per exchange with the server; a whole pipeline counts as one. roundTrips() reads it.
std::atomic<int> roundTripCount{0};

// Distinct statement texts kept before the cache starts over.
constexpr int maxShapes = 512;

// PGRES_PIPELINE_SYNC and every other status count as failure.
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

// The oid of the server's text type, put in place of each untyped (0) parameter when prepareOnce
// tries again.
constexpr unsigned TextOid = 25;

// A text of its own sent to the server, its round trip counted.
PGresult* roundTrip(PGconn* conn, const char* sql)
{
    ++roundTripCount;
    return pgdb::pq::PQexec(conn, sql);
}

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

// Counted for the whole process, not per session.
int PgSession::roundTrips()
{
    return roundTripCount.load();
}

// Example: a session at address 4096 gets the tag "erp35s_"; prepareOnce and preparedSavepoints
// put it in front of their statement names.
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

// Owned connections are simply finished. On an adopted one each clean-up statement is a round trip
// of its own with its result ignored, and cursors are closed before the read transaction's COMMIT.
// The session's state is reset either way, and m_conn is null afterwards.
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
            pgdb::pq::PQclear(roundTrip(m_conn, sql.constData()));
        };
        for (PgStatement* cursor : m_cursors)
            quietly("CLOSE " + cursor->cursorName());
        for (const PendingClose& pending : m_pendingCloses)
            quietly(pending.text);
        if (m_readTransaction)
            quietly("COMMIT");
        for (const Request* prepared : {&m_savepoint, &m_release}) {
            if (!prepared->name.isEmpty())
                quietly("DEALLOCATE " + prepared->name);
        }
        for (const std::shared_ptr<Shape>& shape : std::as_const(m_shapes)) {
            for (const QByteArray& name : std::as_const(shape->prepared))
                quietly("DEALLOCATE " + name);
        }
    }
    m_cursors.clear();
    m_pendingCloses.clear();
    m_shapes.clear();
    m_readTransaction = false;
    m_guardHeld = false;
    m_conn = nullptr;
}

// A failure is traced as failed, with the statement text attached to the error, and thrown again;
// a success is wrapped for the trace when tracing is on.
std::unique_ptr<db::DriverStatement> PgSession::prepare(const QString& sql, bool inBlock)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<db::DriverStatement> statement;
    try {
        if (!m_conn)
            throw db::DbError::notConnected();
        // A text already in the cache has been through shapeFor, so it skips the block test.
        if (!m_shapes.contains(sql) && erpdb::OracleDialect::isBlock(sql))
            statement = std::make_unique<erpdb::BlockStatement>(shared_from_this(), sql);
        else
            statement = std::make_unique<PgStatement>(shared_from_this(), shapeFor(sql), inBlock);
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

// Translates and numbers a text only on its first use. A shape the translation marks as not
// cacheable is returned but never stored, so the next prepare of the same text translates it again
// and prepares its statements anew.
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
        // Each cached shape's prepared statements are deallocated, one round trip apiece, before
        // the map is emptied; shapes still held by statements stay alive with an empty prepared
        // map.
        if (m_shapes.size() >= maxShapes) {
            // The server lets go of the prepared statements too; a statement
            // still in use prepares its text again when it runs again.
            for (const std::shared_ptr<Shape>& old : std::as_const(m_shapes)) {
                for (const QByteArray& name : std::as_const(old->prepared))
                    pgdb::pq::PQclear(roundTrip(m_conn, ("DEALLOCATE " + name).constData()));
                old->prepared.clear();
            }
            m_shapes.clear();
        }
        m_shapes.insert(sql, shape);
    }
    return shape;
}

// The key is the raw bytes of the parameter types followed by the server text, so one shape can
// hold several prepared statements, one per distinct set of types. Returns null when the statement
// was cached or has just been prepared, with name set; otherwise it returns the failed result,
// which the caller translates and clears.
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
    // Example: with tag "erp35s_", the seventh statement prepared is named "erp35s_s7".
    name = m_tag + 's' + QByteArray::number(++m_nextStatement);
    ++roundTripCount;
    PGresult* result =
        pgdb::pq::PQprepare(m_conn, name.constData(), server.constData(), int(types.size()),
                            reinterpret_cast<const Oid*>(types.data()));
    if (!succeeded(result) && ambiguousText(result, types)) {
        // A text bound takes the type its place gives it, as a literal does
        // (a number beside a numeric column); where the place gives none
        // (NVL(:X, 'a'), :X IS NULL) it is a text, as on Oracle.
        pgdb::pq::PQclear(result);
        // In a transaction the refused prepare left it aborted; going back to the savepoint
        // preparedRequest set makes the retry possible, and the savepoint itself stays for the
        // caller to release.
        if (pgdb::pq::PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
            PGresult* undo = roundTrip(m_conn, "ROLLBACK TO SAVEPOINT erp_statement");
            pgdb::pq::PQclear(undo);
        }
        roundTripCount += 2;
        std::vector<unsigned> texts = types;
        // Example: types {23, 0} become {23, 25}, while the key keeps the 0, so a later lookup
        // with the same types finds this text-typed statement.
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

// Hands out the lowest free slot, growing the list by one when all are busy; example: {busy, free,
// busy} gives slot 1.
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

// Slots out of range, -1 among them, are ignored.
void PgSession::releaseCursorSlot(Shape& shape, int slot)
{
    if (slot >= 0 && size_t(slot) < shape.busySlots.size())
        shape.busySlots[size_t(slot)] = false;
}

// The request points at server and types rather than copying them, so both must outlive it; its
// values are left for the caller. A cached statement costs no round trip.
PgSession::Request PgSession::preparedRequest(Shape& shape, const QByteArray& server,
                                              const std::vector<unsigned>& types,
                                              const QString& sql)
{
    if (!m_conn || pgdb::pq::PQstatus(m_conn) != CONNECTION_OK)
        throw db::DbError::notConnected();
    Request request;
    request.text = &server;
    request.count = int(types.size());
    request.types = types.data();
    // Only a healthy transaction gets a savepoint; an idle connection has nothing to protect, and
    // an aborted one would refuse it.
    const bool guarded = pgdb::pq::PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    QByteArray key(reinterpret_cast<const char*>(types.data()),
                   qsizetype(types.size() * sizeof(unsigned)));
    key += server;
    if (auto found = shape.prepared.constFind(key); found != shape.prepared.constEnd()) {
        request.name = *found;
        return request;
    }
    // A text the server refuses leaves the transaction as it was.
    if (guarded)
        exec("SAVEPOINT erp_statement");
    if (PGresult* refused = prepareOnce(shape, server, types, request.name)) {
        if (guarded && pgdb::pq::PQstatus(m_conn) == CONNECTION_OK)
            undoStatement();
        db::DbError error = PgErrors::translate(refused, m_conn, sql);
        pgdb::pq::PQclear(refused);
        throw error;
    }
    if (guarded)
        exec("RELEASE SAVEPOINT erp_statement");
    return request;
}

namespace {

// Static texts, so the requests built from them can keep pointers to them.
const QByteArray savepointText("SAVEPOINT erp_statement");
const QByteArray releaseText("RELEASE SAVEPOINT erp_statement");

// Parameters and results are all sent as text. A named request goes by its prepared name and the
// server ignores the types; an unnamed one sends its text with them.
bool send(PGconn* conn, const PgSession::Request& request)
{
    if (!request.name.isEmpty())
        return pgdb::pq::PQsendQueryPrepared(conn, request.name.constData(), request.count,
                                             request.values, nullptr, nullptr, 0);
    return pgdb::pq::PQsendQueryParams(conn, request.text->constData(), request.count,
                                       reinterpret_cast<const Oid*>(request.types), request.values,
                                       nullptr, nullptr, 0);
}

// The next result of the pipeline; the null that ends a statement's results
// is read with it.
PGresult* nextResult(PGconn* conn)
{
    PGresult* result = pgdb::pq::PQgetResult(conn);
    if (result && pgdb::pq::PQresultStatus(result) != PGRES_PIPELINE_SYNC) {
        while (PGresult* more = pgdb::pq::PQgetResult(conn))
            pgdb::pq::PQclear(more);
    }
    return result;
}

} // namespace

// Sends every request, a sync and a flush, then reads one result per request in order and the
// sync's. Once a request fails, the server skips the rest up to the sync, so their results come
// back as PGRES_PIPELINE_ABORTED. The caller clears the results; when sending fails or no sync
// arrives, every result read so far is cleared and the connection's error thrown.
std::vector<PGresult*> PgSession::pipeline(const std::vector<const Request*>& requests)
{
    ++roundTripCount;
    bool sent = pgdb::pq::PQenterPipelineMode(m_conn);
    for (const Request* request : requests)
        sent = sent && send(m_conn, *request);
    sent = sent && pgdb::pq::PQpipelineSync(m_conn) && pgdb::pq::PQflush(m_conn) == 0;
    std::vector<PGresult*> results;
    if (sent) {
        for (size_t i = 0; i < requests.size(); ++i)
            results.push_back(nextResult(m_conn));
        PGresult* sync = nextResult(m_conn);
        sent = sync && pgdb::pq::PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        pgdb::pq::PQclear(sync);
    }
    pgdb::pq::PQexitPipelineMode(m_conn);
    if (!sent) {
        for (PGresult* result : results)
            pgdb::pq::PQclear(result);
        throw PgErrors::translate(nullptr, m_conn, QString());
    }
    return results;
}

PGresult* PgSession::run(const Request& request, const QString& sql, bool pure)
{
    if (!m_conn || pgdb::pq::PQstatus(m_conn) != CONNECTION_OK)
        throw db::DbError::notConnected();
    PGresult* result = nullptr;
    // Outside a healthy transaction the statement runs alone.
    const bool guarded = pgdb::pq::PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
    const auto alone = [&] {
        ++roundTripCount;
        return request.name.isEmpty()
                   ? pgdb::pq::PQexecParams(m_conn, request.text->constData(), request.count,
                                            reinterpret_cast<const Oid*>(request.types),
                                            request.values, nullptr, nullptr, 0)
                   : pgdb::pq::PQexecPrepared(m_conn, request.name.constData(), request.count,
                                              request.values, nullptr, nullptr, 0);
    };
    if (!guarded) {
        result = alone();
    } else if (pure && m_pendingCloses.empty()) {
        // The savepoint held from an earlier pure statement still guards this one, so it needs no
        // new one.
        if (m_guardHeld) {
            result = alone();
        } else {
            std::vector<PGresult*> results = pipeline({&savepointRequest(), &request});
            m_guardHeld = succeeded(results[0]);
            result = std::exchange(results[1], nullptr);
            // Had the savepoint failed, the statement was only aborted: the error reported is the
            // savepoint's.
            if (!m_guardHeld && !succeeded(result))
                std::swap(results[0], result);
            for (PGresult* other : results)
                pgdb::pq::PQclear(other);
        }
        if (succeeded(result))
            return result;
        // ROLLBACK TO keeps the held savepoint, so m_guardHeld stays true; a new savepoint is
        // undone and released.
        if (pgdb::pq::PQstatus(m_conn) == CONNECTION_OK) {
            if (m_guardHeld)
                pgdb::pq::PQclear(roundTrip(m_conn, "ROLLBACK TO SAVEPOINT erp_statement"));
            else
                undoStatement();
        }
        db::DbError error = PgErrors::translate(result, m_conn, sql);
        pgdb::pq::PQclear(result);
        throw error;
    } else {
        // One round trip: the reads' savepoint let go of, the statement's
        // savepoint, the cursors left to close, the statement and the release.
        const std::vector<Request> closes = closeRequests();
        std::vector<const Request*> requests;
        // Example: guard held and two closes pending gives [release, savepoint, close, close,
        // statement, release]; at is 1 and the statement's result is at 1 + 1 + 2 = 4.
        if (std::exchange(m_guardHeld, false))
            requests.push_back(&releaseRequest());
        const size_t at = requests.size();
        requests.push_back(&savepointRequest());
        for (const Request& close : closes)
            requests.push_back(&close);
        requests.push_back(&request);
        requests.push_back(&releaseRequest());
        std::vector<PGresult*> results = pipeline(requests);
        const bool refused = settleCloses(results, at + 1);
        result = std::exchange(results[at + 1 + closes.size()], nullptr);
        // The savepoint failed: its result says why.
        if (!succeeded(results[at]) && !succeeded(result))
            std::swap(results[at], result);
        for (PGresult* other : results)
            pgdb::pq::PQclear(other);
        // settleCloses has already dropped the refused close and kept those aborted after it, so
        // the retry sends only those.
        if (refused) {
            // A cursor to close was gone already, and its refusal stopped the
            // statement: it runs again without it.
            pgdb::pq::PQclear(result);
            undoStatement();
            return run(request, sql);
        }
    }
    if (succeeded(result))
        return result;
    // Outside a transaction a failed statement leaves nothing to undo.
    if (guarded && pgdb::pq::PQstatus(m_conn) == CONNECTION_OK)
        undoStatement();
    db::DbError error = PgErrors::translate(result, m_conn, sql);
    pgdb::pq::PQclear(result);
    throw error;
}

// Example: no guard held, outside any transaction and one close pending gives [BEGIN, close,
// declare, fetch]; the batch is at 0 + 2 + 1 = 3. The first result to fail is the one reported.
PGresult* PgSession::declareCursor(const Request& declare, const Request& fetch, const QString& sql)
{
    if (!m_conn || pgdb::pq::PQstatus(m_conn) != CONNECTION_OK)
        throw db::DbError::notConnected();
    const std::vector<Request> closes = closeRequests();
    const bool inTransaction = m_userTransaction || m_readTransaction;
    // In a transaction, the declaration and the first batch under one
    // savepoint: a failure of either undoes both and nothing else. Outside,
    // the read transaction holds nothing else yet: a failure rolls it back
    // whole. Either way, with the cursors left to close, in one round trip.
    static const QByteArray beginText("BEGIN");
    // Static, so the pointer kept in the requests stays valid.
    static const Request begin{{}, &beginText};
    std::vector<const Request*> requests;
    if (std::exchange(m_guardHeld, false))
        requests.push_back(&releaseRequest());
    const size_t at = requests.size();
    requests.push_back(inTransaction ? &savepointRequest() : &begin);
    for (const Request& close : closes)
        requests.push_back(&close);
    requests.push_back(&declare);
    requests.push_back(&fetch);
    if (inTransaction)
        requests.push_back(&releaseRequest());
    std::vector<PGresult*> results = pipeline(requests);
    const bool refused = settleCloses(results, at + 1);
    PGresult* failed = nullptr;
    // Only the first failure is taken out; the results after it are merely aborted ones.
    for (PGresult*& result : results) {
        if (!failed && !succeeded(result))
            std::swap(failed, result);
    }
    PGresult* batch = std::exchange(results[at + 2 + closes.size()], nullptr);
    for (PGresult* result : results)
        pgdb::pq::PQclear(result);
    if (!failed) {
        // The BEGIN stays open as the read transaction, until the last cursor declared in it
        // closes or endReading commits it.
        if (!inTransaction)
            m_readTransaction = true;
        return batch;
    }
    pgdb::pq::PQclear(batch);
    if (pgdb::pq::PQstatus(m_conn) == CONNECTION_OK) {
        if (inTransaction)
            undoStatement();
        else
            pgdb::pq::PQclear(roundTrip(m_conn, "ROLLBACK"));
    }
    if (refused) {
        // A cursor to close was gone already: the statement runs again
        // without it.
        pgdb::pq::PQclear(failed);
        // This runs again only after the undo or ROLLBACK, and with the refused close dropped from
        // m_pendingCloses.
        return declareCursor(declare, fetch, sql);
    }
    db::DbError error = PgErrors::translate(failed, m_conn, sql);
    pgdb::pq::PQclear(failed);
    throw error;
}

// fresh records whether the cursor was declared in the open transaction, so rollback() can drop
// its close along with the cursor.
void PgSession::closeCursor(PgStatement* statement, const QString& sql)
{
    Q_UNUSED(sql);
    const bool othersReading =
        std::any_of(m_cursors.begin(), m_cursors.end(), [statement](const PgStatement* c) {
            return c != statement && c->declaredInTransaction();
        });
    std::erase(m_cursors, statement);
    const QByteArray close = "CLOSE " + statement->cursorName();
    if (!m_readTransaction || othersReading) {
        // The transaction stays open (the caller's, or the read transaction
        // of the other lists), or there is none and the cursor holds
        // nothing: it is closed with the next statement.
        m_pendingCloses.push_back({close, statement->declaredInTransaction()});
        return;
    }
    // The read transaction's last cursor: closed, with the others left to
    // close, and the transaction committed in one round trip.
    static const QByteArray commitText("COMMIT");
    const Request commit{{}, &commitText};
    const Request closeRequest{{}, &close};
    const std::vector<Request> closes = closeRequests();
    std::vector<const Request*> requests;
    for (const Request& pending : closes)
        requests.push_back(&pending);
    requests.push_back(&closeRequest);
    requests.push_back(&commit);
    // The flags are cleared before sending, so a lost connection does not leave them set.
    m_readTransaction = false;
    m_guardHeld = false;
    // The cursors still listed were all declared outside the read transaction, and its commit is
    // about to happen.
    cursorsHeld();
    std::vector<PGresult*> results;
    try {
        results = pipeline(requests);
    } catch (const db::DbError&) {
        // The connection is gone: the next statement says so.
        return;
    }
    settleCloses(results, 0);
    // The COMMIT is the last request, so its result is the last one.
    const bool committed = succeeded(results.back());
    for (PGresult* result : results)
        pgdb::pq::PQclear(result);
    if (!committed && pgdb::pq::PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        pgdb::pq::PQclear(roundTrip(m_conn, "ROLLBACK"));
}

// Each request points at a text in m_pendingCloses, so that list must stay unchanged until the
// pipeline using them has returned; settleCloses replaces it only afterwards.
std::vector<PgSession::Request> PgSession::closeRequests() const
{
    std::vector<Request> requests;
    requests.reserve(m_pendingCloses.size());
    for (const PendingClose& pending : m_pendingCloses)
        requests.push_back({{}, &pending.text});
    return requests;
}

// The results from first on line up with m_pendingCloses in order. A close that was aborted, or
// got no result, is kept for the next round trip; one that ran is dropped, and one that failed
// also sets refused. Example: OK, error, aborted keeps only the third and returns true.
bool PgSession::settleCloses(const std::vector<PGresult*>& results, size_t first)
{
    bool refused = false;
    std::vector<PendingClose> kept;
    for (size_t i = 0; i < m_pendingCloses.size(); ++i) {
        PGresult* result = first + i < results.size() ? results[first + i] : nullptr;
        const ExecStatusType status =
            result ? pgdb::pq::PQresultStatus(result) : PGRES_PIPELINE_ABORTED;
        if (status == PGRES_PIPELINE_ABORTED)
            kept.push_back(m_pendingCloses[i]);
        else if (!succeeded(result))
            refused = true;
    }
    m_pendingCloses = std::move(kept);
    return refused;
}

// Does nothing without pending closes, without a working connection, or in an aborted transaction,
// and fails silently. After a refusal it undoes the savepoint and runs again; each pass drops at
// least the refused close, so the recursion ends.
void PgSession::flushCloses()
{
    if (m_pendingCloses.empty() || !m_conn || pgdb::pq::PQstatus(m_conn) != CONNECTION_OK)
        return;
    const PGTransactionStatusType status = pgdb::pq::PQtransactionStatus(m_conn);
    if (status != PQTRANS_IDLE && status != PQTRANS_INTRANS)
        return;
    const bool guarded = status == PQTRANS_INTRANS;
    if (guarded) {
        try {
            // The held guard is released first, a round trip of its own, so the closes are not
            // nested inside it.
            letGoOfHeldGuard();
        } catch (const db::DbError&) {
            return;
        }
    }
    const std::vector<Request> closes = closeRequests();
    std::vector<const Request*> requests;
    if (guarded)
        requests.push_back(&savepointRequest());
    for (const Request& close : closes)
        requests.push_back(&close);
    if (guarded)
        requests.push_back(&releaseRequest());
    std::vector<PGresult*> results;
    try {
        results = pipeline(requests);
    } catch (const db::DbError&) {
        return;
    }
    const bool refused = settleCloses(results, guarded ? 1 : 0);
    for (PGresult* result : results)
        pgdb::pq::PQclear(result);
    if (refused) {
        if (guarded)
            undoStatement();
        flushCloses();
    }
}

const PgSession::Request& PgSession::savepointRequest()
{
    preparedSavepoints();
    return m_savepoint;
}

const PgSession::Request& PgSession::releaseRequest()
{
    preparedSavepoints();
    return m_release;
}

// Tried once per session. A statement that cannot be prepared stays a plain text, and its request
// then has no name.
void PgSession::preparedSavepoints()
{
    if (m_savepointsTried)
        return;
    m_savepointsTried = true;
    // Every statement in a transaction runs under them: prepared once, the
    // server does not parse them each time. Refused, they go as texts.
    m_savepoint = {{}, &savepointText};
    m_release = {{}, &releaseText};
    const QByteArray savepoint = m_tag + "savepoint";
    const QByteArray release = m_tag + "release";
    roundTripCount += 2;
    PGresult* first =
        pgdb::pq::PQprepare(m_conn, savepoint.constData(), savepointText.constData(), 0, nullptr);
    PGresult* second =
        pgdb::pq::PQprepare(m_conn, release.constData(), releaseText.constData(), 0, nullptr);
    if (succeeded(first))
        m_savepoint.name = savepoint;
    if (succeeded(second))
        m_release.name = release;
    pgdb::pq::PQclear(first);
    pgdb::pq::PQclear(second);
}

void PgSession::letGoOfHeldGuard()
{
    // The flag is cleared before the release, so a failing release leaves it cleared.
    if (!m_guardHeld)
        return;
    m_guardHeld = false;
    exec("RELEASE SAVEPOINT erp_statement");
}

void PgSession::undoStatement()
{
    // Its result is not checked, and afterwards no erp_statement savepoint is left.
    pgdb::pq::PQclear(roundTrip(m_conn, "ROLLBACK TO SAVEPOINT erp_statement; "
                                        "RELEASE SAVEPOINT erp_statement"));
}

// The error carries the statement text, read as Latin-1.
void PgSession::exec(const char* sql)
{
    if (!m_conn)
        throw db::DbError::notConnected();
    PGresult* result = roundTrip(m_conn, sql);
    if (succeeded(result)) {
        pgdb::pq::PQclear(result);
        return;
    }
    db::DbError error = PgErrors::translate(result, m_conn, QString::fromLatin1(sql));
    pgdb::pq::PQclear(result);
    throw error;
}

void PgSession::endReading()
{
    if (!m_readTransaction)
        return;
    m_readTransaction = false;
    m_guardHeld = false;
    exec("COMMIT");
    cursorsHeld();
}

// After a commit no pending close belongs to an open transaction any more, so a later rollback
// keeps them all.
void PgSession::cursorsHeld()
{
    for (PgStatement* cursor : m_cursors)
        cursor->heldOverCommit();
    for (PendingClose& pending : m_pendingCloses)
        pending.fresh = false;
}

void PgSession::addCursor(PgStatement* statement)
{
    // The order is kept and duplicates are not checked.
    m_cursors.push_back(statement);
}

void PgSession::removeCursor(PgStatement* statement)
{
    std::erase(m_cursors, statement);
    // Removing the last cursor declared in the read transaction commits it.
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

// The read transaction is committed first, so the user's BEGIN starts a transaction of its own
// instead of landing inside it.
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
    // Releasing a savepoint also releases every savepoint made after it, so the held guard goes
    // first; otherwise its later release would take the user's savepoint with it.
    letGoOfHeldGuard();
    exec(QByteArray("SAVEPOINT ").append(name).constData());
}

void PgSession::rollbackToSavepoint(const char* name)
{
    // The rollback may drop cursors left to close: they are closed first.
    flushCloses();
    // The rollback is followed by a release, so the named savepoint is gone afterwards.
    letGoOfHeldGuard();
    exec(QByteArray("ROLLBACK TO SAVEPOINT ")
             .append(name)
             .append("; RELEASE SAVEPOINT ")
             .append(name)
             .constData());
}

void PgSession::releaseSavepoint(const char* name)
{
    letGoOfHeldGuard();
    exec(QByteArray("RELEASE SAVEPOINT ").append(name).constData());
}

void PgSession::commit()
{
    // Without a user transaction a commit does nothing.
    if (!m_userTransaction)
        return;
    m_userTransaction = false;
    m_guardHeld = false;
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
    m_guardHeld = false;
    exec("ROLLBACK");
    // The rollback dropped the cursors declared in the transaction.
    std::erase_if(m_pendingCloses, [](const PendingClose& pending) { return pending.fresh; });
}

} // namespace pgdb
