#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QCheckBox>

namespace ui {

// A check box bound to a field: ticked stores the checked value (1 unless
// told otherwise), unticked the unchecked value (0); the value is written as
// soon as the user changes the box. Any other value shows an unticked box.
class DBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    void setValues(const QString& checked, const QString& unchecked);
    QString checkedValue() const { return m_checked; }
    QString uncheckedValue() const { return m_unchecked; }

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DataLink m_link;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_readOnly = false;
};

} // namespace ui
