#pragma once

#include "TF_Parametro_BalancaForm.h"

#include <functional>

namespace ui {
class DataGrid;
}

class TF_ParametroBalancaItem;
class TF_ParametroBalancaRFIDDetalhe;

// "Estações de Trabalho": the editor of one workstation row of the list it is
// given (the detail editor's Q_Parametro_Balanca), reused for every
// workstation opened from that list. It owns the workstation's scale and
// antenna lists and their editors, which it opens only after the workstation
// row is stored, so that a child row always refers to a stored workstation.
class TF_Parametro_Balanca : public TF_Parametro_BalancaForm {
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

    TF_ParametroBalancaItem* F_ParametroBalancaItem = nullptr;
    TF_ParametroBalancaRFIDDetalhe* F_ParametroBalancaRFIDDetalhe = nullptr;

protected:
    void FormShow() override;

private:
    enum class Operacao { Novo, Altera, Exclui };

    void ligaRegras();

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
};
