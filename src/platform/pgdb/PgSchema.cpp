#include "PgSchema.h"

#include "platform/db/DbError.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <memory>

namespace pgdb {

namespace sql {
extern const char schema[];
extern const char stored_code[];
extern const char demo_data[];
} // namespace sql

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

struct FreeDeleter {
    void operator()(char* text) const { PQfreemem(text); }
};
using Text = std::unique_ptr<char, FreeDeleter>;

PGconn* checked(PGconn* conn)
{
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        throw db::DbError::notConnected();
    return conn;
}

// The server's message as a DbError; stored code's own "ORA-nnnnn: text"
// keeps its code.
db::DbError errorOf(const PGresult* result, PGconn* conn)
{
    QString message =
        QString::fromUtf8(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    static const QRegularExpression ora(QStringLiteral(R"(^ORA-(\d{5}):\s*(.*)$)"),
                                        QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = ora.match(message); m.hasMatch())
        return db::DbError(m.captured(1).toInt(), m.captured(2));
    return db::DbError(message);
}

// Runs one text of one or more statements; the rows of the last one.
Result run(PGconn* conn, const char* text)
{
    Result result(PQexec(conn, text));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw errorOf(result.get(), conn);
    return result;
}

// A transaction of its own, or a savepoint inside the caller's; undone
// unless committed.
class Transaction {
public:
    explicit Transaction(PGconn* conn)
        : m_conn(conn), m_nested(PQtransactionStatus(conn) != PQTRANS_IDLE)
    {
        run(m_conn, m_nested ? "SAVEPOINT erpdb_schema" : "BEGIN");
    }
    ~Transaction()
    {
        if (m_done)
            return;
        if (m_nested)
            PQclear(PQexec(m_conn, "ROLLBACK TO SAVEPOINT erpdb_schema; "
                                   "RELEASE SAVEPOINT erpdb_schema"));
        else
            PQclear(PQexec(m_conn, "ROLLBACK"));
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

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
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray password;
    for (int i = 0; i < 29; ++i)
        password.append(alphabet[QRandomGenerator::system()->bounded(36)]);
    return password;
}

} // namespace

int PgSchema::version()
{
    return 2;
}

bool PgSchema::exists(PGconn* conn)
{
    const Result result =
        run(checked(conn), "SELECT to_regclass('public.erpdb_setting') IS NOT NULL");
    return PQntuples(result.get()) == 1 && PQgetvalue(result.get(), 0, 0)[0] == 't';
}

int PgSchema::storedVersion(PGconn* conn)
{
    if (!exists(conn))
        return -1;
    const Result result =
        run(conn, "SELECT value FROM public.erpdb_setting WHERE name = 'SCHEMA_VERSION'");
    if (PQntuples(result.get()) != 1 || PQgetisnull(result.get(), 0, 0))
        return -1;
    bool ok = false;
    const int stored = QByteArray(PQgetvalue(result.get(), 0, 0)).toInt(&ok);
    return ok ? stored : -1;
}

void PgSchema::create(PGconn* conn)
{
    if (exists(conn))
        throw db::DbError(955, QStringLiteral("name is already used by an existing object"));
    Transaction transaction(conn);
    run(conn, sql::schema);
    run(conn, sql::stored_code);
    // Nobody knows this password until `erpdb init` or a test sets its own.
    setRolePassword(conn, QStringLiteral("KAVRO_USER"), randomRolePassword());
    transaction.commit();
}

void PgSchema::fillDemo(PGconn* conn)
{
    Transaction transaction(checked(conn));
    run(conn, sql::demo_data);
    transaction.commit();
}

void PgSchema::initialize(PGconn* conn, const QByteArray& rolePassword, bool demo)
{
    Transaction transaction(checked(conn));
    create(conn);
    if (!rolePassword.isEmpty())
        setRolePassword(conn, QStringLiteral("KAVRO_USER"), rolePassword);
    if (demo)
        fillDemo(conn);
    transaction.commit();
}

void PgSchema::setRolePassword(PGconn* conn, const QString& role, const QByteArray& password)
{
    checked(conn);
    const QByteArray name = role.trimmed().toLower().toUtf8();
    const Text verifier(
        PQencryptPasswordConn(conn, password.constData(), name.constData(), "scram-sha-256"));
    if (!verifier)
        throw errorOf(nullptr, conn);
    const Text identifier(PQescapeIdentifier(conn, name.constData(), size_t(name.size())));
    const Text literal(PQescapeLiteral(conn, verifier.get(), strlen(verifier.get())));
    if (!identifier || !literal)
        throw errorOf(nullptr, conn);
    const QByteArray statement =
        QByteArray("ALTER ROLE ") + identifier.get() + " PASSWORD " + literal.get();
    run(conn, statement.constData());
}

} // namespace pgdb
