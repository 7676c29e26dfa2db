#pragma once

#include "AbaDetalhe.h"
#include "parameters/ParametroValidacao.h"

#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QToolButton;

namespace db {
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DataGrid;
class DBCheckBox;
} // namespace ui

// The "Pallet" tab of the parameter detail editor: pallet assembly, hanger
// pallets and who may change the pallet-dismantling behaviour. The behaviour
// choice is not bound: the row's save settles it. The company's authorised
// users are a list of their own, written row by row as they are added or
// removed.
class AbaPallet : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaPallet(TF_ParametroDetalhe& editor);

    // The choice of "Permite Alterar o comportamento?".
    ComportamentoPallet comportamento() const;

    ui::DBCheckBox* DBCheckBox_UTILIZA_BLOQ_DESTINO_PALLET_OV = nullptr;
    ui::DBCheckBox* DBCheckBox_UTILIZA_PERMISSAO_PALLET_MISTO = nullptr;
    ui::DBCheckBox* DBCheckBox_DESMONTAR_PALLET_LER_ETQ_EXP = nullptr;
    QRadioButton* RB_ComportamentoSim = nullptr;
    QRadioButton* RB_ComportamentoNao = nullptr;
    QRadioButton* RB_ComportamentoAutorizados = nullptr;
    ui::DataGrid* DBGrid_UsuarioAlterarComportamento = nullptr;
    QToolButton* B_IncluiUsuario = nullptr;
    QToolButton* B_ExcluiUsuario = nullptr;
    ui::DBCheckBox* DBCheckBox_DESMONTAR_GANCHEIRA_AUTOMATIC = nullptr;
    ui::DBCheckBox* DBCheckBox_IMPRIMIR_ETQ_GANCHEIRA_PALLET = nullptr;
    db::Query* Q_UsuarioAlterarComportamento = nullptr;
    db::UpdateSql* Upd_UsuarioAlterarComportamento = nullptr;

private:
    void mostraComportamento();
    void opcaoEscolhida();
    void recarregaUsuarios();
    void incluiUsuario();
    void excluiUsuario();

    QButtonGroup* m_opcoes = nullptr;
};
