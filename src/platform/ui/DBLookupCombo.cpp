/*
 * Shows, for a key field, the matching row of another dataset through a DatasetModel and a
 * LookupSource. The source maps between a list row and its key: rowOf finds the row to show, and
 * keyAt gives the key to write when the user picks. A key found beyond the rows the model has read
 * makes the model fetch further. m_reading keeps selection changes the combo makes itself from
 * being taken as user picks.
 */
#include "DBLookupCombo.h"

#include "ErrorRouter.h"
#include "platform/db/Field.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace ui {

DBLookupCombo::DBLookupCombo(QWidget* parent)
    : QComboBox(parent), BoundControl(this, [this](bool readOnly) { m_readOnly = readOnly; }),
      m_model(new DatasetModel(this))
{
    setModel(m_model);
    connect(this, &QComboBox::activated, this, &DBLookupCombo::onActivated);
}

void DBLookupCombo::setListSource(db::Dataset* list, const QString& keyField,
                                  const QList<DatasetModel::Column>& columns, bool showTitles)
{
    // Signals from the previous list would otherwise still refresh this combo.
    if (m_source.list())
        disconnect(m_source.list(), nullptr, this, nullptr);
    // The first column is the list field; with no columns it is empty.
    m_source = LookupSource(list, keyField, columns.isEmpty() ? QString() : columns.first().field);
    m_reading = true;
    m_model->setColumns(columns);
    m_model->setDataset(list);
    if (columns.size() > 1 || showTitles) {
        auto* table = new QTableView(this);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->setVisible(false);
        table->horizontalHeader()->setVisible(showTitles);
        table->horizontalHeader()->setStretchLastSection(true);
        setView(table);
    }
    // The box itself shows column 0, the list field.
    setModelColumn(0);
    m_reading = false;
    if (list)
        connect(list, &db::Dataset::rowsReset, this, [this] { link().refresh(); });
    link().refresh();
}

void DBLookupCombo::writeToField()
{
    // A combo index is a row of the list dataset, which keyAt turns into its key.
    if (currentIndex() >= 0)
        link().write(m_source.keyAt(currentIndex()));
}

void DBLookupCombo::readFromField()
{
    const db::Field* field = link().field();
    m_reading = true;
    // Row -1 when there is no field or no row holds the value; setCurrentIndex(-1) then shows no
    // item.
    const int row = field ? m_source.rowOf(field->value()) : -1;
    // The model shows the rows read so far; the look-up has read them all.
    while (row >= m_model->rowCount() && m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    setCurrentIndex(row);
    m_reading = false;
}

void DBLookupCombo::onActivated()
{
    if (m_reading)
        return;
    // When editing is refused, the box returns to the field's value.
    if (m_readOnly || !link().edit()) {
        readFromField();
        return;
    }
    ErrorRouter::run([this] { writeToField(); });
}

void DBLookupCombo::focusInEvent(QFocusEvent* event)
{
    link().focusIn();
    QComboBox::focusInEvent(event);
}

void DBLookupCombo::focusOutEvent(QFocusEvent* event)
{
    if (link().focusOut(event))
        QComboBox::focusOutEvent(event);
}

void DBLookupCombo::keyPressEvent(QKeyEvent* event)
{
    // Unlike DBComboBox, a read-only lookup ignores every key except Tab and Backtab.
    if (m_readOnly && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DBLookupCombo::wheelEvent(QWheelEvent* event)
{
    if (!m_readOnly)
        QComboBox::wheelEvent(event);
}

void DBLookupCombo::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

} // namespace ui
