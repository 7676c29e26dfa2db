#pragma once

class QWidget;

namespace ui {

class DataControl;

// The exit of a data-aware control: write what it shows into its field, then
// run the exit check of its window (ExitCheckHost). A value the field refuses
// is reported through the ErrorRouter, as is an error of the check; a refused
// value or a failed check gives the focus back to the control and returns
// false, so that the step that caused the exit stops.
bool exitControl(DataControl& control);

// For a window's own steps that do not move the focus (toolbar buttons take no
// focus): runs the exit of the data-aware control that has the focus in
// `window`, if any, or writes an open cell editor of a grid into its field.
// False when the control refused to be left.
bool finishFocusedControl(QWidget* window);

// The data-aware control that `widget` is or belongs to, up to `window`.
DataControl* dataControlOf(QWidget* widget, QWidget* window = nullptr);

} // namespace ui
