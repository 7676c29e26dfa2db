#include "SaveTransaction.h"

#include "platform/db/Connection.h"

namespace framework {

SaveTransaction::SaveTransaction(db::Connection& connection) : m_connection(connection)
{
    if (!m_connection.inTransaction())
        m_connection.startTransaction();
}

SaveTransaction::~SaveTransaction()
{
    if (!m_done)
        rollback();
}

void SaveTransaction::commit()
{
    if (m_connection.inTransaction())
        m_connection.commit();
    m_done = true;
}

void SaveTransaction::rollback() noexcept
{
    m_done = true;
    try {
        if (m_connection.inTransaction())
            m_connection.rollback();
    } catch (...) {
        // The error that led here is the one the user must see.
    }
}

} // namespace framework
