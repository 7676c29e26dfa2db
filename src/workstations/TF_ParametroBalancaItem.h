#pragma once

#include "framework/TF_DetailGrid5.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace db {
class Dataset;
class Query;
} // namespace db

namespace ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBLookupCombo;
class DBRadioGroup;
class DBSpinEdit;
} // namespace ui

// The editor of one scale of a workstation, reused for every scale of the
// workstation editor that owns it.
class TF_ParametroBalancaItem : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // The scale list of a workstation ("qryBalancaItem", parameter
    // ID_PARAMETRO_BALANCA) with its update object, defaults and checks.
    static db::Query* criaLista(QObject* parent);

    TF_ParametroBalancaItem(db::Query& qryBalancaItem, QWidget* owner);

    // Shows the configuration page of a routine: 'G' the generic one, any
    // other character (none included) the fixed one; then the link's page.
    void habilitaConfiguracao(QChar tipo);

    // The scale model catalogue the "Balança" list offers.
    db::Query* qryBalanca = nullptr;

    ui::DBEdit* edtCodigo = nullptr;
    ui::DBLookupCombo* cmbBalanca = nullptr;
    ui::DBEdit* edtDescricao = nullptr;
    ui::DBEdit* edtSleep = nullptr;
    ui::DBEdit* edtMascaraPeso = nullptr;
    ui::DBRadioGroup* DBRG_Comunicacao = nullptr;

    QTabWidget* pgcConfiguracao = nullptr;
    QWidget* tsConfiguracaoFixa = nullptr;
    QWidget* tsConfiguracaoGenerica = nullptr;
    QWidget* tsComunicacaoSerial = nullptr;
    QWidget* tsComunicacaoRede = nullptr;

    // "Comunicação Serial"
    ui::DBComboBox* cmbPorta = nullptr;
    ui::DBComboBox* cmbBitsSegundos = nullptr;
    ui::DBComboBox* cmbBitsDados = nullptr;
    ui::DBComboBox* cmbParidade = nullptr;
    ui::DBComboBox* cmbBitsParada = nullptr;
    ui::DBComboBox* cmbControleFluxo = nullptr;
    ui::DBCheckBox* chkDetectarPortaSerial = nullptr;

    // "Comunicação Rede"
    ui::DBEdit* edtIP = nullptr;
    ui::DBEdit* edtIPPorta = nullptr;

    // Generic routine
    ui::DBEdit* edtInicioStringGenerica = nullptr;
    ui::DBEdit* edtFimStringGenerica = nullptr;
    ui::DBEdit* edtTamanhoBuffer = nullptr;
    ui::DBRadioGroup* cxDBProtocoloCapturaPeso = nullptr;
    ui::DBEdit* edtPosicaoEstabGenerica = nullptr;
    ui::DBEdit* edtCaracterEstabGenerica = nullptr;
    ui::DBEdit* edtPosicaoPesoGenerica = nullptr;
    ui::DBEdit* edtTamanhoPesoGenerica = nullptr;
    ui::DBSpinEdit* spnCasasDecimaisPeso = nullptr;
    ui::DBCheckBox* chkEnviaPeso = nullptr;
    ui::DBEdit* edtPosicaoInicioSeqPesagem = nullptr;
    ui::DBEdit* edtTamanhoSeqPesagem = nullptr;
    ui::DBCheckBox* chkUtilizaEstabilizacaoGenerica = nullptr;
    QLabel* lblQuantidadeVerificacaoGenerica = nullptr;
    ui::DBEdit* edtQuantidadeVerificacaoGenerica = nullptr;
    QLabel* lblComandoLeitura = nullptr;
    ui::DBEdit* edtComandoLeitura = nullptr;

    // Fixed routine
    ui::DBEdit* edtInicioStringFixa = nullptr;
    ui::DBEdit* edtFimStringFixa = nullptr;
    ui::DBEdit* edtPosicaoEstabFixa = nullptr;
    ui::DBEdit* edtCaracterEstabFixa = nullptr;
    ui::DBEdit* edtCaracterZerada = nullptr;
    ui::DBEdit* edtPosicaoPesoFixa = nullptr;
    ui::DBEdit* edtTamanhoPesoFixa = nullptr;
    ui::DBEdit* edtNumeroDecimaisFixa = nullptr;
    ui::DBCheckBox* chkUtilizaEstabilizacaoFixa = nullptr;
    ui::DBEdit* edtQuantidadeVerificacaoFixa = nullptr;
    ui::DBEdit* edtVariacaoPeso = nullptr;
    ui::DBRadioGroup* rgIntervaloPeso = nullptr;
    ui::DBCheckBox* chkArmazenaBuffer = nullptr;

protected:
    void FormShow() override;
    void B_NovoClick() override;

private:
    void montaTela();
    void cmbBalancaPropertiesCloseUp();
    void cxDBProtocoloCapturaPesoClick();
    void chkEnviaPesoClick();
    void DBRG_ComunicacaoClick();

    db::Query& m_lista;
};
