#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QPlainTextEdit>

namespace ui {

// A multi-line text bound to a text field.
class DBMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DataLink m_link;
    bool m_reading = false;
};

} // namespace ui
