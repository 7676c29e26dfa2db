/*
 * Binds one data-aware control to a field of a dataset through two callbacks: one shows the
 * field's value, the other switches the control read-only. Dataset signals re-show the value and
 * clear the modified mark. edit() marks the control modified so that write() will store a value.
 * focusOut() runs the exit protocol once per focus entry. The m_writing flag keeps the link's own
 * write from coming back as an outside field change.
 */
#include "DataLink.h"

#include "ControlExit.h"
#include "DataControl.h"
#include "ErrorRouter.h"
#include "platform/db/Field.h"

#include <QFocusEvent>
#include <QWidget>

namespace ui {

DataLink::DataLink(DataControl* control, std::function<void()> show,
                   std::function<void(bool)> setReadOnly)
    : m_control(control), m_show(std::move(show)), m_setReadOnly(std::move(setReadOnly))
{
}

void DataLink::setDataset(db::Dataset* dataset)
{
    // Drops every connection from the old dataset to this link, so the previous dataset no longer
    // refreshes the control.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        // Scrolling, a record change, a reset or the dataset's destruction all make the shown
        // value stale and discard any typed change.
        const auto reread = [this] {
            m_modified = false;
            refresh();
        };
        connect(dataset, &db::Dataset::scrolled, this, reread);
        connect(dataset, &db::Dataset::recordChanged, this, reread);
        connect(dataset, &db::Dataset::rowsReset, this, reread);
        connect(dataset, &db::Dataset::stateChanged, this, &DataLink::updateReadOnly);
        connect(dataset, &db::Dataset::fieldChanged, this, &DataLink::onFieldChanged);
        connect(dataset, &QObject::destroyed, this, reread);
    }
    m_modified = false;
    refresh();
}

void DataLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    m_modified = false;
    refresh();
}

db::Field* DataLink::field() const
{
    if (!m_dataset || !m_dataset->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return m_dataset->findField(m_fieldName);
}

void DataLink::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateReadOnly();
}

bool DataLink::canModify() const
{
    const db::Field* f = field();
    return !m_readOnly && f && !f->isReadOnly();
}

bool DataLink::edit()
{
    // Refreshing makes the control drop the typed change and show the field's value and read-only
    // state again.
    if (!canModify()) {
        refresh();
        return false;
    }
    try {
        if (m_dataset->state() == db::DatasetState::Browse)
            m_dataset->edit();
    } catch (...) {
        // The error is reported rather than thrown, and the control shows the field again so the
        // typed text does not linger.
        ErrorRouter::reportCurrent();
        refresh();
        return false;
    }
    m_modified = true;
    return true;
}

void DataLink::write(const QVariant& value)
{
    db::Field* f = field();
    if (!m_modified || !f)
        return;
    if (m_dataset->state() == db::DatasetState::Browse)
        m_dataset->edit();
    // While this is set, onFieldChanged ignores the fieldChanged raised by this very write. On a
    // throw, the flag is cleared but the modified mark stays.
    m_writing = true;
    try {
        f->setValue(value);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
}

void DataLink::refresh()
{
    updateReadOnly();
    if (m_show)
        m_show();
}

void DataLink::onFieldChanged(db::Field* changed)
{
    // Only changes to the bound field made elsewhere show the value again.
    if (m_writing || !changed || changed != field())
        return;
    m_modified = false;
    if (m_show)
        m_show();
}

void DataLink::updateReadOnly()
{
    if (m_setReadOnly)
        m_setReadOnly(!canModify());
}

void DataLink::focusIn()
{
    m_entered = true;
}

bool DataLink::focusOut(QFocusEvent* event)
{
    // A focus loss without a prior focusIn, or one arriving while the exit protocol is running, is
    // accepted without running the protocol again.
    if (!m_entered || m_exiting)
        return true;
    const Qt::FocusReason reason = event->reason();
    // A popup, a message box or another window taking the focus is no exit.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return true;
    // Cleared before the exit so the protocol runs once per entry; m_exiting blocks a nested run
    // while exitControl works.
    m_entered = false;
    m_exiting = true;
    const bool accepted = exitControl(*m_control);
    m_exiting = false;
    return accepted;
}

} // namespace ui
