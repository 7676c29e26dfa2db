#include "PgConnection.h"

#include "PgDriver.h"
#include "PgErrors.h"
#include "PgSchema.h"
#include "platform/db/DatabaseName.h"
#include "platform/db/DbError.h"
#include "platform/db/Driver.h"
#include "platform/erpdb/ErpSchema.h"

#include "LibPq.h"
#include <mutex>

namespace pgdb {

namespace {

void run(PGconn* conn, const char* sql)
{
    PGresult* result = pgdb::pq::PQexec(conn, sql);
    const ExecStatusType status = pgdb::pq::PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        pgdb::pq::PQclear(result);
        return;
    }
    db::DbError error = PgErrors::translate(result, conn, QString::fromUtf8(sql));
    pgdb::pq::PQclear(result);
    throw error;
}

// Oracle's SYSDATE is the server's clock to the second; `erpdb clock` moves
// it for trials by the database setting erp.clock_offset_days. ALTER
// SESSION's settings are kept as the session's erp.* settings.
constexpr const char* dialectFunctions = R"sql(
CREATE OR REPLACE FUNCTION public.erp_sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
  SELECT date_trunc('second', localtimestamp
         + coalesce(nullif(current_setting('erp.clock_offset_days', true), '')::float8, 0)
           * interval '1 day')::timestamp(0)
$$;
CREATE OR REPLACE FUNCTION public.erp_alter_session(name text, value text) RETURNS text
LANGUAGE sql AS $$
  SELECT set_config('erp.' || lower(name), coalesce(value, ''), false)
$$;
)sql";

} // namespace

db::NativeHandle PgConnection::openNative(const QString& url)
{
    db::DatabaseName::refusePassword(url);
    const QByteArray text = url.toUtf8();
    PGconn* conn = pgdb::pq::PQconnectdb(text.constData());
    if (!conn || pgdb::pq::PQstatus(conn) != CONNECTION_OK) {
        const QString reason = conn ? QString::fromUtf8(pgdb::pq::PQerrorMessage(conn)).simplified()
                                    : QStringLiteral("out of memory");
        pgdb::pq::PQfinish(conn);
        throw db::DbError::couldNotResolveService(
            QStringLiteral("(%1: %2)").arg(db::DatabaseName::shown(url), reason));
    }
    // The server's notices (a DROP ... IF EXISTS that found nothing) are no
    // errors and go nowhere: the module has no console.
    pgdb::pq::PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    try {
        if (pgdb::pq::PQsetClientEncoding(conn, "UTF8") != 0)
            throw PgErrors::fromConnection(conn);
        // No JIT: the module's statements are short, and compiling the
        // large ones (a list's forty joins) costs seconds they never win back.
        // Joins run in the order written, as the statements were written for
        // Oracle: the driving table first, then lookups by key. Searching the
        // orders of the list's sixty joins took the planner 40-200 ms, and
        // its choice ran three times slower than the written one.
        run(conn, "SET search_path TO \"$user\", public, oracle, pg_catalog; "
                  "SET DateStyle TO 'ISO, YMD'; SET IntervalStyle TO postgres; "
                  "SET lock_timeout TO 5000; SET jit TO off; SET join_collapse_limit TO 1");
        PGresult* found =
            pgdb::pq::PQexec(conn, "SELECT to_regprocedure('public.erp_sysdate()') IS NOT NULL "
                                   "AND to_regprocedure('public.erp_alter_session(text,text)') "
                                   "IS NOT NULL");
        const bool present = pgdb::pq::PQresultStatus(found) == PGRES_TUPLES_OK &&
                             pgdb::pq::PQntuples(found) == 1 &&
                             pgdb::pq::PQgetvalue(found, 0, 0)[0] == 't';
        pgdb::pq::PQclear(found);
        if (!present)
            installDialectFunctions(conn);
        // A database of the layout before this one gets the change history
        // when a session that owns its tables opens it; others go on without.
        if (PgSchema::storedVersion(conn) == PgSchema::version() - 1 && PgSchema::mayUpgrade(conn))
            PgSchema::upgrade(conn);
    } catch (...) {
        pgdb::pq::PQfinish(conn);
        throw;
    }
    return conn;
}

void PgConnection::closeNative(db::NativeHandle handle)
{
    pgdb::pq::PQfinish(static_cast<PGconn*>(handle));
}

void PgConnection::installDialectFunctions(db::NativeHandle handle)
{
    run(static_cast<PGconn*>(handle), dialectFunctions);
}

void PgConnection::removeDialectFunctions(db::NativeHandle handle)
{
    run(static_cast<PGconn*>(handle),
        "DROP FUNCTION IF EXISTS public.erp_sysdate(); "
        "DROP FUNCTION IF EXISTS public.erp_alter_session(text, text)");
}

QString PgConnection::runDueJobs(db::NativeHandle handle, bool& failed)
{
    auto* conn = static_cast<PGconn*>(handle);
    PGresult* result = pgdb::pq::PQexec(conn, "CALL public.erpdb_run_jobs()");
    if (pgdb::pq::PQresultStatus(result) != PGRES_TUPLES_OK || pgdb::pq::PQntuples(result) != 1) {
        const db::DbError error =
            PgErrors::translate(result, conn, QStringLiteral("CALL public.erpdb_run_jobs()"));
        pgdb::pq::PQclear(result);
        throw error;
    }
    const QString report = QString::fromUtf8(pgdb::pq::PQgetvalue(result, 0, 0));
    failed = QByteArray(pgdb::pq::PQgetvalue(result, 0, 1)) == "t";
    pgdb::pq::PQclear(result);
    return report;
}

void PgConnection::setLockTimeout(db::NativeHandle handle, int milliseconds)
{
    const QByteArray sql = "SET lock_timeout TO " + QByteArray::number(milliseconds);
    run(static_cast<PGconn*>(handle), sql.constData());
}

void PgConnection::setClockOffset(db::NativeHandle handle, double days)
{
    auto* conn = static_cast<PGconn*>(handle);
    const QByteArray value = QByteArray::number(days, 'g', 17);
    // An ERP database keeps it in ERPDB_SETTING, where its clock reads it.
    PGresult* found =
        pgdb::pq::PQexec(conn, "SELECT to_regclass('public.erpdb_setting') IS NOT NULL");
    const bool schema = pgdb::pq::PQresultStatus(found) == PGRES_TUPLES_OK &&
                        pgdb::pq::PQntuples(found) == 1 &&
                        pgdb::pq::PQgetvalue(found, 0, 0)[0] == 't';
    pgdb::pq::PQclear(found);
    if (schema) {
        const char* values[] = {value.constData()};
        PGresult* written =
            days == 0.0
                ? pgdb::pq::PQexec(
                      conn, "DELETE FROM public.ERPDB_SETTING WHERE NAME = 'CLOCK_OFFSET_DAYS'")
                : pgdb::pq::PQexecParams(
                      conn,
                      "INSERT INTO public.ERPDB_SETTING (NAME, VALUE) VALUES "
                      "('CLOCK_OFFSET_DAYS', $1) ON CONFLICT (NAME) DO UPDATE SET "
                      "VALUE = EXCLUDED.VALUE",
                      1, nullptr, values, nullptr, nullptr, 0);
        const bool ok = pgdb::pq::PQresultStatus(written) == PGRES_COMMAND_OK;
        if (!ok) {
            const db::DbError error = PgErrors::translate(
                written, conn, QStringLiteral("ERPDB_SETTING CLOCK_OFFSET_DAYS"));
            pgdb::pq::PQclear(written);
            throw error;
        }
        pgdb::pq::PQclear(written);
        return;
    }
    // The database's setting, for the sessions to come, and this session's.
    const QByteArray sql =
        days == 0.0 ? QByteArray("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I RESET "
                                 "erp.clock_offset_days', current_database()); END $$; "
                                 "RESET erp.clock_offset_days")
                    : "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET erp.clock_offset_days "
                      "= %L', current_database(), '" +
                          value + "'); END $$; SET erp.clock_offset_days = '" + value + "'";
    run(conn, sql.constData());
}

QStringList PgConnection::missing(db::NativeHandle handle)
{
    auto* conn = static_cast<PGconn*>(handle);
    QStringList problems;
    auto ask = [conn](const char* sql, const QByteArray& value) {
        const char* values[] = {value.constData()};
        PGresult* r = pgdb::pq::PQexecParams(conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
        const bool yes = pgdb::pq::PQresultStatus(r) == PGRES_TUPLES_OK &&
                         pgdb::pq::PQntuples(r) == 1 && pgdb::pq::PQgetvalue(r, 0, 0)[0] == 't';
        pgdb::pq::PQclear(r);
        return yes;
    };
    for (const char* extension : {"orafce", "pg_cron"}) {
        if (!ask("SELECT count(*) > 0 FROM pg_extension WHERE extname = $1", extension))
            problems << QStringLiteral("the database lacks the extension %1").arg(extension);
    }
    for (const char* function : {"public.erp_sysdate()", "public.erp_alter_session(text,text)"}) {
        if (!ask("SELECT to_regprocedure($1) IS NOT NULL", function))
            problems << QStringLiteral("the database lacks the function %1").arg(function);
    }
    for (const QString& schema : erpdb::ErpSchema::schemas()) {
        if (!ask("SELECT count(*) > 0 FROM pg_namespace WHERE nspname = lower($1)",
                 schema.toUtf8()))
            problems << QStringLiteral("the database lacks the schema %1").arg(schema);
    }
    return problems;
}

void PgConnection::registerDriver()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::registerDriver(QStringLiteral("PGDB"), [] { return std::make_unique<PgDriver>(); });
    });
}

} // namespace pgdb
