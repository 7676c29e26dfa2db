#pragma once

#include "Driver.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

class DriverStatement;

// A database connection known by an alias (matched case-insensitively).
// It either adopts a foreign native handle without owning it, or opens its own
// connection from its parameter list (NAME=value lines) when first used.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& alias, const QString& driverName = QString(),
                        QObject* parent = nullptr);
    ~Connection() override;

    // nullptr when no connection has that alias.
    static Connection* find(const QString& alias);
    // Throws DbError when no connection has that alias.
    static Connection& byAlias(const QString& alias);

    QString alias() const;

    QStringList params() const;
    // Throws DbError while the connection is open.
    void setParams(const QStringList& lines);
    // Value of the first line NAME=value with that name (case-insensitive);
    // everything after the first "=" is the value. Null QString when missing.
    QString param(const QString& name) const;

    // Opens its own connection from the parameter list, then runs the
    // after-connect procedure. No-op when already open.
    void open();
    // Closes the datasets open on it; closes its own connection or forgets an
    // adopted handle.
    void close();
    bool isOpen() const;

    void attach(NativeHandle handle);
    void detach();
    bool isAdopted() const;
    NativeHandle nativeHandle() const;

    void setAfterConnect(std::function<void(Connection&)> handler);

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Opens the connection first when needed.
    std::unique_ptr<DriverStatement> prepare(const QString& sql);

    // Runs one statement that returns no rows (convenience for fixed texts).
    void execute(const QString& sql);

signals:
    // Emitted before the connection closes or detaches; datasets close on it.
    void closing();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Commits on commit(), rolls back in the destructor when still active.
// Does nothing when a transaction was already open at construction.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection& connection);
    ~TransactionGuard();
    void commit();

private:
    Connection& m_connection;
    bool m_owns = false;
};

} // namespace db
