#include "GridToolkit.h"

#include "platform/db/Field.h"

#include <QMetaType>

namespace ui {

namespace {
bool initialized = false;
}

void GridToolkit::initialize()
{
    // Grids pass fields through queued signals.
    qRegisterMetaType<db::Field*>("db::Field*");
    initialized = true;
}

void GridToolkit::finalize()
{
    initialized = false;
}

bool GridToolkit::isInitialized()
{
    return initialized;
}

} // namespace ui
