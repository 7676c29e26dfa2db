/*
 * Shows the rows of the inconsistency table in a grid and prints them through
 * RelatorioInconsistencia. The static ProcessaInconsistencias runs the whole cycle: it has the
 * database record the rows, shows the viewer modally when any exist, and then clears the table.
 * FormCreate wires the widgets, builds the query and opens it. B_ImprimeClick sends the report to
 * the default printer, or to a PDF file when there is none. The chooser slot lets callers replace
 * the file dialog with a function of their own.
 */
#include "TF_ProcessarContabilizacaoInconsistencia.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormatSettings.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "session/SharedDb.h"
#include "ui_TF_ProcessarContabilizacaoInconsistencia.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

// A single chooser shared by the process. It starts empty, which means the file dialog is used.
TF_ProcessarContabilizacaoInconsistencia::PdfFileChooser& chooserSlot()
{
    static TF_ProcessarContabilizacaoInconsistencia::PdfFileChooser chooser;
    return chooser;
}

// The dialog starts in the Documents folder with a default file name. A name without an extension
// gets ".pdf", so "relatorio" becomes "relatorio.pdf", while "a.txt" stays as it is. A cancelled
// dialog returns an empty name.
QString escolheArquivoPdf(QWidget* parent)
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString arquivo =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar relatório"),
                                     pasta + QStringLiteral("/Inconsistencias_Contabeis.pdf"),
                                     QStringLiteral("Arquivos PDF (*.pdf)"));
    if (!arquivo.isEmpty() && QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QStringLiteral(".pdf");
    return arquivo;
}

// Runs a PL/SQL block on a temporary query; database errors propagate to the caller.
void executa(const QString& bloco)
{
    db::TempQuery query;
    query->setSql(bloco);
    query->execSql();
}

QString dataDoServidor()
{
    // The value from DataHoraServidor goes through db::fromDayCount, and only its date part is
    // formatted.
    return ui::FormatSettings::dateToText(db::fromDayCount(DataHoraServidor()).date());
}

// A normal resizable window with title, system menu, minimise, maximise and close.
constexpr Qt::WindowFlags bordaRedimensionavel =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : ui::ModuleDialog(parent, bordaRedimensionavel),
      m_ui(std::make_unique<Ui::TF_ProcessarContabilizacaoInconsistencia>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    B_Imprime = m_ui->B_Imprime;
    B_Sair = m_ui->B_Sair;
    Grid_Inconsistencia = m_ui->Grid_Inconsistencia;
    Rodape_Empresa = m_ui->Rodape_Empresa;

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    // Escape triggers Sair1, whose handler clicks B_Sair, so both paths close the window the same
    // way.
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); });

    ui::ErrorRouter::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    ui::ErrorRouter::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    ui::ErrorRouter::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    // The grid shows DESCRICAO, the first 250 characters of the error text. The printed report
    // reads DESCRICAO_ERRO in full.
    Q_Inconsistencia =
        new db::Query(QStringLiteral("Data_Base"),
                      {QStringLiteral("select i.*,"),
                       QStringLiteral("substr(i.descricao_erro, 1, 250) descricao"),
                       QStringLiteral("from kavro_fis.inconsistencia_contabilizacao i"),
                       QStringLiteral("order by i.data,"), QStringLiteral("i.especie")},
                      this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    DS_Inconsistencia = new ui::DatasetModel(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataset(Q_Inconsistencia);
    DS_Inconsistencia->setColumns({{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa")},
                                   {QStringLiteral("DATA"), QStringLiteral("Data")},
                                   {QStringLiteral("CHAVE"), QStringLiteral("Chave")},
                                   {QStringLiteral("ESPECIE"), QStringLiteral("Espécie")},
                                   {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                                   {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    Grid_Inconsistencia->setDatasetModel(DS_Inconsistencia);
    Grid_Inconsistencia->horizontalHeader()->setStretchLastSection(true);
    // The query opens here, so the grid and the total are filled before the window is shown.
    Reabre();

    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The server's date read twice, as the period of the accounting run.
    const QString inicio = dataDoServidor();
    sPeriodoContabil = inicio + QStringLiteral(" a ") + dataDoServidor();
}

bool TF_ProcessarContabilizacaoInconsistencia::ProcessaInconsistencias(QWidget* owner)
{
    // Recording runs outside the try, so a failure here propagates before any viewer exists and
    // before anything is cleared.
    executa(QStringLiteral("BEGIN") +
            QStringLiteral("  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
            QStringLiteral("END;"));
    bool mostrado = false;
    std::exception_ptr falha;
    try {
        // The viewer is destroyed at the end of this block, before the table is cleared.
        const auto viewer = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(owner);
        viewer->Reabre();
        // With no rows the viewer is never shown and the result stays false, so Translate reports
        // the error normally.
        if (!viewer->Q_Inconsistencia->isEmpty()) {
            mostrado = true;
            viewer->showModal();
        }
    } catch (...) {
        falha = std::current_exception();
    }
    // The viewer is gone by now; the recorded rows go whatever happened.
    try {
        executa(QStringLiteral("BEGIN") +
                QStringLiteral("  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                QStringLiteral("  DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                QStringLiteral("END;"));
    } catch (...) {
        // A cleanup failure propagates only when the viewer step succeeded. Otherwise the viewer's
        // error is rethrown and the cleanup error is dropped.
        if (!falha)
            throw;
    }
    if (falha)
        std::rethrow_exception(falha);
    return mostrado;
}

void TF_ProcessarContabilizacaoInconsistencia::Reabre()
{
    // Closing first makes open run the query again and pick up rows recorded since the last open.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    Rodape_Empresa->setText(TotalRodape());
}

QString TF_ProcessarContabilizacaoInconsistencia::TotalRodape()
{
    QLocale locale;
    // Turning off OmitGroupSeparator keeps the thousands separator, so 1234 shows as "Total:
    // 1,234" or "Total: 1.234" depending on the locale.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return QStringLiteral("Total: ") + locale.toString(Q_Inconsistencia->recordCount());
}

void TF_ProcessarContabilizacaoInconsistencia::B_SairClick()
{
    close();
}

void TF_ProcessarContabilizacaoInconsistencia::Sair1Click()
{
    B_Sair->click();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio.empresa = sEmpresaContabil;
    Relatorio.periodo = sPeriodoContabil;
}

int TF_ProcessarContabilizacaoInconsistencia::Imprime(QPrinter& printer)
{
    ui::WaitCursor espera;
    // The company and period are copied in before every print, so the report always carries the
    // window's current labels.
    RelatorioBeforePrint();
    printer.setDocName(RelatorioInconsistencia::titulo());
    return Relatorio.print(printer, *Q_Inconsistencia);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    const QPrinterInfo impressora = QPrinterInfo::defaultPrinter();
    // The default printer is used directly, with no print dialog; the page count is not used.
    if (!impressora.isNull()) {
        QPrinter printer(impressora, QPrinter::HighResolution);
        Imprime(printer);
        return;
    }
    if (!ui::Prompt::confirm(semImpressora()))
        return;
    const PdfFileChooser& chooser = chooserSlot();
    // An installed chooser replaces the file dialog. An empty name from either one cancels the
    // print.
    const QString arquivo = chooser ? chooser(this) : escolheArquivoPdf(this);
    if (arquivo.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    Imprime(printer);
}

QString TF_ProcessarContabilizacaoInconsistencia::semImpressora()
{
    return QStringLiteral("Nenhuma impressora está instalada neste computador.\r"
                          "Deseja salvar o relatório em um arquivo PDF?");
}

TF_ProcessarContabilizacaoInconsistencia::PdfFileChooser
TF_ProcessarContabilizacaoInconsistencia::setPdfFileChooser(PdfFileChooser chooser)
{
    // The old chooser is moved out before the new one is installed, and the caller gets it back to
    // restore later.
    PdfFileChooser previous = std::move(chooserSlot());
    chooserSlot() = std::move(chooser);
    return previous;
}
