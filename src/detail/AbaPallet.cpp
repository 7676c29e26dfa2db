/*
 * Builds the "Pallet" tab: bound check boxes for pallet assembly and hanger pallets, a three-way
 * radio group for whether the dismantling behaviour may be changed, and a read-only grid of the
 * company's authorised users. The user grid has its own query, and an UpdateSql supplies its
 * insert, modify and delete statements. The editor fills the radio group from
 * DESMONTAR_PALLET_COMP_PADRAO at its MostraComportamentoPallet show step, and it reopens the user
 * list for the current company at RecarregaUsuariosPallet. comportamento() reads the choice back.
 * The + and - buttons are enabled only while the "authorised only" option is checked, and each
 * checks alteration permission before it changes the list.
 */
#include "AbaPallet.h"

#include "DetalheStatements.h"
#include "PermissaoLista.h"
#include "PesquisaDetalhe.h"
#include "TF_ParametroDetalhe.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

} // namespace

AbaPallet::AbaPallet(TF_ParametroDetalhe& editor) : AbaDetalhe(editor, QStringLiteral("Pallet"))
{
    setObjectName(QStringLiteral("TS_Pallet"));
    auto* principal = new QVBoxLayout(this);

    auto* montagem = new QGroupBox(QStringLiteral("Montagem Pallet"), this);
    montagem->setObjectName(QStringLiteral("GB_MontagemPallet"));
    auto* colunaMontagem = new QVBoxLayout(montagem);
    // Each FormBuilder call receives the field name first and the caption second, and the
    // resulting check box is parented to the group that is passed in.
    DBCheckBox_UTILIZA_BLOQ_DESTINO_PALLET_OV = ui::FormBuilder(montagem).checkBox(
        QStringLiteral("UTILIZA_BLOQ_DESTINO_PALLET_OV"),
        QStringLiteral("Valida Destino Abate Pallet x Mercado Destino Ordem  Venda"));
    DBCheckBox_UTILIZA_PERMISSAO_PALLET_MISTO = ui::FormBuilder(montagem).checkBox(
        QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO"),
        QStringLiteral("Utiliza Permissão Para Montagem de Pallet Misto"));
    DBCheckBox_DESMONTAR_PALLET_LER_ETQ_EXP = ui::FormBuilder(montagem).checkBox(
        QStringLiteral("DESMONTAR_PALLET_LER_ETQ_EXP"),
        QStringLiteral("Desmontar Pallet Automaticamente ao ler uma das etiquetas "
                       "montadas na expedição"));
    colunaMontagem->addWidget(DBCheckBox_UTILIZA_BLOQ_DESTINO_PALLET_OV);
    colunaMontagem->addWidget(DBCheckBox_UTILIZA_PERMISSAO_PALLET_MISTO);
    colunaMontagem->addWidget(DBCheckBox_DESMONTAR_PALLET_LER_ETQ_EXP);

    auto* comportamento =
        new QGroupBox(QStringLiteral("Permite Alterar o comportamento?    "), montagem);
    comportamento->setObjectName(QStringLiteral("GB_Comportamento"));
    auto* colunaComportamento = new QVBoxLayout(comportamento);
    RB_ComportamentoSim =
        ui::FormBuilder(comportamento)
            .radioButton(QStringLiteral("RB_ComportamentoSim"), QStringLiteral("Sim"));
    RB_ComportamentoNao =
        ui::FormBuilder(comportamento)
            .radioButton(QStringLiteral("RB_ComportamentoNao"), QStringLiteral("Não"));
    RB_ComportamentoAutorizados =
        ui::FormBuilder(comportamento)
            .radioButton(QStringLiteral("RB_ComportamentoAutorizados"),
                         QStringLiteral("Sim, somente para funcionários autorizados"));
    // The group keeps the three radio buttons mutually exclusive. Its buttonClicked signal is the
    // only hook that updates the + and - buttons.
    m_opcoes = new QButtonGroup(this);
    m_opcoes->addButton(RB_ComportamentoSim);
    m_opcoes->addButton(RB_ComportamentoNao);
    m_opcoes->addButton(RB_ComportamentoAutorizados);
    colunaComportamento->addWidget(RB_ComportamentoSim);
    colunaComportamento->addWidget(RB_ComportamentoNao);
    colunaComportamento->addWidget(RB_ComportamentoAutorizados);

    // The authorised users come from a query of their own on "Data_Base", separate from the
    // parameter row. Because the update object is attached below, append, post and remove on this
    // query run the insert, modify and delete statements that are set here.
    Q_UsuarioAlterarComportamento = new db::Query(this);
    Q_UsuarioAlterarComportamento->setObjectName(QStringLiteral("Q_UsuarioAlterarComportamento"));
    Q_UsuarioAlterarComportamento->setDatabaseName(QStringLiteral("Data_Base"));
    Q_UsuarioAlterarComportamento->setSql(DetalheStatements::palletUsuarios());
    Upd_UsuarioAlterarComportamento = new db::UpdateSql(this);
    Upd_UsuarioAlterarComportamento->setObjectName(
        QStringLiteral("Upd_UsuarioAlterarComportamento"));
    Upd_UsuarioAlterarComportamento->setSql(db::UpdateKind::Insert,
                                            DetalheStatements::palletInsereUsuario());
    Upd_UsuarioAlterarComportamento->setSql(db::UpdateKind::Modify,
                                            DetalheStatements::palletAlteraUsuario());
    Upd_UsuarioAlterarComportamento->setSql(db::UpdateKind::Delete,
                                            DetalheStatements::palletExcluiUsuario());
    Q_UsuarioAlterarComportamento->setUpdateObject(Upd_UsuarioAlterarComportamento);
    PermissaoLista::protege(editor, *Q_UsuarioAlterarComportamento);

    auto* usuarios = new QHBoxLayout;
    auto* modelo = new ui::DatasetModel(this);
    modelo->setDataset(Q_UsuarioAlterarComportamento);
    // The id and company columns stay in the model so rows can carry them, but they are hidden.
    // Only USUARIO is shown.
    ui::DatasetModel::Column codigo{QStringLiteral("ID_PARAMETROS_USUARIO_PALLET"),
                                    QStringLiteral("Código")};
    codigo.visible = false;
    ui::DatasetModel::Column empresa{QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("Código Empresa")};
    empresa.visible = false;
    modelo->setColumns(
        {codigo, empresa, {QStringLiteral("USUARIO"), QStringLiteral("Usuários Autorizados")}});
    DBGrid_UsuarioAlterarComportamento = new ui::DataGrid(comportamento);
    DBGrid_UsuarioAlterarComportamento->setObjectName(
        QStringLiteral("DBGrid_UsuarioAlterarComportamento"));
    DBGrid_UsuarioAlterarComportamento->setDatasetModel(modelo);
    // The grid is read-only, so rows change only through the + and - buttons and their permission
    // checks.
    DBGrid_UsuarioAlterarComportamento->setReadOnly(true);
    DBGrid_UsuarioAlterarComportamento->horizontalHeader()->setStretchLastSection(true);
    usuarios->addWidget(DBGrid_UsuarioAlterarComportamento, 1);
    auto* botoes = new QVBoxLayout;
    B_IncluiUsuario = new QToolButton(comportamento);
    B_IncluiUsuario->setObjectName(QStringLiteral("B_IncluiUsuario"));
    B_IncluiUsuario->setText(QStringLiteral("+"));
    B_IncluiUsuario->setToolTip(QStringLiteral("Inclui Usuário Alterar Comportamento"));
    B_ExcluiUsuario = new QToolButton(comportamento);
    B_ExcluiUsuario->setObjectName(QStringLiteral("B_ExcluiUsuario"));
    B_ExcluiUsuario->setText(QStringLiteral("-"));
    B_ExcluiUsuario->setToolTip(QStringLiteral("Exclui Usuário  Alterar Comportamento"));
    botoes->addWidget(B_IncluiUsuario);
    botoes->addWidget(B_ExcluiUsuario);
    botoes->addStretch(1);
    usuarios->addLayout(botoes);
    colunaComportamento->addLayout(usuarios);
    colunaMontagem->addWidget(comportamento);
    principal->addWidget(montagem);

    auto* gancheira = new QGroupBox(QStringLiteral("Pallet de Gancheira"), this);
    gancheira->setObjectName(QStringLiteral("GB_PalletGancheira"));
    auto* colunaGancheira = new QVBoxLayout(gancheira);
    DBCheckBox_DESMONTAR_GANCHEIRA_AUTOMATIC = ui::FormBuilder(gancheira).checkBox(
        QStringLiteral("DESMONTAR_GANCHEIRA_AUTOMATIC"),
        QStringLiteral("Desmontar Gancheira Automaticamente ao ler a etiqueta de uma das "
                       "peças montadas"));
    DBCheckBox_IMPRIMIR_ETQ_GANCHEIRA_PALLET = ui::FormBuilder(gancheira).checkBox(
        QStringLiteral("IMPRIMIR_ETQ_GANCHEIRA_PALLET"),
        QStringLiteral("Imprimir Etiqueta Pallet ao Iniciar nova Gancheira"));
    colunaGancheira->addWidget(DBCheckBox_DESMONTAR_GANCHEIRA_AUTOMATIC);
    colunaGancheira->addWidget(DBCheckBox_IMPRIMIR_ETQ_GANCHEIRA_PALLET);
    principal->addWidget(gancheira);
    principal->addStretch(1);

    // No option chosen yet: nobody is listed as authorised.
    B_IncluiUsuario->setEnabled(false);
    B_ExcluiUsuario->setEnabled(false);

    // Qt emits buttonClicked for user clicks but not for setChecked. For that reason
    // mostraComportamento calls opcaoEscolhida itself.
    ui::ErrorRouter::connect(m_opcoes, &QButtonGroup::buttonClicked, this,
                             [this] { opcaoEscolhida(); });
    ui::ErrorRouter::connect(B_IncluiUsuario, &QToolButton::clicked, this,
                             [this] { incluiUsuario(); });
    ui::ErrorRouter::connect(B_ExcluiUsuario, &QToolButton::clicked, this,
                             [this] { excluiUsuario(); });

    // These handlers run when the editor reaches the named steps of its show sequence, not while
    // the tab is being built.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::MostraComportamentoPallet,
                     [this] { mostraComportamento(); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RecarregaUsuariosPallet,
                     [this] { recarregaUsuarios(); });
}

// The checks run in a fixed order. The exclusive group allows at most one checked button, so the
// order matters only in principle. NenhumSelecionado comes back when mostraComportamento found no
// known code and cleared every button.
ComportamentoPallet AbaPallet::comportamento() const
{
    if (RB_ComportamentoSim->isChecked())
        return ComportamentoPallet::Sim;
    if (RB_ComportamentoNao->isChecked())
        return ComportamentoPallet::Nao;
    if (RB_ComportamentoAutorizados->isChecked())
        return ComportamentoPallet::SomenteAutorizados;
    return ComportamentoPallet::NenhumSelecionado;
}

void AbaPallet::mostraComportamento()
{
    // The stored code maps as follows: "S" to Sim, "N" to Não and "P" to authorised only. Any
    // other value, including an empty one, yields nullptr. For example, "X" leaves all three
    // buttons unchecked and the + and - buttons disabled.
    const QString valor =
        parametros().fieldByName(QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO"))->asString();
    QRadioButton* escolhida = valor == QLatin1String("S")   ? RB_ComportamentoSim
                              : valor == QLatin1String("N") ? RB_ComportamentoNao
                              : valor == QLatin1String("P") ? RB_ComportamentoAutorizados
                                                            : nullptr;
    if (escolhida) {
        escolhida->setChecked(true);
    } else {
        // An exclusive group cannot be emptied button by button.
        m_opcoes->setExclusive(false);
        for (QAbstractButton* botao : m_opcoes->buttons())
            botao->setChecked(false);
        // Exclusivity is restored so that a later click again leaves exactly one button checked.
        m_opcoes->setExclusive(true);
    }
    // Without this call, the + and - buttons would keep the enabled state from the previously
    // shown record, because setChecked emits no click.
    opcaoEscolhida();
}

void AbaPallet::opcaoEscolhida()
{
    // Only the third option enables list changes. The grid itself stays loaded and visible under
    // the other options.
    const bool autorizados = RB_ComportamentoAutorizados->isChecked();
    B_IncluiUsuario->setEnabled(autorizados);
    B_ExcluiUsuario->setEnabled(autorizados);
}

void AbaPallet::recarregaUsuarios()
{
    // The query is closed first so that it re-runs with the company code of the record now shown.
    // The code is passed as a float parameter.
    Q_UsuarioAlterarComportamento->close();
    Q_UsuarioAlterarComportamento->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setFloat(editor().codigoEmpresa());
    Q_UsuarioAlterarComportamento->open();
}

void AbaPallet::incluiUsuario()
{
    // Permission is checked before the search dialog opens, so a user without it never gets to
    // pick a login.
    PermissaoLista::exigeAlteracao(editor());
    // The user search is built for the current company and opened with the arguments 1 and 2 and
    // the Iniciado operator. A null result means nothing was chosen, and the list is left
    // untouched.
    const QVariant login = PesquisaDetalhe::abre(
        editor(), DetalheStatements::palletPesquisaUsuario(editor().codigoEmpresa()), 1, 2,
        OperadorPesquisa::Iniciado);
    if (login.isNull())
        return;
    db::Query& lista = *Q_UsuarioAlterarComportamento;
    // The appended row gets a new id from the sequence, the company code and the chosen login, and
    // only then is it posted.
    lista.append();
    try {
        lista.fieldByName(QStringLiteral("ID_PARAMETROS_USUARIO_PALLET"))
            ->setValue(ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETROS_USUARIO_PALLET")));
        lista.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->setValue(editor().codigoEmpresa());
        lista.fieldByName(QStringLiteral("USUARIO"))->setValue(login.toString());
        lista.post();
    } catch (...) {
        // A row that was not written does not stay behind in the grid.
        lista.cancel();
        // The exception is rethrown after the cancel, so the failure still reaches whatever
        // handles errors for the click.
        throw;
    }
}

void AbaPallet::excluiUsuario()
{
    PermissaoLista::exigeAlteracao(editor());
    db::Query& lista = *Q_UsuarioAlterarComportamento;
    // A closed or empty list returns quietly, without asking for confirmation.
    if (!lista.isActive() || lista.isEmpty())
        return;
    if (!ui::Prompt::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    // The current grid row is removed. The list is then reopened so the grid shows what the table
    // holds for the company.
    lista.remove();
    recarregaUsuarios();
}
