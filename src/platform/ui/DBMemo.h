#pragma once

#include "BoundControl.h"

#include <QPlainTextEdit>

namespace ui {

// A multi-line text bound to a text field.
class DBMemo : public QPlainTextEdit, public BoundControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_reading = false;
};

} // namespace ui
