#pragma once

#include "platform/db/Driver.h"
#include "platform/erpdb/BlockStatement.h"
#include "platform/erpdb/OracleDialect.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace erpdb {
class StatementTrace;
}

namespace pgdb {

class PgStatement;

// One server connection as the driver uses it: the translation of each
// statement text and its prepared statements, kept for reuse, the
// transaction commands and the cursors lists read through.
//
// Rows are read through cursors (DECLARE ... WITH HOLD, then FETCH in
// batches), so a list over a million rows reads its first batch only. A
// cursor lives in a transaction: outside the caller's own, the session opens
// a read transaction for it and commits that when its last cursor is done or
// before anything writes. The commit of a transaction that declared a cursor
// keeps the cursor (WITH HOLD): the server computes its remaining rows then,
// and the list goes on reading them. A reader takes no lock that keeps a
// writer waiting (PostgreSQL's readers never block writers); each statement
// reads the data as it was when it started, as on Oracle.
class PgSession : public erpdb::BlockSession, public std::enable_shared_from_this<PgSession> {
public:
    // What every prepared statement of one text has in common.
    struct Shape {
        int id = 0;
        QString original;           // the Oracle text
        QByteArray sql;             // the server text, :NAME as $n
        QStringList parameterNames; // unique, without the colon
        bool rows = false;          // read through a cursor
        // Its last run gave less than a first batch: it runs as a plain
        // statement, its rows capped one beyond a batch (`limited`), and
        // through a cursor again when it gives more.
        bool small = false;
        QByteArray limited;
        bool cacheable = true;
        // Prepared statements by the type OIDs of their binds.
        QHash<QByteArray, QByteArray> prepared;
        // Cursor names in use, by slot: a cursor is named after its shape
        // and slot, so its DECLARE is prepared once per slot.
        std::vector<bool> busySlots;
        // Dates read, by their text: a list's rows repeat few dates, and
        // each is made a local date-time once.
        QHash<QByteArray, QDateTime> dates;
    };

    // `owned`: the session closes the connection when it closes.
    PgSession(pg_conn* conn, bool owned);
    ~PgSession() override;
    PgSession(const PgSession&) = delete;
    PgSession& operator=(const PgSession&) = delete;

    pg_conn* conn() const { return m_conn; }
    // Prefix of the names this session gives its statements and cursors.
    const QByteArray& tag() const { return m_tag; }
    void close();

    const erpdb::OracleDialect& dialect() const override { return m_dialect; }
    // A statement, or an anonymous block run step by step as on the
    // embedded database; traced when the trace is on.
    std::unique_ptr<db::DriverStatement> prepare(const QString& sql, bool inBlock = false) override;
    // Sets `name` to the statement prepared for `server` text and bind
    // `types`, preparing it the first time (once per text and bind types on
    // this connection). Gives the failed result when the server refuses it.
    pg_result* prepareOnce(Shape& shape, const QByteArray& server,
                           const std::vector<unsigned>& types, QByteArray& name);
    int takeCursorSlot(Shape& shape);
    void releaseCursorSlot(Shape& shape, int slot);

    // One statement as the session sends it: a prepared one by its name, or
    // a text with its binds.
    struct Request {
        QByteArray name; // the prepared statement; empty: `text` itself
        const QByteArray* text = nullptr;
        int count = 0;
        const unsigned* types = nullptr;
        const char* const* values = nullptr;
    };
    // The request of a prepared statement of `shape` for `server` text,
    // preparing it the first time (under a savepoint of its own in a
    // transaction); throws the server's refusal, translated.
    Request preparedRequest(Shape& shape, const QByteArray& server,
                            const std::vector<unsigned>& types, const QString& sql);

    // Runs `request` as one statement: inside a transaction under a
    // savepoint, so that a failing statement undoes itself alone, as on
    // Oracle, and the transaction goes on. The savepoint, the statement and
    // the savepoint's release go to the server together, in one round trip.
    // A failed result is translated, after the savepoint is rolled back, and
    // thrown; `sql` names the failure. A `pure` read (the module's own
    // SELECT, not a block's call) keeps its savepoint for the reads after
    // it, which then run alone: as none of them changes anything, a failing
    // one rolls back to it. The next statement of another kind lets go of it
    // in the same round trip as its own.
    pg_result* run(const Request& request, const QString& sql, bool pure = false);
    // Declares a cursor and reads its first batch. Outside a transaction
    // the read transaction is begun, the cursor declared and its first batch
    // fetched in one round trip.
    pg_result* declareCursor(const Request& declare, const Request& fetch, const QString& sql);
    // Closes a statement's cursor; the last cursor of the read transaction
    // closes and commits it in one round trip. Any other cursor is closed
    // with the session's next statement, in its round trip: a small read in a
    // save costs one round trip, as a plain statement does.
    void closeCursor(PgStatement* statement, const QString& sql);
    // Closes the cursors left to close now (before a rollback to a savepoint
    // might drop them).
    void flushCloses();
    // Runs a text of its own (transaction commands, CLOSE) outside any
    // savepoint; throws on failure.
    void exec(const char* sql);

    // A statement that writes in autocommit runs on its own: the read
    // transaction is committed first.
    void endReading();
    // Commits the read transaction once no cursor declared in it is left.
    void settleReading();
    void addCursor(PgStatement* statement);
    void removeCursor(PgStatement* statement);

    bool inTransaction() const override { return m_userTransaction; }
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    void savepoint(const char* name) override;
    void rollbackToSavepoint(const char* name) override;
    void releaseSavepoint(const char* name) override;

    // Statements prepared on the server by every session of the process: a
    // test reads it to see a text prepared once.
    static int preparedCount() { return s_prepared.load(); }
    // Round trips to the server of every session of the process: a test
    // reads it to see what a statement costs.
    static int roundTrips();

private:
    std::shared_ptr<Shape> shapeFor(const QString& sql);
    // Sends the requests in one round trip and gives their results, one
    // each (those skipped after a failure are PGRES_PIPELINE_ABORTED).
    std::vector<pg_result*> pipeline(const std::vector<const Request*>& requests);
    void cursorsHeld();
    // Rolls back the statement's savepoint after its failure.
    void undoStatement();
    // The savepoint each statement in a transaction runs under, and its
    // release.
    const Request& savepointRequest();
    const Request& releaseRequest();
    void preparedSavepoints();
    // The pending closes as requests, to go ahead of a statement.
    std::vector<Request> closeRequests() const;
    // After a pipeline that sent closeRequests() from `first` on: forgets the
    // closes the server ran, or refused (the cursor was gone), and keeps
    // those it skipped. Gives whether one was refused.
    bool settleCloses(const std::vector<pg_result*>& results, size_t first);

    pg_conn* m_conn;
    bool m_owned;
    erpdb::OracleDialect m_dialect;
    std::shared_ptr<erpdb::StatementTrace> m_trace;
    int m_nextShape = 0;
    QHash<QString, std::shared_ptr<Shape>> m_shapes;
    QByteArray m_tag; // prefix of this session's names on the connection
    int m_nextStatement = 0;
    bool m_userTransaction = false;
    bool m_readTransaction = false;
    // A savepoint with only pure reads after it.
    bool m_guardHeld = false;
    // Releases the held savepoint before anything that must not be rolled
    // back with the reads, or that a rollback to it would drop.
    void letGoOfHeldGuard();
    std::vector<PgStatement*> m_cursors;
    // Cursors done with, closed with the next statement.
    struct PendingClose {
        QByteArray text; // CLOSE name
        bool fresh;      // declared in the transaction now open
    };
    std::vector<PendingClose> m_pendingCloses;
    bool m_savepointsTried = false;
    Request m_savepoint;
    Request m_release;
    static std::atomic<int> s_prepared;
};

} // namespace pgdb
