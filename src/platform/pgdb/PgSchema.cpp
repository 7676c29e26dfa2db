/*
 * Creates, checks and upgrades the ERP schema on a PostgreSQL server from four SQL texts: schema,
 * stored code, history and demo data. Every statement goes through run, which throws a DbError on
 * any status other than success. Each step that changes the database runs inside a Transaction,
 * which becomes a savepoint when the connection is already in a transaction; that lets initialize
 * nest create and fillDemo in one unit. Version 3 is the current layout, and its marker lives in
 * public.erpdb_setting. Whether that table exists tells whether a schema is present at all.
 */
#include "PgSchema.h"

#include "platform/db/DbError.h"

#include "LibPq.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <memory>
#include <vector>

namespace pgdb {

namespace sql {
extern const char schema[];
extern const char stored_code[];
extern const char history[];
extern const char demo_data[];
} // namespace sql

namespace {

// Results and libpq-allocated strings are owned by unique_ptr, so they are freed even when a
// DbError is thrown.
struct ResultDeleter {
    void operator()(PGresult* result) const { pgdb::pq::PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

struct FreeDeleter {
    void operator()(char* text) const { pgdb::pq::PQfreemem(text); }
};
using Text = std::unique_ptr<char, FreeDeleter>;

// Throws not connected for a null or broken connection. It returns the connection so calls can be
// wrapped around it.
PGconn* checked(PGconn* conn)
{
    if (!conn || pgdb::pq::PQstatus(conn) != CONNECTION_OK)
        throw db::DbError::notConnected();
    return conn;
}

// The server's message as a DbError; stored code's own "ORA-nnnnn: text"
// keeps its code.
db::DbError errorOf(const PGresult* result, PGconn* conn)
{
    // With a null result, or one without a primary message, the connection's trimmed error message
    // is used instead.
    QString message = QString::fromUtf8(
        result ? pgdb::pq::PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    if (message.isEmpty())
        message = QString::fromUtf8(pgdb::pq::PQerrorMessage(conn)).trimmed();
    static const QRegularExpression ora(QStringLiteral(R"(^ORA-(\d{5}):\s*(.*)$)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = ora.match(message); m.hasMatch())
        return db::DbError(m.captured(1).toInt(), m.captured(2));
    return db::DbError(message);
}

// Runs one text of one or more statements; the rows of the last one.
Result run(PGconn* conn, const char* text)
{
    // PQexec runs every statement of the text in one call and returns only the last result. A
    // failing statement stops the run with an error status, and a null result counts as fatal.
    Result result(pgdb::pq::PQexec(conn, text));
    const ExecStatusType status =
        result ? pgdb::pq::PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw errorOf(result.get(), conn);
    return result;
}

// A transaction of its own, or a savepoint inside the caller's; undone
// unless committed.
class Transaction {
public:
    // Nested whenever the connection's transaction status is anything but idle.
    explicit Transaction(PGconn* conn)
        : m_conn(conn), m_nested(pgdb::pq::PQtransactionStatus(conn) != PQTRANS_IDLE)
    {
        run(m_conn, m_nested ? "SAVEPOINT erpdb_schema" : "BEGIN");
    }
    // Rollback errors are ignored, since this destructor may run while an exception unwinds.
    // Rolling back to the savepoint and then releasing it leaves the outer transaction usable. The
    // fixed name still works at depth, because PostgreSQL acts on the most recent savepoint of
    // that name.
    ~Transaction()
    {
        if (m_done)
            return;
        if (m_nested)
            pgdb::pq::PQclear(pgdb::pq::PQexec(m_conn, "ROLLBACK TO SAVEPOINT erpdb_schema; "
                                                       "RELEASE SAVEPOINT erpdb_schema"));
        else
            pgdb::pq::PQclear(pgdb::pq::PQexec(m_conn, "ROLLBACK"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // m_done is set only after the release or commit succeeds. If that step throws, the destructor
    // still undoes the work.
    void commit()
    {
        run(m_conn, m_nested ? "RELEASE SAVEPOINT erpdb_schema" : "COMMIT");
        m_done = true;
    }

private:
    PGconn* m_conn;
    bool m_nested;
    bool m_done = false;
};

// 29 upper-case letters and digits, like the role passwords of the ERP.
QByteArray randomRolePassword()
{
    // 36 symbols, drawn 29 times from QRandomGenerator::system, the generator backed by the
    // operating system.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray password;
    for (int i = 0; i < 29; ++i)
        password.append(alphabet[QRandomGenerator::system()->bounded(36)]);
    return password;
}

} // namespace

// Stored versions are compared against this value, and upgrade moves only from version() - 1.
int PgSchema::version()
{
    return 3;
}

bool PgSchema::exists(PGconn* conn)
{
    // to_regclass returns null instead of raising an error when the table is absent. libpq returns
    // the boolean as the text "t" or "f".
    const Result result =
        run(checked(conn), "SELECT to_regclass('public.erpdb_setting') IS NOT NULL");
    return pgdb::pq::PQntuples(result.get()) == 1 &&
           pgdb::pq::PQgetvalue(result.get(), 0, 0)[0] == 't';
}

int PgSchema::storedVersion(PGconn* conn)
{
    if (!exists(conn))
        return -1;
    const Result result =
        run(conn, "SELECT value FROM public.erpdb_setting WHERE name = 'SCHEMA_VERSION'");
    // No row, a NULL or a non-numeric value each give -1, as an absent settings table does.
    if (pgdb::pq::PQntuples(result.get()) != 1 || pgdb::pq::PQgetisnull(result.get(), 0, 0))
        return -1;
    bool ok = false;
    const int stored = QByteArray(pgdb::pq::PQgetvalue(result.get(), 0, 0)).toInt(&ok);
    return ok ? stored : -1;
}

void PgSchema::create(PGconn* conn)
{
    // Refuses to create over an existing settings table instead of adding objects to a schema that
    // is already there.
    if (exists(conn))
        throw db::DbError(955, QStringLiteral("name is already used by an existing object"));
    // The three texts and the password commit together. On any failure the destructor rolls back
    // all of them, or only back to the savepoint when nested.
    Transaction transaction(conn);
    run(conn, sql::schema);
    run(conn, sql::stored_code);
    run(conn, sql::history);
    // Nobody knows this password until `erpdb init` or a test sets its own.
    setRolePassword(conn, QStringLiteral("KAVRO_USER"), randomRolePassword());
    transaction.commit();
}

void PgSchema::fillDemo(PGconn* conn)
{
    Transaction transaction(checked(conn));
    run(conn, sql::demo_data);
    // The demo starts with no history of its own making.
    run(conn, "DELETE FROM KAVRO_PCP.HISTORICO_ALTERACAO; "
              "ALTER SEQUENCE KAVRO_PCP.SQ_HISTORICO_ALTERACAO RESTART");
    transaction.commit();
}

bool PgSchema::mayUpgrade(PGconn* conn)
{
    // Triggers are made by the tables' owner, the history's function in
    // their schema.
    const Result result =
        run(checked(conn), "SELECT pg_has_role(c.relowner, 'USAGE') AND "
                           "has_schema_privilege('kavro_pcp', 'CREATE') FROM pg_class c "
                           "WHERE c.oid = to_regclass('kavro_pcp.parametros')");
    // No row, as when kavro_pcp.parametros is absent, means false.
    return pgdb::pq::PQntuples(result.get()) == 1 &&
           pgdb::pq::PQgetvalue(result.get(), 0, 0)[0] == 't';
}

bool PgSchema::upgrade(PGconn* conn)
{
    Transaction transaction(checked(conn));
    // Of two sessions opening the database at once the second waits here
    // and then finds it upgraded.
    run(conn, "LOCK TABLE public.erpdb_setting IN EXCLUSIVE MODE");
    // Read after the lock, so a second session sees the first one's update. Any version other than
    // 2 returns false, and the destructor undoes the transaction.
    if (storedVersion(conn) != version() - 1)
        return false;
    // SET LOCAL lasts only until the enclosing transaction ends. It puts the oracle schema before
    // pg_catalog, so unqualified names in the history text are looked up there first.
    run(conn, "SET LOCAL search_path = \"$user\", public, oracle, pg_catalog");
    run(conn, sql::history);
    // The literal written here must stay equal to version().
    run(conn, "UPDATE public.erpdb_setting SET value = '3' WHERE name = 'SCHEMA_VERSION'");
    transaction.commit();
    return true;
}

void PgSchema::initialize(PGconn* conn, const QByteArray& rolePassword, bool demo)
{
    // create and fillDemo open savepoints inside this transaction, so a failing demo load also
    // undoes the schema.
    Transaction transaction(checked(conn));
    create(conn);
    // An empty password keeps the random one that create set.
    if (!rolePassword.isEmpty())
        setRolePassword(conn, QStringLiteral("KAVRO_USER"), rolePassword);
    if (demo)
        fillDemo(conn);
    transaction.commit();
}

QStringList PgSchema::missingObjects(PGconn* conn)
{
    // Every object the SQL texts create, with its kind as pg_class and
    // pg_proc tell it; an index or trigger is in its table's schema.
    struct Object {
        QString kind; // r, v, i, S, t(rigger), f(unction)
        QString schema;
        QString name;
    };
    static const std::vector<Object> expected = [] {
        // Matches CREATE [UNIQUE] kind [schema.]name, and for an index or trigger the schema of
        // the table after ON. "CREATE INDEX IX_A ON KAVRO_PCP.T (X)" gives kind i, schema
        // KAVRO_PCP, name IX_A. The list is built once, on the first call.
        static const QRegularExpression created(QStringLiteral(
            R"(CREATE\s+(?:UNIQUE\s+)?(TABLE|VIEW|INDEX|SEQUENCE|TRIGGER|FUNCTION|PROCEDURE)\s+)"
            R"((?:(\w+)\.)?(\w+)(?:[^;]*?\sON\s+(\w+)\.)?)"));
        std::vector<Object> objects;
        for (const char* text : {sql::schema, sql::stored_code, sql::history}) {
            const QString ddl = QString::fromUtf8(text);
            for (auto it = created.globalMatch(ddl); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QString kind = m.captured(1);
                const bool onTable =
                    kind == QLatin1String("INDEX") || kind == QLatin1String("TRIGGER");
                const QString schema = onTable ? m.captured(4) : m.captured(2);
                // The letters match pg_class.relkind for tables, views, indexes and sequences.
                // Triggers and routines get the tags "t" and "f" that the catalog query below
                // gives them, so procedures count as "f" too.
                const QString letter = kind == QLatin1String("TABLE")      ? QStringLiteral("r")
                                       : kind == QLatin1String("VIEW")     ? QStringLiteral("v")
                                       : kind == QLatin1String("INDEX")    ? QStringLiteral("i")
                                       : kind == QLatin1String("SEQUENCE") ? QStringLiteral("S")
                                       : kind == QLatin1String("TRIGGER")  ? QStringLiteral("t")
                                                                           : QStringLiteral("f");
                objects.push_back({letter, schema.toUpper(), m.captured(3).toUpper()});
            }
        }
        return objects;
    }();
    // One list of every relation, trigger and routine of the database, upper-cased and keyed as
    // "kind SCHEMA.NAME".
    const Result present =
        run(checked(conn),
            "SELECT c.relkind::text, upper(n.nspname), upper(c.relname) FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "UNION ALL SELECT 't', upper(n.nspname), upper(t.tgname) FROM pg_trigger t "
            "JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "UNION ALL SELECT 'f', upper(n.nspname), upper(p.proname) FROM pg_proc p "
            "JOIN pg_namespace n ON n.oid = p.pronamespace");
    QSet<QString> found;
    for (int i = 0; i < pgdb::pq::PQntuples(present.get()); ++i)
        found.insert(QString::fromUtf8(pgdb::pq::PQgetvalue(present.get(), i, 0)) + u' ' +
                     QString::fromUtf8(pgdb::pq::PQgetvalue(present.get(), i, 1)) + u'.' +
                     QString::fromUtf8(pgdb::pq::PQgetvalue(present.get(), i, 2)));
    QStringList missing;
    for (const Object& object : expected) {
        const QString name = object.schema + u'.' + object.name;
        // Each name is reported once, even when several expected objects share it, such as two
        // routines with the same name.
        if (!found.contains(object.kind + u' ' + name) && !missing.contains(name))
            missing << name;
    }
    return missing;
}

QStringList PgSchema::check(PGconn* conn)
{
    if (!exists(conn))
        return {QStringLiteral("public: no ERP schema (ERPDB_SETTING is missing)")};
    QStringList problems;
    // Each missing name "SCHEMA.NAME" becomes "SCHEMA: NAME is missing".
    for (const QString& name : missingObjects(conn))
        problems << QStringLiteral("%1: %2 is missing")
                        .arg(name.section(u'.', 0, 0), name.section(u'.', 1));
    return problems;
}

void PgSchema::setRolePassword(PGconn* conn, const QString& role, const QByteArray& password)
{
    checked(conn);
    // Lower-cased, matching how PostgreSQL stores an unquoted role name such as KAVRO_USER.
    const QByteArray name = role.trimmed().toLower().toUtf8();
    // The password is hashed on the client, so only the SCRAM verifier, never the clear text, goes
    // into the statement.
    const Text verifier(pgdb::pq::PQencryptPasswordConn(conn, password.constData(),
                                                        name.constData(), "scram-sha-256"));
    if (!verifier)
        throw errorOf(nullptr, conn);
    // Both the role name and the verifier are escaped by libpq before being spliced into the
    // statement. A null from either escape, or from the hashing above, is reported with the
    // connection's message.
    const Text identifier(
        pgdb::pq::PQescapeIdentifier(conn, name.constData(), size_t(name.size())));
    const Text literal(pgdb::pq::PQescapeLiteral(conn, verifier.get(), strlen(verifier.get())));
    if (!identifier || !literal)
        throw errorOf(nullptr, conn);
    const QByteArray statement =
        QByteArray("ALTER ROLE ") + identifier.get() + " PASSWORD " + literal.get();
    run(conn, statement.constData());
}

} // namespace pgdb
