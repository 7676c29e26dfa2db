#pragma once

#include "platform/db/FieldType.h"

#include <QString>

namespace erpdb {

// Opening the embedded ERP database. The native handle of a connection is the
// SQLite connection itself; the schemas KAVRO, KAVRO_PCP, KAVRO_FIS, KAVRO_MAT,
// KAVRO_VEN, KAVRO_RH and KAVRO_PEC are attached databases stored beside the
// main file as "<file>.<schema in lower case>" (in memory for ":memory:").
class ErpConnection {
public:
    // Opens (creating when missing) the file, attaches the schemas, registers
    // the Oracle functions and the stored code, turns on foreign keys and a busy
    // timeout. The caller owns the handle and releases it with closeNative.
    static db::NativeHandle openNative(const QString& file);
    static void closeNative(db::NativeHandle handle);

    // Puts the server clock (SYSDATE and the stored code) that many days,
    // fractions allowed, away from the local clock; 0 puts it back.
    static void setClockOffset(db::NativeHandle handle, double days);

    // Registers the driver with the data layer under the name "ERPDB"
    // (idempotent). Its own connections read the file from "SERVER NAME".
    static void registerDriver();
};

} // namespace erpdb
