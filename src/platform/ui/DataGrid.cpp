/*
 * Shows a DatasetModel as a row-selecting table and keeps its current row in step with the
 * dataset. currentChanged moves the dataset when the user moves, and followDataset, connected to
 * the dataset's scrolled signal, moves the grid when the dataset moves. The m_syncing flag breaks
 * the loop between the two and hides temporary moves. Errors from event handling and row moves go
 * through ErrorRouter. Column visibility and widths are reapplied from the model on every reset.
 */
#include "DataGrid.h"

#include "DataGridDelegate.h"
#include "DatasetModel.h"
#include "ErrorRouter.h"
#include "GridColumnFit.h"
#include "ToolkitLocalizer.h"
#include "platform/db/Dataset.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    // Editing stays off until setDatasetModel calls setReadOnly with the model's flag.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new DataGridDelegate(this));
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    // A cell shows its text on one line; the columns are sized to hold it.
    setWordWrap(false);
    m_columnFit = new GridColumnFit(this);
}

void DataGrid::setDatasetModel(DatasetModel* model)
{
    // Connections to the old model are dropped so its reset and scroll signals no longer reach
    // this grid.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    m_columnFit->follow(model);
    if (!model)
        return;
    // A reset recreates the header sections, so the widths and hidden columns must be applied
    // again.
    connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumns);
    if (model->dataset())
        ErrorRouter::connect(model->dataset(), &db::Dataset::scrolled, this,
                             [this] { followDataset(); });
    setReadOnly(model->isReadOnly());
    applyColumns();
}

void DataGrid::applyColumns()
{
    if (!m_model)
        return;
    const auto& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, !columns.at(i).visible);
        if (columns.at(i).width > 0)
            setColumnWidth(i, columns.at(i).width);
    }
}

void DataGrid::setReadOnly(bool readOnly)
{
    if (m_model)
        m_model->setReadOnly(readOnly);
    // When writable, editing starts on double-click, on the edit key, or on any key typed.
    setEditTriggers(readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
}

bool DataGrid::isReadOnly() const
{
    // A grid with no model counts as read-only.
    return !m_model || m_model->isReadOnly();
}

void DataGrid::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}

bool DataGrid::isMultiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

QList<int> DataGrid::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // selectedIndexes gives one index per cell, so a row repeats once per column; the list is
    // deduplicated and then sorted.
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<db::Bookmark> DataGrid::selectedBookmarks()
{
    QList<db::Bookmark> bookmarks;
    db::Dataset* dataset = m_model ? m_model->dataset() : nullptr;
    const QList<int> rows = selectedRowNumbers();
    if (!dataset || rows.isEmpty())
        return bookmarks;
    const int current = dataset->currentRow();
    // The dataset is walked row by row to collect bookmarks. The flag makes followDataset ignore
    // the scrolled signals those moves raise, so the grid's cursor does not jump.
    m_syncing = true;
    try {
        for (int row : rows) {
            dataset->moveToRow(row);
            bookmarks.append(dataset->bookmark());
        }
        dataset->moveToRow(current);
    } catch (...) {
        // On a throw, the flag is reset before rethrowing so later syncing is not blocked.
        m_syncing = false;
        throw;
    }
    m_syncing = false;
    return bookmarks;
}

void DataGrid::finishEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The open editor is taken to be the window's focus widget, when it lies inside the viewport.
    QWidget* editor = window()->focusWidget();
    if (!editor || !viewport()->isAncestorOf(editor))
        return;
    // The data is committed before the editor is closed, so the typed value reaches the model.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::clickButton(const QModelIndex& index)
{
    if (!m_model || !index.isValid() || index.column() >= m_model->columns().size())
        return;
    const auto& action = m_model->columns().at(index.column()).onButtonClick;
    // The dataset is moved to the clicked row first, so the column's action works on that row.
    ErrorRouter::run([&] {
        if (db::Dataset* dataset = m_model->dataset())
            dataset->moveToRow(index.row());
        if (action)
            action();
    });
}

bool DataGrid::event(QEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab belong to the pages around the grid, not
    // to its cell cursor: the key goes on to them.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier)) {
            // Ignoring the event and returning false lets it propagate to the parent widgets.
            event->ignore();
            return false;
        }
    }
    return ErrorRouter::handleEvent([&] { return QTableView::event(event); });
}

bool DataGrid::viewportEvent(QEvent* event)
{
    return ErrorRouter::handleEvent([&] { return QTableView::viewportEvent(event); });
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // An empty model draws the localized "Grid.NoData" text centered, 8 pixels below the
    // viewport's top.
    if (model() && model()->rowCount() == 0) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         ToolkitLocalizer::text(QStringLiteral("Grid.NoData")));
    }
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Cursor changes made during syncing come from the dataset itself and are not sent back to it.
    if (m_syncing || !m_model || !m_model->dataset() || !current.isValid())
        return;
    db::Dataset* dataset = m_model->dataset();
    if (dataset->currentRow() == current.row())
        return;
    ErrorRouter::run([&] { dataset->moveToRow(current.row()); });
    // The row could not be left (its post failed): the grid goes back to it.
    if (dataset->currentRow() != current.row())
        QMetaObject::invokeMethod(this, &DataGrid::followDataset, Qt::QueuedConnection);
}

// The view moves its current row off a row being removed; the dataset has
// already chosen its own current row and says so when it scrolls.
void DataGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The previous value is saved rather than cleared, since this can run while a sync is already
    // in progress.
    const bool syncing = m_syncing;
    m_syncing = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    m_syncing = syncing;
}

void DataGrid::followDataset()
{
    if (m_syncing || !m_model || !m_model->dataset())
        return;
    const int row = m_model->dataset()->currentRow();
    // A dataset row outside the model's rows is not followed.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    // The current column is kept, and 0 is used when there is no current index (column -1).
    const QModelIndex target = m_model->index(row, std::max(currentIndex().column(), 0));
    // In multi-select mode, NoUpdate moves the cursor without discarding the user's selection.
    if (isMultiSelect())
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(target);
    m_syncing = false;
}

} // namespace ui
