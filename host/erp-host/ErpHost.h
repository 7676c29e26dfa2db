#pragma once

#include "HostOptions.h"

#include "platform/db/FieldType.h"

// What the ERP host does around the module: open the database, prepare the
// session, load the module and call its three entry points.
class ErpHost {
public:
    explicit ErpHost(const HostOptions& options) : m_options(options) {}

    // Throws std::exception on any failure.
    void run();

private:
    // The database is a server's (a postgresql:// URL), not a file.
    bool onServer() const;
    QString driverName() const;
    db::NativeHandle openDatabase();
    void prepareSession(db::NativeHandle handle);
    void runModule(db::NativeHandle handle);

    const HostOptions& m_options;
};
