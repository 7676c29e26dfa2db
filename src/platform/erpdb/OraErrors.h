#pragma once

#include <QString>

struct sqlite3;

namespace erpdb {

// Turns SQLite's errors into the Oracle texts the module's error window
// knows ("ORA-00001: unique constraint (...) violated"). The kind of error
// comes from SQLite's extended result code; the message only gives names, or
// the kind where SQLite has no code of its own for it.
class OraErrors {
public:
    // A text that does not read as a number where a number is needed.
    static constexpr const char* invalidNumber = "ORA-01722: invalid number";

    // `sql` is the statement that failed (to tell its kind and the schema it
    // names); `db` is asked which attached schema holds a table. Texts that
    // already start with "ORA-" pass unchanged.
    static QString translate(int extendedCode, const QString& message, const QString& sql,
                             sqlite3* db);
    // The translated text of the connection's last error.
    static QString lastError(sqlite3* db, const QString& sql);

    // Throws db::DbError with the translated text of the connection's last error.
    [[noreturn]] static void raise(sqlite3* db, const QString& sql);
};

} // namespace erpdb
