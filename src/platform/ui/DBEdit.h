#pragma once

#include "BoundControl.h"

#include <QLineEdit>

namespace ui {

// A one-line edit bound to a field. Shows the value with the field's display
// format while it does not have the focus and plain while the user edits;
// the length is limited to the size of a text field when the dataset tells it.
// A number is read as NumberInput reads it.
class DBEdit : public QLineEdit, public BoundControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Every typed letter in upper case.
    void setUpperCase(bool upper) { m_upperCase = upper; }
    bool upperCase() const { return m_upperCase; }
    // Control characters of the text shown by name ("<STX><CR><LF>") and
    // stored as the characters again (ControlCharacters).
    void setControlCharactersShown(bool shown);
    bool controlCharactersShown() const { return m_controlCharacters; }

    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextEdited(const QString& text);

    QString shown(const db::Field& field) const;

    bool m_upperCase = false;
    bool m_controlCharacters = false;
};

} // namespace ui
