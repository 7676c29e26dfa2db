/*
 * Applies the sheet's odd-row and selection colours to a table view's palette and turns on
 * alternating rows; a null view is left alone.
 */
#include "GridStyleSheet.h"

#include <QPalette>
#include <QTableView>

namespace ui {

void GridStyleSheet::apply(QTableView* grid) const
{
    if (!grid)
        return;
    QPalette palette = grid->palette();
    palette.setColor(QPalette::AlternateBase, oddRowColor);
    palette.setColor(QPalette::Highlight, selectionColor);
    palette.setColor(QPalette::HighlightedText, selectionTextColor);
    grid->setPalette(palette);
    grid->setAlternatingRowColors(true);
}

} // namespace ui
