#pragma once

#include "BoundControl.h"

#include <QLineEdit>

namespace ui {

// An edit with an input mask in the Delphi notation ("!90:00;1;_"), bound to
// a text field. The mask's second part says whether the literal characters
// are stored with the text (1) or left out (0). The mask takes what is typed
// from the first key wherever the cursor was put: a blank typed where the
// mask leaves a character optional keeps that position blank, and typing with
// the cursor past the last position starts over at the first one.
class DBMaskEdit : public QLineEdit, public BoundControl {
    Q_OBJECT
public:
    explicit DBMaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& delphiMask);
    QString editMask() const { return m_mask; }
    // The text as it is stored: with or without the literals, as the mask says.
    QString storedText() const;

    // The Qt input mask of a Delphi edit mask; `saveLiterals` receives the
    // mask's second part.
    static QString toInputMask(const QString& delphiMask, bool* saveLiterals = nullptr);

    void writeToField() override;
    void readFromField() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_mask;
    bool m_saveLiterals = true;
    QList<bool> m_literalAt;  // per position of the mask: a literal character
    QList<bool> m_optionalAt; // per position: a character that may stay blank
    QChar m_blank;
};

} // namespace ui
