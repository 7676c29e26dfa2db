#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <exception>

#include "platform/db/Dataset.h"

namespace ui {

// A read-only table model over a dataset. Rows are pulled from the dataset
// only when a view asks for more (canFetchMore / fetchMore), so a grid over a
// large query reads no further than it shows.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }

    // Rows read per fetchMore call.
    void setBatchSize(int rows) { m_batchSize = rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void reset();
    void resolveFields();
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void onCurrentRowChanged();
    void reportLater(std::exception_ptr error);

    QPointer<db::Dataset> m_dataset;
    QList<Column> m_columns;
    QList<int> m_fieldIndexes; // per column, -1 when the dataset lacks the field
    int m_rows = 0;
    int m_batchSize = 100;
    bool m_fetching = false;
    bool m_fetchFailed = false;
};

} // namespace ui
