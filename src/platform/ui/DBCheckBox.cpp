/*
 * Binds a check box to a field by comparing the field's text with the checked value and writing
 * one of two stored values when the user toggles. A toggle first asks the link to edit, so a
 * read-only box or a dataset that refuses editing keeps its state.
 */
#include "DBCheckBox.h"

#include "ErrorRouter.h"
#include "platform/db/Field.h"

namespace ui {

DBCheckBox::DBCheckBox(QWidget* parent)
    : QCheckBox(parent), BoundControl(this, [this](bool readOnly) { m_readOnly = readOnly; })
{
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    // Re-reads the field so the tick reflects the new checked value.
    link().refresh();
}

void DBCheckBox::writeToField()
{
    link().write(isChecked() ? m_checked : m_unchecked);
}

void DBCheckBox::readFromField()
{
    const db::Field* field = link().field();
    // The comparison is exact text: null shows unticked, and so does "1.0" when the checked value
    // is "1".
    setChecked(field && !field->isNull() && field->asString() == m_checked);
}

void DBCheckBox::nextCheckState()
{
    if (m_readOnly || !link().edit())
        return;
    QCheckBox::nextCheckState();
    // Written at once instead of on exit; an error is reported through ErrorRouter rather than
    // thrown out of Qt's click handling.
    ErrorRouter::run([this] { writeToField(); });
}

void DBCheckBox::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    QCheckBox::focusInEvent(event);
}

void DBCheckBox::focusOutEvent(QFocusEvent* event)
{
    // When the link refuses the exit, Qt's own focus-out handling is skipped.
    if (link().focusOut(event))
        QCheckBox::focusOutEvent(event);
}

} // namespace ui
