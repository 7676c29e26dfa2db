#pragma once

#include "platform/db/DbError.h"

#include <QString>

struct pg_conn;
struct pg_result;

namespace pgdb {

// Turns the server's errors into the Oracle errors the embedded database
// raises for the same fault, so that every window reacts alike. The kind of
// error comes from its SQLSTATE; names come from the error's fields (schema,
// table, column, constraint), never from a value.
class PgErrors {
public:
    // `sql`: the server text that failed (to tell its kind and its target
    // table); `conn` is asked for the declared size of a column.
    static db::DbError translate(pg_result* result, pg_conn* conn, const QString& sql);
    // A failure without a result (the connection is lost).
    static db::DbError fromConnection(pg_conn* conn);
};

} // namespace pgdb
