#pragma once

#include "platform/db/Driver.h"

#include <memory>

namespace pgdb {

class PgSession;

// The data layer's driver for the ERP database on a PostgreSQL server.
class PgDriver : public db::Driver {
public:
    PgDriver();
    ~PgDriver() override;

    // Connects to the URL of the "SERVER NAME" line (postgresql://...).
    void open(const QStringList& parameterLines) override;
    // Adopts a connection opened by PgConnection::openNative elsewhere; it is
    // never closed here.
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
    std::shared_ptr<PgSession> m_session;
};

} // namespace pgdb
