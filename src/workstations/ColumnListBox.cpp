/*
 * Lays list items out in columns of equal width by setting the view's grid size to a share of the
 * viewport width. The grid is recomputed at construction, on each resize and whenever the column
 * count changes.
 */
#include "ColumnListBox.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace workstations {

ColumnListBox::ColumnListBox(QWidget* parent) : QListWidget(parent)
{
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateGrid();
}

void ColumnListBox::setColumns(int columns)
{
    // Values below 1 become 1, which also keeps columnWidth from dividing by zero.
    m_columns = std::max(1, columns);
    updateGrid();
}

int ColumnListBox::columnWidth() const
{
    // Example: a 300-pixel viewport with 4 columns gives 75; the result is at least 1 pixel even
    // when the viewport is narrower than the column count.
    return std::max(1, viewport()->width() / m_columns);
}

void ColumnListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    updateGrid();
}

void ColumnListBox::updateGrid()
{
    // Each row is the font's height plus 2 pixels.
    const int rowHeight = fontMetrics().height() + 2;
    setGridSize(QSize(columnWidth(), rowHeight));
}

} // namespace workstations
