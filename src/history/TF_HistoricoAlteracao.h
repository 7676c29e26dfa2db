#pragma once

#include "framework/TF_EntryGrid5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace ui {
class DataGrid;
}

// A company's recorded changes, newest first, with the columns of the one
// selected, its row as it stood right after it, and "&Desfazer" to put it
// back. Read-only otherwise: the list has no new, change or delete.
class TF_HistoricoAlteracao : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    TF_HistoricoAlteracao(double codigoEmpresa, QWidget* owner = nullptr);

    // Turns "&Desfazer" off for a reason the caller knows (its hint says it).
    void impedeDesfazer(const QString& motivo);
    // How many changes were put back while the window was open.
    int desfeitas() const { return m_desfeitas; }

    // The quick filters; a field applies when it is left.
    QLineEdit* E_DataInicial = nullptr;
    QLineEdit* E_DataFinal = nullptr;
    QLineEdit* E_Usuario = nullptr;
    QComboBox* CB_Tabela = nullptr;
    QLineEdit* E_Coluna = nullptr;

    ui::DataGrid* DBGrid1 = nullptr;
    QTabWidget* PC_Detalhe = nullptr;
    db::Query* Q_Colunas = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QLabel* L_Registro = nullptr;
    QTableWidget* TW_Registro = nullptr;
    QToolButton* B_Desfazer = nullptr;

    // Reads the list again with the quick filters as they stand.
    void aplicaFiltroRapido();

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;

private:
    void B_DesfazerClick();
    void ativaDesfazer();
    void mostraDetalhe();
    void mostraRegistro();
    double idAtual() const;

    double m_codigoEmpresa;
    QString m_impedido;
    int m_desfeitas = 0;
};
