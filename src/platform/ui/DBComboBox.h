#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QComboBox>

namespace ui {

// A combo box bound to a text field. With suggestions the user may type any
// text and the items are offered as completions; with a fixed list only the
// items can be chosen, and a value that is not among them shows no item.
class DBComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    enum class Style { Suggestions, FixedList };

    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    void setStyle(Style style);
    Style style() const { return m_style; }
    void setItems(const QStringList& items);

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showPopup() override;

private:
    void applyReadOnly();
    void onUserChange();

    DataLink m_link;
    Style m_style = Style::Suggestions;
    bool m_readOnly = false;
    bool m_reading = false;
};

} // namespace ui
