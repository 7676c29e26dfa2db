/*
 * A modal record editor around one dataset, MainTable. NovoRegistro, AlteraRegistro and
 * ExcluiRegistro each set MainTable and read the user's permissions; the first two then put the
 * row in insert or edit and show the window. Grava posts and applies cached updates inside a
 * transaction, calls OnCommit, and commits the cached updates only after the transaction commits.
 * Refused permissions show a warning and throw db::Abort. When updates are refused, FormActivate
 * disables buttons and menu entries and makes grids read-only, saving their states in
 * SavedObjects; restoreSavedObjects puts them back. Slot 0 of SavedObjects holds the OnShow
 * handler taken away meanwhile.
 */
#include "TF_DetailGrid5.h"

#include "StatementClauses.h"
#include "UserPermissions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/ToolbarButton.h"
#include "platform/ui/WaitCursor.h"
#include "session/SharedDb.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTabBar>
#include <QToolButton>

namespace framework {

namespace {

// A null dataset counts as not editing.
bool isEditing(const db::Dataset* dataset)
{
    return dataset && dataset->isEditing();
}

// Rolls back before the window puts its datasets back, so that nothing they
// run then lands in the failed transaction.
void rollBackQuietly(db::TransactionGuard& transaction) noexcept
{
    try {
        transaction.rollback();
    } catch (...) {
        // The error that led here is the one the user must see.
    }
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    setModal(true);
    // The editors' grids are grid-toolkit grids: Enter leaves them as it
    // leaves any control.
    setEnterRule({.memoTakesEnter = true,
                  .moveWithoutFocus = true,
                  .swallowFocusErrors = false,
                  .gridMovesColumn = false});

    B_Novo = addToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                           QStringLiteral("Gravar e inserir um registro"));
    B_Grava = addToolButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                            QStringLiteral("Gravar e fechar a tela"));
    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = addMenuEntry(PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                         QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = addMenuEntry(PopupMenu1, QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    Sair1 = addMenuEntry(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                         QKeySequence(Qt::Key_Escape), B_Sair);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // WidgetWithChildrenShortcut limits each entry to the widget it is added to and its children.
    // focusChanged looks for entries with this context.
    const auto gridEntry = [this](const QString& name, const QString& caption,
                                  const QKeySequence& shortcut) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupMenu2->addAction(action);
        return action;
    };
    Adiciona1 = gridEntry(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                          QKeySequence(Qt::Key_Insert));
    Modifica1 = gridEntry(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                          QKeySequence(Qt::Key_Return));
    Exclui1 = gridEntry(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete));

    onClick(B_Novo, [this] { B_NovoClick(); });
    onClick(B_Grava, [this] { B_GravaClick(); });
    onClick(B_Sair, [this] { B_SairClick(); });

    // OnCommit starts as a no-op. OnShow starts as FormShow.
    OnCommit = [](bool) {};
    OnShow = [this] { FormShow(); };
    setupTranslations();
    // Every focus change in the application reaches focusChanged; it returns early unless the new
    // focus is in this window.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void TF_DetailGrid5::setupTranslations()
{
    TranslationTable& t = siLang_F_DetailGrid5;
    t.add(QStringLiteral("IDS_0"), QStringLiteral("Deseja excluir registro?"),
          QStringLiteral("Desea borrar el registro?"), QStringLiteral("Do you delete record?"));
    t.add(QStringLiteral("IDS_1"), QStringLiteral("Dados alterados. Deseja gravar o registro?"),
          QStringLiteral("Desea gravar el registro?"), QStringLiteral("Do you save record?"));
    t.add(QStringLiteral("IDS_NO_INSERT"),
          QStringLiteral("Usuário sem permissão para incluir registros!"),
          QStringLiteral("Usuario sin permiso para incluir registros!"),
          QStringLiteral("User may not insert records!"));
    t.add(QStringLiteral("IDS_NO_UPDATE"),
          QStringLiteral("Usuário sem permissão para alterar registros!"),
          QStringLiteral("Usuario sin permiso para modificar registros!"),
          QStringLiteral("User may not change records!"));
    t.add(QStringLiteral("IDS_NO_DELETE"),
          QStringLiteral("Usuário sem permissão para excluir registros!"),
          QStringLiteral("Usuario sin permiso para borrar registros!"),
          QStringLiteral("User may not delete records!"));
    for (const QString& key : {QStringLiteral("B_Novo"), QStringLiteral("Novo1")})
        t.add(key, QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New"));
    for (const QString& key : {QStringLiteral("B_Sair"), QStringLiteral("Sair1")})
        t.add(key, QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
    t.add(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QStringLiteral("&Añade"),
          QStringLiteral("&Adds"));
    t.add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"), QStringLiteral("&Borra"),
          QStringLiteral("&Delete"));
    t.add(QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
    t.add(QStringLiteral("Grava1"), QStringLiteral("&Grava"));
    t.add(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"));
    t.follow(this);
}

// --- permissions -------------------------------------------------------------

void TF_DetailGrid5::readPermissions()
{
    // Permissions are read at every entry operation, not once, so each operation uses the current
    // ones.
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.noInsert;
    NO_Update = permissions.noUpdate;
    NO_Delete = permissions.noDelete;
}

// refuse() never returns normally: the warning is shown first, then db::Abort ends the caller's
// operation.
void TF_DetailGrid5::refuse(const QString& key) const
{
    ui::Prompt::warning(siLang_F_DetailGrid5.text(key));
    throw db::Abort();
}

void TF_DetailGrid5::checkWrite(const db::Dataset& dataset) const
{
    const db::DatasetState state = dataset.state();
    // A row whose cached insert is still unapplied counts as an insert even when later edited, so
    // only NO_Insert applies to it.
    const bool inserting =
        state == db::DatasetState::Insert || dataset.updateStatus() == db::UpdateStatus::Inserted;
    if (inserting) {
        if (NO_Insert)
            refuse(QStringLiteral("IDS_NO_INSERT"));
        return;
    }
    const bool changing = state == db::DatasetState::Edit || dataset.updatesPending();
    if (changing && NO_Update)
        refuse(QStringLiteral("IDS_NO_UPDATE"));
}

void TF_DetailGrid5::checkDelete() const
{
    if (NO_Delete)
        refuse(QStringLiteral("IDS_NO_DELETE"));
}

void TF_DetailGrid5::GuardWrites(db::Dataset& dataset)
{
    // Before the window's own rules, whenever those were added.
    dataset.beforePost.addFront([this](db::Dataset& d) { checkWrite(d); });
    // A delete needs both permissions: NO_Delete or NO_Update refuses it.
    dataset.beforeDelete.addFront([this](db::Dataset&) {
        checkDelete();
        if (NO_Update)
            refuse(QStringLiteral("IDS_NO_UPDATE"));
    });
}

// --- entry operations --------------------------------------------------------

void TF_DetailGrid5::showForEntry()
{
    // showModal returns when the window closes. An edit still open then is cancelled.
    showModal();
    if (isEditing(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(db::Dataset& dataset)
{
    MainTable = &dataset;
    readPermissions();
    if (NO_Insert)
        refuse(QStringLiteral("IDS_NO_INSERT"));
    // A read-only presentation left from an earlier AlteraRegistro is undone. Clearing
    // SaveObjectsNow keeps FormActivate from applying it again.
    restoreSavedObjects();
    SaveObjectsNow = false;
    m_readOnlyPresentation = false;
    B_Novo->setEnabled(!NO_Insert);
    Novo1->setEnabled(!NO_Insert);
    Novo();
    showForEntry();
}

void TF_DetailGrid5::AlteraRegistro(db::Dataset& dataset)
{
    MainTable = &dataset;
    readPermissions();
    // Takes back an OnShow that FormActivate moved into slot 0 and that was not yet restored.
    if (!OnShow && !SavedObjects.isEmpty())
        OnShow = SavedObjects.first().OnShow;
    // With NO_Update, FormActivate applies the read-only presentation when the window shows, and
    // closeQuery asks nothing.
    SaveObjectsNow = NO_Update;
    m_readOnlyPresentation = NO_Update;
    // While updates are refused and states are still saved, the Novo entries are left alone;
    // restoreSavedObjects sets them back to their saved state.
    if (!NO_Update || SavedObjects.isEmpty()) {
        B_Novo->setEnabled(!NO_Insert);
        Novo1->setEnabled(!NO_Insert);
    }
    Altera();
    showForEntry();
}

bool TF_DetailGrid5::ConfirmaExclusao()
{
    readPermissions();
    checkDelete();
    return ui::Prompt::ask(siLang_F_DetailGrid5.text(QStringLiteral("IDS_0")),
                           ui::PromptIcon::Question, ui::PromptButton::Yes | ui::PromptButton::No,
                           ui::PromptButton::Yes) == ui::PromptButton::Yes;
}

bool TF_DetailGrid5::ExcluiRegistro(db::Dataset& dataset, bool Pergunta, int Retorno)
{
    MainTable = &dataset;
    // A confirmed prompt gives 6 and a refused one 7. Without the prompt, the caller's Retorno
    // decides after the permission check. Any value other than 6 returns false and deletes
    // nothing.
    if (Pergunta)
        Retorno = ConfirmaExclusao() ? 6 : 7;
    else {
        readPermissions();
        checkDelete();
    }
    if (Retorno != 6)
        return false;
    // A delete that fails leaves the user on the row he chose, not on the one
    // the removal moved to: the next attempt deletes that same row.
    const db::Bookmark escolhida = MainTable->bookmark();
    // remove, applyUpdates and OnCommit(true) share one transaction. commitUpdates runs only after
    // the commit succeeds, so a failure still leaves the cached changes for Cancela to undo.
    db::TransactionGuard transaction(connection(), db::TransactionGuard::Outer::AdoptOpen);
    try {
        MainTable->remove();
        if (MainTable->cachedUpdates())
            MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(true);
        transaction.commit();
    } catch (...) {
        // Order: roll back, undo the cached changes, then return to the chosen row, then rethrow
        // the original error.
        rollBackQuietly(transaction);
        Cancela();
        try {
            if (MainTable->bookmarkValid(escolhida))
                MainTable->gotoBookmark(escolhida);
        } catch (...) {
            // The first error is the one the user must see.
        }
        throw;
    }
    if (MainTable->cachedUpdates())
        MainTable->commitUpdates();
    return true;
}

// --- steps -------------------------------------------------------------------

db::Connection& TF_DetailGrid5::connection() const
{
    // A db::Query main table uses its own connection; any other dataset uses the "Data_Base"
    // alias.
    if (auto* query = qobject_cast<db::Query*>(MainTable))
        return query->connection();
    return db::Connection::byAlias(QStringLiteral("Data_Base"));
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    // Only a browsing row is put into edit; a row already inserting or editing is left as it is.
    if (MainTable->state() == db::DatasetState::Browse)
        MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    // Checked before the transaction starts, so a refusal opens nothing.
    checkWrite(*MainTable);
    db::TransactionGuard transaction(connection(), db::TransactionGuard::Outer::AdoptOpen);
    try {
        if (isEditing(MainTable))
            MainTable->post();
        if (MainTable->cachedUpdates())
            MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(false);
        transaction.commit();
    } catch (...) {
        rollBackQuietly(transaction);
        // Puts the row back into edit if the failure left it browsing, so the user can correct it
        // and save again.
        Altera();
        throw;
    }
    if (MainTable->cachedUpdates())
        MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    if (isEditing(MainTable))
        MainTable->cancel();
    if (MainTable->cachedUpdates())
        MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    // Focus goes back to the remembered widget whether FinishFocusedControl throws or returns,
    // provided that widget is still enabled and visible.
    QWidget* remembered = focusWidget();
    bool accepted = false;
    try {
        accepted = FinishFocusedControl();
    } catch (...) {
        if (remembered && remembered->isEnabled() && remembered->isVisible())
            remembered->setFocus();
        throw;
    }
    if (remembered && remembered->isEnabled() && remembered->isVisible())
        remembered->setFocus();
    // A control that does not accept its value becomes db::Abort, so callers such as B_NovoClick
    // stop before Grava.
    if (!accepted)
        throw db::Abort();
}

void TF_DetailGrid5::CliqueTitulo(db::Query& query, const QString& fieldName)
{
    ui::WaitCursor wait;
    // The sort is rewritten in the SQL text and the query reopened, with the wait cursor shown
    // throughout.
    query.setSql(StatementClauses::sortedBy(query.sql(), fieldName));
    query.open();
}

// --- buttons -----------------------------------------------------------------

void TF_DetailGrid5::B_NovoClick()
{
    // If finishing the control or saving throws, no new row is inserted. OnShow afterwards moves
    // the focus back to the first field.
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    // close() still goes through closeEvent and closeQuery.
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

// --- window events -----------------------------------------------------------

void TF_DetailGrid5::FormShow()
{
    // The focus moves only to a first field that is enabled and visible within this window.
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisibleTo(this))
        FirstTabField->setFocus();
}

void TF_DetailGrid5::FormActivate()
{
    // Runs once per AlteraRegistro with NO_Update; SaveObjectsNow is cleared at the end, so later
    // activations do nothing.
    if (!SaveObjectsNow)
        return;
    raise();
    // A presentation still in force from an earlier operation is undone first,
    // so that the states saved now are the real ones.
    restoreSavedObjects();
    // The slot-0 placeholder takes OnShow and leaves it null, so B_NovoClick runs no OnShow while
    // the presentation holds.
    SavedObjects.append(
        TSavedObject{{}, QString(), true, {}, false, std::exchange(OnShow, nullptr)});
    for (QObject* object : findChildren<QObject*>()) {
        // Exact class comparison: only plain QToolButton or ui::ToolbarButton objects are
        // disabled, not subclasses. B_Sair and tab-bar buttons stay usable so the window can still
        // close and switch tabs.
        if (object->metaObject() == &QToolButton::staticMetaObject ||
            object->metaObject() == &ui::ToolbarButton::staticMetaObject) {
            auto* button = static_cast<QToolButton*>(object);
            if (button == B_Sair || qobject_cast<QTabBar*>(button->parentWidget()))
                continue;
            SavedObjects.append(TSavedObject{
                button, QStringLiteral("TSpeedButton"), button->isEnabled(), {}, false, {}});
            button->setEnabled(false);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            // Sair1 and unnamed actions stay enabled; every other named child action is disabled,
            // PopupMenu2's entries included.
            if (action == Sair1 || action->objectName().isEmpty())
                continue;
            SavedObjects.append(TSavedObject{
                action, QStringLiteral("TMenuItem"), action->isEnabled(), {}, false, {}});
            action->setEnabled(false);
        } else if (auto* grid = qobject_cast<ui::DataGrid*>(object)) {
            // Every grid, its check-box and button cells included: a row that
            // went into edit here could never be written, nor left.
            SavedObjects.append(TSavedObject{grid,
                                             QStringLiteral("TDBGrid"),
                                             true,
                                             grid->editTriggers(),
                                             grid->isReadOnly(),
                                             {}});
            // The slot keeps the grid's editTriggers and read-only flag; restoreSavedObjects sets
            // both back.
            grid->setReadOnly(true);
        }
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid5::restoreSavedObjects()
{
    // Slot 0 holds only OnShow. Slots whose object was destroyed meanwhile are skipped.
    for (int i = 0; i < SavedObjects.size(); ++i) {
        const TSavedObject& slot = SavedObjects.at(i);
        if (i == 0) {
            OnShow = slot.OnShow;
            continue;
        }
        if (!slot.SavedObject)
            continue;
        if (slot.SavedClass == QLatin1String("TSpeedButton"))
            static_cast<QToolButton*>(slot.SavedObject.data())->setEnabled(slot.Enabled);
        else if (slot.SavedClass == QLatin1String("TMenuItem"))
            static_cast<QAction*>(slot.SavedObject.data())->setEnabled(slot.Enabled);
        else if (slot.SavedClass == QLatin1String("TDBGrid")) {
            auto* grid = static_cast<ui::DataGrid*>(slot.SavedObject.data());
            grid->setReadOnly(slot.DataReadOnly);
            grid->setEditTriggers(slot.ReadOnly);
        }
    }
    SavedObjects.clear();
}

// A grid's own entries (PopupMenu2) act while the focus is inside it and win
// over the window's entries with the same shortcut there: the window's entry
// gives its shortcut up until the focus leaves, or Qt would find the key
// ambiguous and do nothing.
void TF_DetailGrid5::focusChanged(QWidget* now)
{
    // First gives back every shortcut taken on the previous focus change, whatever the new focus.
    for (const auto& [entry, keys] : std::as_const(m_yieldedShortcuts))
        if (entry)
            entry->setShortcut(keys);
    m_yieldedShortcuts.clear();
    if (!now || now->window() != this)
        return;
    QList<QKeySequence> held;
    // Walks from the focused widget up to the window, collecting shortcuts of widget-scoped
    // entries. Example: a grid entry on Insert clears the shortcut of a window entry on Insert
    // until the focus leaves the grid.
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        for (const QAction* entry : w->actions())
            if (entry->shortcutContext() == Qt::WidgetWithChildrenShortcut ||
                entry->shortcutContext() == Qt::WidgetShortcut)
                held += entry->shortcuts();
    }
    for (QAction* entry : actions()) {
        // Only each window entry's primary shortcut is compared and yielded.
        if (entry->shortcut().isEmpty() || !held.contains(entry->shortcut()))
            continue;
        m_yieldedShortcuts.append({entry, entry->shortcut()});
        entry->setShortcut(QKeySequence());
    }
}

bool TF_DetailGrid5::closeQuery()
{
    // Nothing to ask when there is no table, the presentation is read-only, or the table is
    // closed.
    if (!MainTable || m_readOnlyPresentation || !MainTable->isActive())
        return true;
    if (isEditing(MainTable))
        ExecutaOnExit();
    const bool changed = MainTable->updatesPending() || RegistroAlterado(MainTable);
    // The user is asked only with cached updates and a changed record; otherwise the window closes
    // without saving.
    if (!MainTable->cachedUpdates() || !changed)
        return true;
    const ui::PromptButton answer = ui::Prompt::ask(
        siLang_F_DetailGrid5.text(QStringLiteral("IDS_1")), ui::PromptIcon::Question,
        ui::PromptButton::Yes | ui::PromptButton::No | ui::PromptButton::Cancel,
        ui::PromptButton::Yes);
    // Yes saves, and a failing save throws to closeEvent, which keeps the window open. No discards
    // the changes. Cancel keeps the window open.
    if (answer == ui::PromptButton::Yes) {
        Grava();
        return true;
    }
    if (answer == ui::PromptButton::No) {
        Cancela();
        return true;
    }
    return false;
}

bool TF_DetailGrid5::event(QEvent* event)
{
    // Run through ErrorRouter, so an error from FormActivate does not leave event().
    if (event->type() == QEvent::WindowActivate)
        ui::ErrorRouter::run([this] { FormActivate(); });
    return TF_Global_Form5::event(event);
}

void TF_DetailGrid5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Shows coming from the window system are skipped; only programmatic shows run OnShow and
    // FormActivate.
    if (event->spontaneous())
        return;
    if (OnShow)
        OnShow();
    FormActivate();
}

void TF_DetailGrid5::closeEvent(QCloseEvent* event)
{
    // A hidden window closes without asking.
    if (!isVisible()) {
        event->accept();
        return;
    }
    bool mayClose = false;
    try {
        mayClose = closeQuery();
    } catch (...) {
        // After the report mayClose is still false, so the window stays open.
        ui::ErrorRouter::reportCurrent();
    }
    if (!mayClose) {
        event->ignore();
        return;
    }
    TF_Global_Form5::closeEvent(event);
}

void TF_DetailGrid5::contextMenuEvent(QContextMenuEvent* event)
{
    // Any right-click in the window opens PopupMenu1 at the cursor.
    PopupMenu1->popup(event->globalPos());
}

} // namespace framework
