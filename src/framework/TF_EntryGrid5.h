#pragma once

#include "FilterCondition.h"
#include "TF_Global_Form5.h"
#include "TranslationTable.h"

namespace db {
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DataGrid;
class DatasetModel;
} // namespace ui

namespace framework {

class TF_FiltroGlobal2;

// Browse list: a query shown in a grid, a toolbar enabled by the user's
// permissions and by whether the list has rows, sorting by a column title and
// the filter builder, whose criteria the window keeps between uses.
class TF_EntryGrid5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);
    ~TF_EntryGrid5() override;

    db::Query* MainTable = nullptr;
    ui::DatasetModel* DS_MainTable = nullptr;
    db::UpdateSql* UPD_MainTable = nullptr;
    // The filter criteria of earlier uses of the filter builder.
    FilterCriteria Q_Criterio_Filtro2;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr; // only while the builder is open

    QToolButton* B_Novo = nullptr;
    QToolButton* B_Altera = nullptr;
    QToolButton* B_Exclui = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Filtro = nullptr;
    QToolButton* B_Print = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Altera1 = nullptr;
    QAction* Exclui1 = nullptr;
    QAction* Filtro1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* Sair1 = nullptr;
    TranslationTable siLang_F_EntryGrid5;

    // Re-evaluates the toolbar from the permissions and the rows of MainTable.
    void Ativa_Desativa_Botoes();
    // Sorts the list by a column's field (title click of a standard grid).
    void CliqueTitulo(const QString& fieldName);
    // Title clicks of `grid` sort the list.
    void connectTitleClick(ui::DataGrid* grid);

protected:
    virtual void FormShow();
    virtual void FormClose();
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();
    // Bound by derived windows; the base does nothing.
    virtual void B_NovoClick(QObject* sender);
    virtual void B_AlteraClick(QObject* sender);
    virtual void B_ExcluiClick(QObject* sender);
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    // A listing needs a registered grid; no window registers one.
    virtual void B_PrintClick();
    virtual void B_SairClick();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setupTranslations();
};

} // namespace framework
