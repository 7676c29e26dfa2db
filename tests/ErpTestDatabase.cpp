/*
 * Gives each test an ERP database on one of two backends, and helpers to query it and compare its
 * contents. On the embedded backend the fixture opens or creates an SQLite database, in a file or
 * in memory, and builds the schema in it. On the server backend a process-wide Server singleton
 * copies a per-process template into a fresh PostgreSQL database, or reuses one derived from a
 * file name, and a db::Connection under the alias adopts the native handle. The query helpers go
 * through prepare() and the data layer, while everyRow() reads the native handle directly.
 */
#include "ErpTestDatabase.h"

#include "RecordedStatements.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/erpdb/DemoData.h"
#include "platform/erpdb/ErpConnection.h"
#include "platform/erpdb/ErpSchema.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/pgdb/PgSchema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <condition_variable>
#include <libpq-fe.h>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

// --- the server backend -----------------------------------------------------

QString serverUrl()
{
    return qEnvironmentVariable("ERPDB_TEST_PG_URL");
}

// The server URL with its database replaced.
QString urlOf(const QString& database)
{
    QString url = serverUrl();
    static const QRegularExpression path(QStringLiteral("^([a-z]+://[^/?]*/)([^?]*)"));
    return url.replace(path, QStringLiteral("\\1") + database);
}

void run(PGconn* conn, const QString& sql)
{
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    // Both status codes count as success because statements such as SELECT pg_advisory_lock return
    // rows; the message is copied before PQclear frees the result it belongs to, and the thrown
    // text starts with the statement.
    const bool ok =
        PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const QString message = QString::fromUtf8(PQresultErrorMessage(result)).simplified();
    PQclear(result);
    if (!ok)
        throw db::DbError(QStringLiteral("%1: %2").arg(sql, message));
}

// The process's connection to the server's scratch database, from which
// databases are made, and the templates it made. The templates are the
// process's own, so that a changed schema never meets an old copy; they go
// with the process. A test's database is dropped by a thread of its own:
// dropping waits for a checkpoint, which the next test need not wait for.
class Server {
public:
    static Server& instance()
    {
        // Built on first use and destroyed at process exit, which is when the templates are
        // dropped and the dropper thread is stopped.
        static Server server;
        return server;
    }

    ~Server()
    {
        // Templates are dropped on the admin connection before the dropper is told to stop; the
        // dropper drains its queue before it exits, so join waits for every queued drop.
        for (const QString& made : std::as_const(m_templates))
            drop(made);
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_dropper.join();
        PQfinish(m_admin);
    }

    // A new database holding the schema, and the demo rows on request.
    QString newDatabase(ErpTestDatabase::Content content)
    {
        // The process id keeps the names of parallel processes apart and the counter those of one
        // process, e.g. pid 4312's third database is erp_t4312_3; templates use the same prefix
        // with "schema" or "demo" instead of a number.
        const QString name =
            QStringLiteral("erp_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_made);
        create(name, content);
        return name;
    }

    // The database a file name stands for, made when missing.
    QString databaseOfFile(const QString& file, ErpTestDatabase::Content content)
    {
        // The first 16 hex digits of the path's MD5 name the database, so every process given the
        // same path reaches the same database; it is created only when pg_database lacks it, and
        // no fixture drops it.
        const QString name =
            QStringLiteral("erp_f_") +
            QString::fromLatin1(
                QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Md5).toHex().left(16));
        const QByteArray exists =
            QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name).toUtf8();
        PGresult* found = PQexec(m_admin, exists.constData());
        const bool there = PQntuples(found) == 1;
        PQclear(found);
        if (!there)
            create(name, content);
        return name;
    }

    // The name is queued under the mutex and the dropper woken; the caller does not wait for the
    // drop to happen.
    void dropLater(const QString& name)
    {
        {
            std::lock_guard lock(m_mutex);
            m_toDrop << name;
        }
        m_wake.notify_one();
    }

private:
    Server()
    {
        m_admin = connect(serverUrl());
        // The thread starts with the singleton and sleeps until a name is queued or the destructor
        // sets m_stopping.
        m_dropper = std::thread([this] { dropping(); });
    }

    static PGconn* connect(const QString& url)
    {
        PGconn* conn = PQconnectdb(url.toUtf8().constData());
        if (PQstatus(conn) != CONNECTION_OK) {
            const QString reason = QString::fromUtf8(PQerrorMessage(conn)).simplified();
            PQfinish(conn);
            throw db::DbError(QStringLiteral("no server at ERPDB_TEST_PG_URL: %1").arg(reason));
        }
        // With client_min_messages at warning the server does not send NOTICE-level messages to
        // this connection, such as those of DROP ... IF EXISTS on a missing database.
        run(conn, QStringLiteral("SET client_min_messages = warning"));
        return conn;
    }

    void create(const QString& name, ErpTestDatabase::Content content)
    {
        // A file copy of a small template is the quickest way to a database.
        run(m_admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                         .arg(name, templateOf(content)));
    }

    void drop(const QString& name) { dropOn(m_admin, name); }

    // The result is cleared unread; IF EXISTS makes a missing database no error, and WITH (FORCE)
    // ends other sessions still connected to it.
    static void dropOn(PGconn* conn, const QString& name)
    {
        const QByteArray sql =
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name).toUtf8();
        PQclear(PQexec(conn, sql.constData()));
    }

    void dropping()
    {
        // Opened on the first drop and kept for later ones; the admin connection is used by the
        // test thread, so the dropper needs one of its own.
        PGconn* conn = nullptr;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_toDrop.isEmpty(); });
            // The queue is empty here only when m_stopping is set, so every queued name is dropped
            // before the thread ends; the lock is released around each DROP so dropLater never
            // waits on one.
            if (m_toDrop.isEmpty())
                break;
            const QString name = m_toDrop.takeFirst();
            lock.unlock();
            if (!conn)
                conn = PQconnectdb(serverUrl().toUtf8().constData());
            dropOn(conn, name);
            lock.lock();
        }
        PQfinish(conn);
    }

    QString templateOf(ErpTestDatabase::Content content)
    {
        const bool demo = content == ErpTestDatabase::Content::Demo;
        // Cached per content in the matching member, so after a success each template is built
        // once per process; a failure leaves it empty and the next call starts again from the
        // drop.
        QString& made = demo ? m_demoTemplate : m_schemaTemplate;
        if (!made.isEmpty())
            return made;
        const QString name = QStringLiteral("erp_t%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(demo ? QStringLiteral("demo") : QStringLiteral("schema"));
        // Removes a leftover database of the same name from an earlier process that had this pid.
        drop(name);
        run(m_admin, QStringLiteral("CREATE DATABASE %1").arg(name));
        // Recorded before it is filled, so the destructor drops it even when filling throws.
        m_templates << name;
        PGconn* conn = connect(urlOf(name));
        try {
            // The schema's role is the server's, shared by every test
            // database: the processes of a parallel run make their schemas
            // one at a time, or their changes of the role collide ("tuple
            // concurrently updated"); one that still meets another program
            // making one tries again.
            run(m_admin, QStringLiteral("SELECT pg_advisory_lock(2407)"));
            // The guard releases the advisory lock on every way out of this block, including a
            // throw from schema creation; lock and unlock use the same key.
            struct Unlock {
                PGconn* admin;
                ~Unlock() { PQclear(PQexec(admin, "SELECT pg_advisory_unlock(2407)")); }
            } unlock{m_admin};
            // One retry on a DbError, for the collision the comment above describes; a second
            // failure propagates.
            try {
                pgdb::PgSchema::create(conn);
            } catch (const db::DbError&) {
                pgdb::PgSchema::create(conn);
            }
            if (demo)
                pgdb::PgSchema::fillDemo(conn);
            // Copies keep the statistics: without them the planner takes
            // seconds over the list's sixty joins.
            run(conn, QStringLiteral("ANALYZE"));
        } catch (...) {
            // The template's connection is closed before rethrowing, and made stays empty.
            PQfinish(conn);
            throw;
        }
        PQfinish(conn);
        made = name;
        return made;
    }

    PGconn* m_admin = nullptr;
    QString m_schemaTemplate;
    QString m_demoTemplate;
    QStringList m_templates;
    int m_made = 0;
    std::thread m_dropper;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QStringList m_toDrop;
    bool m_stopping = false;
};

// --- both backends ------------------------------------------------------------

// Points the query at the connection, sets its text and binds the values.
void prepare(db::Query& query, const QString& alias, const QString& sql, const QVariantMap& binds)
{
    // The alias picks the db::Connection the query runs on.
    query.setDatabaseName(alias);
    query.setSql(sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        db::Param& param = query.paramByName(it.key());
        const QVariant& value = it.value();
        // Types not listed, such as bool or QDate, reach the default branch and bind as their
        // toString() text, e.g. true binds as "true".
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            param.clear();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            param.setFloat(value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            param.setInteger(value.toLongLong());
            break;
        case QMetaType::QDateTime:
            param.setDateTime(value.toDateTime());
            break;
        default:
            param.setText(value.toString());
            break;
        }
    }
}

} // namespace

ErpTestDatabase::Backend ErpTestDatabase::backend()
{
    // Evaluated once, so the environment is read on the first call only and the choice holds for
    // the whole process; any value but "server" means embedded, and a server run without a URL
    // stops the process through qFatal.
    static const Backend chosen = [] {
        if (qEnvironmentVariable("ERPDB_TEST_BACKEND") != QLatin1String("server"))
            return Backend::Embedded;
        if (serverUrl().isEmpty())
            qFatal("ERPDB_TEST_BACKEND=server needs ERPDB_TEST_PG_URL (scripts/pg-server start)");
        return Backend::Server;
    }();
    return chosen;
}

ErpTestDatabase::ErpTestDatabase(Content content, const QString& alias, const QString& file)
{
    // Recording is installed before any statement runs; the destructor writes what was recorded.
    RecordedStatements::startFromEnvironment();
    if (onServer()) {
        m_server = true;
        Server& server = Server::instance();
        // ":memory:" gets a fresh database that this fixture owns and drops; any other file name
        // maps to a lasting database shared by every process that opens the same name.
        const QString database = file == QLatin1String(":memory:")
                                     ? server.newDatabase(content)
                                     : server.databaseOfFile(file, content);
        if (file == QLatin1String(":memory:"))
            m_ownDatabase = database;
        m_name = urlOf(database);
        // The module's data module picks its driver by the database its
        // settings name: a handle handed over is of that kind.
        qputenv("PCP_DB_FILE", m_name.toUtf8());
        // The native handle is opened first, then the driver is registered, then a connection
        // under the alias with driver "PGDB" adopts the handle.
        m_handle = pgdb::PgConnection::openNative(m_name);
        pgdb::PgConnection::registerDriver();
        m_connection = std::make_unique<db::Connection>(alias, QStringLiteral("PGDB"));
        m_connection->attach(m_handle);
        return;
    }
    m_name = file;
    // A new native database is created for ":memory:" or for a file not yet on disk; an existing
    // file is opened.
    m_handle = file == QLatin1String(":memory:") || !QFile::exists(file)
                   ? erpdb::ErpConnection::createNative(file)
                   : erpdb::ErpConnection::openNative(file);
    try {
        // Schema and demo rows are added only when the schema is absent, so an existing file keeps
        // its contents and is never filled with demo data afterwards.
        if (!erpdb::ErpSchema::exists(m_handle)) {
            erpdb::ErpSchema::create(m_handle);
            if (content == Content::Demo)
                erpdb::DemoData::fill(m_handle);
        }
        erpdb::ErpConnection::registerDriver();
        m_connection = std::make_unique<db::Connection>(alias, QStringLiteral("ERPDB"));
        m_connection->attach(m_handle);
    } catch (...) {
        // The connection is released before the handle it adopted is closed, and the error is
        // rethrown.
        m_connection.reset();
        erpdb::ErpConnection::closeNative(m_handle);
        throw;
    }
}

ErpTestDatabase::~ErpTestDatabase()
{
    // Recorded statements are saved first; the connection detaches and is destroyed before its
    // native handle is closed.
    RecordedStatements::save();
    m_connection->detach();
    m_connection.reset();
    if (!m_server) {
        erpdb::ErpConnection::closeNative(m_handle);
        return;
    }
    pgdb::PgConnection::closeNative(m_handle);
    // Only a database made for ":memory:" is dropped, and on the dropper thread, so the destructor
    // does not wait for it.
    if (!m_ownDatabase.isEmpty())
        Server::instance().dropLater(m_ownDatabase);
}

void ErpTestDatabase::exec(const QString& sql, const QVariantMap& binds) const
{
    // A fresh Query per call keeps no state between statements; execSql's exceptions reach the
    // caller, which is what error() catches.
    db::Query query;
    prepare(query, m_connection->alias(), sql, binds);
    query.execSql();
}

void ErpTestDatabase::createTable(const QString& oracleDdl) const
{
    if (!m_server) {
        exec(oracleDdl);
        return;
    }
    // On the server, Oracle type names are rewritten as whole words, e.g. "V NUMBER(10,2), N
    // VARCHAR2(40), D DATE" becomes "V NUMERIC(10,2), N VARCHAR(40), D TIMESTAMP(0)"; \b leaves a
    // name such as PHONE_NUMBER alone because '_' is a word character.
    QString ddl = oracleDdl;
    ddl.replace(QRegularExpression(QStringLiteral("\\bNUMBER\\b"),
                                   QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("NUMERIC"));
    ddl.replace(QRegularExpression(QStringLiteral("\\bVARCHAR2\\b"),
                                   QRegularExpression::CaseInsensitiveOption),
                QStringLiteral("VARCHAR"));
    ddl.replace(
        QRegularExpression(QStringLiteral("\\bDATE\\b"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("TIMESTAMP(0)"));
    exec(ddl);
}

QVariant ErpTestDatabase::value(const QString& sql, const QVariantMap& binds) const
{
    db::Query query;
    prepare(query, m_connection->alias(), sql, binds);
    query.open();
    const QVariant result = query.isEmpty() ? QVariant() : query.field(0)->value();
    // The query is closed before the value is returned.
    query.close();
    return result;
}

QStringList ErpTestDatabase::rows(const QString& sql) const
{
    db::Query query;
    prepare(query, m_connection->alias(), sql, {});
    query.open();
    QStringList result;
    // Each row's fields are read with asString and joined by tabs, e.g. a row (1, 'a') gives
    // "1\ta"; no header line is added.
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int i = 0; i < query.fieldCount(); ++i)
            cells.append(query.field(i)->asString());
        result.append(cells.join(QLatin1Char('\t')));
    }
    return result;
}

void ErpTestDatabase::setClockOffset(double days) const
{
    if (m_server) {
        pgdb::PgConnection::setClockOffset(m_handle, days);
        return;
    }
    // Delete then insert keeps exactly one CLOCK_OFFSET_DAYS row; days is a double, so prepare
    // binds it as a float.
    exec(QStringLiteral("delete from main.ERPDB_SETTING where NAME = 'CLOCK_OFFSET_DAYS'"));
    exec(QStringLiteral(
             "insert into main.ERPDB_SETTING (NAME, VALUE) values ('CLOCK_OFFSET_DAYS', :d)"),
         {{QStringLiteral("d"), days}});
}

QString ErpTestDatabase::error(const QString& sql, const QVariantMap& binds) const
{
    // Only db::DbError is caught; any other exception passes to the caller.
    try {
        exec(sql, binds);
    } catch (const db::DbError& e) {
        return e.message();
    }
    return QString();
}

QStringList ErpTestDatabase::everyRow(const QStringList& skippedTables) const
{
    // The change history is left out: its times and keys differ from one run
    // of a write to another.
    if (m_server) {
        // Named and laid out as on the embedded database: SCHEMA__TABLE and
        // each column's text, an empty one for null, joined by tabs.
        auto* conn = static_cast<PGconn*>(m_handle);
        // For each base table outside pg_catalog and information_schema, the catalog query returns
        // its SCHEMA__TABLE name and a ready SELECT that concatenates every column's text in
        // column order; session and change-history tables are excluded by name.
        PGresult* found =
            PQexec(conn, "SELECT upper(c.table_schema) || '__' || upper(c.table_name), "
                         "format('SELECT concat_ws(E''\\t'', %s) FROM %I.%I', "
                         "string_agg(format('coalesce(%I::text, '''')', c.column_name), ', ' "
                         "ORDER BY c.ordinal_position), c.table_schema, c.table_name) "
                         "FROM information_schema.columns c JOIN information_schema.tables t "
                         "USING (table_schema, table_name) WHERE t.table_type = 'BASE TABLE' AND "
                         "c.table_schema NOT IN ('pg_catalog', 'information_schema') AND "
                         "c.table_name NOT ILIKE '%kavro_session' AND "
                         "c.table_name NOT ILIKE 'historico_alteracao%' "
                         "GROUP BY c.table_schema, c.table_name ORDER BY 1");
        QStringList rows;
        for (int t = 0; t < PQntuples(found); ++t) {
            const QString table = QString::fromUtf8(PQgetvalue(found, t, 0));
            // skippedTables is matched against the SCHEMA__TABLE form.
            if (skippedTables.contains(table))
                continue;
            PGresult* result = PQexec(conn, PQgetvalue(found, t, 1));
            QStringList tableRows;
            for (int r = 0; r < PQntuples(result); ++r)
                tableRows << table + QLatin1Char('\t') +
                                 QString::fromUtf8(PQgetvalue(result, r, 0));
            PQclear(result);
            // Each table's rows are sorted on their own and appended in table-name order.
            tableRows.sort();
            rows << tableRows;
        }
        PQclear(found);
        return rows;
    }
    // Tables are listed from sqlite_master by name, leaving out SQLite's own tables and the same
    // session and history tables as on the server.
    QStringList tables;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(sqlite(),
                       "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                       "'sqlite%' AND name NOT LIKE '%KAVRO_SESSION' AND name NOT LIKE "
                       "'%HISTORICO_ALTERACAO%' ORDER BY name",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        if (!skippedTables.contains(name))
            tables << name;
    }
    sqlite3_finalize(stmt);
    QStringList rows;
    for (const QString& table : tables) {
        // The double quotes make the table name read as an identifier; rowid order gives a
        // repeatable row order.
        const QByteArray sql = "SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY rowid";
        sqlite3_prepare_v2(sqlite(), sql.constData(), -1, &stmt, nullptr);
        // A statement that fails to prepare leaves stmt null, and that table contributes no rows.
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList values{table};
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                values << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            rows << values.join(QLatin1Char('\t'));
        }
        sqlite3_finalize(stmt);
    }
    return rows;
}

QByteArray ErpTestDatabase::rowsDiffering(const QStringList& before, const QStringList& after)
{
    QStringList rows;
    // Membership only: a row held twice before and once after is not reported; each reported row
    // is cut to 160 characters.
    for (const QString& row : before)
        if (!after.contains(row))
            rows << QStringLiteral("- ") + row.left(160);
    for (const QString& row : after)
        if (!before.contains(row))
            rows << QStringLiteral("+ ") + row.left(160);
    // At most 8 lines, removed rows first, after a leading newline, e.g. before {A, B} and after
    // {B, C} give "\n- A\n+ C".
    return "\n" + rows.mid(0, 8).join(QLatin1Char('\n')).toUtf8();
}
