#pragma once

#include <QString>

struct sqlite3;

namespace erpdb {

// Turns SQLite's error messages into the Oracle texts the module's error
// window knows ("ORA-00001: unique constraint (...) violated").
class OraErrors {
public:
    // A text that does not read as a number where a number is needed.
    static constexpr const char* invalidNumber = "ORA-01722: invalid number";

    // `sql` is the statement that failed (to tell its kind and the schema it
    // names); `db` is asked which attached schema holds a table. Texts that
    // already start with "ORA-" pass unchanged.
    static QString translate(const QString& message, const QString& sql, sqlite3* db);

    // Throws db::DbError with the translated text of the connection's last error.
    [[noreturn]] static void raise(sqlite3* db, const QString& sql);
};

} // namespace erpdb
