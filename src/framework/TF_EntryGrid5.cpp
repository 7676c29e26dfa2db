/*
 * Browse-list base window: a query with cached updates feeds a dataset model for derived windows'
 * grids, and each toolbar button is mirrored by a context-menu entry with a shortcut. Every show
 * rereads the user's permissions, opens the query if needed and refreshes the toolbar. Each open,
 * post or delete of the query refreshes the toolbar again, so button states follow the rows. Title
 * clicks re-sort by rewriting the statement. The filter button runs the filter builder modally
 * against the same query and keeps the accepted criteria in Q_Criterio_Filtro2 until the window
 * closes or is shown again.
 */
#include "TF_EntryGrid5.h"

#include "StatementClauses.h"
#include "TF_FiltroGlobal2.h"
#include "UserPermissions.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <memory>

namespace framework {

TF_EntryGrid5::TF_EntryGrid5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setSizeGripEnabled(true);
    // Enter is never a line break here and moves on as Tab even with no focused control; focus
    // errors are shown, and grids keep the default column move.
    setEnterRule({.memoTakesEnter = false, .moveWithoutFocus = true, .swallowFocusErrors = false});

    MainTable = new db::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    // Posts and deletes stay cached in the query; UPD_MainTable is attached below as its update
    // object.
    MainTable->setCachedUpdates(true);
    UPD_MainTable = new db::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable->setUpdateObject(UPD_MainTable);
    // Each open, post or delete re-evaluates the toolbar through virtual handlers that derived
    // windows may extend.
    MainTable->afterOpen.add([this](db::Dataset&) { MainTableAfterOpen(); });
    MainTable->afterPost.add([this](db::Dataset&) { MainTableAfterPost(); });
    MainTable->afterDelete.add([this](db::Dataset&) { MainTableAfterDelete(); });
    DS_MainTable = new ui::DatasetModel(this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    DS_MainTable->setDataset(MainTable);

    // Buttons appear in this order, so "&Sair" stays last unless a derived window passes it as
    // `before`.
    B_Novo = addToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                           QStringLiteral("Cria um novo registro"));
    B_Altera = addToolButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                             QStringLiteral("Altera o registro corrente"));
    B_Exclui = addToolButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                             QStringLiteral("Exclui o registro corrente"));
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                               QStringLiteral("Localiza um registro"));
    B_Filtro = addToolButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                             QStringLiteral("Filtra os dados"));
    B_Print = addToolButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                            QStringLiteral("Imprime relatório de conferência"));
    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each entry presses its button, so a disabled button also blocks the entry's shortcut;
    // Ativa_Desativa_Botoes disables the entries too, so the menu shows it.
    Novo1 = addMenuEntry(PopupMenu1, QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                         QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = addMenuEntry(PopupMenu1, QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                           QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = addMenuEntry(PopupMenu1, QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                           QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    Filtro1 = addMenuEntry(PopupMenu1, QStringLiteral("Filtro1"), QStringLiteral("&Filtro"),
                           QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = addMenuEntry(PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                            QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    Sair1 = addMenuEntry(PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                         QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);

    // Errors the handlers throw go to the error window through onClick; the pressed button is
    // passed as sender.
    onClick(B_Novo, [this] { B_NovoClick(B_Novo); });
    onClick(B_Altera, [this] { B_AlteraClick(B_Altera); });
    onClick(B_Exclui, [this] { B_ExcluiClick(B_Exclui); });
    onClick(B_Localiza, [this] { B_LocalizaClick(); });
    onClick(B_Filtro, [this] { B_FiltroClick(); });
    onClick(B_Print, [this] { B_PrintClick(); });
    onClick(B_Sair, [this] { B_SairClick(); });

    setupTranslations();
}

// The handlers capture this, so they are removed before the query is closed while the window is
// being destroyed.
TF_EntryGrid5::~TF_EntryGrid5()
{
    MainTable->afterOpen.clear();
    MainTable->afterPost.clear();
    MainTable->afterDelete.clear();
    MainTable->close();
}

// A button and its menu entry share one row of captions, so both always read the same; follow
// applies the table to this window.
void TF_EntryGrid5::setupTranslations()
{
    TranslationTable& t = siLang_F_EntryGrid5;
    for (const QString& key : {QStringLiteral("B_Novo"), QStringLiteral("Novo1")})
        t.add(key, QStringLiteral("&Novo"), QStringLiteral("&Nuevo"), QStringLiteral("&New"));
    for (const QString& key : {QStringLiteral("B_Altera"), QStringLiteral("Altera1")})
        t.add(key, QStringLiteral("&Altera"), QStringLiteral("&Edita"), QStringLiteral("&Edit"));
    for (const QString& key : {QStringLiteral("B_Exclui"), QStringLiteral("Exclui1")})
        t.add(key, QStringLiteral("&Exclui"), QStringLiteral("&Borra"), QStringLiteral("&Delete"));
    t.add(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"), QStringLiteral("En&contra"),
          QStringLiteral("&Find"));
    for (const QString& key : {QStringLiteral("B_Filtro"), QStringLiteral("Filtro1")})
        t.add(key, QStringLiteral("&Filtro"), QStringLiteral("&Filtro"), QStringLiteral("&Filter"));
    for (const QString& key : {QStringLiteral("B_Print"), QStringLiteral("Imprime1")})
        t.add(key, QStringLiteral("&Imprime"), QStringLiteral("&Imprime"),
              QStringLiteral("&Print"));
    for (const QString& key : {QStringLiteral("B_Sair"), QStringLiteral("Sair1")})
        t.add(key, QStringLiteral("&Sair"), QStringLiteral("&Salir"), QStringLiteral("E&xit"));
    t.follow(this);
}

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // New depends on the permission alone; the others need an open query with at least one row,
    // and Exclui also the delete permission. Example: NO_Delete true and three rows gives Altera
    // and Print enabled, Exclui disabled. A hidden button keeps whatever state it had.
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRows = MainTable->isActive() && !MainTable->isEmpty();
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRows);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRows && !NO_Delete);
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRows);
    // The menu entries copy their buttons' final states, hidden buttons included.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(const QString& fieldName)
{
    // The statement gets the sort clause for the field and the query reopens, which through
    // afterOpen also refreshes the toolbar.
    ui::WaitCursor wait;
    MainTable->setSql(StatementClauses::sortedBy(MainTable->sql(), fieldName));
    MainTable->open();
}

void TF_EntryGrid5::connectTitleClick(ui::DataGrid* grid)
{
    // Sections are indices into the model's columns; a click beyond them, or with no dataset
    // model, does nothing.
    grid->horizontalHeader()->setSectionsClickable(true);
    ui::ErrorRouter::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                             [this, grid](int section) {
                                 const ui::DatasetModel* model = grid->datasetModel();
                                 if (model && section >= 0 && section < model->columns().size())
                                     CliqueTitulo(model->columns().at(section).field);
                             });
}

void TF_EntryGrid5::FormShow()
{
    // Filter criteria never carry over from an earlier showing.
    Q_Criterio_Filtro2.clear();
    // Pending events run before the permissions are read and the query opens.
    QApplication::processEvents();
    const UserPermissions permissions = UserPermissions::read();
    NO_Insert = permissions.noInsert;
    NO_Update = permissions.noUpdate;
    NO_Delete = permissions.noDelete;
    // An already open query keeps its rows and a closed one is opened; the explicit refresh below
    // covers both cases.
    if (!MainTable->isActive())
        MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2.clear();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::B_NovoClick(QObject*) {}

void TF_EntryGrid5::B_AlteraClick(QObject*) {}

void TF_EntryGrid5::B_ExcluiClick(QObject*) {}

void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick()
{
    std::unique_ptr<TF_FiltroGlobal2> builder = std::make_unique<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = builder.get();
    // Declared after builder, release is destroyed first, so F_FiltroGlobal2 is null before the
    // dialog is deleted, also when Filtro throws.
    struct Release {
        TF_FiltroGlobal2*& ref;
        ~Release() { ref = nullptr; }
    } release{F_FiltroGlobal2};
    // Filtro runs the dialog and rewrites the query itself; only an accepted, valid filter (OK)
    // replaces the kept criteria.
    builder->setCriteria(Q_Criterio_Filtro2);
    builder->Filtro(*MainTable);
    if (builder->OK)
        Q_Criterio_Filtro2 = builder->criteria();
}

void TF_EntryGrid5::B_PrintClick() {}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Only shows the application asks for run FormShow; a spontaneous one from the window system
    // does not reread permissions or reopen the query.
    if (!event->spontaneous())
        FormShow();
}

void TF_EntryGrid5::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base close handling.
    FormClose();
    TF_Global_Form5::closeEvent(event);
}

void TF_EntryGrid5::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu opens wherever the right click falls in the window, unless a child handles the
    // event itself.
    PopupMenu1->popup(event->globalPos());
}

} // namespace framework
