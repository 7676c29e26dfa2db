#pragma once

#include "AbaDetalhe.h"

#include <QStringList>

class CampoCodigo;
class QToolButton;
class QWidget;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class DBCheckBox;
class DBRadioGroup;
class DBSpinEdit;
} // namespace ui

// The "Pesagem Quarteio" tab of the parameter detail editor: the quarter
// weighing options of the row and the products that print a quartering
// label. That list is a flag of the product itself, shared by every company:
// adding or removing a product changes it in the database at once.
class AbaPesagemQuarteio : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPesagemQuarteio(TF_ParametroDetalhe& editor);

    void focaAoMostrar() override;

    CampoCodigo* layoutQuarteio = nullptr;
    ui::DBSpinEdit* DBSpinEdit_LIMITE_PESO_MINIMO_QUARTEIO = nullptr;
    ui::DBCheckBox* DBCheckBox_ORDEM_PRODUCAO_QUARTEIO = nullptr;
    ui::DBCheckBox* DBCheckBox_UTILIZA_BLOQ_MOT_DESCLAS_QUART = nullptr;
    ui::DBCheckBox* DBCheckBox_UTILIZA_QUARTEIO_EXPEDICAO = nullptr;
    ui::DBRadioGroup* RG_PadraoEtiquetaRastreabilidade = nullptr;
    ui::DBCheckBox* DBCheckBox_DATA_PRODUCAO_IGUAL_DATA_ABATE = nullptr;
    ui::DBRadioGroup* RG_ImpressaoEtiquetas = nullptr;
    QWidget* Panel_ProdutoImpressao = nullptr;
    ui::DataGrid* DBGrid_ProdutoImpressao = nullptr;
    QToolButton* B_AdicionaProduto = nullptr;
    QToolButton* B_ExcluiProduto = nullptr;
    ui::DBRadioGroup* RG_BloqueioQuarteio = nullptr;
    ui::DBCheckBox* DBCheckBox_VALIDAR_PADRAO_ETQ_RASTREAB = nullptr;
    db::Query* Q_ProdutoImpressao = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void regraConfiguracao();
    void regraImpressao();
    void recarregaProdutos();
    void adicionaProduto();
    void excluiProdutos();
    void marcaProduto(const QString& codigoProduto, int imprime);

    // The product table is the plant's largest: its list is read when the tab
    // is in sight, not while the editor opens on another tab.
    bool m_produtosPendentes = false;
};
