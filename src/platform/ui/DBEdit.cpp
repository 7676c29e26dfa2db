/*
 * Binds a line edit to a field, switching between the field's display form and its edit form as
 * the focus comes and goes. Typed text is parsed by field type on exit: numbers through
 * NumberInput, text with control-character names back to the characters, everything else through
 * FieldText. A modified edit is never overwritten from the field, so typing survives refreshes.
 */
#include "DBEdit.h"

#include "ControlCharacters.h"
#include "FieldText.h"
#include "NumberInput.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
}

void DBEdit::setControlCharactersShown(bool shown)
{
    m_controlCharacters = shown;
    if (shown)
        setMaxLength(32767); // QLineEdit's own limit
    link().refresh();
}

QString DBEdit::shown(const db::Field& field) const
{
    // Control characters are always shown by name, whatever the focus.
    if (m_controlCharacters)
        return ControlCharacters::toReadable(field.asString());
    // With the focus the plain edit form shows; without it, the display format.
    return hasFocus() ? FieldText::edit(field) : FieldText::display(field);
}

void DBEdit::writeToField()
{
    const db::Field* field = link().field();
    if (!field || !link().isModified())
        return;
    switch (field->type()) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
        link().write(NumberInput::read(text(), *field, caption()));
        return;
    case db::FieldType::Text:
        if (m_controlCharacters) {
            const QString value = ControlCharacters::fromReadable(text());
            // The length is checked on the decoded text: "<CR><LF>" is 8 characters in the edit
            // but 2 in the field. A size of 0 sets no limit.
            if (field->size() > 0 && value.size() > field->size())
                throw db::DbError(NumberInput::tooLong(caption(), field->size()));
            link().write(value);
            return;
        }
        break;
    default:
        break;
    }
    link().write(FieldText::parse(text(), field->type()));
}

void DBEdit::readFromField()
{
    const db::Field* field = link().field();
    if (!field) {
        clear();
        return;
    }
    // Names of control characters take more room than the characters.
    if (field->type() == db::FieldType::Text && field->size() > 0 && !m_controlCharacters)
        setMaxLength(field->size());
    if (link().isModified())
        return;
    setText(shown(*field));
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    if (const db::Field* field = link().field(); field && !link().isModified())
        setText(m_controlCharacters ? shown(*field) : FieldText::edit(*field));
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    // A refused exit skips Qt's handling and keeps the typed text.
    if (!link().focusOut(event))
        return;
    QLineEdit::focusOutEvent(event);
    // Read after the base handler so the display format returns now that the edit has lost the
    // focus.
    readFromField();
}

void DBEdit::onTextEdited(const QString& typed)
{
    // When the link cannot enter edit, the text is not upper-cased.
    if (!link().edit())
        return;
    if (m_upperCase && typed != typed.toUpper()) {
        const int position = cursorPosition();
        setText(typed.toUpper());
        // setText moves the cursor to the end, so its position is put back.
        setCursorPosition(position);
    }
}

} // namespace ui
