/*
 * Keeps a process-wide table of connections by case-folded alias. Each connection runs either on a
 * driver it opens itself or on an adopted native handle, which it only detaches from. The driver
 * is created from its name on the first open or attach. prepare opens the connection on demand and
 * wraps each driver statement for fault injection and recording. TransactionGuard ties one
 * transaction to a scope through the connection's start, commit and rollback.
 */
#include "Connection.h"

#include "DbError.h"
#include "FaultInjection.h"
#include "StatementRecorder.h"

#include <QHash>
#include <QPointer>

namespace db {

namespace {

QHash<QString, Connection*>& aliases()
{
    // The table is a function-local static, so it exists before any connection registers, whatever
    // the order of static construction.
    static QHash<QString, Connection*> registry;
    return registry;
}

QString aliasKey(const QString& alias)
{
    // Case folding makes "Dados" and "DADOS" one key.
    return alias.toCaseFolded();
}

} // namespace

struct Connection::Private {
    QString alias;
    QString driverName;
    QStringList params;
    std::unique_ptr<Driver> driver;
    // True while the session is a foreign handle; close detaches such a session instead of closing
    // it.
    bool adopted = false;
    std::function<void(Connection&)> afterConnect;

    // Created at first use, so that a connection may exist before its driver
    // registers.
    Driver& ensureDriver()
    {
        if (!driver)
            driver = createDriver(driverName);
        return *driver;
    }
};

Connection::Connection(const QString& alias, const QString& driverName, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>())
{
    d->alias = alias;
    d->driverName = driverName;
    // A second connection under the same alias replaces the first in the table.
    aliases().insert(aliasKey(alias), this);
}

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // A failing close must not escape a destructor; the handle is gone anyway.
    }
    auto it = aliases().find(aliasKey(d->alias));
    // Only an entry that points at this object is erased, so destroying a replaced connection
    // leaves its successor findable.
    if (it != aliases().end() && it.value() == this)
        aliases().erase(it);
}

Connection* Connection::find(const QString& alias)
{
    return aliases().value(aliasKey(alias), nullptr);
}

Connection& Connection::byAlias(const QString& alias)
{
    Connection* connection = find(alias);
    if (!connection)
        throw DbError(QStringLiteral("Unknown database alias: %1").arg(alias));
    return *connection;
}

QString Connection::alias() const
{
    return d->alias;
}

QStringList Connection::params() const
{
    return d->params;
}

void Connection::setParams(const QStringList& lines)
{
    if (isOpen())
        throw DbError(QStringLiteral("Cannot perform this operation on an open database"));
    d->params = lines;
}

QString Connection::param(const QString& name) const
{
    for (const QString& line : d->params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Everything after the first "=" is kept, so "HOST=a=b" gives "a=b". A line that ends in
        // "=" gives an empty value, which stays distinct from the null returned for a missing
        // name.
        QString value = line.mid(eq + 1);
        if (value.isNull())
            value = QStringLiteral("");
        return value;
    }
    return QString();
}

void Connection::open()
{
    if (isOpen())
        return;
    Driver& driver = d->ensureDriver();
    driver.open(d->params);
    d->adopted = false;
    if (d->afterConnect) {
        try {
            d->afterConnect(*this);
        } catch (...) {
            // A session whose set-up failed is not usable: the next use retries.
            driver.close();
            throw;
        }
    }
}

void Connection::close()
{
    if (!isOpen())
        return;
    // Emitted while the session is still open, so datasets can close on it first.
    emit closing();
    if (d->adopted) {
        d->driver->detach();
        d->adopted = false;
    } else {
        d->driver->close();
    }
}

bool Connection::isOpen() const
{
    return d->driver && d->driver->isOpen();
}

void Connection::attach(NativeHandle handle)
{
    // Any current session, own or adopted, ends before the handle is taken over.
    close();
    d->ensureDriver().attach(handle);
    d->adopted = true;
}

void Connection::detach()
{
    if (!d->adopted)
        return;
    emit closing();
    d->driver->detach();
    d->adopted = false;
}

bool Connection::isAdopted() const
{
    return d->adopted;
}

NativeHandle Connection::nativeHandle() const
{
    return isOpen() ? d->driver->nativeHandle() : nullptr;
}

void Connection::setAfterConnect(std::function<void(Connection&)> handler)
{
    d->afterConnect = std::move(handler);
}

bool Connection::inTransaction() const
{
    return isOpen() && d->driver->inTransaction();
}

void Connection::startTransaction()
{
    open();
    if (d->driver->inTransaction())
        throw DbError(QStringLiteral("Transaction already active"));
    d->driver->startTransaction();
}

void Connection::commit()
{
    if (isOpen())
        d->driver->commit();
}

void Connection::rollback()
{
    if (isOpen())
        d->driver->rollback();
}

std::unique_ptr<DriverStatement> Connection::prepare(const QString& sql)
{
    open();
    return StatementRecorder::watch(FaultInjection::watch(d->driver->prepare(sql), sql), sql);
}

void Connection::execute(const QString& sql)
{
    std::unique_ptr<DriverStatement> statement = prepare(sql);
    // Every placeholder is bound to null of unknown type before the statement runs.
    for (int i = 0; i < statement->parameterCount(); ++i)
        statement->bind(i, QVariant(), FieldType::Unknown);
    statement->execute();
}

TransactionGuard::TransactionGuard(Connection& connection, Outer outer) : m_connection(connection)
{
    // With no open transaction, the guard starts one and owns it. With an open one and Join, the
    // guard stays passive; with AdoptOpen, it owns the caller's transaction.
    if (!m_connection.inTransaction())
        m_connection.startTransaction();
    else if (outer == Outer::Join)
        return;
    m_owns = true;
}

TransactionGuard::~TransactionGuard()
{
    if (!m_owns)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        // The error that unwound the scope is the one that matters.
    }
}

void TransactionGuard::commit()
{
    if (!m_owns)
        return;
    // If commit throws, m_owns stays true and the destructor rolls back.
    m_connection.commit();
    m_owns = false;
}

void TransactionGuard::rollback()
{
    if (!m_owns)
        return;
    // Ownership is dropped before the call, so the destructor does not retry a rollback that
    // failed.
    m_owns = false;
    m_connection.rollback();
}

} // namespace db
