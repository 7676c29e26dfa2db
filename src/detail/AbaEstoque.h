#pragma once

#include "AbaDetalhe.h"

#include <QHash>
#include <QList>

class CampoCodigo;
class QGridLayout;
class QGroupBox;
class QTabWidget;

namespace ui {
class DBCheckBox;
class DBEdit;
} // namespace ui

// The "Estoque" tab: the stock movement type of every production flow, and
// how inventory counting and box addressing behave. A movement type set for a
// company is locked while the editor is open on that row; a new row starts
// with all of them open.
class AbaEstoque : public AbaDetalhe {
    Q_OBJECT
public:
    explicit AbaEstoque(TF_ParametroDetalhe& editor);

    // The code field of a movement-type column (nullptr for any other column).
    CampoCodigo* campo(const QString& coluna) const;
    // Every movement-type code field, in the order of the tab's table.
    const QList<CampoCodigo*>& campos() const { return m_campos; }
    // Whether the lock rule covers the column.
    bool travavel(const QString& coluna) const;

    // Filled movement types are locked; the expedition cold-loss fields follow
    // their flag (locked altogether on a row being changed with the flag on).
    void aplicaTrava();
    // After "&Novo": every movement type open again.
    void destrava();
    // The expedition cold-loss adjustment types follow their check box.
    void regraQuebraFrioExpedicao();
    // The days before expiry follow the expired-product alert check box.
    void regraProdutoVencido();
    // The check boxes that may be set only while the row is new.
    void habilitaSomenteNovo();

    void focaAoMostrar() override;

    QGroupBox* GB_TiposMovimento = nullptr;
    QTabWidget* PageControl_TiposMovimento = nullptr;
    QTabWidget* PageControl_Expedicao = nullptr;
    QGroupBox* GB_Inventario = nullptr;
    QGroupBox* GB_Enderecamento = nullptr;

    ui::DBCheckBox* DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO = nullptr;
    ui::DBCheckBox* DBCheckBox_UTILIZA_PALLET_INVENTARIO = nullptr;
    ui::DBCheckBox* DBCheckBox_UTILIZA_DATA_BASE_INVENTARIO = nullptr;
    ui::DBCheckBox* DBCheckBox_PERMITE_LEITURA_PALLET_INVENT = nullptr;
    ui::DBCheckBox* DBCheckBox_PRODUTO_VENCIDO_INVENTARIO = nullptr;
    ui::DBEdit* DBEdit_DIAS_AVENCER_INVENTARIO = nullptr;
    ui::DBCheckBox* DBCheckBox_INFORMAR_ENDERECO = nullptr;
    ui::DBCheckBox* DBCheckBox_INFORMA_CAMARA_ENDERECAMENTO = nullptr;
    ui::DBCheckBox* DBCheckBox_NAO_UTILIZA_SAIDA_ENDER = nullptr;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void criaPaginas();
    void criaCampos();
    void criaInventario();
    void criaEnderecamento();
    QGridLayout* grade(const QString& lugar) const;
    void redescreve(CampoCodigo* campo);
    void limpa(const QString& coluna);

    QHash<QString, QGridLayout*> m_grades;
    QList<CampoCodigo*> m_campos;
    QHash<QString, CampoCodigo*> m_porColuna;
    QList<CampoCodigo*> m_travaveis;
    QList<CampoCodigo*> m_balanco; // described again when the cursor enters them
};
