/*
 * The production-parameter list window on the entry-grid framework. The constructor wires the main
 * dataset's statements, the insert defaults and the validation before each post, and lays out the
 * grid and two extra buttons. New, change, delete and a grid double-click all go through
 * B_NovoClick, which opens a TF_ParametroDetalhe on the list's dataset and reads the list again
 * after a save. alteraEmpresa lets the configuration check reopen another company's row through
 * the same path, handing over a callback kept in m_aoAbrir for that one call. m_detalhe points at
 * the open editor so the validation can bring its tabs and field forward.
 */
#include "TF_Parametro.h"

#include "detail/TF_ParametroDetalhe.h"
#include "health/TF_VerificacaoConfiguracao.h"
#include "history/TF_HistoricoAlteracao.h"
#include "parameters/ParametroDefaults.h"
#include "parameters/ParametroStatements.h"
#include "parameters/ParametroValidacao.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/WaitCursor.h"

#include <QFrame>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

TF_Parametro::TF_Parametro(QWidget* owner) : framework::TF_EntryGrid5(owner)
{
    setObjectName(QStringLiteral("F_Parametro"));
    setWindowTitle(QStringLiteral("Parâmetros Módulo Produção"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(640, 420);

    MainTable->setSql(ParametroStatements::lista());
    MainTable->setKeyFields(QStringLiteral("ID_PARAMETROS"));
    UPD_MainTable->setDatabaseName(QStringLiteral("Data_Base"));
    UPD_MainTable->setSql(db::UpdateKind::Insert, ParametroStatements::insere());
    UPD_MainTable->setSql(db::UpdateKind::Modify, ParametroStatements::altera());
    UPD_MainTable->setSql(db::UpdateKind::Delete, ParametroStatements::exclui());
    // A row started by NovoRegistro already carries the defaults set here.
    MainTable->afterInsert.add([](db::Dataset& dataset) { ParametroDefaults::apply(dataset); });
    // The validation runs on every post of the dataset, editor open or not.
    MainTable->beforePost.add([this](db::Dataset&) { MainTableBeforePost(); });

    const Qt::Alignment centredTitle = Qt::AlignCenter;
    DS_MainTable->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código Empresa"), centredTitle},
        {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social "), centredTitle},
    });

    Panel1 = new QFrame(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    DBGrid1 = new ui::DataGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDatasetModel(DS_MainTable);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setColumnWidth(0, 110);
    connectTitleClick(DBGrid1);
    // A double-click opens the row as the change button does: B_NovoClick treats DBGrid1 like
    // B_Altera.
    ui::ErrorRouter::connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
                             [this] { B_NovoClick(DBGrid1); });

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(DBGrid1);
    clientLayout()->addWidget(Panel1);

    B_Historico = addToolButton(QStringLiteral("B_Historico"), QStringLiteral("&Histórico"),
                                QStringLiteral("Histórico de alterações da empresa"), B_Sair);
    onClick(B_Historico, [this] { B_HistoricoClick(); });
    B_Verificar = addToolButton(QStringLiteral("B_Verificar"), QStringLiteral("&Verificar"),
                                QStringLiteral("Verifica a configuração da empresa"), B_Sair);
    onClick(B_Verificar, [this] { B_VerificarClick(); });
    // Each caption gets its variants in three languages; applyTo then sets them on this window.
    siLang_F_EntryGrid5.add(QStringLiteral("B_Historico"), QStringLiteral("&Histórico"),
                            QStringLiteral("&Historial"), QStringLiteral("&History"));
    siLang_F_EntryGrid5.add(QStringLiteral("B_Verificar"), QStringLiteral("&Verificar"),
                            QStringLiteral("&Verificar"), QStringLiteral("&Verify"));
    siLang_F_EntryGrid5.applyTo(this);

    B_Localiza->hide();
    B_Print->hide();
    Imprime1->setVisible(false);
}

void TF_Parametro::FormShow()
{
    framework::TF_EntryGrid5::FormShow();
    B_LocalizaClick();
    // The window keeps the focus itself, or its activation would hand it to
    // the grid.
    setFocus(Qt::OtherFocusReason);
}

void TF_Parametro::MainTableAfterOpen()
{
    framework::TF_EntryGrid5::MainTableAfterOpen();
    // Applied after each open, including the reopen done by releLista.
    static const QList<QPair<QString, QString>> formatos{
        {QStringLiteral("PERCENTUAL_VARIACAO_PESO"), QStringLiteral("##,###,##0.00")},
        {QStringLiteral("PESO_MEDIO_PALLET"), QStringLiteral("##,###,##0.00")},
        {QStringLiteral("TARA_CARRETILHA"), QStringLiteral("##,###,##0.000")},
        {QStringLiteral("TARA_GANCHEIRA"), QStringLiteral("##,###,##0.0")},
        {QStringLiteral("LIMITE_PESO_MINIMO"), QStringLiteral("##,###,##0.00")},
        {QStringLiteral("LIMITE_PESO_MAXIMO"), QStringLiteral("##,###,##0.00")},
    };
    for (const auto& [campo, formato] : formatos)
        MainTable->fieldByName(campo)->setDisplayFormat(formato);
    // B_HistoricoClick checks again, since the dataset can become empty or closed after this.
    B_Historico->setEnabled(!MainTable->isEmpty());
}

void TF_Parametro::B_HistoricoClick()
{
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    TF_HistoricoAlteracao historico(
        MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asFloat(), this);
    // When the history dialog reports undone changes, the list is read again so it shows them.
    historico.showModal();
    if (historico.desfeitas() > 0)
        releLista();
}

void TF_Parametro::B_NovoClick(QObject* sender)
{
    // gravou records whether any commit other than a deletion happened while the editor lived.
    bool gravou = false;
    {
        const std::unique_ptr<TF_ParametroDetalhe> detalhe =
            std::make_unique<TF_ParametroDetalhe>(*MainTable, this);
        // m_detalhe is a QPointer, so it turns null once the editor is destroyed at the end of
        // this block.
        m_detalhe = detalhe.get();
        // exchange clears m_aoAbrir before calling it, so the callback runs once, for this editor
        // only.
        if (m_aoAbrir)
            std::exchange(m_aoAbrir, {})(*detalhe);
        // The editor's own OnCommit is chained, not replaced; a commit with exclusao false sets
        // gravou, a deletion leaves it as it was. gravou is captured by reference and outlives the
        // editor.
        detalhe->OnCommit = [&gravou, antes = detalhe->OnCommit](bool exclusao) {
            if (antes)
                antes(exclusao);
            gravou = gravou || !exclusao;
        };
        try {
            // Any other sender opens nothing, and the editor is simply destroyed.
            if (sender == B_Novo)
                detalhe->NovoRegistro(*MainTable);
            else if (sender == B_Altera || sender == DBGrid1)
                detalhe->AlteraRegistro(*MainTable);
            else if (sender == B_Exclui)
                detalhe->ExcluiRegistro(*MainTable, true);
        } catch (...) {
            // A row left half made by a failed start (its defaults) is no
            // row of the list.
            if (MainTable->state() == db::DatasetState::Insert ||
                MainTable->state() == db::DatasetState::Edit)
                MainTable->cancel();
            // A save that went through before the failure still refreshes the list before the
            // exception goes on.
            if (gravou)
                releLista();
            throw;
        }
    }
    // The list is read after the block, once the editor is destroyed.
    if (gravou)
        releLista();
}

bool TF_Parametro::alteraEmpresa(qint64 empresa,
                                 const std::function<void(TF_ParametroDetalhe&)>& aoAbrir)
{
    // locate makes the company's row current; when it fails nothing opens and false is returned.
    if (!MainTable->isActive() || !MainTable->locate(QStringLiteral("CODIGO_EMPRESA"), {empresa}))
        return false;
    // B_NovoClick takes the callback; clearing it on both exits also covers a failure before it is
    // taken.
    m_aoAbrir = aoAbrir;
    try {
        B_NovoClick(B_Altera);
    } catch (...) {
        m_aoAbrir = {};
        throw;
    }
    m_aoAbrir = {};
    return true;
}

void TF_Parametro::B_VerificarClick()
{
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    const qint64 empresa = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA"))->asInteger();
    TF_VerificacaoConfiguracao verificacao(
        empresa,
        [this](qint64 outra, const std::function<void(TF_ParametroDetalhe&)>& aoAbrir) {
            return alteraEmpresa(outra, aoAbrir);
        },
        this);
    verificacao.showModal();
}

void TF_Parametro::releLista()
{
    // No reread while a row is being edited or inserted or updates are pending, since closing
    // would drop them.
    if (MainTable->state() != db::DatasetState::Browse || MainTable->updatesPending())
        return;
    ui::WaitCursor espera;
    const db::Bookmark atual = MainTable->bookmark();
    MainTable->close();
    MainTable->open();
    // The old row is returned to only when its bookmark is non-zero and still valid after the
    // reopen; otherwise the row open gives stays current.
    if (atual != 0 && MainTable->bookmarkValid(atual))
        MainTable->gotoBookmark(atual);
}

void TF_Parametro::MainTableBeforePost()
{
    const ComportamentoPallet pallet =
        m_detalhe ? m_detalhe->comportamentoPallet() : ComportamentoPallet::NenhumSelecionado;
    ParametroValidacao::antesDeGravar(*MainTable, pallet, [this](const FalhaValidacao& falha) {
        // The editor, if still open, brings the failure's tabs and field forward.
        if (m_detalhe)
            m_detalhe->trazParaFrente(falha.abas(), falha.campo());
    });
}
