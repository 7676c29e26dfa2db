#pragma once

#include "platform/db/FieldType.h"

namespace erpdb {

// The tables, views, sequences and stored-code tables of the ERP database.
class ErpSchema {
public:
    // Creates everything on a freshly opened connection; throws db::DbError
    // when the schema already exists.
    static void create(db::NativeHandle handle);
    static bool exists(db::NativeHandle handle);
};

} // namespace erpdb
