#include "DBEdit.h"

#include "FieldText.h"
#include "platform/db/Field.h"

namespace ui {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
}

void DBEdit::writeToField()
{
    const db::Field* field = link().field();
    if (!field || !link().isModified())
        return;
    link().write(FieldText::parse(text(), field->type()));
}

void DBEdit::readFromField()
{
    const db::Field* field = link().field();
    if (!field) {
        clear();
        return;
    }
    if (field->type() == db::FieldType::Text && field->size() > 0)
        setMaxLength(field->size());
    if (link().isModified())
        return;
    setText(hasFocus() ? FieldText::edit(*field) : FieldText::display(*field));
}

void DBEdit::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    if (const db::Field* field = link().field(); field && !link().isModified())
        setText(FieldText::edit(*field));
    QLineEdit::focusInEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent* event)
{
    if (!link().focusOut(event))
        return;
    QLineEdit::focusOutEvent(event);
    readFromField();
}

void DBEdit::onTextEdited(const QString& typed)
{
    if (!link().edit())
        return;
    if (m_upperCase && typed != typed.toUpper()) {
        const int position = cursorPosition();
        setText(typed.toUpper());
        setCursorPosition(position);
    }
}

} // namespace ui
