#include "BoundControl.h"

#include "FormatSettings.h"
#include "RangeCheck.h"
#include "platform/db/DbError.h"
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
    if (!m_link.isModified() || !m_link.field())
        return;
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) {
        m_link.write(QVariant());
        return;
    }
    const std::optional<double> value = FormatSettings::textToFloat(trimmed);
    if (!value)
        throw db::DbError(QStringLiteral("'%1' is not a valid floating point value").arg(trimmed));
    const double rounded = QString::number(*value, 'f', decimals).toDouble();
    if (range)
        RangeCheck::require(rounded, range->minimum, range->maximum,
                            m_link.field()->displayLabel());
    m_link.write(decimals == 0 ? QVariant(qint64(rounded)) : QVariant(rounded));
}

} // namespace ui
