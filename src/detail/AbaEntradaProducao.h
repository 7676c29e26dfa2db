#pragma once

#include "AbaDetalhe.h"

class CampoCodigo;
class QGroupBox;
class QToolButton;

namespace db {
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DataGrid;
class DatasetModel;
class DBCheckBox;
class DBEdit;
} // namespace ui

// The "Entrada Produção" tab: carcass limits, the pH disqualification, the
// cold-loss adjustment movement types of deboning and the products that may
// be returned as raw material, a list of the parameter row written row by row.
class AbaEntradaProducao : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEntradaProducao(TF_ParametroDetalhe& editor);

    void focaAoMostrar() override;

    ui::DBEdit* DBEdit_DiasLimiteProducao = nullptr;
    ui::DBEdit* DBEdit_LimitePesoMinimo = nullptr;
    ui::DBEdit* DBEdit_LimitePesoMaximo = nullptr;
    ui::DBEdit* DBEdit_PecasMaximaGancheira = nullptr;
    ui::DBCheckBox* DBCheckBox_DesclassificaPH = nullptr;
    ui::DBEdit* DBEdit_PHMinimo = nullptr;
    ui::DBEdit* DBEdit_PHMaximo = nullptr;
    ui::DBCheckBox* DBCheckBox_QuebraFrioDesossa = nullptr;
    CampoCodigo* ajusteEntrada = nullptr;
    CampoCodigo* ajusteSaida = nullptr;

    QGroupBox* GroupBox_RetornoMP = nullptr;
    db::Query* Q_TipoPeca = nullptr;
    db::Query* Q_ProdutosRetornoMP = nullptr;
    db::UpdateSql* Upd_ProdutosRetornoMP = nullptr;
    ui::DatasetModel* modeloRetorno = nullptr;
    ui::DataGrid* cxGridProdutosRetornoMP = nullptr;
    QToolButton* B_AdicionaProduto = nullptr;
    QToolButton* B_RemoveProduto = nullptr;

private:
    void criaCampos(QWidget* pai);
    void criaListaRetorno(QWidget* pai);
    CampoCodigo* campoAjuste(QWidget* pai, const QString& campo, const QString& descricao,
                             const QString& operacao, const QString& mensagem);

    void habilitaPH();
    void phClicado();
    void regraQuebraFrio();
    void carregaRetorno();
    void adicionaProduto();
    void removeProduto();
};
