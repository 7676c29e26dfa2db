#pragma once

#include "AbaDetalhe.h"

#include <QStringList>
#include <QVariant>

class QLabel;
class QTabWidget;
class QToolButton;
class ListaGravacaoImediata;
enum class OperadorPesquisa;

namespace db {
class Dataset;
class MemDataset;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DataGrid;
class DatasetModel;
} // namespace ui

// The "Permissões" tab: who may release or disable production schedules
// (page "Liberação Programação Produção") and who may reverse produced labels,
// how and by which reading mode (page "Estorno Produção", with the company's
// time limit for reversing the last label, a column of the parameter row).
// Both permission lists are written row by row as soon as a row is posted or
// deleted; they stay when the editor is cancelled.
class AbaPermissoes : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPermissoes(TF_ParametroDetalhe& editor);

    // Release list.
    void adicionaLiberacao();
    void excluiLiberacao();
    void usuarioLiberacao(); // the button of the "Usuário" cell
    // Reversal list.
    void adicionaEstorno();
    void excluiEstorno();
    void usuarioEstorno(); // the button of the "Usuário" cell

    QTabWidget* PageControl_Permissoes = nullptr;
    QWidget* TS_LiberacaoProgramacao = nullptr;
    QWidget* TS_EstornoProducao = nullptr;

    ListaGravacaoImediata* Q_Permissoes = nullptr;
    db::Query* Q_TipoPermissaoProducao = nullptr;
    ui::DatasetModel* DS_Permissoes = nullptr;
    ui::DataGrid* DBGrid_Permissoes = nullptr;
    QToolButton* B_AdicionaPermissao = nullptr;
    QToolButton* B_ExcluiPermissao = nullptr;

    ListaGravacaoImediata* Q_PermissoesEstornoProducao = nullptr;
    db::MemDataset* MT_TipoPermissaoEstorno = nullptr;
    db::MemDataset* MT_FormaLeitura = nullptr;
    ui::DatasetModel* DS_PermissoesEstornoProducao = nullptr;
    ui::DataGrid* DBGrid_PermissoesEstorno = nullptr;
    QToolButton* B_AdicionaEstorno = nullptr;
    QToolButton* B_ExcluiEstorno = nullptr;
    QLabel* Label_LimiteTempoEstorno = nullptr;
    ui::DBEdit* DBEdit_LimiteTempoEstorno = nullptr;
    QLabel* Label_Segundos = nullptr;

private:
    void criaLiberacao();
    void criaEstorno();
    void recarrega();
    void carregaListasFixas();
    void usuarioDaLinha(db::Dataset& lista, const QStringList& sql);
    // Posts the pending row, asks, deletes; true when a row was deleted.
    bool exclui(db::Dataset& lista);
    QVariant pesquisaUsuario(const QStringList& sql, OperadorPesquisa operador);
};
