#include "DataGrid.h"

#include "DatasetModel.h"
#include "ErrorRouter.h"
#include "ToolkitLocalizer.h"
#include "platform/db/Dataset.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
}

void DataGrid::setDatasetModel(DatasetModel* model)
{
    m_model = model;
    setModel(model);
    if (model && model->dataset())
        ErrorRouter::connect(model->dataset(), &db::Dataset::scrolled, this,
                             [this] { followDataset(); });
}

bool DataGrid::event(QEvent* event)
{
    return ErrorRouter::handleEvent([&] { return QTableView::event(event); });
}

bool DataGrid::viewportEvent(QEvent* event)
{
    return ErrorRouter::handleEvent([&] { return QTableView::viewportEvent(event); });
}

void DataGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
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
    if (m_syncing || !m_model || !m_model->dataset() || !current.isValid())
        return;
    db::Dataset* dataset = m_model->dataset();
    if (dataset->currentRow() != current.row())
        ErrorRouter::run([&] { dataset->moveToRow(current.row()); });
}

// The view moves its current row off a row being removed; the dataset has
// already chosen its own current row and says so when it scrolls.
void DataGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const bool syncing = m_syncing;
    m_syncing = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    m_syncing = syncing;
}

void DataGrid::followDataset()
{
    if (!m_model || !m_model->dataset())
        return;
    const int row = m_model->dataset()->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, std::max(currentIndex().column(), 0)));
    m_syncing = false;
}

} // namespace ui
