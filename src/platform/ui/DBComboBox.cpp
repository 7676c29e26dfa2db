/*
 * Binds a combo box to a text field, either as an editable box with completions or as a fixed
 * list. User changes only put the link in edit, and the text is written when the control is left.
 * m_reading marks selection changes the control makes itself, so the activated handler does not
 * take them for user choices.
 */
#include "DBComboBox.h"

#include "platform/db/Field.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent), BoundControl(this, [this](bool readOnly) {
          m_readOnly = readOnly;
          applyReadOnly();
      })
{
    setInsertPolicy(QComboBox::NoInsert);
    setStyle(Style::Suggestions);
    connect(this, &QComboBox::activated, this, [this] {
        if (!m_reading)
            onUserChange();
    });
}

void DBComboBox::setStyle(Style style)
{
    m_style = style;
    // Only the suggestions style has a line edit, so a fixed list skips the completer setup;
    // UniqueConnection keeps a repeated setStyle from connecting twice.
    setEditable(style == Style::Suggestions);
    if (QLineEdit* edit = lineEdit()) {
        completer()->setCompletionMode(QCompleter::PopupCompletion);
        completer()->setCaseSensitivity(Qt::CaseInsensitive);
        connect(edit, &QLineEdit::textEdited, this, &DBComboBox::onUserChange,
                Qt::UniqueConnection);
    }
    applyReadOnly();
    link().refresh();
}

void DBComboBox::setItems(const QStringList& items)
{
    // Refilling the list changes the current item, which must not count as a user change.
    m_reading = true;
    clear();
    addItems(items);
    m_reading = false;
    link().refresh();
}

void DBComboBox::writeToField()
{
    // A fixed list with no item chosen writes nothing and leaves the field as it was.
    if (m_style == Style::FixedList && currentIndex() < 0)
        return;
    QString text = currentText();
    if (m_style == Style::Suggestions) {
        // A listed item typed in another case is that item, spelt as listed:
        // the field stores what the box shows.
        const int index = findText(text, Qt::MatchFixedString);
        if (index >= 0 && itemText(index) != text) {
            m_reading = true;
            text = itemText(index);
            setCurrentIndex(index);
            setEditText(text);
            m_reading = false;
        }
    }
    link().write(text);
}

void DBComboBox::readFromField()
{
    // Unsaved typing is kept when the field is shown again.
    if (link().isModified())
        return;
    const db::Field* field = link().field();
    const QString value = field ? field->asString() : QString();
    m_reading = true;
    // Matching is exact and case-sensitive, so a value not listed gives index -1, which selects no
    // item.
    const int index = findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (m_style == Style::FixedList) {
        setCurrentIndex(index);
    } else {
        setCurrentIndex(index);
        // The text is set after the index so a value missing from the list still shows in the
        // edit.
        setEditText(value);
    }
    m_reading = false;
}

void DBComboBox::applyReadOnly()
{
    if (QLineEdit* edit = lineEdit())
        edit->setReadOnly(m_readOnly);
}

void DBComboBox::onUserChange()
{
    // Only enters edit; the text itself is written on exit.
    if (!m_readOnly)
        link().edit();
}

void DBComboBox::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    QComboBox::focusInEvent(event);
}

void DBComboBox::focusOutEvent(QFocusEvent* event)
{
    if (link().focusOut(event))
        QComboBox::focusOutEvent(event);
}

void DBComboBox::keyPressEvent(QKeyEvent* event)
{
    // Keys that would change the choice do nothing on a read-only combo.
    if (m_readOnly && m_style == Style::FixedList && event->key() != Qt::Key_Tab &&
        event->key() != Qt::Key_Backtab) {
        // Tab and Backtab still move the focus out of a read-only list.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBComboBox::wheelEvent(QWheelEvent* event)
{
    // A read-only combo ignores the wheel, so scrolling over it cannot change the value.
    if (m_readOnly)
        return;
    QComboBox::wheelEvent(event);
}

void DBComboBox::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

} // namespace ui
