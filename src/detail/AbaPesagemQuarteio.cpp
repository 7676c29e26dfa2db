/*
 * Builds the "Pesagem Quarteio" tab: data-bound controls for the quarter weighing columns of the
 * parameter row, a code field with a lookup for the label layout, and a grid of the products that
 * print a label. That grid reads Q_ProdutoImpressao, and marcaProduto changes a product's flag in
 * the database directly. The value of RG_ImpressaoEtiquetas drives the grid: regraImpressao shows
 * the product panel only for value "2". It reloads the list at once if the tab is visible;
 * otherwise it sets m_produtosPendentes so that showEvent loads the list later. Adding or removing
 * products runs one marcaProduto per code and then reopens the query.
 */
#include "AbaPesagemQuarteio.h"

#include "CampoCodigo.h"
#include "DetalheStatements.h"
#include "PermissaoLista.h"
#include "PesquisaDetalhe.h"
#include "TF_ParametroDetalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Prompt.h"
#include "session/SharedDb.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

} // namespace

AbaPesagemQuarteio::AbaPesagemQuarteio(TF_ParametroDetalhe& editor)
    : AbaDetalhe(editor, QStringLiteral("Pesagem Quarteio"))
{
    setObjectName(QStringLiteral("TS_PesagemQuarteio"));
    auto* principal = new QVBoxLayout(this);

    auto* linhaLayout = new QHBoxLayout;
    linhaLayout->addWidget(new QLabel(QStringLiteral("Layout Etiqueta"), this));
    CampoCodigo::Definicao layout;
    layout.campo = QStringLiteral("LAYOUT_QUARTEIO");
    layout.campoDescricao = QStringLiteral("DESCRICAO_LAYOUT_QUARTEIO");
    // The lambda reads the editor's company code when it is called, not when the tab is built, so
    // the search follows the company of that moment.
    layout.montaPesquisa = [this] {
        return DetalheStatements::quarteioPesquisaLayout(this->editor().codigoEmpresa());
    };
    layout.operador = OperadorPesquisa::Contendo;
    layout.verificacao = VerificacaoCodigo::Layout;
    layout.tabela = QStringLiteral("KAVRO_VEN.LAYOUT_EXP");
    layout.colunaDescricao = QStringLiteral("DESCRICAO");
    layout.colunaChave = QStringLiteral("ID_LAYOUT_EXP");
    // The CampoCodigo owns the code edit, the lookup button and the description. Only the
    // description gets stretch 1, so it alone takes the spare width of the row.
    layoutQuarteio = new CampoCodigo(editor, this, layout);
    linhaLayout->addWidget(layoutQuarteio->codigo());
    linhaLayout->addWidget(layoutQuarteio->botao());
    linhaLayout->addWidget(layoutQuarteio->descricao(), 1);
    principal->addLayout(linhaLayout);

    auto* linhaPeso = new QHBoxLayout;
    linhaPeso->addWidget(new QLabel(QStringLiteral("Peso Mínimo (Nova pesagem)"), this));
    DBSpinEdit_LIMITE_PESO_MINIMO_QUARTEIO =
        ui::FormBuilder(this).spinEdit(QStringLiteral("LIMITE_PESO_MINIMO_QUARTEIO"));
    DBSpinEdit_LIMITE_PESO_MINIMO_QUARTEIO->setDecimals(2);
    // The column's own limits (NUMBER(7,2)).
    DBSpinEdit_LIMITE_PESO_MINIMO_QUARTEIO->setRange(-99999.99, 99999.99);
    linhaPeso->addWidget(DBSpinEdit_LIMITE_PESO_MINIMO_QUARTEIO);
    linhaPeso->addWidget(new QLabel(QStringLiteral("%"), this));
    linhaPeso->addStretch(1);
    principal->addLayout(linhaPeso);

    DBCheckBox_ORDEM_PRODUCAO_QUARTEIO = ui::FormBuilder(this).checkBox(
        QStringLiteral("ORDEM_PRODUCAO_QUARTEIO"),
        QStringLiteral("Utilizar Ordem de Produção na Pesagem do Quarteio"));
    DBCheckBox_UTILIZA_BLOQ_MOT_DESCLAS_QUART = ui::FormBuilder(this).checkBox(
        QStringLiteral("UTILIZA_BLOQ_MOT_DESCLAS_QUART"),
        QStringLiteral("Utilizar Bloqueio por Motivo de Desclassificação"));
    DBCheckBox_UTILIZA_QUARTEIO_EXPEDICAO =
        ui::FormBuilder(this).checkBox(QStringLiteral("UTILIZA_QUARTEIO_EXPEDICAO"),
                                       QStringLiteral("Utiliza Quarteio na Expedição"));
    // Shows the value only: it is never changed here.
    DBCheckBox_UTILIZA_QUARTEIO_EXPEDICAO->setEnabled(false);
    principal->addWidget(DBCheckBox_ORDEM_PRODUCAO_QUARTEIO);
    principal->addWidget(DBCheckBox_UTILIZA_BLOQ_MOT_DESCLAS_QUART);
    principal->addWidget(DBCheckBox_UTILIZA_QUARTEIO_EXPEDICAO);

    // The column stores "N" for the numeric sample and "A" for the alphanumeric one.
    RG_PadraoEtiquetaRastreabilidade = ui::FormBuilder(this).radioGroup(
        QStringLiteral("PADRAO_ETQ_RASTREABILIDADE"), QString(),
        {{QStringLiteral("R000000000012511   (Banda da Carcaça de forma numérica)"),
          QStringLiteral("N")},
         {QStringLiteral("R0000000000125A1   (Banda da Carcaça de forma alfanumérica)"),
          QStringLiteral("A")}},
        1, QStringLiteral("RG_PadraoEtiquetaRastreabilidade"));
    principal->addWidget(RG_PadraoEtiquetaRastreabilidade);

    DBCheckBox_DATA_PRODUCAO_IGUAL_DATA_ABATE = ui::FormBuilder(this).checkBox(
        QStringLiteral("DATA_PRODUCAO_IGUAL_DATA_ABATE"),
        QStringLiteral("Gerar Data Produção dos Quartos igual Data Abate"));
    principal->addWidget(DBCheckBox_DATA_PRODUCAO_IGUAL_DATA_ABATE);

    // Value "2" is the only one for which regraImpressao shows the product panel; "0" and "1" keep
    // it hidden.
    RG_ImpressaoEtiquetas = ui::FormBuilder(this).radioGroup(
        QStringLiteral("IMPRIME_ETIQ_ESTOQUE_QUARTOS"), QStringLiteral("Impressão de Etiquetas"),
        {{QStringLiteral("Utiliza Etiqueta do Abate"), QStringLiteral("0")},
         {QStringLiteral("Imprime Etiqueta para Todos os Produtos"), QStringLiteral("1")},
         {QStringLiteral("Imprime Etiqueta para os Produtos Selecionados"), QStringLiteral("2")}},
        1, QStringLiteral("RG_ImpressaoEtiquetas"));
    principal->addWidget(RG_ImpressaoEtiquetas);

    // The product panel sits inside the group, which grows while it shows.
    Panel_ProdutoImpressao = new QWidget(RG_ImpressaoEtiquetas);
    // The product list has its own query on the "Data_Base" connection, separate from the
    // parameter row. It is only read here, through recarregaProdutos; its rows change only through
    // marcaProduto.
    Panel_ProdutoImpressao->setObjectName(QStringLiteral("Panel_ProdutoImpressao"));
    auto* painel = new QHBoxLayout(Panel_ProdutoImpressao);
    painel->setContentsMargins(0, 0, 0, 0);
    Q_ProdutoImpressao = new db::Query(this);
    Q_ProdutoImpressao->setObjectName(QStringLiteral("Q_ProdutoImpressao"));
    Q_ProdutoImpressao->setDatabaseName(QStringLiteral("Data_Base"));
    Q_ProdutoImpressao->setSql(DetalheStatements::quarteioProdutosImpressao());
    auto* modelo = new ui::DatasetModel(this);
    modelo->setDataset(Q_ProdutoImpressao);
    modelo->setColumns({{QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Código")},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    DBGrid_ProdutoImpressao = new ui::DataGrid(Panel_ProdutoImpressao);
    DBGrid_ProdutoImpressao->setObjectName(QStringLiteral("DBGrid_ProdutoImpressao"));
    DBGrid_ProdutoImpressao->setDatasetModel(modelo);
    // Rows are never edited in the grid. They are only selected, several at a time, for
    // excluiProdutos to unmark.
    DBGrid_ProdutoImpressao->setReadOnly(true);
    DBGrid_ProdutoImpressao->setMultiSelect(true);
    painel->addWidget(DBGrid_ProdutoImpressao, 1);
    auto* botoes = new QVBoxLayout;
    B_AdicionaProduto = new QToolButton(Panel_ProdutoImpressao);
    B_AdicionaProduto->setObjectName(QStringLiteral("B_AdicionaProduto"));
    B_AdicionaProduto->setText(QStringLiteral("+"));
    B_AdicionaProduto->setToolTip(QStringLiteral("Inclui Produto"));
    B_ExcluiProduto = new QToolButton(Panel_ProdutoImpressao);
    B_ExcluiProduto->setObjectName(QStringLiteral("B_ExcluiProduto"));
    B_ExcluiProduto->setText(QStringLiteral("-"));
    B_ExcluiProduto->setToolTip(QStringLiteral("Exclui Produtos Selecionados"));
    botoes->addWidget(B_AdicionaProduto);
    botoes->addWidget(B_ExcluiProduto);
    botoes->addStretch(1);
    painel->addLayout(botoes);
    // The cast relies on the group's layout being a QGridLayout. The panel goes in the row given
    // by count() and spans to the last column (column span -1).
    auto* grade = static_cast<QGridLayout*>(RG_ImpressaoEtiquetas->layout());
    grade->addWidget(Panel_ProdutoImpressao, RG_ImpressaoEtiquetas->count(), 0, 1, -1);
    // Hidden until regraImpressao finds value "2".
    Panel_ProdutoImpressao->hide();

    RG_BloqueioQuarteio = ui::FormBuilder(this).radioGroup(
        QStringLiteral("BLOQUEIA_QUARTEIO_PESAGEM_CONF"),
        QStringLiteral("Bloqueio Quarteio Carcaça"),
        {{QStringLiteral("Não Bloquear"), QStringLiteral("0")},
         {QStringLiteral("Bloqueia Todas as Carcaças com Pesagem Conferência Divergente"),
          QStringLiteral("1")},
         {QStringLiteral("Bloqueia Somente as Carcaças Selecionadas na Câmara"),
          QStringLiteral("2")}},
        1, QStringLiteral("RG_BloqueioQuarteio"));
    principal->addWidget(RG_BloqueioQuarteio);

    DBCheckBox_VALIDAR_PADRAO_ETQ_RASTREAB = ui::FormBuilder(this).checkBox(
        QStringLiteral("VALIDAR_PADRAO_ETQ_RASTREAB"),
        QStringLiteral("Validar padrão da etiqueta de Rastreabilidade"));
    principal->addWidget(DBCheckBox_VALIDAR_PADRAO_ETQ_RASTREAB);
    principal->addStretch(1);

    // After the group's own handler, which writes the choice or puts back a
    // refused one.
    ui::ErrorRouter::connect(RG_ImpressaoEtiquetas->findChild<QButtonGroup*>(),
                             &QButtonGroup::idClicked, this, [this] { regraImpressao(); });
    ui::ErrorRouter::connect(B_AdicionaProduto, &QToolButton::clicked, this,
                             [this] { adicionaProduto(); });
    ui::ErrorRouter::connect(B_ExcluiProduto, &QToolButton::clicked, this,
                             [this] { excluiProdutos(); });

    // Both rules are registered with the editor under their PassoShow steps, so they can be
    // applied without a click. regraImpressao is the same handler the group's click calls.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RegraConfiguracaoQuarteio,
                     [this] { regraConfiguracao(); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RegraImpressaoQuarteio,
                     [this] { regraImpressao(); });
}

void AbaPesagemQuarteio::focaAoMostrar()
{
    layoutQuarteio->codigo()->setFocus();
}

void AbaPesagemQuarteio::regraConfiguracao()
{
    // Example: a GERAR_ESTOQUE_ABATE value starting with 'P' makes estoqueNoAbate true and hides
    // the expedition box; a value starting with any letter other than 'A' or 'P' shows it.
    const QString valor = ValorConfiguracao(QStringLiteral("GERAR_ESTOQUE_ABATE")).toString();
    const bool estoqueNoAbate =
        valor.startsWith(QLatin1Char('A')) || valor.startsWith(QLatin1Char('P'));
    DBCheckBox_UTILIZA_QUARTEIO_EXPEDICAO->setVisible(!estoqueNoAbate);
}

void AbaPesagemQuarteio::regraImpressao()
{
    const bool selecionados = RG_ImpressaoEtiquetas->selectedValue() == QLatin1String("2");
    Panel_ProdutoImpressao->setVisible(selecionados);
    // Cleared first, so a choice other than "2" also cancels a load left pending by an earlier
    // call.
    m_produtosPendentes = false;
    if (!selecionados)
        return;
    // isVisible is false while another page of the editor is in front. In that case the query is
    // left for showEvent instead of being opened now.
    if (isVisible())
        recarregaProdutos();
    else
        m_produtosPendentes = true;
}

void AbaPesagemQuarteio::showEvent(QShowEvent* event)
{
    // The base handler runs first. The deferred load then happens at most once, because the flag
    // is cleared before the load starts.
    AbaDetalhe::showEvent(event);
    if (!m_produtosPendentes)
        return;
    m_produtosPendentes = false;
    // Wrapped in ErrorRouter::run, as the signal handlers are wrapped by ErrorRouter::connect. The
    // flag is already false, so a failed load is not retried on a later show unless regraImpressao
    // sets the flag again.
    ui::ErrorRouter::run([this] { recarregaProdutos(); });
}

void AbaPesagemQuarteio::recarregaProdutos()
{
    // Closing before opening makes the statement run again, so products just marked or unmarked by
    // marcaProduto appear or disappear.
    Q_ProdutoImpressao->close();
    Q_ProdutoImpressao->open();
}

void AbaPesagemQuarteio::adicionaProduto()
{
    // Runs before the search dialog, so its check comes before any question or write.
    PermissaoLista::exigeAlteracao(editor());
    const QVariant escolhido = PesquisaDetalhe::abre(
        editor(), DetalheStatements::quarteioPesquisaProduto(), 1, 2, OperadorPesquisa::Contendo);
    // A null result from the search ends the method with no write and no reload.
    if (escolhido.isNull())
        return;
    // Flag value 1 marks the product for printing; excluiProdutos uses 0 to unmark it.
    marcaProduto(escolhido.toString(), 1);
    recarregaProdutos();
}

void AbaPesagemQuarteio::excluiProdutos()
{
    PermissaoLista::exigeAlteracao(editor());
    // One confirmation covers the whole selection, however many rows it holds.
    if (!ui::Prompt::confirm(QStringLiteral("Deseja excluir registro?")))
        return;
    QStringList codigos;
    // With the query closed there are no rows to read. codigos then stays empty, and only the
    // reload below runs.
    if (Q_ProdutoImpressao->isActive()) {
        // The column index is looked up once by name and reused for every selected row.
        const int coluna =
            Q_ProdutoImpressao->fieldByName(QStringLiteral("CODIGO_PRODUTO"))->index();
        // Sorting makes the codes get collected and unmarked in list order, whatever order the
        // rows were selected in.
        QList<int> linhas = DBGrid_ProdutoImpressao->selectedRowNumbers();
        std::sort(linhas.begin(), linhas.end());
        for (int linha : std::as_const(linhas))
            codigos.append(Q_ProdutoImpressao->valueAt(linha, coluna).toString());
    }
    // Each block commits its own change: a failure stops the rest, and the
    // products already changed stay changed.
    for (const QString& codigo : std::as_const(codigos))
        marcaProduto(codigo, 0);
    // Reached only when no update failed. The reopened list then no longer shows the unmarked
    // products.
    recarregaProdutos();
}

void AbaPesagemQuarteio::marcaProduto(const QString& codigoProduto, int imprime)
{
    // Each product gets its own temporary query. The statement depends on imprime (1 from
    // adicionaProduto, 0 from excluiProdutos) and takes the code as a text parameter; the
    // parameter row's dataset is not involved.
    db::TempQuery bloco;
    bloco->setSql(DetalheStatements::quarteioMarcaProduto(imprime));
    bloco->paramByName(QStringLiteral("CODIGO_PRODUTO")).setText(codigoProduto);
    bloco->execSql();
}
