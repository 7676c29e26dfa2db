/*
 * Adapts one SQLite connection to the data layer's driver interface by holding it in a shared
 * SqliteSession. The connection is either opened here from the "SERVER NAME" parameter line or
 * adopted from a handle opened elsewhere. Every open, attach, detach or close first closes the
 * current session, so the driver holds at most one. Statement and transaction calls pass to that
 * session, and those that need a connection throw notConnected when there is none.
 */
#include "SqliteDriver.h"

#include "ErpConnection.h"
#include "SqliteSession.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace erpdb {

namespace {

[[noreturn]] void notConnected()
{
    throw db::DbError::notConnected();
}

} // namespace

SqliteDriver::SqliteDriver() = default;

SqliteDriver::~SqliteDriver()
{
    close();
}

void SqliteDriver::open(const QStringList& parameterLines)
{
    close();
    QString file;
    for (const QString& line : parameterLines) {
        const int eq = line.indexOf(u'=');
        // The key is trimmed and compared case-insensitively, and the first match wins: "server
        // name = /data/erp.db" yields "/data/erp.db". The eq > 0 test skips lines that start with
        // '='.
        if (eq > 0 && line.left(eq).trimmed().compare(u"SERVER NAME", Qt::CaseInsensitive) == 0) {
            file = line.mid(eq + 1).trimmed();
            break;
        }
    }
    if (file.isEmpty())
        throw db::DbError::couldNotResolveService();
    auto* db = static_cast<sqlite3*>(ErpConnection::openNative(file));
    m_session = std::make_shared<SqliteSession>(db, true);
}

void SqliteDriver::attach(db::NativeHandle handle)
{
    close();
    if (!handle)
        notConnected();
    m_session = std::make_shared<SqliteSession>(static_cast<sqlite3*>(handle), false);
}

void SqliteDriver::detach()
{
    close();
}

void SqliteDriver::close()
{
    if (m_session)
        m_session->close();
    // Statements still holding the session keep it alive after this reset, but closed.
    m_session.reset();
}

bool SqliteDriver::isOpen() const
{
    return m_session != nullptr;
}

db::NativeHandle SqliteDriver::nativeHandle() const
{
    return m_session ? m_session->db() : nullptr;
}

std::unique_ptr<db::DriverStatement> SqliteDriver::prepare(const QString& sql)
{
    if (!m_session)
        notConnected();
    return m_session->prepare(sql);
}

bool SqliteDriver::inTransaction() const
{
    return m_session && m_session->inTransaction();
}

void SqliteDriver::startTransaction()
{
    if (!m_session)
        notConnected();
    m_session->startTransaction();
}

void SqliteDriver::commit()
{
    if (m_session)
        m_session->commit();
}

void SqliteDriver::rollback()
{
    if (m_session)
        m_session->rollback();
}

} // namespace erpdb
