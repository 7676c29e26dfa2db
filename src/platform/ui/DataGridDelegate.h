#pragma once

#include <QStyledItemDelegate>

namespace ui {

class DataGrid;

// Draws and edits the cells of a DataGrid by the kind of their column: check
// boxes toggled by a click anywhere in the cell or by Space, look-ups edited
// with a drop-down of the list, buttons drawn at the right of the cell; then
// the grid's own cell painter, if any, draws over the cell.
class DataGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DataGridDelegate(DataGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A button cell needs room for its text and its button.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Where the button of a button cell sits.
    static QRect buttonRect(const QRect& cell);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool toggle(QAbstractItemModel* model, const QModelIndex& index) const;

    DataGrid* m_grid;
};

} // namespace ui
