#pragma once

#include "AbaDetalhe.h"

#include <QList>

class CampoCodigo;
class QCheckBox;
class QGroupBox;
class QPushButton;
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

// The "Etiquetas" tab: label layouts, the two free SQL texts, the
// traceability mask, automatic printing, the multiple-label limit and the
// company's label-numbering list, whose rows are written as they are posted.
class AbaEtiquetas : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEtiquetas(TF_ParametroDetalhe& editor);

    void focaAoMostrar() override;
    void aoEntrar() override;
    void aoSair() override;

    // The column of the label-number grid whose value only the toggle changes.
    static constexpr int colunaImprimeEmpresa = 4;

    QGroupBox* GroupBox_Impressao = nullptr;
    QList<CampoCodigo*> camposCodigo;
    ui::DBEdit* DBEdit_PesoMedioPallet = nullptr;
    ui::DBEdit* DBEdit_Mascara = nullptr;
    QPushButton* B_HintRastreabilidade = nullptr;
    QCheckBox* CB_LimitarEtiquetasMultiplas = nullptr;
    ui::DBEdit* DBEdit_QuantidadeMaxEtiqMultipla = nullptr;
    QPushButton* B_SQLCodigoBarras = nullptr;
    QPushButton* B_SQLEtiquetaTendal = nullptr;

    QGroupBox* GroupBox_NumeroEtiqueta = nullptr;
    db::Query* qryParametroEtiqueta = nullptr;
    db::UpdateSql* UPD_ParametroEtiqueta = nullptr;
    ui::DatasetModel* modeloEtiqueta = nullptr;
    ui::DataGrid* DBGrid_NumeroEtiqueta = nullptr;
    QToolButton* B_Adiciona = nullptr;
    QToolButton* B_Modifica = nullptr;
    QToolButton* B_Exclui = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void criaCamposCodigo(QWidget* pai);
    void criaOutrosCampos(QWidget* pai);
    void criaListaNumeros(QWidget* pai);

    void carregaNumeros();
    void editaSql(bool tendal);
    void mostraAjudaMascara();
    void sincronizaLimite();
    void limiteMudou(bool marcado);

    void adiciona();
    void modifica();
    void exclui();
    // 1 becomes 0 and 0 becomes 1 on that row, posted at once; an empty cell stays.
    void alternaImprimeEmpresa(int linha);
    void focaGrade();
};
