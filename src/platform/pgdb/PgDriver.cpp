/*
 * Adapts the data layer's driver interface to a single PgSession. open reads the connection URL
 * from the parameter lines and opens a connection that the session then holds. attach wraps a
 * handle opened elsewhere. The remaining calls forward to the session: prepare and
 * startTransaction report not connected when there is no session, and the others do nothing or
 * answer false. Each open, attach and detach first closes the current session.
 */
#include "PgDriver.h"

#include "PgConnection.h"
#include "PgSession.h"
#include "platform/db/DbError.h"

namespace pgdb {

PgDriver::PgDriver() = default;

PgDriver::~PgDriver()
{
    close();
}

void PgDriver::open(const QStringList& parameterLines)
{
    close();
    QString url;
    for (const QString& line : parameterLines) {
        const int eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(u"SERVER NAME", Qt::CaseInsensitive) == 0) {
            url = line.mid(eq + 1).trimmed();
            break;
        }
    }
    if (url.isEmpty())
        throw db::DbError::couldNotResolveService();
    // The true here, against attach's false, marks the one connection this driver opened itself;
    // the header says an attached connection is never closed here.
    m_session =
        std::make_shared<PgSession>(static_cast<pg_conn*>(PgConnection::openNative(url)), true);
}

void PgDriver::attach(db::NativeHandle handle)
{
    close();
    if (!handle)
        throw db::DbError::notConnected();
    m_session = std::make_shared<PgSession>(static_cast<pg_conn*>(handle), false);
}

void PgDriver::detach()
{
    close();
}

void PgDriver::close()
{
    if (m_session)
        m_session->close();
    m_session.reset();
}

bool PgDriver::isOpen() const
{
    return m_session != nullptr;
}

db::NativeHandle PgDriver::nativeHandle() const
{
    return m_session ? m_session->conn() : nullptr;
}

std::unique_ptr<db::DriverStatement> PgDriver::prepare(const QString& sql)
{
    if (!m_session)
        throw db::DbError::notConnected();
    return m_session->prepare(sql);
}

bool PgDriver::inTransaction() const
{
    return m_session && m_session->inTransaction();
}

void PgDriver::startTransaction()
{
    if (!m_session)
        throw db::DbError::notConnected();
    m_session->startTransaction();
}

void PgDriver::commit()
{
    if (m_session)
        m_session->commit();
}

void PgDriver::rollback()
{
    if (m_session)
        m_session->rollback();
}

} // namespace pgdb
