/*
 * Sizes a DataGrid's columns to their content and shares out any spare viewport width. Model
 * signals, scrolling, sorting, viewport resizes and show, font or style changes all call schedule.
 * schedule restarts a zero-interval single-shot timer, so a burst of triggers leads to one fit on
 * the next pass of the event loop. fit measures every visible column that is neither user-sized
 * nor Fixed through needOf. needOf keeps a cached content width per column in m_contents, and only
 * restart clears it. Widths the user drags are recorded and left alone from then on.
 */
#include "GridColumnFit.h"

#include "DataGrid.h"
#include "DatasetModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace ui {

namespace {

// Cells read per column for its width: the rows around the visible ones, at
// most this many, and only rows the grid has fetched.
constexpr int measuredRows = 100;

} // namespace

GridColumnFit::GridColumnFit(DataGrid* grid) : QObject(grid), m_grid(grid)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &GridColumnFit::fit);

    QHeaderView* header = grid->horizontalHeader();
    // Limits how many rows the view reads when computing a column's size hint, to match
    // measuredRows.
    header->setResizeContentsPrecision(measuredRows);
    header->viewport()->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    // m_userResizing limits recording to resizes made while a mouse button is down on the header.
    // m_fitting leaves out fit's own resizeSection calls, so widths set by code are never taken
    // for user choices.
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
        // A width the user chose by dragging or double-clicking the title's edge.
        if (!m_fitting && m_userResizing)
            m_userSized.insert(column);
    });
    connect(header, &QHeaderView::sortIndicatorChanged, this, &GridColumnFit::schedule);
    // Rows scrolled into view may need more room than those seen so far.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridColumnFit::schedule);
}

void GridColumnFit::follow(QAbstractItemModel* model)
{
    // Every connection from the old model to this object is dropped before new ones are made, so
    // signals are neither doubled nor left pointing at a replaced model.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_userSized.clear();
    restart();
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &GridColumnFit::restart);
    connect(model, &QAbstractItemModel::layoutChanged, this, &GridColumnFit::schedule);
    connect(model, &QAbstractItemModel::rowsInserted, this, &GridColumnFit::schedule);
    connect(model, &QAbstractItemModel::dataChanged, this, &GridColumnFit::schedule);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &GridColumnFit::schedule);
    connect(model, &QAbstractItemModel::columnsInserted, this, &GridColumnFit::restart);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &GridColumnFit::restart);
}

void GridColumnFit::restart()
{
    m_contents.clear();
    const int count = m_model ? m_model->columnCount() : -1;
    // User-chosen widths survive only while the column count stays the same, since a different
    // count can move columns to other indices. Without a model the count is -1.
    if (count != m_columnCount)
        m_userSized.clear();
    m_columnCount = count;
    schedule();
}

void GridColumnFit::schedule()
{
    m_timer.start();
}

bool GridColumnFit::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = m_grid->horizontalHeader();
    if (watched == header->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick)
            m_userResizing = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_userResizing = false;
    } else if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::Resize)
            schedule();
    } else if (watched == m_grid) {
        if (event->type() == QEvent::Show || event->type() == QEvent::FontChange ||
            event->type() == QEvent::StyleChange)
            schedule();
    }
    // Always returns false, so every event still reaches its target; the filter only watches.
    return false;
}

int GridColumnFit::needOf(int column)
{
    QHeaderView* header = m_grid->horizontalHeader();
    const int title = header->isHidden() ? 0 : header->sectionSizeHint(column);
    // A running maximum: a column never narrows when the user scrolls to shorter rows, until
    // restart clears the cache.
    int& cells = m_contents[column];
    // Public through the item view; the table reads only the rows it holds.
    const QAbstractItemView* view = m_grid;
    cells = std::max(cells, view->sizeHintForColumn(column));
    int own = 0;
    if (const DatasetModel* model = m_grid->datasetModel();
        model && column < model->columns().size())
        own = model->columns().at(column).width;
    // Title 60, cells 45, model width 80 and header minimum 30 give 80.
    return std::max({title, cells, own, header->minimumSectionSize()});
}

void GridColumnFit::fit()
{
    m_timer.stop();
    QHeaderView* header = m_grid->horizontalHeader();
    if (!m_grid->model() || header->count() == 0)
        return;

    QList<int> columns;
    QList<int> widths;
    int needed = 0;
    int kept = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (m_userSized.contains(column) ||
            header->sectionResizeMode(column) == QHeaderView::Fixed) {
            kept += header->sectionSize(column);
            continue;
        }
        columns.append(column);
        widths.append(needOf(column));
        needed += widths.last();
    }
    if (columns.isEmpty())
        return;

    // The room left over is shared in proportion to what each column needs.
    const int room = m_grid->viewport()->width() - kept;
    // With room 500 and needs 100 and 200, extra is 200. The first column gets 200*100/300 = 66
    // and the last gets 200-66 = 134, so the widths 166 and 334 fill exactly 500. The last column
    // takes the rounding remainder, and qint64 keeps the product from overflowing int. When needs
    // reach the room, columns get just their needs.
    if (needed > 0 && needed < room) {
        const int extra = room - needed;
        int given = 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            const int share =
                i + 1 == widths.size() ? extra - given : int(qint64(extra) * widths.at(i) / needed);
            widths[i] += share;
            given += share;
        }
    }

    m_fitting = true;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int column = columns.at(i);
        // Stretching or sizing by the header alone would undo the fit.
        if (header->sectionResizeMode(column) != QHeaderView::Interactive)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, widths.at(i));
    }
    m_fitting = false;
}

} // namespace ui
