#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/db/Dataset.h"

class QFocusEvent;
class QWidget;

namespace ui {

class DataControl;

// What every data-aware control shares: the dataset and field it is bound to,
// following the dataset (the control shows the current row's value and turns
// read-only when the field cannot be written), putting the dataset into edit
// when the user starts typing, and the exit protocol when the focus leaves.
class DataLink : public QObject {
    Q_OBJECT
public:
    // `show` shows the field's value in the control; `setReadOnly` makes the
    // control read-only or editable.
    DataLink(DataControl* control, std::function<void()> show,
             std::function<void(bool)> setReadOnly);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }
    void setFieldName(const QString& name);
    QString fieldName() const { return m_fieldName; }
    // nullptr while the dataset is closed or lacks the field.
    db::Field* field() const;

    // The control's own read-only flag.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The field can be written: the dataset is open, neither the control nor
    // the field is read-only.
    bool canModify() const;

    // The user is changing the control's value: puts a browsing dataset into
    // edit and marks the control modified. False (after showing why) when the
    // field cannot be written; the control then shows the field's value again.
    bool edit();
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    // Writes `value` into the field unless the control is unmodified; clears
    // the modified mark. Throws db::DbError when the field refuses the value.
    void write(const QVariant& value);

    // Shows the field's value and the read-only state again.
    void refresh();

    // Focus events of the control. focusOut runs the exit protocol
    // (ui::exitControl) when the focus moves on inside the window and returns
    // false when the value was refused and the control took the focus back.
    void focusIn();
    bool focusOut(QFocusEvent* event);
    bool hasFocus() const { return m_entered; }

private:
    void onFieldChanged(db::Field* field);
    void updateReadOnly();

    DataControl* m_control;
    std::function<void()> m_show;
    std::function<void(bool)> m_setReadOnly;
    QPointer<db::Dataset> m_dataset;
    QString m_fieldName;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_writing = false;
    bool m_entered = false;
    bool m_exiting = false;
};

} // namespace ui
