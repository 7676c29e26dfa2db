#pragma once

#include "BoundControl.h"

#include <QCheckBox>

namespace ui {

// A check box bound to a field: ticked stores the checked value (1 unless
// told otherwise), unticked the unchecked value (0); the value is written as
// soon as the user changes the box. Any other value shows an unticked box.
class DBCheckBox : public QCheckBox, public BoundControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void setValues(const QString& checked, const QString& unchecked);
    QString checkedValue() const { return m_checked; }
    QString uncheckedValue() const { return m_unchecked; }

    void writeToField() override;
    void readFromField() override;

protected:
    void nextCheckState() override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_readOnly = false;
};

} // namespace ui
