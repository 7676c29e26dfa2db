#pragma once

#include "detail/TF_ParametroDetalhe.h"
#include "framework/TF_EntryGrid5.h"

#include <QPointer>
#include <functional>

class QFrame;

namespace ui {
class DataGrid;
}

// The list of the production-parameter rows of all companies. Its buttons
// open the detail editor on the list's own dataset, created for that one use.
// A save can move the blocking hour of other companies' rows, so after one the
// list is read again.
class TF_Parametro : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_Parametro(QWidget* owner = nullptr);

    QFrame* Panel1 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    // The selected company's change history; Alt+H.
    QToolButton* B_Historico = nullptr;
    // Checks the current company's configuration.
    QToolButton* B_Verificar = nullptr;

    // The detail editor of the action being handled, or nullptr.
    TF_ParametroDetalhe* detalhe() const { return m_detalhe; }

    // Opens the row of `empresa` as "&Altera" does; `aoAbrir` runs on the
    // editor before it is shown. False when the list has no row of it.
    bool alteraEmpresa(qint64 empresa, const std::function<void(TF_ParametroDetalhe&)>& aoAbrir);

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;
    void B_NovoClick(QObject* sender) override;
    void B_AlteraClick(QObject* sender) override { B_NovoClick(sender); }
    void B_ExcluiClick(QObject* sender) override { B_NovoClick(sender); }

private:
    void MainTableBeforePost();
    void B_HistoricoClick();
    // Reads the list again and returns to the row that was current.
    void releLista();

    void B_VerificarClick();

    QPointer<TF_ParametroDetalhe> m_detalhe;
    std::function<void(TF_ParametroDetalhe&)> m_aoAbrir;
};
