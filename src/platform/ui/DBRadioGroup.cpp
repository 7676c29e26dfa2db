/*
 * Builds one radio button per item, where a button's id in the QButtonGroup is its index into
 * m_items. A click goes through onClicked, which asks the link to edit and then writes the item's
 * value. readFromField maps the field's value back to an index through select. Focus events from
 * the buttons reach the link through eventFilter, and the focus proxy tracks the selected button.
 */
#include "DBRadioGroup.h"

#include "ErrorRouter.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget* parent)
    : QGroupBox(parent), BoundControl(this, [this](bool readOnly) { m_readOnly = readOnly; }),
      m_group(new QButtonGroup(this))
{
    // The layout is owned by this widget; setItems retrieves it with layout().
    new QGridLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::onClicked);
}

void DBRadioGroup::setItems(const QList<Item>& items, int columns)
{
    // Previous buttons are deleted before new ones are built, so repeated calls do not pile up
    // buttons.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    auto* grid = static_cast<QGridLayout*>(layout());
    columns = std::max(columns, 1);
    // Each button is numbered by its index, and the grid fills row by row. With 2 columns, item 3
    // goes to row 1, column 1.
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i).caption, this);
        button->installEventFilter(this);
        m_group->addButton(button, i);
        grid->addWidget(button, i / columns, i % columns);
        m_buttons.append(button);
    }
    // With no items, value(0) yields nullptr, which clears the proxy.
    setFocusProxy(m_buttons.value(0));
    link().refresh();
}

QRadioButton* DBRadioGroup::button(int index) const
{
    return m_buttons.value(index);
}

int DBRadioGroup::selectedIndex() const
{
    return m_group->checkedId();
}

QString DBRadioGroup::selectedValue() const
{
    const int index = selectedIndex();
    // An index of -1 means nothing is checked, which gives an empty value.
    return index < 0 ? QString() : m_items.at(index).value;
}

void DBRadioGroup::writeToField()
{
    // With no selection, nothing is written.
    if (selectedIndex() >= 0)
        link().write(selectedValue());
}

void DBRadioGroup::readFromField()
{
    const db::Field* field = link().field();
    int index = -1;
    if (field && !field->isNull()) {
        const QString value = field->asString();
        // The first item whose value matches wins; a value with no matching item leaves the index
        // at -1.
        for (int i = 0; i < m_items.size() && index < 0; ++i) {
            if (m_items.at(i).value == value)
                index = i;
        }
    }
    select(index);
}

void DBRadioGroup::select(int index)
{
    // This early return also means no selectionChanged signal when nothing changes.
    if (index == selectedIndex())
        return;
    if (index < 0) {
        // An exclusive group cannot be emptied button by button.
        m_group->setExclusive(false);
        for (QRadioButton* button : m_buttons)
            button->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_buttons.at(index)->setChecked(true);
    }
    setFocusProxy(index < 0 ? m_buttons.value(0) : m_buttons.at(index));
    emit selectionChanged(index);
}

void DBRadioGroup::onClicked(int index)
{
    const QString previous = link().field() ? link().field()->asString() : QString();
    // If the control is read-only or the link refuses to edit, the button for the field's current
    // value is checked again.
    if (m_readOnly || !link().edit()) {
        readFromField();
        return;
    }
    setFocusProxy(m_buttons.at(index));
    // writeToField can throw db::DbError; ErrorRouter::run handles it here.
    ErrorRouter::run([this] { writeToField(); });
    // The signal fires only when the picked value differs from the field's value before the click.
    if (previous != selectedValue())
        emit selectionChanged(index);
}

bool DBRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        link().focusIn();
    } else if (event->type() == QEvent::FocusOut) {
        // Moving between the group's own buttons is no exit.
        QWidget* next = QApplication::focusWidget();
        // Returning true swallows the focus-out event when the link refuses to let the focus leave
        // the group.
        if (!(next && isAncestorOf(next)) && !link().focusOut(static_cast<QFocusEvent*>(event)))
            return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace ui
