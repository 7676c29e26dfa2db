#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <exception>
#include <functional>

#include "LookupSource.h"
#include "platform/db/Dataset.h"

namespace ui {

// A table model over a dataset. Rows are pulled from the dataset only when a
// view asks for more (canFetchMore / fetchMore), so a grid over a large query
// reads no further than it shows.
//
// The model is read-only until told otherwise; then a cell of a column that is
// not read-only writes into the field of its row (the dataset moves to the row
// and goes into edit). Values are shown with the column's display format, or
// else the field's (FieldText).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class CellKind {
        Text,
        CheckBox, // the checked or unchecked value, toggled by click or Space
        LookUp,   // a key shown as the list text of the look-up's row
        Button    // the text with a button that runs onButtonClick
    };

    struct Column {
        QString field;
        QString title;
        Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        CellKind kind = CellKind::Text;
        bool readOnly = false;
        bool visible = true;
        int width = 0; // 0 keeps the view's width
        QString displayFormat = {};
        // Check-box cells. An empty cell stays empty when clicked.
        QString checkedValue = QStringLiteral("1");
        QString uncheckedValue = QStringLiteral("0");
        bool postOnToggle = false; // post the row as soon as the box changes
        LookupSource lookup = {};
        // Button cells: runs with the dataset on the clicked row.
        std::function<void()> onButtonClick = {};
    };

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }

    // Rows read per fetchMore call.
    void setBatchSize(int rows) { m_batchSize = rows; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The cell can be written: the model and the column are not read-only
    // and the field is not either.
    bool isEditable(const QModelIndex& index) const;
    db::Field* fieldOf(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void reset();
    void resolveFields();
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void onCurrentRowChanged();
    void reportLater(std::exception_ptr error);
    void writeCell(const QModelIndex& index, const QVariant& value);

    QPointer<db::Dataset> m_dataset;
    QList<Column> m_columns;
    QList<int> m_fieldIndexes; // per column, -1 when the dataset lacks the field
    int m_rows = 0;
    int m_batchSize = 100;
    bool m_fetching = false;
    bool m_fetchFailed = false;
    bool m_readOnly = true;
};

} // namespace ui
