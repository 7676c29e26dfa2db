/*
 * Declares the production tab of the parameter detail editor as an AbaDetalhe built from that
 * editor, with two private builders that each return one section widget. Its controls are public
 * pointers that start as null, so other code reaches them directly once they are assigned.
 * regraControleParadas ties the idle-time edit to the stoppage-control checkbox, and focaAoMostrar
 * overrides the base class's hook for focus when the tab is shown.
 */
#pragma once

#include "AbaDetalhe.h"

class CampoCodigo;
class QGroupBox;

namespace ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBMaskEdit;
class DBNumEdit;
class DBSpinEdit;
class DBTimeEdit;
} // namespace ui

// The "Produção" tab: production orders, the technical-sheet models and the
// service that blocks inactive products.
class AbaProducao : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaProducao(TF_ParametroDetalhe& editor);

    // "Tempo Ocioso" follows "Ativar Controle Paradas".
    void regraControleParadas();

    void focaAoMostrar() override;

    // Public so the editor and its rules can read and toggle these controls; any of them still
    // holding nullptr has not been created yet.
    ui::DBSpinEdit* DBSpinEdit_PERCENTUAL_VARIACAO_PESO = nullptr;
    ui::DBTimeEdit* DBTimeEdit_HORA_INICIO_DIA = nullptr;
    ui::DBNumEdit* DBNumEdit_TEMPO_OCIOSO_CTRL_PARADAS = nullptr;
    CampoCodigo* MotivoEstorno = nullptr;
    ui::DBEdit* DBEdit_DIAS_LIMITE_PROD_RETROATIVA = nullptr;
    ui::DBSpinEdit* DBSpinEdit_QUANTIDADE_SEGUNDA_VIA = nullptr;
    QGroupBox* GB_LayoutFichaTecnica = nullptr;
    ui::DBComboBox* DBComboBox_LAYOUT_FICHA_COMERCIAL = nullptr;
    ui::DBComboBox* DBComboBox_LAYOUT_FICHA_EXPORTACAO = nullptr;
    ui::DBComboBox* DBComboBox_LAYOUT_FICHA_FABRICA = nullptr;
    ui::DBComboBox* DBComboBox_LAYOUT_FICHA_PD = nullptr;

    ui::DBCheckBox* DBCheckBox_UTILIZA_CONTROLE_PARADAS = nullptr;
    ui::DBCheckBox* DBCheckBox_BLOQUEIO_PRODUTOS_INATIVOS = nullptr;

    // The group, months and reason for blocking inactive products, followed by the service group
    // that shows its job number, last and next run and run time.
    QGroupBox* GB_BloqueioInativos = nullptr;
    ui::DBEdit* DBEdit_QTDE_MESES_BLOQUEIO_PRODUTO = nullptr;
    CampoCodigo* MotivoBloqueio = nullptr;
    QGroupBox* GB_Servico = nullptr;
    ui::DBEdit* DBEdit_NUMERO_JOB_BLOQUEIO_PRODUTO = nullptr;
    ui::DBEdit* DBEdit_DESC_ULTIMA_EXEC_BLOQUEIO = nullptr;
    ui::DBEdit* DBEdit_DESC_PROXIMA_EXEC_BLOQUEIO = nullptr;
    ui::DBMaskEdit* DBMaskEdit_DESC_HR_EXECUCAO_BLOQUEIO = nullptr; // "Horário Execução"

private:
    // Each builder returns one section of the tab, the orders part and the inactive-product
    // blocking part.
    QWidget* criaOrdens();
    QWidget* criaBloqueio();
};
