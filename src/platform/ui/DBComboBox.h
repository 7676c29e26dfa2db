#pragma once

#include "BoundControl.h"

#include <QComboBox>

namespace ui {

// A combo box bound to a text field. With suggestions the user may type any
// text and the items are offered as completions; with a fixed list only the
// items can be chosen, and a value that is not among them shows no item.
class DBComboBox : public QComboBox, public BoundControl {
    Q_OBJECT
public:
    enum class Style { Suggestions, FixedList };

    explicit DBComboBox(QWidget* parent = nullptr);

    void setStyle(Style style);
    Style style() const { return m_style; }
    void setItems(const QStringList& items);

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

    Style m_style = Style::Suggestions;
    bool m_readOnly = false;
    bool m_reading = false;
};

} // namespace ui
