#include "DBMemo.h"

#include "platform/db/Field.h"

namespace ui {

DBMemo::DBMemo(QWidget* parent)
    : QPlainTextEdit(parent),
      m_link(
          this, [this] { readFromField(); }, [this](bool readOnly) { setReadOnly(readOnly); })
{
    // Tab leaves the memo, as it leaves every other control.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_reading)
            m_link.edit();
    });
}

void DBMemo::writeToField()
{
    m_link.write(toPlainText());
}

void DBMemo::readFromField()
{
    if (m_link.isModified())
        return;
    const db::Field* field = m_link.field();
    m_reading = true;
    setPlainText(field ? field->asString() : QString());
    m_reading = false;
}

void DBMemo::focusInEvent(QFocusEvent* event)
{
    m_link.focusIn();
    QPlainTextEdit::focusInEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    if (m_link.focusOut(event))
        QPlainTextEdit::focusOutEvent(event);
}

} // namespace ui
