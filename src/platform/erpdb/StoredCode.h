#pragma once

#include <QString>

struct sqlite3;

namespace erpdb {

// The ERP's stored packages, procedures and functions, as SQL functions of the
// connection. A routine "A.B.C" is registered under the SQL name "A__B__C";
// procedures are functions that return null and act on the connection.
class StoredCode {
public:
    static void install(sqlite3* db);
    // Dotted name, any case: "kavro.pkg_kavro.get_empresa".
    static bool isRoutine(const QString& dottedName);
    // "KAVRO.PKG_KAVRO.GET_EMPRESA" -> "KAVRO__PKG_KAVRO__GET_EMPRESA"
    static QString sqlName(const QString& dottedName);
};

} // namespace erpdb
