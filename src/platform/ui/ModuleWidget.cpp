/*
 * Runs each event of the window through ErrorRouter::handleEvent, which calls the base QWidget
 * handler.
 */
#include "ModuleWidget.h"

#include "ErrorRouter.h"

namespace ui {

ModuleWidget::ModuleWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

bool ModuleWidget::event(QEvent* event)
{
    return ErrorRouter::handleEvent([&] { return QWidget::event(event); });
}

} // namespace ui
