/*
 * Checks that the PostgreSQL schema PgSchema builds matches the embedded SQLite database table by
 * table, column by column and row by row, and that its stored code gives the results and errors
 * the module expects. initTestCase creates a base database named after the process id and clones
 * it once as a shared copy. For most tests, init opens a transaction on that shared copy and notes
 * every sequence's position. For the three committing tests, init clones a database of their own
 * instead. cleanup then either rolls back and restores the sequences, or drops the clone.
 * Statements go through run, which wraps each one in a savepoint inside a transaction so that one
 * failure leaves the test's transaction usable; value and error are its strict and forgiving
 * forms.
 */
#include "ErpTestDatabase.h"
#include "platform/db/DbError.h"
#include "platform/erpdb/SchemaNames.h"
#include "platform/erpdb/StoredCodeCases.h"
#include "platform/pgdb/PgConnection.h"
#include "platform/pgdb/PgSchema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>
#include <libpq-fe.h>
#include <sqlite3.h>

using pgdb::PgSchema;

namespace {

// The server the tests run on: ERPDB_TEST_PG_URL, as a superuser (the schema
// creates extensions and a role). Each test gets a database of its own, a
// copy of one made once by PgSchema.
QString serverUrl()
{
    // Empty when the variable is unset, which initTestCase takes as the sign to skip every test.
    return qEnvironmentVariable("ERPDB_TEST_PG_URL");
}

// The process id keeps two runs on one server from dropping each other's databases; the shared,
// own and empty copies add a suffix to this name.
QString baseName()
{
    return QStringLiteral("erpdb_tst_pgschema_%1").arg(QCoreApplication::applicationPid());
}

// Passed under the options key, this sets the session's search_path so that unqualified names such
// as DUAL resolve in public, then oracle, before pg_catalog.
const char* const searchPath = "-c search_path=\"$user\",public,oracle,pg_catalog";

// Opens a session on `database` of the server the URL names, and stops the whole run through
// qFatal when it cannot connect.
PGconn* connectTo(const QString& database, bool withSearchPath = true)
{
    const QByteArray url = serverUrl().toUtf8();
    const QByteArray name = database.toUtf8();
    // With expansion on, libpq reads the first dbname as the whole URL and the second as a plain
    // database name that overrides the URL's. When withSearchPath is false, the nullptr ends the
    // keys there, so the options pair is never read.
    const char* keys[] = {"dbname", "dbname", withSearchPath ? "options" : nullptr, nullptr};
    const char* values[] = {url.constData(), name.constData(), searchPath, nullptr};
    // The last argument turns on that expansion of the first dbname.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK)
        qFatal("cannot connect to %s: %s", name.constData(), PQerrorMessage(conn));
    return conn;
}

// One statement's result, reduced to what the tests compare: a first value, or the error fields
// the server reports.
struct Outcome {
    QVariant value; // first column of the first row, as text; invalid when null or no row
    QString error;  // the server's primary message
    QString state;  // SQLSTATE
    // Name of the violated constraint; empty when the server names none.
    QString constraint;
};

// Values bind as text of unknown type, so the server types them by their
// use, as the module's statements bind them; an invalid QVariant binds null.
Outcome run(PGconn* conn, const QString& sql, const QVariantList& binds = {})
{
    // texts holds the UTF-8 bytes that values points into, so they stay alive until PQexecParams
    // returns. An invalid QVariant still gets an empty entry, so the indexes of both lists line
    // up.
    QList<QByteArray> texts;
    std::vector<const char*> values;
    for (const QVariant& v : binds)
        texts << (v.isValid() ? v.toString().toUtf8() : QByteArray());
    for (int i = 0; i < binds.size(); ++i)
        values.push_back(binds.at(i).isValid() ? texts.at(i).constData() : nullptr);
    // Inside a test's transaction a failing statement undoes itself only, as on Oracle.
    static const QRegularExpression control(
        QStringLiteral(R"(^\s*(SAVEPOINT|ROLLBACK|RELEASE|BEGIN|COMMIT|CALL)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only inside an open transaction does a failure abort everything after it, so only there is
    // the savepoint taken. Control statements stay unwrapped, because a savepoint taken just
    // before SAVEPOINT, ROLLBACK TO, BEGIN or COMMIT would be nested under, undone by or ended
    // with them.
    const bool statementLevel =
        PQtransactionStatus(conn) == PQTRANS_INTRANS && !control.match(sql).hasMatch();
    if (statementLevel)
        PQclear(PQexec(conn, "SAVEPOINT erpdb_statement"));
    // Null parameter types let the server infer each one from its use, and result format 0 asks
    // for text, which is what the Outcome fields hold.
    PGresult* result = PQexecParams(conn, sql.toUtf8().constData(), int(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    // A failed statement is rolled back to the savepoint so the transaction can go on; a good one
    // is released so savepoints do not pile up over a test.
    if (statementLevel)
        PQclear(PQexec(conn, PQresultStatus(result) == PGRES_FATAL_ERROR
                                 ? "ROLLBACK TO SAVEPOINT erpdb_statement"
                                 : "RELEASE SAVEPOINT erpdb_statement"));
    Outcome outcome;
    const ExecStatusType status = PQresultStatus(result);
    // A null or absent first value leaves value invalid; a CALL that yields output rows also lands
    // in this branch.
    if (status == PGRES_TUPLES_OK) {
        if (PQntuples(result) > 0 && !PQgetisnull(result, 0, 0))
            outcome.value = QString::fromUtf8(PQgetvalue(result, 0, 0));
    } else if (status != PGRES_COMMAND_OK) {
        // PGRES_COMMAND_OK, as for UPDATE or BEGIN, gives an empty Outcome; every other status is
        // read as an error.
        outcome.error = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        outcome.state = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        outcome.constraint = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME));
    }
    PQclear(result);
    return outcome;
}

// Runs a statement that must succeed. Any error stops the run with the SQL and its message, so a
// test never goes on from a broken precondition.
QVariant value(PGconn* conn, const QString& sql, const QVariantList& binds = {})
{
    const Outcome outcome = run(conn, sql, binds);
    if (!outcome.error.isEmpty())
        qFatal("%s: %s", qPrintable(sql), qPrintable(outcome.error));
    return outcome.value;
}

// Returns the server's primary message, or an empty string when the statement succeeded; it suits
// tests that expect a failure or compare messages.
QString error(PGconn* conn, const QString& sql, const QVariantList& binds = {})
{
    return run(conn, sql, binds).error;
}

// Puts the server clock on `date` at noon through CLOCK_OFFSET_DAYS.
void setServerDate(PGconn* conn, const QDate& date)
{
    // Example: run at 09:00 on 2024-03-10 with date 2024-03-15, the gap is 5 days and 3 hours, so
    // days is 5.125 and the setting holds "5.125000000". Aiming at noon leaves hours of slack
    // before the shifted clock would cross into another day.
    const QDateTime noon(date, QTime(12, 0));
    const double days = QDateTime::currentDateTime().msecsTo(noon) / 86400000.0;
    // Written as an upsert, so a second call in one test replaces the offset instead of failing on
    // the NAME key.
    value(conn,
          "INSERT INTO public.ERPDB_SETTING (NAME, VALUE) VALUES ('CLOCK_OFFSET_DAYS', $1) "
          "ON CONFLICT (NAME) DO UPDATE SET VALUE = EXCLUDED.VALUE",
          {QString::number(days, 'f', 9)});
}

// The type a column declared in the embedded schema has on the server.
QString serverType(const QString& declared)
{
    // Maps each declared type to the text format_type gives for it. NUMBER(4) becomes
    // numeric(4,0), NUMBER(15,3) becomes numeric(15,3), and VARCHAR2(30) becomes character
    // varying(30); any type not listed falls back to text.
    static const QRegularExpression number(QStringLiteral(R"(^NUMBER\((\d+)(?:,(\d+))?\)$)"));
    static const QRegularExpression varchar2(QStringLiteral(R"(^VARCHAR2\((\d+)\)$)"));
    // A NUMBER with no scale gets scale 0.
    if (const QRegularExpressionMatch m = number.match(declared); m.hasMatch())
        return QStringLiteral("numeric(%1,%2)")
            .arg(m.captured(1), m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2));
    if (const QRegularExpressionMatch m = varchar2.match(declared); m.hasMatch())
        return QStringLiteral("character varying(%1)").arg(m.captured(1));
    if (declared == QLatin1String("NUMBER"))
        return QStringLiteral("numeric");
    if (declared == QLatin1String("DATE"))
        return QStringLiteral("timestamp(0) without time zone");
    if (declared == QLatin1String("INTEGER"))
        return QStringLiteral("bigint");
    return QStringLiteral("text");
}

// Tables of the embedded schema that are something else on the server: DUAL
// is orafce's, sequences are the server's, the role is a real role.
bool onlyEmbedded(const QString& table)
{
    return table == QLatin1String("DUAL") || table == QLatin1String("ERPDB_SEQUENCE") ||
           table == QLatin1String("ERPDB_ROLE");
}

// "SCHEMA.NAME" of a name stored in the embedded file; main's are public's.
QString qualified(const QString& stored)
{
    // schemaOf returns the schema and puts the bare name in `name`; an empty schema means main,
    // which is written PUBLIC here.
    QString name;
    const QString schema = erpdb::SchemaNames::schemaOf(stored, &name);
    return (schema.isEmpty() ? QStringLiteral("PUBLIC") : schema) + u'.' + name;
}

// A value as both databases must show it: numbers as numbers, dates to the
// second, null (and the embedded database's empty text, which Oracle cannot
// hold) as one mark.
QString shown(const QVariant& value)
{
    // Invalid, null and empty values all print as "(null)", so an embedded '' compares equal to a
    // server NULL.
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return QStringLiteral("(null)");
    // Both sides turn their numbers into doubles, and 'g' with 15 digits drops trailing zeros: the
    // server's numeric text "3.000" and SQLite's 3 both print as "3".
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// The history lines (see addChangeHistoryRows) recorded after change `after`.
QStringList historyAfter(PGconn* conn, qint64 after)
{
    // The change id is appended to the text historyQuery returns, and the rows it selects are read
    // by column position below.
    PGresult* result =
        PQexec(conn, (QByteArray(historyQuery()) + QByteArray::number(after)).constData());
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        qFatal("history: %s", PQresultErrorMessage(result));
    QStringList lines;
    for (int r = 0; r < PQntuples(result); ++r) {
        // Null becomes an invalid QVariant, which keeps it apart from empty text for the two
        // values passed to historyLine as QVariant.
        const auto column = [&](int c) {
            return PQgetisnull(result, r, c)
                       ? QVariant()
                       : QVariant(QString::fromUtf8(PQgetvalue(result, r, c)));
        };
        QStringList header;
        // The first five columns form the header list; columns 5 to 8 are passed to historyLine
        // separately.
        for (int c = 0; c < 5; ++c)
            header << column(c).toString();
        lines << historyLine(header, column(5).toString(), column(6).toString(), column(7),
                             column(8));
    }
    PQclear(result);
    // Sorted, so the comparison does not depend on the order in which the query returns changes.
    lines.sort();
    return lines;
}

qint64 lastChange(PGconn* conn)
{
    // coalesce gives 0 on an empty history table, so that historyAfter(conn, 0) then takes every
    // change.
    return value(conn, "SELECT coalesce(max(ID_HISTORICO_ALTERACAO), 0) "
                       "FROM KAVRO_PCP.HISTORICO_ALTERACAO")
        .toLongLong();
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data fills the rows its namesake then
// runs once per row.
class TestPgSchema : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void creatingTwiceIsRefused();
    void newSessionsFindOracleNames();
    void everyTableAndColumn_data();
    void everyTableAndColumn();
    void everyIndexViewTriggerAndSequence();
    void checkNamesWhatIsMissing();
    void demoRows_data();
    void demoRows();
    void violations_data();
    void violations();
    void numbersRoundAsOracle_data();
    void numbersRoundAsOracle();

    void companyOfTheSession();
    void permissionFlagsOfALogin_data();
    void permissionFlagsOfALogin();
    void unknownLoginKeepsTheFlags();
    void errorMessage_data();
    void errorMessage();
    void inconsistenciesSurviveTheRollbackOfTheFailedStatement();
    void resettingDropsPendingInconsistencies();
    void sessionsThatEndedWithFindingsLeaveRoom();
    void jobs();
    void hours_data();
    void hours();
    void copyOfWorkstation();
    void copyRefused_data();
    void copyRefused();
    void copyCreatesAMissingWorkstation();
    void copyGoesToTheCompanyOfTheSession();
    void returnProductsGoWithTheirParameterRow();
    void blockingOfInactiveProducts();
    void blockingRefusesAMonthCountItCannotUse_data();
    void blockingRefusesAMonthCountItCannotUse();
    void jobQueue();
    void sameJobNumberAtOnce();
    void rolePassword();
    void changeHistory_data();
    void changeHistory();
    void failingChangeLeavesNoHistory_data();
    void failingChangeLeavesNoHistory();
    void historyTellsWhenAndWho();
    void versionTwoDatabaseGetsTheHistory();

private:
    // Session on the database the server URL names, used only to create and drop databases. A
    // database cannot be dropped while one is connected to it, nor used as a template while any
    // session is on it.
    PGconn* m_admin = nullptr;
    // Session on the shared copy, open from initTestCase to cleanupTestCase and lent to every test
    // that does not commit.
    PGconn* m_shared = nullptr;
    PGconn* m_conn = nullptr; // the connection of the test running
    QString m_own;            // the database of a test that commits
    // One setval statement per sequence, built by init and run by cleanup, because ROLLBACK does
    // not undo nextval.
    QStringList m_sequences;
};

void TestPgSchema::initTestCase()
{
    // Without a server every test is skipped rather than failed; m_admin stays null, which
    // cleanupTestCase checks.
    if (serverUrl().isEmpty())
        QSKIP("ERPDB_TEST_PG_URL is not set: no PostgreSQL server to test the schema on "
              "(scripts/pg-server start prints one)");
    m_admin = connectTo(QString());
    const QString base = baseName();
    // Drops anything left by an earlier run that had the same process id.
    QCOMPARE(error(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(base)), QString());
    QCOMPARE(error(m_admin, QStringLiteral("CREATE DATABASE %1").arg(base)), QString());
    // Connected without the search_path option, so the schema is made under the server's default
    // path; newSessionsFindOracleNames later checks what plain sessions find.
    PGconn* conn = connectTo(base, false);
    PgSchema::initialize(conn, "SEGREDO2024", true);
    QCOMPARE(PgSchema::storedVersion(conn), PgSchema::version());
    // The base must have no session on it before it can serve as a template, so this one is closed
    // first.
    PQfinish(conn);
    // Most tests work in a transaction of their own on one copy, undone after
    // them; a test that commits gets a copy of its own.
    QCOMPARE(error(m_admin, QStringLiteral("CREATE DATABASE %1_shared TEMPLATE %1").arg(base)),
             QString());
    // From here on, m_shared keeps the shared copy open for the whole run.
    m_shared = connectTo(base + QStringLiteral("_shared"));
}

void TestPgSchema::cleanupTestCase()
{
    // Nothing was created when initTestCase skipped.
    if (!m_admin)
        return;
    // The shared copy can only be dropped once its session is closed.
    PQfinish(m_shared);
    error(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1_shared").arg(baseName()));
    error(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(baseName()));
    PQfinish(m_admin);
}

void TestPgSchema::init()
{
    // These tests either commit or let another session see their writes, which a transaction
    // rolled back on the shared copy cannot allow, so each of them gets a fresh clone of the base.
    static const QStringList committing{QStringLiteral("jobQueue"),
                                        QStringLiteral("sameJobNumberAtOnce"),
                                        QStringLiteral("versionTwoDatabaseGetsTheHistory")};
    if (committing.contains(QLatin1String(QTest::currentTestFunction()))) {
        // Only one clone exists at a time; cleanup drops it, so the next committing test can reuse
        // the name.
        m_own = QStringLiteral("%1_own").arg(baseName());
        QCOMPARE(
            error(m_admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_own, baseName())),
            QString());
        // On a clone m_conn has no open transaction: each statement commits by itself unless the
        // test begins one.
        m_conn = connectTo(m_own);
        return;
    }
    m_conn = m_shared;
    // Sequences go on past a rollback: they are put back afterwards.
    m_sequences.clear();
    // format builds statements such as SELECT setval('kavro_pcp.sq_parametros', 2, true). A
    // sequence never used has a null last_value and gets setval(name, 1, false), so its next
    // nextval returns 1 again.
    PGresult* result = PQexec(m_conn, "SELECT format('SELECT setval(%L, %s, %s)', "
                                      "schemaname || '.' || sequencename, "
                                      "coalesce(last_value, 1), (last_value IS NOT NULL)::text) "
                                      "FROM pg_sequences");
    for (int i = 0; i < PQntuples(result); ++i)
        m_sequences << QString::fromUtf8(PQgetvalue(result, i, 0));
    PQclear(result);
    // Everything the test then does on the shared copy happens inside this transaction, which
    // cleanup undoes.
    value(m_conn, "BEGIN");
}

void TestPgSchema::cleanup()
{
    // A committing test's clone: its session is closed first, because the drop fails while any
    // session is on it.
    if (!m_own.isEmpty()) {
        PQfinish(m_conn);
        error(m_admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_own));
        m_own.clear();
        m_conn = nullptr;
        return;
    }
    // Undoes the test's writes, including DDL such as dropped indexes and altered columns, since
    // PostgreSQL runs DDL inside the transaction.
    value(m_conn, "ROLLBACK");
    // Run after the rollback and outside any transaction, so each setval takes effect at once.
    for (const QString& restore : std::as_const(m_sequences))
        value(m_conn, restore);
    // This session's pending accounting findings outlive ROLLBACK, as
    // inconsistenciesSurviveTheRollbackOfTheFailedStatement shows, so they are cleared here before
    // the next test.
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
    m_conn = nullptr;
}

void TestPgSchema::creatingTwiceIsRefused()
{
    // create on a database that already has the schema must throw the Oracle-style error instead
    // of adding a second copy.
    QVERIFY(PgSchema::exists(m_conn));
    try {
        PgSchema::create(m_conn);
        QFAIL("a second schema was created");
    } catch (const db::DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("ORA-00955: name is already used by an existing "
                                             "object"));
    }
    // A database without the schema has none, and a failing script leaves nothing.
    QCOMPARE(error(m_admin, QStringLiteral("CREATE DATABASE %1_empty").arg(baseName())), QString());
    PGconn* empty = connectTo(baseName() + QStringLiteral("_empty"));
    QVERIFY(!PgSchema::exists(empty));
    QCOMPARE(PgSchema::storedVersion(empty), -1);
    // KAVRO_RH is taken in advance, so create meets an existing name partway through its script.
    value(empty, "CREATE SCHEMA KAVRO_RH");
    QVERIFY_THROWS_EXCEPTION(db::DbError, PgSchema::create(empty));
    QVERIFY(!PgSchema::exists(empty));
    // Unquoted names fold to lowercase, hence the kavro% pattern. A count of 1 means only the
    // hand-made KAVRO_RH remains: the failed create left no schema of its own.
    QCOMPARE(value(empty, "SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'kavro%'"),
             QVariant("1"));
    PQfinish(empty);
    // The empty database is dropped only after its session is closed, because a database cannot be
    // dropped while one is connected to it.
    error(m_admin, QStringLiteral("DROP DATABASE %1_empty").arg(baseName()));
}

void TestPgSchema::newSessionsFindOracleNames()
{
    // A session opened without options finds DUAL, Oracle's functions and
    // the job view by their names alone.
    PGconn* plain = connectTo(baseName(), false);
    // The session was opened on the base without options, so the path it shows comes from the
    // server's own settings.
    QCOMPARE(value(plain, "SHOW search_path"),
             QVariant(QStringLiteral("\"$user\", public, oracle, pg_catalog")));
    QCOMPARE(value(plain, "SELECT DUMMY FROM DUAL"), QVariant("X"));
    // nvl resolves through that path, and the demo's job 1 makes the concatenation read "x1".
    QCOMPARE(value(plain, "SELECT nvl(NULL::text, 'x') || JOB FROM DBA_JOBS"), QVariant("x1"));
    PQfinish(plain);
}

void TestPgSchema::everyTableAndColumn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // A fresh embedded database holding only the schema's tables; ordering by rowid lists them in
    // creation order.
    ErpTestDatabase erp;
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(erp.sqlite(),
                       "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", -1,
                       &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QString stored =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
        if (onlyEmbedded(stored))
            continue;
        // name, type and NOT NULL of each column, in order.
        QStringList columns;
        sqlite3_stmt* info = nullptr;
        // SQLite does not mark primary-key columns as NOT NULL, while the server's primary keys
        // are, so pk > 0 counts as not null too.
        sqlite3_prepare_v2(erp.sqlite(),
                           "SELECT name, type, \"notnull\" OR pk > 0 FROM pragma_table_info(?)", -1,
                           &info, nullptr);
        const QByteArray name = stored.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the name rather than keep a pointer into the local
        // QByteArray.
        sqlite3_bind_text(info, 1, name.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString declared =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            // Each entry reads like "NAME numeric(4,0) not null", the same shape the server-side
            // query builds.
            columns << QStringLiteral("%1 %2%3").arg(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))),
                serverType(declared),
                sqlite3_column_int(info, 2) ? QStringLiteral(" not null") : QString());
        }
        sqlite3_finalize(info);
        const QString table = qualified(stored);
        // The qualified name both labels the row and is what the server side looks up.
        QTest::newRow(qPrintable(table)) << table << columns;
    }
    sqlite3_finalize(tables);
}

void TestPgSchema::everyTableAndColumn()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    const QByteArray name = table.toUtf8();
    const char* const params[] = {name.constData()};
    // to_regclass gives null for a table the server lacks, so no rows come back and the list
    // compares unequal. attnum > 0 leaves out system columns, NOT attisdropped leaves out dropped
    // ones, and upper(attname) matches the embedded file's uppercase names.
    PGresult* result =
        PQexecParams(m_conn,
                     "SELECT upper(attname) || ' ' || format_type(atttypid, atttypmod) "
                     "|| CASE WHEN attnotnull THEN ' not null' ELSE '' END "
                     "FROM pg_attribute WHERE attrelid = to_regclass(lower($1)) AND attnum > 0 "
                     "AND NOT attisdropped ORDER BY attnum",
                     1, nullptr, params, nullptr, nullptr, 0);
    QStringList server;
    for (int i = 0; i < PQntuples(result); ++i)
        server << QString::fromUtf8(PQgetvalue(result, i, 0));
    PQclear(result);
    QCOMPARE(server, columns);
}

void TestPgSchema::everyIndexViewTriggerAndSequence()
{
    ErpTestDatabase erp;
    QStringList expected;
    sqlite3_stmt* objects = nullptr;
    // The embedded file's own helpers (automatic indexes, the triggers that
    // round numbers) have no counterpart: numeric rounds by itself.
    sqlite3_prepare_v2(erp.sqlite(),
                       "SELECT type, name FROM sqlite_master WHERE type IN ('index', 'view', "
                       "'trigger') AND name NOT LIKE 'sqlite_%' AND name NOT LIKE '%NUM:%' "
                       "ORDER BY type, name",
                       -1, &objects, nullptr);
    while (sqlite3_step(objects) == SQLITE_ROW)
        expected << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(objects, 0))) +
                        u' ' +
                        qualified(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(objects, 1))));
    sqlite3_finalize(objects);
    // The floor keeps a broken query that finds nothing from passing as an empty match.
    QVERIFY(expected.size() > 10);
    // Sequences are rows of ERPDB_SEQUENCE, and their NAME is taken as it stands.
    sqlite3_prepare_v2(erp.sqlite(), "SELECT 'sequence ' || NAME FROM main.ERPDB_SEQUENCE", -1,
                       &objects, nullptr);
    while (sqlite3_step(objects) == SQLITE_ROW)
        expected << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(objects, 0)));
    sqlite3_finalize(objects);

    QStringList missing;
    for (const QString& object : expected) {
        // Splits, for example, "index KAVRO_VEN.IX_PRODUTO_QUARTEIO" into kind index, schema
        // kavro_ven and name ix_produto_quarteio. Schema and name are lowercased because the
        // catalogs hold folded names.
        const QString kind = object.section(u' ', 0, 0);
        const QString schema = object.section(u' ', 1).section(u'.', 0, 0).toLower();
        const QString name = object.section(u'.', 1).toLower();
        // Both queries take all three parameters, so one bind list serves either. The second query
        // maps index, view and anything else (here a sequence) to relkind i, v and S.
        const char* sql =
            kind == QLatin1String("trigger")
                ? "SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                  "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = $1 "
                  "AND t.tgname = $2 AND $3 = 'trigger'"
                : "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                  "c.relnamespace WHERE n.nspname = $1 AND c.relname = $2 AND c.relkind = "
                  "CASE $3 WHEN 'index' THEN 'i' WHEN 'view' THEN 'v' ELSE 'S' END";
        // Exactly one match is required; zero counts the object as missing.
        if (value(m_conn, QString::fromLatin1(sql), {schema, name, kind}) != QVariant("1"))
            missing << object;
    }
    QCOMPARE(missing, QStringList());
}

void TestPgSchema::checkNamesWhatIsMissing()
{
    // A complete schema reports nothing.
    QCOMPARE(PgSchema::check(m_conn), QStringList());
    // These drops run in the test's transaction, and cleanup undoes them.
    value(m_conn, "DROP INDEX KAVRO_VEN.IX_PRODUTO_QUARTEIO");
    value(m_conn, "DROP TRIGGER TD_PARAMETROS_PRODUTO_RETORNO ON KAVRO_PCP.PARAMETROS");
    value(m_conn, "DROP FUNCTION KAVRO.CONVERTE_NUMERO_EM_HORAS");
    value(m_conn, "DROP VIEW KAVRO_VEN.V_PRODUTO");
    value(m_conn, "DROP SEQUENCE KAVRO_PCP.SQ_PARAMETROS");
    value(m_conn, "DROP TRIGGER THU_PRODUTO ON KAVRO_VEN.PRODUTO");
    value(m_conn, "DROP TRIGGER THD_PARAMETROS ON KAVRO_PCP.PARAMETROS");
    // The list is compared in the order check returns it; each line names the schema, then the
    // object.
    QCOMPARE(
        PgSchema::check(m_conn),
        QStringList({"KAVRO_VEN: IX_PRODUTO_QUARTEIO is missing", "KAVRO_VEN: V_PRODUTO is missing",
                     "KAVRO_PCP: TD_PARAMETROS_PRODUTO_RETORNO is missing",
                     "KAVRO_PCP: SQ_PARAMETROS is missing",
                     "KAVRO: CONVERTE_NUMERO_EM_HORAS is missing",
                     "KAVRO_PCP: THD_PARAMETROS is missing", "KAVRO_VEN: THU_PRODUTO is missing"}));
    // Without ERPDB_SETTING, check gives this single line and lists no other missing object.
    value(m_conn, "DROP TABLE public.ERPDB_SETTING");
    QCOMPARE(PgSchema::check(m_conn),
             QStringList({"public: no ERP schema (ERPDB_SETTING is missing)"}));
}

void TestPgSchema::demoRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("rows");
    // The same schema filled with the demo rows, which must equal the server's copy of them.
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(erp.sqlite(), "SELECT name FROM sqlite_master WHERE type = 'table'", -1,
                       &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QString stored =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
        if (onlyEmbedded(stored))
            continue;
        QStringList rows;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(erp.sqlite(),
                           QStringLiteral("SELECT * FROM \"%1\"").arg(stored).toUtf8(), -1, &select,
                           nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(select); ++i) {
                const char* declared = sqlite3_column_decltype(select, i);
                QVariant v;
                switch (sqlite3_column_type(select, i)) {
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    // Integers and reals both become doubles, the same way the server side reads
                    // numeric and bigint values.
                    v = sqlite3_column_double(select, i);
                    // Embedded DATE columns hold day counts from 1899-12-30, so 45366.5 gives
                    // 2024-03-15 12:00:00. Rounding to whole seconds matches the server's
                    // timestamp(0), which prints in this same format.
                    if (declared && QLatin1String(declared) == QLatin1String("DATE"))
                        v = QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                                .addMSecs(qRound64(v.toDouble() * 86400.0) * 1000)
                                .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
                    break;
                case SQLITE_TEXT:
                    v = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(select, i)));
                    break;
                // Null and blob values stay invalid and show as "(null)".
                default:
                    break;
                }
                row << shown(v);
            }
            rows << row.join(u'|');
        }
        sqlite3_finalize(select);
        // Sorted, because neither side's SELECT * has an ORDER BY.
        rows.sort();
        QTest::newRow(qPrintable(qualified(stored))) << qualified(stored) << rows;
    }
    sqlite3_finalize(tables);
}

void TestPgSchema::demoRows()
{
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    // The table name is already schema-qualified by demoRows_data.
    PGresult* result =
        PQexec(m_conn, QStringLiteral("SELECT * FROM %1").arg(table).toUtf8().constData());
    QStringList server;
    for (int r = 0; r < PQntuples(result); ++r) {
        QStringList row;
        for (int c = 0; c < PQnfields(result); ++c) {
            QVariant v;
            if (!PQgetisnull(result, r, c)) {
                const QString text = QString::fromUtf8(PQgetvalue(result, r, c));
                // Numeric and bigint text becomes a double so that shown prints it as it prints
                // the embedded numbers; timestamps and text stay as the server writes them.
                const Oid type = PQftype(result, c);
                // numeric, bigint
                v = type == 1700 || type == 20 ? QVariant(text.toDouble()) : QVariant(text);
            }
            row << shown(v);
        }
        server << row.join(u'|');
    }
    PQclear(result);
    server.sort();
    QCOMPARE(server, rows);
}

void TestPgSchema::violations_data()
{
    // The statement fails on the server with the SQLSTATE (and constraint)
    // the driver maps to the Oracle error the embedded database gives.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("constraint");
    QTest::addColumn<QString>("oracle");
    // The demo already has company 1, so a second row with that key fails.
    QTest::newRow("primary key")
        << "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'X')"
        << "23505"
        << "empresa_pkey"
        << "ORA-00001";
    // PARAMETROS already has a row for company 1, and a second one breaks the per-company unique
    // key.
    QTest::newRow("one parameter row per company")
        << "INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) VALUES (90, 1)"
        << "23505"
        << "uk_parametros_empresa"
        << "ORA-00001";
    // Two rows of company 3 that both lack a login collide, so this unique key treats two missing
    // logins of one company as the same.
    QTest::newRow("release permission without a login, twice")
        << "INSERT INTO KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO (ID_PARAMETRO_USUARIO_LIBERACAO, "
           "CODIGO_EMPRESA) VALUES (90, 3), (91, 3)"
        << "23505"
        << "uk_parametro_usuario_liberacao"
        << "ORA-00001";
    // Likewise, two workstations of company 3 with no computer name collide on their unique key.
    QTest::newRow("workstation without a computer name, twice")
        << "INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA) "
           "VALUES (90, 3), (91, 3)"
        << "23505"
        << "uk_parametro_balanca_estacao"
        << "ORA-00001";
    // The server names no constraint for this failure, so the expected constraint is empty.
    QTest::newRow("not null")
        << "INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (9, NULL)"
        << "23502" << QString() << "ORA-01400";
    // 'X' is not among the values the check allows.
    QTest::newRow("check")
        << "UPDATE KAVRO_PCP.ANTENA_RFID SET TIPO_COMUNICACAO = 'X' WHERE ID_ANTENA_RFID = 1"
        << "23514"
        << "ck_antena_rfid_tipo_comunicacao"
        << "ORA-02290";
    // Species 99 does not exist.
    QTest::newRow("parent missing") << "UPDATE KAVRO_MAT.TIPO_MOVIMENTACAO SET CODIGO_ESPECIE = 99 "
                                       "WHERE CODIGO_TIPO_MOVIMENTACAO = 101"
                                    << "23503"
                                    << "tipo_movimentacao_codigo_especie_fkey"
                                    << "ORA-02291";
    // Species 1 still has movement types pointing at it.
    QTest::newRow("child found") << "DELETE FROM KAVRO_MAT.ESPECIE WHERE CODIGO_ESPECIE = 1"
                                 << "23503"
                                 << "tipo_movimentacao_codigo_especie_fkey"
                                 << "ORA-02292";
    // 'AB' is longer than SITUACAO allows.
    QTest::newRow("text too long")
        << "UPDATE KAVRO_RH.FUNCIONARIO SET SITUACAO = 'AB' WHERE CODIGO_FUNCIONARIO = 1"
        << "22001" << QString() << "ORA-12899";
    // NUMBER(4) holds at most 9999.
    QTest::newRow("number too large")
        << "UPDATE KAVRO_PCP.PARAMETRO_BALANCA SET TAMANHO_STRING = 10000 "
           "WHERE ID_PARAMETRO_BALANCA = 1"
        << "22003" << QString() << "ORA-01438";
    // 99999.995 rounds to 100000.00, which has six integer digits, one more than NUMBER(7,2)
    // leaves room for.
    QTest::newRow("number too large after rounding")
        << "UPDATE KAVRO_PCP.PARAMETROS SET PERCENTUAL_VARIACAO_PESO = 99999.995 "
           "WHERE ID_PARAMETROS = 1"
        << "22003" << QString() << "ORA-01438";
}

void TestPgSchema::violations()
{
    QFETCH(QString, sql);
    QFETCH(QString, state);
    QFETCH(QString, constraint);
    QFETCH(QString, oracle);
    // run's savepoint undoes only this failing statement.
    const Outcome outcome = run(m_conn, sql);
    QCOMPARE(outcome.state, state);
    QCOMPARE(outcome.constraint, constraint);
    // The same statement on a fresh demo database must fail with the Oracle code that matches the
    // server's SQLSTATE; left(9) keeps just a code such as ORA-00001.
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    QCOMPARE(erp.error(sql).left(9), oracle);
}

void TestPgSchema::numbersRoundAsOracle_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("stored");
    // Halves round away from zero: 12.5 becomes 13 and -12.5 becomes -13.
    QTest::newRow("NUMBER(4), half up") << "TAMANHO_STRING"
                                        << "KAVRO_PCP.PARAMETRO_BALANCA"
                                        << "ID_PARAMETRO_BALANCA" << 12.5 << 13.0;
    QTest::newRow("NUMBER(4), negative half") << "TAMANHO_STRING"
                                              << "KAVRO_PCP.PARAMETRO_BALANCA"
                                              << "ID_PARAMETRO_BALANCA" << -12.5 << -13.0;
    // Rounded to three decimals, 3.14159 becomes 3.142.
    QTest::newRow("NUMBER(15,3)") << "PESO_MEDIO_PALLET"
                                  << "KAVRO_PCP.PARAMETROS"
                                  << "ID_PARAMETROS" << 3.14159 << 3.142;
    // 99999.994 rounds down to 99999.99, which still fits.
    QTest::newRow("NUMBER(7,2) at its largest") << "PERCENTUAL_VARIACAO_PESO"
                                                << "KAVRO_PCP.PARAMETROS"
                                                << "ID_PARAMETROS" << 99999.994 << 99999.99;
    // A plain NUMBER keeps every digit written.
    QTest::newRow("NUMBER takes any number") << "HORA_INICIO_DIA"
                                             << "KAVRO_PCP.PARAMETROS"
                                             << "ID_PARAMETROS" << 0.2916666666 << 0.2916666666;
}

void TestPgSchema::numbersRoundAsOracle()
{
    QFETCH(QString, column);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(double, written);
    QFETCH(double, stored);
    // The value goes into the SQL text with up to 12 significant digits, so 0.2916666666 and
    // 99999.994 reach both databases exactly as written.
    const QString update = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = 1")
                               .arg(table, column, QString::number(written, 'g', 12), key);
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(column, table, key);
    value(m_conn, update);
    QCOMPARE(value(m_conn, select).toDouble(), stored);
    // The embedded database stores the same.
    ErpTestDatabase erp(ErpTestDatabase::Content::Demo);
    // The same UPDATE runs on a fresh demo database, which must store the same value.
    erp.exec(update);
    QCOMPARE(erp.value(select).toDouble(), stored);
}

// --- stored code -----------------------------------------------------------

void TestPgSchema::companyOfTheSession()
{
    // A session starts with no company.
    QVERIFY(!value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_EMPRESA()").isValid());
    // 3.0 binds as the text "3".
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_EMPRESA($1)", {3.0});
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_EMPRESA()"), QVariant("3"));
    // A number bound as the float it came from keeps no decimals it lacks.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_EMPRESA($1::numeric)", {"4.0"});
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_EMPRESA()"), QVariant("4"));
    // The second flag 0.0 comes back as "0", and the null third flag stays null, shown as "-".
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_PERMISSOES($1::numeric, 0.0, NULL)", {"1.00"});
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_NO_INSERT() || ' ' || "
                           "KAVRO.PKG_KAVRO__GET_NO_UPDATE() || ' ' || "
                           "coalesce(KAVRO.PKG_KAVRO__GET_NO_DELETE()::text, '-')"),
             QVariant("1 0 -"));
    // A numeric text is accepted and stored as a number.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_EMPRESA('12')");
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_EMPRESA()"), QVariant("12"));
    // A non-numeric text fails with ORA-01722 and leaves the company unchanged.
    QCOMPARE(error(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_EMPRESA('doze')"),
             QStringLiteral("ORA-01722: invalid number"));
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_EMPRESA()"), QVariant("12"));
}

void TestPgSchema::permissionFlagsOfALogin_data()
{
    // Each row gives a login and the three flags expected after setting it.
    addLoginFlagRows();
}

void TestPgSchema::permissionFlagsOfALogin()
{
    QFETCH(QString, login);
    QFETCH(QString, flags);
    // After the call, the session's login must be the one given, trimmed and in uppercase.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_USUARIO($1)", {login});
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_NO_INSERT() || ' ' || "
                           "KAVRO.PKG_KAVRO__GET_NO_UPDATE() || ' ' || "
                           "KAVRO.PKG_KAVRO__GET_NO_DELETE()")
                 .toString(),
             flags);
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_USUARIO()").toString(),
             login.trimmed().toUpper());
}

void TestPgSchema::unknownLoginKeepsTheFlags()
{
    // CONSULTA is set first, so the refused login has flags and a login to leave in place.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_USUARIO('CONSULTA')");
    QCOMPARE(error(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_USUARIO('fulano')"),
             QStringLiteral("ORA-20010: Usuário FULANO não cadastrado nas permissões do sistema!"));
    // CONSULTA's no-delete flag of 1 is still in force after the refused login.
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_NO_DELETE()"), QVariant("1"));
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_KAVRO__GET_USUARIO()"), QVariant("CONSULTA"));
}

void TestPgSchema::errorMessage_data()
{
    addErrorMessageRows();
}

void TestPgSchema::errorMessage()
{
    QFETCH(QVariant, raw);
    QFETCH(QVariant, shown);
    QFETCH(QString, language);
    // An empty language keeps the session's default.
    if (!language.isEmpty())
        value(m_conn, "SELECT ERP_ALTER_SESSION('NLS_LANGUAGE', $1)", {language});
    QCOMPARE(value(m_conn, "SELECT KAVRO.PKG_ERRO__MENSAGEM_ERRO($1)", {raw}), shown);
}

void TestPgSchema::inconsistenciesSurviveTheRollbackOfTheFailedStatement()
{
    const char* registra = "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
                           "($1, $2, $3, $4, $5, $6)";
    // A savepoint of the test's own, so the registrations below are rolled back together with the
    // failed statement.
    value(m_conn, "SAVEPOINT accounting");
    value(m_conn, registra,
          {1, "2024-03-05", "NF 1020", "NFS", "1020", "Conta contábil do cliente não cadastrada"});
    value(m_conn, registra, {1, QVariant(), "NF 1021", "NFS", "1021", "Centro de custo inativo"});
    // The statement that raised the accounting error fails and is undone.
    QVERIFY(!error(m_conn, "SELECT 1 / 0").isEmpty());
    // Rolling back to this savepoint undoes any rows the two registrations wrote, yet both
    // findings are written below, so they are held outside the transaction.
    value(m_conn, "ROLLBACK TO SAVEPOINT accounting");

    // Called twice, the second call writes nothing more: the list below has each finding only
    // once.
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    QCOMPARE(value(m_conn, "SELECT string_agg(CODIGO_EMPRESA || '|' || CHAVE || '|' || ESPECIE "
                           "|| '|' || DOCUMENTO || '|' || DESCRICAO_ERRO, ';' ORDER BY CHAVE) "
                           "FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
             QVariant("1|NF 1020|NFS|1020|Conta contábil do cliente não cadastrada;"
                      "1|NF 1021|NFS|1021|Centro de custo inativo"));
    // A date given as text is stored at midnight.
    QCOMPARE(value(m_conn, "SELECT DATA FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                           "WHERE CHAVE = 'NF 1020'"),
             QVariant("2024-03-05 00:00:00"));
    // An inconsistency without a date is dated with the server clock.
    QCOMPARE(value(m_conn, "SELECT DATA::pg_catalog.date = current_date FROM "
                           "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE CHAVE = 'NF 1021'"),
             QVariant("t"));
    // Another session has findings of its own.
    PGconn* other = connectTo(baseName() + QStringLiteral("_shared"));
    // A second session on the shared copy, outside the test's transaction and with pending
    // findings of its own.
    value(other, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
                 "(2, NULL, 'OP 5', 'OP', '5', 'Outra sessão')");
    // The test's session writes only its own findings, so the count stays at 2.
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    QCOMPARE(value(m_conn, "SELECT count(*) FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
             QVariant("2"));
    // The other session clears its pending finding before it closes.
    value(other, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
    PQfinish(other);
}

void TestPgSchema::resettingDropsPendingInconsistencies()
{
    // ZERA runs between the registration and GRAVA, so the finding never reaches the table.
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
                  "(2, NULL, 'OP 77', 'OP', '77', 'Lote sem custo')");
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()");
    value(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()");
    QCOMPARE(value(m_conn, "SELECT COUNT(*) FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
             QVariant("0"));
}

// The server keeps a few dozen pipes; sessions that ended with findings
// pending must not use them up for the sessions after them.
void TestPgSchema::sessionsThatEndedWithFindingsLeaveRoom()
{
    // Forty sessions each leave one finding pending and close without calling GRAVA or ZERA.
    for (int i = 0; i < 40; ++i) {
        PGconn* ended = connectTo(baseName() + QStringLiteral("_shared"));
        QCOMPARE(error(ended,
                       "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
                       "(2, NULL, 'OP 77', 'OP', '77', 'Lote sem custo')"),
                 QString());
        PQfinish(ended);
    }
    // The test's session must still be able to register after all of them.
    QCOMPARE(error(m_conn, "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA"
                           "(2, NULL, 'OP 78', 'OP', '78', 'Lote sem custo')"),
             QString());
}

void TestPgSchema::jobs()
{
    // The leading, inner and trailing spaces must come back unchanged in DBA_JOBS below.
    const QString what =
        " begin      KAVRO_VEN.PKG_PRODUTO.BLOQUEIO_PRODUTOS_INATIVOS;     COMMIT;        end;"
        "             ";
    // The arguments are the job number, the next date, the interval and the code, in that order.
    value(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO($1, $2, $3, $4)",
          {7.0, "2024-03-06 03:00:00", "trunc(SYSDATE) + 1 +  0.125", what});
    // A job that has never run shows BROKEN as N and a null LAST_DATE, printed as "-".
    QCOMPARE(value(m_conn, "SELECT JOB || '|' || NEXT_DATE || '|' || INTERVAL || '|' || BROKEN "
                           "|| '|' || coalesce(LAST_DATE::text, '-') || '|' || WHAT "
                           "FROM DBA_JOBS WHERE JOB = 7"),
             QVariant("7|2024-03-06 03:00:00|trunc(SYSDATE) + 1 +  0.125|N|-|" + what));
    // The demo's job 1 is there.
    QCOMPARE(error(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(1, "
                           "'2024-01-01', 'null', 'begin null; end;')"),
             QStringLiteral("ORA-00001: unique constraint (SYS.I_JOB_JOB) violated"));
    // The refused create left job 1's interval as the demo has it.
    QCOMPARE(value(m_conn, "SELECT INTERVAL FROM DBA_JOBS WHERE JOB = 1"),
             QVariant("trunc(SYSDATE) + 1 +  0.125"));
    // After the drop, only job 7 from above remains.
    value(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO($1)", {1.0});
    QCOMPARE(value(m_conn, "SELECT string_agg(JOB::text, ',') FROM DBA_JOBS"), QVariant("7"));
    // Dropping one that is gone succeeds; a job without a number is refused.
    QCOMPARE(error(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO($1)", {1.0}),
             QString());
    // The null number leaves a gap in the message, hence the two spaces.
    QCOMPARE(error(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO(NULL)"),
             QStringLiteral("ORA-23421: job number  is not a job in the job queue"));
    // A null next date is refused with the module's own error.
    QCOMPARE(error(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(8, NULL, "
                           "'null', 'begin null; end;')"),
             QStringLiteral("ORA-20030: Número do job e data da próxima execução são "
                            "obrigatórios!"));
}

void TestPgSchema::hours_data()
{
    addHoursRows();
}

void TestPgSchema::hours()
{
    QFETCH(QVariant, fraction);
    QFETCH(QVariant, text);
    QCOMPARE(value(m_conn, "SELECT KAVRO.CONVERTE_NUMERO_EM_HORAS($1)", {fraction}), text);
}

void TestPgSchema::copyOfWorkstation()
{
    // The destination is written lowercase with spaces and is stored trimmed and in uppercase. Its
    // existing row 2 keeps its id, company, computer name and alias, and takes the origin's ports
    // and devices.
    value(m_conn, "SELECT KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA($1, $2)",
          {1.0, " desossa-sai-01 "});
    // Settings of the origin, identity of the destination.
    QCOMPARE(value(m_conn, "SELECT ID_PARAMETRO_BALANCA || '|' || CODIGO_EMPRESA || '|' || "
                           "ESTACAO || '|' || NOME_ALIAS || '|' || PORTA_LEITOR || '|' || "
                           "UTILIZA_TERMINAL_DESOSSA || '|' || PORTA_IMPRESSORA_1 || '|' || "
                           "ID_ANTENA_RFID || '|' || ID_BALANCA FROM KAVRO_PCP.PARAMETRO_BALANCA "
                           "WHERE ESTACAO = 'DESOSSA-SAI-01'"),
             QVariant("2|1|DESOSSA-SAI-01|SAÍDA DESOSSA 01|COM2|1|TSPRN|1|1"));
    // Its own scale is replaced by copies of the origin's, under new keys.
    QCOMPARE(value(m_conn, "SELECT string_agg(ID_PARAMETRO_BALANCA_ITEM || ':' || ID_BALANCA || "
                           "':' || DESCRICAO_BALANCA || ':' || PADRAO, ';' ORDER BY 1) "
                           "FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = 2"),
             QVariant("5:1:Toledo 9091 Genérica:1;6:4:Alfa 3102C Plataforma:0"));
    // The RFID rows are replaced the same way, under the new keys 4 and 5.
    QCOMPARE(value(m_conn, "SELECT string_agg(ID_PARAMETRO_BALANCA_RFID || ':' || ID_ANTENA_RFID "
                           "|| ':' || PADRAO, ';' ORDER BY 1) FROM "
                           "KAVRO_PCP.PARAMETRO_BALANCA_RFID WHERE ID_PARAMETRO_BALANCA = 2"),
             QVariant("4:1:1;5:2:0"));
    // The origin keeps its own two items.
    QCOMPARE(value(m_conn, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                           "WHERE ID_PARAMETRO_BALANCA = 1"),
             QVariant("2"));
    // The new item keys came from SQ_PARAMETRO_BALANCA_ITEM, now at 6; cleanup sets the sequence
    // back.
    QCOMPARE(value(m_conn, "SELECT last_value FROM KAVRO_PCP.SQ_PARAMETRO_BALANCA_ITEM"),
             QVariant("6"));
}

void TestPgSchema::copyRefused_data()
{
    // Each row pairs an origin and a destination with the message the copy must fail with.
    addCopyRefusedRows();
}

void TestPgSchema::copyRefused()
{
    QFETCH(QVariant, origin);
    QFETCH(QVariant, destination);
    QFETCH(QString, message);
    const char* items = "SELECT string_agg(ID_PARAMETRO_BALANCA_ITEM::text, ',' ORDER BY 1) "
                        "FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM";
    // The item keys must be the same before and after the refused copy.
    const QVariant before = value(m_conn, items);
    QCOMPARE(error(m_conn, "SELECT KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA($1, $2)",
                   {origin, destination}),
             message);
    QCOMPARE(value(m_conn, items), before);
}

void TestPgSchema::copyCreatesAMissingWorkstation()
{
    // QUARTEIO-01 is a computer of company 2 only: company 1 gets one of its own.
    value(m_conn, "SELECT KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA($1, $2)",
          {1.0, " quarteio-01 "});
    // Company 2's row 4 is left alone, and row 5 is made for company 1.
    QCOMPARE(value(m_conn, "SELECT string_agg(ID_PARAMETRO_BALANCA || ':' || CODIGO_EMPRESA, ' ' "
                           "ORDER BY 1) FROM KAVRO_PCP.PARAMETRO_BALANCA "
                           "WHERE ESTACAO = 'QUARTEIO-01'"),
             QVariant("4:2 5:1"));
    // The new row has no alias, shown as "-", and carries the origin's settings.
    QCOMPARE(value(m_conn, "SELECT coalesce(NOME_ALIAS, '-') || '|' || PORTA_LEITOR || '|' || "
                           "UTILIZA_TERMINAL_DESOSSA || '|' || PORTA_IMPRESSORA_1 || '|' || "
                           "ID_ANTENA_RFID || '|' || ID_BALANCA "
                           "FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 5"),
             QVariant("-|COM2|1|TSPRN|1|1"));
    QCOMPARE(value(m_conn, "SELECT string_agg(ID_BALANCA || ':' || PADRAO, ';' ORDER BY "
                           "ID_PARAMETRO_BALANCA_ITEM) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                           "WHERE ID_PARAMETRO_BALANCA = 5"),
             QVariant("1:1;4:0"));
    QCOMPARE(value(m_conn, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETRO_BALANCA_RFID "
                           "WHERE ID_PARAMETRO_BALANCA = 5"),
             QVariant("2"));
    // Its key 5 came from SQ_PARAMETRO_BALANCA.
    QCOMPARE(value(m_conn, "SELECT last_value FROM KAVRO_PCP.SQ_PARAMETRO_BALANCA"), QVariant("5"));
}

void TestPgSchema::copyGoesToTheCompanyOfTheSession()
{
    const char* companyOne = "SELECT string_agg(ID_PARAMETRO_BALANCA::text, ',' ORDER BY 1) "
                             "FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE CODIGO_EMPRESA = 1";
    const QVariant before = value(m_conn, companyOne);
    // From here on, the session's company is 2.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_EMPRESA(2)");
    value(m_conn, "SELECT KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA($1, $2)",
          {1.0, "QUARTEIO-01"});
    // Company 2's workstation 4 keeps its identity and takes the settings.
    QCOMPARE(value(m_conn, "SELECT CODIGO_EMPRESA || '|' || ESTACAO || '|' || NOME_ALIAS || '|' "
                           "|| PORTA_LEITOR || '|' || PORTA_IMPRESSORA_1 FROM "
                           "KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = 4"),
             QVariant("2|QUARTEIO-01|BALANÇA QUARTEIO|COM2|TSPRN"));
    QCOMPARE(value(m_conn, "SELECT string_agg(ID_BALANCA || ':' || PADRAO, ';' ORDER BY "
                           "ID_PARAMETRO_BALANCA_ITEM) FROM KAVRO_PCP.PARAMETRO_BALANCA_ITEM "
                           "WHERE ID_PARAMETRO_BALANCA = 4"),
             QVariant("1:1;4:0"));
    // Company 1's workstations are unchanged, so the copy made none there.
    QCOMPARE(value(m_conn, companyOne), before);
    // A new computer of the session's company.
    value(m_conn, "SELECT KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA($1, $2)",
          {1.0, "EXPEDICAO-01"});
    // EXPEDICAO-01 ends with rows of companies 1 and 2; one of them is the new row of the
    // session's company.
    QCOMPARE(value(m_conn, "SELECT string_agg(CODIGO_EMPRESA::text, ' ' ORDER BY 1) FROM "
                           "KAVRO_PCP.PARAMETRO_BALANCA WHERE ESTACAO = 'EXPEDICAO-01'"),
             QVariant("1 2"));
}

void TestPgSchema::returnProductsGoWithTheirParameterRow()
{
    // The child row goes in before its parent row 30 exists.
    value(m_conn, "INSERT INTO KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                  "(ID_PARAMETROS_PRODUTO_RETORNO, ID_PARAMETROS, SEQUENCIAL_PRODUTO, "
                  "TIPO_PECA_RETORNO) VALUES (90, 30, 21, 1)");
    value(m_conn, "INSERT INTO KAVRO_PCP.PARAMETROS (ID_PARAMETROS, CODIGO_EMPRESA) "
                  "VALUES (30, 3)");
    // Deleting the parent must take its return products with it.
    value(m_conn, "DELETE FROM KAVRO_PCP.PARAMETROS WHERE ID_PARAMETROS = 30");
    QCOMPARE(value(m_conn, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO "
                           "WHERE ID_PARAMETROS = 30"),
             QVariant("0"));
    // Return products of other parameter rows remain.
    QVERIFY(value(m_conn, "SELECT COUNT(*) FROM KAVRO_PCP.PARAMETROS_PRODUTO_RETORNO").toInt() > 0);
}

void TestPgSchema::blockingOfInactiveProducts()
{
    // Company 2 blocks after 6 months: the cutoff is 15/09/2023. Products 9 to
    // 14 last moved there before it, 15 and 16 after; company 1 does not block.
    setServerDate(m_conn, QDate(2024, 3, 15));
    // Run twice; the list below shows each product once, so the second run added no duplicate.
    value(m_conn, "SELECT KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()");
    value(m_conn, "SELECT KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()");
    QCOMPARE(value(m_conn, "SELECT string_agg(CODIGO_EMPRESA || ':' || SEQUENCIAL_PRODUTO || ':' "
                           "|| ID_MOTIVO_BLOQUEIO_MATERIAL, ';' ORDER BY 1, 2) "
                           "FROM KAVRO_MAT.BLOQUEIO_PRODUTO"),
             QVariant("2:9:1;2:10:1;2:11:1;2:12:1;2:13:1;2:14:1"));
    // Every block is dated with the shifted server date.
    QCOMPARE(value(m_conn, "SELECT string_agg(DISTINCT DATA_BLOQUEIO::pg_catalog.date::text, ',') "
                           "FROM KAVRO_MAT.BLOQUEIO_PRODUTO"),
             QVariant("2024-03-15"));

    // A movement after the cutoff keeps a product free.
    value(m_conn, "DELETE FROM KAVRO_MAT.BLOQUEIO_PRODUTO");
    // The values follow the table's column order. 2023-09-16 is one day after the cutoff.
    value(m_conn, "INSERT INTO KAVRO_MAT.MOVIMENTO_ESTOQUE VALUES (50, 2, 12, 101, "
                  "'2023-09-16', 10)");
    value(m_conn, "SELECT KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()");
    // Product 12 is now left out.
    QCOMPARE(value(m_conn, "SELECT string_agg(SEQUENCIAL_PRODUTO::text, ',' ORDER BY 1) "
                           "FROM KAVRO_MAT.BLOQUEIO_PRODUTO"),
             QVariant("9,10,11,13,14"));
}

void TestPgSchema::blockingRefusesAMonthCountItCannotUse_data()
{
    // numeric(3) holds -1 only of what the procedure cannot use; the others
    // come from a copy of the column without its precision (rows written by
    // other programs). A text cannot be stored in a number column here.
    QTest::addColumn<QString>("months");
    QTest::addColumn<QString>("shown");
    QTest::newRow("negative") << "-1"
                              << "-1";
    QTest::newRow("fractional") << "1.5"
                                << "1.5";
    QTest::newRow("beyond an int") << "3000000000"
                                   << "3000000000";
    QTest::newRow("beyond the column") << "1000"
                                       << "1000";
    // 1e20 appears in full in the message, as numeric prints it.
    QTest::newRow("huge") << "1e20"
                          << "100000000000000000000";
}

void TestPgSchema::blockingRefusesAMonthCountItCannotUse()
{
    QFETCH(QString, months);
    QFETCH(QString, shown);
    setServerDate(m_conn, QDate(2024, 3, 15));
    // Without its precision, the column accepts values numeric(3) would refuse; cleanup's rollback
    // undoes the change.
    value(m_conn, "ALTER TABLE KAVRO_PCP.PARAMETROS ALTER COLUMN QTDE_MESES_BLOQUEIO_PRODUTO "
                  "TYPE numeric");
    value(m_conn,
          "UPDATE KAVRO_PCP.PARAMETROS SET QTDE_MESES_BLOQUEIO_PRODUTO = $1 "
          "WHERE CODIGO_EMPRESA = 2",
          {months});
    // The message repeats the stored value as numeric prints it, so 1.5 stays 1.5 and 1e20 shows
    // all its digits.
    QCOMPARE(error(m_conn, "SELECT KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()"),
             QStringLiteral("ORA-20041: Quantidade de meses sem movimentação inválida na empresa "
                            "2: %1. Informe um número inteiro de 0 a 999.")
                 .arg(shown));
    // A refused run blocks nothing.
    QCOMPARE(value(m_conn, "SELECT COUNT(*) FROM KAVRO_MAT.BLOQUEIO_PRODUTO"), QVariant("0"));
    // Both ends of the allowed range, 0 and 999, run without error.
    for (const int usable : {0, 999}) {
        value(m_conn,
              "UPDATE KAVRO_PCP.PARAMETROS SET QTDE_MESES_BLOQUEIO_PRODUTO = $1 "
              "WHERE CODIGO_EMPRESA = 2",
              {usable});
        QCOMPARE(error(m_conn, "SELECT KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()"),
                 QString());
    }
}

// Runs on a clone of its own. Each CALL returns the run's report as one text row, and run leaves
// CALL outside any savepoint.
void TestPgSchema::jobQueue()
{
    // Nothing is due on the day the demo is made.
    QCOMPARE(value(m_conn, "CALL public.ERPDB_RUN_JOBS()"), QVariant("No job due\n"));
    // Two days on, the demo's blocking job runs and is due again the next day at 03:00.
    value(m_conn, "INSERT INTO public.ERPDB_SETTING VALUES ('CLOCK_OFFSET_DAYS', '2')");
    // The plain INSERT above puts the clock two days on. trunc(SYSDATE) + 1 + 0.125 is then today
    // plus three days at 03:00, since 0.125 of a day is three hours.
    const QString next = QDateTime(QDate::currentDate().addDays(3), QTime(3, 0))
                             .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Only job 1 runs on this call.
    QCOMPARE(value(m_conn, "CALL public.ERPDB_RUN_JOBS()"),
             QVariant(QStringLiteral("Job 1 ran; next run %1\n").arg(next)));
    // The demo's six inactive products of company 2 are blocked.
    QCOMPARE(value(m_conn, "SELECT count(*) FROM KAVRO_MAT.BLOQUEIO_PRODUTO"), QVariant("6"));
    // LAST_DATE is two days after the server's current_date, matching the clock offset; THIS_DATE
    // is null once the run is over.
    QCOMPARE(value(m_conn, "SELECT (LAST_DATE::pg_catalog.date - current_date) || '|' || "
                           "coalesce(THIS_DATE::text, '-') || '|' || FAILURES || '|' || TOTAL_TIME "
                           "FROM DBA_JOBS WHERE JOB = 1"),
             QVariant("2|-|0|42"));

    // A job that fails leaves its work undone and counts the failure; at 16 it is broken.
    value(m_conn, "SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(2, '2024-01-01', "
                  "'SYSDATE + 1', 'begin DELETE FROM KAVRO_MAT.BLOQUEIO_PRODUTO; "
                  "KAVRO.PKG_KAVRO.SET_USUARIO(''NINGUEM''); end;')");
    // Job 2's next date, 2024-01-01, is long past, so it is due at once; starting from 14
    // failures, two failed runs reach 16.
    value(m_conn, "UPDATE DBA_JOBS SET FAILURES = 14 WHERE JOB = 2");
    // The failing job reports its run of failures and the error it raised.
    QCOMPARE(value(m_conn, "CALL public.ERPDB_RUN_JOBS()"),
             QVariant("Job 2 failed (15 in a row): ORA-20010: Usuário NINGUEM não cadastrado nas "
                      "permissões do sistema!\n"));
    // The failed job's DELETE was undone, so the six blocks remain.
    QCOMPARE(value(m_conn, "SELECT count(*) FROM KAVRO_MAT.BLOQUEIO_PRODUTO"), QVariant("6"));
    // Read with PQexec to see the second output column, which value does not return.
    PGresult* result = PQexec(m_conn, "CALL public.ERPDB_RUN_JOBS()");
    QCOMPARE(QString::fromUtf8(PQgetvalue(result, 0, 0)),
             QStringLiteral("Job 2 failed (16 in a row, now broken): ORA-20010: Usuário NINGUEM "
                            "não cadastrado nas permissões do sistema!\n"));
    QCOMPARE(QString::fromUtf8(PQgetvalue(result, 0, 1)), QStringLiteral("t"));
    PQclear(result);
    // BROKEN is Y, FAILURES is 16, and LAST_DATE is still null because the job never succeeded.
    QCOMPARE(value(m_conn, "SELECT BROKEN || FAILURES || coalesce(LAST_DATE::text, '-') "
                           "FROM DBA_JOBS WHERE JOB = 2"),
             QVariant("Y16-"));
    // A broken job is never due.
    QCOMPARE(value(m_conn, "CALL public.ERPDB_RUN_JOBS()"), QVariant("No job due\n"));
}

void TestPgSchema::sameJobNumberAtOnce()
{
    // Two saves take the next job number at once: the second waits for the
    // first's commit and then fails cleanly, with nothing of its own written.
    const char* criar = "SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(2, '2024-01-01', "
                        "'SYSDATE + 1', 'begin null; end;')";
    // A second session on the same clone.
    PGconn* other = connectTo(m_own);
    // m_conn has no transaction of its own on a clone, so one is begun here.
    value(m_conn, "BEGIN");
    value(m_conn, criar);
    value(other, "BEGIN");
    // other's own write inside its transaction, which must vanish with its rollback.
    value(other, "UPDATE KAVRO_PCP.PARAMETROS SET NUMERO_JOB_BLOQUEIO_PRODUTO = 2 "
                 "WHERE CODIGO_EMPRESA = 1");
    // Sent without waiting for the result, because the call blocks until m_conn ends its
    // transaction.
    QVERIFY(PQsendQuery(other, criar));
    const QString pid = QString::number(PQbackendPID(other));
    bool waiting = false;
    // Polls up to 500 times for an ungranted lock on other's backend. That lock shows other is
    // waiting on m_conn's uncommitted job 2, rather than having failed or finished.
    for (int i = 0; i < 500 && !waiting; ++i)
        waiting = value(m_conn, "SELECT count(*) FROM pg_locks WHERE NOT granted AND pid = $1",
                        {pid}) == QVariant("1");
    QVERIFY(waiting);
    // The commit releases other, whose insert now meets the committed job 2.
    value(m_conn, "COMMIT");
    // The first result after the commit is the failed call.
    PGresult* result = PQgetResult(other);
    QCOMPARE(QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)),
             QStringLiteral("ORA-00001: unique constraint (SYS.I_JOB_JOB) violated"));
    PQclear(result);
    // libpq needs every result read, up to the null one, before the session can take another
    // command.
    while ((result = PQgetResult(other)))
        PQclear(result);
    // The rollback also undoes other's update of NUMERO_JOB_BLOQUEIO_PRODUTO.
    value(other, "ROLLBACK");
    PQfinish(other);
    // Only job 1 and m_conn's job 2 exist.
    QCOMPARE(value(m_conn, "SELECT string_agg(JOB || ':' || WHAT, ',' ORDER BY JOB) FROM DBA_JOBS"),
             QVariant(QStringLiteral("1:") +
                      value(m_conn, "SELECT WHAT FROM DBA_JOBS WHERE JOB = 1").toString() +
                      QStringLiteral(",2:begin null; end;")));
    QCOMPARE(value(m_conn, "SELECT count(*) FROM KAVRO_PCP.PARAMETROS "
                           "WHERE NUMERO_JOB_BLOQUEIO_PRODUTO = 2"),
             QVariant("0"));
}

void TestPgSchema::rolePassword()
{
    // The role is the cluster's, whose other databases' tests set its
    // password too: set here, in this test's transaction, it holds until the
    // test's end. Only its SCRAM verifier is stored.
    PgSchema::setRolePassword(m_conn, QStringLiteral("KAVRO_USER"), "SEGREDO2024");
    // rolname is stored in lowercase, and rolpassword holds a verifier that starts with its
    // method, not the password text.
    QVERIFY(value(m_conn, "SELECT rolpassword FROM pg_authid WHERE rolname = 'kavro_user'")
                .toString()
                .startsWith(QLatin1String("SCRAM-SHA-256$")));
    // The password is compared with its case kept, so the lowercase form is refused.
    QCOMPARE(error(m_conn, "SELECT ERP_SET_ROLE('KAVRO_USER', 'segredo2024')"),
             QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));
    QCOMPARE(error(m_conn, "SELECT ERP_SET_ROLE('KAVRO_USER', NULL)"),
             QStringLiteral("ORA-01979: missing or invalid password for role 'KAVRO_USER'"));
    QCOMPARE(error(m_conn, "SELECT ERP_SET_ROLE('DBA', 'SEGREDO2024')"),
             QStringLiteral("ORA-01919: role 'DBA' does not exist"));
    // After those failures, the session still runs as its login user.
    QCOMPARE(value(m_conn, "SELECT current_user"), value(m_conn, "SELECT session_user"));

    // The role name matches in any case; the password must match exactly.
    QCOMPARE(error(m_conn, "SELECT ERP_SET_ROLE('kavro_user', 'SEGREDO2024')"), QString());
    QCOMPARE(value(m_conn, "SELECT current_user"), QVariant("kavro_user"));
    // The role reads and writes the module's tables and takes keys from the sequences.
    QCOMPARE(value(m_conn, "SELECT count(*) FROM KAVRO_PCP.PARAMETROS"), QVariant("2"));
    // The sequence moves on from the demo's 2; cleanup sets it back.
    QCOMPARE(value(m_conn, "SELECT nextval('KAVRO_PCP.SQ_PARAMETROS')"), QVariant("3"));
    QCOMPARE(error(m_conn, "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 3"), QString());
    // The session reports the role in uppercase.
    QCOMPARE(value(m_conn, "SELECT public.erpdb_session('ROLE')"), QVariant("KAVRO_USER"));
    // And runs the stored code the module calls.
    const char* calls[] = {
        "SELECT KAVRO.PKG_KAVRO__SET_USUARIO('KAVRO')",
        "SELECT KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(5, '2024-01-01', 'SYSDATE + 1', "
        "'begin null; end;')",
        "SELECT KAVRO.PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO(5)",
        "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA(1, NULL, 'NF 9', "
        "'NFS', '9', 'Conta inativa')",
        "SELECT KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA()",
        "SELECT KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(1, 'NOVA-01')",
        "SELECT KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS()",
        "SELECT KAVRO.PKG_ERRO__MENSAGEM_ERRO('ORA-00054: busy')",
    };
    // Each call must run under the role without error; job 5 is created and then dropped.
    for (const char* call : calls)
        QCOMPARE(error(m_conn, QString::fromLatin1(call)), QString());
    QCOMPARE(value(m_conn, "SELECT current_user"), QVariant("kavro_user"));
    // RESET ROLE returns the session to its login user before cleanup rolls back.
    value(m_conn, "RESET ROLE");
}

void TestPgSchema::changeHistory_data()
{
    // Each row gives setup statements, the changes, and the history lines expected from them.
    addChangeHistoryRows();
}

void TestPgSchema::changeHistory()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, change);
    QFETCH(QStringList, history);
    // Every row runs with login KAVRO and company 4 set.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_USUARIO('KAVRO')");
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_EMPRESA(4)");
    for (const QString& sql : std::as_const(setup))
        value(m_conn, sql);
    // Taken after the setup, so only the statements in `change` are compared.
    const qint64 before = lastChange(m_conn);
    for (const QString& sql : std::as_const(change))
        value(m_conn, sql);
    // historyAfter sorts its lines, so each row's expected history must be listed in sorted order.
    QCOMPARE(historyAfter(m_conn, before), history);
    // Every change recorded has columns.
    QCOMPARE(value(m_conn, QStringLiteral("SELECT count(*) FROM KAVRO_PCP.HISTORICO_ALTERACAO H "
                                          "WHERE ID_HISTORICO_ALTERACAO > %1 AND NOT EXISTS "
                                          "(SELECT 1 FROM KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA C "
                                          "WHERE C.ID_HISTORICO_ALTERACAO = "
                                          "H.ID_HISTORICO_ALTERACAO)")
                               .arg(before)),
             QVariant("0"));
}

void TestPgSchema::failingChangeLeavesNoHistory_data()
{
    // Each row gives one statement that must fail.
    addFailingChangeRows();
}

void TestPgSchema::failingChangeLeavesNoHistory()
{
    QFETCH(QString, sql);
    const qint64 before = lastChange(m_conn);
    // run's savepoint undoes the failure, together with any history the statement wrote.
    QVERIFY(!error(m_conn, sql).isEmpty());
    QCOMPARE(historyAfter(m_conn, before), QStringList());
    // The highest change id is unchanged, so no history row was left behind.
    QCOMPARE(lastChange(m_conn), before);
}

void TestPgSchema::historyTellsWhenAndWho()
{
    // All history below is dated 2024-03-16 through the clock offset.
    setServerDate(m_conn, QDate(2024, 3, 16));
    const qint64 before = lastChange(m_conn);
    // No login set: none recorded.
    value(m_conn,
          "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 5 WHERE ID_PARAMETROS = 1");
    // The login is given in lowercase and recorded in uppercase.
    value(m_conn, "SELECT KAVRO.PKG_KAVRO__SET_USUARIO('msouza')");
    value(m_conn,
          "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 6 WHERE ID_PARAMETROS = 1");
    // USUARIO_BANCO holds the database login, which is compared with session_user.
    const QString user = value(m_conn, "SELECT session_user").toString();
    // Ids counted from `before` show that each of the two updates made exactly one change,
    // numbered 1 and 2.
    QCOMPARE(value(m_conn, QStringLiteral("SELECT string_agg(coalesce(USUARIO, '-') || ' ' || "
                                          "USUARIO_BANCO || ' ' || to_char(DATA_ALTERACAO, "
                                          "'YYYY-MM-DD') || ' ' || (ID_HISTORICO_ALTERACAO - %1), "
                                          "'|' ORDER BY ID_HISTORICO_ALTERACAO) FROM "
                                          "KAVRO_PCP.HISTORICO_ALTERACAO WHERE "
                                          "ID_HISTORICO_ALTERACAO > %1")
                               .arg(before)),
             QVariant(QStringLiteral("- %1 2024-03-16 1|MSOUZA %1 2024-03-16 2").arg(user)));
    // The role the module's sessions take reads the history and cannot write it.
    QCOMPARE(value(m_conn, "SELECT has_table_privilege('kavro_user', "
                           "'kavro_pcp.historico_alteracao', 'SELECT')::text || "
                           "has_table_privilege('kavro_user', 'kavro_pcp.historico_alteracao', "
                           "'INSERT')::text || has_table_privilege('kavro_user', "
                           "'kavro_pcp.historico_alteracao_coluna', 'DELETE')::text"),
             QVariant("truefalsefalse"));
}

// Runs on a clone of its own. It drops the kavro_pcp functions whose names start with th_, along
// with what depends on them through CASCADE; the doubled backslash puts th\_% into the SQL, so the
// underscore matches literally.
void TestPgSchema::versionTwoDatabaseGetsTheHistory()
{
    // The database as the layout before the history made it.
    value(m_conn, "DO $$ DECLARE f text; BEGIN FOR f IN SELECT p.oid::regprocedure::text FROM "
                  "pg_proc p WHERE p.pronamespace = 'kavro_pcp'::regnamespace AND p.proname "
                  "LIKE 'th\\_%' LOOP EXECUTE 'DROP FUNCTION ' || f || ' CASCADE'; END LOOP; "
                  "END $$");
    // The history tables and their sequence go too, and the stored version is set back to 2.
    value(m_conn, "DROP TABLE KAVRO_PCP.HISTORICO_ALTERACAO_COLUNA, "
                  "KAVRO_PCP.HISTORICO_ALTERACAO");
    value(m_conn, "DROP SEQUENCE KAVRO_PCP.SQ_HISTORICO_ALTERACAO");
    value(m_conn, "UPDATE public.ERPDB_SETTING SET VALUE = '2' WHERE NAME = 'SCHEMA_VERSION'");
    // This layout must report 33 missing objects.
    QCOMPARE(PgSchema::missingObjects(m_conn).size(), 33);

    // openNative gets the server URL with its path replaced by the clone's name.
    QUrl url(serverUrl());
    url.setPath(u'/' + m_own);
    const db::NativeHandle handle = pgdb::PgConnection::openNative(url.toString());
    PGconn* conn = static_cast<PGconn*>(handle);
    // Opening through PgConnection leaves the stored version at 3 and nothing missing.
    QCOMPARE(PgSchema::storedVersion(conn), 3);
    QCOMPARE(PgSchema::check(conn), QStringList());
    pgdb::PgConnection::closeNative(handle);
    value(m_conn,
          "UPDATE KAVRO_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 5 WHERE ID_PARAMETROS = 1");
    // From change 0 on, the one update is the whole history, so the recreated tables start empty.
    QCOMPARE(historyAfter(m_conn, 0),
             QStringList{"KAVRO_PCP.PARAMETROS 1 U 1 - DIAS_LIMITE_PRODUCAO N [3] -> [5]"});
}

// A main built on QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestPgSchema)
#include "tst_pgschema.moc"
