#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QLineEdit>

namespace ui {

// An edit with an input mask in the Delphi notation ("!90:00;1;_"), bound to
// a text field. The mask's second part says whether the literal characters
// are stored with the text (1) or left out (0).
class DBMaskEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBMaskEdit(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    void setEditMask(const QString& delphiMask);
    QString editMask() const { return m_mask; }
    // The text as it is stored: with or without the literals, as the mask says.
    QString storedText() const;

    // The Qt input mask of a Delphi edit mask; `saveLiterals` receives the
    // mask's second part.
    static QString toInputMask(const QString& delphiMask, bool* saveLiterals = nullptr);

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    DataLink& link() { return m_link; }

private:
    DataLink m_link;
    QString m_mask;
    bool m_saveLiterals = true;
    QList<bool> m_literalAt; // per position of the mask: a literal character
};

} // namespace ui
