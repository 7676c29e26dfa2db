#pragma once

#include "Achado.h"
#include "framework/TF_Single_Form5.h"

#include <functional>

class QAction;
class QLabel;
class TF_ParametroDetalhe;

namespace db {
class MemDataset;
}
namespace ui {
class DataGrid;
class DatasetModel;
} // namespace ui

// Lists what the configuration check finds for one company. A double click or
// Enter on a finding opens the company's row in the detail editor with the
// finding's tab and field in front (a workstation's in its own editor); when
// the editor closes the check runs again.
class TF_VerificacaoConfiguracao : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    // Opens the company's row in the detail editor as the list's "&Altera"
    // does, running `aoMostrar` once the editor is shown; false when the list
    // has no row of that company.
    using AbreEditor = std::function<bool(
        qint64 empresa, const std::function<void(TF_ParametroDetalhe&)>& aoMostrar)>;

    TF_VerificacaoConfiguracao(qint64 empresa, AbreEditor abreEditor, QWidget* owner = nullptr);

    // Runs the check and lists its findings.
    void verifica();
    const QList<Achado>& achados() const { return m_achados; }
    // Opens the current finding in the editor.
    void abreAchado();

    QLabel* lblResumo = nullptr;
    db::MemDataset* MT_Achados = nullptr;
    ui::DatasetModel* DS_Achados = nullptr;
    ui::DataGrid* grdAchados = nullptr;
    QAction* Abrir1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Brings the finding's tab, field and workstation forward in the editor.
    void levaAoCampo(TF_ParametroDetalhe& editor, const Achado& achado);

    qint64 m_empresa;
    AbreEditor m_abreEditor;
    QList<Achado> m_achados;
};
