/*
 * Reads the session's insert, update and delete restrictions in one query on the dual table. Each
 * restriction becomes a flag that is true only when the value read equals exactly 1.
 */
#include "UserPermissions.h"

#include "platform/db/Query.h"

namespace framework {

UserPermissions UserPermissions::read()
{
    db::TempQuery query;
    query->setSql(QStringLiteral("SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, "
                                 "NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
                                 "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL"));
    query->open();
    UserPermissions permissions;
    // The values are compared as floating point, so 1 sets the flag while 0, 2 or any other value
    // leaves it off.
    permissions.noInsert = query->fieldByName(QStringLiteral("NO_INSERT"))->asFloat() == 1;
    permissions.noUpdate = query->fieldByName(QStringLiteral("NO_UPDATE"))->asFloat() == 1;
    permissions.noDelete = query->fieldByName(QStringLiteral("NO_DELETE"))->asFloat() == 1;
    return permissions;
}

} // namespace framework
