#pragma once

#include <QString>

class QWidget;

namespace db {
class Field;
}

namespace ui {

// A control bound to one field of a dataset by name. The control shows the
// field's value and writes what the user typed back into the field when the
// focus leaves it, then asks the window it lives in to check the value.
class DataControl {
public:
    virtual ~DataControl() = default;

    virtual QWidget* controlWidget() = 0;
    virtual QString fieldName() const = 0;
    // The bound field of the dataset's current row; nullptr while the dataset
    // is closed or the field is unknown.
    virtual db::Field* boundField() const = 0;
    // Writes what the control shows into its field. Throws db::DbError on a
    // value the field refuses (a text where a number belongs, a bad date).
    virtual void writeToField() = 0;
    // Shows the field's current value.
    virtual void readFromField() = 0;
};

// Implemented by a window that checks a control's value when the focus leaves
// it (the window's exit check).
class ExitCheckHost {
public:
    virtual ~ExitCheckHost() = default;
    // False refuses the value: the control takes the focus back and whatever
    // step caused the exit (a button's action, Enter moving on) is stopped.
    virtual bool checkExit(QWidget* control) = 0;

    // The nearest window among `widget` and its ancestors that checks exits.
    static ExitCheckHost* of(QWidget* widget);
};

} // namespace ui
