#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace pgdb {

// The ERP database on a PostgreSQL server: the schemas KAVRO... with their
// tables, views, sequences and triggers, the stored code in PL/pgSQL, the role
// the module's session sets, and the demo rows. The SQL lives in sql/*.sql.
// Failures throw db::DbError with the server's message.
class PgSchema {
public:
    // Creates everything in one transaction on an empty database; the role
    // KAVRO_USER gets a random password nobody knows until one is set.
    // Throws db::DbError (ORA-00955) when the schema is there already.
    static void create(PGconn* conn);
    // The demo rows of the embedded database, in one transaction.
    static void fillDemo(PGconn* conn);
    // In one transaction: the schema, the role password when one is given
    // (random otherwise) and, on request, the demo rows.
    static void initialize(PGconn* conn, const QByteArray& rolePassword, bool demo);

    static bool exists(PGconn* conn);
    // The layout this program reads and writes, and the one a database holds
    // (-1: no ERP schema).
    static int version();
    static int storedVersion(PGconn* conn);
    // Whether the session may bring a database of the layout before this one
    // (version 2) up to this one: it owns the tables. upgrade() does it in
    // one transaction (the change history's tables, function and triggers);
    // false when another session did it meanwhile.
    static bool mayUpgrade(PGconn* conn);
    static bool upgrade(PGconn* conn);

    // "SCHEMA.NAME" of each table, view, index, sequence, trigger and stored
    // routine of the schema the database lacks.
    static QStringList missingObjects(PGconn* conn);
    // One line per fault ("KAVRO_PCP: IX_... is missing"), empty when all is well.
    static QStringList check(PGconn* conn);

    // Sets a role's password. Only its SCRAM verifier, computed here, reaches
    // the server: the password is in no statement text and no server log.
    static void setRolePassword(PGconn* conn, const QString& role, const QByteArray& password);
};

} // namespace pgdb
