#include "DBSpinEdit.h"

#include "FormatSettings.h"
#include "platform/db/Field.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {

DBSpinEdit::DBSpinEdit(QWidget* parent)
    : QDoubleSpinBox(parent), BoundControl(this, [this](bool readOnly) { setReadOnly(readOnly); })
{
    setDecimals(0);
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (m_reading)
            return;
        m_null = typed.trimmed().isEmpty();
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
    m_null = !field || field->isNull();
    if (m_null) {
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
    // The spin box shows its value again on showing, focusing and leaving:
    // for a null field that value belongs to no row.
    if (m_null)
        return QString();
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
    // Whatever is typed stays as typed; leaving the field reads it and refuses
    // what is no number here with a message.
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
    const bool wasNull = m_null;
    m_null = false;
    if (wasNull || text().trimmed().isEmpty()) {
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
    if (link().hasFocus()) {
        // Another window (the message of a refusal) or a popup took the focus:
        // no exit, and what is typed stays as typed rather than going back to
        // the spin box's last value.
        QCoreApplication::sendEvent(lineEdit(), event);
        return;
    }
    QDoubleSpinBox::focusOutEvent(event);
    readFromField();
}

} // namespace ui
