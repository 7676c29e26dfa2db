#pragma once

#include "RelatorioInconsistencia.h"
#include "platform/ui/ModuleDialog.h"

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QToolButton;

namespace db {
class Query;
}
namespace ui {
class DataGrid;
class DatasetModel;
} // namespace ui
namespace Ui {
class TF_ProcessarContabilizacaoInconsistencia;
}

// The viewer of the accounting inconsistencies an online-accounting error left
// in KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO, from which they can be printed.
class TF_ProcessarContabilizacaoInconsistencia : public ui::ModuleDialog {
    Q_OBJECT
public:
    // Asked for the PDF file to write when the computer has no printer; an
    // empty name gives up.
    using PdfFileChooser = std::function<QString(QWidget* parent)>;

    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Has the database record the inconsistencies of the accounting error just
    // raised, shows them when there are any, then clears them whatever
    // happened. True when the viewer was shown. When recording fails, the
    // error propagates and nothing is cleared.
    static bool ProcessaInconsistencias(QWidget* owner);

    // "&Imprime": to the default printer, or, where there is none, to a PDF
    // file if the user wants one.
    void B_ImprimeClick();
    void B_SairClick();
    void Sair1Click();
    void RelatorioBeforePrint();

    // Prints Relatorio onto an already set-up printer; returns its page count.
    int Imprime(QPrinter& printer);

    // The footer under "Empresa": "Total:" and the number of rows.
    QString TotalRodape();

    // Replaces the file dialog; an empty chooser restores it. Returns the
    // chooser installed before.
    static PdfFileChooser setPdfFileChooser(PdfFileChooser chooser);
    static QString semImpressora();

    db::Query* Q_Inconsistencia = nullptr;
    ui::DatasetModel* DS_Inconsistencia = nullptr;
    ui::DataGrid* Grid_Inconsistencia = nullptr;
    QLabel* Rodape_Empresa = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction* Sair1 = nullptr;
    RelatorioInconsistencia Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

private:
    void FormCreate();
    void Reabre();

    std::unique_ptr<Ui::TF_ProcessarContabilizacaoInconsistencia> m_ui;
};
