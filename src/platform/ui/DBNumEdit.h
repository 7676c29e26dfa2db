#pragma once

#include "BoundControl.h"

#include <QLineEdit>

namespace ui {

// A numeric edit bound to a number field: a fixed count of decimals, thousands
// separators shown while it does not have the focus, and a range (none while
// the minimum is not below the maximum). What is typed is read when the focus
// leaves (NumberInput): a text that is no such number, or a value outside the
// range, is refused with a message, never changed. A null field shows empty.
class DBNumEdit : public QLineEdit, public BoundControl {
    Q_OBJECT
public:
    explicit DBNumEdit(QWidget* parent = nullptr);

    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    void setShowSeparator(bool show);
    bool showSeparator() const { return m_showSeparator; }
    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString format() const;

    int m_decimals = 0;
    bool m_showSeparator = false;
    double m_minimum = 0;
    double m_maximum = 0;
};

} // namespace ui
