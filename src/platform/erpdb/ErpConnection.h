#pragma once

#include "platform/db/FieldType.h"

#include <QString>

namespace erpdb {

// Opening the embedded ERP database. The native handle of a connection is the
// SQLite connection itself. Every schema (KAVRO, KAVRO_PCP, ...) lives in the
// one file, which is kept in WAL mode: a reader holds no lock that keeps
// another process from committing (see SchemaNames).
class ErpConnection {
public:
    // Opens an existing ERP database and creates nothing: a missing file, a
    // file that is no SQLite database, holds no ERP schema or lacks some of
    // its tables is refused with one db::DbError saying so. Registers the
    // Oracle functions and the stored code, turns on foreign keys and a busy
    // timeout. ":memory:" opens an empty database in memory. The caller owns
    // the handle and releases it with closeNative.
    static db::NativeHandle openNative(const QString& file);
    // Creates a new, empty database file in WAL mode (refusing one that
    // exists) and opens it as openNative does; ErpSchema fills it.
    static db::NativeHandle createNative(const QString& file);
    static void closeNative(db::NativeHandle handle);

    // How long a writer waits for another process's commit before it fails
    // with ORA-00054 (5 s when opened).
    static void setBusyTimeout(db::NativeHandle handle, int milliseconds);

    // Puts the server clock (SYSDATE and the stored code) that many days,
    // fractions allowed, away from the local clock; 0 puts it back.
    static void setClockOffset(db::NativeHandle handle, double days);

    // Registers the driver with the data layer under the name "ERPDB"
    // (idempotent). Its own connections read the file from "SERVER NAME".
    static void registerDriver();
};

} // namespace erpdb
