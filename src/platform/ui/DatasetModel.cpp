/*
 * Exposes a dataset's fetched rows as a table whose columns come from a Column list, each bound to
 * a dataset field by name. m_rows counts the rows shown; it grows through fetchMore or the
 * dataset's insert signals. Dataset resets, removals and current-row changes arrive as signals and
 * are turned into model signals. Field positions are resolved on each reset or column change into
 * m_fieldIndexes, which runs parallel to m_columns, so data() reads values by position. Writes go
 * through setData, which moves the dataset to the row and into edit. Errors go to ErrorRouter: at
 * once for writes, after returning to the event loop for fetches.
 */
#include "DatasetModel.h"

#include "ControlCaption.h"
#include "ErrorRouter.h"
#include "FieldText.h"
#include "NumberInput.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"

#include <QTimer>

namespace ui {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(db::Dataset* dataset)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &db::Dataset::rowsReset, this, &DatasetModel::reset);
        connect(dataset, &db::Dataset::rowsInserted, this, &DatasetModel::onRowsInserted);
        connect(dataset, &db::Dataset::rowsRemoved, this, &DatasetModel::onRowsRemoved);
        connect(dataset, &db::Dataset::fieldChanged, this, &DatasetModel::onCurrentRowChanged);
        connect(dataset, &db::Dataset::recordChanged, this, &DatasetModel::onCurrentRowChanged);
        // Once the dataset is destroyed the QPointer is null, so the reset shows zero rows.
        connect(dataset, &QObject::destroyed, this, &DatasetModel::reset);
    }
    reset();
}

void DatasetModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void DatasetModel::reset()
{
    beginResetModel();
    // A reset clears an earlier fetch failure, so a reopened dataset can be fetched again; rows
    // the dataset already holds show at once.
    m_fetchFailed = false;
    m_rows = (m_dataset && m_dataset->isActive()) ? m_dataset->fetchedCount() : 0;
    resolveFields();
    endResetModel();
}

void DatasetModel::resolveFields()
{
    m_fieldIndexes.clear();
    for (const Column& column : m_columns) {
        // A closed dataset or a missing field gives -1; such columns show empty cells and cannot
        // be edited, because fieldOf then returns null.
        const db::Field* field =
            (m_dataset && m_dataset->isActive()) ? m_dataset->findField(column.field) : nullptr;
        m_fieldIndexes.append(field ? field->index() : -1);
    }
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    // The row check keeps views from reading rows the dataset holds but the model has not
    // announced yet.
    if (!index.isValid() || !m_dataset || index.row() >= m_rows)
        return QVariant();
    const int fieldIndex = m_fieldIndexes.value(index.column(), -1);
    if (fieldIndex < 0)
        return QVariant();
    const db::Field* field = m_dataset->field(fieldIndex);
    const Column& column = m_columns.at(index.column());
    // Alignment is answered before the value is read, since it depends only on the column kind and
    // the field type.
    if (role == Qt::TextAlignmentRole) {
        if (column.kind == CellKind::CheckBox)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        // Look-up columns show list text, so they stay left-aligned even over a numeric field.
        const bool number =
            column.kind != CellKind::LookUp &&
            (field->type() == db::FieldType::Float || field->type() == db::FieldType::Integer);
        return QVariant::fromValue(
            Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    const QVariant value = m_dataset->valueAt(index.row(), fieldIndex);
    switch (role) {
    case Qt::DisplayRole:
        switch (column.kind) {
        // Check-box cells show no text, only the box from CheckStateRole.
        case CellKind::CheckBox:
            return QVariant();
        case CellKind::LookUp:
            return column.lookup.textOf(value);
        default:
            return FieldText::display(value, field->type(),
                                      column.displayFormat.isEmpty() ? field->displayFormat()
                                                                     : column.displayFormat);
        }
    case Qt::EditRole:
        // Text and button cells edit the field's edit text; check-box and look-up cells hand the
        // raw value to the delegate, which matches look-up keys against it.
        if (column.kind == CellKind::Text || column.kind == CellKind::Button)
            return FieldText::edit(value, field->type());
        return value;
    case Qt::CheckStateRole:
        // A null value gives no check state, so the box is not shown and the delegate will not
        // toggle it. Any value that differs from checkedValue as text is unchecked: with
        // checkedValue "1", the value 2 is Unchecked.
        if (column.kind != CellKind::CheckBox || !value.isValid() || value.isNull())
            return QVariant();
        return db::variantToText(value) == column.checkedValue ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

void DatasetModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Announces every fetched cell as changed, so views repaint with the new editable state.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

db::Field* DatasetModel::fieldOf(int column) const
{
    const int fieldIndex = m_fieldIndexes.value(column, -1);
    return fieldIndex < 0 || !m_dataset ? nullptr : m_dataset->field(fieldIndex);
}

bool DatasetModel::isEditable(const QModelIndex& index) const
{
    if (m_readOnly || !index.isValid() || index.column() >= m_columns.size())
        return false;
    const db::Field* field = fieldOf(index.column());
    return field && !field->isReadOnly() && !m_columns.at(index.column()).readOnly;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Cells that cannot be edited keep the base flags, so they are neither checkable nor editable.
    if (!isEditable(index))
        return result;
    switch (m_columns.at(index.column()).kind) {
    case CellKind::CheckBox:
        return result | Qt::ItemIsUserCheckable;
    case CellKind::Button:
    case CellKind::Text:
    case CellKind::LookUp:
        return result | Qt::ItemIsEditable;
    }
    return result;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isEditable(index) || index.row() >= m_rows)
        return false;
    const Column& column = m_columns.at(index.column());
    // Check-box cells accept only CheckStateRole, and only when they already have a state; every
    // other kind accepts only EditRole.
    if (role == Qt::CheckStateRole) {
        if (column.kind != CellKind::CheckBox || !data(index, Qt::CheckStateRole).isValid())
            return false;
    } else if (role != Qt::EditRole || column.kind == CellKind::CheckBox) {
        return false;
    }
    try {
        writeCell(index, value);
    } catch (...) {
        // The exception is reported here and false is returned, so it does not propagate into the
        // view's editing code.
        ErrorRouter::reportCurrent();
        return false;
    }
    return true;
}

void DatasetModel::writeCell(const QModelIndex& index, const QVariant& value)
{
    const Column& column = m_columns.at(index.column());
    // Moving to the row first makes the field refer to that row, so the write lands on the edited
    // row. isEditable has already ensured that the field exists.
    m_dataset->moveToRow(index.row());
    db::Field* field = fieldOf(index.column());
    if (m_dataset->state() == db::DatasetState::Browse)
        m_dataset->edit();
    switch (column.kind) {
    case CellKind::CheckBox:
        // With the default column, Qt::Checked writes "1" and anything else writes "0".
        field->setValue(value.toInt() == Qt::Checked ? column.checkedValue : column.uncheckedValue);
        if (column.postOnToggle)
            m_dataset->post();
        break;
    case CellKind::LookUp:
        field->setValue(value);
        break;
    case CellKind::Text:
    case CellKind::Button:
        // Numbers are read by NumberInput with the column's plain title, so its messages name the
        // column the way the user sees it.
        if (field->type() == db::FieldType::Float || field->type() == db::FieldType::Integer)
            field->setValue(
                NumberInput::read(value.toString(), *field, ControlCaption::plain(column.title)));
        else if (field->type() == db::FieldType::Text && field->size() > 0 &&
                 value.toString().size() > field->size())
            // Refused here, by the column's title, rather than by the database
            // naming its column.
            throw db::DbError(
                NumberInput::tooLong(ControlCaption::plain(column.title), field->size()));
        else
            field->setValue(FieldText::parse(value.toString(), field->type()));
        break;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections get the base class header.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns.at(section).titleAlignment);
    return QVariant();
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->isActive() || m_fetchFailed)
        return false;
    // More rows are available either among those the dataset already holds or by asking the
    // dataset to fetch more.
    return m_rows < m_dataset->fetchedCount() || m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    // m_fetching blocks a nested call while the dataset is fetching.
    if (!canFetchMore(parent) || m_fetching)
        return;
    m_fetching = true;
    try {
        // When the dataset already holds rows beyond m_rows, they are announced without a new
        // fetch.
        if (m_rows >= m_dataset->fetchedCount())
            m_dataset->fetchMore(m_batchSize);
    } catch (...) {
        // Views fetch while painting or scrolling: show the error once the
        // view is done, and stop asking this dataset for rows.
        m_fetchFailed = true;
        reportLater(std::current_exception());
    }
    m_fetching = false;
    // Rows fetched before a failure are still announced. Example: m_rows is 100 and fetchedCount
    // is 250 after the fetch, so rows 100 to 249 are inserted and m_rows becomes 250.
    const int available = m_dataset ? m_dataset->fetchedCount() : 0;
    if (available > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, available - 1);
        m_rows = available;
        endInsertRows();
    }
}

void DatasetModel::onRowsInserted(int first, int last)
{
    // During fetchMore, the insert is announced by fetchMore itself, so the dataset's signal is
    // ignored.
    if (m_fetching || !m_dataset)
        return;
    const int available = m_dataset->fetchedCount();
    // Inserts past the shown rows stay hidden until they are fetched into view, and m_rows is
    // clamped to what the dataset holds. Example: with m_rows 100, an insert at row 150 is
    // ignored.
    if (first > m_rows || available <= m_rows) {
        m_rows = std::min(m_rows, available);
        return;
    }
    beginInsertRows(QModelIndex(), first, std::min(last, available - 1));
    m_rows = available;
    endInsertRows();
}

void DatasetModel::onRowsRemoved(int first, int last)
{
    if (!m_dataset)
        return;
    if (first >= m_rows) {
        m_rows = std::min(m_rows, m_dataset->fetchedCount());
        return;
    }
    // Only the shown part of the removed range is announced: with m_rows 10, a removal of rows 8
    // to 12 announces rows 8 and 9.
    beginRemoveRows(QModelIndex(), first, std::min(last, m_rows - 1));
    m_rows = m_dataset->fetchedCount();
    endRemoveRows();
}

void DatasetModel::onCurrentRowChanged()
{
    if (!m_dataset || m_columns.isEmpty())
        return;
    // Only the dataset's current row is repainted, because fieldChanged and recordChanged both
    // concern that row.
    const int row = m_dataset->currentRow();
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DatasetModel::reportLater(std::exception_ptr error)
{
    // The zero-delay timer reports once control is back in the event loop; with the model as its
    // context, the report is dropped if the model is destroyed first.
    QTimer::singleShot(0, this, [error] { ErrorRouter::report(error); });
}

} // namespace ui
