/*
 * Builds the "Permissões" tab with two pages, one for releasing production programming and one for
 * production reversal (estorno). Each page has a ListaGravacaoImediata list with its own select,
 * insert, modify and delete statements. Each list also has an afterInsert handler that fills a new
 * row's sequence id, company and default type, plus a grid model and add and remove buttons. Both
 * lists are registered with the editor as satellite lists, counted as rows once their user column
 * is filled. The RecarregaPermissoes show step reopens both lists and their lookup sources for the
 * editor's company. Logins are always chosen through a PesquisaDetalhe search, and usuarioDaLinha
 * and exclui are shared by both pages.
 */
#include "AbaPermissoes.h"

#include "CampoCodigo.h"
#include "DetalheStatements.h"
#include "ListaGravacaoImediata.h"
#include "PesquisaDetalhe.h"
#include "TF_ParametroDetalhe.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "session/SharedDb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// These table names are passed to pesquisaUsuarioPermissao to build the user searches of each
// page. They are used exactly as written, including their different letter case.
const QString tabelaLiberacao = QStringLiteral("KAVRO_PCP.PARAMETRO_USUARIO_LIBERACAO");
const QString tabelaEstorno = QStringLiteral("kavro_pcp.parametro_usuario_estorno");

// A grid of the tab beside its add and remove buttons.
QWidget* gradeComBotoes(QWidget* pagina, ui::DataGrid* grade, QToolButton* adiciona,
                        QToolButton* exclui)
{
    // The grid and its buttons are wrapped in a margin-free widget. The grid takes all free width
    // (stretch 1), and the buttons stack at the top with the stretch below them.
    auto* linha = new QWidget(pagina);
    auto* layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grade, 1);
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(adiciona);
    botoes->addWidget(exclui);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    return linha;
}

} // namespace

AbaPermissoes::AbaPermissoes(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Permissões"))
{
    setObjectName(QStringLiteral("TS_Permissoes"));
    auto* layout = new QVBoxLayout(this);
    PageControl_Permissoes = new QTabWidget(this);
    PageControl_Permissoes->setObjectName(QStringLiteral("PageControl_Permissoes"));
    layout->addWidget(PageControl_Permissoes);

    // The two pages must be built first, because registraLista below dereferences Q_Permissoes and
    // Q_PermissoesEstornoProducao, which only these calls create.
    criaLiberacao();
    criaEstorno();

    // A permission is a row once it names its login.
    editor.registraLista(*Q_Permissoes, DBGrid_Permissoes,
                         ListasSatelite::preenchidos({QStringLiteral("USUARIO")}));
    editor.registraLista(*Q_PermissoesEstornoProducao, DBGrid_PermissoesEstorno,
                         ListasSatelite::preenchidos({QStringLiteral("usuario")}));
    // The reload runs at the editor's RecarregaPermissoes show step, so the lists follow the
    // company of the record being shown.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RecarregaPermissoes, [this] { recarrega(); });
}

void AbaPermissoes::criaLiberacao()
{
    // The page is created without a parent. addTab reparents it to the tab widget, which then owns
    // it.
    TS_LiberacaoProgramacao = new QWidget;
    TS_LiberacaoProgramacao->setObjectName(QStringLiteral("TS_LiberacaoProgramacao"));
    PageControl_Permissoes->addTab(TS_LiberacaoProgramacao,
                                   QStringLiteral("Liberação Programação Produção"));

    Q_Permissoes = new ListaGravacaoImediata(QStringLiteral("Q_Permissoes"),
                                             DetalheStatements::liberacoes(), this);
    Q_Permissoes->setStatements(DetalheStatements::liberacoesInsere(),
                                DetalheStatements::liberacoesAltera(),
                                DetalheStatements::liberacoesExclui());
    // Every new row gets a fresh sequence id, type "A" with its description, and the company,
    // whether the add button or usuarioDaLinha started it. The login is filled in later.
    Q_Permissoes->afterInsert.add([this](db::Dataset& lista) {
        lista.fieldByName(QStringLiteral("ID_PARAMETRO_USUARIO_LIBERACAO"))
            ->setValue(
                ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_USUARIO_LIBERACAO")));
        lista.fieldByName(QStringLiteral("TIPO_PERMISSAO"))->setValue(QStringLiteral("A"));
        lista.fieldByName(QStringLiteral("DESCRICAO_TIPO"))
            ->setValue(QStringLiteral("Liberar e Desabilitar Programação"));
        lista.fieldByName(QStringLiteral("CODIGO_EMPRESA"))->setValue(editor().codigoEmpresa());
    });

    // This is the lookup source for TIPO_PERMISSAO, mapping TIPO to DESCRICAO. It is reopened on
    // every recarrega.
    Q_TipoPermissaoProducao =
        new db::Query(QStringLiteral("Data_Base"), DetalheStatements::tiposLiberacao(), this);
    Q_TipoPermissaoProducao->setObjectName(QStringLiteral("Q_TipoPermissaoProducao"));

    using Coluna = ui::DatasetModel::Column;
    DS_Permissoes = new ui::DatasetModel(this);
    DS_Permissoes->setObjectName(QStringLiteral("DS_Permissoes"));
    DS_Permissoes->setDataset(Q_Permissoes);
    // The user cell is a read-only button cell, so a login can never be typed in; clicking the
    // cell runs usuarioLiberacao. The type cell is a lookup against Q_TipoPermissaoProducao.
    DS_Permissoes->setColumns(
        {Coluna{.field = QStringLiteral("USUARIO"),
                .title = QStringLiteral("Usuário"),
                .kind = ui::DatasetModel::CellKind::Button,
                .readOnly = true,
                .width = 200,
                .onButtonClick = [this] { usuarioLiberacao(); }},
         Coluna{.field = QStringLiteral("TIPO_PERMISSAO"),
                .title = QStringLiteral("Tipo Permissão"),
                .kind = ui::DatasetModel::CellKind::LookUp,
                .width = 300,
                .lookup = ui::LookupSource(Q_TipoPermissaoProducao, QStringLiteral("TIPO"),
                                           QStringLiteral("DESCRICAO"))}});
    DBGrid_Permissoes = new ui::DataGrid(TS_LiberacaoProgramacao);
    DBGrid_Permissoes->setObjectName(QStringLiteral("DBGrid_Permissoes"));
    DBGrid_Permissoes->setDatasetModel(DS_Permissoes);
    // The grid is left editable so the lookup cells can be changed in place. The user cell stays
    // read-only through its column setting.
    DBGrid_Permissoes->setReadOnly(false);

    B_AdicionaPermissao =
        ui::FormBuilder(TS_LiberacaoProgramacao)
            .toolButton(QStringLiteral("B_AdicionaPermissao"), QStringLiteral("Adiciona"),
                        QStringLiteral("Inclui Usuário Liberação Programação"));
    B_ExcluiPermissao =
        ui::FormBuilder(TS_LiberacaoProgramacao)
            .toolButton(QStringLiteral("B_ExcluiPermissao"), QStringLiteral("Exclui"),
                        QStringLiteral("Exclui Usuário Liberação Programação"));
    ui::ErrorRouter::connect(B_AdicionaPermissao, &QToolButton::clicked, this,
                             [this] { adicionaLiberacao(); });
    ui::ErrorRouter::connect(B_ExcluiPermissao, &QToolButton::clicked, this,
                             [this] { excluiLiberacao(); });

    auto* layout = new QVBoxLayout(TS_LiberacaoProgramacao);
    layout->addWidget(gradeComBotoes(TS_LiberacaoProgramacao, DBGrid_Permissoes,
                                     B_AdicionaPermissao, B_ExcluiPermissao));
}

void AbaPermissoes::criaEstorno()
{
    TS_EstornoProducao = new QWidget;
    TS_EstornoProducao->setObjectName(QStringLiteral("TS_EstornoProducao"));
    PageControl_Permissoes->addTab(TS_EstornoProducao, QStringLiteral("Estorno Produção"));

    Q_PermissoesEstornoProducao = new ListaGravacaoImediata(
        QStringLiteral("Q_PermissoesEstornoProducao"), DetalheStatements::estornos(), this);
    Q_PermissoesEstornoProducao->setStatements(DetalheStatements::estornosInsere(),
                                               DetalheStatements::estornosAltera(),
                                               DetalheStatements::estornosExclui());
    // The defaults "T" and "L" match the first entries that carregaListasFixas puts into the two
    // fixed lookup lists. Their descriptions are written into the row as well.
    Q_PermissoesEstornoProducao->afterInsert.add([this](db::Dataset& lista) {
        lista.fieldByName(QStringLiteral("id_parametro_usuario_estorno"))
            ->setValue(ProximoSequencial(QStringLiteral("KAVRO_PCP.SQ_PARAMETRO_USUARIO_ESTORNO")));
        lista.fieldByName(QStringLiteral("codigo_empresa"))->setValue(editor().codigoEmpresa());
        lista.fieldByName(QStringLiteral("tipo_permissao_estorno"))->setValue(QStringLiteral("T"));
        lista.fieldByName(QStringLiteral("permissao_estorno_descricao"))
            ->setValue(QStringLiteral("Permite Estornar qualquer Etiqueta"));
        lista.fieldByName(QStringLiteral("forma_leitura"))->setValue(QStringLiteral("L"));
        lista.fieldByName(QStringLiteral("forma_leitura_descricao"))
            ->setValue(QStringLiteral("Leitor"));
    });

    // Each fixed list is an in-memory dataset with a 2-character CODIGO and a 55-character
    // DESCRICAO. Its rows are filled in carregaListasFixas, not here.
    const auto listaFixa = [this](const QString& nome) {
        auto* lista = new db::MemDataset(this);
        lista->setObjectName(nome);
        lista->addField(QStringLiteral("CODIGO"), db::FieldType::Text, 2);
        lista->addField(QStringLiteral("DESCRICAO"), db::FieldType::Text, 55);
        return lista;
    };
    MT_TipoPermissaoEstorno = listaFixa(QStringLiteral("MT_TipoPermissaoEstorno"));
    MT_FormaLeitura = listaFixa(QStringLiteral("MT_FormaLeitura"));

    using Coluna = ui::DatasetModel::Column;
    DS_PermissoesEstornoProducao = new ui::DatasetModel(this);
    DS_PermissoesEstornoProducao->setObjectName(QStringLiteral("DS_PermissoesEstornoProducao"));
    DS_PermissoesEstornoProducao->setDataset(Q_PermissoesEstornoProducao);
    DS_PermissoesEstornoProducao->setColumns(
        {Coluna{.field = QStringLiteral("usuario"),
                .title = QStringLiteral("Usuário"),
                .kind = ui::DatasetModel::CellKind::Button,
                .readOnly = true,
                .width = 180,
                .onButtonClick = [this] { usuarioEstorno(); }},
         Coluna{.field = QStringLiteral("tipo_permissao_estorno"),
                .title = QStringLiteral("Tipo Permissão"),
                .kind = ui::DatasetModel::CellKind::LookUp,
                .width = 320,
                .lookup = ui::LookupSource(MT_TipoPermissaoEstorno, QStringLiteral("CODIGO"),
                                           QStringLiteral("DESCRICAO"))},
         Coluna{.field = QStringLiteral("forma_leitura"),
                .title = QStringLiteral("Forma"),
                .kind = ui::DatasetModel::CellKind::LookUp,
                .width = 180,
                .lookup = ui::LookupSource(MT_FormaLeitura, QStringLiteral("CODIGO"),
                                           QStringLiteral("DESCRICAO"))}});
    DBGrid_PermissoesEstorno = new ui::DataGrid(TS_EstornoProducao);
    DBGrid_PermissoesEstorno->setObjectName(QStringLiteral("DBGrid_PermissoesEstorno"));
    DBGrid_PermissoesEstorno->setDatasetModel(DS_PermissoesEstornoProducao);
    DBGrid_PermissoesEstorno->setReadOnly(false);

    B_AdicionaEstorno =
        ui::FormBuilder(TS_EstornoProducao)
            .toolButton(QStringLiteral("B_AdicionaEstorno"), QStringLiteral("Adiciona"),
                        QStringLiteral("Inclui Usuário Estorno Produção"));
    B_ExcluiEstorno = ui::FormBuilder(TS_EstornoProducao)
                          .toolButton(QStringLiteral("B_ExcluiEstorno"), QStringLiteral("Exclui"),
                                      QStringLiteral("Exclui Usuário  Estorno Produção"));
    ui::ErrorRouter::connect(B_AdicionaEstorno, &QToolButton::clicked, this,
                             [this] { adicionaEstorno(); });
    ui::ErrorRouter::connect(B_ExcluiEstorno, &QToolButton::clicked, this,
                             [this] { excluiEstorno(); });

    Label_LimiteTempoEstorno = new QLabel(
        QStringLiteral("Tempo limite para estornar última etiqueta gerada"), TS_EstornoProducao);
    // The time limit is bound by field name through FormBuilder and is not a column of the
    // reversal list. Its caption comes from the separate label, which is made its buddy.
    DBEdit_LimiteTempoEstorno = ui::FormBuilder(TS_EstornoProducao)
                                    .edit(QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA"),
                                          QString(), QStringLiteral("DBEdit_LimiteTempoEstorno"));
    DBEdit_LimiteTempoEstorno->setMaximumWidth(90);
    Label_LimiteTempoEstorno->setBuddy(DBEdit_LimiteTempoEstorno);
    Label_Segundos = new QLabel(QStringLiteral("segundos"), TS_EstornoProducao);

    auto* limite = new QHBoxLayout;
    limite->addWidget(Label_LimiteTempoEstorno);
    limite->addWidget(DBEdit_LimiteTempoEstorno);
    limite->addWidget(Label_Segundos);
    limite->addStretch(1);
    auto* layout = new QVBoxLayout(TS_EstornoProducao);
    // The grid row gets stretch 1, so the time-limit row keeps its own height at the bottom of the
    // page.
    layout->addWidget(gradeComBotoes(TS_EstornoProducao, DBGrid_PermissoesEstorno,
                                     B_AdicionaEstorno, B_ExcluiEstorno),
                      1);
    layout->addLayout(limite);
}

void AbaPermissoes::recarrega()
{
    // The wait cursor lasts for the whole scope, covering all four reloads.
    ui::WaitCursor espera;
    // The company is read once, so every list reloads for the same code.
    const double empresa = editor().codigoEmpresa();
    Q_Permissoes->recarrega(QStringLiteral("CODIGO_EMPRESA"), empresa);
    Q_TipoPermissaoProducao->close();
    Q_TipoPermissaoProducao->open();
    // The fixed lists are refilled before the reversal list reopens, so their codes are present
    // when the reversal rows are shown.
    carregaListasFixas();
    Q_PermissoesEstornoProducao->recarrega(QStringLiteral("codigo_empresa"), empresa);
}

void AbaPermissoes::carregaListasFixas()
{
    // Closing and reopening empties the list, so repeated reloads do not duplicate rows. Each
    // inner list is read as code at(0) and description at(1), so it needs at least two entries.
    // first() leaves the cursor on the first row.
    const auto carrega = [](db::MemDataset& lista, const QList<QStringList>& linhas) {
        lista.close();
        lista.open();
        for (const QStringList& linha : linhas) {
            lista.append();
            lista.fieldByName(QStringLiteral("CODIGO"))->setValue(linha.at(0));
            lista.fieldByName(QStringLiteral("DESCRICAO"))->setValue(linha.at(1));
            lista.post();
        }
        lista.first();
    };
    // Reversal types are "T" (any label) and "U" (only the last label generated). Read forms are
    // "L", "M" and "A".
    carrega(*MT_TipoPermissaoEstorno,
            {{QStringLiteral("T"), QStringLiteral("Permite Estornar qualquer Etiqueta")},
             {QStringLiteral("U"),
              QStringLiteral("Permite Estornar somente a última etiqueta gerada")}});
    carrega(*MT_FormaLeitura, {{QStringLiteral("L"), QStringLiteral("Leitor")},
                               {QStringLiteral("M"), QStringLiteral("Manual")},
                               {QStringLiteral("A"), QStringLiteral("Ambas (Leitor e Manual)")}});
}

QVariant AbaPermissoes::pesquisaUsuario(const QStringList& sql, OperadorPesquisa operador)
{
    // This is the search shared by both pages. It is opened with the arguments 2 and 2 and the
    // operator given by the caller.
    return PesquisaDetalhe::abre(editor(), sql, 2, 2, operador);
}

// The login of the row being edited, or of a new row when none is. Nothing
// chosen takes back a new row, whether started here or by the add button: a
// permission without its login is no row. A row the user was already editing
// keeps what was changed in it.
void AbaPermissoes::usuarioDaLinha(db::Dataset& lista, const QStringList& sql)
{
    // A row that is not being edited gets a fresh insert here, which fires afterInsert and fills
    // the page's defaults before the search opens.
    if (!lista.isEditing())
        lista.insert();
    try {
        const QVariant login = pesquisaUsuario(sql, OperadorPesquisa::Contendo);
        // An empty result cancels the row only when it is an insert. A row in Edit state returns
        // unchanged and stays in edit.
        if (login.isNull() || !login.isValid()) {
            if (lista.state() == db::DatasetState::Insert)
                lista.cancel();
            return;
        }
        lista.fieldByName(QStringLiteral("USUARIO"))->setValue(login);
        // The row is posted only after its login is set, so a posted row always names a user.
        lista.post();
    } catch (...) {
        // A row the database refused was posted and stays; one that was
        // never posted goes with the step that failed.
        if (lista.state() == db::DatasetState::Insert)
            lista.cancel();
        // The rethrow hands the failure on after the unposted row is cleaned up.
        throw;
    }
}

bool AbaPermissoes::exclui(db::Dataset& lista)
{
    // A new row still without its login is all the user meant to delete.
    if (!editor().postaLista(lista))
        return false;
    // With no rows left after the post, there is nothing to delete and no question is asked.
    if (lista.isEmpty())
        return false;
    // The confirmation text comes from the editor's language table under the key "IDS_0". The
    // method returns true only when a row was removed, so excluiEstorno reloads only then.
    if (!ui::Prompt::confirm(editor().siLang_F_DetailGrid5.text(QStringLiteral("IDS_0"))))
        return false;
    lista.remove();
    return true;
}

void AbaPermissoes::adicionaLiberacao()
{
    // Any pending row is posted first. The result is ignored, and a new empty row is inserted
    // regardless, with afterInsert defaults. The user then picks its login through the user cell.
    editor().postaLista(*Q_Permissoes);
    Q_Permissoes->insert();
    DBGrid_Permissoes->setFocus();
}

void AbaPermissoes::excluiLiberacao()
{
    // finishEditing commits the open cell editor into the row before exclui posts or deletes it.
    DBGrid_Permissoes->finishEditing();
    exclui(*Q_Permissoes);
}

void AbaPermissoes::usuarioLiberacao()
{
    DBGrid_Permissoes->finishEditing();
    // A login is searched with the Contendo operator for the release table of this company.
    usuarioDaLinha(*Q_Permissoes, DetalheStatements::pesquisaUsuarioPermissao(
                                      tabelaLiberacao, editor().codigoEmpresa(), false));
}

void AbaPermissoes::adicionaEstorno()
{
    DBGrid_PermissoesEstorno->finishEditing();
    // While the parameter record is being inserted or altered, it is saved with Grava and put back
    // into alteration with Altera. Unsaved record changes are therefore written at this point,
    // before the reversal row is added.
    if (editor().inserindo() || editor().alterando()) {
        editor().Grava();
        editor().Altera();
    }
    // Here the search comes before any row exists. Choosing nothing adds no row, unlike the
    // release page, where the add button inserts an empty row at once.
    const QVariant login = pesquisaUsuario(
        DetalheStatements::pesquisaUsuarioPermissao(tabelaEstorno, editor().codigoEmpresa(), true),
        OperadorPesquisa::Iniciado);
    if (login.isNull() || !login.isValid())
        return;
    db::Dataset& lista = *Q_PermissoesEstornoProducao;
    // The insert fires afterInsert, which fills the "T" and "L" defaults. Then the login is set
    // and the row is posted.
    lista.insert();
    try {
        lista.fieldByName(QStringLiteral("usuario"))->setValue(login);
        lista.post();
    } catch (...) {
        if (lista.state() == db::DatasetState::Insert)
            lista.cancel();
        throw;
    }
}

void AbaPermissoes::excluiEstorno()
{
    DBGrid_PermissoesEstorno->finishEditing();
    if (!exclui(*Q_PermissoesEstornoProducao))
        return;
    // After a removal, the list is reopened for the current company so the grid shows what the
    // table holds.
    Q_PermissoesEstornoProducao->recarrega(QStringLiteral("codigo_empresa"),
                                           editor().codigoEmpresa());
}

void AbaPermissoes::usuarioEstorno()
{
    DBGrid_PermissoesEstorno->finishEditing();
    // The reversal page uses the same per-row login search as the release page, but against the
    // reversal table.
    usuarioDaLinha(*Q_PermissoesEstornoProducao,
                   DetalheStatements::pesquisaUsuarioPermissao(tabelaEstorno,
                                                               editor().codigoEmpresa(), false));
}
