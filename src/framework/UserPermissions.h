#pragma once

namespace framework {

// The permission flags of the current database session: true means the user
// may not insert, change or delete.
struct UserPermissions {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;

    // Asks KAVRO.PKG_KAVRO on "Data_Base"; a flag is set exactly when its
    // value is 1 (null counts as 0). Errors reach the caller.
    static UserPermissions read();
};

} // namespace framework
