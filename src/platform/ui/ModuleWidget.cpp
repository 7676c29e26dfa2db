#include "ModuleWidget.h"

#include "ErrorRouter.h"

namespace ui {

ModuleWidget::ModuleWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

bool ModuleWidget::event(QEvent* event)
{
    try {
        return QWidget::event(event);
    } catch (...) {
        ErrorRouter::reportCurrent();
    }
    return true;
}

} // namespace ui
