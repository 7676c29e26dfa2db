#pragma once

#include "platform/db/Driver.h"

namespace fake {

// A driver without a database: statements come from FakeDatabase's script and
// land in its log. Opening, adopting and transactions are counted and logged.
class FakeDriver : public db::Driver {
public:
    // Registers under "FAKE" (the first registration is the default driver).
    static void registerDriver();

    void open(const QStringList& parameterLines) override;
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
    bool m_ownOpen = false;
    db::NativeHandle m_adopted = nullptr;
    bool m_inTransaction = false;
};

} // namespace fake
