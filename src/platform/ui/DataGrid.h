#pragma once

#include <QTableView>

namespace ui {

class DatasetModel;

// A read-only grid over a DatasetModel: its current row follows the dataset's
// and the other way round; an empty grid shows the toolkit's "no data" text.
// Errors escaping its event handlers go to the ErrorRouter.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setDatasetModel(DatasetModel* model);
    DatasetModel* datasetModel() const { return m_model; }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    void followDataset();

    DatasetModel* m_model = nullptr;
    bool m_syncing = false;
};

} // namespace ui
