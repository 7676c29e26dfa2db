#pragma once

#include "platform/db/FieldType.h"

namespace erpdb {

// Fills realistic catalogues and one company's parameter row.
class DemoData {
public:
    static void fill(db::NativeHandle handle);
};

} // namespace erpdb
