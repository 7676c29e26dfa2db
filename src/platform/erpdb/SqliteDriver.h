#pragma once

#include "platform/db/Driver.h"

#include <memory>

namespace erpdb {

class SqliteSession;

// The data layer's driver for the embedded ERP database.
class SqliteDriver : public db::Driver {
public:
    SqliteDriver();
    ~SqliteDriver() override;

    // Opens the file named by the "SERVER NAME" line.
    void open(const QStringList& parameterLines) override;
    // Adopts a connection opened by ErpConnection::openNative elsewhere; its
    // functions are already registered and it is never closed here.
    void attach(db::NativeHandle handle) override;
    void detach() override;
    void close() override;
    bool isOpen() const override;
    db::NativeHandle nativeHandle() const override;

    std::unique_ptr<db::DriverStatement> prepare(const QString& sql) override;

    bool inTransaction() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;

private:
    std::shared_ptr<SqliteSession> m_session;
};

} // namespace erpdb
