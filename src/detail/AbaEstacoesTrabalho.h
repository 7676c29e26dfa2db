#pragma once

#include "AbaDetalhe.h"

class QToolButton;
class TF_Parametro_Balanca;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class DatasetModel;
} // namespace ui

// The "Estações de Trabalho" tab: the company's workstations, added, changed
// and deleted through the one workstation editor of the detail editor, and
// copied from another workstation.
class AbaEstacoesTrabalho : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEstacoesTrabalho(TF_ParametroDetalhe& editor);

    void focaAoMostrar() override;
    void aoEntrar() override;
    void aoSair() override;

    db::Query* Q_Parametro_Balanca = nullptr;
    ui::DatasetModel* DS_Parametro_Balanca = nullptr;
    ui::DataGrid* grdEstacoes = nullptr;
    QToolButton* b_adicionaEstacao = nullptr;
    QToolButton* b_alteraEstacao = nullptr;
    QToolButton* b_excluiEstacao = nullptr;
    QToolButton* b_copiaEstacao = nullptr;
    TF_Parametro_Balanca* F_Parametro_Balanca = nullptr;

private:
    void recarrega();
    void abreEditor(bool novo);
    void exclui();
    void copia();
    void rele();
    void legendas(bool comAtalhos);
};
