#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace erpdb {

// The ERP's stored packages, procedures and functions, as SQL functions of the
// connection. A routine "A.B.C" is registered under the SQL name "A__B__C";
// procedures are functions that return null and act on the connection.
// Session state (company, user, permission flags, enabled role) lives in the
// connection's temp.ERPDB_SESSION table, like an Oracle session's package state.
class StoredCode {
public:
    static void install(sqlite3* db);
    // Dotted name, any case: "kavro.pkg_kavro.get_empresa".
    static bool isRoutine(const QString& dottedName);
    // "KAVRO.PKG_KAVRO.GET_EMPRESA" -> "KAVRO__PKG_KAVRO__GET_EMPRESA"
    static QString sqlName(const QString& dottedName);

    // Stores the SHA-256 of a role's password in main.ERPDB_ROLE; the password
    // itself is never kept.
    static void setRolePassword(sqlite3* db, const QString& role, const QByteArray& password);
};

} // namespace erpdb
