#pragma once

#include <QList>
#include <QTableView>
#include <functional>

#include "platform/db/Dataset.h"

namespace ui {

class DatasetModel;
class GridColumnFit;

// A grid over a DatasetModel: its current row follows the dataset's and the
// other way round; an empty grid shows the toolkit's "no data" text. Errors
// escaping its event handlers go to the ErrorRouter.
//
// Columns of the model may be hidden, sized, read-only, check boxes, look-ups
// or buttons (DatasetModel::Column); a click on a title is signalled (the
// window sorts in SQL); whole rows are selected, one or several. Columns fit
// their titles and the fetched rows and share the grid's width (GridColumnFit).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    // Draws over a cell after the grid has drawn it.
    using CellPainter =
        std::function<void(QPainter&, const QStyleOptionViewItem&, const QModelIndex&)>;

    explicit DataGrid(QWidget* parent = nullptr);

    void setDatasetModel(DatasetModel* model);
    DatasetModel* datasetModel() const { return m_model; }
    GridColumnFit* columnFit() const { return m_columnFit; }

    // Cells that are not read-only can be edited: typing, F2 or a double click
    // opens the editor.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    void setMultiSelect(bool multi);
    bool isMultiSelect() const;
    // Bookmarks of the selected rows, top to bottom. The dataset visits each
    // row and comes back to its current one.
    QList<db::Bookmark> selectedBookmarks();
    QList<int> selectedRowNumbers() const;

    void setCellPainter(CellPainter painter) { m_cellPainter = std::move(painter); }
    const CellPainter& cellPainter() const { return m_cellPainter; }

    // Writes the value of an open cell editor into its field and closes the
    // editor, for window steps that do not take the focus.
    void finishEditing();

    // Moves the dataset to the cell's row and runs the column's button action.
    void clickButton(const QModelIndex& index);

signals:
    void titleClicked(int column);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void followDataset();
    void applyColumns();

    DatasetModel* m_model = nullptr;
    GridColumnFit* m_columnFit = nullptr;
    bool m_syncing = false;
    CellPainter m_cellPainter;
};

} // namespace ui
