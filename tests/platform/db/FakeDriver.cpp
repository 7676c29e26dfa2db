/*
 * Stands in for a database driver with no database behind it. Opening, adopting, detaching and
 * closing only set flags and bump counters on the process-wide FakeDatabase. prepare hands out
 * FakeStatement objects that read that object's script. Transactions are a flag whose start and
 * end are appended to the shared log between the statements.
 */
#include "FakeDriver.h"

#include "FakeDatabase.h"
#include "FakeStatement.h"

#include "platform/db/DbError.h"

namespace fake {

namespace {

void log(const QString& text)
{
    // Transaction markers go into the same log as statements, with no binds, so tests see them in
    // execution order.
    FakeDatabase::instance().executed.push_back({text, {}});
}

} // namespace

void FakeDriver::registerDriver()
{
    db::registerDriver(QStringLiteral("FAKE"), [] { return std::make_unique<FakeDriver>(); });
}

void FakeDriver::open(const QStringList& parameterLines)
{
    FakeDatabase& db = FakeDatabase::instance();
    ++db.opens;
    db.lastOpenParameters = parameterLines;
    m_ownOpen = true;
}

void FakeDriver::attach(db::NativeHandle handle)
{
    ++FakeDatabase::instance().attaches;
    m_adopted = handle;
}

void FakeDriver::detach()
{
    ++FakeDatabase::instance().detaches;
    m_adopted = nullptr;
    m_inTransaction = false;
}

void FakeDriver::close()
{
    ++FakeDatabase::instance().closes;
    m_ownOpen = false;
    m_inTransaction = false;
}

bool FakeDriver::isOpen() const
{
    return m_ownOpen || m_adopted;
}

db::NativeHandle FakeDriver::nativeHandle() const
{
    // A driver opened on its own has no real handle, so its own address serves as a non-null one;
    // an adopted handle takes precedence.
    return m_adopted ? m_adopted : (m_ownOpen ? const_cast<FakeDriver*>(this) : nullptr);
}

std::unique_ptr<db::DriverStatement> FakeDriver::prepare(const QString& sql)
{
    if (!isOpen())
        throw db::DbError(QStringLiteral("not connected"));
    ++FakeDatabase::instance().prepares;
    return std::make_unique<FakeStatement>(sql);
}

bool FakeDriver::inTransaction() const
{
    return m_inTransaction;
}

void FakeDriver::startTransaction()
{
    if (m_inTransaction)
        throw db::DbError(QStringLiteral("transaction already active"));
    m_inTransaction = true;
    log(QStringLiteral("START TRANSACTION"));
}

void FakeDriver::commit()
{
    // Ending when no transaction is open does nothing and logs nothing.
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    log(QStringLiteral("COMMIT"));
}

void FakeDriver::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    log(QStringLiteral("ROLLBACK"));
}

} // namespace fake
