#include "DBNumEdit.h"

#include "DisplayFormat.h"
#include "FormatSettings.h"
#include "RangeCheck.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ui {

DBNumEdit::DBNumEdit(QWidget* parent)
    : QLineEdit(parent),
      m_link(
          this, [this] { readFromField(); }, [this](bool readOnly) { setReadOnly(readOnly); })
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.edit(); });
    updateValidator();
}

void DBNumEdit::setDecimals(int decimals)
{
    m_decimals = std::max(decimals, 0);
    updateValidator();
    m_link.refresh();
}

void DBNumEdit::setShowSeparator(bool show)
{
    m_showSeparator = show;
    m_link.refresh();
}

void DBNumEdit::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void DBNumEdit::updateValidator()
{
    const QString separator = QRegularExpression::escape(FormatSettings::decimalSeparator());
    const QString pattern =
        m_decimals > 0 ? QStringLiteral("-?\\d*(%1\\d{0,%2})?").arg(separator).arg(m_decimals)
                       : QStringLiteral("-?\\d*");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

QString DBNumEdit::format() const
{
    QString result = m_showSeparator ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (m_decimals > 0)
        result += QLatin1Char('.') + QString(m_decimals, QLatin1Char('0'));
    return result;
}

void DBNumEdit::writeToField()
{
    if (!m_link.isModified() || !m_link.field())
        return;
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        m_link.write(QVariant());
        return;
    }
    const std::optional<double> value = FormatSettings::textToFloat(typed);
    if (!value)
        throw db::DbError(QStringLiteral("'%1' is not a valid floating point value").arg(typed));
    const double rounded = QString::number(*value, 'f', m_decimals).toDouble();
    if (m_minimum < m_maximum)
        RangeCheck::require(rounded, m_minimum, m_maximum, m_link.field()->displayLabel());
    m_link.write(m_decimals == 0 ? QVariant(qint64(rounded)) : QVariant(rounded));
}

void DBNumEdit::readFromField()
{
    if (m_link.isModified())
        return;
    const db::Field* field = m_link.field();
    if (!field || field->isNull()) {
        clear();
        return;
    }
    QString shown = DisplayFormat::formatFloat(format(), field->asFloat());
    if (hasFocus())
        shown.remove(FormatSettings::thousandSeparator());
    setText(shown);
}

void DBNumEdit::focusInEvent(QFocusEvent* event)
{
    m_link.focusIn();
    readFromField();
    QLineEdit::focusInEvent(event);
}

void DBNumEdit::focusOutEvent(QFocusEvent* event)
{
    if (!m_link.focusOut(event))
        return;
    QLineEdit::focusOutEvent(event);
    readFromField();
}

} // namespace ui
