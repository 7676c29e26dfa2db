#pragma once

#include "platform/ui/ModuleDialog.h"

#include <QVariant>

class QAction;
class QBoxLayout;
class QFrame;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class DatasetModel;
} // namespace ui

// What the search dialogs share: the toolbar with "&OK" and "&Cancela", the
// read-only grid over the dialog's query, confirming the current row (Enter
// in the grid, a double click, "OK"), cancelling (Esc) and the title click.
// A derived dialog adds its search panel and decides what a title click does.
class SearchDialog : public ui::ModuleDialog {
    Q_OBJECT
public:
    explicit SearchDialog(QWidget* parent = nullptr);
    ~SearchDialog() override;

    // The dialog's query on "Data_Base".
    db::Query* query() const { return m_query; }

protected:
    // Closes the dialog's query when the scope ends, however it ends.
    class CloseOnExit {
    public:
        explicit CloseOnExit(db::Query& query) : m_query(query) {}
        ~CloseOnExit();
        CloseOnExit(const CloseOnExit&) = delete;
        CloseOnExit& operator=(const CloseOnExit&) = delete;

    private:
        db::Query& m_query;
    };

    // Confirms the current row: the modal loop ends with Accepted.
    void confirm();
    // Closes and opens the query, then runs afterOpen().
    void reopen();
    // Shows one grid column per field of the open query, titled by its name.
    virtual void afterOpen();
    // A click on the title of the column showing that field.
    virtual void titleClicked(const QString& field) = 0;

    // The title of the column showing that field gets the sort marker; with
    // no such column, no title has one.
    void showSortIndicator(const QString& field, Qt::SortOrder order);

    // Value of field `field` (counted from 1) of the current row; null when
    // the query has no current row.
    QVariant currentValue(int field) const;

    // Places the search panel between the toolbar and the grid.
    void setSearchPanel(QFrame* panel);
    // Adds a button at the end of the toolbar.
    QToolButton* addToolButton(const QString& objectName, const QString& caption);
    // An entry of the window's and the grid's context menus.
    QAction* addMenuAction(const QString& objectName, const QString& caption,
                           const QKeySequence& shortcut, Qt::ShortcutContext context);

    ui::DataGrid* grid() const { return m_grid; }
    ui::DatasetModel* model() const { return m_model; }

    // Enter that no control took (the column or operator list, a case mode)
    // is the window's "OK".
    void keyPressEvent(QKeyEvent* event) override;

private:
    db::Query* m_query;
    ui::DatasetModel* m_model;
    ui::DataGrid* m_grid;
    QFrame* m_toolBar;
    QBoxLayout* m_layout;
    QBoxLayout* m_toolBarLayout;
};
