// Compares the module's data layer (db::Query, Dataset, UpdateSql through the
// ERPDB driver) with raw SQLite doing the same database work on the same
// translated SQL, and prints their ratio. Medians of several repetitions.
// With --server URL, the same works run on the server (the PGDB driver)
// against raw libpq: prepared statements of the text the dialect gives, the
// same binds, the same rows read.
//
// Also the cost of the change history: the save of a changed parameter row
// through the module, recorded, against the same save without the history's
// triggers (a copy of the database where they are dropped; on the server, the
// same database with them disabled, given as --history URL of an ERP database
// the session owns). Its limit is a ratio of 1.20.
//
//   bench_data_layer [RUNS [ROWS]] [--server URL] [--history URL]

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/erpdb/OracleDialect.h"
#include "platform/erpdb/SchemaNames.h"
#include "platform/pgdb/PgConnection.h"

#include "RawPq.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// Rows of the table; a smaller count (second argument) serves profiling runs.
int totalRows = 1000000;
// Each run of either update side touches ids 1 to this count, so main never lets ROWS fall below
// it and every updated id exists.
constexpr int updates = 10000;
const QString alias = QStringLiteral("Bench");
// Both sides read in id order, so a limited read stops on the same rows on each side.
const QString selectAll = QStringLiteral("select b.* from kavro_pcp.bench b order by b.id");
// The raw sides bind by position in the order the names appear: the new value first, then the id.
const QString updateSql =
    QStringLiteral("update kavro_pcp.bench set valor = :VALOR where id = :OLD_ID");

// ROW and DONE pass as well, because the results of sqlite3_step go through here too; any other
// code ends the program with status 1 and the connection's message.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Sorts a copy and takes the upper middle: {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives v[2] = 3.
// Callers always hold at least one time, since repetitions is at least 1.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall time of `work` in milliseconds, from nanoseconds: 1,500,000 ns gives 1.5.
double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The trailing BEGIN opens the transaction that the COMMIT below ends, so the million inserts
// commit once instead of once each.
void fill(sqlite3* db)
{
    check(sqlite3_exec(db,
                       "CREATE TABLE KAVRO_PCP__BENCH (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), "
                       "VALOR NUMBER(15,4), DATA DATE); BEGIN",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO KAVRO_PCP__BENCH VALUES (?, ?, ?, ?)", -1, &stmt,
                             nullptr),
          db);
    for (int i = 1; i <= totalRows; ++i) {
        const QByteArray name = "Produto " + QByteArray::number(i);
        sqlite3_bind_int(stmt, 1, i);
        sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // VALOR is i * 0.25 (i = 3 gives 0.75); DATA is the number 45000 + i % 1000 + 0.5 (i =
        // 1234 gives 45234.5), which fillServer turns into the same count of days after its base
        // timestamp.
        sqlite3_bind_double(stmt, 3, i * 0.25);
        sqlite3_bind_double(stmt, 4, 45000 + i % 1000 + 0.5);
        check(sqlite3_step(stmt), db);
        // Reset lets the one prepared insert run again; every binding is overwritten on the next
        // row.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Reads every column of a row the way a consumer of each side would.
volatile double sink = 0;

// A negative limit reads to the end. The limit is tested before stepping, so a limit of 100 steps
// exactly 100 rows and never a 101st.
void rawRead(sqlite3* db, const QByteArray& sql, int limit)
{
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), db);
    int n = 0;
    while ((limit < 0 || n < limit) && sqlite3_step(stmt) == SQLITE_ROW) {
        // Each value is checked for null, as any reader of these columns must.
        double acc = 0;
        // Columns 0, 2 and 3 are ID, VALOR and DATA, read as numbers; column 1, NOME, is read as
        // text below.
        for (int c : {0, 2, 3}) {
            if (sqlite3_column_type(stmt, c) != SQLITE_NULL)
                acc += sqlite3_column_double(stmt, c);
        }
        if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            acc += QString::fromUtf8(text, sqlite3_column_bytes(stmt, 1)).size();
        }
        // A write to a volatile, which the compiler must keep, so the values read cannot be
        // dropped as unused.
        sink = sink + acc;
        ++n;
    }
    sqlite3_finalize(stmt);
}

// The fields are looked up once, before the loop, as a program reading many rows would.
void moduleRead(int limit)
{
    db::Query query(alias, {selectAll});
    query.open();
    db::Field* id = query.fieldByName(QStringLiteral("ID"));
    db::Field* name = query.fieldByName(QStringLiteral("NOME"));
    db::Field* value = query.fieldByName(QStringLiteral("VALOR"));
    db::Field* date = query.fieldByName(QStringLiteral("DATA"));
    int n = 0;
    while (!query.eof() && (limit < 0 || n < limit)) {
        // The date's day stands for the date's use, as rawValues reads the day's two digits on the
        // server.
        double acc = id->asFloat() + value->asFloat() + date->asDateTime().date().day();
        acc += name->asString().size();
        sink = sink + acc;
        query.next();
        ++n;
    }
}

// BEGIN IMMEDIATE takes the write lock at once, and all the updates share one transaction, as the
// module's applied cache does.
void rawUpdate(sqlite3* db, const QByteArray& sql, double delta)
{
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), db);
    for (int i = 1; i <= updates; ++i) {
        sqlite3_bind_double(stmt, 1, i * 0.25 + delta);
        // The id is bound as a double because ID is a NUMBER column.
        sqlite3_bind_double(stmt, 2, i);
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Edits the rows outside the timing; times applying the cache in one transaction.
double moduleUpdate(double delta)
{
    // Only applying the cache is timed; the edits and posts above only fill the cache.
    db::UpdateSql update;
    update.setDatabaseName(alias);
    update.setSql(db::UpdateKind::Modify, {updateSql});
    // Only the rows the raw side updates, ids 1 to 10,000.
    db::Query query(alias, {QStringLiteral("select b.* from kavro_pcp.bench b where b.id <= "
                                           "%1 order by b.id")
                                .arg(updates)});
    query.setCachedUpdates(true);
    query.setUpdateObject(&update);
    query.open();
    db::Field* value = query.fieldByName(QStringLiteral("VALOR"));
    db::Field* id = query.fieldByName(QStringLiteral("ID"));
    while (!query.eof()) {
        query.edit();
        value->setValue(id->asFloat() * 0.25 + delta);
        query.post();
        query.next();
    }
    // The connection of this alias must already be attached; main and onServer attach it before
    // any work runs.
    db::Connection& connection = db::Connection::byAlias(alias);
    return timeMs([&] {
        db::TransactionGuard guard(connection);
        query.applyUpdates();
        guard.commit();
        // The cache is let go only after the commit has gone through.
        query.commitUpdates();
    });
}

// --- the server ---------------------------------------------------------------

void fillServer(RawPq& raw)
{
    // Dropping the table first lets a second run start from the same rows.
    raw.exec("SET client_min_messages = warning");
    raw.exec("CREATE SCHEMA IF NOT EXISTS kavro_pcp");
    raw.exec("DROP TABLE IF EXISTS kavro_pcp.bench");
    raw.exec("CREATE TABLE kavro_pcp.bench (id numeric PRIMARY KEY, nome varchar(40), "
             "valor numeric(15,4), data timestamp(0))");
    // The same values as fill, made on the server by generate_series instead of a million round
    // trips.
    raw.exec("INSERT INTO kavro_pcp.bench SELECT i, 'Produto ' || i, i * 0.25, "
             "timestamp '1899-12-30' + (45000 + i % 1000 + 0.5) * interval '1 day' "
             "FROM generate_series(1, " +
             QByteArray::number(totalRows) + ") i");
    // Fresh statistics, so the first timed reads do not pay for the load just made.
    raw.exec("VACUUM ANALYZE kavro_pcp.bench");
}

// Reads the values of a row of the result as a program would use them: the
// numbers as doubles, the date's day, the text as a string.
void rawValues(PGresult* result, int r)
{
    double acc = 0;
    for (int c : {0, 2}) {
        if (!PQgetisnull(result, r, c))
            acc += std::strtod(PQgetvalue(result, r, c), nullptr);
    }
    if (!PQgetisnull(result, r, 3)) {
        // Characters 8 and 9 hold the day: for a text whose day is 17 this adds 1 * 10 + 7 = 17.
        const char* date = PQgetvalue(result, r, 3); // yyyy-mm-dd hh:mm:ss
        acc += (date[8] - '0') * 10 + (date[9] - '0');
    }
    if (!PQgetisnull(result, r, 1))
        acc += QString::fromUtf8(PQgetvalue(result, r, 1), PQgetlength(result, r, 1)).size();
    sink = sink + acc;
}

// The first `limit` rows through a cursor, as a program that must not read
// the rest does; all rows in one result when limit < 0.
void rawPqRead(RawPq& raw, const QByteArray& sql, int limit)
{
    // All rows in one prepared execution; RawPq keeps the statement, so only the first call
    // prepares it.
    if (limit < 0) {
        PGresult* result = raw.run(raw.prepared(sql, {}), {});
        const int rows = PQntuples(result);
        for (int r = 0; r < rows; ++r)
            rawValues(result, r);
        PQclear(result);
        return;
    }
    // The cursor lives only inside a transaction, which is why the read is framed by BEGIN and
    // COMMIT.
    raw.exec("BEGIN");
    // The limit is part of the FETCH text, so each limit gets its own prepared statement.
    PQclear(raw.run(raw.prepared("DECLARE raw_cursor NO SCROLL CURSOR FOR " + sql, {}), {}));
    PGresult* result = raw.run(
        raw.prepared("FETCH FORWARD " + QByteArray::number(limit) + " FROM raw_cursor", {}), {});
    const int rows = PQntuples(result);
    for (int r = 0; r < rows; ++r)
        rawValues(result, r);
    PQclear(result);
    // Closing before COMMIT frees the name raw_cursor for the next call.
    raw.exec("CLOSE raw_cursor");
    raw.exec("COMMIT");
}

// The module binds both values as numbers (numeric, in their shortest text).
void rawPqUpdate(RawPq& raw, const QByteArray& sql, double delta)
{
    raw.exec("BEGIN");
    // 1700 is PostgreSQL's numeric type, for both the value and the id.
    const QByteArray name = raw.prepared(sql, {1700, 1700});
    for (int i = 1; i <= updates; ++i) {
        // Seventeen significant digits give back the same double on the server, for instance 3 *
        // 0.25 + 1 as 1.75.
        const QByteArray value = QByteArray::number(i * 0.25 + delta, 'g', 17);
        const QByteArray id = QByteArray::number(i);
        PQclear(raw.run(name, {value.constData(), id.constData()}));
    }
    raw.exec("COMMIT");
}

void report(const char* name, const std::vector<double>& module, const std::vector<double>& raw)
{
    const double m = median(module);
    const double r = median(raw);
    // The ratio is module over raw: above 1 the module is slower.
    std::printf("%-44s module %10.2f ms   raw %10.2f ms   ratio %5.2f\n", name, m, r, m / r);
    std::fflush(stdout);
}

// --- the change history ---------------------------------------------------------

constexpr int savesPerRun = 100;

// A parameter row's save as the module writes it: every column bound, the
// row found by its key, two values changed, committed.
class ParameterSave {
public:
    // Builds an update that sets every column of the row with id_parametros = 1 to a parameter of
    // its own name, such as "A = :A, B = :B", and binds the row's current values, so each save
    // writes the row back with only the two values run changes.
    explicit ParameterSave(const QString& connection) : m_alias(connection), m_save(connection, {})
    {
        db::Query row(connection, {QStringLiteral("select p.* from kavro_pcp.parametros p "
                                                  "where p.id_parametros = 1")});
        row.open();
        QStringList sets;
        for (int i = 0; i < row.fieldCount(); ++i) {
            const db::Field* field = row.field(i);
            sets << QStringLiteral("%1 = :%1").arg(field->name());
            m_values.push_back({field->name(), field->value(), field->type()});
        }
        m_save.setSql({QStringLiteral("update kavro_pcp.parametros set %1 where id_parametros = "
                                      ":OLD_ID_PARAMETROS")
                           .arg(sets.join(QStringLiteral(", ")))});
        for (const Value& v : m_values)
            m_save.paramByName(v.name).setValue(v.value, v.type);
        m_save.paramByName(QStringLiteral("OLD_ID_PARAMETROS")).setFloat(1);
    }

    // Saves 100 times, each in its own transaction. n keeps the values changing across rounds:
    // round 2, save 5 gives n = 205, a percentage of 1 + 11 * 0.25 = 3.75 and 205 % 89 + 1 = 28
    // days.
    double run(int round)
    {
        db::Connection& connection = db::Connection::byAlias(m_alias);
        return timeMs([&] {
            for (int i = 0; i < savesPerRun; ++i) {
                const int n = round * savesPerRun + i;
                m_save.paramByName(QStringLiteral("PERCENTUAL_VARIACAO_PESO"))
                    .setFloat(1 + (n % 97) * 0.25);
                m_save.paramByName(QStringLiteral("DIAS_LIMITE_PRODUCAO")).setFloat(n % 89 + 1);
                db::TransactionGuard guard(connection);
                m_save.execSql();
                guard.commit();
            }
        });
    }

private:
    // The row's values as read once at construction, with their field types, to bind them again
    // unchanged.
    struct Value {
        QString name;
        QVariant value;
        db::FieldType type;
    };
    QString m_alias;
    // Made without SQL; the constructor sets its text once the row's columns are known.
    db::Query m_save;
    std::vector<Value> m_values;
};

// Per save: a median run of 150 ms over 100 saves is 1.5 ms.
void reportHistory(const std::vector<double>& recorded, const std::vector<double>& plain)
{
    const double m = median(recorded) / savesPerRun;
    const double r = median(plain) / savesPerRun;
    std::printf("%-44s history %8.3f ms   without %8.3f ms   ratio %5.2f (limit 1.20)\n",
                "save a changed parameter row", m, r, m / r);
    std::fflush(stdout);
}

// Two demo databases, one without the history's triggers.
void historyEmbedded(const QString& folder, int repetitions)
{
    // Each database is a fresh file with its schema. For the plain one, every trigger whose name
    // matches the pattern is dropped by one exec of the group_concat'd DROP statements; the
    // backslash escape makes the escaped underscores match only themselves.
    const auto make = [&](const QString& name, const QString& connectionAlias, bool triggers) {
        const QString file = folder + u'/' + name;
        db::NativeHandle handle = erpdb::ErpConnection::createNative(file);
        erpdb::ErpSchema::initialize(handle, {}, true);
        if (!triggers) {
            auto* db = static_cast<sqlite3*>(handle);
            sqlite3_stmt* stmt = nullptr;
            check(sqlite3_prepare_v2(db,
                                     "SELECT group_concat('DROP TRIGGER \"' || name || '\"', "
                                     "';') FROM sqlite_master WHERE type = 'trigger' AND name "
                                     "LIKE '%\\_\\_TH_\\_%' ESCAPE '\\'",
                                     -1, &stmt, nullptr),
                  db);
            check(sqlite3_step(stmt), db);
            const QByteArray drops(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
            check(sqlite3_exec(db, drops.constData(), nullptr, nullptr, nullptr), db);
        }
        // Owned by the caller, which holds it in a unique_ptr.
        auto* connection = new db::Connection(connectionAlias, QStringLiteral("ERPDB"));
        connection->attach(handle);
        return connection;
    };
    std::unique_ptr<db::Connection> recorded(
        make(QStringLiteral("history.db"), QStringLiteral("History"), true));
    std::unique_ptr<db::Connection> plain(
        make(QStringLiteral("plain.db"), QStringLiteral("Plain"), false));
    ParameterSave withHistory(recorded->alias());
    ParameterSave without(plain->alias());
    // One unrecorded round each, to prepare the statements before any timing.
    withHistory.run(0);
    without.run(0);
    std::vector<double> m, r;
    // Alternating the two sides each round spreads any drift of the machine over both.
    for (int i = 1; i <= repetitions * 4; ++i) {
        m.push_back(withHistory.run(i));
        r.push_back(without.run(i));
    }
    reportHistory(m, r);
    for (db::Connection* connection : {recorded.get(), plain.get()}) {
        db::NativeHandle handle = connection->nativeHandle();
        // Detached before its handle is closed, so the connection never holds a closed handle.
        connection->detach();
        erpdb::ErpConnection::closeNative(handle);
    }
}

// One ERP database, its parameter row's update trigger enabled and disabled in turn.
void historyServer(const QString& url, int repetitions)
{
    pgdb::PgConnection::registerDriver();
    db::NativeHandle handle = pgdb::PgConnection::openNative(url);
    db::Connection connection(QStringLiteral("History"), QStringLiteral("PGDB"));
    connection.attach(handle);
    ParameterSave save(connection.alias());
    db::Query toggle(connection.alias(), {});
    // Toggles the one update trigger on the same table, so both sides save to the same database.
    const auto triggers = [&](bool on) {
        toggle.setSql({QStringLiteral("alter table kavro_pcp.parametros %1 trigger thu_parametros")
                           .arg(on ? QStringLiteral("enable") : QStringLiteral("disable"))});
        toggle.execSql();
    };
    save.run(0);
    std::vector<double> m, r;
    for (int i = 1; i <= repetitions * 4; ++i) {
        // Both sides get the same round number, so they write the same values.
        triggers(true);
        m.push_back(save.run(i));
        triggers(false);
        r.push_back(save.run(i));
    }
    // Left enabled, so the database records its history again after the bench.
    triggers(true);
    std::printf("on the server\n");
    reportHistory(m, r);
    connection.detach();
    pgdb::PgConnection::closeNative(handle);
}

} // namespace

int onServer(const QString& url, int repetitions)
{
    pgdb::PgConnection::registerDriver();
    // Each side on its own connection, both set up as the module sets its own.
    db::NativeHandle handle = pgdb::PgConnection::openNative(url);
    db::NativeHandle rawHandle = pgdb::PgConnection::openNative(url);
    // RawPq prepares its statements on this second connection only.
    RawPq raw(static_cast<PGconn*>(rawHandle));
    fillServer(raw);

    db::Connection connection(alias, QStringLiteral("PGDB"));
    connection.attach(handle);
    // Both statements as the server runs them: the dialect's text with :NAME turned into $1, $2.
    const QByteArray rawSelect = RawPq::serverText(selectAll);
    const QByteArray rawUpdateSql = RawPq::serverText(updateSql);

    // One read on each side first, to warm the server's cache and prepare the statements.
    rawPqRead(raw, rawSelect, 1000);
    moduleRead(1000);

    std::printf("on the server; raw: libpq with prepared statements\n");
    std::vector<double> m, r;
    // The short read runs four times as often to steady its median.
    for (int i = 0; i < repetitions * 4; ++i) {
        m.push_back(timeMs([] { moduleRead(100); }));
        r.push_back(timeMs([&] { rawPqRead(raw, rawSelect, 100); }));
    }
    report("open 1,000,000-row query, read first 100", m, r);

    m.clear();
    r.clear();
    for (int i = 0; i < repetitions; ++i) {
        m.push_back(timeMs([] { moduleRead(-1); }));
        r.push_back(timeMs([&] { rawPqRead(raw, rawSelect, -1); }));
    }
    report("read all 1,000,000 rows", m, r);

    m.clear();
    r.clear();
    for (int i = 0; i < repetitions; ++i) {
        // Opposite signs of delta make every run write values unlike the last run's.
        m.push_back(moduleUpdate(i + 1));
        r.push_back(timeMs([&] { rawPqUpdate(raw, rawUpdateSql, -(i + 1)); }));
    }
    report("apply 10,000 cached updates in one transaction", m, r);

    connection.detach();
    pgdb::PgConnection::closeNative(handle);
    // Dropped on the raw connection, after the module's has been detached and closed.
    raw.exec("DROP TABLE kavro_pcp.bench");
    pgdb::PgConnection::closeNative(rawHandle);
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString server;
    // --server without a URL ends with the usage message and status 2.
    if (const qsizetype at = args.indexOf(QStringLiteral("--server")); at >= 0) {
        server = args.value(at + 1);
        args.remove(at, 2);
        if (server.isEmpty()) {
            std::fputs("usage: bench_data_layer [RUNS [ROWS]] [--server URL] [--history URL]\n",
                       stderr);
            return 2;
        }
    }
    QString history;
    // --history is tested first below, so with both options only the history bench runs.
    if (const qsizetype at = args.indexOf(QStringLiteral("--history")); at >= 0) {
        history = args.value(at + 1);
        args.remove(at, 2);
    }
    // A RUNS of 0 or a non-number gives 1 repetition; none given gives 5. "3 5000" runs 3
    // repetitions over 10,000 rows, since ROWS is raised to updates.
    const int repetitions = !args.isEmpty() ? std::max(1, args.at(0).toInt()) : 5;
    if (args.size() > 1)
        totalRows = std::max(updates, args.at(1).toInt());
    if (!history.isEmpty()) {
        historyServer(history, repetitions);
        return 0;
    }
    if (!server.isEmpty())
        return onServer(server, repetitions);

    // The temporary directory and every database in it are removed when main returns.
    QTemporaryDir dir;
    erpdb::ErpConnection::registerDriver();
    // The history bench runs on its own two files before the big table is made.
    historyEmbedded(dir.path(), repetitions);
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    erpdb::ErpConnection::registerDriver();
    db::NativeHandle handle = erpdb::ErpConnection::createNative(file);
    auto* raw = static_cast<sqlite3*>(handle);
    fill(raw);

    db::Connection connection(alias, QStringLiteral("ERPDB"));
    connection.attach(handle);

    // The raw side runs what the module would: the dialect's translation with the names in their
    // stored form.
    const erpdb::OracleDialect dialect;
    const QByteArray rawSelect =
        erpdb::SchemaNames::toStored(dialect.translate(selectAll).sql).toUtf8();
    const QByteArray rawUpdateSql =
        erpdb::SchemaNames::toStored(dialect.translate(updateSql).sql).toUtf8();

    // Warm the page cache and the statement caches once on each side.
    rawRead(raw, rawSelect, 1000);
    moduleRead(1000);

    std::vector<double> m, r;
    for (int i = 0; i < repetitions * 4; ++i) {
        m.push_back(timeMs([] { moduleRead(100); }));
        r.push_back(timeMs([&] { rawRead(raw, rawSelect, 100); }));
    }
    report("open 1,000,000-row query, read first 100", m, r);

    m.clear();
    r.clear();
    for (int i = 0; i < repetitions; ++i) {
        m.push_back(timeMs([] { moduleRead(-1); }));
        r.push_back(timeMs([&] { rawRead(raw, rawSelect, -1); }));
    }
    report("read all 1,000,000 rows", m, r);

    m.clear();
    r.clear();
    for (int i = 0; i < repetitions; ++i) {
        m.push_back(moduleUpdate(i + 1));
        r.push_back(timeMs([&] { rawUpdate(raw, rawUpdateSql, -(i + 1)); }));
    }
    report("apply 10,000 cached updates in one transaction", m, r);

    // Detached before the handle is closed, as on the server.
    connection.detach();
    erpdb::ErpConnection::closeNative(handle);
    return 0;
}
