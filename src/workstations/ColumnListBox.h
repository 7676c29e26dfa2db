#pragma once

#include <QListWidget>

namespace workstations {

// A list box that shows its items in a fixed number of columns across its
// width, filling each column top to bottom; more items than fit scroll
// sideways.
class ColumnListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns WRITE setColumns)
public:
    explicit ColumnListBox(QWidget* parent = nullptr);

    int columns() const { return m_columns; }
    void setColumns(int columns);
    // Width of one column in the current size.
    int columnWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateGrid();

    int m_columns = 1;
};

} // namespace workstations
