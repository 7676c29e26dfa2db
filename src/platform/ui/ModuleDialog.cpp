#include "ModuleDialog.h"

#include "ErrorRouter.h"

namespace ui {

ModuleDialog::ModuleDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

int ModuleDialog::showModal()
{
    return ErrorRouter::execModal(*this);
}

bool ModuleDialog::event(QEvent* event)
{
    return ErrorRouter::handleEvent([&] { return QDialog::event(event); });
}

} // namespace ui
