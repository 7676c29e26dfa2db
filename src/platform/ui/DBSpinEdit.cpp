#include "DBSpinEdit.h"

#include "FormatSettings.h"
#include "platform/db/Field.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

DBSpinEdit::DBSpinEdit(QWidget* parent)
    : QDoubleSpinBox(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    setDecimals(0);
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_reading)
            link().edit();
    });
}

void DBSpinEdit::writeToField()
{
    writeNumber(text(), decimals(), Range{minimum(), maximum()});
}

void DBSpinEdit::readFromField()
{
    if (link().isModified())
        return;
    const db::Field* field = link().field();
    m_reading = true;
    if (!field || field->isNull()) {
        lineEdit()->clear();
    } else {
        setValue(field->asFloat());
        // setValue leaves the text alone when the value is unchanged.
        lineEdit()->setText(textFromValue(field->asFloat()));
    }
    m_reading = false;
}

QString DBSpinEdit::textFromValue(double value) const
{
    QString text = QString::number(value, 'f', decimals());
    text.replace(QLatin1Char('.'), FormatSettings::decimalSeparator());
    return text;
}

double DBSpinEdit::valueFromText(const QString& text) const
{
    return FormatSettings::textToFloat(text).value_or(0.0);
}

QValidator::State DBSpinEdit::validate(QString& text, int& position) const
{
    Q_UNUSED(position);
    // Values out of range may be typed: the exit refuses them with a message.
    const QString separator = QRegularExpression::escape(FormatSettings::decimalSeparator());
    const QString pattern =
        decimals() > 0 ? QStringLiteral("^-?\\d*(%1\\d{0,%2})?$").arg(separator).arg(decimals())
                       : QStringLiteral("^-?\\d*$");
    if (!QRegularExpression(pattern).match(text.trimmed()).hasMatch())
        return QValidator::Invalid;
    return FormatSettings::textToFloat(text) ? QValidator::Acceptable : QValidator::Intermediate;
}

void DBSpinEdit::fixup(QString& text) const
{
    Q_UNUSED(text);
}

void DBSpinEdit::stepBy(int steps)
{
    if (isReadOnly() || !link().edit())
        return;
    // Stepping from an empty edit starts at the minimum.
    if (text().trimmed().isEmpty()) {
        setValue(minimum());
        lineEdit()->setText(textFromValue(minimum()));
        return;
    }
    QDoubleSpinBox::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DBSpinEdit::stepEnabled() const
{
    if (!isReadOnly() && text().trimmed().isEmpty())
        return StepUpEnabled | StepDownEnabled;
    return QDoubleSpinBox::stepEnabled();
}

void DBSpinEdit::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    QDoubleSpinBox::focusInEvent(event);
}

void DBSpinEdit::focusOutEvent(QFocusEvent* event)
{
    if (!link().focusOut(event))
        return;
    QDoubleSpinBox::focusOutEvent(event);
    readFromField();
}

} // namespace ui
