#pragma once

#include "platform/db/FieldType.h"

namespace pgdb {

// Grows a demo database on the server to the size of a large plant, as
// erpdb::PlantData grows an embedded one: the same counts of companies,
// parameter rows, products, employees, movement types, label layouts,
// workstations and scales, the new rows copies of the demo's rows taken in
// turn, with new keys and numbered names, made on the server in one
// transaction.
class PgPlantData {
public:
    static void fill(db::NativeHandle handle);
};

} // namespace pgdb
