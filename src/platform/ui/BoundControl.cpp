/*
 * Gives each bound control its DataLink and turns typed numbers into field values. The link calls
 * back into the control's readFromField when the field must be shown again, and number errors name
 * the control by its on-screen caption.
 */
#include "BoundControl.h"

#include "ControlCaption.h"
#include "platform/db/Field.h"

namespace ui {

BoundControl::BoundControl(QWidget* widget, std::function<void(bool)> setReadOnly)
    : m_widget(widget), m_link(
                            this, [this] { readFromField(); }, std::move(setReadOnly))
{
}

void BoundControl::writeNumber(const QString& typed, int decimals,
                               const std::optional<Range>& range)
{
    const db::Field* field = m_link.field();
    // An unmodified control writes nothing, so leaving it without typing keeps the field's value,
    // null included.
    if (!m_link.isModified() || !field)
        return;
    m_link.write(NumberInput::read(typed, *field, caption(), decimals, range));
}

QString BoundControl::caption() const
{
    return ControlCaption::of(m_widget);
}

} // namespace ui
