/*
 * Draws and edits each grid cell according to the kind of the DatasetModel column under its index,
 * which it finds through the owning DataGrid's model. Painting, size hints and mouse or key
 * handling all branch on that kind. Button cells split the rect into the text and a square button
 * on the right. Check-box cells toggle through setData with CheckStateRole. Look-up cells edit
 * through a combo box filled from the column's LookupSource. Indexes with no matching column
 * behave as plain text cells. After every paint, the grid's cell painter hook draws on top, with
 * the painter state saved and restored around it.
 */
#include "DataGridDelegate.h"

#include "DataGrid.h"
#include "DatasetModel.h"
#include "platform/db/Field.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

using CellKind = DatasetModel::CellKind;

// Returns null when the grid has no model, the index is invalid or its column lies past the
// model's column list, so callers never index the list out of range.
const DatasetModel::Column* columnOf(const DataGrid* grid, const QModelIndex& index)
{
    const DatasetModel* model = grid->datasetModel();
    if (!model || !index.isValid() || index.column() >= model->columns().size())
        return nullptr;
    return &model->columns().at(index.column());
}

// Unknown columns count as Text, so they get the base delegate's painting and editing.
CellKind kindOf(const DataGrid* grid, const QModelIndex& index)
{
    const DatasetModel::Column* column = columnOf(grid, index);
    return column ? column->kind : CellKind::Text;
}

} // namespace

DataGridDelegate::DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// The button is a square as tall as the cell and aligned to the right; in a cell narrower than it
// is tall, the button takes the full width. Example: a 100x20 cell at x=0 has right() 99, so the
// button is 20 wide and starts at 99-20+1 = 80.
QRect DataGridDelegate::buttonRect(const QRect& cell)
{
    const int width = std::min(cell.height(), cell.width());
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void DataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const CellKind kind = kindOf(m_grid, index);
    if (kind == CellKind::Button) {
        QStyleOptionViewItem text = option;
        // The text gets only the part left of the button, so it is not drawn underneath it.
        text.rect.setRight(buttonRect(option.rect).left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.text = QStringLiteral("...");
        // The button copies only the cell's enabled bit; selection and other state bits are
        // dropped.
        button.state = QStyle::State_Raised | (option.state & QStyle::State_Enabled);
        // Draws with the widget's style when there is one, so the button matches the grid;
        // otherwise it uses the application style.
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // The hook runs after the base painting for every kind; save and restore keep any pen, brush
    // or clip it sets from leaking into later cells.
    if (const DataGrid::CellPainter& hook = m_grid->cellPainter()) {
        painter->save();
        hook(*painter, option, index);
        painter->restore();
    }
}

QSize DataGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (kindOf(m_grid, index) == CellKind::Button)
        size.rwidth() += std::max(size.height(), m_grid->verticalHeader()->defaultSectionSize());
    return size;
}

QWidget* DataGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const DatasetModel::Column* column = columnOf(m_grid, index);
    if (!column || column->kind != CellKind::LookUp) {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // A text cell takes no more characters than its column holds.
        const db::Field* field = m_grid->datasetModel()->fieldOf(index.column());
        // The limit applies only when the base editor is a line edit and the field is Text with a
        // positive size; a size of 0 leaves the length unlimited.
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && field && field->type() == db::FieldType::Text && field->size() > 0)
            line->setMaxLength(field->size());
        return editor;
    }
    // Items are added in look-up row order, showing the text and carrying the key as item data, so
    // a combo index equals a look-up row.
    auto* combo = new QComboBox(parent);
    const LookupSource& lookup = column->lookup;
    const int rows = lookup.rowCount();
    for (int row = 0; row < rows; ++row)
        combo->addItem(lookup.textAt(row), lookup.keyAt(row));
    return combo;
}

void DataGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const DatasetModel::Column* column = columnOf(m_grid, index);
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!column || column->kind != CellKind::LookUp || !combo) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // EditRole gives the raw key for look-up cells, and its look-up row is also its combo index.
    combo->setCurrentIndex(column->lookup.rowOf(index.data(Qt::EditRole)));
}

void DataGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    const DatasetModel::Column* column = columnOf(m_grid, index);
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!column || column->kind != CellKind::LookUp || !combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Writes only when an item is chosen and its key differs from the stored one when both are
    // compared as text, so closing the editor unchanged does not put the dataset into edit.
    if (combo->currentIndex() >= 0 &&
        db::variantToText(combo->currentData()) != db::variantToText(index.data(Qt::EditRole)))
        model->setData(index, combo->currentData(), Qt::EditRole);
}

bool DataGridDelegate::toggle(QAbstractItemModel* model, const QModelIndex& index) const
{
    // Only cells the model marks user-checkable toggle. An empty cell has no CheckStateRole value
    // and stays empty.
    if (!(model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid())
        return false;
    // Any state other than Checked, including partially checked, becomes Checked.
    const int next = state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    model->setData(index, next, Qt::CheckStateRole);
    return true;
}

bool DataGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const CellKind kind = kindOf(m_grid, index);
    if (kind == CellKind::CheckBox) {
        switch (event->type()) {
        // The release is consumed even outside the cell or for another button, so the base
        // delegate never acts on it.
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                option.rect.contains(mouse->position().toPoint()))
                toggle(model, index);
            return true;
        }
        case QEvent::MouseButtonDblClick:
            return true; // no editor over a check box
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Select) {
                toggle(model, index);
                return true;
            }
            // Other keys go on to the view, so arrow keys and typing keep working.
            return false;
        }
        default:
            return false;
        }
    }
    // Only a left release inside the button square runs the action; a click on the text part falls
    // through to the base delegate.
    if (kind == CellKind::Button && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect).contains(mouse->position().toPoint())) {
            m_grid->clickButton(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace ui
