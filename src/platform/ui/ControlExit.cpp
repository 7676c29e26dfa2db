/*
 * Carries out leaving a data-aware control: its shown value is written into the field, then the
 * window's exit check is asked. Errors go to the ErrorRouter, and a refusal puts the focus back.
 * finishFocusedControl finds the focused control by walking up the parents, and leaves a grid to
 * finish its own cell editor.
 */
#include "ControlExit.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "ErrorRouter.h"

#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

void takeFocusBack(QWidget* widget)
{
    if (widget && widget->isVisible() && widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
}

} // namespace

bool exitControl(DataControl& control)
{
    // QPointer because writing or the check may delete the widget; takeFocusBack then gets null
    // and does nothing.
    QPointer<QWidget> widget = control.controlWidget();
    try {
        control.writeToField();
        ExitCheckHost* host = ExitCheckHost::of(widget);
        // A window without an exit host accepts every exit.
        if (!host || host->checkExit(widget))
            return true;
    } catch (...) {
        takeFocusBack(widget);
        ErrorRouter::reportCurrent();
        return false;
    }
    takeFocusBack(widget);
    return false;
}

bool finishFocusedControl(QWidget* window)
{
    if (!window)
        return true;
    for (QWidget* w = window->focusWidget(); w; w = w->parentWidget()) {
        // A grid found first decides for its cell editor, and the result is true whatever
        // finishing the edit does.
        if (auto* grid = qobject_cast<DataGrid*>(w)) {
            grid->finishEditing();
            return true;
        }
        if (w == window)
            break;
    }
    // With no data-aware control holding the focus there is nothing to leave, so the step goes on.
    DataControl* control = dataControlOf(window->focusWidget(), window);
    return !control || exitControl(*control);
}

DataControl* dataControlOf(QWidget* widget, QWidget* window)
{
    // The walk stops after testing `window` itself; with a null `window` it climbs to the
    // top-level widget.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<DataControl*>(w))
            return control;
        if (w == window)
            break;
    }
    return nullptr;
}

} // namespace ui
