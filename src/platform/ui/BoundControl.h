#pragma once

#include "DataControl.h"
#include "DataLink.h"
#include "NumberInput.h"

#include <functional>
#include <optional>

namespace ui {

// The part every data-aware control shares: it owns the control's DataLink,
// forwards the binding calls to it and answers the DataControl questions
// from it. A control derives from it beside its Qt widget class.
class BoundControl : public DataControl {
public:
    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    QWidget* controlWidget() override { return m_widget; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }

protected:
    // `widget` is the control itself; `setReadOnly` makes it read-only or
    // editable as the field and the data read-only flag allow.
    BoundControl(QWidget* widget, std::function<void(bool)> setReadOnly);

    DataLink& link() { return m_link; }
    const DataLink& link() const { return m_link; }

    using Range = NumberInput::Range;
    // Writes a typed number with at most `decimals` decimals (a whole number
    // when there are none) unless the control is unmodified; the empty text
    // stores null. Throws db::DbError, naming the control's caption, on a text
    // NumberInput refuses.
    void writeNumber(const QString& typed, int decimals, const std::optional<Range>& range);
    // The caption messages name the control by.
    QString caption() const;

private:
    QWidget* m_widget;
    DataLink m_link;
};

} // namespace ui
