#include "LibPq.h"

#include "platform/db/DbError.h"

#include <QString>
#include <dlfcn.h>

namespace pgdb::pq {

void* symbol(const char* name)
{
    // Opened once; a process that already holds libpq (a host on the server)
    // gets the same copy.
    static void* const library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw db::DbError(QStringLiteral("The PostgreSQL client library (libpq.so.5) is not "
                                         "installed: %1")
                              .arg(QString::fromLocal8Bit(dlerror())));
    void* found = dlsym(library, name);
    if (!found)
        throw db::DbError(
            QStringLiteral("The PostgreSQL client library lacks %1").arg(QLatin1String(name)));
    return found;
}

} // namespace pgdb::pq
