/*
 * Base window of the framework: a toolbar strip above a client area, helpers that add toolbar
 * buttons and menu entries wired to them, the per-window exit check of data-aware controls and the
 * Enter-key handling. An application-wide event filter catches Enter before the focused control
 * sees it. Following the EnterRule, it moves to the next grid column, leaves the key to a
 * multi-line editor or moves the focus as Tab does. closeEvent and reject cooperate so that a
 * reject also runs the window's close handling.
 */
#include "TF_Global_Form5.h"

#include "ToolbarStrip.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorRouter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace framework {

namespace {

bool isMemo(QWidget* widget)
{
    // Walks up to the window, so a child inside a multi-line editor, such as its viewport, counts
    // too.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Enter in a standard data grid selects the next visible column, after the
// last one the first; the row stays.
void moveToNextColumn(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    const QModelIndex current = grid->currentIndex();
    if (!model || !current.isValid())
        return;
    const QHeaderView* header = grid->horizontalHeader();
    const int count = header->count();
    int visual = header->visualIndex(current.column());
    // Steps in visual order and wraps: with 4 columns and the current one at visual 3, the next
    // one tried is 0. With every column hidden, the current cell stays.
    for (int step = 0; step < count; ++step) {
        visual = (visual + 1) % count;
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            grid->setCurrentIndex(model->index(current.row(), logical));
            return;
        }
    }
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ui::ModuleDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    // The toolbar keeps its natural height and the client area takes the rest (stretch 1).
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_ToolBar = new ToolbarStrip(this);
    layout->addWidget(Panel_ToolBar);
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("ClientArea"));
    m_clientLayout = new QVBoxLayout(m_clientArea);
    m_clientLayout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_clientArea, 1);
    // Key preview: the window sees every key before the focused control does.
    qApp->installEventFilter(this);
}

TF_Global_Form5::~TF_Global_Form5()
{
    // The filter was installed on the application, so it is removed before the window goes.
    qApp->removeEventFilter(this);
}

QToolButton* TF_Global_Form5::toolButton(const QString& objectName) const
{
    return Panel_ToolBar->findChild<QToolButton*>(objectName);
}

QToolButton* TF_Global_Form5::addToolButton(const QString& objectName, const QString& caption,
                                            const QString& hint, QWidget* before)
{
    return Panel_ToolBar->addButton(objectName, caption, hint, before);
}

QAction* TF_Global_Form5::addMenuEntry(QMenu* menu, const QString& objectName,
                                       const QString& caption, const QKeySequence& shortcut,
                                       QAbstractButton* button)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // The window context together with addAction below makes the shortcut work while the menu is
    // closed, wherever the focus is in the window.
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    addAction(action);
    if (button) {
        // A disabled button ignores click(), so the entry cannot bypass it.
        connect(action, &QAction::triggered, button, [button] { button->click(); });
    }
    return action;
}

void TF_Global_Form5::connectClick(QAbstractButton* button, std::function<void()> f)
{
    ui::ErrorRouter::connect(button, &QAbstractButton::clicked, this, std::move(f));
}

bool TF_Global_Form5::ControlExit(QWidget*)
{
    return true;
}

bool TF_Global_Form5::checkExit(QWidget* control)
{
    // While a field is being finished by hand, every exit is accepted.
    if (m_exitSuspended)
        return true;
    try {
        return ControlExit(control);
    } catch (const db::Abort&) {
        return false;
    } catch (...) {
        if (!(m_movingFocus && m_enterRule.swallowFocusErrors))
            ui::ErrorRouter::reportCurrent();
        return false;
    }
}

ui::DataControl* TF_Global_Form5::focusedDataControl() const
{
    // Walks from the focus up to the window, so a data control whose inner widget holds the focus
    // is found.
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<ui::DataControl*>(w))
            return control;
    }
    return nullptr;
}

bool TF_Global_Form5::FinishFocusedControl()
{
    ui::DataControl* control = focusedDataControl();
    if (!control)
        return true;
    if (db::Field* field = control->boundField()) {
        const db::DatasetState state = field->dataset()->state();
        // Only a dataset in edit or insert takes the value; otherwise just the exit check runs.
        if (state == db::DatasetState::Edit || state == db::DatasetState::Insert) {
            // The control's own exit handling must not check a second time.
            const bool suspended = std::exchange(m_exitSuspended, true);
            try {
                control->writeToField();
            } catch (...) {
                // The flag is restored before rethrowing, so a failed write does not leave exit
                // checks off.
                m_exitSuspended = suspended;
                throw;
            }
            m_exitSuspended = suspended;
        }
    }
    return checkExit(control->controlWidget());
}

bool TF_Global_Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Keypad Enter counts; any other modifier, such as Shift or Ctrl, leaves the key alone.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events of every window, so only this form, while visible, handles the key.
    if (!widget || widget->window() != this || !isVisible())
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Only the first delivery: a key passed on to parents is not seen again.
    if (focus ? widget != focus : widget != this)
        return false;
    if (focus && focus->window() != this)
        return false;
    return handleEnter(focus);
}

bool TF_Global_Form5::handleEnter(QWidget* focus)
{
    if (focus) {
        auto* grid = qobject_cast<ui::DataGrid*>(focus);
        // Returning false lets the grid still receive the key after its column moved.
        if (grid && m_enterRule.gridMovesColumn) {
            moveToNextColumn(grid);
            return false;
        }
        // Multi-line editors get the key as a line break.
        if (m_enterRule.memoTakesEnter && isMemo(focus))
            return false;
    } else if (!m_enterRule.moveWithoutFocus) {
        return false;
    }
    // Marks the move so checkExit can swallow errors raised during it when the rule asks.
    m_movingFocus = true;
    try {
        focusNextChild();
    } catch (...) {
        if (!m_enterRule.swallowFocusErrors)
            ui::ErrorRouter::reportCurrent();
    }
    m_movingFocus = false;
    // The key is consumed, so the control that had it never sees Enter.
    return true;
}

void TF_Global_Form5::keyPressEvent(QKeyEvent* event)
{
    // Esc closes only where a base gives it a menu entry.
    if (event->key() == Qt::Key_Escape) {
        // Ignored, the key goes to the parent instead of rejecting the dialog.
        event->ignore();
        return;
    }
    ui::ModuleDialog::keyPressEvent(event);
}

void TF_Global_Form5::closeEvent(QCloseEvent* event)
{
    // Tells reject() that it is being reached from inside the close handling.
    m_inCloseEvent = true;
    ui::ModuleDialog::closeEvent(event);
    m_inCloseEvent = false;
}

void TF_Global_Form5::reject()
{
    // Inside closeEvent the base reject runs; anywhere else reject goes through close() first, so
    // the window's close handling runs before the base reject.
    if (m_inCloseEvent)
        ui::ModuleDialog::reject();
    else
        close();
}

} // namespace framework
