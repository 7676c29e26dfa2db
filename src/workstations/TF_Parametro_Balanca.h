#pragma once

#include "framework/TF_DetailGrid5.h"

#include <QList>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTabWidget;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class DatasetModel;
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DBRadioGroup;
} // namespace ui

class TF_ParametroBalancaItem;
class TF_ParametroBalancaRFIDDetalhe;

// "Estações de Trabalho": the editor of one workstation row of the list it is
// given (the detail editor's Q_Parametro_Balanca), reused for every
// workstation opened from that list. It owns the workstation's scale and
// antenna lists and their editors, which it opens only after the workstation
// row is stored, so that a child row always refers to a stored workstation.
class TF_Parametro_Balanca : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    // The company's workstations (parameter CODIGO_EMPRESA) with their update
    // object; the window's defaults and save rules are attached by the window.
    static db::Query* criaLista(QObject* parent);

    // `empresa` gives the company of the parameter row being edited: new
    // workstations belong to it and its classifier setting is read for it.
    TF_Parametro_Balanca(db::Query& Q_Parametro_Balanca, std::function<double()> empresa,
                         QWidget* owner);
    ~TF_Parametro_Balanca() override;

    // PLC rule: the tag edits and the device tabs follow the PLC check.
    void gerenciaPlc();

    // The data-bound control of a workstation column, or nullptr.
    QWidget* controleDoCampo(const QString& campo) const;

    db::Query& Q_Parametro_Balanca;
    db::Query* qryBalancaItem = nullptr;
    db::Query* Q_AntenaRFIDItem = nullptr;
    db::Query* Q_Desossa = nullptr;
    TF_ParametroBalancaItem* F_ParametroBalancaItem = nullptr;
    TF_ParametroBalancaRFIDDetalhe* F_ParametroBalancaRFIDDetalhe = nullptr;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TS_Geral = nullptr;
    QWidget* TS_Balanca = nullptr;
    QWidget* TS_Leitor = nullptr;
    QWidget* TS_Impressora = nullptr;
    QWidget* TS_LeitorPH = nullptr;
    QWidget* TS_EquipamentoClassificador = nullptr;
    QWidget* TS_LeitorRFID = nullptr;

    ui::DBEdit* edtCodigo = nullptr;
    QCheckBox* ckbTerminaSemPortaSeria = nullptr;
    ui::DBCheckBox* dbgComunicacaoPLC = nullptr;
    QList<ui::DBEdit*> edtTagsPlc;

    ui::DataGrid* grdBalanca = nullptr;
    ui::DatasetModel* DS_BalancaItem = nullptr;
    QToolButton* btnAdicionaBalancaItem = nullptr;
    QToolButton* btnAlteraBalancaItem = nullptr;
    QToolButton* btnExcluiBalancaItem = nullptr;

    ui::DBRadioGroup* cxDBRadioGroup1 = nullptr;
    ui::DBCheckBox* cxDBCheckBox1 = nullptr;
    ui::DBRadioGroup* cxDBRadioGroup2 = nullptr;
    QToolButton* bPsqStringInicioLeitor = nullptr;
    QToolButton* bPsqStringFimLeitor = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;

    QRadioButton* rdbImpressora1 = nullptr;
    QRadioButton* rdbImpressora2 = nullptr;
    QComboBox* cbxPortaImpressora = nullptr;  // one printer
    QComboBox* cbxPortaImpressora1 = nullptr; // first of two printers
    QComboBox* cbxPortaImpressora2 = nullptr; // second of two printers

    ui::DBCheckBox* ckbTerminalPossuiLeitorDePH = nullptr;
    ui::DBRadioGroup* rgTipoLeitorPH = nullptr;
    QToolButton* btnInicioDaStringLeitorPH = nullptr;
    QToolButton* btnFimDaStringLeitorPH = nullptr;

    ui::DBCheckBox* dbcTerminalUtilizaEquipClass = nullptr;

    ui::DBCheckBox* ckbUtilizaLeitorRFID = nullptr;
    ui::DataGrid* DbgAntenaRFIDItem = nullptr;
    ui::DatasetModel* DS_AntenaRFIDItem = nullptr;
    QToolButton* BtnAdicionaLeitorRFIDItem = nullptr;
    QToolButton* BtnAlteraLeitorRFIDItem = nullptr;
    QToolButton* BtnExcluiLeitorRFIDItem = nullptr;

protected:
    void FormShow() override;

private:
    enum class Operacao { Novo, Altera, Exclui };

    void criaGeral();
    void criaBalanca();
    void criaLeitor();
    void criaImpressora();
    void criaLeitorPH();
    void criaClassificador();
    void criaLeitorRFID();
    void criaBotaoCaptura(QToolButton*& botao, const QString& nome, const QString& campo);

    bool inserindo() const;
    bool alterando() const;
    void defaults(db::Dataset& linha);
    void regrasGravacao(db::Dataset& linha);

    void regraSemPortaSerial();
    void regraLeitor1();
    void regraLeitor2();
    void regraLeitorPH(bool ligado);
    void regraClassificador(bool ligado);
    void regraImpressora(int impressoras);
    void selecionaImpressoras(int impressoras);
    void trocaLeitorRFID();
    void capturaTeclas(const QString& campo);
    void operaLista(db::Query& lista, framework::TF_DetailGrid5& editor, Operacao operacao);
    void gravaPadrao(db::Query& lista, ui::DataGrid& grade, const QString& chave);
    void reabreLista(db::Query& lista);

    std::function<double()> m_empresa;
    QButtonGroup* m_impressoras = nullptr;
    QList<QWidget*> m_leitor1;
    QList<QWidget*> m_leitor2;
    QList<QWidget*> m_leitorPH;
    QList<QWidget*> m_classificador;
    QList<QWidget*> m_semPortaSerial;
};
