#pragma once

#include "platform/db/FieldType.h"

namespace erpdb {

// Grows a demo database to the size of a large plant, for measuring: 204
// companies with a parameter row each past the demo's, 1,000,000 products,
// 100,000 employees, 5,000 movement types, 2,000 label layouts and 504
// weighing workstations with 3 scales each. New rows are copies of the demo's
// rows, taken in turn, with new keys and numbered names.
class PlantData {
public:
    static constexpr int companies = 204;
    static constexpr int products = 1000000;
    static constexpr int employees = 100000;
    static constexpr int movementTypes = 5000;
    static constexpr int layouts = 2000;
    static constexpr int workstations = 504;
    static constexpr int scalesPerWorkstation = 3;

    static void fill(db::NativeHandle handle);
};

} // namespace erpdb
