#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QLineEdit>

namespace ui {

// A one-line edit bound to a field. Shows the value with the field's display
// format while it does not have the focus and plain while the user edits;
// the length is limited to the size of a text field when the dataset tells it.
class DBEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    // Every typed letter in upper case.
    void setUpperCase(bool upper) { m_upperCase = upper; }
    bool upperCase() const { return m_upperCase; }

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextEdited(const QString& text);

    DataLink m_link;
    bool m_upperCase = false;
};

} // namespace ui
