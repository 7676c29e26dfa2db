/*
 * Walks from the widget up through parentWidget() and returns the first one that implements
 * ExitCheckHost, or nullptr if none does.
 */
#include "DataControl.h"

#include <QWidget>

namespace ui {

ExitCheckHost* ExitCheckHost::of(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* host = dynamic_cast<ExitCheckHost*>(w))
            return host;
    }
    return nullptr;
}

} // namespace ui
