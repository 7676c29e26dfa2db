#include "ErpConnection.h"

#include "ErpSchema.h"
#include "NativeStatement.h"
#include "OracleFunctions.h"
#include "SqliteDriver.h"
#include "StoredCode.h"
#include "platform/db/DbError.h"
#include "platform/db/Driver.h"

#include <mutex>
#include <sqlite3.h>

namespace erpdb {

namespace {

// A second process waits this long for a lock before giving up.
constexpr int busyTimeoutMs = 5000;

[[noreturn]] void failOpen(sqlite3* db)
{
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    throw db::DbError(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier "
                                     "specified (%1)")
                          .arg(message));
}

} // namespace

db::NativeHandle ErpConnection::openNative(const QString& file)
{
    sqlite3* db = nullptr;
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        failOpen(db);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);

    // The schema files keep SQLite's default rollback journal, never WAL: a
    // transaction that writes several of them stays atomic across a crash,
    // their journals tied together by SQLite's super-journal.
    const bool memory = file == QLatin1String(":memory:");
    for (const QString& schema : ErpSchema::schemas()) {
        const QByteArray attached =
            memory ? QByteArray(":memory:") : ErpSchema::schemaFile(file, schema).toUtf8();
        const QByteArray sql = "ATTACH DATABASE ?1 AS " + schema.toLatin1();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            failOpen(db);
        sqlite3_bind_text(stmt, 1, attached.constData(), int(attached.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            failOpen(db);
    }
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        failOpen(db);
    OracleFunctions::install(db);
    StoredCode::install(db);
    return db;
}

void ErpConnection::closeNative(db::NativeHandle handle)
{
    // close_v2: statements still cached elsewhere do not keep it from closing.
    sqlite3_close_v2(static_cast<sqlite3*>(handle));
}

void ErpConnection::setClockOffset(db::NativeHandle handle, double days)
{
    auto* db = static_cast<sqlite3*>(handle);
    if (days == 0.0) {
        NativeStatement(db, QStringLiteral("DELETE FROM main.ERPDB_SETTING "
                                           "WHERE NAME = 'CLOCK_OFFSET_DAYS'"))
            .run();
        return;
    }
    NativeStatement(db, QStringLiteral("INSERT OR REPLACE INTO main.ERPDB_SETTING (NAME, VALUE) "
                                       "VALUES ('CLOCK_OFFSET_DAYS', ?)"))
        .bind(1, days)
        .run();
}

void ErpConnection::registerDriver()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::registerDriver(QStringLiteral("ERPDB"),
                           [] { return std::make_unique<SqliteDriver>(); });
    });
}

} // namespace erpdb
