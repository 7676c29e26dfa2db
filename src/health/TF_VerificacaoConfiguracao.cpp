/*
 * Lists one company's configuration findings in a read-only grid backed by an in-memory table.
 * Each row carries its position in m_achados, so the current row maps back to its Achado. Enter or
 * a double click opens the company in the detail editor through the AbreEditor callback. Once the
 * editor shows, levaAoCampo brings the finding's tabs, field or row forward. For a workstation
 * finding it also opens the workstation editor, and a LevaNaEstacao filter repeats the work there
 * once that editor shows. verifica runs on the first non-spontaneous show and again each time the
 * editor call returns.
 */
#include "TF_VerificacaoConfiguracao.h"

#include "VerificacaoConfiguracao.h"
#include "detail/AbaEstacoesTrabalho.h"
#include "detail/TF_ParametroDetalhe.h"
#include "platform/db/Field.h"
#include "platform/db/MemDataset.h"
#include "platform/db/Query.h"
#include "platform/ui/BoundControl.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "workstations/TF_Parametro_Balanca.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Hidden column of MT_Achados holding each row's position in m_achados; it is the only link from a
// grid row back to its finding.
const QString kIndice = QStringLiteral("INDICE");

// The key column of a list table: ID_ and the table's own name.
QString chaveDe(const QString& tabela)
{
    // Takes the part after the last dot, so "S.PARAMETRO_BALANCA" gives "ID_PARAMETRO_BALANCA"; a
    // name with no dot is used whole.
    return QStringLiteral("ID_") + tabela.section(QLatin1Char('.'), -1);
}

// Makes the page titled `titulo` of the first page control under `area`
// that has one the current page; the page, or nullptr.
QWidget* mostraPagina(QWidget* area, const QString& titulo)
{
    for (QTabWidget* paginas : area->findChildren<QTabWidget*>()) {
        for (int i = 0; i < paginas->count(); ++i) {
            // Ampersands are removed so a mnemonic title such as "&Geral" still matches "Geral".
            // The first match across all page controls wins, even when a later control has the
            // same title.
            if (paginas->tabText(i).remove(QLatin1Char('&')) == titulo) {
                paginas->setCurrentIndex(i);
                return paginas->widget(i);
            }
        }
    }
    return nullptr;
}

// The visible grid under `area` that lists rows keyed by `chave`, on the row
// `registro`, with the cursor in it.
bool focaLinha(QWidget* area, const QString& chave, qint64 registro)
{
    for (ui::DataGrid* grade : area->findChildren<ui::DataGrid*>()) {
        db::Dataset* lista = grade->datasetModel() ? grade->datasetModel()->dataset() : nullptr;
        // Skips a grid that has no dataset, a closed dataset, no key column, or is hidden in its
        // window; the first grid that remains takes the row.
        if (!lista || !lista->isActive() || !lista->findField(chave) ||
            !grade->isVisibleTo(area->window()))
            continue;
        // A grid that qualifies returns true whatever locate finds. A disabled grid still moves
        // its row but does not take the focus.
        lista->locate(chave, {registro});
        if (grade->isEnabled())
            grade->setFocus();
        return true;
    }
    return false;
}

void foca(QWidget* controle)
{
    // Null is ignored, so a failed lookup can be passed straight in. A disabled control, or one
    // that would be hidden in its window, is left without the focus.
    if (controle && controle->isEnabled() && controle->isVisibleTo(controle->window()))
        controle->setFocus();
}

// The control of the workstation editor where a finding's field is set.
QWidget* controleDaEstacao(TF_Parametro_Balanca& estacao, const QString& campo)
{
    // The serial-less checkbox and the printer ports are mapped by hand. The first printer's list
    // depends on the two-printer radio button, because each printer count has its own set of
    // lists.
    if (campo == QLatin1String("TERMINAL_SEM_PORTA_SERIAL"))
        return estacao.ckbTerminaSemPortaSeria;
    // The printer ports are chosen in unbound lists, one set per number of printers.
    if (campo == QLatin1String("PORTA_IMPRESSORA_1"))
        return estacao.rdbImpressora2->isChecked() ? estacao.cbxPortaImpressora1
                                                   : estacao.cbxPortaImpressora;
    if (campo == QLatin1String("PORTA_IMPRESSORA_2"))
        return estacao.cbxPortaImpressora2;
    // Otherwise the first control under PageControl1 bound to Q_Parametro_Balanca whose field name
    // matches, ignoring case; null when none matches.
    for (QWidget* widget : estacao.PageControl1->findChildren<QWidget*>()) {
        auto* controle = dynamic_cast<ui::BoundControl*>(widget);
        if (controle && controle->dataset() == &estacao.Q_Parametro_Balanca &&
            controle->fieldName().compare(campo, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

// Once the workstation editor is shown, brings the finding's page and field
// forward in it; then lets go.
class LevaNaEstacao : public QObject {
public:
    // Parented to the workstation editor, so it is destroyed with the editor if that editor never
    // shows. It watches the editor's own events for the first Show.
    LevaNaEstacao(TF_Parametro_Balanca& estacao, Achado achado)
        : QObject(&estacao), m_estacao(&estacao), m_achado(std::move(achado))
    {
        estacao.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        // The filter removes itself on the first Show, so later showings of the same editor bring
        // nothing forward.
        if (alvo == m_estacao && evento->type() == QEvent::Show) {
            m_estacao->removeEventFilter(this);
            // After the editor's own show steps, which choose its first field.
            QTimer::singleShot(0, m_estacao, [estacao = m_estacao, achado = m_achado] {
                if (!estacao)
                    return;
                // The first tab names the outer editor's workstation page, which is already in
                // front; only the remaining tabs are pages of this editor.
                for (const QString& titulo : achado.abas.mid(1))
                    mostraPagina(estacao, titulo);
                // A finding on the workstation row itself goes to a field. A finding on a list
                // row, such as a scale or antenna, is sought in a visible grid, and the field's
                // control takes the focus only when no grid qualifies.
                const bool lista = achado.tabela != QLatin1String("KAVRO_PCP.PARAMETRO_BALANCA") &&
                                   !achado.tabela.isEmpty();
                if (!lista || !focaLinha(estacao, chaveDe(achado.tabela), achado.registro))
                    foca(controleDaEstacao(*estacao, achado.campo));
            });
            // Deleted later, not at once, because Qt is still inside this filter call.
            deleteLater();
        }
        // Never consumes the event, so the editor's own show handling still runs.
        return false;
    }

private:
    QPointer<TF_Parametro_Balanca> m_estacao;
    Achado m_achado;
};

} // namespace

TF_VerificacaoConfiguracao::TF_VerificacaoConfiguracao(qint64 empresa, AbreEditor abreEditor,
                                                       QWidget* owner)
    : framework::TF_Single_Form5(owner), m_empresa(empresa), m_abreEditor(std::move(abreEditor))
{
    setObjectName(QStringLiteral("F_VerificacaoConfiguracao"));
    setWindowTitle(QStringLiteral("Verificação da Configuração"));
    // Adds the maximize button to the minimize button the base form already sets.
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1100, 420);

    lblResumo = new QLabel(clientArea());
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    clientLayout()->addWidget(lblResumo);

    // Rebuilt by verifica on each run. INDICE is left out of the model's columns below, so the
    // grid shows only the four text columns.
    MT_Achados = new db::MemDataset(this);
    MT_Achados->setObjectName(QStringLiteral("MT_Achados"));
    MT_Achados->addField(QStringLiteral("ACHADO"), db::FieldType::Text, 400);
    MT_Achados->addField(QStringLiteral("ABA"), db::FieldType::Text, 120);
    MT_Achados->addField(QStringLiteral("CAMPO"), db::FieldType::Text, 60);
    MT_Achados->addField(QStringLiteral("ESTACAO"), db::FieldType::Text, 60);
    MT_Achados->addField(kIndice, db::FieldType::Integer);

    DS_Achados = new ui::DatasetModel(this);
    DS_Achados->setObjectName(QStringLiteral("DS_Achados"));
    DS_Achados->setDataset(MT_Achados);
    DS_Achados->setReadOnly(true);
    DS_Achados->setColumns(
        {{.field = QStringLiteral("ACHADO"), .title = QStringLiteral("Achado")},
         {.field = QStringLiteral("ABA"), .title = QStringLiteral("Aba")},
         {.field = QStringLiteral("CAMPO"), .title = QStringLiteral("Campo")},
         {.field = QStringLiteral("ESTACAO"), .title = QStringLiteral("Estação")}});

    grdAchados = new ui::DataGrid(clientArea());
    grdAchados->setObjectName(QStringLiteral("grdAchados"));
    grdAchados->setDatasetModel(DS_Achados);
    grdAchados->setReadOnly(true);
    grdAchados->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAchados->horizontalHeader()->setStretchLastSection(true);
    // The finding's text gets the wide first column; the last column stretches to fill the rest.
    grdAchados->setColumnWidth(0, 480);
    clientLayout()->addWidget(grdAchados, 1);

    // Enter on the grid opens the finding instead of moving to the next column.
    Abrir1 = new QAction(QStringLiteral("&Abrir"), this);
    Abrir1->setObjectName(QStringLiteral("Abrir1"));
    Abrir1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // WidgetShortcut makes Return and Enter open a finding only while the grid has the focus,
    // leaving Enter handling elsewhere in the form alone.
    Abrir1->setShortcutContext(Qt::WidgetShortcut);
    grdAchados->addAction(Abrir1);
    ui::ErrorRouter::connect(Abrir1, &QAction::triggered, this, [this] { abreAchado(); });
    ui::ErrorRouter::connect(grdAchados, &QAbstractItemView::doubleClicked, this,
                             [this] { abreAchado(); });
}

void TF_VerificacaoConfiguracao::showEvent(QShowEvent* event)
{
    framework::TF_Single_Form5::showEvent(event);
    // A spontaneous show, such as restoring a minimized window, does not run the check again; only
    // a show the program causes does.
    if (event->spontaneous())
        return;
    // verifica runs through ErrorRouter::run, and the grid takes the focus afterwards.
    ui::ErrorRouter::run([this] { verifica(); });
    grdAchados->setFocus();
}

void TF_VerificacaoConfiguracao::verifica()
{
    ui::WaitCursor espera;
    // The current row's INDICE, read before the table is rebuilt; 0 when the table is closed or
    // empty.
    const int atual = MT_Achados->isActive() && !MT_Achados->isEmpty()
                          ? int(MT_Achados->fieldByName(kIndice)->asInteger())
                          : 0;
    m_achados = VerificacaoConfiguracao().verifica(m_empresa);
    MT_Achados->close();
    MT_Achados->open();
    for (int i = 0; i < m_achados.size(); ++i) {
        const Achado& achado = m_achados.at(i);
        MT_Achados->append();
        MT_Achados->fieldByName(QStringLiteral("ACHADO"))->setValue(achado.texto);
        MT_Achados->fieldByName(QStringLiteral("ABA"))->setValue(achado.abasTexto());
        MT_Achados->fieldByName(QStringLiteral("CAMPO"))->setValue(achado.campo);
        MT_Achados->fieldByName(QStringLiteral("ESTACAO"))->setValue(achado.estacao);
        // Row i gets INDICE i, tying it to m_achados.at(i).
        MT_Achados->fieldByName(kIndice)->setValue(i);
        MT_Achados->post();
    }
    MT_Achados->first();
    // The finding looked at before stays current when it is still there.
    if (atual > 0 && atual < m_achados.size())
        MT_Achados->locate(kIndice, {atual});
    lblResumo->setText(
        m_achados.isEmpty()
            ? QStringLiteral("Empresa %1: nenhum problema encontrado.").arg(m_empresa)
            : QStringLiteral("Empresa %1: %2 problema(s) encontrado(s). Duplo clique ou Enter "
                             "abre o campo no editor.")
                  .arg(m_empresa)
                  .arg(m_achados.size()));
}

void TF_VerificacaoConfiguracao::abreAchado()
{
    // With nothing listed there is nothing to open.
    if (!MT_Achados->isActive() || MT_Achados->isEmpty())
        return;
    const int indice = int(MT_Achados->fieldByName(kIndice)->asInteger());
    // Guards against an INDICE that no longer fits m_achados.
    if (indice < 0 || indice >= m_achados.size())
        return;
    // A copy, which the editor callback then captures by value, so the finding outlives the
    // rebuild of m_achados in verifica below.
    const Achado achado = m_achados.at(indice);
    // This kind has no parameter row to open, so only a message is shown and the check is not
    // rerun.
    if (achado.tipo == Achado::Tipo::ListaSemParametro) {
        ui::Prompt::warning(QStringLiteral("A empresa %1 não tem linha de parâmetros: crie a "
                                           "linha na lista de parâmetros ou apague os registros "
                                           "que sobraram.")
                                .arg(achado.empresa));
        return;
    }
    // A finding with company 0 falls back to the company this window checks.
    const qint64 empresa = achado.empresa != 0 ? achado.empresa : m_empresa;
    // An empty m_abreEditor counts as not opened, and a false result from it shows the
    // missing-company message.
    const bool abriu =
        m_abreEditor && m_abreEditor(empresa, [this, achado](TF_ParametroDetalhe& editor) {
            // After the editor's own show steps, which choose its first tab and field.
            QPointer<TF_ParametroDetalhe> alvo(&editor);
            // The QPointer drops the call if the editor was destroyed before the timer fires.
            // levaAoCampo runs through ErrorRouter::run, so its errors are routed like those of
            // the other actions.
            QTimer::singleShot(0, &editor, [this, alvo, achado] {
                if (alvo)
                    ui::ErrorRouter::run([&] { levaAoCampo(*alvo, achado); });
            });
        });
    if (!abriu) {
        ui::Prompt::warning(
            QStringLiteral("A empresa %1 não está na lista de parâmetros.").arg(empresa));
        return;
    }
    // The check runs again once the editor call returns, so fixes made there show in the list. The
    // finding looked at before stays current while its index still fits.
    verifica();
}

void TF_VerificacaoConfiguracao::levaAoCampo(TF_ParametroDetalhe& editor, const Achado& achado)
{
    // Company-level findings. With no table, the editor selects the tabs and focuses the field.
    // With a list table, only the tabs are selected and the list row is sought by its key.
    if (achado.idEstacao == 0) {
        if (achado.tabela.isEmpty()) {
            editor.trazParaFrente(achado.abas, achado.campo);
            return;
        }
        editor.trazParaFrente(achado.abas, {});
        focaLinha(&editor, chaveDe(achado.tabela), achado.registro);
        return;
    }
    // Workstation findings: only the outer workstation tab is selected here, because the inner tab
    // belongs to the workstation editor.
    editor.trazParaFrente(achado.abas.mid(0, 1), {});
    AbaEstacoesTrabalho* aba = editor.TS_EstacoesTrabalho;
    // If the workstation row no longer exists, the workstation tab is left in front without
    // opening anything.
    if (!aba->Q_Parametro_Balanca->locate(QStringLiteral("ID_PARAMETRO_BALANCA"),
                                          {achado.idEstacao}))
        return;
    // locate has already made the workstation current, so the list takes the focus on that row.
    foca(aba->grdEstacoes);
    // A planner changes a workstation in its own editor, opened from the tab.
    if (!aba->b_alteraEstacao->isEnabled())
        return;
    // Gone with the editor's show; should the editor refuse to open, it must
    // not act on a later opening.
    QPointer<LevaNaEstacao> leva = new LevaNaEstacao(*aba->F_Parametro_Balanca, achado);
    aba->b_alteraEstacao->click();
    // leva is a QPointer, so when the filter has already deleted itself after the Show, data() is
    // null and this delete does nothing.
    delete leva.data();
}
