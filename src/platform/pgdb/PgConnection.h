#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QStringList>

namespace pgdb {

// Opening the ERP database on a PostgreSQL server. The native handle of a
// connection is libpq's connection itself.
class PgConnection {
public:
    // Connects to `url` (postgresql://user@host:port/database); a URL with a
    // password is refused (libpq reads PGPASSWORD and ~/.pgpass itself). Sets
    // the session as the module expects it (orafce's functions found by
    // name, UTF-8, ISO dates, a lock waited for 5 s at most before ORA-00054)
    // and installs the dialect's own SQL functions when the database lacks
    // them. The caller owns the handle and releases it with closeNative.
    static db::NativeHandle openNative(const QString& url);
    static void closeNative(db::NativeHandle handle);

    // The SQL functions the dialect's PostgreSQL text calls where orafce has
    // no Oracle equivalent (ERP_SYSDATE, ERP_ALTER_SESSION); replaces them.
    static void installDialectFunctions(db::NativeHandle handle);
    // Drops those stand-ins, before the ERP schema brings its own.
    static void removeDialectFunctions(db::NativeHandle handle);
    // Runs the due jobs of DBA_JOBS (the schema's job runner); gives the
    // lines erpdb jobs prints and whether a job failed.
    static QString runDueJobs(db::NativeHandle handle, bool& failed);

    // How long a writer waits for another session's lock before it fails
    // with ORA-00054.
    static void setLockTimeout(db::NativeHandle handle, int milliseconds);

    // Puts the server clock (ERP_SYSDATE) that many days, fractions allowed,
    // away from the server's own clock, for this session and every later
    // one of the database; 0 puts it back.
    static void setClockOffset(db::NativeHandle handle, double days);

    // What the database lacks for the module, one line each: orafce, the
    // dialect's functions, the ERP schemas. Empty when nothing.
    static QStringList missing(db::NativeHandle handle);

    // Registers the driver with the data layer under the name "PGDB"
    // (idempotent). Its own connections read the URL from "SERVER NAME".
    static void registerDriver();
};

} // namespace pgdb
