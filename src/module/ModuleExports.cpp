#include "ModuleExports.h"

#include "ModuleApplication.h"

#include <QCoreApplication>

namespace {

// Library start runs when the host loads the library; the host creates its
// application object before that. Static initialisers run in link order and
// this unit comes first, so whatever library start reaches must use
// function-local statics or constant initialisation only.
struct LibraryStart {
    LibraryStart()
    {
        if (QCoreApplication::instance())
            ModuleApplication::start();
    }
};
const LibraryStart libraryStart;

ModuleApplication& application()
{
    // A host that loaded the library before creating its application object.
    if (!ModuleApplication::instance())
        ModuleApplication::start();
    return *ModuleApplication::instance();
}

} // namespace

extern "C" {

PCP_EXPORT void PCP_CALL DBSync(std::intptr_t, std::intptr_t connection, std::intptr_t)
{
    application().dbSync(reinterpret_cast<void*>(connection));
}

PCP_EXPORT void PCP_CALL Ex_F_ParametroPCP(std::intptr_t, std::intptr_t modal)
{
    application().openParameters((static_cast<std::uintptr_t>(modal) & 0xFFu) != 0);
}

PCP_EXPORT void PCP_CALL LibExit()
{
    ModuleApplication::exit();
}
}
