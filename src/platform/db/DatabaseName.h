#pragma once

#include <QString>

namespace db {

// How a database is named wherever the programs take one: a file of the
// embedded database, or the URL of a server database
// (postgresql://user@host:port/database, or ...?host=/socket/folder).
class DatabaseName {
public:
    static bool isServerUrl(const QString& name);
    // Passwords come from the environment (PGPASSWORD) or the user's .pgpass,
    // never from a command line or a settings line: a URL that carries one
    // is refused with a DbError that does not repeat it.
    static void refusePassword(const QString& name);
    // The URL with any password taken out, for messages.
    static QString shown(const QString& name);
};

} // namespace db
