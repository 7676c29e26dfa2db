#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QLineEdit>

namespace ui {

// A numeric edit bound to a number field: a fixed count of decimals, thousands
// separators shown while it does not have the focus, and a range (none while
// the minimum is not below the maximum). Only digits, a sign and the decimal
// separator can be typed; a value outside the range is refused on exit.
class DBNumEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBNumEdit(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }
    void setShowSeparator(bool show);
    bool showSeparator() const { return m_showSeparator; }
    void setRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateValidator();
    QString format() const;

    DataLink m_link;
    int m_decimals = 0;
    bool m_showSeparator = false;
    double m_minimum = 0;
    double m_maximum = 0;
};

} // namespace ui
