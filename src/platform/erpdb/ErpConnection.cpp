#include "ErpConnection.h"

#include "ChangeHistory.h"
#include "ErpSchema.h"
#include "NativeStatement.h"
#include "OracleFunctions.h"
#include "SqliteDriver.h"
#include "StoredCode.h"
#include "platform/db/DbError.h"
#include "platform/db/Driver.h"

#include <QFileInfo>
#include <mutex>
#include <sqlite3.h>

namespace erpdb {

namespace {

// A second process waits this long for a lock before giving up. In WAL mode
// only writers wait, for one another's commits.
constexpr int busyTimeoutMs = 5000;

[[noreturn]] void refuse(const QString& message)
{
    throw db::DbError(message);
}

[[noreturn]] void failOpen(sqlite3* db, const QString& file)
{
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    throw db::DbError::couldNotResolveService(QStringLiteral("(%1: %2)").arg(file, message));
}

// What every connection has: its functions, stored code and settings.
void configure(sqlite3* db, const QString& file)
{
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    if (sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK)
        failOpen(db, file);
    OracleFunctions::install(db);
    StoredCode::install(db);
    ChangeHistory::installFunctions(db);
}

sqlite3* openFile(const QString& file, int flags)
{
    sqlite3* db = nullptr;
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, flags, nullptr) != SQLITE_OK)
        failOpen(db, file);
    return db;
}

// Refuses a file that is not a whole ERP database of this layout; writes
// only to bring a file of the layout before up to this one.
void verify(sqlite3* db, const QString& file)
{
    int version = -1;
    try {
        version = ErpSchema::storedVersion(db);
    } catch (const db::DbError&) {
        const bool database = sqlite3_extended_errcode(db) != SQLITE_NOTADB;
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        if (!database)
            refuse(QStringLiteral("%1: not an ERP database (erpdb init creates one)").arg(file));
        refuse(QStringLiteral("%1: cannot read the ERP database (%2)").arg(file, reason));
    }
    if (version == ErpSchema::version() - 1) {
        // A file of the layout before this one gets what this one adds (the
        // change history) at once, so a planner's database keeps working.
        try {
            sqlite3_busy_timeout(db, busyTimeoutMs);
            ErpSchema::upgrade(db);
            version = ErpSchema::storedVersion(db);
        } catch (const db::DbError& error) {
            sqlite3_close_v2(db);
            refuse(QStringLiteral("%1: cannot bring the ERP database to version %2 (%3)")
                       .arg(file)
                       .arg(ErpSchema::version())
                       .arg(error.message()));
        }
    }
    QString problem;
    if (version < 0)
        problem = QStringLiteral("%1: not an ERP database (erpdb init creates one)").arg(file);
    else if (version != ErpSchema::version())
        problem = QStringLiteral("%1: an ERP database of another layout (version %2, this "
                                 "program reads version %3); create it again with erpdb init")
                      .arg(file)
                      .arg(version)
                      .arg(ErpSchema::version());
    if (problem.isEmpty()) {
        const QStringList missing = ErpSchema::missingObjects(db);
        if (!missing.isEmpty())
            problem = QStringLiteral("%1: the ERP database lacks %2").arg(file, missing.first()) +
                      (missing.size() > 1
                           ? QStringLiteral(" and %1 more of its objects").arg(missing.size() - 1)
                           : QString());
    }
    if (!problem.isEmpty()) {
        sqlite3_close_v2(db);
        refuse(problem);
    }
}

} // namespace

db::NativeHandle ErpConnection::openNative(const QString& file)
{
    if (file == QLatin1String(":memory:")) {
        sqlite3* db = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        configure(db, file);
        return db;
    }
    // SQLite would create a missing file, and an empty one is an empty database.
    const QFileInfo info(file);
    if (!info.exists())
        refuse(QStringLiteral("%1: no such database file").arg(file));
    if (!info.isFile() || info.size() == 0)
        refuse(QStringLiteral("%1: not an ERP database (erpdb init creates one)").arg(file));
    sqlite3* db = openFile(file, SQLITE_OPEN_READWRITE);
    verify(db, file);
    configure(db, file);
    return db;
}

db::NativeHandle ErpConnection::createNative(const QString& file)
{
    const QFileInfo info(file);
    if (file == QLatin1String(":memory:"))
        return openNative(file);
    if (info.exists() && (!info.isFile() || info.size() > 0))
        refuse(QStringLiteral("%1 exists already; nothing was changed").arg(file));
    sqlite3* db = openFile(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // WAL: readers keep no writer waiting. The mode is kept in the file, so
    // every later connection reads and writes it so. Every schema is in this
    // one file, so a transaction over several of them still commits at once.
    sqlite3_stmt* stmt = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        wal = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal") == 0;
    sqlite3_finalize(stmt);
    if (!wal)
        failOpen(db, file);
    configure(db, file);
    return db;
}

void ErpConnection::closeNative(db::NativeHandle handle)
{
    // close_v2: statements still cached elsewhere do not keep it from closing.
    sqlite3_close_v2(static_cast<sqlite3*>(handle));
}

void ErpConnection::setBusyTimeout(db::NativeHandle handle, int milliseconds)
{
    sqlite3_busy_timeout(static_cast<sqlite3*>(handle), milliseconds);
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
