#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QDoubleSpinBox>

namespace ui {

// A spin edit bound to a number field: whole numbers with no decimals, or
// decimal numbers with a fixed count of decimals, within a range. A typed
// value outside the range is refused when the focus leaves; an empty edit
// stores null. Numbers are shown and read with FormatSettings' separators.
class DBSpinEdit : public QDoubleSpinBox, public DataControl {
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DataLink m_link;
    bool m_reading = false;
};

} // namespace ui
