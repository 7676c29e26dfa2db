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
//
// Transactions do not nest: starting one while one is open fails with
// DbError "Transaction already active" and leaves the open one as it was.
// Code that may run inside a caller's transaction uses TransactionGuard, which
// joins an open transaction or, for the record editor's save, adopts it.
// Outside a transaction every statement is committed when it ends.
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
    // Throws DbError "Transaction already active" while one is open.
    void startTransaction();
    // Both do nothing when no transaction is open.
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

// A transaction for one scope: commit() commits it, leaving the scope without
// commit() rolls it back. Starts one when none is open. A transaction already
// open at construction is, by default, the caller's: the guard then neither
// commits nor rolls it back. With AdoptOpen the guard takes it over, as the
// record editor's save does: commit() commits whatever transaction is open and
// a failure rolls it back, whoever started it.
class TransactionGuard {
public:
    enum class Outer { Join, AdoptOpen };

    explicit TransactionGuard(Connection& connection, Outer outer = Outer::Join);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // True while the guard will commit or roll back.
    bool ownsTransaction() const { return m_owns; }
    void commit();
    // Rolls back now rather than at the end of the scope.
    void rollback();

private:
    Connection& m_connection;
    bool m_owns = false;
};

} // namespace db
