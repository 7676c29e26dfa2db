/*
 * Shows a number field right-aligned in a pattern built by format(), and writes the typed text
 * through writeNumber with the decimals and an optional range. readFromField runs again on focus
 * in and after focus out, so the text switches between the form used for editing, without
 * thousands separators, and the form used for display.
 */
#include "DBNumEdit.h"

#include "DisplayFormat.h"
#include "FormatSettings.h"
#include "platform/db/Field.h"

namespace ui {

DBNumEdit::DBNumEdit(QWidget* parent)
    : QLineEdit(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { link().edit(); });
}

void DBNumEdit::setDecimals(int decimals)
{
    // Negative counts are clamped to 0, so format() then adds no decimal part.
    m_decimals = std::max(decimals, 0);
    link().refresh();
}

void DBNumEdit::setShowSeparator(bool show)
{
    m_showSeparator = show;
    link().refresh();
}

void DBNumEdit::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

QString DBNumEdit::format() const
{
    // For example, 2 decimals with separators gives "#,##0.00", and 0 decimals without separators
    // gives "0".
    QString result = m_showSeparator ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (m_decimals > 0)
        result += QLatin1Char('.') + QString(m_decimals, QLatin1Char('0'));
    return result;
}

void DBNumEdit::writeToField()
{
    std::optional<Range> range;
    // The default 0..0, or any minimum not below the maximum, passes no range at all.
    if (m_minimum < m_maximum)
        range = Range{m_minimum, m_maximum};
    writeNumber(text(), m_decimals, range);
}

void DBNumEdit::readFromField()
{
    // A pending edit is not overwritten by the field's value.
    if (link().isModified())
        return;
    const db::Field* field = link().field();
    if (!field || field->isNull()) {
        clear();
        return;
    }
    QString shown = DisplayFormat::formatFloat(format(), field->asFloat());
    // While focused, the separators are removed: "1,234.50" becomes "1234.50".
    if (hasFocus())
        shown.remove(FormatSettings::thousandSeparator());
    setText(shown);
}

void DBNumEdit::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    readFromField();
    QLineEdit::focusInEvent(event);
}

void DBNumEdit::focusOutEvent(QFocusEvent* event)
{
    // If the link refuses the exit, the base handler and the reformat are both skipped, so the
    // typed text stays as typed.
    if (!link().focusOut(event))
        return;
    QLineEdit::focusOutEvent(event);
    readFromField();
}

} // namespace ui
