#pragma once

#include "framework/TF_DetailGrid5.h"

#include <QList>
#include <QPair>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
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
class FormBuilder;
class DBRadioGroup;
} // namespace ui

// The workstation editor's controls and pages, laid out and bound to the
// workstation row and its scale and antenna lists. What the controls do is
// the editor's (TF_Parametro_Balanca).
class TF_Parametro_BalancaForm : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    db::Query& Q_Parametro_Balanca;
    db::Query* qryBalancaItem = nullptr;
    db::Query* Q_AntenaRFIDItem = nullptr;
    db::Query* Q_Desossa = nullptr;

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
    TF_Parametro_BalancaForm(db::Query& Q_Parametro_Balanca, QWidget* owner);

    // The controls each rule of the editor enables or greys together.
    QButtonGroup* m_impressoras = nullptr;
    QList<QWidget*> m_leitor1;
    QList<QWidget*> m_leitor2;
    QList<QWidget*> m_leitorPH;
    QList<QWidget*> m_classificador;
    QList<QWidget*> m_semPortaSerial;
    // Each key-capture button with the column it captures into.
    QList<QPair<QToolButton*, QString>> m_capturas;
    // Called when the user checks "Padrão" in the scale or antenna grid.
    std::function<void()> m_aoMarcarPadraoBalanca;
    std::function<void()> m_aoMarcarPadraoAntena;

private:
    ui::FormBuilder construtor(QWidget* pai, QFormLayout* formulario = nullptr);
    void criaGeral();
    void criaBalanca();
    void criaLeitor();
    void criaImpressora();
    void criaLeitorPH();
    void criaClassificador();
    void criaLeitorRFID();
    void criaBotaoCaptura(QToolButton*& botao, const QString& nome, const QString& campo);
};
