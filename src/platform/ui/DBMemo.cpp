/*
 * Binds a plain-text editor to a field. readFromField shows the field's text unless an edit is
 * pending, writeToField hands the whole text to the link, and focus changes pass through the link.
 */
#include "DBMemo.h"

#include "platform/db/Field.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    // Tab leaves the memo, as it leaves every other control.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_reading)
            link().edit();
    });
}

void DBMemo::writeToField()
{
    link().write(toPlainText());
}

void DBMemo::readFromField()
{
    if (link().isModified())
        return;
    const db::Field* field = link().field();
    // The flag stays set only around setPlainText, so just the programmatic change is ignored.
    m_reading = true;
    setPlainText(field ? field->asString() : QString());
    m_reading = false;
}

void DBMemo::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    QPlainTextEdit::focusInEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    if (link().focusOut(event))
        QPlainTextEdit::focusOutEvent(event);
}

} // namespace ui
