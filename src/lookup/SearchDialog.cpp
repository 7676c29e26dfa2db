/*
 * Builds what the search dialogs share: a query on "Data_Base" feeding a dataset model that the
 * grid shows, a toolbar whose buttons sit before a trailing stretch, and the actions that confirm
 * or cancel. The OK button, Enter in the grid, the window's "OK" entry, a double click on a cell
 * and an Enter no control took all end in confirm(), which accepts the modal loop. A derived
 * dialog changes the query's SQL or parameters and calls reopen(), which closes, opens and runs
 * afterOpen(). Header clicks are turned from a section number into a field name before
 * titleClicked() sees them.
 */
#include "SearchDialog.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/ToolbarButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>

// The members are built in declaration order, so m_toolBar exists before m_toolBarLayout is given
// it as parent.
SearchDialog::SearchDialog(QWidget* parent)
    : ui::ModuleDialog(parent), m_query(new db::Query(this)), m_model(new ui::DatasetModel(this)),
      m_grid(new ui::DataGrid(this)), m_toolBar(new QFrame(this)), m_layout(new QVBoxLayout(this)),
      m_toolBarLayout(new QHBoxLayout(m_toolBar))
{
    m_query->setObjectName(QStringLiteral("Query1"));
    m_query->setDatabaseName(QStringLiteral("Data_Base"));
    m_model->setDataset(m_query);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDatasetModel(m_model);
    // With ActionsContextMenu the actions added to the grid, and below to the window, are what
    // their context menus list.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Clickable sections are needed for sectionClicked to reach titleClicked().
    m_grid->horizontalHeader()->setSectionsClickable(true);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    resize(560, 380);

    m_toolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    m_toolBar->setFrameShape(QFrame::StyledPanel);
    m_toolBarLayout->setContentsMargins(4, 2, 4, 2);
    // The stretch stays the last item of the toolbar; addToolButton inserts before it, so buttons
    // line up on the left in the order added.
    m_toolBarLayout->addStretch();
    m_layout->addWidget(m_toolBar);
    // Stretch factor 1 gives the grid the spare height; setSearchPanel later inserts at index 1,
    // between toolbar and grid.
    m_layout->addWidget(m_grid, 1);

    QToolButton* ok = addToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    QToolButton* cancel = addToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    ui::ErrorRouter::connect(ok, &QToolButton::clicked, this, [this] { confirm(); });
    ui::ErrorRouter::connect(cancel, &QToolButton::clicked, this, [this] { reject(); });

    // Enter confirms in the grid, and in every other control that does not
    // take it (keyPressEvent); in the search text it runs the search. A key on
    // the window's own entry would be ambiguous with those of the grid and the
    // text, so the window's menu lists "OK" without one.
    auto* gridOk = new QAction(QStringLiteral("OK"), m_grid);
    gridOk->setObjectName(QStringLiteral("OK1"));
    gridOk->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // WidgetShortcut limits Enter to when the grid has focus, so Enter in a derived dialog's
    // search text reaches that text's own action instead.
    gridOk->setShortcutContext(Qt::WidgetShortcut);
    m_grid->addAction(gridOk);
    auto* windowOk = new QAction(QStringLiteral("OK"), this);
    windowOk->setObjectName(QStringLiteral("OK2"));
    addAction(windowOk);
    // Esc works anywhere in the window; addMenuAction also lists it in the grid's menu.
    QAction* cancelEntry = addMenuAction(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                         QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
    for (QAction* okEntry : {gridOk, windowOk})
        ui::ErrorRouter::connect(okEntry, &QAction::triggered, this, [this] { confirm(); });
    ui::ErrorRouter::connect(cancelEntry, &QAction::triggered, this, [this] { reject(); });

    ui::ErrorRouter::connect(m_grid, &QAbstractItemView::doubleClicked, this,
                             [this](const QModelIndex& index) {
                                 // Only a double click on a cell confirms.
                                 if (index.isValid())
                                     confirm();
                             });
    ui::ErrorRouter::connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                             [this](int section) {
                                 // The section is checked against the model's column list before
                                 // its field name is read.
                                 if (section >= 0 && section < m_model->columns().size())
                                     titleClicked(m_model->columns().at(section).field);
                             });
}

SearchDialog::~SearchDialog() = default;

SearchDialog::CloseOnExit::~CloseOnExit()
{
    // Runs when the guarding scope ends, whether by return or by an exception.
    m_query.close();
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so it is masked out; Return or Enter with Shift, Ctrl
    // or Alt goes to the base class instead.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        confirm();
        return;
    }
    ui::ModuleDialog::keyPressEvent(event);
}

void SearchDialog::confirm()
{
    accept();
}

void SearchDialog::reopen()
{
    // Closing first makes the query run again with whatever SQL and parameters it now has.
    m_query->close();
    m_query->open();
    afterOpen();
}

void SearchDialog::afterOpen()
{
    QList<ui::DatasetModel::Column> columns;
    for (int i = 0; i < m_query->fieldCount(); ++i) {
        const QString name = m_query->field(i)->name();
        columns.append({name, name});
    }
    // setColumns is called only when the count or a name of the fields differs, so a reopen with a
    // new condition or order leaves the model's columns as they were.
    bool same = columns.size() == m_model->columns().size();
    for (qsizetype i = 0; same && i < columns.size(); ++i)
        same = columns.at(i).field == m_model->columns().at(i).field;
    if (!same)
        m_model->setColumns(columns);
}

void SearchDialog::showSortIndicator(const QString& field, Qt::SortOrder order)
{
    QHeaderView* header = m_grid->horizontalHeader();
    const auto& columns = m_model->columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field == field) {
            header->setSortIndicatorShown(true);
            // A section number is the column's index in the model's list.
            header->setSortIndicator(int(i), order);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

QVariant SearchDialog::currentValue(int field) const
{
    // Null when the query is not open or has no current row.
    if (!m_query->isActive() || m_query->currentRow() < 0)
        return QVariant();
    // Fields count from 1 here, so currentValue(1) reads field(0).
    return m_query->field(field - 1)->value();
}

void SearchDialog::setSearchPanel(QFrame* panel)
{
    m_layout->insertWidget(1, panel);
}

QToolButton* SearchDialog::addToolButton(const QString& objectName, const QString& caption)
{
    auto* button = new ui::ToolbarButton(m_toolBar);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(70, 26);
    // count() - 1 is the stretch's index: the first button goes in at 0, the second at 1, both
    // before the stretch.
    m_toolBarLayout->insertWidget(m_toolBarLayout->count() - 1, button);
    return button;
}

QAction* SearchDialog::addMenuAction(const QString& objectName, const QString& caption,
                                     const QKeySequence& shortcut, Qt::ShortcutContext context)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    action->setShortcutContext(context);
    addAction(action);
    // The same action goes to both context menus; its shortcut context decides where its key
    // works.
    m_grid->addAction(action);
    return action;
}
