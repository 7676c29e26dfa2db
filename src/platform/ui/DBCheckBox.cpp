#include "DBCheckBox.h"

#include "ErrorRouter.h"
#include "platform/db/Field.h"

namespace ui {

DBCheckBox::DBCheckBox(QWidget* parent)
    : QCheckBox(parent),
      m_link(
          this, [this] { readFromField(); }, [this](bool readOnly) { m_readOnly = readOnly; })
{
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    m_link.refresh();
}

void DBCheckBox::writeToField()
{
    m_link.write(isChecked() ? m_checked : m_unchecked);
}

void DBCheckBox::readFromField()
{
    const db::Field* field = m_link.field();
    setChecked(field && !field->isNull() && field->asString() == m_checked);
}

void DBCheckBox::nextCheckState()
{
    if (m_readOnly || !m_link.edit())
        return;
    QCheckBox::nextCheckState();
    ErrorRouter::run([this] { writeToField(); });
}

void DBCheckBox::focusInEvent(QFocusEvent* event)
{
    m_link.focusIn();
    QCheckBox::focusInEvent(event);
}

void DBCheckBox::focusOutEvent(QFocusEvent* event)
{
    if (m_link.focusOut(event))
        QCheckBox::focusOutEvent(event);
}

} // namespace ui
