#pragma once

#include "platform/db/DbError.h"

#include <QString>

struct sqlite3;
struct sqlite3_context;

namespace erpdb {

// Turns SQLite's errors into the Oracle errors the module's error window
// knows (ORA-00001 "unique constraint (...) violated"). The kind of error
// comes from SQLite's extended result code; the message only gives names, or
// the kind where SQLite has no code of its own for it.
class OraErrors {
public:
    // `sql` is the statement that failed (to tell its kind and the schema it
    // names); `db` is asked which attached schema holds a table. A text a
    // trigger raised as "ORA-nnnnn: text" keeps its code and text.
    static db::DbError translate(int extendedCode, const QString& message, const QString& sql,
                                 sqlite3* db);
    // The connection's last error: the one an SQL function raised (see
    // raiseInFunction) when it is that one, else SQLite's own, translated.
    static db::DbError lastError(sqlite3* db, const QString& sql);

    // Throws the connection's last error.
    [[noreturn]] static void raise(sqlite3* db, const QString& sql);

    // Fails an SQL function call with `error`. SQLite carries only a text out
    // of a function, so the error itself, code and all, waits here for the
    // statement that called the function to pick it up in lastError().
    static void raiseInFunction(sqlite3_context* ctx, const db::DbError& error);
};

} // namespace erpdb
