#pragma once

#include "BoundControl.h"

#include <QDoubleSpinBox>

namespace ui {

// A spin edit bound to a number field: whole numbers with no decimals, or
// decimal numbers with a fixed count of decimals, within a range. A null
// field shows an empty edit, whatever value the spin box last held, and an
// empty edit stores null. What is typed is read when the focus leaves
// (NumberInput): a text that is no such number or lies outside the range is
// refused with a message, never changed. Numbers are shown and read with
// FormatSettings' separators.
class DBSpinEdit : public QDoubleSpinBox, public BoundControl {
    Q_OBJECT
public:
    explicit DBSpinEdit(QWidget* parent = nullptr);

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
    bool m_reading = false;
    // The edit stands for null: the spin box's value is not shown.
    bool m_null = true;
};

} // namespace ui
