/*
 * Builds the stock tab of the parameter editor: movement-type code fields spread over nested tab
 * pages and group boxes, plus inventory and box-addressing check boxes bound to the parameter row.
 * A static table describes each movement-type field by place, caption, columns, search and exit
 * check, and a second table adds require-check behaviour for four of its columns; definicao merges
 * the two into one CampoCodigo definition. The constructor first registers a grid for every place,
 * then creates the fields into those grids. It then registers show and new-record steps with the
 * editor that lock filled fields, enable fields for new rows only, and apply the cold-loss and
 * expired-product rules. The two balance fields look their description up again whenever they get
 * focus.
 */
#include "AbaEstoque.h"

#include "CampoCodigo.h"
#include "DetalheStatements.h"
#include "TF_ParametroDetalhe.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/ErrorRouter.h"
#include "platform/ui/FormBuilder.h"
#include "session/SharedDb.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Forma = DetalheStatements::FormaPesquisaTipo;

// Short names so that each table row fits on a few lines: operation letters, search operators and
// exit-check variants.
const QChar E = QLatin1Char('E');
const QChar S = QLatin1Char('S');
// A null QChar; definicao tests the exit filter with isNull, so a row with Nenhum gets no OPERACAO
// filter in its exit check.
const QChar Nenhum;
constexpr auto I = OperadorPesquisa::Iniciado;
constexpr auto C = OperadorPesquisa::Contendo;
constexpr auto Descreve = VerificacaoCodigo::Descreve;
constexpr auto DescreveEditando = VerificacaoCodigo::DescreveEditando;
constexpr auto DescreveOuLimpa = VerificacaoCodigo::DescreveOuLimpa;
constexpr auto Exige = VerificacaoCodigo::Exige;

// One movement-type field: where it sits, its caption, its columns, its
// search (form, filter, operator), its exit check (variant, filter) and
// whether the lock rule covers it.
struct CampoTipo {
    // Must equal a key registered in m_grades, either "page" or "page/sub-group"; "Inventário "
    // ends in a space both here and where its grid is registered, so the two strings must stay
    // identical.
    QString lugar;
    QString legenda;
    QString coluna;
    QString colunaDescricao;
    Forma forma;
    QChar filtroPesquisa;
    OperadorPesquisa operador;
    VerificacaoCodigo verificacao;
    QChar filtroVerificacao;
    // True puts the field in m_travaveis, which aplicaTrava disables once filled and destrava
    // enables again; the cold-loss and external-processing rows are false and are left out of
    // both.
    bool trava;
};

const QList<CampoTipo>& camposTipo()
{
    // Row order is layout order: criaCampos appends each field at the next free row of its place's
    // grid, so within "Produção/Produção" the DESOSSA row sits above the PRODUCAO row.
    static const QList<CampoTipo> tabela{
        {QStringLiteral("Produção"), QStringLiteral("Entrada Pesagem Produto"),
         QStringLiteral("ID_TIPO_MOVIM_PESAGEM_PRODUTO"),
         QStringLiteral("DESCRICAO_PESAGEM_PRODUTO"), Forma::B, E, C, Exige, E, true},
        {QStringLiteral("Produção/Produção"), QStringLiteral("Saída Matéria-Prima"),
         QStringLiteral("DESOSSA"), QStringLiteral("DESCRICAO_DESOSSA"), Forma::B, Nenhum, I,
         Descreve, Nenhum, true},
        {QStringLiteral("Produção/Produção"), QStringLiteral("Entrada Produção"),
         QStringLiteral("PRODUCAO"), QStringLiteral("DESCRICAO_PRODUCAO"), Forma::A, Nenhum, I,
         Descreve, Nenhum, true},
        {QStringLiteral("Produção/Reprocessamento"), QStringLiteral("Tipo Mov. Saída"),
         QStringLiteral("REPROCESSAMENTO_SAIDA"), QStringLiteral("DESCRICAO_REPROCESSO_SAIDA"),
         Forma::B, S, I, Descreve, Nenhum, true},
        {QStringLiteral("Produção/Reprocessamento"), QStringLiteral("Tipo Mov. Entrada"),
         QStringLiteral("REPROCESSAMENTO"), QStringLiteral("DESCRICAO_REPROCESSO"), Forma::B, E, I,
         Descreve, Nenhum, true},
        {QStringLiteral("Produção/Reclassificação"), QStringLiteral("Tipo Mov. Entrada"),
         QStringLiteral("RECLASSIFICACAO"), QStringLiteral("DESCRICAO_RECLASSIF"), Forma::B, E, I,
         Descreve, E, true},
        {QStringLiteral("Produção/Reclassificação"), QStringLiteral("Tipo Mov. Saída"),
         QStringLiteral("RECLASSIFICACAO_SAIDA"), QStringLiteral("DESCRICAO_RECLASSIF_SAIDA"),
         Forma::B, S, I, Descreve, S, true},
        {QStringLiteral("Recepção"), QStringLiteral("Transferência de Produtos"),
         QStringLiteral("RECEPCAO_ENTRADA"), QStringLiteral("DESCRICAO_RECEPCAO_ENTRADA"), Forma::B,
         E, C, DescreveEditando, Nenhum, true},
        {QStringLiteral("Recepção"), QStringLiteral("Devolução de Produtos"),
         QStringLiteral("RECEPCAO_DEVOLUCAO"), QStringLiteral("DESCRICAO_RECEPCAO_DEVOLUCAO"),
         Forma::B, E, C, DescreveEditando, Nenhum, true},
        {QStringLiteral("Recepção"), QStringLiteral("Entrada de Materiais"),
         QStringLiteral("RECEPCAO_ENTRADA_MATERIAL"), QStringLiteral("DESCRICAO_RECEPCAO_MATERIAL"),
         Forma::B, E, C, DescreveEditando, Nenhum, true},
        {QStringLiteral("Recepção"), QStringLiteral("Transferência Exportação"),
         QStringLiteral("RECEPCAO_TRANSFERENCIA_EXP"),
         QStringLiteral("DESCRICAO_RECEPCAO_TRANSF_EXP"), Forma::B, E, C, DescreveEditando, Nenhum,
         true},
        {QStringLiteral("Recepção"), QStringLiteral("Compra de Produtos"),
         QStringLiteral("RECEPCAO_COMPRA_PRODUTOS"), QStringLiteral("DESCRICAO_RECEPCAO_COMPRA"),
         Forma::B, E, C, DescreveEditando, Nenhum, true},
        {QStringLiteral("Recepção"), QStringLiteral("Importação de Produtos"),
         QStringLiteral("RECEPCAO_IMPORTACAO_PRODUTO"),
         QStringLiteral("DESC_REC_IMPORTACAO_PRODUTO"), Forma::B, E, C, DescreveEditando, Nenhum,
         true},
        {QStringLiteral("Recepção"), QStringLiteral("Cancelamento NFe"),
         QStringLiteral("RECEPCAO_CANCELAMENTO_NFE"),
         QStringLiteral("DESCRICAO_RECEPCAO_CANCEL_NFE"), Forma::B, E, C, DescreveEditando, Nenhum,
         true},
        {QStringLiteral("Quarteio"), QStringLiteral("Tipo de Movimento Entrada"),
         QStringLiteral("TIPO_MOV_QUARTEIO_ENTRADA"), QStringLiteral("DESCRICAO_QUARTEIO_ENTRADA"),
         Forma::B, E, C, Descreve, Nenhum, true},
        {QStringLiteral("Quarteio"), QStringLiteral("Tipo de Movimento Saída"),
         QStringLiteral("TIPO_MOV_QUARTEIO_SAIDA"), QStringLiteral("DESCRICAO_QUARTEIO_SAIDA"),
         Forma::B, S, C, Descreve, Nenhum, true},
        {QStringLiteral("Quarteio/Ajuste Quarteio Automático"),
         QStringLiteral("Tipo de Movimento Entrada"),
         QStringLiteral("TP_MOV_QUARTEIO_AUTO_AJUSTE_E"),
         QStringLiteral("DESC_TP_MOV_AJUSTE_QUARTEIO_E"), Forma::B, E, C, Descreve, Nenhum, true},
        {QStringLiteral("Quarteio/Ajuste Quarteio Automático"),
         QStringLiteral("Tipo de Movimento Saída"), QStringLiteral("TP_MOV_QUARTEIO_AUTO_AJUSTE_S"),
         QStringLiteral("DESC_TP_MOV_AJUSTE_QUARTEIO_S"), Forma::B, S, C, Descreve, Nenhum, true},
        {QStringLiteral("Estorno"), QStringLiteral("Estorno de Entrada"),
         QStringLiteral("ESTORNO_ENTRADA"), QStringLiteral("DESCRICAO_ESTORNO_ENTRADA"), Forma::C,
         S, I, Descreve, Nenhum, true},
        {QStringLiteral("Estorno"), QStringLiteral("Estorno de Saída"),
         QStringLiteral("ESTORNO_SAIDA"), QStringLiteral("DESCRICAO_ESTORNO_SAIDA"), Forma::B, E, I,
         Descreve, Nenhum, true},
        {QStringLiteral("Expedição/Interno"), QStringLiteral("Saída"), QStringLiteral("EXPEDICAO"),
         QStringLiteral("DESCRICAO_EXPEDICAO"), Forma::C, S, I, Descreve, S, true},
        {QStringLiteral("Expedição/Interno"), QStringLiteral("Entrada/Estorno"),
         QStringLiteral("ESTORNO_EXPEDICAO"), QStringLiteral("DESCRICAO_ESTORNO_EXPEDICAO"),
         Forma::C, E, I, Descreve, E, true},
        {QStringLiteral("Expedição/Interno/Quebra de Frio"),
         QStringLiteral("Tipo de Movimento Entrada"),
         QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"),
         QStringLiteral("DESC_AJUSTE_EXPEDICAO_ENTRADA"), Forma::B, E, C, Exige, E, false},
        {QStringLiteral("Expedição/Interno/Quebra de Frio"),
         QStringLiteral("Tipo de Movimento Saída"), QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"),
         QStringLiteral("DESC_AJUSTE_EXPEDICAO_SAIDA"), Forma::B, S, C, Exige, S, false},
        {QStringLiteral("Expedição/Remessa Armazenagem"), QStringLiteral("Entrada"),
         QStringLiteral("TIPO_MOV_ENTRADA_REMESSA"), QStringLiteral("DESC_ENTRADA_REMESSA_ARMAZEM"),
         Forma::C, E, I, Descreve, E, true},
        {QStringLiteral("Expedição/Remessa Armazenagem"), QStringLiteral("Saída"),
         QStringLiteral("TIPO_MOV_SAIDA_REMESSA_ARMAZEM"),
         QStringLiteral("DESC_SAIDA_REMESSA_ARMAZEM"), Forma::C, S, I, Descreve, S, true},
        {QStringLiteral("Expedição/Remessa Armazenagem"), QStringLiteral("Estorno Entrada"),
         QStringLiteral("TIPO_MOV_ESTORNO_ENT_REMESSA"),
         QStringLiteral("DESC_EST_ENTR_REMESSA_ARMAZEM"), Forma::C, E, I, Descreve, E, true},
        {QStringLiteral("Expedição/Remessa Armazenagem"), QStringLiteral("Estorno Saída"),
         QStringLiteral("TIPO_MOV_ESTORNO_SAIDA_REMESSA"),
         QStringLiteral("DESC_EST_SAIDA_REMESSA_ARMAZEM"), Forma::C, S, I, Descreve, S, true},
        {QStringLiteral("Expedição/Beneficiamento Externo"), QStringLiteral("Entrada"),
         QStringLiteral("TP_MOV_ENTRADA_BENEFICIAMENTO"),
         QStringLiteral("DESC_TP_MOV_ENTRADA_BENEFIC"), Forma::C, E, I, Descreve, E, false},
        {QStringLiteral("Expedição/Beneficiamento Externo"), QStringLiteral("Saída"),
         QStringLiteral("TP_MOV_SAIDA_BENEFICIAMENTO"), QStringLiteral("DESC_TP_MOV_SAIDA_BENEFIC"),
         Forma::C, S, I, Descreve, S, false},
        {QStringLiteral("Transformação Produto"), QStringLiteral("Tipo de Movimento Entrada"),
         QStringLiteral("DECOMPOSICAO_ENTRADA"), QStringLiteral("DESC_DECOMPOSICAO_ENTRADA"),
         Forma::D, E, I, DescreveOuLimpa, E, true},
        {QStringLiteral("Transformação Produto"), QStringLiteral("Tipo de Movimento Saída"),
         QStringLiteral("DECOMPOSICAO_SAIDA"), QStringLiteral("DESC_DECOMPOSICAO_SAIDA"), Forma::D,
         S, I, DescreveOuLimpa, S, true},
        {QStringLiteral("Requisição Produtos"), QStringLiteral("Tipo Movimento Estorno"),
         QStringLiteral("REQUISICAO_ESTORNO"), QStringLiteral("DESC_REQUISICAO_ESTORNO"), Forma::D,
         E, I, Exige, E, true},
        {QStringLiteral("Inventário "), QStringLiteral("Entrada Balanço"),
         QStringLiteral("ENTRADA_BALANCO_PRODUTO"), QStringLiteral("DESC_ENTRADA_BALANCO_PRODUTO"),
         Forma::E, E, I, Descreve, Nenhum, true},
        {QStringLiteral("Inventário "), QStringLiteral("Saída Balanço"),
         QStringLiteral("SAIDA_BALANCO_PRODUTO"), QStringLiteral("DESC_SAIDA_BALANCO_PRODUTO"),
         Forma::C, S, I, Descreve, Nenhum, true},
    };
    // The table is built once, on first call, and the same list is returned on every later call.
    return tabela;
}

// What the require checks of the tab do when the code is empty or not found.
struct Exigencia {
    // Matched exactly against CampoTipo::coluna in definicao, so it must be spelled as in the
    // movement-type table.
    QString coluna;
    bool limpaDescricaoVazio; // empty (or 0): the description is cleared
    bool zeroVazio;           // 0 counts as empty
    QString mensagem;
    bool limpaCodigo;
    bool limpaDescricao;
};

// Only these four columns get a message, the clear options and voltaFoco; every other field keeps
// the Definicao defaults. The two cold-loss columns treat 0 as empty and clear the description,
// while the other two clear the code.
const QList<Exigencia>& exigencias()
{
    static const QList<Exigencia> tabela{
        {QStringLiteral("ID_TIPO_MOVIM_PESAGEM_PRODUTO"), false, false,
         QStringLiteral(
             "Tipo de movimentação inválido ou não cadastrado como operação de entrada."),
         true, false},
        {QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA"), true, true,
         QStringLiteral("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como "
                        "Entrada!"),
         false, true},
        {QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA"), true, true,
         QStringLiteral("Tipo de Movimentação não Cadastrado no Sistema ou não Informada como "
                        "Saída!"),
         false, true},
        {QStringLiteral("REQUISICAO_ESTORNO"), false, false,
         QStringLiteral("É Necessário Informar um Tipo de Movimentação de Entrada!"), true, true},
    };
    return tabela;
}

// Every field looks codes up in the same movement-type table by the same key and description
// columns; only the search SQL, the operator, the exit check and the optional filter differ per
// row.
CampoCodigo::Definicao definicao(const CampoTipo& tipo)
{
    CampoCodigo::Definicao d;
    d.campo = tipo.coluna;
    d.campoDescricao = tipo.colunaDescricao;
    d.sqlPesquisa = DetalheStatements::pesquisaTiposMovimento(tipo.forma, tipo.filtroPesquisa);
    d.operador = tipo.operador;
    d.verificacao = tipo.verificacao;
    d.tabela = QStringLiteral("KAVRO_MAT.TIPO_MOVIMENTACAO");
    d.colunaDescricao = QStringLiteral("DESCRICAO");
    d.colunaChave = QStringLiteral("CODIGO_TIPO_MOVIMENTACAO");
    // For example, a row whose exit filter is 'E' gets the filter OPERACAO = 'E', so only entry
    // types pass the exit check.
    if (!tipo.filtroVerificacao.isNull())
        d.filtro = QStringLiteral("OPERACAO = '") + tipo.filtroVerificacao + QLatin1Char('\'');
    // The loop does not stop at the first match, so a column listed twice would take the values of
    // its last entry; each column appears once today.
    for (const Exigencia& e : exigencias()) {
        if (e.coluna != tipo.coluna)
            continue;
        d.mensagem = e.mensagem;
        d.limpaDescricaoVazio = e.limpaDescricaoVazio;
        d.zeroVazio = e.zeroVazio;
        d.limpaCodigo = e.limpaCodigo;
        d.limpaDescricao = e.limpaDescricao;
        d.voltaFoco = true;
    }
    return d;
}

// Both names must match table columns exactly, because aplicaTrava and regraQuebraFrioExpedicao
// call methods on whatever campo returns for them.
const QString kAjusteEntrada = QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_ENTDA");
const QString kAjusteSaida = QStringLiteral("TP_MOV_EXPEDICAO_AJUSTE_SAIDA");

} // namespace

AbaEstoque::AbaEstoque(TF_ParametroDetalhe& editor) : AbaDetalhe(editor, QStringLiteral("Estoque"))
{
    setObjectName(QStringLiteral("TS_Estoque"));
    auto* layout = new QVBoxLayout(this);

    GB_TiposMovimento = new QGroupBox(QStringLiteral("Tipos de Movimento"), this);
    GB_TiposMovimento->setObjectName(QStringLiteral("GB_TiposMovimento"));
    layout->addWidget(GB_TiposMovimento);
    // Registers the grids of every movement-type page and sub-group in m_grades.
    criaPaginas();

    auto* abaixo = new QHBoxLayout;
    layout->addLayout(abaixo);
    GB_Inventario = new QGroupBox(QStringLiteral("Inventário "), this);
    GB_Inventario->setObjectName(QStringLiteral("GB_Inventario"));
    GB_Enderecamento = new QGroupBox(QStringLiteral("Endereçamento de Caixas"), this);
    GB_Enderecamento->setObjectName(QStringLiteral("GB_Enderecamento"));
    abaixo->addWidget(GB_Inventario, 2);
    abaixo->addWidget(GB_Enderecamento, 1);
    layout->addStretch();

    // criaInventario registers the "Inventário " grid that the balance rows need, so it must run
    // before criaCampos; otherwise grade returns null and the assertion in criaCampos fails.
    criaInventario();
    criaCampos();
    criaEnderecamento();

    // Each step is tied to a named slot of the editor's show sequence, so when it runs is decided
    // by the editor, not by the order of these calls.
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::AplicaTravaEstoque, [this] { aplicaTrava(); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::HabilitaSomenteNovo,
                     [this] { habilitaSomenteNovo(); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::PrimeiraPaginaMovimentos,
                     [this] { PageControl_TiposMovimento->setCurrentIndex(0); });
    editor.aoMostrar(TF_ParametroDetalhe::PassoShow::RegraProdutoVencido,
                     [this] { regraProdutoVencido(); });
    editor.aoNovo(TF_ParametroDetalhe::PassoNovo::DestravaEstoque, [this] { destrava(); });
    // The same focus test as focaAoMostrar, run as a step of a new record.
    editor.aoNovo(TF_ParametroDetalhe::PassoNovo::FocoProducao, [this] {
        ui::DBEdit* producao = campo(QStringLiteral("PRODUCAO"))->codigo();
        if (producao->isEnabled() && producao->isVisibleTo(&this->editor()))
            producao->setFocus();
    });
    editor.aoNovo(TF_ParametroDetalhe::PassoNovo::RegraProdutoVencido,
                  [this] { regraProdutoVencido(); });
}

// The pages of "Tipos de Movimento"; each page and sub-group holds a grid of
// code fields named by its place ("page/sub-group").
void AbaEstoque::criaPaginas()
{
    auto* grupo = new QVBoxLayout(GB_TiposMovimento);
    PageControl_TiposMovimento = new QTabWidget(GB_TiposMovimento);
    PageControl_TiposMovimento->setObjectName(QStringLiteral("PageControl_TiposMovimento"));
    grupo->addWidget(PageControl_TiposMovimento);

    // Each page gets a vertical layout holding one field container whose grid is registered under
    // the page's place; sub-groups are stacked below it in the same layout.
    const auto pagina = [this](QTabWidget* paginas, const QString& titulo, const QString& lugar,
                               const QString& nome) {
        auto* pag = new QWidget(paginas);
        pag->setObjectName(nome);
        auto* vertical = new QVBoxLayout(pag);
        auto* campos = new QWidget(pag);
        m_grades.insert(lugar, ui::FormBuilder::grid(campos, 3));
        vertical->addWidget(campos);
        paginas->addTab(pag, titulo);
        return pag;
    };
    const auto subgrupo = [this](QWidget* pag, const QString& titulo, const QString& lugar,
                                 const QString& nome) {
        auto* box = new QGroupBox(titulo, pag);
        box->setObjectName(nome);
        m_grades.insert(lugar, ui::FormBuilder::grid(box, 3));
        // The cast holds only for pages built by pagina, whose layout is always a QVBoxLayout.
        static_cast<QVBoxLayout*>(pag->layout())->addWidget(box);
        return box;
    };
    // The stretch added last keeps the grids and group boxes at the top of the page.
    const auto fim = [](QWidget* pag) { static_cast<QVBoxLayout*>(pag->layout())->addStretch(); };

    QTabWidget* tipos = PageControl_TiposMovimento;
    QWidget* producao = pagina(tipos, QStringLiteral("Produção"), QStringLiteral("Produção"),
                               QStringLiteral("TS_TipoProducao"));
    subgrupo(producao, QStringLiteral("Produção"), QStringLiteral("Produção/Produção"),
             QStringLiteral("GB_Producao"));
    subgrupo(producao, QStringLiteral("Reprocessamento"),
             QStringLiteral("Produção/Reprocessamento"), QStringLiteral("GB_Reprocessamento"));
    subgrupo(producao, QStringLiteral("Reclassificação"),
             QStringLiteral("Produção/Reclassificação"), QStringLiteral("GB_Reclassificacao"));
    fim(producao);
    fim(pagina(tipos, QStringLiteral("Recepção"), QStringLiteral("Recepção"),
               QStringLiteral("TS_Recepcao")));
    QWidget* quarteio = pagina(tipos, QStringLiteral("Quarteio"), QStringLiteral("Quarteio"),
                               QStringLiteral("TS_Quarteio"));
    subgrupo(quarteio, QStringLiteral("Ajuste Quarteio Automático"),
             QStringLiteral("Quarteio/Ajuste Quarteio Automático"),
             QStringLiteral("GB_AjusteQuarteio"));
    fim(quarteio);
    fim(pagina(tipos, QStringLiteral("Estorno"), QStringLiteral("Estorno"),
               QStringLiteral("TS_Estorno")));

    // Expedição is built by hand because it holds a nested tab widget rather than a field grid, so
    // no grid is registered under "Expedição" alone.
    auto* expedicao = new QWidget(tipos);
    expedicao->setObjectName(QStringLiteral("TS_Expedicao"));
    auto* expedicaoLayout = new QVBoxLayout(expedicao);
    PageControl_Expedicao = new QTabWidget(expedicao);
    PageControl_Expedicao->setObjectName(QStringLiteral("PageControl_Expedicao"));
    expedicaoLayout->addWidget(PageControl_Expedicao);
    tipos->addTab(expedicao, QStringLiteral("Expedição"));
    QWidget* interno = pagina(PageControl_Expedicao, QStringLiteral("Interno"),
                              QStringLiteral("Expedição/Interno"), QStringLiteral("TS_Interno"));
    QGroupBox* quebra = subgrupo(interno, QStringLiteral("Quebra de Frio"),
                                 QStringLiteral("Expedição/Interno/Quebra de Frio"),
                                 QStringLiteral("GB_QuebraFrioExpedicao"));
    fim(interno);
    DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO =
        ui::FormBuilder(quebra).checkBox(QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO"),
                                         QStringLiteral("Utiliza Controle de Quebra de Frio"));
    // The check box takes row 0 across four columns before criaCampos runs, so the two cold-loss
    // type rows land below it.
    static_cast<QGridLayout*>(quebra->layout())
        ->addWidget(DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO, 0, 0, 1, 4);
    // Connected to clicked, so only a user click runs the rule; states loaded with a record are
    // handled by the show steps.
    ui::ErrorRouter::connect(DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO, &QCheckBox::clicked, this,
                             [this] { regraQuebraFrioExpedicao(); });
    fim(pagina(PageControl_Expedicao, QStringLiteral("Remessa Armazenagem"),
               QStringLiteral("Expedição/Remessa Armazenagem"),
               QStringLiteral("TS_RemessaArmazenagem")));
    fim(pagina(PageControl_Expedicao, QStringLiteral("Beneficiamento Externo"),
               QStringLiteral("Expedição/Beneficiamento Externo"),
               QStringLiteral("TS_BeneficiamentoExterno")));

    fim(pagina(tipos, QStringLiteral("Transformação Produto"),
               QStringLiteral("Transformação Produto"), QStringLiteral("TS_TransformacaoProduto")));
    fim(pagina(tipos, QStringLiteral("Requisição Produtos"), QStringLiteral("Requisição Produtos"),
               QStringLiteral("TS_RequisicaoProdutos")));
}

// Returns null for a place that has no grid.
QGridLayout* AbaEstoque::grade(const QString& lugar) const
{
    return m_grades.value(lugar);
}

// One code field per row of the table, in the grid of its place.
void AbaEstoque::criaCampos()
{
    for (const CampoTipo& tipo : camposTipo()) {
        QGridLayout* g = grade(tipo.lugar);
        Q_ASSERT(g);
        // Each field is parented to the widget that owns the place's grid, so it is shown on that
        // page or group box.
        auto* campo = new CampoCodigo(editor(), g->parentWidget(), definicao(tipo));
        // Rows under the check box of the cold-loss group start below it.
        const int linha = g->rowCount();
        auto* rotulo = new QLabel(tipo.legenda, g->parentWidget());
        rotulo->setBuddy(campo->codigo());
        // Only the code edit is narrowed; the description takes the rest of the row.
        campo->codigo()->setMaximumWidth(90);
        g->addWidget(rotulo, linha, 0);
        g->addWidget(campo->codigo(), linha, 1);
        g->addWidget(campo->botao(), linha, 2);
        g->addWidget(campo->descricao(), linha, 3);
        m_campos.append(campo);
        // Keyed by the column as written in the table (upper case), which is why campo upper-cases
        // its argument before looking up.
        m_porColuna.insert(tipo.coluna, campo);
        if (tipo.trava)
            m_travaveis.append(campo);
    }
    // Both balance columns are rows of the table, so campo finds them; their code edits send their
    // events to eventFilter below.
    for (const QString& coluna :
         {QStringLiteral("ENTRADA_BALANCO_PRODUTO"), QStringLiteral("SAIDA_BALANCO_PRODUTO")}) {
        CampoCodigo* balanco = campo(coluna);
        m_balanco.append(balanco);
        balanco->codigo()->installEventFilter(this);
    }
}

void AbaEstoque::criaInventario()
{
    auto* vertical = new QVBoxLayout(GB_Inventario);
    auto* campos = new QWidget(GB_Inventario);
    // The grid is added above the check boxes, so the balance type rows come first in the group.
    m_grades.insert(QStringLiteral("Inventário "), ui::FormBuilder::grid(campos, 3));
    vertical->addWidget(campos);

    DBCheckBox_UTILIZA_PALLET_INVENTARIO =
        ui::FormBuilder(GB_Inventario)
            .checkBox(QStringLiteral("UTILIZA_PALLET_INVENTARIO"),
                      QStringLiteral("Utilizar Palletização na Contagem das Caixas"));
    DBCheckBox_UTILIZA_DATA_BASE_INVENTARIO =
        ui::FormBuilder(GB_Inventario)
            .checkBox(QStringLiteral("UTILIZA_DATA_BASE_INVENTARIO"),
                      QStringLiteral("Utiliza Data Base Inventário"));
    DBCheckBox_PERMITE_LEITURA_PALLET_INVENT =
        ui::FormBuilder(GB_Inventario)
            .checkBox(
                QStringLiteral("PERMITE_LEITURA_PALLET_INVENT"),
                QStringLiteral("Utilizar Leitura de Etiquetas Pallet na Contagem das Caixas"));
    vertical->addWidget(DBCheckBox_UTILIZA_PALLET_INVENTARIO);
    vertical->addWidget(DBCheckBox_UTILIZA_DATA_BASE_INVENTARIO);
    vertical->addWidget(DBCheckBox_PERMITE_LEITURA_PALLET_INVENT);

    auto* vencido = new QGroupBox(GB_Inventario);
    vencido->setObjectName(QStringLiteral("GB_ProdutoVencido"));
    auto* vencidoLayout = new QVBoxLayout(vencido);
    // The expiry check box and the days edit share a box, and regraProdutoVencido enables the edit
    // only while the box is checked.
    DBCheckBox_PRODUTO_VENCIDO_INVENTARIO = ui::FormBuilder(vencido).checkBox(
        QStringLiteral("PRODUTO_VENCIDO_INVENTARIO"),
        QStringLiteral("Emitir mensagem de alerta de Produto Vencido"));
    vencidoLayout->addWidget(DBCheckBox_PRODUTO_VENCIDO_INVENTARIO);
    auto* dias = new QHBoxLayout;
    DBEdit_DIAS_AVENCER_INVENTARIO =
        ui::FormBuilder(vencido).edit(QStringLiteral("DIAS_AVENCER_INVENTARIO"));
    DBEdit_DIAS_AVENCER_INVENTARIO->setMaximumWidth(60);
    dias->addWidget(new QLabel(QStringLiteral("Emitir Mensagem de Produto a"), vencido));
    dias->addWidget(DBEdit_DIAS_AVENCER_INVENTARIO);
    dias->addWidget(new QLabel(QStringLiteral("dias de Vencer"), vencido));
    dias->addStretch();
    vencidoLayout->addLayout(dias);
    vertical->addWidget(vencido);
    ui::ErrorRouter::connect(DBCheckBox_PRODUTO_VENCIDO_INVENTARIO, &QCheckBox::clicked, this,
                             [this] { regraProdutoVencido(); });
}

void AbaEstoque::criaEnderecamento()
{
    auto* vertical = new QVBoxLayout(GB_Enderecamento);
    DBCheckBox_INFORMAR_ENDERECO = ui::FormBuilder(GB_Enderecamento)
                                       .checkBox(QStringLiteral("INFORMAR_ENDERECO"),
                                                 QStringLiteral("Obrigatório Informar Endereço"));
    DBCheckBox_INFORMA_CAMARA_ENDERECAMENTO =
        ui::FormBuilder(GB_Enderecamento)
            .checkBox(QStringLiteral("INFORMA_CAMARA_ENDERECAMENTO"),
                      QStringLiteral("Informar Câmara Endereçamento"));
    DBCheckBox_NAO_UTILIZA_SAIDA_ENDER =
        ui::FormBuilder(GB_Enderecamento)
            .checkBox(QStringLiteral("NAO_UTILIZA_SAIDA_ENDER"),
                      QStringLiteral("Não utilizar opção de \"Saída\" no Endereçamento"));
    vertical->addWidget(DBCheckBox_INFORMAR_ENDERECO);
    vertical->addWidget(DBCheckBox_INFORMA_CAMARA_ENDERECAMENTO);
    vertical->addWidget(DBCheckBox_NAO_UTILIZA_SAIDA_ENDER);
    vertical->addStretch();
}

// Returns null for a column with no field; every column passed in this file is a row of the table.
CampoCodigo* AbaEstoque::campo(const QString& coluna) const
{
    return m_porColuna.value(coluna.toUpper());
}

bool AbaEstoque::travavel(const QString& coluna) const
{
    // False for an unknown column, since campo then returns null and m_travaveis holds only
    // created fields.
    return m_travaveis.contains(campo(coluna));
}

void AbaEstoque::aplicaTrava()
{
    // Filled lockable fields are disabled; empty ones are left as they are, not enabled.
    for (CampoCodigo* tipo : std::as_const(m_travaveis))
        if (!tipo->codigo()->text().isEmpty())
            tipo->setHabilitado(false);

    db::Dataset& linha = parametros();
    // True only when the row is open and the stored flag equals 1; for example a stored 0, or a
    // closed dataset, goes to the rule instead.
    const bool quebraFrio =
        linha.isActive() &&
        linha.fieldByName(QStringLiteral("UTILIZA_QUEBRA_FRIO_EXPEDICAO"))->asFloat() == 1;
    // While changing a row that already uses cold-loss control, both adjust fields and the check
    // box are locked; in every other case the adjust fields just follow the check box.
    if (editor().alterando() && quebraFrio) {
        campo(kAjusteEntrada)->setHabilitado(false);
        campo(kAjusteSaida)->setHabilitado(false);
        DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->setEnabled(false);
    } else {
        regraQuebraFrioExpedicao();
    }
}

void AbaEstoque::destrava()
{
    // A new record undoes the locks of aplicaTrava and enables three check boxes, then reapplies
    // the cold-loss rule so the adjust fields follow the check box again.
    for (CampoCodigo* tipo : std::as_const(m_travaveis))
        tipo->setHabilitado(true);
    DBCheckBox_UTILIZA_PALLET_INVENTARIO->setEnabled(true);
    DBCheckBox_UTILIZA_DATA_BASE_INVENTARIO->setEnabled(true);
    DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->setEnabled(true);
    regraQuebraFrioExpedicao();
}

void AbaEstoque::regraQuebraFrioExpedicao()
{
    // The adjust fields are enabled exactly when the check box is checked.
    const bool marcado = DBCheckBox_UTILIZA_QUEBRA_FRIO_EXPEDICAO->isChecked();
    campo(kAjusteEntrada)->setHabilitado(marcado);
    campo(kAjusteSaida)->setHabilitado(marcado);
    // Values are cleared only while the row is being edited, so running the rule while browsing
    // changes nothing in the dataset.
    if (marcado || !parametros().isEditing())
        return;
    limpa(QStringLiteral("DESC_AJUSTE_EXPEDICAO_ENTRADA"));
    limpa(QStringLiteral("DESC_AJUSTE_EXPEDICAO_SAIDA"));
    limpa(kAjusteSaida);
    limpa(kAjusteEntrada);
}

void AbaEstoque::regraProdutoVencido()
{
    // The days edit is usable only while expiry warnings are on; turning them off during an edit
    // also empties the days value.
    const bool marcado = DBCheckBox_PRODUTO_VENCIDO_INVENTARIO->isChecked();
    DBEdit_DIAS_AVENCER_INVENTARIO->setEnabled(marcado);
    if (!marcado && parametros().isEditing())
        limpa(QStringLiteral("DIAS_AVENCER_INVENTARIO"));
}

void AbaEstoque::habilitaSomenteNovo()
{
    // Outside insert or change nothing is touched. Inserting enables the four check boxes, and
    // changing an existing row disables them, so these choices can be set only on a new row.
    const bool inserindo = editor().inserindo();
    if (!inserindo && !editor().alterando())
        return;
    for (ui::DBCheckBox* box :
         {DBCheckBox_INFORMAR_ENDERECO, DBCheckBox_INFORMA_CAMARA_ENDERECAMENTO,
          DBCheckBox_UTILIZA_PALLET_INVENTARIO, DBCheckBox_UTILIZA_DATA_BASE_INVENTARIO})
        box->setEnabled(inserindo);
}

void AbaEstoque::focaAoMostrar()
{
    ui::DBEdit* producao = campo(QStringLiteral("PRODUCAO"))->codigo();
    // Focus moves only when the production field is enabled and visible within the editor.
    if (producao->isEnabled() && producao->isVisibleTo(&editor()))
        producao->setFocus();
}

// Clears a column of the row being edited; a column already empty is left
// alone so that the row does not count as changed.
void AbaEstoque::limpa(const QString& coluna)
{
    // A field that is already null is left alone.
    db::Field* campo = parametros().fieldByName(coluna);
    if (!campo->isNull())
        campo->clear();
}

// The balance fields look their description up again (no filter) whenever
// the cursor enters them.
void AbaEstoque::redescreve(CampoCodigo* balanco)
{
    db::Dataset& linha = parametros();
    // Nothing is looked up unless the row is being edited and the balance code is filled.
    if (!linha.isEditing())
        return;
    db::Field* codigo = linha.fieldByName(balanco->definicao().campo);
    if (codigo->isNull())
        return;
    // The empty QString passed as the filter means no OPERACAO filter here, unlike the field's own
    // exit check.
    const QVariant descricao =
        BuscaValor(balanco->definicao().tabela, balanco->definicao().colunaDescricao,
                   balanco->definicao().colunaChave, QString(), codigo->value());
    db::Field* destino = linha.fieldByName(balanco->definicao().campoDescricao);
    // The description is written only when it differs, so entering the field does not change an
    // unchanged row.
    if (destino->value() != descricao)
        destino->setValue(descricao);
}

bool AbaEstoque::eventFilter(QObject* alvo, QEvent* evento)
{
    // Only FocusIn on one of the two balance code edits triggers a lookup, and it runs through
    // ErrorRouter::run instead of directly inside the event handler.
    if (evento->type() == QEvent::FocusIn) {
        for (CampoCodigo* balanco : std::as_const(m_balanco))
            if (alvo == balanco->codigo())
                ui::ErrorRouter::run([&] { redescreve(balanco); });
    }
    // The event is always handed on to the base class, so focus handling is not swallowed here.
    return AbaDetalhe::eventFilter(alvo, evento);
}
