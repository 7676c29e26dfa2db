#include "ModuleExports.h"

#include "ModuleApplication.h"

namespace {

// Library start happens at the first export call (the host calls DBSync first),
// not from a static initialiser: by then every static of the module is ready,
// whatever order the linker gave their initialisers.
ModuleApplication& application()
{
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
