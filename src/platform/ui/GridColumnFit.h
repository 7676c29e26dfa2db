#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace ui {

class DataGrid;

// Sizes the columns of a grid to their titles and to the rows the grid has
// already fetched, and shares the grid's width among them: while there is
// room nothing is cut off and no part of the grid is left empty; without
// room the columns keep what they need and the grid scrolls sideways.
//
// Rows not yet fetched are never read for it: a column widens when later
// rows need more, and narrows only when the grid is filled anew. A column the
// user resized keeps the user's width; a column with a width of its own
// (DatasetModel::Column::width) is never narrower than it.
class GridColumnFit : public QObject {
    Q_OBJECT
public:
    explicit GridColumnFit(DataGrid* grid);

    // Follows the grid's model: filled anew, rows fetched, cells or titles changed.
    void follow(QAbstractItemModel* model);

    // Fits the columns now (the grid fits them by itself after each change).
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();
    void restart();
    // What the column needs: its title, its fetched cells, its own width.
    int needOf(int column);

    DataGrid* m_grid;
    QPointer<QAbstractItemModel> m_model;
    QTimer m_timer;
    QHash<int, int> m_contents; // widest cell seen per column since the grid was filled
    QSet<int> m_userSized;
    int m_columnCount = -1; // user widths hold while the columns stay the same
    bool m_fitting = false;
    bool m_userResizing = false;
};

} // namespace ui
